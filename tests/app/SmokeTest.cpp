// The real program, headless (SDL's dummy video and audio drivers): it
// plays for a few seconds, saves from its loading screen, and quits cleanly
// when asked, with no sanitizer report.

#include <gtest/gtest.h>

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

    // Starts the program with these arguments, its output going to files.
    pid_t start(std::vector<std::string> args)
    {
        args.insert(args.begin(), QUINDORRA_PROGRAM);
        std::vector<char*> argv;
        for (std::string& arg : args)
            argv.push_back(arg.data());
        argv.push_back(nullptr);

        std::vector<std::string> env = { "SDL_VIDEODRIVER=dummy", "SDL_AUDIODRIVER=dummy" };
        for (char** e = environ; *e; ++e)
            if (!std::string_view(*e).starts_with("SDL_"))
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
