#pragma once

#include "runtime/DisplayObjectContainer.h"
#include "runtime/StageWebView.h"

#include <vector>

namespace rt {

// The one stage. Its only timeline child is the main timeline.
class Stage : public DisplayObjectContainer {
public:
    Stage(double width, double height)
        : stageWidth(width)
        , stageHeight(height)
    {
    }
    std::string className() const override { return "flash.display::Stage"; }

    const double stageWidth, stageHeight;

    // The web views attached to this stage, in the order they were attached;
    // they are drawn above the display list. Only views owned by a Ref are listed.
    std::vector<Ref<StageWebView>> webViews() const
    {
        std::vector<Ref<StageWebView>> views;
        for (const auto& view : webViews_)
            if (auto held = view.lock())
                views.push_back(std::static_pointer_cast<StageWebView>(held));
        return views;
    }

private:
    friend class StageWebView;
    std::vector<std::weak_ptr<Object>> webViews_;
};

} // namespace rt
