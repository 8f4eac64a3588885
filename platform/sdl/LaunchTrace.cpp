#include "platform/sdl/LaunchTrace.h"

#include <cstdio>
#include <cstdlib>
#include <ctime>

namespace platform {

namespace {

long long microsecondsNow()
{
    timespec now {};
    clock_gettime(CLOCK_REALTIME, &now);
    return now.tv_sec * 1000000LL + now.tv_nsec / 1000;
}

} // namespace

LaunchTrace::LaunchTrace()
    : on_(std::getenv("QUINDORRA_TRACE_LAUNCH") != nullptr)
{
}

void LaunchTrace::mapped() const
{
    if (on_)
        std::fprintf(stderr, "launch mapped %lld\n", microsecondsNow());
}

void LaunchTrace::presented(int mainFrame)
{
    if (!on_ || mainFrame == noted_)
        return;
    noted_ = mainFrame;
    std::fprintf(stderr, "launch drawn %lld frame %d\n", microsecondsNow(), mainFrame);
}

} // namespace platform
