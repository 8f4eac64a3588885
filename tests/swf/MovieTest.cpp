/*
 * Builds a movie in code with a shape, a sprite holding its own two frames and a label, scene and
 * frame-label data, a class name and placements, then checks what swf::Library answers: lookups by
 * id and kind, class names, background colour, and both timelines with their labels.
 */
#include "swf/Movie.h"

#include <gtest/gtest.h>

namespace {

TEST(Library, IndexesCharactersTimelinesAndLabels)
{
    swf::Movie movie;
    movie.header.frameCount = 2;
    swf::DefineSprite sprite { .id = 2, .frameCount = 2 };
    sprite.tags = { swf::PlaceObject2 { .depth = 1, .characterId = 1 }, swf::ShowFrame {},
        swf::FrameLabel { "second" }, swf::ShowFrame {} };
    movie.tags = { swf::SetBackgroundColor { { 1, 2, 3, 255 } }, swf::DefineShape { .id = 1 }, sprite,
        swf::DefineSceneAndFrameLabelData { { { 0, "Scene 1" } }, { { 1, "main2" } } },
        swf::PlaceObject2 { .depth = 1, .characterId = 2 }, swf::SymbolClass { { { 2, "Pkg.Clip" } } },
        swf::ShowFrame {}, swf::RemoveObject2 { 1 }, swf::ShowFrame {} };
    swf::Library library(movie);

    ASSERT_NE(library.shape(1), nullptr);
    EXPECT_EQ(library.sprite(1), nullptr);
    ASSERT_NE(library.sprite(2), nullptr);
    EXPECT_EQ(*library.className(2), "Pkg.Clip");
    EXPECT_EQ(library.className(1), nullptr);
    EXPECT_EQ(library.backgroundColor(), (swf::RGBA { 1, 2, 3, 255 }));

    const auto& main = library.mainTimeline();
    ASSERT_EQ(main.size(), 2u);
    // Six tags come before the first ShowFrame, yet frame 0 is expected to hold just one.
    EXPECT_EQ(main[0].tags.size(), 1u);
    EXPECT_EQ(main[1].label, "main2");

    const auto& clip = library.spriteTimeline(2);
    ASSERT_EQ(clip.size(), 2u);
    EXPECT_FALSE(clip[0].label);
    EXPECT_EQ(clip[1].label, "second");
}

} // namespace
