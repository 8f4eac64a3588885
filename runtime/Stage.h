#pragma once

#include "runtime/DisplayObjectContainer.h"

namespace rt {

// The one stage. Its only timeline child is the main timeline.
class Stage : public DisplayObjectContainer {
public:
    Stage(double width, double height) : stageWidth(width), stageHeight(height) { }
    std::string className() const override { return "flash.display::Stage"; }

    const double stageWidth, stageHeight;
};

}  // namespace rt
