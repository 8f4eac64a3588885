/*
 * Tests Timer against the player's simulated clock. The Ticking root records the player's time at
 * each timer event. TimerFixture builds a one-frame movie with Ticking as its root. The tests
 * cover tick timing and drift, reset and restart, the player's next due time, timers that are
 * dropped, and behaviour across a stall.
 */
#include "tests/support/BarePlayer.h"
#include "tests/support/TestMovie.h"

#include "runtime/Timer.h"

#include <gtest/gtest.h>

namespace {

using namespace harness;

class Ticking : public rt::MovieClip {
public:
    std::string className() const override { return "test.Ticking"; }
    // Records the player time of each tick so the tests can check its exact schedule.
    void onTick(rt::TimerEvent&) { ticks.push_back(rt::Player::active()->now()); }
    std::vector<rt::Ticks> ticks;
};

swf::Movie tickingMovie()
{
    swf::Movie movie = emptyMovie(1);
    movie.tags = { swf::SymbolClass { { { 0, "test.Root" } } }, swf::ShowFrame {} };
    return movie;
}

struct TimerFixture : BarePlayer {
    TimerFixture()
        : BarePlayer(tickingMovie(), { { "test.Root", [] { return rt::make<Ticking>(); } } })
    {
    }
    Ticking& root() { return static_cast<Ticking&>(*player->root()); }
};

// The timer starts at 10 ms with a delay of 2400. The first tick is due at 2410 and the hundredth
// at 10 + 240000. Exact equality shows that no error accumulates across ticks.
TEST(Timer, TicksOneDelayAfterStartThenEveryDelayWithoutDrift)
{
    TimerFixture f;
    f.player->advanceBy(10);
    auto timer = rt::make<rt::Timer>(*f.player, 2400, 0);
    timer->addEventListener(rt::TimerEvent::TIMER, rt::listener<&Ticking::onTick>(&f.root()));
    timer->start();
    // A second start on a running timer does not reschedule it.
    timer->start(); // running: unchanged
    f.player->advanceBy(2400 * 100);
    ASSERT_EQ(f.root().ticks.size(), 100u);
    EXPECT_EQ(f.root().ticks.front(), rt::ticksFromMs(10 + 2400));
    EXPECT_EQ(f.root().ticks.back(), rt::ticksFromMs(10 + 2400 * 100));
    EXPECT_EQ(timer->currentCount(), 100);
}

TEST(Timer, ResetStopsAndCountsFromZeroAndARestartTicksOneDelayLater)
{
    TimerFixture f;
    auto timer = rt::make<rt::Timer>(*f.player, 2400, 0);
    timer->addEventListener(rt::TimerEvent::TIMER, rt::listener<&Ticking::onTick>(&f.root()));
    timer->start();
    // One tick fires at 2400, and the reset comes at 3000. Nothing fires during the next 5000. The
    // restart at 8000 is due at 10400, so 2399 more gives nothing and one more gives the second
    // tick.
    f.player->advanceBy(3000);
    timer->reset();
    EXPECT_EQ(timer->currentCount(), 0);
    EXPECT_FALSE(timer->running());
    f.player->advanceBy(5000);
    EXPECT_EQ(f.root().ticks.size(), 1u);
    timer->start();
    f.player->advanceBy(2399);
    EXPECT_EQ(f.root().ticks.size(), 1u);
    f.player->advanceBy(1);
    EXPECT_EQ(f.root().ticks.size(), 2u);
}

TEST(Timer, ThePlayerKnowsWhenTheNextTickOrFrameIsDue)
{
    TimerFixture f;
    // With no timer running, the next due time is the first frame.
    EXPECT_EQ(f.player->nextDue(), f.player->frameTime(1));
    f.player->advanceBy(10);
    auto timer = rt::make<rt::Timer>(*f.player, 20, 0);
    timer->start();
    EXPECT_EQ(f.player->nextDue(), rt::ticksFromMs(30)) << "the tick comes before frame 1 at 41.7 ms";
    timer->stop();
    EXPECT_EQ(f.player->nextDue(), f.player->frameTime(1));
}

TEST(Timer, ADroppedTimerNeverTicksAgain)
{
    TimerFixture f;
    {
        auto timer = rt::make<rt::Timer>(*f.player, 100, 0);
        timer->addEventListener(rt::TimerEvent::TIMER, rt::listener<&Ticking::onTick>(&f.root()));
        timer->start();
    }
    // The timer was released at the end of the block, so its 100 ms delay never fires in the
    // second that follows.
    f.player->advanceBy(1000);
    EXPECT_TRUE(f.root().ticks.empty());
}

TEST(Timer, AStallIsAPauseNotABurst)
{
    TimerFixture f;
    auto timer = rt::make<rt::Timer>(*f.player, 2400, 0);
    timer->addEventListener(rt::TimerEvent::TIMER, rt::listener<&Ticking::onTick>(&f.root()));
    timer->start();
    f.player->advanceBy(2000);
    int64_t frames = f.player->framesRun();
    // `skipTo` jumps the clock by 10000 ms without running frames or ticks. The 2000 ms before the
    // pause and the 400 ms after add up to exactly one 2400 delay, so the skipped time does not
    // count.
    f.player->skipTo(f.player->now() + rt::ticksFromMs(10000));
    EXPECT_EQ(f.player->framesRun(), frames);
    EXPECT_TRUE(f.root().ticks.empty());
    f.player->advanceBy(400);
    EXPECT_EQ(f.root().ticks.size(), 1u);
    EXPECT_EQ(f.player->framesRun(), frames + 9); // whole frame intervals in the 400 ms after the pause
}

} // namespace
