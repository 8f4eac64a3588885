#pragma once

#include "runtime/DisplayObject.h"

#include <vector>

namespace rt {

// Children are kept in depth order; a higher depth is drawn above.
class DisplayObjectContainer : public InteractiveObject {
public:
    std::string className() const override { return "flash.display::DisplayObjectContainer"; }

    const std::vector<Ref<DisplayObject>>& children() const { return children_; }
    size_t numChildren() const { return children_.size(); }
    DisplayObject* getChildByName(std::string_view name) const;
    DisplayObject* childAtDepth(int depth) const;

    void addChildAtDepth(Ref<DisplayObject> child, int depth);
    // The removed child, or null if the depth was empty.
    Ref<DisplayObject> removeChildAtDepth(int depth);
    bool mouseChildren = true;

    bool hitTestLocal(double x, double y) const override;

private:
    std::vector<Ref<DisplayObject>> children_;
};

class Sprite : public DisplayObjectContainer {
public:
    std::string className() const override { return "flash.display::Sprite"; }
};

} // namespace rt
