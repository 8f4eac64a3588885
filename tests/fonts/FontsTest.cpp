/*
 * Checks the three fonts the movie compiler embeds: the splash font built from the splash texts,
 * Ebrima, and the title font. The fonts are built once per suite and held in static pointers. The
 * tests reach them through all(), indexOf and holds, which binary-search each font's sorted code
 * list. The tests cover which characters each font holds, the title font's capitals and narrow
 * punctuation, the metrics in EM units, and that every glyph is closed, measured and fills alike
 * under both fill rules.
 */
#include "tools/moviec/Fonts.h"

#include "Painter.h"
#include "Records.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <memory>

namespace {

using moviec::EmbeddedFont;

// The characters of the two splash texts as the movie shows them.
const std::vector<std::string> kSplashTexts = {
    "shop.example: Dealer habit",
    "Мы предлагаем гаджеты:\r\nМышки\rЧасы\nusb Хабы\u00A0Кейсы для HDD Колонки ёжик",
};

class Fonts : public testing::Test {
protected:
    static void SetUpTestSuite()
    {
        // Every test shares the fonts, so they are built once per suite, and TearDownTestSuite
        // releases them when the suite ends.
        splash = std::make_unique<EmbeddedFont>(moviec::splashFont(kSplashTexts));
        ebrima = std::make_unique<EmbeddedFont>(moviec::ebrimaFont());
        title = std::make_unique<EmbeddedFont>(moviec::titleFont());
    }
    static void TearDownTestSuite()
    {
        splash.reset();
        ebrima.reset();
        title.reset();
    }

    static std::vector<const EmbeddedFont*> all() { return { splash.get(), ebrima.get(), title.get() }; }

    // Returns the position of code in the ascending code list, or codes.size() when it is absent.
    // The glyph, advance, bounds and zone lists are indexed by the same position.
    static size_t indexOf(const EmbeddedFont& font, char32_t code)
    {
        const auto& codes = font.font.codes;
        const auto it = std::lower_bound(codes.begin(), codes.end(), code);
        return it != codes.end() && *it == code ? size_t(it - codes.begin()) : codes.size();
    }

    static bool holds(const EmbeddedFont& font, char32_t code)
    {
        return indexOf(font, code) < font.font.codes.size();
    }

