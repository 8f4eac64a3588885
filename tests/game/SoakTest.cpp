// An hour of stage time of seeded random play: taps right and wrong, taps
// during demonstrations, Menu exits and re-entries through New game and
// Continue, with the game's rules checked after every tap, every timer tick
// and every frame.

#include "runtime/MathLib.h"
#include "tests/support/GameRun.h"

#include <gtest/gtest.h>

#include <algorithm>

namespace harness {
namespace {

// Checks the game's rules after each step and follows the game screen's timer across entries.
// Timers from earlier entries are kept so the test can assert they stay stopped.
class RuleChecker {
public:
    RuleChecker(GameRun& run, const DataDirectory& data)
        : run_(run)
        , data_(data)
    {
    }

    void check()
    {
        auto& main = run_.main();
        SCOPED_TRACE("at " + std::to_string(run_.player().nowMs()) + " ms");
        // Frame 4 is the game screen. Any other frame goes to checkMenu, which requires it to be
        // 3.
        if (main.currentFrame() == 4)
            ASSERT_NO_FATAL_FAILURE(checkGameScreen(main));
        else
            ASSERT_NO_FATAL_FAILURE(checkMenu(main));
        rt::DynamicObject& save = *main.gamevars->data();
        // Checks the record held in memory at every step. checkDisk reads the file once at the
        // end.
        ASSERT_NO_FATAL_FAILURE(checkRecord(save.getMember("Score"), save.getMember("maxScore")));
        for (const auto& timer : retired_)
            ASSERT_FALSE(timer->running()) << "an old timer still ticks";
    }

    void checkDisk() { checkRecord(data_.saved("Score"), data_.saved("maxScore")); }

private:
    void checkGameScreen(Quindorra_fla::MainTimeline& main)
    {
        // A different timer object means a new entry, so the previous timer joins the retired
        // list.
        if (main.timer != current_) {
            if (current_)
                retired_.push_back(current_);
            // Dropping the oldest keeps at most 32 retired timers, so each check stays short over
            // an hour of play.
            if (retired_.size() > 32)
                retired_.erase(retired_.begin());
            current_ = main.timer;
        }
        std::vector<int> s = run_.sequence();
        ASSERT_GE(s.size(), 3u);
        for (size_t k = 0; k < s.size(); ++k) {
            ASSERT_TRUE(s[k] >= 0 && s[k] <= 3);
            if (k > 0) {
                ASSERT_NE(s[k], s[k - 1]) << "neighbours repeat at " << k;
            }
        }
        ASSERT_TRUE(main.gFaza.isNumber());
        ASSERT_FALSE(rt::lessThan(main.gFaza, 0));
        // gFaza counts right taps within the level and never goes past faza.
        ASSERT_FALSE(rt::lessThan(main.faza, main.gFaza));
        for (auto* tile : { main.cat.get(), main.lion.get(), main.dog.get(), main.korova.get() })
            ASSERT_EQ(tile->listenerCount(rt::MouseEvent::CLICK), 1u);
        for (const char* type :
            { rt::MouseEvent::CLICK, rt::MouseEvent::MOUSE_OVER, rt::MouseEvent::MOUSE_OUT })
            ASSERT_EQ(main.menu->listenerCount(type), 1u);
        ASSERT_EQ(main.timer->listenerCount(rt::TimerEvent::TIMER), 1u);
    }

    void checkMenu(Quindorra_fla::MainTimeline& main)
    {
        ASSERT_EQ(main.currentFrame(), 3);
        for (const char* type :
            { rt::MouseEvent::CLICK, rt::MouseEvent::MOUSE_OVER, rt::MouseEvent::MOUSE_OUT }) {
            ASSERT_EQ(main.newGame->listenerCount(type), 1u);
            ASSERT_EQ(main.Continue->listenerCount(type), 1u);
        }
        // On the menu the game screen's timer is retired, and the next entry sets current_ again.
        if (current_) {
            retired_.push_back(current_);
            current_ = nullptr;
        }
    }

