/*
 * Checks the movie's sprites. A parameterized suite replays each sprite's timeline with displayAt
 * and compares, frame by frame, the character at each depth and the frame label with the expected
 * values. It also requires each sprite to open with its only SoundStreamHead, which announces no
 * samples. Further tests check the translation, ratio and name of specific placements, and that
 * the tiles change looks only by moving depth 1. The expected frames are built by small helpers
 * from runs of shapes.
 */
#include "MovieUnderTest.h"

#include <gtest/gtest.h>

#include <optional>
#include <string>

namespace moviec::testing {
namespace {

using Display = std::map<uint16_t, uint16_t>; // depth -> character

struct SpriteCase {
    std::string what;
    uint16_t id;
    std::vector<Display> frames;
    std::vector<std::optional<std::string>> labels; // empty: no labels at all
};

// gtest calls this to print a case in failure messages.
void PrintTo(const SpriteCase& c, std::ostream* out)
{
    *out << "sprite " << c.id << " (" << c.what << ")";
}

// A tile's looks as runs of (shape, number of frames), all at depth 1.
std::vector<Display> looks(std::initializer_list<std::pair<uint16_t, int>> runs)
{
    std::vector<Display> frames;
    for (auto [shape, count] : runs)
        frames.insert(frames.end(), count, Display { { 1, shape } });
    return frames;
}

std::vector<Display> cowLooks()
{
    // Frame 1 shows shape 49 at depth 1. The next 38 frames show only shape 52 at depth 3, so
    // depth 1 must have been removed. That makes 39 frames in all.
    std::vector<Display> frames { { { 1, 49 } } };
    frames.insert(frames.end(), 38, Display { { 3, 52 } });
    return frames;
}

std::vector<Display> button(uint16_t light, uint16_t dark)
{
    // Frame 1 shows shape 18 at depth 1 and the light label at depth 4. Frame 2 replaces the 18
    // with 21 at depth 2 and adds the dark label at depth 3, under the light one.
    return { { { 1, 18 }, { 4, light } }, { { 2, 21 }, { 3, dark }, { 4, light } } };
}

// The size of each frames vector is the frame count the sprite must declare. A labels list, where
// given, needs one entry per frame.
const SpriteCase kSprites[] = {
    { "tap area", 9, { { { 1, 8 } } }, {} },
    { "close bar", 13, { { { 1, 12 } } }, {} },
    { "advertisement panel", 14, { { { 1, 13 } } }, {} },
    { "New game", 23, button(20, 22), {} },
    { "Continue", 26, button(24, 25), {} },
    { "Menu", 33, button(31, 32), {} },
    { "cat", 40, looks({ { 35, 6 }, { 37, 4 }, { 39, 3 }, { 35, 5 } }), {} },
    { "dog", 47, looks({ { 42, 1 }, { 44, 2 }, { 46, 3 }, { 44, 3 }, { 46, 4 }, { 42, 5 } }), {} },
    { "cow", 53, cowLooks(), {} },
    { "lion", 71,
        looks({ { 66, 1 }, { 68, 12 }, { 70, 5 }, { 68, 3 }, { 70, 3 }, { 68, 6 }, { 70, 2 }, { 68, 2 },
            { 70, 2 }, { 68, 2 } }),
        {} },
    { "message panel", 62,
        { { { 1, 55 }, { 2, 56 } }, { { 1, 57 }, { 2, 58 } }, { { 1, 57 }, { 2, 59 } },
            { { 1, 57 }, { 2, 60 } }, { { 1, 57 }, { 2, 61 } } },
        { std::nullopt, "True!", "Loss", "New level!", "New max score" } },
};

class Sprites : public ::testing::TestWithParam<SpriteCase> { };

TEST_P(Sprites, ShowTheirFramesAndLabels)
{
    const SpriteCase& c = GetParam();
    const swf::Library& library = movieUnderTest().library;
    const swf::DefineSprite* sprite = library.sprite(c.id);
    ASSERT_TRUE(sprite);
    EXPECT_EQ(sprite->frameCount, c.frames.size());
    const swf::Timeline& timeline = library.spriteTimeline(c.id);
    ASSERT_EQ(timeline.size(), c.frames.size());
    for (size_t f = 0; f < c.frames.size(); ++f) {
        Display shown;
        for (const auto& [depth, place] : displayAt(timeline, f))
            shown[depth] = place.characterId.value_or(0);
        EXPECT_EQ(shown, c.frames[f]) << "frame " << f + 1;
        // With no labels listed, every frame must have none. Reports number frames from 1.
        EXPECT_EQ(timeline[f].label, c.labels.empty() ? std::nullopt : c.labels[f]) << "frame " << f + 1;
    }
}

TEST_P(Sprites, AnnounceNoSoundStreamFirst)
{
    const swf::DefineSprite* sprite = movieUnderTest().library.sprite(GetParam().id);
    ASSERT_TRUE(sprite);
    ASSERT_FALSE(sprite->tags.empty());
    // The very first tag must be a SoundStreamHead.
    const auto* stream = std::get_if<swf::SoundStreamHead>(&sprite->tags.front());
    ASSERT_TRUE(stream);
    EXPECT_EQ(stream->version, 2);
    // The upper four bits of the stream format must be zero.
    EXPECT_EQ(stream->streamFormat >> 4, 0);
    EXPECT_EQ(stream->sampleCount, 0);
    size_t heads = 0;
    for (const swf::ControlTag& tag : sprite->tags)
        heads += std::holds_alternative<swf::SoundStreamHead>(tag);
    EXPECT_EQ(heads, 1u);
}

// gtest names allow only letters, digits and underscores, so every other character becomes '_'.
// For example, "New game" becomes New_game.
INSTANTIATE_TEST_SUITE_P(Movie, Sprites, ::testing::ValuesIn(kSprites), [](const auto& info) {
    std::string name = info.param.what;
    for (char& c : name)
        if (!std::isalnum(static_cast<unsigned char>(c)))
            c = '_';
    return name;
});

// Placements of every sprite, where they carry more than a character.
struct PlacementCase {
    uint16_t sprite;
    int frame; // 1-based
    uint16_t depth;
    double x, y;
    // An empty ratio or name means the placement must carry none.
    std::optional<uint16_t> ratio;
    std::optional<std::string> name;
};

TEST(Sprites, PlaceTheirContentWhereTheLooksSay)
{
    const PlacementCase cases[] = {
        { 9, 1, 1, 0, 0, {}, {} },
        { 13, 1, 1, 0, 0, {}, {} },
        { 14, 1, 1, 775.2, 455, {}, "closeBT" },
        { 23, 1, 1, 0, 0, {}, {} },
        { 23, 1, 4, 81.1, 21.2, {}, {} },
        { 23, 2, 2, 0, 0, {}, {} },
        { 23, 2, 3, 82.1, 22.2, 1, {} },
        { 26, 1, 4, 81.1, 21.2, {}, {} },
        { 26, 2, 3, 82.1, 22.2, 1, {} },
        { 33, 1, 4, 81.1, 21.2, {}, {} },
        { 33, 2, 3, 82.1, 22.2, 1, {} },
        { 40, 1, 1, 0, 0, {}, {} },
        { 47, 1, 1, 0, 0, {}, {} },
        { 53, 1, 1, 0, 0, {}, {} },
        { 53, 2, 3, 0, 0, {}, {} },
        { 71, 1, 1, 0, 0, {}, {} },
        { 62, 1, 1, 0, 0, {}, {} },
        { 62, 1, 2, 2, 8, {}, {} },
        { 62, 2, 2, 2, 8, 1, {} },
        { 62, 3, 2, 2, 8, 2, {} },
        { 62, 4, 2, 2, 8, 3, {} },
        { 62, 5, 2, 2, 8, 4, {} },
    };
    for (const PlacementCase& c : cases) {
        SCOPED_TRACE("sprite " + std::to_string(c.sprite) + " frame " + std::to_string(c.frame) + " depth "
            + std::to_string(c.depth));
        const swf::Timeline& timeline = movieUnderTest().library.spriteTimeline(c.sprite);
        ASSERT_LE(c.frame, static_cast<int>(timeline.size()));
        const swf::PlaceObject2* found = nullptr;
        // Looks only at the tags of that frame, not at the replayed display, and keeps the last
        // placement at the depth.
        for (const swf::ControlTag* tag : timeline[c.frame - 1].tags)
            if (const auto* place = std::get_if<swf::PlaceObject2>(tag); place && place->depth == c.depth)
                found = place;
        ASSERT_TRUE(found);
        // The placement must be a fresh placement, not a move.
        EXPECT_FALSE(found->move);
        ASSERT_TRUE(found->matrix);
        EXPECT_EQ(found->matrix->translateX, tw(c.x));
        EXPECT_EQ(found->matrix->translateY, tw(c.y));
        // A pure translation with no scale or rotation.
        EXPECT_FALSE(found->matrix->scale);
        EXPECT_FALSE(found->matrix->rotateSkew);
        EXPECT_EQ(found->ratio, c.ratio);
        EXPECT_EQ(found->name, c.name);
    }
}

// A change of look swaps the character at depth 1 and keeps the position.
TEST(Sprites, TilesChangeLooksByMovingDepthOne)
{
    for (uint16_t tile : { 40, 47, 53, 71 }) {
        const swf::Timeline& timeline = movieUnderTest().library.spriteTimeline(tile);
        // From the second frame on, every placement at depth 1 must be a move without a matrix.
        // displayAt then keeps the first frame's position and swaps only the character.
        for (size_t f = 1; f < timeline.size(); ++f)
            for (const swf::ControlTag* tag : timeline[f].tags)
                if (const auto* place = std::get_if<swf::PlaceObject2>(tag); place && place->depth == 1) {
                    EXPECT_TRUE(place->move) << "tile " << tile << " frame " << f + 1;
                    EXPECT_FALSE(place->matrix) << "tile " << tile << " frame " << f + 1;
                }
    }
}

} // namespace
} // namespace moviec::testing
