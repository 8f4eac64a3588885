// The run loop's pacing on a clock given by hand: lateness up to 250 ms is
// caught up frame by frame and tick by tick, a longer stall and any rest
// count as a pause.

#include "platform/FramePacer.h"
#include "runtime/Timer.h"
#include "tests/support/BarePlayer.h"
#include "tests/support/TestMovie.h"

#include <gtest/gtest.h>

namespace {

using rt::ticksFromMs;

// A movie of `frames` empty frames at 24 frames a second.
swf::Movie pacedMovie(uint16_t frames)
{
    swf::Movie movie = harness::emptyMovie(frames);
    movie.header.frameRate = 24 << 8;
    movie.tags = { swf::SymbolClass { { { 0, "test.Root" } } } };
    for (uint16_t i = 0; i < frames; ++i)
        movie.tags.push_back(swf::ShowFrame {});
    return movie;
}

struct PacedPlayer : harness::BarePlayer {
    platform::FramePacer pacer;

    explicit PacedPlayer(uint16_t frames)
        : BarePlayer(pacedMovie(frames), { { "test.Root", [] { return rt::make<rt::MovieClip>(); } } })
    {
    }

    // A running timer of this player, made as the game's code makes one.
    rt::Ref<rt::Timer> timer(double delayMs)
    {
        auto active = player->activate();
        auto timer = rt::make<rt::Timer>(delayMs, 0);
        timer->start();
        return timer;
    }
};

TEST(FramePacer, CatchesUpLatenessTo250MsAndTreatsLongerStallsAsAPause)
{
    struct Case {
        double lateMs;
        int64_t frames; // frames run on the way, at 1000/24 ms each
        int ticks; // ticks of a 100 ms timer
    };
    for (Case c : { Case { 10, 0, 0 }, Case { 100, 2, 1 }, Case { 249, 5, 2 }, Case { 251, 0, 0 },
             Case { 5000, 0, 0 } }) {
        SCOPED_TRACE(c.lateMs);
        PacedPlayer p(10);
        auto timer = p.timer(100);
        rt::Ticks frameDueIn = p.player->nextDue() - p.player->now();
        rt::Ticks wall = ticksFromMs(c.lateMs);
        p.pacer.catchUp(*p.player, wall);
        EXPECT_EQ(p.player->now(), wall);
        EXPECT_EQ(p.player->framesRun(), c.frames);
        EXPECT_EQ(timer->currentCount(), c.ticks);
        if (c.frames == 0 && c.lateMs > 41) {
            // Paused: the next frame is as far off as it was before the stall.
            EXPECT_EQ(p.player->nextDue(), wall + frameDueIn);
        }
    }
}

TEST(FramePacer, SleepsUntilTheNextFrameOrTickRoundedUp)
{
    PacedPlayer p(10);
    EXPECT_EQ(p.pacer.sleepMs(*p.player, 0), 42); // 41.67 ms
    EXPECT_EQ(p.pacer.sleepMs(*p.player, ticksFromMs(40)), 2);
    EXPECT_EQ(p.pacer.sleepMs(*p.player, ticksFromMs(60)), 0); // overdue: no sleep
}

TEST(FramePacer, AnIdlePlayerSleepsUntilInputAndTheRestCountsAsAPause)
{
    PacedPlayer p(1); // one frame: nothing animates
    EXPECT_EQ(p.pacer.sleepMs(*p.player, 0), std::nullopt);
    p.pacer.catchUp(*p.player, ticksFromMs(100));
    EXPECT_EQ(p.player->framesRun(), 0); // no burst of missed frames
    EXPECT_EQ(p.player->now(), ticksFromMs(100));

    auto timer = p.timer(1000);
    EXPECT_EQ(p.pacer.sleepMs(*p.player, ticksFromMs(100)), 42);
    p.pacer.catchUp(*p.player, ticksFromMs(200)); // awake: caught up as usual
    EXPECT_EQ(p.player->framesRun(), 2);
    timer->stop();

    // Work posted from elsewhere ends the rest.
    p.player->poster()([] {});
    EXPECT_EQ(p.pacer.sleepMs(*p.player, ticksFromMs(200)), 25); // the next frame, at 225 ms
}

} // namespace
