#include "Scene.h"

#include <gtest/gtest.h>

namespace render::testing {
namespace {

// Square font at 20 px: 'A' advances 20 px, a space 10 px; lines are
// 16 + 4 + 2 (leading) px apart, the first baseline at 2 + 16.
struct LayoutFixture : ::testing::Test {
    swf::DefineFont3 fontDefinition = squareFont(1);
    EmbeddedFont font { fontDefinition };

    TextLayout layout(const std::string& text, double width = 200, bool wordWrap = false,
        swf::TextAlign align = swf::TextAlign::Left)
    {
        swf::DefineEditText field = textField(2, 1, width, 100, 20, align, text, wordWrap);
        return layoutText(field, text, &font, FallbackFace::get());
    }
};

TEST_F(LayoutFixture, LineBreaksMakeLinesButAFinalBreakDoesNot)
{
    const std::pair<const char*, size_t> cases[] = {
        { "A", 1 },
        { "A\r", 1 },
        { "A\rA", 2 },
        { "A\nA", 2 },
        { "A\r\nA", 2 },
        { "A\r\rA", 3 },
        { "A\rA\r", 2 },
    };
    for (auto [text, lines] : cases) {
        SCOPED_TRACE(::testing::PrintToString(text));
        TextLayout l = layout(text);
        ASSERT_EQ(l.lines.size(), lines);
        for (size_t i = 0; i < lines; ++i)
            EXPECT_DOUBLE_EQ(l.lines[i].baseline, 18 + 22.0 * i);
    }
}

// A text far longer than its field (a score of a million digits) is laid out
// only as far as the box could show it: the lines down to its bottom, each
// no longer than its width could hold, the same as the text's beginning.
TEST_F(LayoutFixture, OnlyWhatFitsInTheBoxIsLaidOut)
{
    std::string repeated;
    auto times = [&](const std::string& part, size_t n) {
        repeated.clear();
        for (size_t i = 0; i < n; ++i)
            repeated += part;
        return repeated;
    };
    struct Case {
        std::string text;
        bool wordWrap;
        size_t lines;
    };
    const Case cases[] = {
        { std::string(1'000'000, 'A'), false, 1 },
        { times("A ", 500'000), true, 5 }, // the fifth line starts inside the 100 px box
        { times("A\n", 500'000), false, 5 },
        { times("A\r\n", 500'000), true, 5 },
        { std::string(1'000'000, '\n') + "A", false, 5 },
    };
    for (const Case& c : cases) {
        TextLayout l = layout(c.text, 200, c.wordWrap);
        EXPECT_EQ(l.lines.size(), c.lines) << c.text.substr(0, 4);
        size_t glyphs = 0;
        for (const TextLine& line : l.lines)
            glyphs += line.glyphs.size();
        EXPECT_LE(glyphs, 5u * 1000) << c.text.substr(0, 4);
        TextLayout beginning = layout(c.text.substr(0, 100), 200, c.wordWrap);
        for (size_t i = 0; i < std::min(l.lines.size(), beginning.lines.size()); ++i) {
            EXPECT_EQ(l.lines[i].baseline, beginning.lines[i].baseline);
            ASSERT_EQ(l.lines[i].glyphs.empty(), beginning.lines[i].glyphs.empty());
            if (!l.lines[i].glyphs.empty()) {
                EXPECT_EQ(l.lines[i].glyphs[0].x, beginning.lines[i].glyphs[0].x);
            }
        }
    }
}

TEST_F(LayoutFixture, WordWrapBreaksAtSpacesWithinTheWidth)
{
    // 100 px free between the gutters: "AA AA" (90 px) fits, a third word does not.
    TextLayout wrapped = layout("AA AA AA", 104, true);
    ASSERT_EQ(wrapped.lines.size(), 2u);
    EXPECT_EQ(wrapped.lines[0].glyphs.size(), 5u);
    ASSERT_EQ(wrapped.lines[1].glyphs.size(), 2u);
    EXPECT_DOUBLE_EQ(wrapped.lines[1].glyphs[0].x, 2);

    EXPECT_EQ(layout("AA AA AA", 104, false).lines.size(), 1u);
    // A word wider than the line stays whole.
    EXPECT_EQ(layout("AAAAAAAA", 104, true).lines.size(), 1u);
}

TEST_F(LayoutFixture, AlignmentPlacesTheLineWithinTheGutters)
{
    const std::pair<swf::TextAlign, double> cases[]
        = { { swf::TextAlign::Left, 2 }, { swf::TextAlign::Center, 80 }, { swf::TextAlign::Right, 158 } };
    for (auto [align, x] : cases) {
        TextLayout l = layout("AA", 200, false, align);
        ASSERT_EQ(l.lines.at(0).glyphs.size(), 2u);
        EXPECT_DOUBLE_EQ(l.lines[0].glyphs[0].x, x);
        EXPECT_DOUBLE_EQ(l.lines[0].glyphs[1].x, x + 20);
    }
}

TEST_F(LayoutFixture, CharactersTheFontLacksComeFromTheFallbackFace)
{
    ASSERT_NE(FallbackFace::get(), nullptr) << "the Noto Sans font is not installed";
    TextLayout l = layout("A\xD0\x9D"
                          "A"); // A, Cyrillic En, A
    ASSERT_EQ(l.lines.at(0).glyphs.size(), 3u);
    const auto& glyphs = l.lines[0].glyphs;
    EXPECT_FALSE(glyphs[0].fallback);
    EXPECT_TRUE(glyphs[1].fallback);
    EXPECT_NE(glyphs[1].index, 0u);
    EXPECT_DOUBLE_EQ(glyphs[1].x, 22);
    // The fallback face's own advance, about 0.75 em for this letter.
    EXPECT_GT(glyphs[2].x - glyphs[1].x, 10);
    EXPECT_LT(glyphs[2].x - glyphs[1].x, 20);
}

} // namespace
} // namespace render::testing
