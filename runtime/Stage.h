#pragma once

#include "runtime/DisplayObjectContainer.h"
#include "runtime/StageWebView.h"

#include <vector>

namespace rt {

class Player;

// A player's stage. Its only timeline child is the main timeline.
class Stage : public DisplayObjectContainer {
public:
    Stage(double width, double height)
        : stageWidth(width)
        , stageHeight(height)
    {
    }
    std::string className() const override { return "flash.display::Stage"; }

    const double stageWidth, stageHeight;

    // The player showing this stage; null for a bare stage or once the player is gone.
    Player* player() const { return player_.lock().get(); }

    // Counts every change that can alter what is drawn on this stage, so a
    // renderer can tell when there is nothing new to draw.
    uint64_t revision() const { return revision_; }
    void markChanged() { ++revision_; }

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
    friend class Player;
    friend class StageWebView;
    std::weak_ptr<Player> player_;
    uint64_t revision_ = 0;
    std::vector<std::weak_ptr<Object>> webViews_;
};

} // namespace rt
