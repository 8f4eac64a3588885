/*
 * Tests how outlines become shape records and the geometry around that. It covers how rounding to
 * whole units closes, drops or straightens contours, how bounds follow curves, and how cubics
 * split into quadratics. It also covers how mergeOverlaps makes even-odd filling match winding
 * filling, how pixel art is traced into contours, and how doubles round to half-precision bits.
 * countOf counts by variant index: 0 for style changes, 1 for straight edges and 2 for curved
 * edges.
 */
#include "tools/moviec/Outline.h"
#include "tools/moviec/FontBuilder.h"
#include "tools/moviec/FontPixelArt.h"

#include "Painter.h"
#include "Records.h"

#include <gtest/gtest.h>

#include <cmath>

namespace {

using moviec::Outline;
using moviec::Point;

// The fourth side is left open; shapeRecords adds the closing edge, as the first test counts.
Outline square(double left, double top, double size)
{
    Outline o;
    o.moveTo({ left, top });
    o.lineTo({ left + size, top });
    o.lineTo({ left + size, top + size });
    o.lineTo({ left, top + size });
    return o;
}

// Counts the true entries of a coverage mask.
int filledPixels(const std::vector<bool>& covered)
{
    int n = 0;
    for (bool c : covered)
        n += c;
    return n;
}

TEST(ShapeRecords, RoundedContoursCloseExactlyAndCarryTheFillOnce)
{
    // Fractional points test that contours still end exactly where they began after rounding to
    // whole units.
    Outline o;
    o.moveTo({ 0.4, 0.4 });
    o.lineTo({ 10.6, 0.3 });
    o.quadTo({ 15.5, 7.7 }, { 5.45, 10.49 });
    o.moveTo({ 20.3, 20.3 });
    o.lineTo({ 30.7, 20.2 });
    o.lineTo({ 25.5, 29.6 });

    // Fill index 3 again, to tell the passed index apart from 1.
    const auto records = moviec::shapeRecords(o, 3);
    EXPECT_TRUE(fonttest::contoursClose(records));
    ASSERT_EQ(fonttest::countOf(records, 0), 2);
    const auto& first = std::get<swf::StyleChange>(records.front());
    // The first contour starts at (0.4, 0.4), which rounds to (0, 0).
    EXPECT_EQ(first.moveTo, (std::pair<int32_t, int32_t> { 0, 0 }));
    EXPECT_EQ(first.fill0, 0u);
    EXPECT_EQ(first.fill1, 3u);
    EXPECT_FALSE(first.line);
    // Later style changes may only move the pen, because the fill is set once for the whole shape.
    for (size_t i = 1; i < records.size(); ++i) {
        if (const auto* change = std::get_if<swf::StyleChange>(&records[i])) {
            EXPECT_TRUE(change->moveTo);
            EXPECT_FALSE(change->fill0 || change->fill1 || change->line);
        }
    }
    // Each contour gets its closing edge: 3 + 3 edges.
    EXPECT_EQ(fonttest::countOf(records, 1) + fonttest::countOf(records, 2), 6);
}

TEST(ShapeRecords, DropsWhatRoundingCollapsesAndStraightensFlatCurves)
{
    Outline o;
    o.moveTo({ 0.1, 0.1 }); // collapses to one point: no contour at all
    o.lineTo({ 0.2, 0.3 });
    o.lineTo({ 0.3, 0.1 });
    o.moveTo({ 0, 0 });
    o.quadTo({ 5.2, 0.1 }, { 10, 0 }); // control rounds onto the chord
    o.lineTo({ 10, 10 });

    const auto records = moviec::shapeRecords(o, 1, true);
    ASSERT_FALSE(records.empty());
    const auto& first = std::get<swf::StyleChange>(records.front());
    EXPECT_EQ(first.moveTo, (std::pair<int32_t, int32_t> { 0, 0 }));
    EXPECT_EQ(first.fill1, 1u);
    EXPECT_EQ(first.line, 0u);
    // Only the second contour survives: the curve (0,0)->(10,0) with control (5,0) on the chord,
    // the edge up to (10,10) and the closing edge back. That gives 3 straight edges and no curved
    // ones.
    EXPECT_EQ(fonttest::countOf(records, 0), 1);
    EXPECT_EQ(fonttest::countOf(records, 2), 0);
    EXPECT_EQ(fonttest::countOf(records, 1), 3);
}

TEST(Bounds, FollowTheCurveNotItsControlPoint)
{
    Outline o;
    o.moveTo({ 0, 0 });
    // A quadratic peaks at t = 0.5, at (0 + 2*100 + 0) / 4 = 50, only half the control point's
    // height.
    o.quadTo({ 50, 100 }, { 100, 0 });
    const auto box = o.bounds();
    ASSERT_TRUE(box);
    EXPECT_DOUBLE_EQ(box->bottom, 50);
    EXPECT_DOUBLE_EQ(box->right, 100);

    // The rounded records give the same extent, listed as xMin, xMax, yMin, yMax.
    EXPECT_EQ(moviec::recordBounds(moviec::shapeRecords(o, 1)), (swf::Rect { 0, 100, 0, 50 }));
    // An empty outline has no bounds, and empty records give a default Rect.
    EXPECT_FALSE(Outline().bounds());
    EXPECT_EQ(moviec::recordBounds({}), swf::Rect {});
}

TEST(Cubics, BecomeQuadraticsWithinTheTolerance)
{
    const Point p0 { 0, 0 }, c1 { 0, 400 }, c2 { 600, -300 }, p3 { 500, 200 };
    Outline o;
    o.moveTo(p0);
    // 0.5 is the largest allowed distance between the cubic and its quadratic replacement.
    o.cubicTo(c1, c2, p3, 0.5);
    const auto& segments = o.contours().front().segments;
    // More than one segment shows the cubic was split, and the chain must end exactly at the
    // cubic's end point.
    ASSERT_GT(segments.size(), 1u);
    EXPECT_EQ(segments.back().to, p3);

    // Every point of the cubic lies near the chain of quadratics.
    std::vector<Point> chain;
    // Samples each quadratic at 401 points from the previous segment's end, turning the chain into
    // a dense polyline.
    Point at = p0;
    for (const auto& s : segments) {
        for (int i = 0; i <= 400; ++i) {
            const double t = i / 400.0;
            chain.push_back({ (1 - t) * (1 - t) * at.x + 2 * t * (1 - t) * s.control.x + t * t * s.to.x,
                (1 - t) * (1 - t) * at.y + 2 * t * (1 - t) * s.control.y + t * t * s.to.y });
        }
        at = s.to;
    }
    double worst = 0;
    // For 1001 points on the true cubic, finds the distance to the nearest chain sample; the worst
    // of these is bounded below.
    for (int i = 0; i <= 1000; ++i) {
        const double t = i / 1000.0, u = 1 - t;
        const Point p { u * u * u * p0.x + 3 * u * u * t * c1.x + 3 * u * t * t * c2.x + t * t * t * p3.x,
            u * u * u * p0.y + 3 * u * u * t * c1.y + 3 * u * t * t * c2.y + t * t * t * p3.y };
        double nearest = 1e9;
        for (const Point& q : chain)
            nearest = std::min(nearest, std::hypot(p.x - q.x, p.y - q.y));
        worst = std::max(worst, nearest);
    }
    EXPECT_LT(worst, 0.5 + 0.2); // the tolerance, plus the spacing of the samples
}

TEST(MergeOverlaps, FillsOverlappingContoursOnceUnderEvenOdd)
{
    // Two 40 by 40 squares that share a 20 by 20 corner of 400 pixels.
    Outline o = square(10, 10, 40);
    o.append(square(30, 30, 40));
    const auto original = moviec::shapeRecords(o, 1);
    const auto merged = moviec::shapeRecords(moviec::mergeOverlaps(o, 0.25), 1);

    // Winding covers the union once, while even-odd leaves the shared corner empty, so the two
    // differ before merging: 1600 + 1600 - 400 = 2800 pixels.
    const auto wanted = fonttest::coverage(original, 80, 80, 1, 0, 0, CAIRO_FILL_RULE_WINDING);
    EXPECT_NE(fonttest::coverage(original, 80, 80, 1, 0, 0, CAIRO_FILL_RULE_EVEN_ODD), wanted);
    EXPECT_EQ(fonttest::coverage(merged, 80, 80, 1, 0, 0, CAIRO_FILL_RULE_EVEN_ODD), wanted);
    EXPECT_EQ(filledPixels(wanted), 2 * 1600 - 400);
}

TEST(MergeOverlaps, LeavesSeparateContoursAndHolesAlone)
{
    Outline o;
    o.moveTo({ 0, 0 });
    o.quadTo({ 50, -40 }, { 100, 0 });
    o.lineTo({ 100, 100 });
    o.lineTo({ 0, 100 });
    o.append(square(20, 20, 30).mapped({ -1, 1, 70, 0 })); // a hole, drawn the other way round
    o.append(square(200, 0, 10));
    const Outline merged = moviec::mergeOverlaps(o, 0.25);
    // The hole and the square far to the right stay separate contours, and the first contour keeps
    // its curve rather than being flattened.
    ASSERT_EQ(merged.contours().size(), 3u);
    EXPECT_TRUE(merged.contours().front().segments.front().curved);
}

TEST(PixelArt, TracesPixelsIntoContoursWithHoles)
{
    // A ring of eight pixels around an empty one, and a pixel apart.
    const Outline ring = moviec::pixelOutline({ "###..", "#.#..", "###..", "....#" }, 3, 10);
    const auto records = moviec::shapeRecords(ring, 1);
    EXPECT_TRUE(fonttest::contoursClose(records));
    // Three contours: the ring's outside, its hole and the lone pixel.
    EXPECT_EQ(fonttest::countOf(records, 0), 3);
    EXPECT_EQ(fonttest::countOf(records, 1), 12); // two squares of 4 corners, one of 4
    EXPECT_EQ(moviec::recordBounds(records), (swf::Rect { 0, 50, -30, 10 }));
    // dy = 30 brings the top row at y = -30 onto the surface. The 9 filled pixels of 10 by 10
    // cover 900, with the ring's hole left empty.
    const auto covered = fonttest::coverage(records, 50, 40, 1, 0, 30, CAIRO_FILL_RULE_EVEN_ODD);
    EXPECT_EQ(filledPixels(covered), 9 * 100);
}

TEST(HalfFloat, RoundsToTheNearestHalfPrecisionValue)
{
    struct Case {
        double value;
        uint16_t bits;
    };
    // Each case pairs a double with the 16-bit pattern halfFloat must return, including exact
    // values, rounded ones, an out-of-range value and the smallest one.
    const Case cases[] = {
        { 0, 0x0000 }, { 1, 0x3C00 }, { -2, 0xC000 }, { 0.5, 0x3800 }, { 20480, 0x7500 }, { -18534, 0xF486 },
        { 1.0 / 3, 0x3555 }, { 65504, 0x7BFF }, { 1e6, 0x7C00 }, { std::ldexp(1.0, -24), 0x0001 },
        { 2047.9, 0x6800 }, // rounds up into the next binade
    };
    for (const Case& c : cases)
        EXPECT_EQ(moviec::halfFloat(c.value), c.bits) << c.value;
}

} // namespace
