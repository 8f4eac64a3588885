/*
 * Maps window input onto the stage: window units become fractions of the window, fractions become
 * window pixels, and StageFit maps those pixels onto the stage.
 */
#include "platform/WindowFit.h"

#include <algorithm>
#include <cmath>

namespace platform {

WindowSize largestWindow(double stageWidth, double stageHeight, double pixelsPerUnit)
{
    // At least 1, so a low density cannot raise the cap; a 550x400 stage at 2 gives 1100x800
    // units.
    double perUnit = std::max(pixelsPerUnit, 1.0);
    return { int(std::floor(stageWidth * kLargestStageScale / perUnit)),
        int(std::floor(stageHeight * kLargestStageScale / perUnit)) };
}

WindowFit::WindowFit(
    double stageWidth, double stageHeight, int unitsWide, int unitsHigh, int pixelsWide, int pixelsHigh)
    : fit_(stageWidth, stageHeight, pixelsWide, pixelsHigh)
    , unitsWide_(unitsWide)
    , unitsHigh_(unitsHigh)
    , pixelsWide_(pixelsWide)
    , pixelsHigh_(pixelsHigh)
{
}

rt::Point WindowFit::fromWindow(double x, double y) const
{
    // A zero-sized window maps every point to fraction 0 instead of dividing by zero.
    return fromFraction(unitsWide_ > 0 ? x / unitsWide_ : 0, unitsHigh_ > 0 ? y / unitsHigh_ : 0);
}

rt::Point WindowFit::fromFraction(double x, double y) const
{
    return fit_.toStage({ x * pixelsWide_, y * pixelsHigh_ });
}

} // namespace platform
