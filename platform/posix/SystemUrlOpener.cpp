#include "platform/posix/SystemUrlOpener.h"

#include "diagnostics/Diagnostics.h"
#include "runtime/host/BrowserAddress.h"

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

extern char** environ;

namespace platform {

SystemUrlOpener::SystemUrlOpener(std::string program)
    : program_(std::move(program))
{
}

SystemUrlOpener::~SystemUrlOpener()
{
    reapFinished();
}

void SystemUrlOpener::open(const std::string& url)
{
    reapFinished();
    if (!rt::isBrowserAddress(url))
        return;
    // posix_spawnp takes non-const strings; it copies them into the child.
    std::string program = program_, argument = url;
    char* argv[] = { program.data(), argument.data(), nullptr };
    // The browser it starts may run for hours: it must not keep the game's
    // files and connections open (a page's socket, the sound device).
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_addclosefrom_np(&actions, STDERR_FILENO + 1);
    pid_t pid = 0;
    int error = posix_spawnp(&pid, program.c_str(), &actions, nullptr, argv, environ);
    posix_spawn_file_actions_destroy(&actions);
    if (error != 0) {
        // Desktops have xdg-open; a bare system may not, and then installing it is the way out.
        const char* remedy
            = error == ENOENT && program_ == kXdgOpen ? " (install the xdg-utils package)" : "";
        diag::report("cannot start " + program + " to open an address: " + std::strerror(error) + remedy);
        return;
    }
    running_.push_back(pid);
}

void SystemUrlOpener::reapFinished()
{
    std::erase_if(running_, [](pid_t pid) { return waitpid(pid, nullptr, WNOHANG) != 0; });
}

} // namespace platform
