// A tap through a window of another shape than the stage: the stage sits
// scaled and centred between bars, and the window point over a tile must
// still land on that tile.

#include "render/StageFit.h"
#include "tests/support/GameRun.h"

#include <gtest/gtest.h>

namespace {

TEST(LetterboxTest, TheWindowPointOverTheDogLandsOnTheDog)
{
    harness::DataDirectory data;
    harness::GameRun run(data);
    rt::Player& player = run.player();
    run.toMenu();
    auto active = player.activate(); // the game's own jump, made by the test
    player.root()->gotoAndStop(4);
    rt::DisplayObject* dog = player.root()->getChildByName("dog");
    ASSERT_NE(dog, nullptr);
    double dogX = dog->x() + 100, dogY = dog->y() + 100; // the middle of its 200 by 200 square

    struct Case {
        int width, height;
        double scale, barX, barY; // worked out by hand for a 960 by 640 stage
    };
    for (Case c : { Case { 1200, 640, 1, 120, 0 }, Case { 1920, 1280, 2, 0, 0 },
             Case { 960, 1000, 1, 0, 180 }, Case { 600, 640, 0.625, 0, 120 } }) {
        SCOPED_TRACE(std::to_string(c.width) + "x" + std::to_string(c.height));
        render::StageFit fit(960, 640, c.width, c.height);
        rt::Point onStage = fit.toStage({ c.barX + dogX * c.scale, c.barY + dogY * c.scale });
        EXPECT_EQ(player.hitTest(onStage.x, onStage.y)->name(), "dog");
        // A bar shows no stage: a tap in its middle hits nothing of the game.
        if (c.barX > 0 || c.barY > 0) {
            rt::Point inBar = fit.toStage({ c.barX / 2, c.barY / 2 });
            EXPECT_EQ(player.hitTest(inBar.x, inBar.y), &player.stage());
        }
    }
}

} // namespace
