// From the program's start to the main menu: the classes the movie binds,
// the document class's members, and the loading screen's work on the save
// record.

#include "game/GameClasses.h"
#include "runtime/MovieClip.h"
#include "swf/Movie.h"
#include "tests/support/GameRun.h"

#include <gtest/gtest.h>

#include <set>

namespace harness {
namespace {

// What the movie binds, the game must define: each timeline class made by
// its own factory, each voice a sound class the game plays by that name.
TEST(GameClasses, EveryClassTheMovieBindsIsTheGamesOwn)
{
    // The registry is filled by the game's own registration, and the library reads the movie the
    // build produced. Each symbol binding then has to resolve through one or the other.
    rt::ClassRegistry registry;
    Quindorra_fla::registerGameClasses(registry);
    swf::Library library(builtMovie());
    std::set<std::string> voices;
    int timelines = 0;
    // Id 0 is the main timeline in a symbol binding, so it joins the sprites on the timeline path.
    // Any other id must be a sound, and the registry must also know it as one.
    for (const auto& [id, name] : library.classNames()) {
        SCOPED_TRACE(name);
        if (id == 0 || library.sprite(id)) {
            const auto* factory = registry.clip(name);
            ASSERT_NE(factory, nullptr);
            // Building the clip and asking its class name shows that the factory makes that class,
            // not merely some clip.
            EXPECT_EQ((*factory)()->className(), name);
            ++timelines;
        } else {
            EXPECT_NE(library.sound(id), nullptr) << "character " << id << " is neither a sprite nor a sound";
            EXPECT_TRUE(registry.isSound(name));
            voices.insert(name);
        }
    }
    ASSERT_NE(library.className(0), nullptr);
    // The main timeline's bound name has to build the game's MainTimeline type itself, so a plain
    // clip registered under that name fails here.
    EXPECT_NE(
        dynamic_cast<Quindorra_fla::MainTimeline*>((*registry.clip(*library.className(0)))().get()), nullptr);
    // More than one timeline means at least one sprite binding was checked besides the main
    // timeline.
    EXPECT_GT(timelines, 1);

    // The voices the game screen makes are the sounds the movie binds.
    DataDirectory data;
    GameRun run(data);
    run.toGameScreen();
    auto& main = run.main();
    std::set<std::string> played;
    // Sets compare contents only, so the four voices may repeat a class. Together they must cover
    // every bound sound and nothing else.
    for (const auto& voice : { main.s1, main.s2, main.s3, main.s4 })
        played.insert(rt::deref(voice).className());
    EXPECT_EQ(played, voices);
}

TEST(MainTimelineState, MembersAreReachableByNameAndUnknownNamesAreErrors)
{
    Quindorra_fla::MainTimeline main;
    // setMember and getMember reach the same fields that code reads and writes directly, in both
    // directions.
    main.setMember("regim", "Repeat");
    EXPECT_EQ(main.regim.toString(), "Repeat");
    main.gFaza = 2;
    EXPECT_TRUE(rt::strictEquals(main.getMember("gFaza"), 2));
    // A name one letter off from an existing member throws on both read and write, rather than
    // creating a new member.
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
    // The splash frame has not written the record yet. The loading frame is the first to write it.
    EXPECT_FALSE(data.hasSave());
    EXPECT_TRUE(run.main().contin.isUndefined());
    run.nextFrame();
    EXPECT_EQ(run.main().currentFrame(), 2);
    EXPECT_NE(run.main().ads, nullptr);
    run.nextFrame();
    EXPECT_EQ(run.main().currentFrame(), 3);
    EXPECT_NE(run.main().newGame, nullptr);
    // Further time with no input leaves the menu on frame 3, because the menu does not advance by
    // itself.
    run.advance(5000);
    EXPECT_EQ(run.main().currentFrame(), 3);
}

TEST(LoadingScreen, EmptyStoreGetsTheFirstRunValuesAndNoLevel)
{
    DataDirectory data;
    GameRun run(data);
    run.player().start();
    // After one frame the player is on the loading screen, which creates the record.
    run.nextFrame();
    ASSERT_TRUE(data.hasSave());
    // The best score must be stored as an integer -1, not as another kind of number. The level is
    // left unset.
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
    // The record matches the first-run values exactly, so the loading screen finds nothing to
    // change. The write count stays where it was.
    data.save({ { "maxScore", -1 }, { "Score", 0 } });
    int before = data.recordWrites();
    GameRun run(data);
    run.toMenu();
    EXPECT_EQ(data.recordWrites(), before);
    EXPECT_TRUE(rt::strictEquals(run.main().gamevars->data()->getMember("maxScore"), -1));
    EXPECT_FALSE(run.main().contin.toBoolean());
}

TEST(LoadingScreen, StoredBestScoreOfZeroCountsAsFreshButKeepsTheLevel)
{
    DataDirectory data;
    // A best score of 0 triggers one rewrite that resets the best score to -1 and the score to 0.
    // The stored level of 7 passes through unchanged.
    data.save({ { "maxScore", 0 }, { "Score", 4 }, { "Faza", 7 } });
    int before = data.recordWrites();
    GameRun run(data);
    run.toMenu();
    EXPECT_EQ(data.recordWrites(), before + 1);
    EXPECT_TRUE(rt::strictEquals(data.saved("maxScore"), -1));
    EXPECT_TRUE(rt::strictEquals(data.saved("Score"), 0));
    EXPECT_TRUE(rt::strictEquals(data.saved("Faza"), 7));
}

TEST(LoadingScreen, ContinIsFalseEvenWhenTheSaveIsResumable)
{
    DataDirectory data;
    // A record with a positive best score, a score and a level still leaves contin strictly false.
    data.save({ { "maxScore", 9 }, { "Score", 5 }, { "Faza", 4 } });
    GameRun run(data);
    run.toMenu();
    EXPECT_TRUE(rt::strictEquals(run.main().contin, false));
}

} // namespace
} // namespace harness
