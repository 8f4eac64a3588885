#pragma once

#include "runtime/DisplayObject.h"
#include "swf/Movie.h"

namespace rt {

// A shape placed by a timeline. Never a pointer target itself: a hit on it
// makes its nearest interactive ancestor the target.
class Shape : public DisplayObject {
public:
    explicit Shape(const swf::DefineShape& definition)
        : definition_(&definition)
    {
    }
    std::string className() const override { return "flash.display::Shape"; }

    const swf::DefineShape& definition() const { return *definition_; }
    bool hitTestLocal(double x, double y) const override;

private:
    const swf::DefineShape* definition_;
};

// Whether a point (pixels, in the shape's coordinates) lies inside one of its
// fills (even-odd per fill style) or on one of its lines.
bool shapeContains(const swf::DefineShape& shape, double x, double y);

} // namespace rt
