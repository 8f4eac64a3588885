/*
 * Drives AudioDeviceTracker through scripted timelines of the device thread's looks, checking at
 * each look whether it wants the device and when it asks to be woken. walk feeds every step's
 * state to decide, then reports the scripted open outcome through opened or failedToOpen, so later
 * steps see the back-off that failures build. A second test chains failures to check that the
 * retry wait stops growing at kLongestRetry.
 */
#include "platform/AudioDeviceTracker.h"

#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

namespace {

using platform::AudioDeviceTracker;
using namespace std::chrono_literals;
using ms = std::chrono::milliseconds;

// How the open asked for at a step ends; NotAsked tells the tracker of no attempt.
enum class Open { NotAsked, Succeeds, Fails };

// One look of the device thread: the state at that moment, what the tracker
// must decide, and how an open it asks for ends.
struct Step {
    ms at;
    bool voicesExpected, atRest, sounding;
    bool wanted;
    // Expected wake time as an offset from start; empty when the tracker has nothing to wake for.
    std::optional<ms> wakeAt;
    Open open = Open::NotAsked;
};

struct Timeline {
    const char* what;
    std::vector<Step> steps;
};

// Walks a timeline as the device thread does: the device is open after an
// open that succeeded and until the tracker no longer wants it.
void walk(const Timeline& timeline)
{
    const AudioDeviceTracker::Time start {};
    AudioDeviceTracker tracker(start);
    // Fed back into each decide, so the tracker sees what earlier steps did to the device.
    bool open = false;
    for (const Step& s : timeline.steps) {
        std::string where = std::string(timeline.what) + ", at " + std::to_string(s.at.count()) + " ms";
        auto decision = tracker.decide(start + s.at, { s.voicesExpected, s.atRest, s.sounding, open });
        EXPECT_EQ(decision.wantsDevice, s.wanted) << where;
        // Wake times compare as absolute points, so each expected offset is first moved onto
        // start.
        EXPECT_EQ(decision.wakeAt, s.wakeAt ? std::optional(start + *s.wakeAt) : std::nullopt) << where;
        // An outcome counts only when the tracker wants the device; a step that no longer wants it
        // closes the device, whatever its Open says. A success calls opened, so the next step
        // passes open as true.
        if (!decision.wantsDevice)
            open = false;
        else if (s.open == Open::Succeeds)
            tracker.opened(), open = true;
        else if (s.open == Open::Fails)
            tracker.failedToOpen(start + s.at);
    }
}

TEST(AudioDeviceTracker, OpensClosesAndRetriesAlongTimelines)
{
    // The timelines' times are built from these constants, so they follow the tracker's own
    // settings.
    const ms grace = platform::AudioDemand::kRestGrace;
    const ms check = AudioDeviceTracker::kQuietCheck;
    const ms retry = AudioDeviceTracker::kFirstRetry;
    // While a voice sounds, the tracker asks to look again after kQuietCheck, and at rest it wakes
    // when the grace ends, counted from the first look of that rest. In the back-off case,
    // failures at 0, retry and 3 retry wait retry, 2 retry and 4 retry. After the success, the
    // failure at 20 retry waits a single retry again.
    const Timeline timelines[] = {
        { "the menu, no sound objects", { { 0ms, false, true, false, false, {} } } },
        { "a game played, then a rest past the grace",
            {
                { 0ms, true, false, false, true, {}, Open::Succeeds },
                { 5000ms, true, false, true, true, 5000ms + check },
                { 5050ms, true, true, false, true, 5050ms + grace },
                { 5050ms + grace, true, true, false, false, {} },
            } },
        { "the grace counts from the end of the busy stretch, not its start",
            {
                { 0ms, true, false, false, true, {}, Open::Succeeds },
                // The thread slept through ten busy seconds; the rest starts now.
                { 10000ms, true, true, false, true, 10000ms + grace },
                { 10000ms + grace - 1ms, true, true, false, true, 10000ms + grace },
                { 10000ms + grace, true, true, false, false, {} },
            } },
        { "a press within the grace keeps the device",
            {
                { 0ms, true, false, false, true, {}, Open::Succeeds },
                { 1000ms, true, true, false, true, 1000ms + grace },
                { 2000ms, true, false, false, true, {} },
                { 2500ms, true, true, false, true, 2500ms + grace },
            } },
        { "the last sound object gone: a voice plays to its end, then the device closes",
            {
                { 0ms, true, false, false, true, {}, Open::Succeeds },
                { 100ms, false, false, true, true, 100ms + check },
                { 150ms, false, false, false, false, {} },
            } },
        { "a failed reopen is tried again at the next press past the back-off",
            {
                { 0ms, true, false, false, true, {}, Open::Fails },
                { 0ms, true, false, false, false, retry },
                { 500ms, true, true, false, false, retry }, // released: in the grace, still waiting
                { 500ms + grace, true, true, false, false, {} }, // rested: nothing to wake for
                { 20000ms, true, false, false, true, {}, Open::Succeeds }, // the next press
                { 20100ms, true, false, true, true, 20100ms + check },
            } },
        { "a card still wanted is tried when the back-off ends",
            {
                { 0ms, true, false, false, true, {}, Open::Fails },
                { 10ms, true, false, false, false, retry },
                { retry, true, false, false, true, {}, Open::Succeeds },
            } },
        { "each failure in a row doubles the wait; a success starts it afresh",
            {
                { 0ms, true, false, false, true, {}, Open::Fails },
                { 0ms, true, false, false, false, retry },
                { retry, true, false, false, true, {}, Open::Fails },
                { retry, true, false, false, false, retry * 3 },
                { retry * 3, true, false, false, true, {}, Open::Fails },
                { retry * 3, true, false, false, false, retry * 7 },
                { retry * 7, true, false, false, true, {}, Open::Succeeds },
                { retry * 8, true, true, false, true, retry * 8 + grace },
                { retry * 8 + grace, true, true, false, false, {} },
                { retry * 20, true, false, false, true, {}, Open::Fails },
                { retry * 20, true, false, false, false, retry * 21 },
            } },
    };
    // Each timeline gets its own tracker and clock inside walk, so no state passes between them.
    for (const Timeline& t : timelines)
        walk(t);
}

TEST(AudioDeviceTracker, AMissingCardIsSearchedForAtMostOnceAMinute)
{
    const AudioDeviceTracker::Time start {};
    AudioDeviceTracker tracker(start);
    auto at = start;
    ms wait {};
    // Twelve failures in a row, each reported when the last wait ended; the final wait must have
    // reached kLongestRetry, and no wait may pass it.
    for (int failure = 0; failure < 12; ++failure) {
        tracker.failedToOpen(at);
        // failedToOpen comes before decide here, and open is passed as false, so the decision must
        // be a wait rather than another open.
        auto decision = tracker.decide(at, { true, false, false, false });
        ASSERT_TRUE(decision.wakeAt);
        ASSERT_FALSE(decision.wantsDevice);
        wait = std::chrono::duration_cast<ms>(*decision.wakeAt - at);
        EXPECT_LE(wait, AudioDeviceTracker::kLongestRetry);
        at = *decision.wakeAt;
    }
    EXPECT_EQ(wait, AudioDeviceTracker::kLongestRetry);
}

} // namespace
