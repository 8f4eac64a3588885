#pragma once

// When the sound card should be open. An open device wakes its thread at
// every buffer, even in silence, so it is open only while a voice may come
// soon: while sound objects exist and the game is not at rest. At rest
// (nothing animates, no timer is pending, no finger or button is down) only
// a new press can lead to a voice, and the press opens the device again well
// before its release plays one.
//
// Voices sounding always play to their end. After the game comes to rest
// the device stays open a little longer, so a player pausing between taps
// does not have it closed and reopened around every voice.

#include <chrono>

namespace platform {

struct AudioDemand {
    static constexpr std::chrono::milliseconds kRestGrace { 3000 };

    bool voicesExpected = false; // sound objects exist
    bool atRest = false;
    bool sounding = false; // voices still playing
    std::chrono::milliseconds quietFor { 0 }; // since a voice last sounded or the game last moved

    bool wantsDevice() const
    {
        if (sounding || (voicesExpected && !atRest))
            return true;
        return voicesExpected && quietFor < kRestGrace;
    }
};

} // namespace platform
