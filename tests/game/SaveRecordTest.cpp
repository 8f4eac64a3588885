// Saved numbers the game cannot use: such a record is set aside on the
// loading screen and the game starts afresh, while every record a real game
// writes is kept as it is.

#include "tests/support/GameRun.h"

#include <gtest/gtest.h>

#include <cmath>

namespace harness {
namespace {

namespace fs = std::filesystem;

std::vector<fs::path> setAside(const DataDirectory& data)
{
    std::vector<fs::path> found;
    // The set-aside files share a fixed prefix and differ in what follows it, so only the prefix
    // is matched.
    for (const auto& entry : fs::directory_iterator(data.path()))
        if (entry.path().filename().string().starts_with("vormo_Quindorra.json.unreadable-"))
            found.push_back(entry.path());
    return found;
}

struct Stored {
    const char* name;
    rt::Value maxScore, score, faza; // undefined: not stored
};

void store(const DataDirectory& data, const Stored& s)
{
    // Fields left undefined are skipped, so they are absent from the record instead of stored.
    auto record = rt::LocalStorage(data.path()).open("vormo_Quindorra");
    for (auto [field, value] :
        { std::pair { "maxScore", s.maxScore }, { "Score", s.score }, { "Faza", s.faza } })
        if (!value.isUndefined())
            record->data()->setMember(field, value);
    record->flush();
}

TEST(SaveRecord, ANumberNoGameCanSaveSetsTheRecordAsideAndTheGameStartsAfresh)
{
    for (const Stored& s : {
             // Each case breaks one rule. For example, with Faza 5 a game that began at 3 reaches
             // the level with 3 + 4 = 7 points, so a Score of 11 is more than that length allows.
             Stored { "Faza 1e308", 9, 5, 1e308 },
             Stored { "Faza infinite", 9, 5, HUGE_VAL },
             Stored { "Faza past float precision", 9, 5, 16777218.0 },
             Stored { "Faza above 100000", 9, 5, 100001 },
             Stored { "Faza negative", 9, 5, -5 },
             Stored { "Faza not whole", 9, 5, 2.5 },
             Stored { "Faza NaN", 9, 5, std::nan("") },
             Stored { "Faza a string of 1e308", 9, 5, "1e308" },
             Stored { "Score beyond what its length allows", 20, 11, 5 },
             Stored { "Score negative", 9, -3, 4 },
             Stored { "Score 1e308", 9, 1e308, 4 },
             Stored { "Score above 0 with no length", 9, 5, {} },
             Stored { "maxScore NaN", std::nan(""), 0, {} },
             Stored { "maxScore below -1", -2, 0, {} },
             Stored { "maxScore not whole", 7.5, 0, {} },
             Stored { "maxScore infinite", HUGE_VAL, 0, {} },
         }) {
        // The case name appears in every failure inside this loop pass.
        SCOPED_TRACE(s.name);
        DataDirectory data;
        store(data, s);
        GameRun run(data);
        // Only the menu load is captured, because that is where the record is checked and the
        // message is printed.
        testing::internal::CaptureStderr();
        run.toMenu();
        std::string err = testing::internal::GetCapturedStderr();
        EXPECT_NE(err.find("out of the range a game can save"), std::string::npos) << err;

        ASSERT_EQ(setAside(data).size(), 1u);
        rt::LocalStorage aside(data.path());
        // Renaming the file to kept.json lets LocalStorage open it under the name "kept" and show
        // that it holds the stored Score.
        fs::rename(setAside(data)[0], data.path() / "kept.json");
        auto kept = aside.open("kept")->data();
        EXPECT_TRUE(rt::strictEquals(kept->getMember("Score"), s.score))
            << "the record set aside is the one stored";

        // The fresh record has a best of -1, a Score of 0 and no Faza, the same shape as the
        // "first run" case below.
        EXPECT_TRUE(rt::strictEquals(data.saved("maxScore"), -1));
        EXPECT_TRUE(rt::strictEquals(data.saved("Score"), 0));
        EXPECT_TRUE(data.saved("Faza").isUndefined());
        EXPECT_EQ(run.main().max_score->text(), "Нет");
    }
}

TEST(SaveRecord, EveryRecordARealGameWritesIsKept)
{
    // At the start of level n a game that began at 3 has n(n-1)/2 - 3 points.
    double longest = 100000, pointsThere = longest * (longest - 1) / 2 - 3;
    for (const Stored& s : {
             Stored { "first run", -1, 0, {} },
             Stored { "after a loss", 4, 0, 3 },
             Stored { "level 5", 7, 7, 5 },
             Stored { "the longest Sequence", pointsThere, pointsThere, longest },
             Stored { "best of zero, read as a fresh record", 0, 4, 7 },
             Stored { "best score as a string", "7", 0, {} },
             Stored { "null best score", rt::Null {}, 0, {} },
         }) {
        SCOPED_TRACE(s.name);
        DataDirectory data;
        store(data, s);
        GameRun run(data);
        run.toMenu();
        EXPECT_TRUE(setAside(data).empty());
        // Faza is compared only when the case stored one.
        if (!s.faza.isUndefined()) {
            EXPECT_TRUE(rt::strictEquals(data.saved("Faza"), s.faza));
        }
        // A best of 0 or null is read as a fresh record, so Score is pinned only when the best is
        // truthy. -1 and "7" are truthy.
        if (s.maxScore.toBoolean()) {
            EXPECT_TRUE(rt::strictEquals(data.saved("Score"), s.score));
        }
    }
}

// Before, Continue drew a Sequence as long as the saved one: memory by the
// gigabyte, then a loop that never ended.
TEST(SaveRecord, ContinueAfterAnUnusableSaveStartsAfresh)
{
    DataDirectory data;
    data.save({ { "maxScore", 9 }, { "Score", 5 }, { "Faza", 1e308 } });
    GameRun run(data);
    testing::internal::CaptureStderr();
    run.toMenu();
    // The out-of-range message is expected here, so the captured output is dropped.
    testing::internal::GetCapturedStderr();
    // Checked first, so that a broken rule fails here instead of hanging below.
    ASSERT_TRUE(rt::strictEquals(run.main().gamevars->data()->getMember("Score"), 0));

    run.tap(kContinue);
    // The record set aside leaves Score 0, so there is nothing to continue.
    EXPECT_EQ(run.main().currentFrame(), 3) << "nothing to continue";
    run.tap(kNewGame);
    auto& main = run.main();
    ASSERT_EQ(main.currentFrame(), 4);
    EXPECT_TRUE(rt::strictEquals(main.faza, 3));
    EXPECT_EQ(run.sequence().size(), 3u);
    EXPECT_TRUE(run.untilRepeat());
    // Faza 3 is written by the first tick of the new game's demonstration.
    EXPECT_TRUE(rt::strictEquals(data.saved("Faza"), 3));
}

} // namespace
} // namespace harness
