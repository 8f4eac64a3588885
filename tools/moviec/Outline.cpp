/*
 * Holds filled outlines as contours of straight and quadratic segments, each closed implicitly
 * from its last point back to its start, and turns them into SWF shape records. Drawing starts
 * with moveTo; lineTo, quadTo and cubicTo extend the last contour and throw before any moveTo, and
 * cubics are split into quadratics. mergeOverlaps flattens contours into integer polygons for
 * Clipper and unions them. shapeRecords rounds points to integers and emits relative edges, and
 * recordBounds recomputes tight bounds from those records.
 */
#include "tools/moviec/Outline.h"

#include <clipper.hpp>

#include <algorithm>
#include <cmath>
#include <stdexcept>

namespace moviec {

namespace {

Point mid(Point a, Point b)
{
    return { (a.x + b.x) / 2, (a.y + b.y) / 2 };
}

// Extremes of a quadratic along one axis: the ends, and the turning point
// when it falls inside the segment.
void extendQuad(double p0, double c, double p1, double& lo, double& hi)
{
    lo = std::min({ lo, p0, p1 });
    hi = std::max({ hi, p0, p1 });
    // The turning point is where the derivative is zero, at t = (p0 - c) / (p0 - 2c + p1); with p0
    // 0, c 10 and p1 0 that gives t 0.5 and v 5. A zero denominator means the coordinate moves
    // linearly, so the ends are the extremes.
    const double denominator = p0 - 2 * c + p1;
    if (denominator == 0)
        return;
    const double t = (p0 - c) / denominator;
    if (t <= 0 || t >= 1)
        return;
    const double v = (1 - t) * (1 - t) * p0 + 2 * t * (1 - t) * c + t * t * p1;
    lo = std::min(lo, v);
    hi = std::max(hi, v);
}

void addCubic(Outline& outline, Point p0, Point c1, Point c2, Point p3, double tolerance, int depth)
{
    // The distance between a cubic and the quadratic with control
    // (3(c1 + c2) - p0 - p3) / 4 is at most sqrt(3)/36 |p3 - 3c2 + 3c1 - p0|.
    const double ex = p3.x - 3 * c2.x + 3 * c1.x - p0.x;
    const double ey = p3.y - 3 * c2.y + 3 * c1.y - p0.y;
    // Past depth 16 a piece is accepted whatever its error, which caps the split at 65536
    // quadratics.
    if (depth >= 16 || std::sqrt(3.0) / 36 * std::hypot(ex, ey) <= tolerance) {
        const Point control { (3 * (c1.x + c2.x) - p0.x - p3.x) / 4, (3 * (c1.y + c2.y) - p0.y - p3.y) / 4 };
        outline.quadTo(control, p3);
        return;
    }
    // Halves the cubic at t 1/2 by repeated midpoints; m lies on the curve, and the two halves
    // together trace it exactly.
    const Point a = mid(p0, c1), b = mid(c1, c2), c = mid(c2, p3);
    const Point ab = mid(a, b), bc = mid(b, c);
    const Point m = mid(ab, bc);
    addCubic(outline, p0, a, ab, m, tolerance, depth + 1);
    addCubic(outline, m, bc, c, p3, tolerance, depth + 1);
}

struct IntPoint {
    int32_t x = 0, y = 0;
    bool operator==(const IntPoint&) const = default;
};

IntPoint rounded(Point p)
{
    return { static_cast<int32_t>(std::lround(p.x)), static_cast<int32_t>(std::lround(p.y)) };
}

bool collinear(IntPoint a, IntPoint b, IntPoint c)
{
    // Cross product of the two steps, with the products widened to 64 bits; it is zero when c lies
    // on the line through a and b.
    return int64_t(b.x - a.x) * (c.y - a.y) == int64_t(b.y - a.y) * (c.x - a.x);
}

// Clipper works in integers; this many steps to the unit keep the merge finer
// than the rounding that follows it.
constexpr double kClipperSteps = 64;

ClipperLib::Paths flattened(const Outline& outline, double flatness)
{
    auto step = [](Point p) {
        return ClipperLib::IntPoint(std::llround(p.x * kClipperSteps), std::llround(p.y * kClipperSteps));
    };
    ClipperLib::Paths paths;
    for (const Contour& c : outline.contours()) {
        // Flatness is in the outline's own units; every point is scaled by kClipperSteps and
        // rounded before Clipper sees it.
        ClipperLib::Path path { step(c.start) };
        Point at = c.start;
        for (const Segment& s : c.segments) {
            if (s.curved) {
                // A quadratic's chords of parameter step 1/n stray at most
                // |p0 - 2c + p1| / (4 n^2) from it.
                const double bend
                    = std::hypot(at.x - 2 * s.control.x + s.to.x, at.y - 2 * s.control.y + s.to.y);
                // A bend of 32 with flatness 0.5 gives n 4, that is three inner points plus the
                // end; a bend of at most 4 × flatness gets a single chord.
                const int n = std::max(1, int(std::ceil(std::sqrt(bend / (4 * flatness)))));
                for (int i = 1; i < n; ++i) {
                    const double t = double(i) / n;
                    path.push_back(
                        step({ (1 - t) * (1 - t) * at.x + 2 * t * (1 - t) * s.control.x + t * t * s.to.x,
                            (1 - t) * (1 - t) * at.y + 2 * t * (1 - t) * s.control.y + t * t * s.to.y }));
                }
            }
            path.push_back(step(s.to));
            at = s.to;
        }
        paths.push_back(std::move(path));
    }
    return paths;
}

ClipperLib::Paths merged(const ClipperLib::Paths& paths, ClipperLib::PolyFillType rule)
{
    ClipperLib::Clipper clipper;
    // StrictlySimple keeps each output polygon from touching itself; the union covers all paths
    // under the given rule for both subject and clip.
    clipper.StrictlySimple(true);
    clipper.AddPaths(paths, ClipperLib::ptSubject, true);
    ClipperLib::Paths out;
    clipper.Execute(ClipperLib::ctUnion, out, rule, rule);
    return out;
}

double area(const ClipperLib::Paths& paths)
{
    double sum = 0;
    // Clipper's Area is signed by orientation, so holes subtract, and it counts in squared Clipper
    // steps.
    for (const ClipperLib::Path& path : paths)
        sum += ClipperLib::Area(path);
    return sum;
}

} // namespace

Outline mergeOverlaps(const Outline& outline, double flatness)
{
    const ClipperLib::Paths paths = flattened(outline, flatness);
    const ClipperLib::Paths nonZero = merged(paths, ClipperLib::pftNonZero);
    // Both rules fill the same area unless some region is wound twice.
    if (std::fabs(area(nonZero) - area(merged(paths, ClipperLib::pftEvenOdd)))
        < kClipperSteps * kClipperSteps)
        return outline;
    // This point is reached only when the two areas differ by at least one square unit (64 × 64
    // steps); the non-zero union then replaces every curve with the chords of its flattening.
    Outline out;
    for (const ClipperLib::Path& path : nonZero) {
        // Polygons of fewer than three points enclose no area and are dropped.
        if (path.size() < 3)
            continue;
        auto point = [](const ClipperLib::IntPoint& p) {
            return Point { p.X / kClipperSteps, p.Y / kClipperSteps };
        };
        out.moveTo(point(path.front()));
        for (size_t i = 1; i < path.size(); ++i)
            out.lineTo(point(path[i]));
    }
    return out;
}

void Outline::moveTo(Point p)
{
    // Starts a new contour with no segments; two moveTo calls in a row leave an empty contour
    // behind.
    contours_.push_back({ p, {} });
}

Point Outline::current() const
{
    if (contours_.empty())
        throw std::logic_error("outline: drawing before moveTo");
    const Contour& c = contours_.back();
    return c.segments.empty() ? c.start : c.segments.back().to;
}

void Outline::lineTo(Point p)
{
    // Called only so that it throws when no contour has been started.
    current();
    contours_.back().segments.push_back({ false, {}, p });
}

void Outline::quadTo(Point control, Point p)
{
    current();
    contours_.back().segments.push_back({ true, control, p });
}

void Outline::cubicTo(Point c1, Point c2, Point p, double tolerance)
{
    // The cubic starts at the current point and is added as quadratics that stay within tolerance.
    addCubic(*this, current(), c1, c2, p, tolerance, 0);
}

void Outline::append(const Outline& other, const Scaling& map)
{
    for (const Contour& c : other.contours_) {
        Contour out { map.apply(c.start), {} };
        for (const Segment& s : c.segments)
            out.segments.push_back({ s.curved, map.apply(s.control), map.apply(s.to) });
        contours_.push_back(std::move(out));
    }
}

Outline Outline::mapped(const Scaling& map) const
{
    Outline out;
    out.append(*this, map);
    return out;
}

// Tight ink bounds: curves count at their extremes rather than at their control points, and a
// contour holding only its start point still counts.
std::optional<Box> Outline::bounds() const
{
    if (contours_.empty())
        return std::nullopt;
    const Point first = contours_.front().start;
    Box box { first.x, first.y, first.x, first.y };
    for (const Contour& c : contours_) {
        Point at = c.start;
        for (const Segment& s : c.segments) {
            // A straight segment passes its start as the control, so extendQuad finds t 0 and
            // keeps only the ends.
            const Point control = s.curved ? s.control : at;
            extendQuad(at.x, control.x, s.to.x, box.left, box.right);
            extendQuad(at.y, control.y, s.to.y, box.top, box.bottom);
            at = s.to;
        }
        // The implicit closing segment, from the last point back to the start.
        extendQuad(at.x, at.x, c.start.x, box.left, box.right);
        extendQuad(at.y, at.y, c.start.y, box.top, box.bottom);
    }
    return box;
}

std::vector<swf::ShapeRecord> shapeRecords(const Outline& outline, uint32_t fillIndex, bool clearLine)
{
    std::vector<swf::ShapeRecord> records;
    // Only the first StyleChange emitted carries fill0 0, fill1 fillIndex and, with clearLine,
    // line style 0; later ones only move the pen.
    bool styled = false;
    for (const Contour& contour : outline.contours()) {
        const IntPoint start = rounded(contour.start);
        std::vector<swf::ShapeRecord> edges;
        IntPoint at = start;
        auto straightTo = [&](IntPoint to) {
            // Steps that rounding shrinks to nothing are dropped.
            if (to == at)
                return;
            edges.push_back(swf::StraightEdge { to.x - at.x, to.y - at.y });
            at = to;
        };
        for (const Segment& s : contour.segments) {
            const IntPoint to = rounded(s.to);
            const IntPoint control = rounded(s.control);
            // A curve whose rounded control lies on its chord draws a line.
            if (!s.curved || collinear(at, control, to)) {
                straightTo(to);
                continue;
            }
            // The anchor delta is measured from the control point, not from the segment's start.
            edges.push_back(
                swf::CurvedEdge { control.x - at.x, control.y - at.y, to.x - control.x, to.y - control.y });
            at = to;
        }
        // The records close the contour explicitly, since the outline leaves that segment
        // implicit.
        straightTo(start);
        // A contour that rounds to a single point emits no records and leaves the style to the
        // next contour.
        if (edges.empty())
            continue;

        swf::StyleChange move { .moveTo = std::pair { start.x, start.y } };
        if (!styled) {
            move.fill0 = 0;
            move.fill1 = fillIndex;
            if (clearLine)
                move.line = 0;
            styled = true;
        }
        records.push_back(move);
        records.insert(records.end(), edges.begin(), edges.end());
    }
    return records;
}

swf::Rect recordBounds(const swf::ShapeRecords& records)
{
    std::optional<Box> box;
    // Pen position, set by a StyleChange's moveTo and advanced by each edge; a move on its own
    // does not widen the box.
    double x = 0, y = 0;
    auto cover = [&](double ax, double cx, double bx, double ay, double cy, double by) {
        if (!box)
            box = Box { ax, ay, ax, ay };
        extendQuad(ax, cx, bx, box->left, box->right);
        extendQuad(ay, cy, by, box->top, box->bottom);
    };
    for (const swf::ShapeRecord& record : records) {
        if (const auto* change = std::get_if<swf::StyleChange>(&record)) {
            if (change->moveTo) {
                x = change->moveTo->first;
                y = change->moveTo->second;
            }
        } else if (const auto* line = std::get_if<swf::StraightEdge>(&record)) {
            // A straight edge is covered as a quadratic whose control is its start.
            cover(x, x, x + line->dx, y, y, y + line->dy);
            x += line->dx;
            y += line->dy;
        } else if (const auto* curve = std::get_if<swf::CurvedEdge>(&record)) {
            const double cx = x + curve->controlDx, cy = y + curve->controlDy;
            cover(x, cx, cx + curve->anchorDx, y, cy, cy + curve->anchorDy);
            x = cx + curve->anchorDx;
            y = cy + curve->anchorDy;
        }
    }
    if (!box)
        return {};
    // Rounded outward to whole units and built in the order left, right, top, bottom; records
    // without edges give a default Rect.
    return { static_cast<int32_t>(std::floor(box->left)), static_cast<int32_t>(std::ceil(box->right)),
        static_cast<int32_t>(std::floor(box->top)), static_cast<int32_t>(std::ceil(box->bottom)) };
}

} // namespace moviec
