/*
 * Paints shapes with Cairo, using layers built once per shape id by buildShapeLayers and kept in
 * layers_. paint scales twips to pixels. For each layer it fills every fill path and then strokes
 * every line path, skipping style indices outside that layer's arrays. Bitmap fills take their
 * surface from the bitmap cache. A missing bitmap or a singular fill matrix means that path is not
 * drawn.
 */
#include "render/ShapePainter.h"

namespace render {

namespace {

void setColor(cairo_t* cr, const swf::RGBA& c)
{
    cairo_set_source_rgba(cr, c.r / 255.0, c.g / 255.0, c.b / 255.0, c.a / 255.0);
}

} // namespace

void addContours(cairo_t* cr, const std::vector<Contour>& contours, bool closed)
{
    for (const Contour& c : contours) {
        double x = c.startX, y = c.startY;
        cairo_move_to(cr, x, y);
        for (const Segment& s : c.segments) {
            if (s.curved) {
                // The quadratic through (x, y), control, end as a cubic.
                double c1x = x + 2.0 / 3 * (s.controlX - x), c1y = y + 2.0 / 3 * (s.controlY - y);
                double c2x = s.x + 2.0 / 3 * (s.controlX - s.x), c2y = s.y + 2.0 / 3 * (s.controlY - s.y);
                cairo_curve_to(cr, c1x, c1y, c2x, c2y, s.x, s.y);
            } else {
                cairo_line_to(cr, s.x, s.y);
            }
            // Tracking the current point lets the next curve take its first control point from
            // where this segment ended.
            x = s.x;
            y = s.y;
        }
        // Line runs stay open, so a stroke draws no closing segment back to the start.
        if (closed)
            cairo_close_path(cr);
    }
}

const std::vector<ShapeLayer>& ShapePainter::layers(const swf::DefineShape& shape)
{
    auto it = layers_.find(shape.id);
    // The first paint of a shape id builds its layers; later paints reuse the layers cached under
    // that id.
    if (it == layers_.end())
        it = layers_.emplace(shape.id, buildShapeLayers(shape.styles, shape.records)).first;
    return it->second;
}

void ShapePainter::paint(cairo_t* cr, const swf::DefineShape& shape)
{
    cairo_save(cr);
    // Paths stay in twips; this scale maps them to the shape's pixels.
    cairo_scale(cr, 1.0 / swf::kTwipsPerPixel, 1.0 / swf::kTwipsPerPixel);
    for (const ShapeLayer& layer : layers(shape)) {
        for (const StylePath& path : layer.fills)
            if (path.style >= 1 && path.style <= layer.styles->fills.size())
                fill(cr, layer.styles->fills[path.style - 1], path.contours);
        for (const StylePath& path : layer.lines)
            if (path.style >= 1 && path.style <= layer.styles->lines.size())
                stroke(cr, layer.styles->lines[path.style - 1], path.contours);
    }
    cairo_restore(cr);
}

void ShapePainter::fill(cairo_t* cr, const swf::FillStyle& style, const std::vector<Contour>& contours)
{
    cairo_pattern_t* pattern = nullptr;
    if (swf::isBitmapFill(style.type)) {
        cairo_surface_t* bitmap = bitmaps_->surface(style.bitmapId);
        if (!bitmap)
            return;
        pattern = cairo_pattern_create_for_surface(bitmap);
        // The fill matrix takes bitmap pixels to shape twips; a pattern
        // wants the opposite direction.
        const swf::Matrix& m = style.matrix;
        cairo_matrix_t toShape;
        cairo_matrix_init(&toShape, m.a(), m.b(), m.c(), m.d(), m.translateX, m.translateY);
        // A singular fill matrix, such as one with zero scale, has no inverse. The path is then
        // skipped and the pattern released.
        if (cairo_matrix_invert(&toShape) != CAIRO_STATUS_SUCCESS) {
            cairo_pattern_destroy(pattern);
            return;
        }
        cairo_pattern_set_matrix(pattern, &toShape);
        // A clipped fill carries its edge pixels on outwards.
        cairo_pattern_set_extend(
            pattern, swf::isClipped(style.type) ? CAIRO_EXTEND_PAD : CAIRO_EXTEND_REPEAT);
        cairo_pattern_set_filter(
            pattern, swf::isSmoothed(style.type) ? CAIRO_FILTER_GOOD : CAIRO_FILTER_NEAREST);
        cairo_set_source(cr, pattern);
    } else {
        setColor(cr, style.color);
    }
    cairo_new_path(cr);
    addContours(cr, contours, true);
    cairo_set_fill_rule(cr, CAIRO_FILL_RULE_EVEN_ODD);
    cairo_fill(cr);
    // The pattern can be released after the fill, because Cairo holds its own reference while the
    // pattern is the source.
    if (pattern)
        cairo_pattern_destroy(pattern);
}

void ShapePainter::stroke(cairo_t* cr, const swf::LineStyle& style, const std::vector<Contour>& contours)
{
    setColor(cr, style.color);
    double width = style.width;
    // A width of 0 is a hairline. One device pixel is converted into user units through the
    // current transform, which includes the twips scale.
    if (width == 0) {
        // A hairline stays one output pixel wide at any scale.
        double dy = 0;
        width = 1;
        cairo_device_to_user_distance(cr, &width, &dy);
    }
    cairo_set_line_width(cr, width);
    cairo_set_line_cap(cr, CAIRO_LINE_CAP_ROUND);
    cairo_set_line_join(cr, CAIRO_LINE_JOIN_ROUND);
    cairo_new_path(cr);
    addContours(cr, contours, false);
    cairo_stroke(cr);
}

} // namespace render
