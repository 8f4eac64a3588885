#include "platform/AudioDeviceTracker.h"

#include <algorithm>

namespace platform {

AudioDeviceTracker::Decision AudioDeviceTracker::decide(Time now, const State& state)
{
    bool busy = state.sounding || (state.voicesExpected && !state.atRest);
    // The caller sleeps through a busy stretch: the first look after it is its end.
    if (busy || wasBusy_)
        lastBusy_ = now;
    wasBusy_ = busy;
    AudioDemand demand { state.voicesExpected, state.atRest, state.sounding,
        std::chrono::duration_cast<std::chrono::milliseconds>(now - lastBusy_) };
    bool wanted = demand.wantsDevice();

    if (state.open) {
        if (state.sounding)
            return { wanted, now + kQuietCheck }; // to see the last voice end
        if (wanted && (state.atRest || !state.voicesExpected))
            return { true, lastBusy_ + AudioDemand::kRestGrace };
        return { wanted, std::nullopt };
    }
    if (wanted && retryAt_ && now < *retryAt_)
        return { false, *retryAt_ };
    return { wanted, std::nullopt };
}

void AudioDeviceTracker::opened()
{
    retryAt_.reset();
    backOff_ = kFirstRetry;
}

void AudioDeviceTracker::failedToOpen(Time now)
{
    retryAt_ = now + backOff_;
    backOff_ = std::min(backOff_ * 2, kLongestRetry);
}

} // namespace platform
