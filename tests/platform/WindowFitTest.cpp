// Window points to stage points through the letterbox, in window units for
// the mouse and fractions for touch, on screens of one and two pixels a unit.

#include "platform/WindowFit.h"

#include <gtest/gtest.h>

namespace {

TEST(WindowFit, MouseAndTouchPointsLandOnTheStageThroughBarsAndPixelDensity)
{
    struct Case {
        int unitsWide, unitsHigh, density;
        double barX, barY, scale; // in window units, worked out by hand for a 960 by 640 stage
    };
    const Case cases[] = {
        { 960, 640, 1, 0, 0, 1 },
        { 1200, 640, 1, 120, 0, 1 }, // bars left and right
        { 960, 1000, 1, 0, 180, 1 }, // bars above and below
        { 480, 320, 2, 0, 0, 0.5 }, // HiDPI: 960 by 640 pixels
        { 600, 320, 2, 60, 0, 0.5 },
        { 480, 500, 2, 0, 90, 0.5 },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.unitsWide) + "x" + std::to_string(c.unitsHigh) + "@"
            + std::to_string(c.density));
        platform::WindowFit fit(
            960, 640, c.unitsWide, c.unitsHigh, c.unitsWide * c.density, c.unitsHigh * c.density);
        for (rt::Point stage : { rt::Point { 0, 0 }, rt::Point { 700, 500 }, rt::Point { 960, 640 } }) {
            double x = c.barX + stage.x * c.scale, y = c.barY + stage.y * c.scale;
            rt::Point mouse = fit.fromWindow(x, y);
            EXPECT_NEAR(mouse.x, stage.x, 1e-9);
            EXPECT_NEAR(mouse.y, stage.y, 1e-9);
            rt::Point touch = fit.fromFraction(x / c.unitsWide, y / c.unitsHigh);
            EXPECT_NEAR(touch.x, stage.x, 1e-9);
            EXPECT_NEAR(touch.y, stage.y, 1e-9);
        }
        // The middle of a bar is off the stage.
        if (c.barX > 0) {
            EXPECT_LT(fit.fromWindow(c.barX / 2, c.unitsHigh / 2.0).x, 0);
        }
        if (c.barY > 0) {
            EXPECT_LT(fit.fromWindow(c.unitsWide / 2.0, c.barY / 2).y, 0);
        }
    }
}

} // namespace

namespace {

// The window's own pixels are the drawing surface: the window stops at four
// stages in each direction, in pixels whatever the screen's density.
TEST(WindowFit, TheWindowGrowsToFourStagesAndNoFurther)
{
    struct Case {
        double stageWidth, stageHeight, pixelsPerUnit;
        platform::WindowSize largest; // window units
    };
    const Case cases[] = {
        { 960, 640, 1, { 3840, 2560 } },
        { 960, 640, 2, { 1920, 1280 } }, // HiDPI: the same 3840 by 2560 pixels
        { 960, 640, 1.5, { 2560, 1706 } },
        { 960, 640, 0, { 3840, 2560 } }, // a window not shown yet reports no pixels
        { 550, 400, 1, { 2200, 1600 } },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.pixelsPerUnit) + " pixels a unit");
        EXPECT_EQ(platform::largestWindow(c.stageWidth, c.stageHeight, c.pixelsPerUnit), c.largest);
    }
    auto [wide, high] = platform::largestWindow(960, 640, 1);
    EXPECT_LT(double(wide) * high * 4, 50e6) << "bytes of the window's pixels at its largest";
}

} // namespace