    static inline std::unique_ptr<EmbeddedFont> splash, ebrima, title;
};

TEST_F(Fonts, SplashHoldsExactlyTheCharactersOfItsTexts)
{
    EXPECT_EQ(splash->font.id, moviec::kSplashFontId);
    // The codes must match charactersOf element by element, and the checks below confirm that \r
    // and \n are left out.
    const auto expected = moviec::charactersOf(kSplashTexts);
    ASSERT_EQ(splash->font.codes.size(), expected.size());
    EXPECT_TRUE(std::equal(expected.begin(), expected.end(), splash->font.codes.begin()));
    for (char32_t c : { U'\r', U'\n' })
        EXPECT_FALSE(holds(*splash, c));
    for (char32_t c : { U' ', U'\u00A0', U':', U'Ч', U'ё' })
        EXPECT_TRUE(holds(*splash, c));
    EXPECT_EQ(splash->font.name, "");
    EXPECT_EQ(splash->name.name, "");
    EXPECT_EQ(splash->name.copyright, "");
}

TEST_F(Fonts, CharactersOfTextsAreDistinctAscendingAndPrintable)
{
    // The 42 characters of the shop's splash texts.
    const auto codes
        = moviec::charactersOf({ " \u00A0.:ADHabefilnoprstuГКМХЧабвдежийклностшыя", "Часы\r\nabba" });
    EXPECT_EQ(codes.size(), 42u);
    EXPECT_TRUE(std::is_sorted(codes.begin(), codes.end()));
    EXPECT_EQ(codes.front(), U' ');
    // A lone 0xD0 lead byte ends before its continuation, and 0x41 is not a UTF-8 continuation
    // byte, so both inputs must throw.
    EXPECT_THROW(moviec::charactersOf({ "\xD0" }), std::runtime_error);
    EXPECT_THROW(moviec::charactersOf({ "\xD0\x41" }), std::runtime_error);
}

TEST_F(Fonts, EbrimaHoldsLatinVaiAndPunctuationButNoCyrillic)
{
    const auto& f = *ebrima;
    EXPECT_EQ(f.font.id, moviec::kEbrimaFontId);
    EXPECT_EQ(f.font.codes.size(), 1007u);
    EXPECT_EQ(f.font.name, "Ebrima");
    EXPECT_EQ(f.name.name, "Ebrima");
    EXPECT_NE(f.name.copyright.find("Copyright"), std::string::npos);
    for (char32_t c = 0xA500; c <= 0xA62B; ++c)
        EXPECT_TRUE(holds(f, c)) << std::hex << unsigned(c);
    for (char32_t c : { U'0', U'9', U'A', U'z', U'\u00E9', U'\u0151', U'\u060C', U'\u061B', U'\u061F',
             U'\u2212', U'\u2026', U'\u03BC' })
        EXPECT_TRUE(holds(f, c)) << std::hex << unsigned(c);
    // No code from U+0400 to U+052F may appear.
    for (char32_t c : f.font.codes)
        EXPECT_FALSE(c >= 0x400 && c <= 0x52F) << std::hex << unsigned(c);
}

TEST_F(Fonts, TitleHoldsTheListedRanges)
{
    const auto& f = *title;
    EXPECT_EQ(f.font.id, moviec::kTitleFontId);
    EXPECT_EQ(f.font.codes.size(), 284u);
    EXPECT_EQ(f.name.name, "Unifont");
    EXPECT_NE(f.name.copyright.find("Copyright"), std::string::npos);
    for (auto [first, last] :
        { std::pair { 0x20, 0x7F }, { 0xA0, 0xFF }, { 0x410, 0x44F }, { 0xE000, 0xE001 } })
        for (int c = first; c <= last; ++c)
            EXPECT_TRUE(holds(f, c)) << std::hex << c;
    for (char32_t c : { U'Œ', U'œ', U'Š', U'š', U'Ÿ', U'ƒ', U'ˆ', U'˜', U'μ', U'ё', U'–', U'—', U'‘', U'„',
             U'†', U'‡', U'•', U'…', U'‰', U'‹', U'›', U'™' })
        EXPECT_TRUE(holds(f, c)) << std::hex << unsigned(c);
}

TEST_F(Fonts, TitleDrawsLowerCaseAsItsCapitals)
{
    const auto& f = *title;
    int pairs = 0;
    for (size_t i = 0; i < f.font.codes.size(); ++i) {
        // Each code is paired with its capital when the two differ and the font holds the capital.
        // The lower-case glyph and advance must then equal the capital's.
        const char32_t capital = moviec::titleCapitalOf(f.font.codes[i]);
        if (capital == f.font.codes[i] || !holds(f, capital))
            continue;
        const size_t j = indexOf(f, capital);
        EXPECT_EQ(f.font.glyphs[i], f.font.glyphs[j]) << std::hex << f.font.codes[i];
        EXPECT_EQ(f.font.layout->advances[i], f.font.layout->advances[j]);
        ++pairs;
    }
    EXPECT_EQ(pairs, 26 + 30 + 32 + 3); // Latin, Latin-1, Cyrillic, œ š ÿ
    EXPECT_EQ(moviec::titleCapitalOf(U'ё'), U'Ё');
    // ß and ÷ map to themselves.
    EXPECT_EQ(moviec::titleCapitalOf(U'ß'), U'ß');
    EXPECT_EQ(moviec::titleCapitalOf(U'÷'), U'÷');
}

// A caption's colon must not stand a whole cell away from its word, nor
// reach into the field that follows it.
TEST_F(Fonts, TitlePunctuationAdvancesByItsInkPlusOnePixel)
{
    const auto& layout = *title->font.layout;
    // One pixel of the title font is 1196 EM units, and a cell of eight pixels is 9568.
    const int pixel = 1196, cell = 8 * pixel; // EM units
    const struct {
        char32_t code;
        int ink; // pixels
    } narrow[] = { { U':', 2 }, { U'!', 1 }, { U'.', 2 }, { U'(', 3 } };
    for (const auto& c : narrow) {
        SCOPED_TRACE(std::string(1, char(c.code)));
        const size_t i = indexOf(*title, c.code);
        // A narrow glyph starts one pixel in and advances to the right edge of its ink. For ':'
        // with 2 pixels of ink, xMin is 1196, and both xMax and the advance are 1196 + 2392 =
        // 3588.
        EXPECT_EQ(layout.bounds[i].xMin, pixel);
        EXPECT_EQ(layout.bounds[i].xMax, pixel + c.ink * pixel);
        EXPECT_EQ(layout.advances[i], pixel + c.ink * pixel);
    }
    // The space, the wide letters and the hyphen keep the full cell.
    for (char32_t c : std::u32string(U" ИЖW-")) {
        EXPECT_EQ(layout.advances[indexOf(*title, c)], cell) << std::hex << unsigned(c);
    }
}

TEST_F(Fonts, TitleCapitalsStandInsideTheLineHeight)
{
    const auto& layout = *title->font.layout;
    for (char32_t c : std::u32string(U"QUINDORRAРЕКОРД")) {
        const swf::Rect& b = layout.bounds[indexOf(*title, c)];
        // y grows downward, so the top of a capital is bounded by the negative ascent and its
        // bottom by the descent.
        EXPECT_GE(b.yMin, -int(layout.ascent)) << std::hex << unsigned(c);
        EXPECT_LE(b.yMax, int(layout.descent)) << std::hex << unsigned(c);
    }
}

TEST_F(Fonts, MetricsAndHintsAreInEmUnits)
{
    struct Case {
        const EmbeddedFont* font;
        uint16_t ascent, descent;
        int16_t leading;
        uint8_t hint;
    };
    const Case cases[] = {
        { splash.get(), 18534, 4342, 2396, 1 },
        { ebrima.get(), 22098, 5140, 6758, 0 },
        { title.get(), 11141, 3195, -6144, 2 },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.font->font.id);
        ASSERT_TRUE(c.font->font.layout);
        EXPECT_EQ(c.font->font.layout->ascent, c.ascent);
        EXPECT_EQ(c.font->font.layout->descent, c.descent);
        EXPECT_EQ(c.font->font.layout->leading, c.leading);
        EXPECT_EQ(c.font->zones.csmTableHint, c.hint);
        // The zone and name records must carry the id of their own font.
        EXPECT_EQ(c.font->zones.fontId, c.font->font.id);
        EXPECT_EQ(c.font->name.fontId, c.font->font.id);
    }
}

