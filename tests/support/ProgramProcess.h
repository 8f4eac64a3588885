#pragma once

// Starting a real program from a test, as a player would, but headless:
// SDL's dummy video and audio drivers in place of whatever the machine has,
// the program's standard output and error going to files.

#include <chrono>
#include <filesystem>
#include <string>
#include <sys/types.h>
#include <vector>

namespace harness {

// The environment a program starts in: the test's, less SDL's settings and
// the variables named in `unset`, with `set` added.
struct ProgramEnvironment {
    std::vector<std::string> set = { "SDL_VIDEODRIVER=dummy", "SDL_AUDIODRIVER=dummy" };
    std::vector<std::string> unset;
};

// Starts `program` with `args`, its output in `<outputDir>/stdout` and
// `<outputDir>/stderr`, in the working folder `workDir` (the test's own when
// empty). Fails the test when it cannot be started.
pid_t startProgram(const std::filesystem::path& program, std::vector<std::string> args,
    const std::filesystem::path& outputDir, const std::filesystem::path& workDir = {},
    const ProgramEnvironment& environment = {});

// Waits for the process to end: its exit code, or 128 + the signal that ended it.
int exitStatus(pid_t pid);
// The same for a program that should end by itself: killed, and -1, if it
// has not within `limit`.
int exitStatusWithin(pid_t pid, std::chrono::seconds limit);

// startProgram, then exitStatus.
int runProgram(const std::filesystem::path& program, std::vector<std::string> args,
    const std::filesystem::path& outputDir);

// True once `path` exists, false if it has not within `limit`.
bool waitForFile(const std::filesystem::path& path, std::chrono::seconds limit);

// The whole file as text; empty when it cannot be read.
std::string readText(const std::filesystem::path& path);

} // namespace harness
