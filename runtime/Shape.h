#pragma once

#include "runtime/DisplayObject.h"
#include "swf/Movie.h"

#include <map>
#include <optional>
#include <vector>

namespace rt {

// A shape's edges flattened to straight segments in pixels, made once for
// hit testing: pointer moves test the same shapes again and again.
class ShapeOutline {
public:
    explicit ShapeOutline(const swf::DefineShape& shape);

    // Whether a point (pixels, in the shape's coordinates) lies inside one of
    // its fills (even-odd per fill style) or on one of its lines.
    bool contains(double x, double y) const;

    struct Segment {
        Point from, to;
        uint32_t fill0, fill1; // style ids unique across style arrays; 0 = none
        uint32_t line;
    };

private:
    swf::Rect bounds_;
    std::map<uint32_t, double> lineWidths_; // filled while the segments are made
    std::vector<Segment> segments_;
};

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
    mutable std::optional<ShapeOutline> outline_;
};

} // namespace rt
