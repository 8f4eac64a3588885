/*
 * Inspects the movie built for the game through movieUnderTest, whose tags mainFrames splits into
 * the main timeline's frames. It checks the header, the fixed opening tags and the order of
 * character definitions. It also checks each frame's placements and removals, the symbol bindings
 * that close every frame, the single code tag, and the ratio carried by placements on the main
 * timeline and on every sprite. The helpers tagsOf, kindOf and definedId sort frame tags by
 * variant so that the tests can compare them against literal tables.
 */
#include "MovieUnderTest.h"

#include <gtest/gtest.h>

#include <optional>
#include <string>

namespace moviec::testing {
namespace {

using swf::Tag;

// Returns pointers into the frame's own tags, in frame order, so they stay valid only while the
// movie they came from exists.
template <class T> std::vector<const T*> tagsOf(const std::vector<const Tag*>& frame)
{
    std::vector<const T*> result;
    for (const Tag* tag : frame)
        if (const auto* t = std::get_if<T>(tag))
            result.push_back(t);
    return result;
}

TEST(MovieHeader, StageRateAndFrames)
{
    const swf::Header& header = movieUnderTest().movie.header;
    EXPECT_EQ(header.version, 11);
    // Sizes are in twips, 20 to the pixel: 19200 by 12800 gives a 960 by 640 stage. The frame rate
    // is 8.8 fixed point, so 0x1800 is 24 frames a second.
    EXPECT_EQ(header.frameSize, (swf::Rect { 0, 19200, 0, 12800 }));
    EXPECT_EQ(header.frameRate, 0x1800);
    EXPECT_EQ(header.frameCount, 4);
}

TEST(MainTimeline, OpensWithAttributesMetadataBackgroundSceneAndSilentStream)
{
    const auto& tags = movieUnderTest().movie.tags;
    // These five tags are checked by position, so a tag inserted ahead of them fails this test
    // even if the tags themselves are unchanged.
    ASSERT_GE(tags.size(), 5u);
    EXPECT_EQ(std::get<swf::FileAttributes>(tags[0]).flags, 0x18u);
    EXPECT_NE(std::get<swf::Metadata>(tags[1]).xml.find("<rdf:RDF"), std::string::npos);
    EXPECT_EQ(std::get<swf::SetBackgroundColor>(tags[2]).color, (swf::RGBA { 255, 255, 255, 255 }));
    // There is one scene starting at frame 0 and no frame labels at all.
    const auto& scenes = std::get<swf::DefineSceneAndFrameLabelData>(tags[3]);
    ASSERT_EQ(scenes.scenes.size(), 1u);
    EXPECT_EQ(scenes.scenes[0].frame, 0u);
    EXPECT_EQ(scenes.scenes[0].name, "Scene 1");
    EXPECT_TRUE(scenes.frameLabels.empty());
    const auto& stream = std::get<swf::SoundStreamHead>(tags[4]);
    EXPECT_EQ(stream.version, 1);
    EXPECT_EQ(stream.streamFormat >> 4, 0);
    EXPECT_EQ(stream.sampleCount, 0);
}

enum class Kind { Sound, Font, Text, Shape, Bitmap, Sprite };

// Only tags that define an id are passed in. Any defining variant not matched above is counted as
// a sprite.
Kind kindOf(const Tag& tag)
{
    if (std::holds_alternative<swf::DefineSound>(tag))
        return Kind::Sound;
    if (std::holds_alternative<swf::DefineFont3>(tag))
        return Kind::Font;
    if (std::holds_alternative<swf::DefineEditText>(tag))
        return Kind::Text;
    if (std::holds_alternative<swf::DefineShape>(tag))
        return Kind::Shape;
    if (std::holds_alternative<swf::DefineBitsLossless>(tag))
        return Kind::Bitmap;
    return Kind::Sprite;
}

std::optional<uint16_t> definedId(const Tag& tag)
{
    return std::visit(
        [](const auto& t) -> std::optional<uint16_t> {
            // The requires-expression picks out, at compile time, the variants with an id member.
            // Placements carry characterId instead, so they yield no id.
            if constexpr (requires { t.id; })
                return t.id;
            return std::nullopt;
        },
        tag);
}

TEST(MainTimeline, DefinesEveryCharacterInIdOrderInItsFrame)
{
    // Every id from 1 to 71 appears in exactly one of these lists, keyed by the kind of tag that
    // defines it.
    const std::map<Kind, std::vector<uint16_t>> kinds {
        { Kind::Sound, { 1, 2, 3, 4 } },
        { Kind::Font, { 5, 16, 19 } },
        { Kind::Text, { 6, 7, 17, 20, 22, 24, 25, 27, 28, 29, 30, 31, 32, 54, 56, 58, 59, 60, 61, 63, 64 } },
        { Kind::Bitmap, { 34, 36, 38, 41, 43, 45, 48, 50, 51, 65, 67, 69 } },
        { Kind::Sprite, { 9, 13, 14, 23, 26, 33, 40, 47, 53, 62, 71 } },
        { Kind::Shape, { 8, 10, 11, 12, 15, 18, 21, 35, 37, 39, 42, 44, 46, 49, 52, 55, 57, 66, 68, 70 } },
    };
    // First and last id defined in each main frame.
    const std::pair<uint16_t, uint16_t> frameRanges[] = { { 1, 9 }, { 10, 14 }, { 15, 29 }, { 30, 71 } };

    auto frames = mainFrames(movieUnderTest().movie);
    ASSERT_EQ(frames.size(), 4u);
    uint16_t expected = 1;
    for (size_t f = 0; f < frames.size(); ++f) {
        for (const Tag* tag : frames[f]) {
            auto id = definedId(*tag);
            if (!id)
                continue;
            // Definitions must run 1, 2, 3 and so on with no gap across the whole timeline. For
            // example, frame 2 must define exactly 10 through 14.
            ASSERT_EQ(*id, expected) << "frame " << f + 1;
            EXPECT_LE(frameRanges[f].first, *id);
            EXPECT_GE(frameRanges[f].second, *id);
            Kind kind = kindOf(*tag);
            const auto& ids = kinds.at(kind);
            EXPECT_NE(std::find(ids.begin(), ids.end(), *id), ids.end()) << "character " << *id;
            ++expected;
        }
    }
    // 72 after the loop means 71 definitions were seen.
    EXPECT_EQ(expected, 72);
}

struct Placement {
    int frame; // 1-based
    uint16_t depth;
    uint16_t character;
    double x, y;
    // The two scale factors are 16.16 fixed point; for example, 52428 divided by 65536 is about
    // 0.8.
    std::optional<std::pair<int32_t, int32_t>> scale; // 16.16
    std::optional<uint16_t> ratio;
    std::optional<std::string> name;
};

TEST(MainTimeline, PlacesEachScreensObjects)
{
    // Entries are listed per frame in tag order. The ratio on each placement after frame 1 is that
    // frame's 0-based index: 1 in frame 2, 2 in frame 3, 3 in frame 4.
    const Placement expected[] = {
        { 1, 1, 6, 259.9, 67.8, {}, {}, {} },
        { 1, 2, 7, 270.55, 185.6, {}, {}, {} },
        { 1, 3, 9, 0, 0, std::pair { 6291600, 4194257 }, {}, "vormo" },
        { 2, 1, 10, 0, 0, {}, {}, {} },
        { 2, 2, 11, 0, 0, {}, {}, {} },
        { 2, 24, 14, 0, 0, {}, 1, "ads" },
        { 3, 3, 17, 494.05, 510.5, {}, 2, "max_score" },
        { 3, 4, 23, 40, 236, {}, 2, "newGame" },
        { 3, 9, 26, 580.1, 236, {}, 2, "Continue" },
        { 3, 14, 27, 142.95, 48.55, {}, 2, {} },
        { 3, 15, 28, 323.95, 510.75, {}, 2, {} },
        { 3, 16, 29, 140.95, 46.5, {}, 2, {} },
        { 4, 2, 30, 189.9, 2.7, {}, 3, "n_score" },
        { 4, 3, 33, 83.35, 114.25, std::pair { 52428, 52428 }, 3, "menu" },
        { 4, 8, 40, 460.1, 114.3, {}, 3, "cat" },
        { 4, 10, 47, 460.1, 344.2, {}, 3, "dog" },
        { 4, 12, 53, 715.05, 344.2, {}, 3, "korova" },
        { 4, 16, 54, 711.7, 2.7, {}, 3, "max_score" },
        { 4, 17, 62, 22, 246.7, {}, 3, "log" },
        { 4, 20, 63, 9.95, 10.7, {}, 3, {} },
        { 4, 21, 64, 436.95, 10.7, {}, 3, {} },
        { 4, 22, 71, 716, 114.3, {}, 3, "lion" },
    };
    auto frames = mainFrames(movieUnderTest().movie);
    std::vector<std::vector<const swf::PlaceObject2*>> placements;
    for (const auto& frame : frames) {
        placements.emplace_back();
        // Moves of objects already on the stage are left out, so only new placements are matched
        // against the table.
        for (const swf::PlaceObject2* place : tagsOf<swf::PlaceObject2>(frame))
            if (!place->move)
                placements.back().push_back(place);
    }
    // next holds one cursor per frame, advanced as each expected entry consumes that frame's next
    // placement.
    std::vector<size_t> next(frames.size(), 0);
    for (const Placement& e : expected) {
        SCOPED_TRACE("frame " + std::to_string(e.frame) + " depth " + std::to_string(e.depth));
        ASSERT_LT(next[e.frame - 1], placements[e.frame - 1].size());
        const swf::PlaceObject2& place = *placements[e.frame - 1][next[e.frame - 1]++];
        EXPECT_EQ(place.depth, e.depth);
        EXPECT_EQ(place.characterId, e.character);
        ASSERT_TRUE(place.matrix);
        EXPECT_EQ(place.matrix->translateX, tw(e.x));
        EXPECT_EQ(place.matrix->translateY, tw(e.y));
        EXPECT_EQ(place.matrix->scale, e.scale);
        EXPECT_FALSE(place.matrix->rotateSkew);
        EXPECT_EQ(place.ratio, e.ratio);
        EXPECT_EQ(place.name, e.name);
        EXPECT_FALSE(place.clipDepth);
    }
    // After the table is used up, every cursor must reach its frame's end, so an extra placement
    // fails even when all listed ones matched.
    for (size_t f = 0; f < frames.size(); ++f)
        EXPECT_EQ(next[f], placements[f].size()) << "frame " << f + 1 << " places more";
}

TEST(MainTimeline, LeavesOnlyBackgroundAndPanelAcrossScreens)
{
    auto frames = mainFrames(movieUnderTest().movie);
    auto removed = [&](size_t f) {
        std::vector<uint16_t> depths;
        for (const auto* remove : tagsOf<swf::RemoveObject2>(frames[f]))
            depths.push_back(remove->depth);
        return depths;
    };
    EXPECT_TRUE(removed(0).empty());
    // Frame 2 clears the three splash depths. Frame 4 clears the menu's objects, leaving only
    // depths 1 and 24 from earlier frames.
    EXPECT_EQ(removed(1), (std::vector<uint16_t> { 1, 2, 3 }));
    EXPECT_TRUE(removed(2).empty());
    EXPECT_EQ(removed(3), (std::vector<uint16_t> { 2, 3, 4, 9, 14, 15, 16 }));

    // The credits line takes the loading picture's place and position.
    auto moves = tagsOf<swf::PlaceObject2>(frames[2]);
    ASSERT_FALSE(moves.empty());
    const swf::PlaceObject2& credits = *moves.front();
    // The move replaces the character at depth 2 without a matrix, so the new character keeps the
    // old one's position.
    EXPECT_TRUE(credits.move);
    EXPECT_EQ(credits.depth, 2);
    EXPECT_EQ(credits.characterId, 15);
    EXPECT_FALSE(credits.matrix);
    EXPECT_FALSE(credits.ratio);

    const auto& main = movieUnderTest().library.mainTimeline();
    // Counting the game display: frame 3 shows depths 1, 2, 3, 4, 9, 14, 15, 16 and 24. Frame 4
    // removes seven of them, leaving 2, and places 10 new ones, giving 12.
    auto menu = displayAt(main, 2), game = displayAt(main, 3);
    EXPECT_EQ(menu.at(1).characterId, 10);
    EXPECT_EQ(menu.at(2).characterId, 15);
    EXPECT_EQ(game.at(1).characterId, 10);
    EXPECT_EQ(game.at(24).characterId, 14);
    EXPECT_EQ(game.size(), 12u);
}

TEST(MainTimeline, EachFrameEndsWithItsClassBindings)
{
    // Bindings run in descending id within each frame. Id 0 binds the main timeline, and frame 1
    // binds the four sound ids 1 to 4.
    const std::vector<std::pair<uint16_t, std::string>> expected[] = {
        { { 4, "z_cat" }, { 3, "z_dog" }, { 2, "z_korova" }, { 1, "z_lion" },
            { 0, "Quindorra_fla.MainTimeline" } },
        { { 14, "Quindorra_fla.Symbol4_2" } },
        { { 26, "Quindorra_fla.Symbol3_5" }, { 23, "Quindorra_fla.Symbol2_4" } },
        { { 71, "Quindorra_fla.Symbol6_11" }, { 62, "Quindorra_fla.Symbol9_10" },
            { 53, "Quindorra_fla.Symbol8_9" }, { 47, "Quindorra_fla.Symbol7_8" },
            { 40, "Quindorra_fla.Cft_7" }, { 33, "Quindorra_fla.Symbol4_6" } },
    };
    auto frames = mainFrames(movieUnderTest().movie);
    for (size_t f = 0; f < frames.size(); ++f) {
        ASSERT_FALSE(frames[f].empty());
        // The bindings must be the last tag of each frame and must appear only once in it.
        const auto* symbols = std::get_if<swf::SymbolClass>(frames[f].back());
        ASSERT_TRUE(symbols) << "frame " << f + 1;
        EXPECT_EQ(symbols->symbols, expected[f]) << "frame " << f + 1;
        EXPECT_EQ(tagsOf<swf::SymbolClass>(frames[f]).size(), 1u);
    }
}

TEST(MainTimeline, CodeTagFollowsTheFirstFramesPlacements)
{
    auto frames = mainFrames(movieUnderTest().movie);
    const auto& first = frames[0];
    ASSERT_GE(first.size(), 3u);
    // The code tag must sit second from the end of frame 1: after the frame's last placement and
    // before the symbol bindings.
    const auto* code = std::get_if<swf::DoABC>(first[first.size() - 2]);
    ASSERT_TRUE(code);
    EXPECT_TRUE(std::holds_alternative<swf::PlaceObject2>(*first[first.size() - 3]));
    EXPECT_EQ(code->flags, 1u);
    EXPECT_EQ(code->name, "");
    ASSERT_EQ(code->data.size(), 24u);
    EXPECT_EQ(std::vector<uint8_t>(code->data.begin(), code->data.begin() + 4),
        (std::vector<uint8_t> { 0, 0, 0, 0 }));

    size_t codeTags = 0;
    for (const Tag& tag : movieUnderTest().movie.tags)
        codeTags += std::holds_alternative<swf::DoABC>(tag);
    // The code tag is counted across the whole movie, sprites included, and it must be the only
    // one.
    EXPECT_EQ(codeTags, 1u);
}

// Text fields and sprites placed after a timeline's first frame carry the
// index of the placing frame; shapes and first-frame placements carry none.
TEST(Timelines, RatiosMarkTextsAndSpritesPlacedAfterTheFirstFrame)
{
    const swf::Library& library = movieUnderTest().library;
    // The main timeline is checked first, then each sprite's timeline in the order of its
    // DefineSprite tag.
    std::vector<std::pair<std::string, const swf::Timeline*>> timelines { { "main",
        &library.mainTimeline() } };
    for (const Tag& tag : movieUnderTest().movie.tags)
        if (const auto* sprite = std::get_if<swf::DefineSprite>(&tag))
            timelines.emplace_back(
                "sprite " + std::to_string(sprite->id), &library.spriteTimeline(sprite->id));
    for (const auto& [name, timeline] : timelines) {
        for (size_t f = 0; f < timeline->size(); ++f) {
            for (const swf::ControlTag* tag : (*timeline)[f].tags) {
                const auto* place = std::get_if<swf::PlaceObject2>(tag);
                // Placements without a character id only change an object already placed, so they
                // carry no ratio to check.
                if (!place || !place->characterId)
                    continue;
                uint16_t id = *place->characterId;
                bool ratioBearing = library.editText(id) || library.sprite(id);
                std::optional<uint16_t> expected;
                // For example, text 17 placed in main frame index 2 must carry ratio 2. A shape
                // placed there, or anything placed in frame index 0, must carry none.
                if (ratioBearing && f > 0)
                    expected = static_cast<uint16_t>(f);
                EXPECT_EQ(place->ratio, expected) << name << " frame " << f + 1 << " depth " << place->depth;
            }
        }
    }
}

} // namespace
} // namespace moviec::testing