TEST_F(Fonts, EveryGlyphIsClosedAndMeasured)
{
    for (const EmbeddedFont* font : all()) {
        const auto& f = font->font;
        SCOPED_TRACE(f.id);
        EXPECT_TRUE(std::is_sorted(f.codes.begin(), f.codes.end()));
        // The glyph, advance, bounds and zone lists all run parallel to codes.
        ASSERT_EQ(f.glyphs.size(), f.codes.size());
        ASSERT_EQ(f.layout->advances.size(), f.codes.size());
        ASSERT_EQ(f.layout->bounds.size(), f.codes.size());
        ASSERT_EQ(font->zones.zones.size(), f.codes.size());
        for (size_t i = 0; i < f.codes.size(); ++i) {
            const auto& glyph = f.glyphs[i];
            SCOPED_TRACE(f.codes[i]);
            EXPECT_TRUE(fonttest::contoursClose(glyph));
            EXPECT_EQ(f.layout->bounds[i], moviec::recordBounds(glyph));
            // A glyph with no records must have a default zone.
            if (glyph.empty()) {
                EXPECT_EQ(font->zones.zones[i], swf::AlignZone {});
                continue;
            }
            // The first record must be a style change that sets fill0 to 0 and fill1 to 1.
            // std::get throws if the first record is of another kind, and gtest reports that as a
            // failure.
            const auto first = std::get<swf::StyleChange>(*glyph.begin());
            EXPECT_EQ(first.fill0, 0u);
            EXPECT_EQ(first.fill1, 1u);
            EXPECT_GT(f.layout->advances[i], 0);
            EXPECT_TRUE(font->zones.zones[i].maskX && font->zones.zones[i].maskY);
            // The first zone range holds the glyph's width, converted by halfFloat.
            EXPECT_EQ(font->zones.zones[i].range[0],
                moviec::halfFloat(f.layout->bounds[i].xMax - f.layout->bounds[i].xMin));
        }
    }
}

// Overlapping contours (an accent set into its letter) would leave holes
// where the renderer fills by the even-odd rule.
TEST_F(Fonts, GlyphsFillTheSameByEitherRule)
{
    constexpr int size = 40;
    for (const EmbeddedFont* font : all()) {
        const auto& f = font->font;
        for (size_t i = 0; i < f.codes.size(); ++i) {
            // Each glyph is drawn at 40 pixels to the EM on an 80 by 80 surface, offset by 20 and
            // 40. The coverages under the even-odd and winding rules must match exactly.
            const double scale = size / swf::kEmUnits;
            const auto evenOdd = fonttest::coverage(
                f.glyphs[i], 2 * size, 2 * size, scale, size / 2, size, CAIRO_FILL_RULE_EVEN_ODD);
            const auto winding = fonttest::coverage(
                f.glyphs[i], 2 * size, 2 * size, scale, size / 2, size, CAIRO_FILL_RULE_WINDING);
            EXPECT_EQ(evenOdd, winding) << "font " << f.id << " U+" << std::hex << f.codes[i];
        }
    }
}

} // namespace
