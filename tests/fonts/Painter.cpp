/*
 * Renders shape records through Cairo for the tests. addPath replays the records as a Cairo path,
 * and coverage fills that path into an 8-bit alpha surface and turns each pixel into a bool at
 * half alpha.
 */
#include "Painter.h"

namespace fonttest {

void addPath(cairo_t* cr, const swf::ShapeRecords& records, double scale, double dx, double dy)
{
    // Records hold deltas, so the pen is tracked in record units and only the points handed to
    // Cairo are scaled and shifted.
    double x = 0, y = 0;
    auto at = [&](double px, double py) { return std::pair { px * scale + dx, py * scale + dy }; };
    for (const swf::ShapeRecord& record : records) {
        if (const auto* change = std::get_if<swf::StyleChange>(&record)) {
            // A style change without moveTo only changes styles and leaves the path alone.
            if (change->moveTo) {
                x = change->moveTo->first;
                y = change->moveTo->second;
                auto [px, py] = at(x, y);
                cairo_move_to(cr, px, py);
            }
        } else if (const auto* line = std::get_if<swf::StraightEdge>(&record)) {
            x += line->dx;
            y += line->dy;
            auto [px, py] = at(x, y);
            cairo_line_to(cr, px, py);
        } else if (const auto* curve = std::get_if<swf::CurvedEdge>(&record)) {
            // The control point is a delta from the pen, and the anchor is a delta from the
            // control point.
            const double cx = x + curve->controlDx, cy = y + curve->controlDy;
            const double ex = cx + curve->anchorDx, ey = cy + curve->anchorDy;
            // A quadratic as the cubic Cairo draws.
            auto [c1x, c1y] = at(x + 2.0 / 3 * (cx - x), y + 2.0 / 3 * (cy - y));
            auto [c2x, c2y] = at(ex + 2.0 / 3 * (cx - ex), ey + 2.0 / 3 * (cy - ey));
            auto [px, py] = at(ex, ey);
            cairo_curve_to(cr, c1x, c1y, c2x, c2y, px, py);
            x = ex;
            y = ey;
        }
    }
}

std::vector<bool> coverage(const swf::ShapeRecords& records, int width, int height, double scale, double dx,
    double dy, cairo_fill_rule_t rule)
{
    // A8 keeps only alpha, which is all the threshold needs.
    cairo_surface_t* surface = cairo_image_surface_create(CAIRO_FORMAT_A8, width, height);
    cairo_t* cr = cairo_create(surface);
    addPath(cr, records, scale, dx, dy);
    cairo_set_fill_rule(cr, rule);
    cairo_fill(cr);
    cairo_destroy(cr);
    // Flushes pending drawing before the pixel data is read directly.
    cairo_surface_flush(surface);
    std::vector<bool> covered(size_t(width) * height);
    const unsigned char* data = cairo_image_surface_get_data(surface);
    const int stride = cairo_image_surface_get_stride(surface);
    // Surface rows are stride bytes apart, which may exceed width, while the result is packed at
    // width per row.
    for (int row = 0; row < height; ++row)
        for (int col = 0; col < width; ++col)
            covered[size_t(row) * width + col] = data[row * stride + col] > 127;
    cairo_surface_destroy(surface);
    return covered;
}

} // namespace fonttest
