#pragma once

// Filled outlines in floating point, and their conversion to the movie's
// shape records. Coordinates are y down in whatever unit the caller works in
// (font units, EM units, pixels); conversion to records rounds to whole units
// of the target (twips or the 20480-unit EM square).

#include "swf/Movie.h"

#include <cstdint>
#include <optional>
#include <vector>

namespace moviec {

struct Point {
    double x = 0, y = 0;
    bool operator==(const Point&) const = default;
};

// A segment ends at `to`; a curved one is a quadratic Bézier through `control`.
struct Segment {
    bool curved = false;
    Point control;
    Point to;
};

// A closed contour: the last segment's end joins the start implicitly.
struct Contour {
    Point start;
    std::vector<Segment> segments;
};

struct Box {
    double left = 0, top = 0, right = 0, bottom = 0;
    double width() const { return right - left; }
    double height() const { return bottom - top; }
};

// x' = sx * x + tx, y' = sy * y + ty.
struct Scaling {
    double sx = 1, sy = 1, tx = 0, ty = 0;
    Point apply(Point p) const { return { sx * p.x + tx, sy * p.y + ty }; }
};

class Outline {
public:
    void moveTo(Point p);
    void lineTo(Point p);
    void quadTo(Point control, Point p);
    // Approximated by quadratics that stay within `tolerance` of the cubic.
    void cubicTo(Point c1, Point c2, Point p, double tolerance);

    // Appends another outline's contours, mapped.
    void append(const Outline& other, const Scaling& map = {});
    Outline mapped(const Scaling& map) const;

    // Tight bounds of the filled area (curve extrema, not control points);
    // nothing for an outline without contours.
    std::optional<Box> bounds() const;

    const std::vector<Contour>& contours() const { return contours_; }
    bool empty() const { return contours_.empty(); }

private:
    Point current() const;
    std::vector<Contour> contours_;
};

// The outline as the non-zero winding rule fills it, made safe for the
// even-odd rule: when contours overlap (an accent set into its letter,
// touching letters), they are flattened to lines within `flatness` and merged
// into one area; otherwise the outline comes back unchanged.
Outline mergeOverlaps(const Outline& outline, double flatness);

// Shape records for the outline filled with style `fillIndex` on one side of
// every edge (fill0 0, fill1 `fillIndex`), to be filled by the even-odd rule.
// Every contour starts with a StyleChange that moves to its rounded start;
// the first one also sets the fill (and clears the line style when
// `clearLine`, for outlines placed after stroked records of the same shape).
// Points are rounded to whole units and edges are deltas between rounded
// points, so every contour closes exactly; edges that rounding collapses are
// dropped.
std::vector<swf::ShapeRecord> shapeRecords(
    const Outline& outline, uint32_t fillIndex, bool clearLine = false);

// Tight bounds of the edges of `records`, rounded outwards; zero for none.
swf::Rect recordBounds(const swf::ShapeRecords& records);

} // namespace moviec
