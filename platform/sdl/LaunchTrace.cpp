/*
 * Writes launch timing lines through diag::traceLaunch, only when launch tracing is on, each
 * stamped with wall-clock microseconds.
 */
#include "platform/sdl/LaunchTrace.h"

#include "diagnostics/Diagnostics.h"

#include <string>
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
    : on_(diag::tracingLaunch())
{
}

void LaunchTrace::mapped() const
{
    if (on_)
        diag::traceLaunch("launch mapped " + std::to_string(microsecondsNow()));
}

void LaunchTrace::presented(int mainFrame)
{
    // Because noted_ starts at 0, frame 0 is never noted until some other frame has been noted.
    if (!on_ || mainFrame == noted_)
        return;
    noted_ = mainFrame;
    diag::traceLaunch("launch drawn " + std::to_string(microsecondsNow()) + " frame " + std::to_string(mainFrame));
}

} // namespace platform
