#pragma once

// Fills and strokes the movie's shapes with Cairo. Converted paths are kept
// per shape id for the painter's life, so a frame only replays them.

#include "render/BitmapCache.h"
#include "render/ShapeGeometry.h"

#include <cairo.h>

#include <map>

namespace render {

// Adds the contours to the current path, quadratic edges as cubic curves;
// closed contours are closed with close_path.
void addContours(cairo_t* cr, const std::vector<Contour>& contours, bool closed);

class ShapePainter {
public:
    explicit ShapePainter(BitmapCache& bitmaps)
        : bitmaps_(&bitmaps)
    {
    }

    // `cr` is in the shape's own pixel coordinates; the state is restored.
    void paint(cairo_t* cr, const swf::DefineShape& shape);

private:
    const std::vector<ShapeLayer>& layers(const swf::DefineShape& shape);
    void fill(cairo_t* cr, const swf::FillStyle& style, const std::vector<Contour>& contours);
    void stroke(cairo_t* cr, const swf::LineStyle& style, const std::vector<Contour>& contours);

    BitmapCache* bitmaps_;
    std::map<uint16_t, std::vector<ShapeLayer>> layers_;
};

} // namespace render
