// without-system-call-filters <program> <arguments...>: runs the program in
// a process that may put no system call filter in place, as on a kernel
// without seccomp, to see that the page program then loads nothing.

#include <seccomp.h>
#include <cerrno>
#include <sys/prctl.h>
#include <unistd.h>

int main(int argc, char** argv)
{
    if (argc < 2)
        return 2;
    scmp_filter_ctx filter = seccomp_init(SCMP_ACT_ALLOW);
    if (!filter || seccomp_rule_add(filter, SCMP_ACT_ERRNO(ENOSYS), SCMP_SYS(seccomp), 0) != 0
        || seccomp_rule_add(filter, SCMP_ACT_ERRNO(EINVAL), SCMP_SYS(prctl), 1,
               scmp_arg_cmp { 0, SCMP_CMP_EQ, PR_SET_SECCOMP, 0 })
            != 0
        || seccomp_load(filter) != 0)
        return 3;
    seccomp_release(filter);
    execv(argv[1], argv + 1);
    return 4;
}
