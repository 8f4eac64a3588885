#pragma once

// How the stage sits in an output of any size: scaled uniformly to fit,
// centred, the bars either side left to the background colour. The app uses
// the same mapping to turn window pixels into stage pixels.

#include "runtime/Geometry.h"

namespace render {

struct StageFit {
    StageFit(double stageWidth, double stageHeight, int outputWidth, int outputHeight);

    double scale = 1; // output pixels per stage pixel
    double offsetX = 0, offsetY = 0; // output position of the stage's origin

    rt::Point toStage(rt::Point output) const;
    rt::Point toOutput(rt::Point stage) const;
};

} // namespace render
