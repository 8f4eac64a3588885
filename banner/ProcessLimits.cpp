#include "banner/ProcessLimits.h"

#include <sys/prctl.h>
#include <sys/resource.h>
#include <unistd.h>

#include <algorithm>
#include <csignal>

namespace banner {

namespace {

bool limit(int resource, rlim_t soft, rlim_t hard)
{
    rlimit value { soft, hard };
    return ::setrlimit(resource, &value) == 0;
}

} // namespace

bool limitThisProcess(const web::FetchOptions& options, pid_t game)
{
    // The game's thread that started this program may end (the game may
    // crash) before this runs: then the parent has changed already.
    if (::prctl(PR_SET_PDEATHSIG, SIGKILL) != 0 || ::getppid() != game)
        return false;
    auto seconds = static_cast<rlim_t>(std::max<long long>(1, (options.cpuTime.count() + 999) / 1000));
    // SIGXCPU at the soft limit ends the program; SIGKILL a second later if it does not.
    return limit(RLIMIT_CPU, seconds, seconds + 1) && limit(RLIMIT_CORE, 0, 0)
        && limitAddressSpace(options.addressSpace);
}

} // namespace banner
