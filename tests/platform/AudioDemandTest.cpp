/*
 * Checks AudioDemand::wantsDevice against a table of named moments, each built from three flags
 * and a duration. In these cases the device is wanted while the first flag is set and the second
 * clear, or while the third is set, or during a rest until the duration reaches kRestGrace.
 */
#include "platform/AudioDemand.h"

#include <gtest/gtest.h>

namespace {

using platform::AudioDemand;
using namespace std::chrono_literals;

TEST(AudioDemand, TheDeviceIsOpenOnlyWhileAVoiceMayComeSoon)
{
    const auto grace = AudioDemand::kRestGrace;
    struct Case {
        const char* what;
        AudioDemand demand;
        bool open;
    };
    // The rest boundary is exclusive: grace minus one millisecond still opens, and exactly grace
    // closes.
    const Case cases[] = {
        { "the menu before any game: no sound objects", { false, true, false, 0ms }, false },
        { "the game screen playing", { true, false, false, 0ms }, true },
        { "a voice sounding as the game comes to rest", { true, true, true, 0ms }, true },
        { "the last sound object gone, a voice playing on", { false, true, true, 0ms }, true },
        { "the last sound object gone and quiet", { false, false, false, 0ms }, false },
        { "at rest, a pause between taps", { true, true, false, grace - 1ms }, true },
        { "at rest past the grace: the menu after a game", { true, true, false, grace }, false },
        { "at rest for an hour", { true, true, false, 3600s }, false },
    };
    for (const Case& c : cases)
        EXPECT_EQ(c.demand.wantsDevice(), c.open) << c.what;
}

} // namespace
