/*
 * Checks the lettering builders and the fitting helpers. Each piece of built art must start with a
 * style change that sets the requested fill on the right side and no line. It must also close
 * every contour, report bounds equal to those recomputed from its records, and fill its pixel box
 * to within 4 twips. The same art is filled under both Cairo fill rules, so no area may be covered
 * an even, nonzero number of times. fitInto is checked against twip bounds worked out by hand, and
 * textLine is checked for placing glyphs one advance apart.
 */
#include "tools/moviec/Lettering.h"
#include "fonts/SystemFontFiles.h"

#include "Painter.h"
#include "Records.h"

#include <gtest/gtest.h>

#include <functional>

namespace {

using moviec::Lettering;

// One piece of art under test: its builder, which takes a fill style index, and the box in pixels
// its outline must fill.
struct Art {
    const char* name;
    std::function<Lettering(uint32_t)> make;
    moviec::Box box; // pixels, which the art fills
};

// Boxes are in pixels; the tests multiply each edge by swf::kTwipsPerPixel before comparing it
// with twip bounds.
const Art kArts[] = {
    { "loading picture", moviec::loadingPicture, { 25.75, 45.2, 928.2, 351.75 } },
    { "credits line", moviec::creditsLine, { 441.95, 598.4, 952, 619.65 } },
    { "CLOSE", moviec::closeLetters, { 37.05, 10.5, 145.35, 29.15 } },
};

TEST(Lettering, ArtStaysInItsBoxFilledByItsOwnStyle)
{
    for (const Art& art : kArts) {
        SCOPED_TRACE(art.name);
        // Fill index 3 rather than 1, so the fill1 check tells the passed argument apart from a
        // constant 1.
        const Lettering l = art.make(3);
        ASSERT_FALSE(l.records.empty());
        const auto& first = std::get<swf::StyleChange>(l.records.front());
        EXPECT_EQ(first.fill0, 0u);
        EXPECT_EQ(first.fill1, 3u);
        EXPECT_EQ(first.line, 0u);
        EXPECT_TRUE(fonttest::contoursClose(l.records));
        EXPECT_EQ(l.bounds, moviec::recordBounds(l.records));

        const double twips = swf::kTwipsPerPixel;
        // The GE/LE pairs keep the bounds inside the box and the NEAR pairs make them reach each
        // edge to within 4 twips, so the art neither spills out nor falls short.
        EXPECT_GE(l.bounds.xMin, art.box.left * twips);
        EXPECT_LE(l.bounds.xMax, art.box.right * twips);
        EXPECT_GE(l.bounds.yMin, art.box.top * twips);
        EXPECT_LE(l.bounds.yMax, art.box.bottom * twips);
        EXPECT_NEAR(l.bounds.xMin, art.box.left * twips, 4);
        EXPECT_NEAR(l.bounds.xMax, art.box.right * twips, 4);
        EXPECT_NEAR(l.bounds.yMin, art.box.top * twips, 4);
        EXPECT_NEAR(l.bounds.yMax, art.box.bottom * twips, 4);
    }
}

TEST(Lettering, FillsTheSameByEitherRule)
{
    for (const Art& art : kArts) {
        SCOPED_TRACE(art.name);
        const Lettering l = art.make(1);
        // Drawn at two pixels to the pixel, the box at the surface's corner.
        const double scale = 2.0 / swf::kTwipsPerPixel;
        // scale maps twips to two surface pixels per art pixel, and dx, dy move the box's top-left
        // corner to the origin; the 2 spare pixels keep the truncated far edge on the surface,
        // e.g. a box 108.3 wide gives int(216.6) + 2 = 218 columns.
        const int width = int(art.box.width() * 2) + 2, height = int(art.box.height() * 2) + 2;
        const double dx = -art.box.left * 2, dy = -art.box.top * 2;
        EXPECT_EQ(fonttest::coverage(l.records, width, height, scale, dx, dy, CAIRO_FILL_RULE_EVEN_ODD),
            fonttest::coverage(l.records, width, height, scale, dx, dy, CAIRO_FILL_RULE_WINDING));
    }
}

TEST(Lettering, FitsArtByAlignment)
{
    moviec::Outline square;
    square.moveTo({ 0, 0 });
    square.lineTo({ 10, 0 });
    square.lineTo({ 10, 10 });
    square.lineTo({ 0, 10 });
    // In twips the box is 2000 wide and 200 high, and the uniformly scaled square is 200 by 200.
    // Start puts it at 0..200, Center at 900..1100 and End at 1800..2000, with each edge seen one
    // twip inside. Stretch widens it to the whole 2000.
    const moviec::Box box { 0, 0, 100, 10 };
    struct Case {
        moviec::Fit fit;
        moviec::Align align;
        swf::Rect bounds;
    };
    const Case cases[] = {
        { moviec::Fit::Uniform, moviec::Align::Start, { 1, 199, 1, 199 } },
        { moviec::Fit::Uniform, moviec::Align::Center, { 901, 1099, 1, 199 } },
        { moviec::Fit::Uniform, moviec::Align::End, { 1801, 1999, 1, 199 } },
        { moviec::Fit::Stretch, moviec::Align::Center, { 1, 1999, 1, 199 } },
    };
    for (const Case& c : cases) {
        // Vertical alignment is Start in every case; the box is exactly as tall as the scaled
        // square, so it cannot move it.
        const Lettering l = moviec::fitInto(square, box, c.fit, c.align, moviec::Align::Start, 1);
        EXPECT_EQ(l.bounds, c.bounds);
    }
    // An empty outline has no bounds to fit, so fitInto must throw.
    EXPECT_THROW(moviec::fitInto(moviec::Outline(), box, moviec::Fit::Uniform, moviec::Align::Start,
                     moviec::Align::Start, 1),
        std::runtime_error);
}

TEST(Lettering, TextLineAdvancesThePen)
{
    const moviec::FontFace face(fonts::kUnifont);
    const moviec::Outline line = moviec::textLine(face, U"II");
    const auto box = line.bounds();
    ASSERT_TRUE(box);
    // Unifont's cells are 8 pixels of 4 units; the two I's stand a cell apart.
    EXPECT_DOUBLE_EQ(box->right - box->left, face.advance(U'I') + face.outline(U'I').bounds()->width());
    // Glyphs rise from the baseline at y = 0 toward smaller y, so the lowest point of the line is
    // exactly 0.
    EXPECT_DOUBLE_EQ(box->bottom, 0);
}

} // namespace
