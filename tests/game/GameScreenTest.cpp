// Entering and leaving the game screen.

#include "tests/support/GameRun.h"

#include <gtest/gtest.h>

namespace harness {
namespace {

TEST(GameScreen, MenuMidDemonstrationStopsTheShowAndSavesNothing)
{
    DataDirectory data;
    GameRun run(data);
    run.toGameScreen();
    // The demonstration ticks every 2400 ms, so 2600 ms is just past the first tick.
    run.advance(2400 + 200); // the first animal is animating
    ASSERT_EQ(run.voices().size(), 1u);
    int writes = data.recordWrites();
    auto& main = run.main();
    rt::Ref<rt::Timer> timer = main.timer;
    // The state is recorded before Menu is tapped so the test can show that leaving changes none
    // of it.
    rt::Value regim = main.regim, gFaza = main.gFaza, vspishki = main.vspishki;

    run.tap(kMenu);
    // Frame 3 is the menu and frame 4 is the game screen.
    ASSERT_EQ(main.currentFrame(), 3);
    EXPECT_FALSE(timer->running());
    EXPECT_FALSE(timer->hasEventListener(rt::TimerEvent::TIMER));
    // 20000 ms would cover eight 2400 ms ticks if the timer still ran. The unchanged voice count
    // shows none fired.
    run.advance(20000);
    EXPECT_EQ(run.voices().size(), 1u);
    EXPECT_EQ(data.recordWrites(), writes);
    EXPECT_TRUE(rt::strictEquals(main.regim, regim));
    EXPECT_TRUE(rt::strictEquals(main.gFaza, gFaza));
    EXPECT_TRUE(rt::strictEquals(main.vspishki, vspishki));
    // The same timer object stays on main: it is stopped, not replaced, on the way out.
    EXPECT_EQ(main.timer, timer);
}

TEST(GameScreen, TheMenuRestsWithoutVoicesAndTheGameScreenExpectsThemBeforeTheFirst)
{
    DataDirectory data;
    GameRun run(data);
    run.toMenu();
    run.advance(1000);
    EXPECT_TRUE(run.player().idle());
    EXPECT_TRUE(run.voiceExpectations().empty());

    run.tap(kNewGame);
    EXPECT_FALSE(run.player().idle()); // the demonstration timer runs
    // The single expectation is for the first demonstration tick, which has not come yet.
    EXPECT_EQ(run.voiceExpectations(), std::vector<bool> { true });
    EXPECT_TRUE(run.voices().empty()); // the first voice is one tick away
}

TEST(GameScreen, MenuButtonHighlightsUnderThePointer)
{
    DataDirectory data;
    GameRun run(data);
    run.toGameScreen();
    run.hover(kMenu);
    EXPECT_EQ(run.frameOf(run.main().menu), 2);
    // {600, 600} lies off the Menu button, so leaving the button returns it to its idle frame 1.
    run.hover({ 600, 600 });
    EXPECT_EQ(run.frameOf(run.main().menu), 1);
}

TEST(GameScreen, ReenteringNeverDoublesATickOrATap)
{
    DataDirectory data;
    GameRun run(data, 21);
    run.toMenu();
    std::vector<rt::Ref<rt::Timer>> oldTimers;
    for (int visit = 0; visit < 6; ++visit) {
        run.tap(kNewGame);
        oldTimers.push_back(run.main().timer);
        // Waits of 0, 700, ... 3500 ms make some visits leave before the first 2400 ms tick and
        // others after it, for example visit 4 at 2800 ms.
        run.advance(visit * 700.0);
        run.tap(kMenu);
    }
    run.tap(kNewGame);
    auto& main = run.main();
    for (auto& old : oldTimers) {
        EXPECT_NE(old, main.timer);
        EXPECT_FALSE(old->running());
    }
    for (auto* tile : { main.cat.get(), main.lion.get(), main.dog.get(), main.korova.get() })
        EXPECT_EQ(tile->listenerCount(rt::MouseEvent::CLICK), 1u);
    EXPECT_EQ(main.timer->listenerCount(rt::TimerEvent::TIMER), 1u);
    EXPECT_EQ(run.sequence().size(), 3u);

    // Clearing the voices means the count after 2400 ms holds only the first tick's voice.
    run.voices().clear();
    run.advance(2400);
    EXPECT_TRUE(rt::looseEquals(main.gFaza, 1));
    EXPECT_EQ(run.voices().size(), 1u);
    ASSERT_TRUE(run.untilRepeat());
    run.tapAnimal(run.sequence()[0]);
    // One right tap moves score and gFaza by one each, not once per earlier visit.
    EXPECT_TRUE(rt::looseEquals(main.score, 1));
    EXPECT_TRUE(rt::looseEquals(main.gFaza, 1));
}

TEST(GameScreen, AContinuedLevelStartsWithANewSequenceOfTheSavedLength)
{
    DataDirectory data;
    // The saved Faza of 5 sets the length of the continued level's sequence.
    data.save({ { "maxScore", 7 }, { "Score", 7 }, { "Faza", 5 } });
    GameRun run(data);
    run.toMenu();
    run.tap(kContinue);
    auto& main = run.main();
    EXPECT_EQ(main.n_score->text(), "7");
    EXPECT_EQ(main.max_score->text(), "7");
    EXPECT_EQ(run.sequence().size(), 5u);
    ASSERT_TRUE(run.untilRepeat());
    // Five voices, one for each animal demonstrated.
    EXPECT_EQ(run.voices().size(), 5u);
    // Passing the best score during the visit shows on the menu afterwards.
    run.tapAnimal(run.sequence()[0]);
    // A score of 7 plus one right tap is 8, which passes the best of 7 at once, before the Menu
    // tap.
    EXPECT_EQ(main.max_score->text(), "8");
    run.tap(kMenu);
    EXPECT_EQ(main.max_score->text(), "8");
}

} // namespace
} // namespace harness
