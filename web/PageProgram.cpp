#include "web/PageProgram.h"

#include <fcntl.h>
#include <signal.h>
#include <spawn.h>
#include <sys/socket.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <mutex>
#include <vector>

extern char** environ;

namespace web {

namespace {

// Programs killed but not yet reaped: a killed process takes a moment to
// go, and nobody waits for it. Never destroyed, as page threads may still
// end programs while the game exits.
struct Unreaped {
    std::mutex mutex;
    std::vector<pid_t> pids;
};

Unreaped& unreaped()
{
    static auto* list = new Unreaped;
    return *list;
}

bool debugging()
{
    return std::getenv("QUINDORRA_DEBUG") != nullptr;
}

// Reaps killed page programs that have ended since, without waiting.
void reapPagePrograms()
{
    std::lock_guard lock(unreaped().mutex);
    std::erase_if(unreaped().pids, [](pid_t pid) { return ::waitpid(pid, nullptr, WNOHANG) != 0; });
}

} // namespace

PageProgram::PageProgram(const std::string& program)
{
    reapPagePrograms();
    int ends[2];
    if (::socketpair(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0, ends) != 0)
        return;
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_addopen(&actions, 0, "/dev/null", O_RDONLY, 0);
    posix_spawn_file_actions_addopen(&actions, 1, "/dev/null", O_WRONLY, 0);
    if (!debugging())
        posix_spawn_file_actions_addopen(&actions, 2, "/dev/null", O_WRONLY, 0);
    posix_spawn_file_actions_adddup2(&actions, ends[1], 3);
    // Whatever the game has open, with or without close-on-exec, stays here.
    posix_spawn_file_actions_addclosefrom_np(&actions, 4);
    posix_spawnattr_t attributes;
    posix_spawnattr_init(&attributes);
    sigset_t none, defaults;
    sigemptyset(&none);
    sigfillset(&defaults);
    posix_spawnattr_setsigmask(&attributes, &none);
    posix_spawnattr_setsigdefault(&attributes, &defaults);
    posix_spawnattr_setflags(&attributes, POSIX_SPAWN_SETSIGMASK | POSIX_SPAWN_SETSIGDEF);

    std::string parent = std::to_string(::getpid());
    char* argv[] = { const_cast<char*>(program.c_str()), parent.data(), nullptr };
    pid_t pid = -1;
    int error = posix_spawn(&pid, program.c_str(), &actions, &attributes, argv, environ);
    posix_spawn_file_actions_destroy(&actions);
    posix_spawnattr_destroy(&attributes);
    ::close(ends[1]);
    if (error != 0) {
        if (debugging())
            std::fprintf(stderr, "web view: cannot start %s\n", program.c_str());
        ::close(ends[0]);
        return;
    }
    pid_ = pid;
    socket_ = ends[0];
    ::fcntl(socket_, F_SETFL, ::fcntl(socket_, F_GETFL) | O_NONBLOCK);
}

PageProgram::~PageProgram()
{
    if (pid_ <= 0)
        return;
    // SIGKILL: it can do nothing more.
    ::kill(pid_, SIGKILL);
    ::close(socket_);
    if (::waitpid(pid_, nullptr, WNOHANG) == 0) {
        std::lock_guard lock(unreaped().mutex);
        unreaped().pids.push_back(pid_);
    }
}

} // namespace web
