#pragma once

// Where a point of the window lands on the stage. The stage is drawn into
// the window's pixels scaled to fit and centred (render::StageFit), but
// input comes in window units (the mouse) or fractions of the window (touch);
// on a HiDPI screen units and pixels differ, so every point goes through the
// pixels the stage was fitted to.

#include "render/StageFit.h"
#include "runtime/Geometry.h"

namespace platform {

// The stage is drawn straight into the window's own pixels, which live in the
// game's memory and are as large as the window: 130 MB at 7680x4320, a
// gigabyte at 16000x16000. So the window grows to this many times the stage
// in each direction and no further (40 MB of pixels for the game's stage).
inline constexpr double kLargestStageScale = 4;

struct WindowSize {
    int wide = 0, high = 0;
    bool operator==(const WindowSize&) const = default;
};

// The largest window, in window units, for a stage of this size on a screen
// of `pixelsPerUnit` (1, or 2 on a HiDPI screen).
WindowSize largestWindow(double stageWidth, double stageHeight, double pixelsPerUnit);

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
