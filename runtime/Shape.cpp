/*
 * Builds a hit-testing outline of a shape definition and tests points against it. flatten walks
 * the shape records once, turning each straight edge into one segment and each curve into eight
 * chords, converting twips to pixels, and renumbering fill and line styles so indices from each
 * new style array cannot collide. contains rejects points outside the bounds, then reports a hit
 * near any line or an odd crossing count for some fill. Shape builds its outline on the first hit
 * test and keeps it.
 */
#include "runtime/Shape.h"

#include <algorithm>
#include <cmath>
#include <map>

namespace rt {

namespace {

using Segment = ShapeOutline::Segment;

// Style ids from a later style array must not meet those of an earlier one.
constexpr uint32_t kStyleArrayStride = 1u << 20;

std::vector<Segment> flatten(const swf::DefineShape& shape, std::map<uint32_t, double>& lineWidths)
{
    std::vector<Segment> segments;
    const double s = 1.0 / swf::kTwipsPerPixel;
    double x = 0, y = 0;
    uint32_t fill0 = 0, fill1 = 0, line = 0, base = 0;
    const swf::Styles* styles = &shape.styles;
    // Index 0 means no style and stays 0; others become base + index, so the third fill of the
    // second style array is (1 << 20) + 3 = 1048579.
    auto styleId = [&](uint32_t index) { return index ? base + index : 0; };
    auto recordLines = [&] {
        // Widths are stored under the same ids the segments carry, converted to pixels.
        for (size_t i = 0; i < styles->lines.size(); ++i)
            lineWidths[base + uint32_t(i) + 1] = styles->lines[i].width * s;
    };
    recordLines();
    auto nextStyles = shape.records.styleArrays().begin();
    for (const auto& record : shape.records) {
        if (const auto* change = std::get_if<swf::StyleChange>(&record)) {
            if (change->newStyles) {
                base += kStyleArrayStride;
                styles = &*nextStyles++;
                // Old indices mean nothing in the new array, so the current styles are cleared.
                fill0 = fill1 = line = 0;
                recordLines();
            }
            if (change->moveTo) {
                x = change->moveTo->first;
                y = change->moveTo->second;
            }
            if (change->fill0)
                fill0 = styleId(*change->fill0);
            if (change->fill1)
                fill1 = styleId(*change->fill1);
            if (change->line)
                line = styleId(*change->line);
        } else if (const auto* edge = std::get_if<swf::StraightEdge>(&record)) {
            // The pen moves by deltas and stays in twips; only the stored points are scaled.
            Point a { x * s, y * s };
            x += edge->dx;
            y += edge->dy;
            segments.push_back({ a, { x * s, y * s }, fill0, fill1, line });
        } else if (const auto* curve = std::get_if<swf::CurvedEdge>(&record)) {
            // The control point is relative to the pen, and the anchor is relative to the control
            // point.
            double cx = x + curve->controlDx, cy = y + curve->controlDy;
            double ax = cx + curve->anchorDx, ay = cy + curve->anchorDy;
            Point prev { x * s, y * s };
            constexpr int kSteps = 8;
            for (int i = 1; i <= kSteps; ++i) {
                double t = double(i) / kSteps, u = 1 - t;
                // Quadratic Bezier at t = 1/8 through 1; at t = 1 it lands exactly on the anchor,
                // which the pen then takes.
                Point p { (u * u * x + 2 * u * t * cx + t * t * ax) * s,
                    (u * u * y + 2 * u * t * cy + t * t * ay) * s };
                segments.push_back({ prev, p, fill0, fill1, line });
                prev = p;
            }
            x = ax;
            y = ay;
        }
    }
    return segments;
}

double distanceToSegment(Point p, Point a, Point b)
{
    double dx = b.x - a.x, dy = b.y - a.y;
    double len2 = dx * dx + dy * dy;
    // Projects p onto the segment, clamped to its ends; a zero-length segment measures to its
    // start.
    double t = len2 ? std::clamp(((p.x - a.x) * dx + (p.y - a.y) * dy) / len2, 0.0, 1.0) : 0.0;
    return std::hypot(p.x - (a.x + t * dx), p.y - (a.y + t * dy));
}

} // namespace

ShapeOutline::ShapeOutline(const swf::DefineShape& shape)
    : bounds_(shape.bounds)
    , lineWidths_()
    , segments_(flatten(shape, lineWidths_))
{
}

bool ShapeOutline::contains(double x, double y) const
{
    const double s = 1.0 / swf::kTwipsPerPixel;
    const auto& b = bounds_;
    if (x < b.xMin * s || x > b.xMax * s || y < b.yMin * s || y > b.yMax * s)
        return false;
    std::map<uint32_t, int> crossings;
    for (const Segment& seg : segments_) {
        if (seg.line) {
            auto width = lineWidths_.find(seg.line);
            double halfWidth = width == lineWidths_.end() ? 0 : width->second / 2;
            // Lines get at least half a pixel of tolerance, so hairlines and lines of unknown
            // width can still be hit.
            if (distanceToSegment({ x, y }, seg.from, seg.to) <= std::max(halfWidth, 0.5))
                return true;
        }
        // The same fill on both sides bounds no fill.
        if (seg.fill0 == seg.fill1)
            continue;
        // Half-open test: a vertex exactly at y counts for only one of its two edges, and
        // horizontal edges never count.
        bool crosses = (seg.from.y > y) != (seg.to.y > y);
        if (!crosses)
            continue;
        double atX = seg.from.x + (y - seg.from.y) * (seg.to.x - seg.from.x) / (seg.to.y - seg.from.y);
        // Only crossings to the right of the point count, each fill style on either side keeping
        // its own tally; the point is inside when any tally is odd.
        if (atX > x) {
            if (seg.fill0)
                ++crossings[seg.fill0];
            if (seg.fill1)
                ++crossings[seg.fill1];
        }
    }
    return std::any_of(crossings.begin(), crossings.end(), [](const auto& c) { return c.second % 2 == 1; });
}

bool Shape::hitTestLocal(double x, double y) const
{
    if (!outline_)
        outline_.emplace(*definition_);
    return outline_->contains(x, y);
}

} // namespace rt
