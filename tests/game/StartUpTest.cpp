// From the program's start to the main menu: the classes, the document
// class's first state, and the loading screen's work on the save record.

#include "GameRun.h"
#include "game/GameClasses.h"
#include "runtime/MovieClip.h"

#include <gtest/gtest.h>

namespace game::test {
namespace {

TEST(GameClasses, AllFourteenAreRegisteredUnderTheirQualifiedNames)
{
    rt::ClassRegistry registry;
    Quindorra_fla::registerGameClasses(registry);
    for (const char* name : { "Quindorra_fla.MainTimeline", "Quindorra_fla.Symbol4_2",
             "Quindorra_fla.Symbol2_4", "Quindorra_fla.Symbol3_5", "Quindorra_fla.Symbol4_6",
             "Quindorra_fla.Symbol9_10", "Quindorra_fla.Cft_7", "Quindorra_fla.Symbol6_11",
             "Quindorra_fla.Symbol7_8", "Quindorra_fla.Symbol8_9" }) {
        const auto* factory = registry.clip(name);
        ASSERT_NE(factory, nullptr) << name;
        EXPECT_EQ((*factory)()->className(), name);
    }
    for (const char* name : { "z_cat", "z_lion", "z_dog", "z_korova" })
        EXPECT_TRUE(registry.isSound(name)) << name;
}

TEST(MainTimelineState, RightAfterConstructionStateIsUndefinedAndReferencesNull)
{
    Quindorra_fla::MainTimeline main;
    for (const char* name : { "contin", "vspishki", "score", "faza", "gFaza", "i", "regim" })
        EXPECT_TRUE(main.getMember(name).isUndefined()) << name;
    for (const char* name : { "gamevars", "timer", "s1", "s2", "s3", "s4", "ads", "log", "max_score" })
        EXPECT_TRUE(main.getMember(name).isNull()) << name;
}

TEST(MainTimelineState, MembersAreReachableByNameAndUnknownNamesAreErrors)
{
    Quindorra_fla::MainTimeline main;
    main.setMember("regim", "Repeat");
    EXPECT_EQ(main.regim.toString(), "Repeat");
    main.gFaza = 2;
    EXPECT_TRUE(rt::strictEquals(main.getMember("gFaza"), 2));
    EXPECT_THROW(main.getMember("regime"), rt::ScriptError);
    EXPECT_THROW(main.setMember("regime", 1), rt::ScriptError);
    // A typed member refuses an object of another class.
    EXPECT_THROW(main.setMember("timer", rt::Value(rt::make<rt::MovieClip>())), rt::ScriptError);
}

TEST(StartUp, SplashLoadingAndMenuFollowOneFrameApartWithNoInput)
{
    DataDirectory data;
    GameRun run(data);
    run.player().start();
    EXPECT_EQ(run.main().currentFrame(), 1);
    EXPECT_NE(run.main().vormo, nullptr);
    EXPECT_FALSE(data.hasSave());
    EXPECT_TRUE(run.main().contin.isUndefined());
    run.nextFrame();
    EXPECT_EQ(run.main().currentFrame(), 2);
    EXPECT_NE(run.main().ads, nullptr);
    run.nextFrame();
    EXPECT_EQ(run.main().currentFrame(), 3);
    EXPECT_NE(run.main().newGame, nullptr);
    run.advance(5000);
    EXPECT_EQ(run.main().currentFrame(), 3);
}

TEST(LoadingScreen, EmptyStoreGetsTheFirstRunValuesAndNoLevel)
{
    DataDirectory data;
    GameRun run(data);
    run.player().start();
    run.nextFrame();
    ASSERT_TRUE(data.hasSave());
    EXPECT_TRUE(data.saved("maxScore").isInteger());
    EXPECT_EQ(data.saved("maxScore").integer(), -1);
    EXPECT_TRUE(rt::strictEquals(data.saved("Score"), 0));
    EXPECT_TRUE(data.saved("Faza").isUndefined());
    EXPECT_TRUE(run.main().contin.isBoolean());
    EXPECT_FALSE(run.main().contin.boolean());
}

TEST(LoadingScreen, SecondRunWritesNothing)
{
    DataDirectory data;
    data.save({ { "maxScore", -1 }, { "Score", 0 } });
    uint64_t before = data.saveFileIdentity();
    GameRun run(data);
    run.toMenu();
    EXPECT_EQ(data.saveFileIdentity(), before);
    EXPECT_TRUE(rt::strictEquals(run.main().gamevars->data()->getMember("maxScore"), -1));
    EXPECT_FALSE(run.main().contin.toBoolean());
}

TEST(LoadingScreen, StoredBestScoreOfZeroCountsAsFreshButKeepsTheLevel)
{
    DataDirectory data;
    data.save({ { "maxScore", 0 }, { "Score", 4 }, { "Faza", 7 } });
    uint64_t before = data.saveFileIdentity();
    GameRun run(data);
    run.toMenu();
    EXPECT_NE(data.saveFileIdentity(), before);
    EXPECT_TRUE(rt::strictEquals(data.saved("maxScore"), -1));
    EXPECT_TRUE(rt::strictEquals(data.saved("Score"), 0));
    EXPECT_TRUE(rt::strictEquals(data.saved("Faza"), 7));
}

TEST(LoadingScreen, ContinIsFalseEvenWhenTheSaveIsResumable)
{
    DataDirectory data;
    data.save({ { "maxScore", 9 }, { "Score", 5 }, { "Faza", 4 } });
    GameRun run(data);
    run.toMenu();
    EXPECT_TRUE(rt::strictEquals(run.main().contin, false));
}

} // namespace
} // namespace game::test
