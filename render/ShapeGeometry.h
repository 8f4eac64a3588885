#pragma once

// A shape's edge records turned into closed contours per fill style and
// stroked runs per line style, ready to hand to Cairo. Coordinates stay in
// the records' own units (twips for shapes, EM units for glyphs).

#include "swf/Movie.h"

#include <cstdint>
#include <vector>

namespace render {

struct Segment {
    int32_t controlX = 0, controlY = 0; // used only when curved
    int32_t x = 0, y = 0;
    bool curved = false;
};

struct Contour {
    int32_t startX = 0, startY = 0;
    std::vector<Segment> segments;
};

// `style` is the 1-based index into the layer's fill or line array.
struct StylePath {
    uint32_t style = 0;
    std::vector<Contour> contours;
};

// One style array and the paths drawn with it. A shape's layers are drawn in
// order, each one's fills below its lines, later layers above earlier ones.
struct ShapeLayer {
    const swf::Styles* styles = nullptr;
    std::vector<StylePath> fills; // ascending style index; fill them even-odd
    std::vector<StylePath> lines; // ascending style index
};

// `styles` is the shape's initial style array; the records may bring new ones.
// The returned layers point into `styles` and `records`, which must outlive them.
std::vector<ShapeLayer> buildShapeLayers(const swf::Styles& styles, const swf::ShapeRecords& records);

} // namespace render
