// The real program, headless (SDL's dummy video and audio drivers): it
// plays for a few seconds, saves from its loading screen, and quits cleanly
// when asked, with no sanitizer report.

#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <csignal>
#include <fcntl.h>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <spawn.h>
#include <string>
#include <sys/wait.h>
#include <thread>
#include <unistd.h>
#include <vector>

extern char** environ;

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

    // Starts the program with these arguments and SDL settings, in the
    // test's environment less SDL's and less `unset`, its output going to files.
    pid_t start(std::vector<std::string> args,
        std::vector<std::string> env = { "SDL_VIDEODRIVER=dummy", "SDL_AUDIODRIVER=dummy" },
        const std::vector<std::string>& unset = {})
    {
        args.insert(args.begin(), QUINDORRA_PROGRAM);
        std::vector<char*> argv;
        for (std::string& arg : args)
            argv.push_back(arg.data());
        argv.push_back(nullptr);

        auto keep = [&](std::string_view e) {
            return !e.starts_with("SDL_")
                && std::none_of(unset.begin(), unset.end(),
                    [&](const std::string& name) { return e.starts_with(name + "="); });
        };
        for (char** e = environ; *e; ++e)
            if (keep(*e))
                env.push_back(*e);
        std::vector<char*> envp;
        for (std::string& e : env)
            envp.push_back(e.data());
        envp.push_back(nullptr);

        posix_spawn_file_actions_t files;
        posix_spawn_file_actions_init(&files);
        posix_spawn_file_actions_addopen(
            &files, 1, (dir_ / "stdout").c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
        posix_spawn_file_actions_addopen(
            &files, 2, (dir_ / "stderr").c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
        pid_t pid = 0;
        int error = posix_spawn(&pid, QUINDORRA_PROGRAM, &files, nullptr, argv.data(), envp.data());
        posix_spawn_file_actions_destroy(&files);
        EXPECT_EQ(error, 0) << QUINDORRA_PROGRAM;
        return pid;
    }

    static int exitStatus(pid_t pid)
    {
        int status = 0;
        if (waitpid(pid, &status, 0) != pid)
            return -1;
        return WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status);
    }

    int run(std::vector<std::string> args) { return exitStatus(start(std::move(args))); }

    // For a program that should end by itself: killed, and -1, if it has not within `limit`.
    static int exitStatusWithin(pid_t pid, std::chrono::seconds limit)
    {
        auto end = std::chrono::steady_clock::now() + limit;
        int status = 0;
        while (waitpid(pid, &status, WNOHANG) == 0) {
            if (std::chrono::steady_clock::now() > end) {
                ::kill(pid, SIGKILL);
                waitpid(pid, &status, 0);
                return -1;
            }
            std::this_thread::sleep_for(std::chrono::milliseconds(20));
        }
        return WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status);
    }

    // The loading screen saves, so once the record is there the program is
    // past start-up and in its loop, where signals end it cleanly.
    bool waitForSave(std::chrono::seconds limit) const
    {
        auto end = std::chrono::steady_clock::now() + limit;
        while (!fs::exists(dir_ / "data" / "vormo_Quindorra.json")) {
            if (std::chrono::steady_clock::now() > end)
                return false;
            std::this_thread::sleep_for(std::chrono::milliseconds(20));
        }
        return true;
    }

    std::string output(const char* name) const
    {
        std::ifstream in(dir_ / name);
        return { std::istreambuf_iterator<char>(in), {} };
    }

    fs::path dir_;
};

TEST_F(SmokeTest, PlaysSavesAndQuitsCleanlyOnSigterm)
{
    pid_t pid = start({ "--data-dir", (dir_ / "data").string() });
    bool saved = waitForSave(std::chrono::seconds(20));
    std::this_thread::sleep_for(std::chrono::seconds(3));
    ASSERT_EQ(::kill(pid, SIGTERM), 0);
    EXPECT_EQ(exitStatus(pid), 0);
    std::string errors = output("stderr");
    EXPECT_TRUE(saved) << errors;
    EXPECT_EQ(errors.find("Sanitizer"), std::string::npos) << errors;
    EXPECT_EQ(errors.find("runtime error"), std::string::npos) << errors;
}

TEST_F(SmokeTest, FindsTheBundleGivenOnTheCommandLine)
{
    pid_t pid = start({ "--data-dir=" + (dir_ / "data").string(), QUINDORRA_BUNDLE });
    EXPECT_TRUE(waitForSave(std::chrono::seconds(20))) << output("stderr");
    ::kill(pid, SIGINT);
    EXPECT_EQ(exitStatus(pid), 0) << output("stderr");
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
        pid_t pid = start({ "--data-dir", (dir_ / "data").string() }, c.env,
            { "DISPLAY", "WAYLAND_DISPLAY", "XDG_RUNTIME_DIR" });
        EXPECT_EQ(exitStatusWithin(pid, std::chrono::seconds(30)), 1) << "ended by itself";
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

TEST_F(SmokeTest, AnswersHelpAndVersionAndExplainsErrorsInOneLine)
{
    EXPECT_EQ(run({ "--help" }), 0);
    EXPECT_NE(output("stdout").find("--data-dir"), std::string::npos);
    EXPECT_EQ(run({ "--version" }), 0);
    EXPECT_TRUE(output("stdout").starts_with("quindorra ")) << output("stdout");

    EXPECT_EQ(run({ (dir_ / "no-bundle").string() }), 1);
    std::string error = output("stderr");
    EXPECT_NE(error.find("application.xml"), std::string::npos) << error;
    EXPECT_EQ(std::count(error.begin(), error.end(), '\n'), 1) << error;

    EXPECT_EQ(run({ "--frobnicate" }), 2);
    EXPECT_NE(output("stderr").find("--frobnicate"), std::string::npos);
}

} // namespace
