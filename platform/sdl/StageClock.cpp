#include "platform/sdl/StageClock.h"

#include <SDL.h>

namespace platform {

StageClock::StageClock()
    : start_(SDL_GetPerformanceCounter())
    , frequency_(SDL_GetPerformanceFrequency())
{
}

rt::Ticks StageClock::now() const
{
    uint64_t elapsed = SDL_GetPerformanceCounter() - start_;
    // Whole seconds and the remainder apart, so the product never overflows
    // however long the game runs.
    uint64_t seconds = elapsed / frequency_, rest = elapsed % frequency_;
    return rt::Ticks(seconds) * rt::kTicksPerSecond + rt::Ticks(rest * rt::kTicksPerSecond / frequency_);
}

} // namespace platform
