/*
 * Keeps a container's children sorted by depth, with at most one child per depth, and maps points
 * into each child's coordinates for hit testing.
 */
#include "runtime/DisplayObjectContainer.h"

#include <algorithm>

namespace rt {

DisplayObject* DisplayObjectContainer::getChildByName(std::string_view name) const
{
    for (const auto& child : children_)
        if (child->name() == name)
            return child.get();
    return nullptr;
}

DisplayObject* DisplayObjectContainer::childAtDepth(int depth) const
{
    for (const auto& child : children_)
        if (child->depth_ == depth)
            return child.get();
    return nullptr;
}

void DisplayObjectContainer::addChildAtDepth(Ref<DisplayObject> child, int depth)
{
    // Any occupant of the depth is taken out first, so a depth holds one child and the sorted
    // insert position below is unambiguous.
    removeChildAtDepth(depth);
    child->depth_ = depth;
    child->parent_ = this;
    auto at = std::upper_bound(children_.begin(), children_.end(), depth,
        [](int d, const Ref<DisplayObject>& c) { return d < c->depth_; });
    children_.insert(at, std::move(child));
    markDisplayChanged();
}

Ref<DisplayObject> DisplayObjectContainer::removeChildAtDepth(int depth)
{
    auto it
        = std::find_if(children_.begin(), children_.end(), [&](const auto& c) { return c->depth_ == depth; });
    if (it == children_.end())
        return nullptr;
    markDisplayChanged();
    Ref<DisplayObject> child = std::move(*it);
    children_.erase(it);
    // The back pointer is cleared; the returned Ref is what keeps the child alive, if the caller
    // keeps it.
    child->parent_ = nullptr;
    return child;
}

bool DisplayObjectContainer::hitTestLocal(double x, double y) const
{
    for (const auto& child : children_) {
        if (!child->visible())
            continue;
        // The inverse of the child's matrix carries the point from this container's coordinates
        // into the child's own.
        Point p = child->matrix().inverted().apply({ x, y });
        if (child->hitTestLocal(p.x, p.y))
            return true;
    }
    return false;
}

} // namespace rt
