/*
 * Launches programs from tests with posix_spawn and writes their standard output and error to
 * files. The child's environment is the test's own, with every SDL_ variable and each named one
 * dropped and the chosen settings put first. Exit status comes back as the exit code, or 128 plus
 * the ending signal. The timed wait kills a process that outlives its limit, then reaps it.
 * waitForFile polls until a path appears.
 */
#include "ProgramProcess.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <csignal>
#include <fcntl.h>
#include <fstream>
#include <iterator>
#include <spawn.h>
#include <string_view>
#include <sys/wait.h>
#include <thread>

extern char** environ;

namespace fs = std::filesystem;

namespace harness {

pid_t startProgram(const fs::path& program, std::vector<std::string> args, const fs::path& outputDir,
    const fs::path& workDir, const ProgramEnvironment& environment)
{
    // argv[0] is the program path. args is a local copy, so its strings stay alive while argv
    // points into them.
    args.insert(args.begin(), program.string());
    std::vector<char*> argv;
    for (std::string& arg : args)
        argv.push_back(arg.data());
    argv.push_back(nullptr);

    // An unset name matches only as a "NAME=" prefix, so unsetting HOME keeps HOMEDIR. Every SDL_
    // variable is dropped, so the set list alone decides SDL's settings.
    auto keep = [&](std::string_view e) {
        return !e.starts_with("SDL_")
            && std::none_of(environment.unset.begin(), environment.unset.end(),
                [&](const std::string& name) { return e.starts_with(name + "="); });
    };
    // The set entries come first, ahead of the inherited ones.
    std::vector<std::string> env = environment.set;
    for (char** e = environ; *e; ++e)
        if (keep(*e))
            env.push_back(*e);
    std::vector<char*> envp;
    for (std::string& e : env)
        envp.push_back(e.data());
    envp.push_back(nullptr);

    posix_spawn_file_actions_t files;
    posix_spawn_file_actions_init(&files);
    // The child opens its descriptors 1 and 2 on these files, truncating output left by an earlier
    // run.
    posix_spawn_file_actions_addopen(
        &files, 1, (outputDir / "stdout").c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
    posix_spawn_file_actions_addopen(
        &files, 2, (outputDir / "stderr").c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
    if (!workDir.empty())
        posix_spawn_file_actions_addchdir_np(&files, workDir.c_str());
    pid_t pid = 0;
    int error = posix_spawn(&pid, program.c_str(), &files, nullptr, argv.data(), envp.data());
    posix_spawn_file_actions_destroy(&files);
    // A spawn failure fails the test, but the function still returns the pid.
    EXPECT_EQ(error, 0) << program;
    return pid;
}

int exitStatus(pid_t pid)
{
    int status = 0;
    // -1 when the wait itself fails.
    if (waitpid(pid, &status, 0) != pid)
        return -1;
    // For example, a process killed by SIGKILL (9) gives 137.
    return WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status);
}

int exitStatusWithin(pid_t pid, std::chrono::seconds limit)
{
    auto end = std::chrono::steady_clock::now() + limit;
    int status = 0;
    // With WNOHANG, waitpid returns 0 while the child still runs, so the loop polls every 20 ms
    // until the limit.
    while (waitpid(pid, &status, WNOHANG) == 0) {
        if (std::chrono::steady_clock::now() > end) {
            ::kill(pid, SIGKILL);
            // Waits out the killed child so it does not stay a zombie.
            waitpid(pid, &status, 0);
            return -1;
        }
        std::this_thread::sleep_for(std::chrono::milliseconds(20));
    }
    return WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status);
}

int runProgram(const fs::path& program, std::vector<std::string> args, const fs::path& outputDir)
{
    return exitStatus(startProgram(program, std::move(args), outputDir));
}

bool waitForFile(const fs::path& path, std::chrono::seconds limit)
{
    auto end = std::chrono::steady_clock::now() + limit;
    while (!fs::exists(path)) {
        if (std::chrono::steady_clock::now() > end)
            return false;
        std::this_thread::sleep_for(std::chrono::milliseconds(20));
    }
    return true;
}

std::string readText(const fs::path& path)
{
    std::ifstream in(path);
    // A file that cannot be opened reads as an empty string.
    return { std::istreambuf_iterator<char>(in), {} };
}

} // namespace harness
