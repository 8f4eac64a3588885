#include "Scene.h"

#include "runtime/TextField.h"

#include <gtest/gtest.h>

namespace render::testing {
namespace {

constexpr uint32_t kFieldColor = 0xFFBA774F;

struct TextFixture : ::testing::Test {
    Image render(swf::TextAlign align, const std::string& text)
    {
        scene.define(squareFont(1));
        scene.define(textField(2, 1, 200, 60, 20, align, text));
        scene.finish();
        field = std::static_pointer_cast<rt::TextField>(scene.place(2, 1, 100, 100));
        return scene.render();
    }
    // Counts pixels of the field's colour, and of any colour but white, in a box.
    std::pair<int, int> inked(cairo_surface_t* image, int x0, int y0, int x1, int y1)
    {
        int exact = 0, any = 0;
        for (int y = y0; y < y1; ++y)
            for (int x = x0; x < x1; ++x) {
                uint32_t p = pixel(image, x, y);
                exact += p == kFieldColor;
                any += p != kWhite;
            }
        return { exact, any };
    }

    Scene scene;
    rt::Ref<rt::TextField> field;
};

TEST_F(TextFixture, GlyphOutlinesStandOnTheBaselineInTheFieldColour)
{
    // The field at (100, 100): first baseline at y 118, so a square from 108 to 118.
    Image image = render(swf::TextAlign::Center, "AA\rA");
    for (int x : { 80, 100 }) {
        SCOPED_TRACE(x);
        EXPECT_EQ(pixel(image.get(), 100 + x + 5, 113), kFieldColor);
        EXPECT_EQ(pixel(image.get(), 100 + x - 1, 113), kWhite);
        EXPECT_EQ(pixel(image.get(), 100 + x + 11, 113), kWhite);
        EXPECT_EQ(pixel(image.get(), 100 + x + 5, 107), kWhite);
        EXPECT_EQ(pixel(image.get(), 100 + x + 5, 119), kWhite);
    }
    // The second line, centred on its own: one glyph at 90, its baseline 22 px lower.
    EXPECT_EQ(pixel(image.get(), 100 + 90 + 5, 113 + 22), kFieldColor);
    EXPECT_EQ(pixel(image.get(), 100 + 80 + 5, 113 + 22), kWhite);
}

TEST_F(TextFixture, AssignedTextRedrawsWithTheFieldsFormat)
{
    Image before = render(swf::TextAlign::Right, "A");
    EXPECT_EQ(pixel(before.get(), 100 + 178 + 5, 113), kFieldColor);
    field->setText("AA");
    EXPECT_TRUE(scene.renderer->needsRedraw(960, 640));
    Image after = scene.render();
    EXPECT_EQ(pixel(after.get(), 100 + 158 + 5, 113), kFieldColor);
    EXPECT_EQ(pixel(after.get(), 100 + 178 + 5, 113), kFieldColor);
}

TEST_F(TextFixture, AFieldWhoseTextKeepsChangingKeepsOneLayout)
{
    render(swf::TextAlign::Left, "AAAA");
    for (int i = 0; i < 300; ++i) {
        field->setText(std::string(1 + i % 9, 'A') + std::string(i / 9, ' '));
        scene.render(96, 64);
    }
    EXPECT_EQ(scene.renderer->textLayoutsKept(), 1u);
    // Back to a text drawn long ago: laid out for what it says now.
    field->setText("A");
    Image image = scene.render();
    EXPECT_EQ(pixel(image.get(), 100 + 5, 113), kFieldColor);
    EXPECT_EQ(pixel(image.get(), 100 + 25, 113), kWhite);
}

TEST_F(TextFixture, MissingCharactersAreDrawnInTheFallbackFace)
{
    ASSERT_NE(FallbackFace::get(), nullptr) << "the Noto Sans font is not installed";
    // "Нет": the square font holds none of it.
    Image image = render(swf::TextAlign::Left, "\xD0\x9D\xD0\xB5\xD1\x82");
    auto [exact, any] = inked(image.get(), 100, 100, 160, 130);
    EXPECT_GT(exact, 20) << "the letters' stems are solid in the field colour";
    EXPECT_GT(any, exact);
    // Nothing strays above the line box or beyond the three letters.
    EXPECT_EQ(inked(image.get(), 100, 90, 300, 100).second, 0);
    EXPECT_EQ(inked(image.get(), 160, 100, 300, 130).second, 0);
}

} // namespace
} // namespace render::testing
