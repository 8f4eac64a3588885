/*
 * Checks the animal pictures the movie compiler renders, and its general SVG renderer. Each animal
 * bitmap is rendered at most once and cached by id. The tests check the pixels of each bitmap,
 * check that each look differs from its normal face only inside a box, check that the normal faces
 * differ from one another, and check the set of ids. Small SVG files from the test data directory
 * check layer order, scaling, the alpha cut and the renderer's error messages.
 */
#include "tools/moviec/Picture.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <map>
#include <numeric>
#include <ostream>
#include <set>
#include <string>

namespace moviec {

// Names the case in test listings.
void PrintTo(const PictureSource& source, std::ostream* out)
{
    *out << source.animal << " " << source.bitmapId;
}

} // namespace moviec

namespace {

const std::string kData = QUINDORRA_TEST_DATA;

uint32_t pixel(const swf::DefineBitsLossless& b, int x, int y)
{
    // Pixels are stored row by row, so in a 200-wide bitmap (3, 2) is index 2 * 200 + 3 = 403.
    return b.argb[y * b.width + x];
}

bool isOpaque(uint32_t argb)
{
    // The top byte is alpha, and only 0xFF counts as opaque.
    return (argb >> 24) == 0xFF;
}

// The static map keeps each rendered bitmap for the rest of the test program. References into a
// std::map stay valid as later ids are added, so a caller may hold two pictures at once. The id is
// looked up in animalPictures().
const swf::DefineBitsLossless& picture(uint16_t id)
{
    static std::map<uint16_t, swf::DefineBitsLossless> rendered;
    auto it = rendered.find(id);
    if (it == rendered.end()) {
        const auto& all = moviec::animalPictures();
        auto source = std::find_if(all.begin(), all.end(), [id](const auto& p) { return p.bitmapId == id; });
        it = rendered.emplace(id, moviec::renderAnimalPicture(QUINDORRA_ASSETS, *source)).first;
    }
    return it->second;
}

class AnimalPicture : public testing::TestWithParam<moviec::PictureSource> { };

TEST_P(AnimalPicture, IsA200SquareOfOpaqueOrClearPixelsWithClearCorners)
{
    const swf::DefineBitsLossless& b = picture(GetParam().bitmapId);
    EXPECT_EQ(b.id, GetParam().bitmapId);
    // ASSERT rather than EXPECT, because the pixel loop and the corner reads below index the data
    // as 200 by 200.
    ASSERT_EQ(b.width, 200);
    ASSERT_EQ(b.height, 200);
    ASSERT_EQ(b.argb.size(), 200u * 200u);

    std::size_t opaque = 0;
    for (uint32_t argb : b.argb) {
        if (isOpaque(argb))
            ++opaque;
        else
            ASSERT_EQ(argb, 0u) << "a pixel that is neither opaque nor fully clear";
    }
    // The head fills most of the square.
    EXPECT_GT(opaque, 200u * 200u / 2);
    for (auto [x, y] : { std::pair { 0, 0 }, { 199, 0 }, { 0, 199 }, { 199, 199 } })
        EXPECT_EQ(pixel(b, x, y), 0u) << x << "," << y;
}

INSTANTIATE_TEST_SUITE_P(Movie, AnimalPicture, testing::ValuesIn(moviec::animalPictures()),
    [](const auto& info) { return std::to_string(info.param.bitmapId); });

struct Box {
    int x0, y0, x1, y1; // x1, y1 exclusive
    bool contains(int x, int y) const { return x >= x0 && x < x1 && y >= y0 && y < y1; }
};

struct LookCase {
    const char* name;
    uint16_t normal, look;
    Box region; // where the look's eyes or mouth are drawn
};

TEST(AnimalPictures, LooksDifferFromTheNormalFaceOnlyAroundTheEyesOrMouth)
{
    // Each look is compared with the normal face whose id is given first, and the box must hold
    // every pixel that changes.
    const LookCase cases[] = {
        { "cat eyes shut", 34, 36, { 50, 76, 150, 124 } },
        { "cat mouth open", 34, 38, { 76, 130, 124, 180 } },
        { "lion eyes shut", 65, 69, { 60, 84, 140, 118 } },
        { "lion mouth open", 65, 67, { 70, 130, 130, 186 } },
        { "dog eyes shut", 41, 43, { 58, 76, 142, 108 } },
        { "dog mouth open", 41, 45, { 72, 132, 128, 196 } },
        { "cow wink", 48, 51, { 104, 78, 150, 114 } },
        { "cow mouth open", 48, 50, { 66, 138, 134, 200 } },
    };
    for (const LookCase& c : cases) {
        SCOPED_TRACE(c.name);
        const auto& normal = picture(c.normal);
        const auto& look = picture(c.look);
        int inside = 0, outside = 0;
        for (int y = 0; y < 200; ++y) {
            for (int x = 0; x < 200; ++x) {
                // Each changed pixel is counted by the box. For the cat's eyes-shut box {50, 76,
                // 150, 124}, (100, 100) counts inside and (100, 130) counts outside.
                if (pixel(normal, x, y) != pixel(look, x, y))
                    ++(c.region.contains(x, y) ? inside : outside);
            }
        }
        EXPECT_EQ(outside, 0);
        EXPECT_GT(inside, 100) << "the look hardly changes the face";
    }
}

TEST(AnimalPictures, TheFourAnimalsLookClearlyDifferent)
{
    const uint16_t normals[] = { 34, 65, 41, 48 };
    for (uint16_t a : normals) {
        for (uint16_t b : normals) {
            // Skipping a >= b visits each unordered pair once, which gives six pairs from four
            // faces.
            if (a >= b)
                continue;
            SCOPED_TRACE(std::to_string(a) + " against " + std::to_string(b));
            const auto& pa = picture(a).argb;
            const auto& pb = picture(b).argb;
            const auto differing = std::inner_product(pa.begin(), pa.end(), pb.begin(), 0, std::plus<>(),
                [](uint32_t p, uint32_t q) { return p != q ? 1 : 0; });
            // More than a third of the square must differ, which is over 13333 of 40000 pixels.
            EXPECT_GT(differing, 200 * 200 / 3);
        }
    }
}

TEST(AnimalPictures, CoverTheMovieBitmapIdsOnce)
{
    std::multiset<uint16_t> ids;
    for (const auto& p : moviec::animalPictures())
        ids.insert(p.bitmapId);
    // A multiset, so an id listed twice fails the comparison just as a missing one does.
    EXPECT_EQ(ids, (std::multiset<uint16_t> { 34, 36, 38, 41, 43, 45, 48, 50, 51, 65, 67, 69 }));
}

TEST(RenderPicture, DrawsLayersInOrderScaledToTheSizeWithAlphaCutAtHalf)
{
    // Left half: orange at 40 % opacity; right half: at 60 %; top half: solid green, drawn last.
    const auto b = moviec::renderPicture(kData + "/layers.svg", { "faint", "strong", "top" }, 7, 20, 20);
    EXPECT_EQ(b.id, 7);
    ASSERT_EQ(b.width, 20);
    ASSERT_EQ(b.height, 20);
    // The green layer is drawn last over both orange halves, so the whole top half shows solid
    // green.
    EXPECT_EQ(pixel(b, 2, 2), 0xFF00FF00u);
    EXPECT_EQ(pixel(b, 17, 2), 0xFF00FF00u);
    // 40 % opacity is below the half cut, so the lower left comes out fully clear as 0.
    EXPECT_EQ(pixel(b, 2, 17), 0u);
    // The colour comes back to full strength, give or take rounding in the premultiplied value.
    const uint32_t strong = pixel(b, 17, 17);
    // 60 % is above the cut, so alpha becomes 0xFF. The mask keeps alpha, red and blue, which must
    // be 0xFF, 0xFF and 0. Green is checked next, within 1 of 0x80.
    EXPECT_EQ(strong & 0xFFFF00FFu, 0xFFFF0000u);
    EXPECT_NEAR(static_cast<int>((strong >> 8) & 0xFF), 0x80, 1);
}

TEST(RenderPicture, NamesTheFileAndProblemWhenItCannotDraw)
{
    struct Case {
        std::string svg;
        std::vector<std::string> layers;
        std::string message;
    };
    const Case cases[] = {
        { kData + "/absent.svg", { "top" }, "picture " + kData + "/absent.svg: no such file" },
        { kData + "/layers.svg", { "top", "eyes" }, "picture " + kData + "/layers.svg: no layer \"eyes\"" },
        { kData + "/broken.svg", { "a" }, "picture " + kData + "/broken.svg: not a readable SVG: " },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.message);
        try {
            moviec::renderPicture(c.svg, c.layers, 1);
            ADD_FAILURE() << "drew it";
        } catch (const moviec::PictureError& error) {
            // Only the prefix is compared, because the broken file's message continues with the
            // parser's own text.
            EXPECT_EQ(std::string(error.what()).substr(0, c.message.size()), c.message);
        }
    }
}

} // namespace
