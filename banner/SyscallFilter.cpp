#include "banner/SyscallFilter.h"

#include <fcntl.h>
#include <sched.h>
#include <seccomp.h>
#include <sys/prctl.h>
#include <sys/socket.h>
#include <unistd.h>

#include <linux/netlink.h>

#include <cerrno>
#include <memory>

namespace banner {

namespace {

// Calls allowed whatever their arguments: memory, reading what is open or
// readable, sockets once made, threads' own housekeeping, time, signals to
// itself. Files are opened only for reading (below), and Landlock says
// which. Missing on purpose: execve, fork and clone for processes, ptrace,
// process_vm_*, kill, mount, key, bpf, perf and module calls, ioctl,
// listen and accept, and every call that writes to the file system.
constexpr const char* kAllowed[] = {
    // memory
    "brk", "mmap", "munmap", "mremap", "mprotect", "madvise",
    // descriptors already open, and files opened for reading
    "read", "readv", "pread64", "write", "writev", "close", "close_range", "lseek", "fcntl", "dup", "dup2",
    "dup3", "fstat", "newfstatat", "stat", "lstat", "statx", "fstatfs", "statfs", "access", "faccessat",
    "faccessat2", "readlink", "readlinkat", "getdents64", "getcwd",
    // waiting
    "pipe", "pipe2", "eventfd2", "poll", "ppoll", "select", "pselect6", "epoll_create1", "epoll_ctl",
    "epoll_wait", "epoll_pwait", "futex", "sched_yield", "nanosleep", "clock_nanosleep",
    // sockets made by the calls below (name servers, the web, the game's socket)
    "connect", "bind", "getsockname", "getpeername", "getsockopt", "setsockopt", "sendto", "recvfrom",
    "sendmsg", "recvmsg", "sendmmsg", "recvmmsg", "shutdown", "socketpair",
    // threads and signals of its own
    "set_robust_list", "rseq", "set_tid_address", "gettid", "getpid", "getppid", "sched_getaffinity",
    "rt_sigaction", "rt_sigprocmask", "rt_sigreturn", "sigaltstack", "restart_syscall", "exit",
    "exit_group",
    // time, chance and the machine
    "clock_gettime", "clock_getres", "gettimeofday", "time", "getrandom", "uname", "sysinfo", "getuid",
    "geteuid", "getgid", "getegid", "getresuid", "getresgid",
};

using Filter = std::unique_ptr<void, decltype(&seccomp_release)>;

// A condition on argument `index`: for SCMP_CMP_MASKED_EQ, `a` is the mask
// and `b` the value; otherwise `a` is the value compared with.
scmp_arg_cmp argument(unsigned index, scmp_compare compare, scmp_datum_t a, scmp_datum_t b = 0)
{
    return { index, compare, a, b };
}

bool allow(const Filter& filter, int call, unsigned count = 0, scmp_arg_cmp first = {}, scmp_arg_cmp second = {})
{
    const scmp_arg_cmp conditions[] = { first, second };
    return seccomp_rule_add_array(filter.get(), SCMP_ACT_ALLOW, call, count, conditions) == 0;
}

bool allowWithArguments(const Filter& filter)
{
    constexpr scmp_datum_t kWriting = O_WRONLY | O_RDWR | O_CREAT | O_TRUNC | O_APPEND;
    return
        // Threads only: a clone without CLONE_THREAD would be a new process.
        allow(filter, SCMP_SYS(clone), 1, argument(0, SCMP_CMP_MASKED_EQ, CLONE_THREAD, CLONE_THREAD))
        // The C library falls back to clone, whose flags the filter can read.
        && seccomp_rule_add(filter.get(), SCMP_ACT_ERRNO(ENOSYS), SCMP_SYS(clone3), 0) == 0
        && allow(filter, SCMP_SYS(openat), 1, argument(2, SCMP_CMP_MASKED_EQ, kWriting, 0))
        && allow(filter, SCMP_SYS(open), 1, argument(1, SCMP_CMP_MASKED_EQ, kWriting, 0))
        // The internet, and the kernel's routing tables for name lookups;
        // no local sockets, which could reach the desktop's services.
        && allow(filter, SCMP_SYS(socket), 1, argument(0, SCMP_CMP_EQ, AF_INET))
        && allow(filter, SCMP_SYS(socket), 1, argument(0, SCMP_CMP_EQ, AF_INET6))
        && allow(filter, SCMP_SYS(socket), 2, argument(0, SCMP_CMP_EQ, AF_NETLINK),
            argument(2, SCMP_CMP_EQ, NETLINK_ROUTE))
        // Signals to itself (abort), limits read but not set.
        && allow(filter, SCMP_SYS(tgkill), 1, argument(0, SCMP_CMP_EQ, scmp_datum_t(::getpid())))
        && allow(filter, SCMP_SYS(prlimit64), 2, argument(0, SCMP_CMP_EQ, 0), argument(2, SCMP_CMP_EQ, 0))
        // Naming threads, as libraries do.
        && allow(filter, SCMP_SYS(prctl), 1, argument(0, SCMP_CMP_EQ, PR_SET_NAME))
        && allow(filter, SCMP_SYS(prctl), 1, argument(0, SCMP_CMP_EQ, PR_GET_NAME));
}

} // namespace

bool filterSystemCalls()
{
    Filter filter(seccomp_init(SCMP_ACT_ERRNO(EPERM)), &seccomp_release);
    if (!filter)
        return false;
    // Every thread alike, should one exist already.
    if (seccomp_attr_set(filter.get(), SCMP_FLTATR_CTL_TSYNC, 1) != 0)
        return false;
    for (const char* name : kAllowed) {
        int call = seccomp_syscall_resolve_name(name);
        // A call this machine does not have needs no rule.
        if (call != __NR_SCMP_ERROR && !allow(filter, call))
            return false;
    }
    return allowWithArguments(filter) && seccomp_load(filter.get()) == 0;
}

} // namespace banner
