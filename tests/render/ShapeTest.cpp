/*
 * Renders small scenes and reads single pixels to pin down how shapes are filled, stroked, blended
 * and textured. Each test defines its characters on a Scene, calls finish, places a character and
 * renders, in that order. pixel returns a packed 32-bit colour with alpha in the top byte. Style
 * indices in records and rectangle arguments count from 1, with 0 for no style. Bitmap tests share
 * a 2x2 checker bitmap, bitmapFill to scale it, and checkerSquare to draw it under a 20 px square.
 */
#include "Scene.h"

#include <gtest/gtest.h>

namespace render::testing {
namespace {

// Opaque colours in the form pixel returns: alpha, red, green, blue, from the top byte down.
constexpr uint32_t kRed = 0xFFFF0000, kBlue = 0xFF0000FF, kBlack = 0xFF000000;

TEST(ShapeTest, RectangleWithBorderFillsInsideAndStrokesOnTheEdge)
{
    Scene scene;
    swf::Styles styles { { solid(0xFF0000) }, { { 4 * 20, { 0, 0, 0, 255 } } } };
    // Fill style 1 goes inside the rectangle and line style 1 on its edges.
    scene.define(shape(1, styles, rectangle(100, 100, 300, 200, 0, 1, 1)));
    scene.finish();
    scene.place(1, 1);
    Image image = scene.render();

    EXPECT_EQ(pixel(image.get(), 200, 150), kRed);
    EXPECT_EQ(pixel(image.get(), 100, 150), kBlack); // the 4 px border is centred on the edge
    EXPECT_EQ(pixel(image.get(), 101, 150), kBlack);
    EXPECT_EQ(pixel(image.get(), 250, 199), kBlack);
    // x 97 is 3 px left of the edge, one past the outer half of the stroke.
    EXPECT_EQ(pixel(image.get(), 97, 150), kWhite);
    EXPECT_EQ(pixel(image.get(), 50, 50), kWhite);
    EXPECT_EQ(pixel(image.get(), 299, 100), kBlack); // round joins fill the corners
}

TEST(ShapeTest, FillsOnEitherSideOfAnEdgeMakeClosedAreas)
{
    Scene scene;
    // Left square: its fill on fill0. Right square: its fill on fill1, and a
    // shared edge with red on one side and blue on the other. An edge with
    // red on both sides cuts nothing out of the left square.
    std::vector<swf::ShapeRecord> records = rectangle(0, 0, 100, 100, 1, 0);
    swf::StyleChange inner;
    // An edge from (50, 0) down to (50, 100), red on both sides, so x 75 stays red.
    inner.moveTo = { tw(50), tw(0) };
    inner.fill0 = 1;
    inner.fill1 = 1;
    records.push_back(inner);
    records.push_back(swf::StraightEdge { 0, tw(100) });
    auto right = rectangle(200, 0, 300, 100, 0, 2);
    records.insert(records.end(), right.begin(), right.end());
    swf::StyleChange shared;
    shared.moveTo = { tw(200), tw(200) };
    shared.fill0 = 1;
    shared.fill1 = 2;
    records.push_back(shared);
    records.push_back(swf::StraightEdge { 0, tw(100) });
    // With no moveTo, this change starts where the shared edge ended, at (200, 300); the three
    // edges after it run to (100, 300), (100, 200) and back to (200, 200), closing a red square on
    // the shared edge.
    swf::StyleChange redRest;
    redRest.fill0 = 1;
    redRest.fill1 = 0;
    records.push_back(redRest);
    for (auto e : { swf::StraightEdge { -tw(100), 0 }, swf::StraightEdge { 0, -tw(100) },
             swf::StraightEdge { tw(100), 0 } })
        records.push_back(e);
    // The blue square runs from (200, 200) to (300, 300) and closes on the same shared edge, which
    // carries blue as its fill1.
    swf::StyleChange blueRest;
    blueRest.moveTo = { tw(200), tw(200) };
    blueRest.fill0 = 2;
    blueRest.fill1 = 0;
    records.push_back(blueRest);
    for (auto e : { swf::StraightEdge { tw(100), 0 }, swf::StraightEdge { 0, tw(100) },
             swf::StraightEdge { -tw(100), 0 } })
        records.push_back(e);

    scene.define(shape(1, { { solid(0xFF0000), solid(0x0000FF) }, {} }, records));
    scene.finish();
    scene.place(1, 1);
    Image image = scene.render();

    EXPECT_EQ(pixel(image.get(), 25, 50), kRed);
    EXPECT_EQ(pixel(image.get(), 75, 50), kRed);
    EXPECT_EQ(pixel(image.get(), 250, 50), kBlue);
    EXPECT_EQ(pixel(image.get(), 150, 250), kRed);
    EXPECT_EQ(pixel(image.get(), 250, 250), kBlue);
    // Between the two top squares nothing is filled.
    EXPECT_EQ(pixel(image.get(), 150, 50), kWhite);
}

TEST(ShapeTest, SolidFillAlphaBlendsOverTheBackground)
{
    Scene scene;
    // Black at alpha 128 over the white background: each channel comes to about 255 · (1 −
    // 128/255) = 127, and the result stays opaque; the tolerance of 1 allows for rounding.
    scene.define(shape(1, { { solid(0x000000, 128) }, {} }, rectangle(0, 0, 10, 10, 0, 1)));
    scene.finish();
    scene.place(1, 1);
    Image image = scene.render();
    uint32_t p = pixel(image.get(), 5, 5);
    EXPECT_EQ(p >> 24, 0xFFu);
    EXPECT_NEAR(int(p & 0xFF), 127, 1);
}

// Two texels wide and two high, listed row by row: the tests find green to the right of red and
// blue below it.
swf::DefineBitsLossless checkerBitmap(uint16_t id)
{
    // Red, green / blue, half-transparent white (premultiplied).
    return { id, 2, 2, { 0xFFFF0000, 0xFF00FF00, 0xFF0000FF, 0x80808080 } };
}

swf::FillStyle bitmapFill(uint16_t bitmapId, swf::FillType type, double pixelsPerTexel)
{
    swf::FillStyle f;
    f.type = type;
    f.bitmapId = bitmapId;
    // 10 px per texel gives a scale of 200, so each texel spans a 10 px square; clearing the
    // translation keeps texel (0, 0) at the shape's origin.
    f.matrix = translate(0, 0, pixelsPerTexel * 20, pixelsPerTexel * 20);
    f.matrix.translateX = f.matrix.translateY = 0;
    return f;
}

// The checker bitmap as `fill` of a 20 px square placed at (100, 100).
Image checkerSquare(const swf::FillStyle& fill)
{
    Scene scene;
    // The bitmap is defined before the shape whose fill names it.
    scene.define(checkerBitmap(1));
    scene.define(shape(2, { { fill }, {} }, rectangle(0, 0, 20, 20, 0, 1)));
    scene.finish();
    scene.place(2, 1, 100, 100);
    return scene.render();
}

TEST(ShapeTest, NonSmoothedClippedBitmapFillShowsExactPixels)
{
    // At 10 px per texel, the left texel column covers x 100 to 109 and the right one 110 to 119;
    // the checks take the first and last pixel of each.
    Image image = checkerSquare(bitmapFill(1, swf::FillType::NonSmoothedClippedBitmap, 10));

    EXPECT_EQ(pixel(image.get(), 100, 100), 0xFFFF0000u);
    EXPECT_EQ(pixel(image.get(), 109, 109), 0xFFFF0000u);
    EXPECT_EQ(pixel(image.get(), 110, 100), 0xFF00FF00u);
    EXPECT_EQ(pixel(image.get(), 119, 109), 0xFF00FF00u);
    EXPECT_EQ(pixel(image.get(), 100, 110), 0xFF0000FFu);
    EXPECT_EQ(pixel(image.get(), 115, 115), 0xFFFFFFFFu); // half-white over white
    EXPECT_EQ(pixel(image.get(), 120, 100), kWhite); // the shape ends where the path does
}

TEST(ShapeTest, AQuarterTurnedBitmapFillTurnsClockwise)
{
    // Only the matrix is replaced; rotateSkew carries 16 fractional bits, so 200 << 16 reads as
    // 200.
    swf::FillStyle fill = bitmapFill(1, swf::FillType::NonSmoothedClippedBitmap, 10);
    // Texel (u, v) to twips (400 - 200·v, 200·u): the bitmap's top row runs down the right side.
    fill.matrix = {
        .scale = std::pair { 0, 0 }, .rotateSkew = std::pair { 200 << 16, -(200 << 16) }, .translateX = 400
    };
    Image image = checkerSquare(fill);
    // The red texel (u 0 to 1, v 0 to 1) lands at x 200 to 400 and y 0 to 200 twips, the square's
    // top right 10 px; green (u 1 to 2) moves down to y 200 to 400; blue (v 1 to 2) moves left to
    // x 0 to 200.
    EXPECT_EQ(pixel(image.get(), 115, 105), 0xFFFF0000u);
    EXPECT_EQ(pixel(image.get(), 115, 115), 0xFF00FF00u);
    EXPECT_EQ(pixel(image.get(), 105, 105), 0xFF0000FFu);
    EXPECT_EQ(pixel(image.get(), 105, 115), 0xFFFFFFFFu); // half-white over white
}

TEST(ShapeTest, RepeatingBitmapFillTilesBeyondTheBitmap)
{
    Scene scene;
    scene.define(checkerBitmap(1));
    scene.define(shape(2, { { bitmapFill(1, swf::FillType::NonSmoothedRepeatingBitmap, 10) }, {} },
        rectangle(0, 0, 40, 20, 0, 1)));
    scene.finish();
    scene.place(2, 1);
    Image image = scene.render();
    // The 40 px rectangle spans two 20 px tiles; x 25 and 35 fall in the second tile, on its red
    // and its green column.
    EXPECT_EQ(pixel(image.get(), 25, 5), 0xFFFF0000u);
    EXPECT_EQ(pixel(image.get(), 35, 5), 0xFF00FF00u);
}

TEST(ShapeTest, LaterStyleArraysDrawAboveEarlierOnes)
{
    Scene scene;
    std::vector<swf::ShapeRecord> records = rectangle(0, 0, 100, 100, 0, 1);
    swf::StyleChange next;
    // A style change with new styles brings in a fresh array, so fill index 1 in the records after
    // it means blue, not red.
    next.newStyles = swf::Styles { { solid(0x0000FF) }, {} };
    records.push_back(next);
    auto square = rectangle(50, 50, 150, 150, 0, 1);
    records.insert(records.end(), square.begin(), square.end());
    scene.define(shape(1, { { solid(0xFF0000) }, {} }, records));
    scene.finish();
    scene.place(1, 1);
    Image image = scene.render();
    EXPECT_EQ(pixel(image.get(), 25, 25), kRed);
    // Where the two squares overlap, the one drawn with the later array is on top.
    EXPECT_EQ(pixel(image.get(), 75, 75), kBlue);
    EXPECT_EQ(pixel(image.get(), 125, 125), kBlue);
}

TEST(ShapeTest, CurvedEdgesBulgeTowardsTheirControlPoint)
{
    Scene scene;
    swf::StyleChange start;
    start.moveTo = { 0, 0 };
    start.fill1 = 1;
    // A lens from (0, 0) to (200, 0) curving down to y 100 at its middle.
    std::vector<swf::ShapeRecord> records { start, swf::CurvedEdge { tw(100), tw(200), tw(100), -tw(200) },
        swf::StraightEdge { -tw(200), 0 } };
    scene.define(shape(1, { { solid(0xFF0000) }, {} }, records));
    scene.finish();
    // Placed 100 px down, so the apex of the curve sits at y 200 on the stage.
    scene.place(1, 1, 0, 100);
    Image image = scene.render();
    EXPECT_EQ(pixel(image.get(), 100, 195), kRed); // the apex lies at y 100 below the chord
    EXPECT_EQ(pixel(image.get(), 100, 205), kWhite);
    // The curve's x is 200t and its y is 400t(1 − t); at x 10, t = 0.05 and y = 19, so y 195 (95
    // before the shift) lies outside the lens.
    EXPECT_EQ(pixel(image.get(), 10, 195), kWhite);
}

} // namespace
} // namespace render::testing
