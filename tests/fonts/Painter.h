#pragma once

// Paints shape records with Cairo, for looking at outlines and for comparing
// fill rules in tests.

#include "swf/Movie.h"

#include <cairo.h>

#include <string>
#include <vector>

namespace fonttest {

// Adds the records' contours to `cr` as a path, scaled by `scale` and moved by
// (dx, dy).
void addPath(cairo_t* cr, const swf::ShapeRecords& records, double scale, double dx, double dy);

// Pixels covered (alpha above half) when the records are filled by the given
// rule into a `width` by `height` surface at `scale`, moved by (dx, dy).
std::vector<bool> coverage(const swf::ShapeRecords& records, int width, int height, double scale, double dx,
    double dy, cairo_fill_rule_t rule);

} // namespace fonttest
