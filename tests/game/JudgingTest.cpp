// Judging the player's taps on the tiles.

#include "runtime/Array.h"
#include "tests/support/GameRun.h"

#include <gtest/gtest.h>

#include <array>

namespace harness {
namespace {

// A new game on a fresh save, played to its first "Repeat".
void newGameToRepeat(GameRun& run)
{
    run.toGameScreen();
    // An ASSERT inside a void helper returns only from the helper, so callers wrap it in
    // ASSERT_NO_FATAL_FAILURE to stop the test too.
    ASSERT_TRUE(run.untilRepeat());
}

int wrongAnimalFor(int animal)
{
    // Maps 0→1, 1→2, 2→3 and 3→0, so the result always differs from any animal 0 to 3.
    return (animal + 1) % 4;
}

TEST(Judging, AWholeLevelRepeatedRight)
{
    DataDirectory data;
    GameRun run(data, 3);
    ASSERT_NO_FATAL_FAILURE(newGameToRepeat(run));
    auto& main = run.main();
    std::vector<int> s = run.sequence();

    run.tapAnimal(s[0]);
    // kVoiceSound is indexed by animal, so the last voice must be the tapped animal's own.
    EXPECT_EQ(run.voices().back(), kVoiceSound[s[0]]);
    EXPECT_TRUE(rt::looseEquals(main.score, 1));
    EXPECT_TRUE(rt::looseEquals(main.gFaza, 1));
    EXPECT_EQ(main.n_score->text(), "1");
    // The first right tap of a fresh save is a new best score.
    EXPECT_EQ(run.panelLabel(), "New max score");
    EXPECT_EQ(main.max_score->text(), "1");
    // saved() reads the record from disk, so the new best is already written there, not only held
    // in the game.
    EXPECT_TRUE(rt::looseEquals(data.saved("maxScore"), 1));
    EXPECT_TRUE(main.timer->running());

    run.tapAnimal(s[1]);
    EXPECT_EQ(run.voices().back(), kVoiceSound[s[1]]);
    EXPECT_EQ(run.panelLabel(), "New max score");
    EXPECT_TRUE(rt::looseEquals(data.saved("maxScore"), 2));

    size_t voicesBefore = run.voices().size();
    // The third right tap completes the three-animal level. It still adds one voice.
    run.tapAnimal(s[2]);
    EXPECT_EQ(run.voices().size(), voicesBefore + 1);
    EXPECT_EQ(run.panelLabel(), "New level!");
    EXPECT_TRUE(rt::looseEquals(main.score, 3));
    EXPECT_EQ(main.n_score->text(), "3");
    // Level 3 becomes level 4: faza goes 3→4, gFaza returns to 0 and regim goes back to "See" for
    // the new demonstration.
    EXPECT_TRUE(rt::looseEquals(main.faza, 4));
    EXPECT_TRUE(rt::strictEquals(main.gFaza, 0));
    EXPECT_TRUE(rt::strictEquals(main.regim, "See"));
    EXPECT_EQ(run.sequence().size(), 4u);
    EXPECT_EQ(main.vspishki.as<rt::Array>()->length(), 4u);
    // A completed level saves nothing of its own...
    EXPECT_TRUE(rt::strictEquals(data.saved("Score"), 0));
    // These values are still the ones the New game's first tick wrote: Score 0, Faza 3.
    EXPECT_TRUE(rt::strictEquals(data.saved("Faza"), 3));

    // ...its next demonstration does, at its first tick, 2400 ms later.
    std::vector<int> next = run.sequence();
    // 2399 ms is one short of the first tick, and the one more millisecond lands exactly on it.
    run.advance(2399);
    EXPECT_EQ(run.panelLabel(), "New level!");
    EXPECT_TRUE(rt::strictEquals(data.saved("Score"), 0));
    run.advance(1);
    EXPECT_TRUE(rt::looseEquals(data.saved("Score"), 3));
    EXPECT_TRUE(rt::looseEquals(data.saved("Faza"), 4));
    // The first tick also puts the message panel back to frame 1 and voices the first animal of
    // the new sequence.
    EXPECT_EQ(run.frameOf(main.log), 1);
    EXPECT_EQ(run.voices().back(), kVoiceSound[next[0]]);
}

TEST(Judging, TrueShowsWhileTheScoreIsAtOrBelowTheBest)
{
    DataDirectory data;
    // A best of 50 stays above a score of 1, so the panel shows "True!" instead of a new best.
    data.save({ { "maxScore", 50 }, { "Score", 0 } });
    GameRun run(data);
    ASSERT_NO_FATAL_FAILURE(newGameToRepeat(run));
    run.tapAnimal(run.sequence()[0]);
    EXPECT_EQ(run.panelLabel(), "True!");
    EXPECT_EQ(run.main().max_score->text(), "50");
    EXPECT_TRUE(rt::strictEquals(data.saved("maxScore"), 50));
}

TEST(Judging, AWrongTapStartsAgainFromThreeAnimals)
{
    DataDirectory data;
    GameRun run(data, 11);
    ASSERT_NO_FATAL_FAILURE(newGameToRepeat(run));
    // Repeating the three animals completes level 3, leaving score 3 and a level of 4 animals.
    run.repeatSequence(); // level 4, score 3
    ASSERT_TRUE(run.untilRepeat());
    auto& main = run.main();
    std::vector<int> level4 = run.sequence();
    ASSERT_EQ(level4.size(), 4u);

    // The score of 4 passes the earlier best of 3.
    run.tapAnimal(level4[0]); // score 4, a new best
    EXPECT_TRUE(rt::looseEquals(data.saved("maxScore"), 4));
    size_t voicesBefore = run.voices().size();
    run.tapAnimal(wrongAnimalFor(level4[1]));

    // A wrong tap adds no voice.
    EXPECT_EQ(run.voices().size(), voicesBefore);
    EXPECT_EQ(run.panelLabel(), "Loss");
    EXPECT_TRUE(rt::strictEquals(main.score, 0));
    EXPECT_EQ(main.n_score->text(), "0");
    EXPECT_TRUE(rt::strictEquals(main.faza, 3));
    EXPECT_TRUE(rt::strictEquals(main.gFaza, 0));
    EXPECT_TRUE(rt::strictEquals(main.regim, "See"));
    // Written and flushed at once; the best score stays.
    EXPECT_TRUE(rt::strictEquals(data.saved("Score"), 0));
    EXPECT_TRUE(rt::strictEquals(data.saved("Faza"), 3));
    EXPECT_TRUE(rt::looseEquals(data.saved("maxScore"), 4));
    // Three new animals, and the fourth of the longer level left behind them.
    EXPECT_EQ(main.vspishki.as<rt::Array>()->length(), 4u);
    // The new draw overwrote entries 0 to 2 only. Entry 3 of the four-animal level stays, and
    // sequence() ignores it because faza is 3.
    EXPECT_TRUE(rt::looseEquals(main.vspishki.index(3), level4[3]));

    std::vector<int> s = run.sequence();
    run.advance(2400);
    // The first tick at 2400 ms clears the "Loss" label.
    EXPECT_EQ(run.panelLabel(), "");
    EXPECT_EQ(run.voices().back(), kVoiceSound[s[0]]);
    ASSERT_TRUE(run.untilRepeat());
    // Three voices come from the three animals demonstrated; the losing tap added none.
    EXPECT_EQ(run.voices().size(), voicesBefore + 3);
}

TEST(Judging, TapsDuringSeeChangeNothing)
{
    DataDirectory data;
    GameRun run(data, 5);
    run.toGameScreen();
    auto& main = run.main();

    // Records voices, score, gFaza, label and disk writes, taps all four tiles, then expects every
    // one of them unchanged and the mode still "See".
    auto tapAllAndExpectNothing = [&](const char* when) {
        size_t voices = run.voices().size();
        rt::Value score = main.score, gFaza = main.gFaza;
        std::string label = run.panelLabel();
        int writes = data.recordWrites();
        for (int animal = 0; animal < 4; ++animal)
            run.tapAnimal(animal);
        EXPECT_EQ(run.voices().size(), voices) << when;
        EXPECT_TRUE(rt::strictEquals(main.score, score)) << when;
        EXPECT_TRUE(rt::strictEquals(main.gFaza, gFaza)) << when;
        EXPECT_EQ(run.panelLabel(), label) << when;
        EXPECT_EQ(data.recordWrites(), writes) << when;
        EXPECT_TRUE(rt::strictEquals(main.regim, "See")) << when;
    };
    tapAllAndExpectNothing("before the first animal");
    run.advance(2400 + 100);
    tapAllAndExpectNothing("mid-demonstration");
    ASSERT_TRUE(run.untilRepeat());
    run.repeatSequence();
    // Right after a completed level the mode is "See" again, so taps there count for nothing
    // either.
    tapAllAndExpectNothing("after a completed level");
    run.advance(2400);
    tapAllAndExpectNothing("in the next demonstration");
}

TEST(Judging, TheSameTileTwiceInARowLosesOnTheSecondTap)
{
    DataDirectory data;
    GameRun run(data, 9);
    ASSERT_NO_FATAL_FAILURE(newGameToRepeat(run));
    int first = run.sequence()[0];
    run.tapAnimal(first);
    EXPECT_TRUE(rt::looseEquals(run.main().score, 1));
    // Neighbouring entries in a sequence differ, so the same animal can never be the second one
    // and the tap is judged wrong.
    run.tapAnimal(first);
    EXPECT_EQ(run.panelLabel(), "Loss");
    EXPECT_TRUE(rt::strictEquals(run.main().score, 0));
}

TEST(Judging, ARightTapOnAnAnimatingTileSoundsWithoutTheAnimation)
{
    // A seed whose first Sequence shows one animal first and third.
    for (uint64_t seed = 1;; ++seed) {
        // The search is bounded, so the test fails if no seed from 1 to 199 has a first sequence
        // with s[0] equal to s[2].
        ASSERT_LT(seed, 200u);
        DataDirectory data;
        GameRun run(data, seed);
        ASSERT_NO_FATAL_FAILURE(newGameToRepeat(run));
        std::vector<int> s = run.sequence();
        if (s[0] != s[2])
            continue;
        auto& main = run.main();
        // The index order cat, lion, dog, korova matches the 0 to 3 animal numbers.
        rt::Ref<rt::MovieClip> tile = std::array { main.cat, main.lion, main.dog, main.korova }[s[0]];
        // One frame lets the tile of the last demonstrated animal come to rest.
        run.nextFrame(); // the last animal's tile comes to rest
        ASSERT_FALSE(tile->isPlaying());
        run.tapAnimal(s[0]);
        // Four frames after the tap put the tile at frame 5 of the animation that tap started.
        for (int f = 0; f < 4; ++f)
            run.nextFrame();
        ASSERT_EQ(tile->currentFrame(), 5);
        run.tapAnimal(s[1]);
        size_t voices = run.voices().size();
        run.tapAnimal(s[2]);
        EXPECT_EQ(run.voices().size(), voices + 1);
        EXPECT_EQ(run.voices().back(), kVoiceSound[s[2]]);
        // The right tap sounds, but the tile is put back at frame 1 and stopped instead of
        // replaying its animation.
        EXPECT_EQ(tile->currentFrame(), 1);
        EXPECT_FALSE(tile->isPlaying());
        EXPECT_EQ(run.panelLabel(), "New level!");
        return;
    }
}

} // namespace
} // namespace harness
