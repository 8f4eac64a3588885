#pragma once

// Checks on shape records shared by the font and lettering tests.

#include "swf/Movie.h"

#include <vector>

namespace fonttest {

// Whether every contour's edges add up to nothing, that is, ends where it
// started.
inline bool contoursClose(const swf::ShapeRecords& records)
{
    int64_t dx = 0, dy = 0;
    for (const swf::ShapeRecord& record : records) {
        if (const auto* change = std::get_if<swf::StyleChange>(&record)) {
            if (!change->moveTo)
                continue;
            if (dx != 0 || dy != 0)
                return false;
        } else if (const auto* line = std::get_if<swf::StraightEdge>(&record)) {
            dx += line->dx;
            dy += line->dy;
        } else if (const auto* curve = std::get_if<swf::CurvedEdge>(&record)) {
            dx += curve->controlDx + curve->anchorDx;
            dy += curve->controlDy + curve->anchorDy;
        }
    }
    return dx == 0 && dy == 0;
}

inline int countOf(const swf::ShapeRecords& records, size_t kind)
{
    int n = 0;
    for (const swf::ShapeRecord& record : records)
        n += record.index() == kind;
    return n;
}

} // namespace fonttest
