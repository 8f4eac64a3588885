#pragma once

// Where a point of the window lands on the stage. The stage is drawn into
// the window's pixels scaled to fit and centred (render::StageFit), but
// input comes in window units (the mouse) or fractions of the window (touch);
// on a HiDPI screen units and pixels differ, so every point goes through the
// pixels the stage was fitted to.

#include "render/StageFit.h"
#include "runtime/Geometry.h"

namespace platform {

class WindowFit {
public:
    // The window's size in its units and in pixels.
    WindowFit(
        double stageWidth, double stageHeight, int unitsWide, int unitsHigh, int pixelsWide, int pixelsHigh);

    // A point in window units (mouse events).
    rt::Point fromWindow(double x, double y) const;
    // A point as fractions of the window's width and height (touch events).
    rt::Point fromFraction(double x, double y) const;

private:
    render::StageFit fit_;
    int unitsWide_, unitsHigh_, pixelsWide_, pixelsHigh_;
};

} // namespace platform
