#pragma once

// Stage time read from the system's monotonic clock: ticks since the clock
// was made, each reading computed from the counter itself rather than added
// up, so 24 frames a second never drift.

#include "runtime/Clock.h"

#include <cstdint>

namespace platform {

class StageClock {
public:
    StageClock();
    rt::Ticks now() const;

private:
    uint64_t start_;
    uint64_t frequency_; // counter steps per second
};

} // namespace platform
