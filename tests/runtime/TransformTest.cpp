// A turned placement: the movie's rotate/skew pair reaches the right entries
// of the matrix, and the pointer finds the object where it is drawn. The
// game's own movie turns nothing, so only these tests see a turn go the
// wrong way.

#include "tests/support/BarePlayer.h"
#include "tests/support/TestMovie.h"

#include <gtest/gtest.h>

namespace {

using namespace harness;

// A quarter turn clockwise on the stage (y grows downwards): x' = -y, y' = x.
swf::Matrix quarterTurn()
{
    return { .scale = std::pair { 0, 0 }, .rotateSkew = std::pair { 1 << 16, -(1 << 16) } };
}

// A bar 100 wide and 20 high in a clip "turned" a quarter turn inside a
// clip "outer" at (300, 100): on the stage it stands from (280, 100) to (300, 200).
swf::Movie turnedBar()
{
    swf::Movie movie = emptyMovie(1);
    swf::PlaceObject2 turned = place(1, 2, 0, 0, std::nullopt, "turned");
    turned.matrix = quarterTurn();
    swf::DefineSprite bar { 2, 1, { place(1, 1), swf::ShowFrame {} } };
    swf::DefineSprite outer { 3, 1, { turned, swf::ShowFrame {} } };
    movie.tags = { rectangle(1, 0, 0, 100, 20), bar, outer, place(1, 3, 300, 100, std::nullopt, "outer"),
        swf::SymbolClass { { { 0, "test.Root" } } }, swf::ShowFrame {} };
    return movie;
}

TEST(Transform, AQuarterTurnPlacedByTheMovieTurnsClockwise)
{
    BarePlayer f(turnedBar(), { { "test.Root", [] { return rt::make<rt::MovieClip>(); } } });
    rt::DisplayObject* turned = f.player->hitTest(290, 190);
    ASSERT_NE(turned, nullptr);
    EXPECT_EQ(turned->name(), "turned");
    EXPECT_EQ(turned->matrix(), (rt::Matrix { 0, 1, -1, 0, 0, 0 }));
    EXPECT_EQ(turned->concatenatedMatrix().apply({ 100, 0 }), (rt::Point { 300, 200 }));
    EXPECT_EQ(turned->concatenatedMatrix().apply({ 0, 20 }), (rt::Point { 280, 100 }));

    EXPECT_EQ(f.player->hitTest(281, 101), turned);
    // Where the bar would lie turned the other way, and where it lay unturned.
    EXPECT_EQ(f.player->hitTest(310, 10), &f.player->stage());
    EXPECT_EQ(f.player->hitTest(390, 110), &f.player->stage());
}

// Nested placements compose with `then` and the pointer goes back through
// `inverted`; with turns and shears on either side neither may transpose.
TEST(Transform, ComposingAndInvertingAgreeWithApplyingInTurn)
{
    const rt::Matrix matrices[] = {
        { 0, 1, -1, 0, 300, 100 }, // a quarter turn clockwise
        { 1, 0.5, 0, 1, 0, 0 }, // y follows x
        { 1, 0, 0.25, 1, -8, 4 }, // x follows y
        { 2, 0, 0, 4, 16, 0 },
    };
    const rt::Point points[] = { { 0, 0 }, { 8, 0 }, { 0, 16 }, { -4, 2 } };
    for (const rt::Matrix& inner : matrices) {
        for (rt::Point p : points) {
            SCOPED_TRACE(testing::Message() << "inner " << inner.a << " " << inner.b << " " << inner.c << " "
                                            << inner.d << ", point " << p.x << " " << p.y);
            EXPECT_EQ(inner.inverted().apply(inner.apply(p)), p);
            for (const rt::Matrix& outer : matrices)
                EXPECT_EQ(inner.then(outer).apply(p), outer.apply(inner.apply(p)))
                    << "outer " << outer.a << " " << outer.b << " " << outer.c << " " << outer.d;
        }
    }
}

} // namespace
