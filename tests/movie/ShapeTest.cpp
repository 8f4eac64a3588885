/*
 * Checks the movie's vector shapes by replaying their shape records into contours and comparing
 * them with rectangles and styles given in stage pixels. paths() turns the records into contours
 * with absolute twip points and the styles in force when each contour starts. rectangle() and px()
 * turn pixel edges into the expected points and bounds through tw(). shape() fetches a shape from
 * the shared library or throws. The tests cover plain boxes, a two-layer button box, picture
 * tiles, a stacked picture, a lettered bar and brown art.
 */
#include "MovieUnderTest.h"

#include "tools/moviec/Outline.h"

#include <gtest/gtest.h>

#include <optional>

namespace moviec::testing {
namespace {

using Point = std::pair<int32_t, int32_t>;

// One contour of a shape as it is drawn: its points (twips, the start
// first), the styles in force and the style arrays they index.
struct Path {
    std::vector<Point> points;
    // These are 1-based indexes into the styles' fill and line arrays, where 0 means none.
    uint32_t fill0 = 0, fill1 = 0, line = 0;
    swf::Styles styles;
};

std::vector<Path> paths(const swf::DefineShape& shape)
{
    std::vector<Path> result;
    // The shape's own style arrays stay in force until a StyleChange brings new ones.
    Path state { .styles = shape.styles };
    Point pen { 0, 0 };
    for (const swf::ShapeRecord& record : shape.records) {
        if (const auto* change = std::get_if<swf::StyleChange>(&record)) {
            if (change->newStyles) {
                state.styles = *change->newStyles;
                // New style arrays reset all three indexes before this record's own indexes apply,
                // so a change that brings styles and sets only fill1 ends with fill0 and line at
                // 0.
                state.fill0 = state.fill1 = state.line = 0;
            }
            // An index the record leaves unset keeps its previous value.
            state.fill0 = change->fill0.value_or(state.fill0);
            state.fill1 = change->fill1.value_or(state.fill1);
            state.line = change->line.value_or(state.line);
            // Only a move starts a new contour, which copies the current state. A style change
            // without a move alters the state for later contours only, not the contour being
            // drawn.
            if (change->moveTo) {
                pen = *change->moveTo;
                result.push_back(state);
                result.back().points = { pen };
            }
        } else if (const auto* edge = std::get_if<swf::StraightEdge>(&record)) {
            // Edges are relative to the pen, which then advances to the edge's end.
            pen = { pen.first + edge->dx, pen.second + edge->dy };
            result.back().points.push_back(pen);
        } else {
            const auto& curve = std::get<swf::CurvedEdge>(record);
            // A curve's end is the control delta plus the anchor delta, and only that end point is
            // kept. For example, from (0,0) with control (20,0) and anchor (0,20) the pen moves to
            // (20,20).
            pen = { pen.first + curve.controlDx + curve.anchorDx,
                pen.second + curve.controlDy + curve.anchorDy };
            result.back().points.push_back(pen);
        }
    }
    return result;
}

// A closed rectangle from (left, top), clockwise on the stage.
std::vector<Point> rectangle(double left, double right, double top, double bottom)
{
    // Five points, with the start repeated to close the contour. For example, rectangle(0, 10, 0,
    // 10) gives (0,0), (200,0), (200,200), (0,200), (0,0) in twips.
    return { { tw(left), tw(top) }, { tw(right), tw(top) }, { tw(right), tw(bottom) },
        { tw(left), tw(bottom) }, { tw(left), tw(top) } };
}

swf::Rect px(double left, double right, double top, double bottom)
{
    // The arguments follow the Rect's field order: x minimum, x maximum, y minimum, y maximum.
    return { tw(left), tw(right), tw(top), tw(bottom) };
}

const swf::DefineShape& shape(uint16_t id)
{
    const swf::DefineShape* shape = movieUnderTest().library.shape(id);
    // Throws rather than asserting so it can return a reference. gtest reports an uncaught
    // exception as a failure of the running test.
    if (!shape)
        throw std::runtime_error("no shape " + std::to_string(id));
    return *shape;
}

struct BoxCase {
    uint16_t id;
    int version;
    double left, right, top, bottom; // the rectangle's path
    // An empty fill or line means the box must have no style of that kind.
    std::optional<swf::RGBA> fill;
    std::optional<swf::RGBA> line; // 2 px
};

TEST(Shapes, BoxesAreRectanglesWithFillAndTwoPixelBorder)
{
    const BoxCase cases[] = {
        { 8, 3, 0, 10, 0, 10, swf::RGBA { 255, 255, 255, 2 }, {} },
        { 10, 1, 0.1, 960.1, 0, 640, swf::RGBA { 0xff, 0xff, 0xcd, 255 },
            swf::RGBA { 0x8c, 0x7e, 0x4f, 255 } },
        { 18, 1, 0, 341.9, 0.05, 96, swf::RGBA { 0xfe, 0xff, 0xc2, 255 },
            swf::RGBA { 0xca, 0x93, 0x5b, 255 } },
        { 55, 1, 0, 393.9, 0.15, 156.1, {}, swf::RGBA { 0xca, 0x93, 0x5b, 255 } },
        { 57, 1, 0, 393.9, 0.15, 53.95, {}, swf::RGBA { 0xca, 0x93, 0x5b, 255 } },
    };
    for (const BoxCase& c : cases) {
        SCOPED_TRACE("shape " + std::to_string(c.id));
        const swf::DefineShape& box = shape(c.id);
        EXPECT_EQ(box.version, c.version);
        // A 2 px border straddles the path and adds 1 px on each side of the bounds. For example,
        // shape 10's path from 0.1 to 960.1 gives bounds from -0.9 to 961.1.
        double border = c.line ? 1 : 0;
        EXPECT_EQ(box.bounds, px(c.left - border, c.right + border, c.top - border, c.bottom + border));
        auto drawn = paths(box);
        ASSERT_EQ(drawn.size(), 1u);
        EXPECT_EQ(drawn[0].points, rectangle(c.left, c.right, c.top, c.bottom));
        if (c.fill) {
            ASSERT_EQ(box.styles.fills.size(), 1u);
            EXPECT_EQ(box.styles.fills[0].type, swf::FillType::Solid);
            EXPECT_EQ(box.styles.fills[0].color, *c.fill);
            // One side of the contour uses fill 1 and the other side uses none, so the two indexes
            // add up to 1.
            EXPECT_EQ(drawn[0].fill0 + drawn[0].fill1, 1u);
        } else {
            EXPECT_TRUE(box.styles.fills.empty());
        }
        if (c.line) {
            ASSERT_EQ(box.styles.lines.size(), 1u);
            // A width of 40 twips is tw(2), the 2 px border.
            EXPECT_EQ(box.styles.lines[0], (swf::LineStyle { 40, *c.line }));
            EXPECT_EQ(drawn[0].line, 1u);
        } else {
            EXPECT_TRUE(box.styles.lines.empty());
        }
    }
}

// The dark outline lies under the box, showing as a shadow on the right and
// at the bottom.
TEST(Shapes, HighlightedButtonBoxIsTwoLayers)
{
    const swf::DefineShape& box = shape(21);
    EXPECT_EQ(box.version, 2);
    // The bounds join both layers. The left edge is the box's 0 less 1 px of border, and the right
    // edge is the outline's 343.9 plus 1 px.
    EXPECT_EQ(box.bounds, px(-1, 344.9, -0.95, 99));
    auto drawn = paths(box);
    ASSERT_EQ(drawn.size(), 2u);
    // The dark outline is the first contour, so it is drawn under the box. It sits 2 px right of
    // the box and 2 px below it.
    EXPECT_EQ(drawn[0].points, rectangle(2, 343.9, 2.05, 98));
    EXPECT_TRUE(drawn[0].styles.fills.empty());
    EXPECT_EQ(drawn[0].styles.lines, (std::vector<swf::LineStyle> { { 40, { 0x7d, 0x2a, 0x32, 255 } } }));
    EXPECT_EQ(drawn[0].line, 1u);
    EXPECT_EQ(drawn[1].points, rectangle(0, 341.9, 0.05, 96));
    ASSERT_EQ(drawn[1].styles.fills.size(), 1u);
    EXPECT_EQ(drawn[1].styles.fills[0].color, (swf::RGBA { 0xff, 0xff, 0x95, 255 }));
    EXPECT_EQ(drawn[1].styles.lines, (std::vector<swf::LineStyle> { { 40, { 0xca, 0x93, 0x5b, 255 } } }));
    EXPECT_EQ(drawn[1].fill0 + drawn[1].fill1, 1u);
    EXPECT_EQ(drawn[1].line, 1u);
}

void expectPictureFill(const Path& path, uint16_t bitmap)
{
    // With the total required to be 1 and the indexes unsigned, one side holds fill 1 and the
    // other holds 0.
    uint32_t fill = path.fill0 + path.fill1;
    ASSERT_EQ(fill, 1u);
    ASSERT_EQ(path.styles.fills.size(), 1u);
    const swf::FillStyle& style = path.styles.fills[0];
    EXPECT_EQ(style.type, swf::FillType::NonSmoothedClippedBitmap);
    EXPECT_EQ(style.bitmapId, bitmap);
    EXPECT_EQ(style.matrix, (swf::Matrix { .scale = std::pair { 1310720, 1310720 } }));
    EXPECT_TRUE(path.styles.lines.empty());
    EXPECT_EQ(path.line, 0u);
    // The picture's square covers exactly 0 to 200 px on both axes.
    EXPECT_EQ(path.points, rectangle(0, 200, 0, 200));
}

TEST(Shapes, EachTileLookIsItsPictureOnePixelPerPixel)
{
    const std::pair<uint16_t, uint16_t> looks[] = { { 35, 34 }, { 37, 36 }, { 39, 38 }, { 42, 41 },
        { 44, 43 }, { 46, 45 }, { 49, 48 }, { 66, 65 }, { 68, 67 }, { 70, 69 } };
    for (auto [id, bitmap] : looks) {
        SCOPED_TRACE("shape " + std::to_string(id));
        const swf::DefineShape& look = shape(id);
        EXPECT_EQ(look.version, 1);
        EXPECT_EQ(look.bounds, px(0, 200, 0, 200));
        auto drawn = paths(look);
        ASSERT_EQ(drawn.size(), 1u);
        // ASSERT_NO_FATAL_FAILURE makes a fatal assertion inside the helper end this test as well,
        // instead of only returning from the helper.
        ASSERT_NO_FATAL_FAILURE(expectPictureFill(drawn[0], bitmap));
    }
}

TEST(Shapes, StackedCowDrawsNormalWinkThenMouthOpen)
{
    const swf::DefineShape& cow = shape(52);
    EXPECT_EQ(cow.version, 2);
    EXPECT_EQ(cow.bounds, px(0, 200, 0, 200));
    auto drawn = paths(cow);
    ASSERT_EQ(drawn.size(), 3u);
    // Contours come in record order, so each later picture is drawn over the earlier ones.
    ASSERT_NO_FATAL_FAILURE(expectPictureFill(drawn[0], 48));
    ASSERT_NO_FATAL_FAILURE(expectPictureFill(drawn[1], 51));
    ASSERT_NO_FATAL_FAILURE(expectPictureFill(drawn[2], 50));
}

TEST(Shapes, CloseBarIsABlackBarWithRedLetters)
{
    const swf::DefineShape& bar = shape(12);
    EXPECT_EQ(bar.bounds, px(-1, 184.95, -1, 41));
    ASSERT_EQ(bar.styles.fills.size(), 2u);
    EXPECT_EQ(bar.styles.fills[0].color, (swf::RGBA { 0, 0, 0, 255 }));
    EXPECT_EQ(bar.styles.fills[1].color, (swf::RGBA { 255, 0, 0, 255 }));
    EXPECT_EQ(bar.styles.lines, (std::vector<swf::LineStyle> { { 40, { 0x33, 0x33, 0x33, 255 } } }));
    auto drawn = paths(bar);
    ASSERT_GE(drawn.size(), 6u); // the bar, then C, L, O with its hole, S, E
    EXPECT_EQ(drawn[0].points, rectangle(0, 183.95, 0, 40));
    EXPECT_EQ(drawn[0].fill0 + drawn[0].fill1, 1u);
    EXPECT_EQ(drawn[0].line, 1u);
    for (size_t i = 1; i < drawn.size(); ++i) {
        // Taking the larger side lets a letter carry the red fill 2 on either side, whatever its
        // other side holds.
        EXPECT_EQ(std::max(drawn[i].fill0, drawn[i].fill1), 2u);
        EXPECT_EQ(drawn[i].line, 0u);
    }
    // Starts after the first record so that the bar's own opening move is not matched. The next
    // StyleChange with a move begins the letters.
    auto letters = std::find_if(std::next(bar.records.begin()), bar.records.end(), [](const auto& r) {
        return std::holds_alternative<swf::StyleChange>(r) && std::get<swf::StyleChange>(r).moveTo;
    });
    // Only the letter records are measured. A slack of 1 twip on each side allows for rounding of
    // the pixel box.
    swf::Rect span = recordBounds(std::vector<swf::ShapeRecord>(letters, bar.records.end()));
    swf::Rect box = px(37.05, 145.35, 10.5, 29.15);
    EXPECT_GE(span.xMin, box.xMin - 1);
    EXPECT_LE(span.xMax, box.xMax + 1);
    EXPECT_GE(span.yMin, box.yMin - 1);
    EXPECT_LE(span.yMax, box.yMax + 1);
}

TEST(Shapes, LoadingPictureAndCreditsLineAreOneBrownFillWithinTheirBoxes)
{
    const std::pair<uint16_t, swf::Rect> cases[]
        = { { 11, px(25.75, 928.2, 45.2, 351.75) }, { 15, px(441.95, 952, 598.4, 619.65) } };
    for (const auto& [id, box] : cases) {
        SCOPED_TRACE("shape " + std::to_string(id));
        const swf::DefineShape& art = shape(id);
        ASSERT_EQ(art.styles.fills.size(), 1u);
        // The expected fill is built from a colour alone, and every other field of FillStyle keeps
        // its default.
        EXPECT_EQ(art.styles.fills[0], (swf::FillStyle { .color = { 0xba, 0x77, 0x4f, 255 } }));
        EXPECT_TRUE(art.styles.lines.empty());
        EXPECT_GE(art.bounds.xMin, box.xMin - 1);
        EXPECT_LE(art.bounds.xMax, box.xMax + 1);
        EXPECT_GE(art.bounds.yMin, box.yMin - 1);
        EXPECT_LE(art.bounds.yMax, box.yMax + 1);
        // Requires at least three contours, so a single rectangle does not pass.
        EXPECT_GT(paths(art).size(), 2u);
    }
}

} // namespace
} // namespace moviec::testing
