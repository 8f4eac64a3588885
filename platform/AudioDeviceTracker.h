#pragma once

// When the sound card is opened, kept and closed, as time goes by: the
// AudioDemand rule applied to a timeline, and the retry after a failed open.
// Plain code on a clock given by the caller, so a test can walk a timeline
// by hand; platform/sdl/AudioOutput wires it to the device and its thread.
//
// The caller looks again with `decide` whenever one of the inputs changes,
// and otherwise when the decision's `wakeAt` comes.
//
// A failed open (the card busy, its sound server restarting, no card at all)
// is never final: the card is tried again the next time it is wanted, but not
// before a back-off that doubles with each failure in a row, so a missing
// card is not searched for at every press (finding none can take seconds).

#include "platform/AudioDemand.h"

#include <chrono>
#include <optional>

namespace platform {

class AudioDeviceTracker {
public:
    using Time = std::chrono::steady_clock::time_point;

    // How often the device thread looks whether the last voices have ended.
    static constexpr std::chrono::milliseconds kQuietCheck { 50 };
    // The wait after a first failed open, and the longest wait.
    static constexpr std::chrono::milliseconds kFirstRetry { 1000 };
    static constexpr std::chrono::milliseconds kLongestRetry { 60000 };

    struct State {
        bool voicesExpected = false; // sound objects exist
        bool atRest = false;
        bool sounding = false; // voices still playing on the open device
        bool open = false; // the device is open now
    };

    struct Decision {
        bool wantsDevice = false; // open it now if it is closed, close it if it is open and this is false
        std::optional<Time> wakeAt; // look again then if nothing changes before; never when empty
    };

    explicit AudioDeviceTracker(Time start)
        : lastBusy_(start)
    {
    }

    Decision decide(Time now, const State& state);

    // The outcome of an open that `decide` asked for; a failure at the moment it ended.
    void opened();
    void failedToOpen(Time now);

private:
    Time lastBusy_; // the end of the last busy stretch seen
    bool wasBusy_ = false;
    std::optional<Time> retryAt_; // after a failed open: not before then
    std::chrono::milliseconds backOff_ = kFirstRetry;
};

} // namespace platform
