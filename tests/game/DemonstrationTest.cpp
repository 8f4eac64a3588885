// Drawing a Sequence, showing it one animal per tick, and the tiles ending
// the demonstration.

#include "runtime/Array.h"
#include "tests/support/GameRun.h"

#include <gtest/gtest.h>

#include <array>
#include <cmath>

namespace harness {
namespace {

double chiSquare(const std::vector<int>& observed)
{
    double total = 0;
    for (int n : observed)
        total += n;
    double expected = total / double(observed.size()), sum = 0;
    for (int n : observed)
        sum += (n - expected) * (n - expected) / expected;
    return sum;
}

TEST(DrawSequence, NoNeighboursRepeatAndEveryAnimalIsEquallyLikely)
{
    DataDirectory data;
    GameRun run(data, 20260401);
    run.toGameScreen();
    auto& main = run.main();
    auto active = run.player().activate(); // the game's own calls, made by the test

    std::vector<int> first(4, 0);
    std::array<std::vector<int>, 4> next;
    next.fill(std::vector<int>(4, 0));
    for (int draw = 0; draw < 8000; ++draw) {
        main.vspishki = rt::make<rt::Array>();
        main.faza = 5;
        main.drawSequence();
        ASSERT_EQ(main.vspishki.as<rt::Array>()->length(), 5u);
        EXPECT_TRUE(rt::looseEquals(main.i, 5));
        std::vector<int> s = run.sequence();
        ++first[s[0]];
        for (size_t k = 1; k < s.size(); ++k) {
            ASSERT_NE(s[k], s[k - 1]);
            ++next[s[k - 1]][s[k]];
        }
    }
    // 3 degrees of freedom for the first animal, 2 for each follower; both
    // bounds lie beyond the 0.1 % tail.
    EXPECT_LT(chiSquare(first), 16.27);
    for (int before = 0; before < 4; ++before) {
        std::vector<int> others;
        for (int after = 0; after < 4; ++after)
            if (after != before)
                others.push_back(next[before][after]);
        EXPECT_LT(chiSquare(others), 13.82) << "after animal " << before;
    }
}

TEST(DrawSequence, OverwritesInPlaceAndNeverShortens)
{
    DataDirectory data;
    GameRun run(data);
    run.toGameScreen();
    auto& main = run.main();
    auto active = run.player().activate();
    main.faza = 6;
    main.drawSequence();
    rt::Value sixth = main.vspishki.index(5);
    main.faza = 3;
    main.drawSequence();
    EXPECT_EQ(main.vspishki.as<rt::Array>()->length(), 6u);
    EXPECT_TRUE(rt::strictEquals(main.vspishki.index(5), sixth));
    EXPECT_TRUE(rt::looseEquals(main.i, 3));
}

TEST(ShowingAnAnimal, OnlyTheNumbersZeroToThreeShowAnything)
{
    struct Case {
        rt::Value animal;
        int shown; // -1: nothing
    };
    const Case cases[]
        = { { 0, 0 }, { 1, 1 }, { 2, 2 }, { 3, 3 }, { 0.0, 0 }, { 1.0, 1 }, { 2.0, 2 }, { 3.0, 3 }, { 4, -1 },
              { -1, -1 }, { 1.5, -1 }, { "2", -1 }, { true, -1 }, { rt::Null {}, -1 }, { rt::Value(), -1 } };
    DataDirectory data;
    GameRun run(data);
    run.toGameScreen();
    auto& main = run.main();
    rt::Ref<rt::MovieClip> tiles[4] = { main.cat, main.lion, main.dog, main.korova };
    for (const Case& c : cases) {
        run.voices().clear();
        for (auto& tile : tiles)
            tile->gotoAndStop(1);
        EXPECT_TRUE(main.showAnimal(c.animal).isUndefined());
        for (int animal = 0; animal < 4; ++animal)
            EXPECT_EQ(tiles[animal]->isPlaying(), animal == c.shown) << c.animal.toString() << " " << animal;
        if (c.shown < 0)
            EXPECT_TRUE(run.voices().empty()) << c.animal.toString();
        else
            EXPECT_EQ(run.voices(), std::vector<uint16_t> { kVoiceSound[c.shown] }) << c.animal.toString();
    }
}

TEST(TileNames, LooseEqualityWithTheAnimalNumbers)
{
    struct Case {
        rt::Value animal;
        rt::Value name;
    };
    const Case cases[] = { { 0, "cat" }, { 1, "lion" }, { 2, "dog" }, { 3, "korova" }, { 0.0, "cat" },
        { 1.0, "lion" }, { 2.0, "dog" }, { 3.0, "korova" }, { 4, rt::Value() }, { -1, rt::Value() },
        { 1.5, rt::Value() }, { "2", "dog" }, { true, "lion" }, { rt::Null {}, rt::Value() },
        { rt::Value(), rt::Value() } };
    Quindorra_fla::MainTimeline main;
    for (const Case& c : cases)
        EXPECT_TRUE(rt::strictEquals(main.tileName(c.animal), c.name)) << c.animal.toString();
}

TEST(Demonstration, OneAnimalEvery2400MsThenRepeatWhenTheLastTileEnds)
{
    DataDirectory data;
    GameRun run(data, 7);
    run.toGameScreen();
    auto& main = run.main();
    std::vector<int> s = run.sequence();
    EXPECT_TRUE(rt::strictEquals(main.regim, "See"));
    EXPECT_TRUE(main.timer->running());

    for (int k = 0; k < 3; ++k) {
        run.advance(2399);
        EXPECT_EQ(run.voices().size(), size_t(k));
        run.advance(1);
        ASSERT_EQ(run.voices().size(), size_t(k + 1));
        EXPECT_EQ(run.voices().back(), kVoiceSound[s[k]]);
        EXPECT_TRUE(rt::looseEquals(main.gFaza, k + 1));
    }
    // The last tile ends the demonstration when it enters its last frame.
    int frames = 0;
    while (!rt::looseEquals(main.regim, "Repeat") && frames < 100) {
        run.nextFrame();
        ++frames;
    }
    EXPECT_EQ(frames, Quindorra_fla::rules::kTileLastFrame[s[2]] - 1);
    EXPECT_TRUE(rt::strictEquals(main.gFaza, 0));
    EXPECT_FALSE(main.timer->running());
    EXPECT_EQ(main.timer->currentCount(), 0);
    run.advance(10000);
    EXPECT_EQ(run.voices().size(), 3u);
}

TEST(Demonstration, EveryTileReachesRepeatInItsOwnTime)
{
    // Seeds until each animal has been last in a first Sequence.
    std::array<bool, 4> seen {};
    for (uint64_t seed = 1; seed < 200 && !(seen[0] && seen[1] && seen[2] && seen[3]); ++seed) {
        DataDirectory data;
        GameRun run(data, seed);
        run.toGameScreen();
        int last = run.sequence()[2];
        if (seen[last])
            continue;
        seen[last] = true;
        run.advance(3 * 2400);
        int frames = 0;
        while (!rt::looseEquals(run.main().regim, "Repeat") && frames < 100) {
            run.nextFrame();
            ++frames;
        }
        EXPECT_EQ(frames, Quindorra_fla::rules::kTileLastFrame[last] - 1) << "animal " << last;
        // One frame later the tile rests on frame 1 again.
        run.nextFrame();
        auto& m = run.main();
        rt::Ref<rt::MovieClip> tiles[4] = { m.cat, m.lion, m.dog, m.korova };
        EXPECT_EQ(tiles[last]->currentFrame(), 1);
        EXPECT_FALSE(tiles[last]->isPlaying());
    }
    EXPECT_TRUE(seen[0] && seen[1] && seen[2] && seen[3]);
}

TEST(Demonstration, OnlyTheFirstTickSavesAndClearsThePanel)
{
    DataDirectory data;
    GameRun run(data);
    run.toGameScreen();
    auto& main = run.main();
    EXPECT_TRUE(data.saved("Faza").isUndefined());
    int writes = data.recordWrites();
    // A message left from the level before stands until the first tick.
    main.log->gotoAndStop("Loss");
    run.advance(2399);
    EXPECT_EQ(run.panelLabel(), "Loss");
    EXPECT_EQ(data.recordWrites(), writes);

    run.advance(1);
    EXPECT_EQ(data.recordWrites(), writes + 1);
    EXPECT_EQ(run.frameOf(main.log), 1);
    EXPECT_TRUE(rt::strictEquals(data.saved("Score"), 0));
    EXPECT_TRUE(rt::strictEquals(data.saved("Faza"), 3));

    // The later ticks of the same demonstration leave both alone.
    main.log->gotoAndStop("True!");
    for (int tick = 2; tick <= 3; ++tick) {
        run.advance(2400);
        EXPECT_EQ(run.voices().size(), size_t(tick)) << "tick " << tick;
        EXPECT_EQ(data.recordWrites(), writes + 1) << "tick " << tick;
        EXPECT_EQ(run.panelLabel(), "True!") << "tick " << tick;
    }
}

// A tick that finds the whole Sequence shown while still in "See" (frames
// far too slow for the last tile to have ended it) ends the demonstration.
TEST(Demonstration, ATickPastTheLastAnimalEndsTheDemonstration)
{
    DataDirectory data;
    GameRun run(data);
    run.toGameScreen();
    auto& main = run.main();
    run.advance(2400);
    run.advance(2000); // the first tile is at rest again
    main.gFaza = 3; // as if the whole Sequence had been shown and no tile had ended it
    run.voices().clear();
    run.advance(400);
    EXPECT_TRUE(rt::strictEquals(main.regim, "Repeat"));
    EXPECT_TRUE(rt::strictEquals(main.gFaza, 0));
    EXPECT_FALSE(main.timer->running());
    EXPECT_EQ(main.timer->currentCount(), 0);
    EXPECT_TRUE(run.voices().empty());
    // and the game goes on: a right tap is judged
    run.tapAnimal(run.sequence()[0]);
    EXPECT_TRUE(rt::looseEquals(main.score, 1));
}

} // namespace
} // namespace harness
