/*
 * Checks that several players can live in one process without sharing anything: timers, saved
 * data, random draws, stage revisions and instance names each stay with their own player. Counting
 * is written like game code, naming no player, so its timer and save reach a player only through
 * the one made active. World builds players from one movie and registry, which must outlive them.
 * Further tests cover a timer outliving its player, work posted to a gone player, and activations
 * that must end in reverse order.
 */
#include "tests/support/TestMovie.h"

#include "runtime/MathLib.h"
#include "runtime/SharedObject.h"
#include "runtime/Timer.h"

#include "tests/support/TempDir.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <optional>
#include <type_traits>

namespace {

using namespace harness;
namespace fs = std::filesystem;

// Made by its player's frame 1 the way the game makes its own: a timer,
// a save and random draws, with no player named anywhere.
class Counting : public rt::MovieClip {
public:
    std::string className() const override { return "test.Counting"; }
    Counting()
    {
        // Runs once when frame 1 is entered, which start does, so each player's root owns a timer
        // and a save.
        addFrameScript({ { 0, [this] {
                              stop();
                              save = rt::SharedObject::getLocal("record");
                              // No player is named here: the timer belongs to the player active
                              // while this script runs.
                              timer = rt::make<rt::Timer>(100, 0);
                              timer->addEventListener(
                                  rt::TimerEvent::TIMER, rt::listener<&Counting::onTick>(this));
                              timer->start();
                          } } });
    }
    void onTick(rt::TimerEvent&)
    {
        draws.push_back(rt::Math::random());
        // Stores the number of ticks so far, so the saved value equals draws.size().
        rt::deref(save).data()->setMember("ticks", int(draws.size()));
        save->flush(0);
    }
    rt::Ref<rt::SharedObject> save;
    rt::Ref<rt::Timer> timer;
    std::vector<double> draws;
};

// A one-frame movie whose document class is `test.Counting`, with two
// clips placed without a name.
struct World {
    // Shared by every player made from this World, which keeps the movie and registry alive for as
    // long as they run.
    swf::Movie movie = emptyMovie(1);
    rt::ClassRegistry registry;
    World()
    {
        movie.tags = { swf::DefineSprite { 1, 1, { swf::ShowFrame {} } },
            swf::SymbolClass { { { 0, "test.Counting" } } }, place(1, 1), place(2, 1), swf::ShowFrame {} };
        registry.addClip("test.Counting", [] { return rt::make<Counting>(); });
    }
    std::unique_ptr<rt::Player> player(const fs::path& data)
    {
        rt::Host host;
        host.dataDirectory = data;
        // A fixed seed, so every player draws the same numbers.
        host.randomSeed = 7;
        auto player = std::make_unique<rt::Player>(movie, registry, host);
        player->start();
        return player;
    }
};

Counting& root(rt::Player& player)
{
    return static_cast<Counting&>(*player.root());
}

int savedTicks(const fs::path& data)
{
    // Reads the record back through a fresh LocalStorage on the same directory, so the check sees
    // what was flushed.
    return int(rt::LocalStorage(data).open("record")->data()->getMember("ticks").toNumber());
}

TEST(PlayerContext, TwoPlayersAliveAtOnceNeverTouchEachOther)
{
    World world;
    TempDir dataA, dataB;
    auto a = world.player(dataA.path);
    auto b = world.player(dataB.path);

    // A runs 1500 ms and b 300 ms; at one tick per 100 ms that makes 15 and 3 draws.
    a->advanceBy(1000);
    b->advanceBy(300);
    a->advanceBy(500);

    EXPECT_EQ(root(*a).draws.size(), 15u);
    EXPECT_EQ(root(*b).draws.size(), 3u);
    EXPECT_EQ(savedTicks(dataA.path), 15);
    EXPECT_EQ(savedTicks(dataB.path), 3);
    // The same seed gives the same numbers however the players interleave.
    EXPECT_TRUE(std::equal(root(*b).draws.begin(), root(*b).draws.end(), root(*a).draws.begin()));
    // The revision changes when something on that stage changes.
    uint64_t drawnA = a->stage().revision(), drawnB = b->stage().revision();
    a->root()->setX(10);
    EXPECT_NE(a->stage().revision(), drawnA);
    EXPECT_EQ(b->stage().revision(), drawnB) << "a change on A's stage is nothing to draw on B's";

    // A timer stopped while another player runs stops on its own player.
    {
        // The activation lasts until the end of this block; the stop still reaches a's timer, so a
        // draws nothing more in the next 1000 ms while b gains 2 in 200 ms.
        auto active = b->activate();
        root(*a).timer->stop();
    }
    a->advanceBy(1000);
    EXPECT_EQ(root(*a).draws.size(), 15u);
    b->advanceBy(200);
    EXPECT_EQ(root(*b).draws.size(), 5u);
}

TEST(PlayerContext, ATimerOutlivingItsPlayerDoesNothing)
{
    World world;
    TempDir dataA, dataB;
    auto a = world.player(dataA.path);
    auto b = world.player(dataB.path);
    rt::Ref<rt::Timer> kept = root(*a).timer;
    // A timer made for a directly, beside the one its root made.
    auto own = rt::make<rt::Timer>(*a, 50, 0);
    own->start();
    // Both timers now belong to a player that is gone.
    a.reset();

    {
        // As game code running on the other player would.
        auto active = b->activate();
        kept->stop();
        kept->start();
        own->reset();
        own->start();
    }
    // Only b's own timer ticks: 10 in 1000 ms.
    b->advanceBy(1000);
    EXPECT_EQ(root(*b).draws.size(), 10u);
    EXPECT_FALSE(own->running());
    // Calls made under b's activation neither moved the gone player's timer to b nor ran it.
    EXPECT_EQ(own->currentCount(), 0) << "no timer of the gone player ran on this one";
    kept.reset();
    own.reset();
    b->advanceBy(100);
    // Releasing the two timers changes nothing for b: one more tick in 100 ms.
    EXPECT_EQ(root(*b).draws.size(), 11u);
}

TEST(PlayerContext, WorkPostedToAGonePlayerIsReleasedNeverRun)
{
    World world;
    TempDir data;
    auto a = world.player(data.path);
    // The poster callable outlives its player.
    auto post = a->poster(); // what a page's loader thread holds
    int ran = 0;
    auto capture = std::make_shared<int>(0);
    std::weak_ptr<int> queued = capture;
    // The queued work owns capture; the weak_ptr shows whether it was released.
    post([&ran, capture = std::move(capture)] { ++ran; });
    a.reset();
    EXPECT_TRUE(queued.expired()) << "queued work is released with its player";
    post([&ran] { ++ran; });
    // Neither the work queued before the reset nor the work posted after it ran.
    EXPECT_EQ(ran, 0);
}

// The player and its library keep pointers into the movie and the registry.
static_assert(!std::is_constructible_v<swf::Library, swf::Movie>);
// A temporary movie or registry is refused at compile time, so neither can be destroyed while the
// player still points into it.
static_assert(!std::is_constructible_v<rt::Player, swf::Movie, const rt::ClassRegistry&, rt::Host>);
static_assert(!std::is_constructible_v<rt::Player, const swf::Movie&, rt::ClassRegistry, rt::Host>);

TEST(PlayerContext, UnnamedInstancesAreNamedTheSameWhateverRanBefore)
{
    World world;
    TempDir data;
    std::vector<std::string> names;
    for (int run = 0; run < 2; ++run) {
        auto player = world.player(data.path);
        // Two players made one after another: each names the clips at depths 1 and 2 on its own.
        for (int depth : { 1, 2 })
            names.push_back(player->root()->childAtDepth(depth)->name());
    }
    // The numbering starts again for each player instead of running on.
    EXPECT_EQ(names, (std::vector<std::string> { "instance1", "instance2", "instance1", "instance2" }));
}

TEST(PlayerContext, GameCallsReachTheActivePlayerAndActivationsEndInReverseOrder)
{
    World world;
    TempDir dataA, dataB;
    auto a = world.player(dataA.path);
    auto b = world.player(dataB.path);
    // Outside any activation, no player is active.
    EXPECT_EQ(rt::Player::active(), nullptr);
    {
        auto outer = a->activate();
        {
            auto inner = b->activate();
            EXPECT_EQ(rt::Player::active(), b.get());
        }
        EXPECT_EQ(rt::Player::active(), a.get());
    }
    EXPECT_EQ(rt::Player::active(), nullptr);
    // Ending the first activation while the second still holds ends the process.
    EXPECT_DEATH(
        {
            std::optional<rt::Player::Activation> first;
            std::optional<rt::Player::Activation> second;
            first.emplace(*a);
            second.emplace(*b);
            first.reset();
        },
        "out of order");
}

} // namespace
