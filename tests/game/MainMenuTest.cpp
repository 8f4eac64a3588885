// The main menu: New game, Continue, and what each starts from.

#include "tests/support/GameRun.h"

#include <gtest/gtest.h>

namespace harness {
namespace {

constexpr StagePoint kNowhere { 480, 620 }; // the credits line: no button

TEST(MainMenu, FirstStartOffersOnlyANewGame)
{
    DataDirectory data;
    GameRun run(data);
    run.toMenu();
    // A fresh save shows the no-score text "Нет" in place of a number.
    EXPECT_EQ(run.main().max_score->text(), "Нет");

    run.hover(kContinue);
    // With no save, Continue keeps its idle look under the pointer, and tapping it leaves the game
    // on the menu frame 3.
    EXPECT_EQ(run.frameOf(run.main().Continue), 1);
    run.tap(kContinue);
    EXPECT_EQ(run.main().currentFrame(), 3);
    run.hover(kNowhere);
    EXPECT_EQ(run.frameOf(run.main().Continue), 1);

    run.hover(kNewGame);
    // New game has two looks: frame 2 under the pointer and frame 1 otherwise.
    EXPECT_EQ(run.frameOf(run.main().newGame), 2);
    run.hover(kNowhere);
    EXPECT_EQ(run.frameOf(run.main().newGame), 1);

    run.tap(kNewGame);
    auto& main = run.main();
    ASSERT_EQ(main.currentFrame(), 4);
    EXPECT_TRUE(rt::strictEquals(main.score, 0));
    EXPECT_TRUE(rt::strictEquals(main.faza, 3));
    EXPECT_EQ(main.n_score->text(), "0");
    // The best is still the no-score text, because nothing has been won yet.
    EXPECT_EQ(main.max_score->text(), "Нет");
    EXPECT_EQ(run.sequence().size(), 3u);
}

TEST(MainMenu, BestScoreShowsAsDigitsOnlyAboveZero)
{
    struct Case {
        rt::Value stored;
        std::string shown;
    };
    // 12 and 12.0 both show "12", the string "7" shows as it is, and 1 shows "1". -1 and null both
    // show the no-score text.
    for (const Case& c : { Case { 12, "12" }, Case { 12.0, "12" }, Case { -1, "Нет" }, Case { 1, "1" },
             Case { "7", "7" }, Case { rt::Null {}, "Нет" } }) {
        DataDirectory data;
        data.save({ { "maxScore", c.stored }, { "Score", 0 } });
        GameRun run(data);
        run.toMenu();
        // The stored value's text labels whichever case fails.
        EXPECT_EQ(run.main().max_score->text(), c.shown) << c.stored.toString();
    }
}

TEST(MainMenu, ContinueResumesTheSavedScoreAndLevel)
{
    DataDirectory data;
    data.save({ { "maxScore", 9 }, { "Score", 5 }, { "Faza", 4 } });
    GameRun run(data);
    run.toMenu();
    EXPECT_EQ(run.main().max_score->text(), "9");

    run.hover(kContinue);
    EXPECT_EQ(run.frameOf(run.main().Continue), 2);
    run.hover(kNowhere);
    EXPECT_EQ(run.frameOf(run.main().Continue), 1);

    run.tap(kContinue);
    auto& main = run.main();
    ASSERT_EQ(main.currentFrame(), 4);
    EXPECT_TRUE(rt::strictEquals(main.score, 5));
    EXPECT_TRUE(rt::strictEquals(main.faza, 4));
    EXPECT_EQ(main.n_score->text(), "5");
    EXPECT_EQ(main.max_score->text(), "9");
    EXPECT_EQ(run.sequence().size(), 4u);
    // contin is true for a game resumed by Continue.
    EXPECT_TRUE(rt::strictEquals(main.contin, true));
}

// New game always starts a new game, also after a Continue in the same run;
// Continue still resumes the save.
TEST(MainMenu, NewGameAfterAContinueStartsFromZero)
{
    DataDirectory data;
    data.save({ { "maxScore", 9 }, { "Score", 5 }, { "Faza", 4 } });
    GameRun run(data);
    run.toMenu();
    run.tap(kContinue);
    run.advance(3000); // the first tick saves 5 and 4 again
    run.tap(kMenu);
    ASSERT_EQ(run.main().currentFrame(), 3);

    run.tap(kNewGame);
    ASSERT_EQ(run.main().currentFrame(), 4);
    EXPECT_TRUE(rt::strictEquals(run.main().score, 0));
    EXPECT_TRUE(rt::strictEquals(run.main().faza, 3));
    EXPECT_EQ(run.main().n_score->text(), "0");
    EXPECT_EQ(run.sequence().size(), 3u);
    // contin is false again for New game, even after a Continue earlier in the same run.
    EXPECT_TRUE(rt::strictEquals(run.main().contin, false));

    run.tap(kMenu); // before the first tick: the save still holds 5 and 4
    run.tap(kContinue);
    ASSERT_EQ(run.main().currentFrame(), 4);
    EXPECT_TRUE(rt::strictEquals(run.main().score, 5));
    // Continue reads 5 and 4 from the save, not the zero the New game holds in memory.
    EXPECT_TRUE(rt::strictEquals(run.main().faza, 4));
}

TEST(MainMenu, NewGameOverwritesAResumableSaveOnlyAtItsFirstTick)
{
    DataDirectory data;
    data.save({ { "maxScore", 9 }, { "Score", 5 }, { "Faza", 4 } });
    {
        GameRun run(data);
        run.toGameScreen();
        // 2000 ms ends before the first 2400 ms tick, and 10000 ms on the menu adds nothing, so
        // the save keeps 5 and 4.
        run.advance(2000);
        run.tap(kMenu);
        run.advance(10000);
        EXPECT_TRUE(rt::strictEquals(data.saved("Score"), 5));
        EXPECT_TRUE(rt::strictEquals(data.saved("Faza"), 4));

        run.tap(kNewGame);
        // The overwrite lands exactly on the first tick: unchanged at 2399 ms, Score 0 and Faza 3
        // at 2400 ms.
        run.advance(2399);
        EXPECT_TRUE(rt::strictEquals(data.saved("Score"), 5));
        run.advance(1);
        EXPECT_TRUE(rt::strictEquals(data.saved("Score"), 0));
        EXPECT_TRUE(rt::strictEquals(data.saved("Faza"), 3));
        EXPECT_TRUE(rt::strictEquals(data.saved("maxScore"), 9));
    }
    // A new run on the same directory reads the Score of 0 and finds nothing to continue, so
    // Continue neither highlights nor leaves the menu.
    GameRun next(data);
    next.toMenu();
    next.hover(kContinue);
    EXPECT_EQ(next.frameOf(next.main().Continue), 1);
    next.tap(kContinue);
    EXPECT_EQ(next.main().currentFrame(), 3);
}

TEST(MainMenu, EachEntryRegistersItsHandlersOnceOnNewIdleButtons)
{
    DataDirectory data;
    data.save({ { "maxScore", 9 }, { "Score", 5 }, { "Faza", 4 } });
    GameRun run(data);
    run.toMenu();
    for (int visit = 0; visit < 4; ++visit) {
        // New game is left highlighted on the way in. Back on the menu both buttons must be at
        // frame 1, so no highlight carries over.
        run.hover(kNewGame); // leave New game highlighted
        // Even visits enter through New game and odd ones through Continue.
        run.tap(visit % 2 ? kContinue : kNewGame);
        ASSERT_EQ(run.main().currentFrame(), 4);
        run.tap(kMenu);
        ASSERT_EQ(run.main().currentFrame(), 3);
        auto& main = run.main();
        EXPECT_EQ(run.frameOf(main.newGame), 1);
        EXPECT_EQ(run.frameOf(main.Continue), 1);
        for (const char* type :
            { rt::MouseEvent::CLICK, rt::MouseEvent::MOUSE_OVER, rt::MouseEvent::MOUSE_OUT }) {
            // After every entry each button has exactly one listener of each type.
            EXPECT_EQ(main.newGame->listenerCount(type), 1u) << type;
            EXPECT_EQ(main.Continue->listenerCount(type), 1u) << type;
        }
    }
}

} // namespace
} // namespace harness