    static void checkRecord(const rt::Value& score, const rt::Value& maxScore)
    {
        // Only a positive score must not exceed the best. A Score of 0 passes whatever the best,
        // such as the -1 of a fresh record.
        if (rt::lessThan(0, score)) {
            ASSERT_FALSE(rt::lessThan(maxScore, score))
                << "saved score " << score.toString() << " above the best " << maxScore.toString();
        }
    }

    GameRun& run_;
    const DataDirectory& data_;
    rt::Ref<rt::Timer> current_;
    std::vector<rt::Ref<rt::Timer>> retired_;
};

TEST(Soak, AnHourOfRandomPlayKeepsTheRules)
{
    DataDirectory data;
    GameRun run(data, 2026);
    // The dice are seeded apart from the game's seed 2026, so the player's choices do not change
    // the game's own draws.
    rt::Random dice(1234); // the player's choices, apart from the game's own draws
    RuleChecker rules(run, data);
    run.toMenu();
    int visits = 0, levels = 0, losses = 0, longest = 0;

    // Checks after each timer tick and each frame, one at a time.
    auto wait = [&](double ms) {
        rt::Player& player = run.player();
        double until = player.nowMs() + ms;
        // Each step goes to the sooner of the next frame and the running timer's next tick, so the
        // rules are checked between any two ticks.
        while (player.nowMs() < until && !::testing::Test::HasFatalFailure()) {
            rt::Ticks next = player.frameTime(player.framesRun() + 1);
            if (const auto& timer = run.main().timer; timer && timer->running())
                next = std::min(next, timer->nextTickAt());
            player.advanceTo(next);
            rules.check();
        }
    };
    // The loop runs for 3,600,000 ms of stage time, or until a fatal failure.
    while (run.player().nowMs() < 3600 * 1000.0 && !::testing::Test::HasFatalFailure()) {
        auto& main = run.main();
        double roll = dice.next();
        if (main.currentFrame() == 3) {
            // About 60% of menu steps pick New game and 40% pick Continue. A visit counts only if
            // the tap reached frame 4, since Continue can stay on the menu.
            run.tap(roll < 0.6 ? kNewGame : kContinue);
            visits += main.currentFrame() == 4;
        } else if (roll < 0.015) {
            run.tap(kMenu);
        } else if (rt::looseEquals(main.regim, "Repeat")) {
            std::vector<int> s = run.sequence();
            // gFaza is the index of the next animal expected.
            int expected = s[size_t(main.gFaza.toNumber())];
            // 90% of taps are right. The rest pick a random animal, which can still match the
            // expected one and is then counted as right.
            int animal = dice.next() < 0.9 ? expected : int(dice.next() * 4);
            rt::Value fazaBefore = main.faza;
            run.tapAnimal(animal);
            if (animal != expected)
                ++losses;
            else if (rt::lessThan(fazaBefore, main.faza))
                ++levels;
            longest = std::max(longest, int(main.faza.toNumber()));
        } else if (roll < 0.2) {
            // About 18.5% of steps in "See" (rolls from 0.015 up to 0.2) tap a random tile.
            run.tapAnimal(int(dice.next() * 4)); // ignored during "See"
        }
        ASSERT_NO_FATAL_FAILURE(rules.check());
        // Each step ends with a wait of 100 to 1500 ms.
        ASSERT_NO_FATAL_FAILURE(wait(100 + dice.next() * 1400));
    }
    ASSERT_NO_FATAL_FAILURE(rules.checkDisk());
    // The run went through what it was meant to.
    EXPECT_GT(visits, 20);
    EXPECT_GT(levels, 50);
    EXPECT_GT(losses, 50);
    // A longest of at least 7 means at least four levels were completed in a row from 3.
    EXPECT_GE(longest, 7);
}

} // namespace
} // namespace harness
