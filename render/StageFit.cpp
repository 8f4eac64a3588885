/*
 * Computes a uniform scale and centring offsets that place the stage inside an output; toStage and
 * toOutput invert each other.
 */
#include "render/StageFit.h"

#include <algorithm>

namespace render {

StageFit::StageFit(double stageWidth, double stageHeight, int outputWidth, int outputHeight)
{
    // Any size that is not positive leaves scale 1 and both offsets 0.
    if (stageWidth <= 0 || stageHeight <= 0 || outputWidth <= 0 || outputHeight <= 0)
        return;
    // For example, a 550×400 stage in a 1100×1000 output gives scale 2, offsetX 0 and offsetY 100.
    scale = std::min(outputWidth / stageWidth, outputHeight / stageHeight);
    offsetX = (outputWidth - stageWidth * scale) / 2;
    offsetY = (outputHeight - stageHeight * scale) / 2;
}

rt::Point StageFit::toStage(rt::Point output) const
{
    return { (output.x - offsetX) / scale, (output.y - offsetY) / scale };
}

rt::Point StageFit::toOutput(rt::Point stage) const
{
    return { stage.x * scale + offsetX, stage.y * scale + offsetY };
}

} // namespace render
