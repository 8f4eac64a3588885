// The real program, headless (SDL's dummy video and audio drivers): it
// plays for a few seconds, saves from its loading screen, and quits cleanly
// when asked, with no sanitizer report.

#include "tests/support/ProgramProcess.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <csignal>
#include <fstream>
#include <string>
#include <thread>
#include <unistd.h>

namespace fs = std::filesystem;

namespace {

class SmokeTest : public testing::Test {
protected:
    void SetUp() override
    {
        dir_ = fs::temp_directory_path() / ("quindorra-smoke-" + std::to_string(::getpid()));
        fs::remove_all(dir_);
        fs::create_directories(dir_ / "data");
    }
    void TearDown() override { fs::remove_all(dir_); }

    pid_t start(std::vector<std::string> args, const fs::path& workDir = {},
        const harness::ProgramEnvironment& environment = {})
    {
        return harness::startProgram(QUINDORRA_PROGRAM, std::move(args), dir_, workDir, environment);
    }
    int run(std::vector<std::string> args)
    {
        return harness::runProgram(QUINDORRA_PROGRAM, std::move(args), dir_);
    }

    // The loading screen saves, so once the record is there the program is
    // past start-up and in its loop, where signals end it cleanly.
    bool waitForSave(std::chrono::seconds limit) const
    {
        return harness::waitForFile(dir_ / "data" / "vormo_Quindorra.json", limit);
    }

    std::string output(const char* name) const { return harness::readText(dir_ / name); }

    fs::path dir_;
};

TEST_F(SmokeTest, PlaysSavesAndQuitsCleanlyOnSigterm)
{
    pid_t pid = start({ "--data-dir", (dir_ / "data").string() });
    bool saved = waitForSave(std::chrono::seconds(20));
    std::this_thread::sleep_for(std::chrono::seconds(3));
    ASSERT_EQ(::kill(pid, SIGTERM), 0);
    EXPECT_EQ(harness::exitStatus(pid), 0);
    std::string errors = output("stderr");
    EXPECT_TRUE(saved) << errors;
    EXPECT_EQ(errors.find("Sanitizer"), std::string::npos) << errors;
    EXPECT_EQ(errors.find("runtime error"), std::string::npos) << errors;
    EXPECT_EQ(errors.find("launch"), std::string::npos) << "traced unasked: " << errors;
}

// bench/launch-compare reads these lines.
TEST_F(SmokeTest, TracesItsLaunchWhenAsked)
{
    harness::ProgramEnvironment traced;
    traced.set.push_back("QUINDORRA_TRACE_LAUNCH=1");
    pid_t pid = start({ "--data-dir", (dir_ / "data").string() }, {}, traced);
    bool saved = waitForSave(std::chrono::seconds(20));
    ::kill(pid, SIGTERM);
    EXPECT_EQ(harness::exitStatus(pid), 0);
    std::string errors = output("stderr");
    EXPECT_TRUE(saved) << errors;
    EXPECT_NE(errors.find("quindorra: launch mapped "), std::string::npos) << errors;
    EXPECT_NE(errors.find("quindorra: launch drawn "), std::string::npos) << errors;
}

TEST_F(SmokeTest, FindsTheBundleAndTheDataFolderGivenRelativeToItsWorkingFolder)
{
    fs::path bundle = fs::relative(QUINDORRA_BUNDLE, dir_);
    pid_t pid = start({ "--data-dir=data", bundle.string() }, dir_);
    EXPECT_TRUE(waitForSave(std::chrono::seconds(20))) << output("stderr");
    ::kill(pid, SIGINT);
    EXPECT_EQ(harness::exitStatus(pid), 0) << output("stderr");
}

// Without a display SDL would fall back on a driver that draws nowhere, and
// the game would run unseen for ever: the program says so and ends.
TEST_F(SmokeTest, WithoutADisplayItSaysSoAndEnds)
{
    struct Case {
        std::vector<std::string> env;
        const char* said;
    };
    const Case cases[] = {
        { { "SDL_AUDIODRIVER=dummy" }, "DISPLAY and WAYLAND_DISPLAY are unset" },
        { { "SDL_AUDIODRIVER=dummy", "DISPLAY=:987", "XDG_RUNTIME_DIR=" + dir_.string() },
            "DISPLAY=:987, WAYLAND_DISPLAY=" }, // no server there
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.said);
        pid_t pid = start({ "--data-dir", (dir_ / "data").string() }, {},
            { c.env, { "DISPLAY", "WAYLAND_DISPLAY", "XDG_RUNTIME_DIR" } });
        EXPECT_EQ(harness::exitStatusWithin(pid, std::chrono::seconds(30)), 1) << "ended by itself";
        std::string error = output("stderr");
        EXPECT_TRUE(error.starts_with("quindorra: no display")) << error;
        EXPECT_NE(error.find(c.said), std::string::npos) << error;
        EXPECT_EQ(std::count(error.begin(), error.end(), '\n'), 1) << error;
        EXPECT_FALSE(fs::exists(dir_ / "data" / "vormo_Quindorra.json"));
    }
}

// A movie file far larger than any movie, its header saying just that size
// (sparse, so quick to make), is refused in one line before it is read.
TEST_F(SmokeTest, RefusesAMovieFileLargerThanAnyMovie)
{
    fs::path bundle = dir_ / "bundle";
    fs::create_directories(bundle / "META-INF");
    fs::copy_file(
        fs::path(QUINDORRA_BUNDLE) / "META-INF" / "application.xml", bundle / "META-INF" / "application.xml");
    fs::path huge = bundle / "quindorra.swf";
    const uint32_t size = uint32_t(2) << 30;
    std::string header = "FWS\x0b";
    for (int shift = 0; shift < 32; shift += 8)
        header += char(size >> shift & 0xff);
    std::ofstream(huge) << header;
    fs::resize_file(huge, size);
    EXPECT_EQ(run({ "--data-dir", (dir_ / "data").string(), bundle.string() }), 1);
    std::string error = output("stderr");
    EXPECT_NE(error.find("more than the 4194304 a movie may have"), std::string::npos) << error;
    EXPECT_EQ(std::count(error.begin(), error.end(), '\n'), 1) << error;
}

TEST_F(SmokeTest, AnswersHelpAndVersionInTheirShortFormsToo)
{
    for (const char* help : { "--help", "-h" }) {
        EXPECT_EQ(run({ help }), 0) << help;
        EXPECT_NE(output("stdout").find("--data-dir"), std::string::npos) << help;
    }
    for (const char* version : { "--version", "-v" }) {
        EXPECT_EQ(run({ version }), 0) << version;
        EXPECT_TRUE(output("stdout").starts_with("quindorra ")) << output("stdout");
    }
}

TEST_F(SmokeTest, ExplainsErrorsInOneLineWithAbsolutePathsAndWhatToDo)
{
    EXPECT_EQ(harness::exitStatus(start({ "no-bundle" }, dir_)), 1);
    std::string error = output("stderr");
    EXPECT_NE(error.find((dir_ / "no-bundle" / "META-INF" / "application.xml").string()), std::string::npos)
        << error;
    EXPECT_NE(error.find("pass the folder that holds"), std::string::npos) << error;
    EXPECT_EQ(std::count(error.begin(), error.end(), '\n'), 1) << error;

    EXPECT_EQ(run({ "--frobnicate" }), 2);
    EXPECT_NE(output("stderr").find("--frobnicate"), std::string::npos);
    EXPECT_NE(output("stderr").find("quindorra --help"), std::string::npos);
}

} // namespace
