#include "MovieUnderTest.h"

#include "tools/moviec/Fonts.h"

#include <gtest/gtest.h>
#include <pugixml.hpp>

#include <optional>
#include <string>

namespace moviec::testing {
namespace {

enum Flags : unsigned { Static = 1, Html = 2, Multiline = 4, WordWrap = 8, PixelGrid = 16 };

struct FieldCase {
    uint16_t id;
    uint16_t font;
    double size; // px
    swf::RGBA color;
    swf::TextAlign align;
    double left, right, top, bottom; // on the stage for screen fields, else around the label's position
    double originX, originY; // where the screen places the field
    unsigned flags;
    std::vector<std::string> lines; // as shown, without markup
};

constexpr swf::RGBA kGrey { 0x4d, 0x4d, 0x4d, 255 }, kBrown { 0xba, 0x77, 0x4f, 255 },
    kDark { 0x7d, 0x2a, 0x32, 255 }, kLight { 0xca, 0x93, 0x5b, 255 }, kContinue { 0xb9, 0x76, 0x4e, 255 };
constexpr auto kLeft = swf::TextAlign::Left, kCenter = swf::TextAlign::Center;
constexpr unsigned kStaticText = Static | Multiline, kStaticHtml = Static | Html | Multiline,
                   kDynamicHtml = Html | Multiline | WordWrap;

const FieldCase kFields[] = {
    { 6, 5, 54, kGrey, kCenter, 226.45, 793.15, 65.8, 138.15, 259.9, 67.8, kStaticHtml, {} },
    { 7, 5, 50, kGrey, kCenter, -51.15, 1012.75, 183.6, 576.3, 270.55, 185.6, kStaticHtml,
        { "", "Мышки", "Часы", "usb Хабы", "Кейсы для HDD", "Колонки" } },
    { 17, 16, 28, kBrown, kLeft, 492.05, 799.95, 508.5, 581.65, 494.05, 510.5, Html | PixelGrid, {} },
    { 20, 19, 70, kBrown, kCenter, -102, 282.1, -2, 57.6, 0, 0, kStaticText, { "Новая игра" } },
    { 22, 19, 70, kDark, kCenter, -102, 282.1, -2, 57.6, 0, 0, kStaticText, { "Новая игра" } },
    { 24, 19, 70, kContinue, kCenter, -102.15, 284.25, -2, 57.6, 0, 0, kStaticText, { "Продолжить" } },
    { 25, 19, 70, kDark, kCenter, -102.1, 283.2, -2, 57.6, 0, 0, kStaticText, { "Продолжить" } },
    { 27, 19, 115, kDark, kCenter, 97.75, 875.85, 46.55, 141.6, 142.95, 48.55, kStaticText, { "Quindorra" } },
    { 28, 19, 52, kBrown, kLeft, 321.95, 609.75, 508.75, 554.2, 323.95, 510.75, kStaticText, { "Рекорд:" } },
    { 29, 19, 115, kLight, kCenter, 95.75, 873.85, 44.5, 139.55, 140.95, 46.5, kStaticText, { "Quindorra" } },
    { 30, 16, 50, kBrown, kLeft, 187.9, 435.8, 0.7, 71.2, 189.9, 2.7, kDynamicHtml, { "234234" } },
    { 31, 19, 70, kBrown, kCenter, -102, 282.1, -2, 57.6, 0, 0, kStaticText, { "Меню" } },
    { 32, 19, 70, kDark, kCenter, -102, 282.1, -2, 57.6, 0, 0, kStaticText, { "Меню" } },
    { 54, 16, 50, kBrown, kLeft, 709.7, 957.55, 0.7, 71.2, 711.7, 2.7, kDynamicHtml, { "234234" } },
    { 56, 19, 45, kBrown, kCenter, -26.45, 414.3, -2, 113.3, 0, 0, kStaticText, { "", "", "" } },
    { 58, 19, 45, kBrown, kCenter, -26.55, 415.5, -2, 37.9, 0, 0, kStaticText, { "Верно!" } },
    { 59, 19, 45, kBrown, kCenter, -26.55, 415.5, -2, 37.9, 0, 0, kStaticText, { "Не верно =(" } },
    { 60, 19, 45, kBrown, kCenter, -26.55, 415.5, -2, 37.9, 0, 0, kStaticText, { "Новый уровень!" } },
    { 61, 19, 45, kBrown, kCenter, -26.55, 415.5, -2, 37.9, 0, 0, kStaticText, { "Новый рекорд!" } },
    { 63, 19, 85, kBrown, kLeft, 7.95, 266.55, 8.7, 80.1, 9.95, 10.7, kStaticText, { "оЧки:" } },
    { 64, 19, 85, kBrown, kLeft, 434.95, 753.1, 8.7, 80.1, 436.95, 10.7, kStaticText, { "Рекорд:" } },
};

void PrintTo(const FieldCase& c, std::ostream* out)
{
    *out << "text field " << c.id;
}

std::string fontName(uint16_t id)
{
    const swf::DefineFont3* font = movieUnderTest().library.font(id);
    std::string name = font ? font->name : "";
    return name.substr(0, name.find('\0'));
}

std::string hex(swf::RGBA c)
{
    char text[8];
    std::snprintf(text, sizeof text, "#%02x%02x%02x", c.r, c.g, c.b);
    return text;
}

// The field's HTML as paragraphs; each must repeat the field's own format.
std::vector<std::string> htmlLines(const FieldCase& c, const std::string& html, bool& linked)
{
    pugi::xml_document document;
    std::string wrapped = "<r>" + html + "</r>";
    EXPECT_TRUE(document.load_string(wrapped.c_str())) << html;
    std::vector<std::string> lines;
    linked = true;
    for (pugi::xml_node p : document.child("r").children()) {
        EXPECT_STREQ(p.name(), "p");
        EXPECT_STREQ(p.attribute("align").value(), c.align == kCenter ? "center" : "left");
        pugi::xml_node font = p.child("font");
        EXPECT_EQ(font.attribute("face").value(), fontName(c.font));
        EXPECT_EQ(font.attribute("size").as_double(), c.size);
        EXPECT_EQ(font.attribute("color").value(), hex(c.color));
        EXPECT_STREQ(font.attribute("letterSpacing").value(), "0");
        EXPECT_STREQ(font.attribute("kerning").value(), "1");
        if (pugi::xml_node link = font.child("a")) {
            EXPECT_STREQ(link.attribute("href").value(), "http://" QUINDORRA_SHOP_HOST "/index.php?i=mb");
            lines.push_back(link.child_value());
        } else {
            linked = false;
            lines.push_back(font.child_value());
        }
    }
    return lines;
}

std::vector<std::string> plainLines(const std::string& text)
{
    std::vector<std::string> lines;
    size_t start = 0;
    for (size_t end; (end = text.find('\r', start)) != std::string::npos; start = end + 1)
        lines.push_back(text.substr(start, end - start));
    EXPECT_EQ(start, text.size()) << "the text must end with a carriage return";
    return lines;
}

class TextFields : public ::testing::TestWithParam<FieldCase> { };

TEST_P(TextFields, HaveTheirFormatRectangleAndFlags)
{
    const FieldCase& c = GetParam();
    const swf::DefineEditText* field = movieUnderTest().library.editText(c.id);
    ASSERT_TRUE(field);
    EXPECT_EQ(field->fontId, c.font);
    EXPECT_EQ(field->fontHeight, tw(c.size));
    EXPECT_EQ(field->color, c.color);
    EXPECT_EQ(field->bounds.xMin, tw(c.left) - tw(c.originX));
    EXPECT_EQ(field->bounds.xMax, tw(c.right) - tw(c.originX));
    EXPECT_EQ(field->bounds.yMin, tw(c.top) - tw(c.originY));
    EXPECT_EQ(field->bounds.yMax, tw(c.bottom) - tw(c.originY));
    EXPECT_EQ(field->wasStatic, (c.flags & Static) != 0);
    EXPECT_EQ(field->html, (c.flags & Html) != 0);
    EXPECT_EQ(field->multiline, (c.flags & Multiline) != 0);
    EXPECT_EQ(field->wordWrap, (c.flags & WordWrap) != 0);
    EXPECT_TRUE(field->readOnly);
    EXPECT_TRUE(field->noSelect);
    EXPECT_TRUE(field->useOutlines);
    EXPECT_FALSE(field->border);
    EXPECT_FALSE(field->password);
    EXPECT_FALSE(field->autoSize);
    EXPECT_FALSE(field->maxLength);
    EXPECT_EQ(field->variableName, "");
    ASSERT_TRUE(field->layout);
    EXPECT_EQ(field->layout->align, c.align);
    EXPECT_EQ(field->layout->leftMargin, 0);
    EXPECT_EQ(field->layout->rightMargin, 0);
    EXPECT_EQ(field->layout->indent, 0);
    EXPECT_EQ(field->layout->leading, 40);

    const swf::CSMTextSettings* settings = movieUnderTest().library.textSettings(c.id);
    ASSERT_TRUE(settings);
    EXPECT_EQ(settings->useFlashType, 1);
    EXPECT_EQ(settings->gridFit, (c.flags & PixelGrid) ? 1 : 2);
    EXPECT_EQ(settings->thickness, 0);
    EXPECT_EQ(settings->sharpness, 0);
}

TEST_P(TextFields, HoldTheirText)
{
    const FieldCase& c = GetParam();
    const swf::DefineEditText* field = movieUnderTest().library.editText(c.id);
    ASSERT_TRUE(field);
    ASSERT_TRUE(field->initialText);
    bool linked = false;
    std::vector<std::string> lines
        = field->html ? htmlLines(c, *field->initialText, linked) : plainLines(*field->initialText);
    if (c.lines.empty()) { // the shop's address, or the menu's six-digit placeholder
        ASSERT_EQ(lines.size(), 1u);
        EXPECT_FALSE(lines[0].empty());
        if (c.id == 17) {
            EXPECT_EQ(lines[0].size(), 6u);
            EXPECT_EQ(lines[0].find_first_not_of("0123456789"), std::string::npos);
        }
    } else {
        ASSERT_EQ(lines.size(), c.lines.size());
        for (size_t i = 0; i < lines.size(); ++i) {
            if (c.lines[i].empty()) { // written for the game, not quoted
                EXPECT_FALSE(lines[i].empty());
            } else {
                EXPECT_EQ(lines[i], c.lines[i]);
            }
        }
    }
    // Every line of the splash is a link to the shop.
    if (c.font == 5) {
        EXPECT_TRUE(linked);
    }
}

std::u32string decoded(const std::string& utf8)
{
    std::u32string text;
    for (size_t i = 0; i < utf8.size();) {
        auto byte = static_cast<unsigned char>(utf8[i]);
        int length = byte < 0x80 ? 1 : byte < 0xe0 ? 2 : byte < 0xf0 ? 3 : 4;
        char32_t code = length == 1 ? byte : byte & (0x7f >> length);
        for (int k = 1; k < length; ++k)
            code = code << 6 | (static_cast<unsigned char>(utf8[i + k]) & 0x3f);
        text.push_back(code);
        i += length;
    }
    return text;
}

// Neither the labels nor the messages may run past their fields: the fields
// do not wrap, so a longer line would be cut off on screen.
TEST_P(TextFields, LinesFitTheirFieldsInTheirFont)
{
    const FieldCase& c = GetParam();
    const swf::DefineEditText* field = movieUnderTest().library.editText(c.id);
    const swf::DefineFont3* font = movieUnderTest().library.font(c.font);
    ASSERT_TRUE(field && font && font->layout);
    bool linked = false;
    std::vector<std::string> lines
        = field->html ? htmlLines(c, *field->initialText, linked) : plainLines(*field->initialText);
    double fieldWidth = (field->bounds.xMax - field->bounds.xMin) / 20.0;
    for (const std::string& line : lines) {
        double advance = 0;
        for (char32_t code : decoded(line)) {
            auto glyph = std::lower_bound(font->codes.begin(), font->codes.end(), code);
            ASSERT_TRUE(glyph != font->codes.end() && *glyph == code)
                << "font " << c.font << " lacks U+" << std::hex << static_cast<uint32_t>(code);
            advance += font->layout->advances[glyph - font->codes.begin()];
        }
        EXPECT_LE(advance / swf::kEmUnits * c.size, fieldWidth) << line;
    }
}

INSTANTIATE_TEST_SUITE_P(Movie, TextFields, ::testing::ValuesIn(kFields),
    [](const auto& info) { return "field" + std::to_string(info.param.id); });

TEST(TextFieldsOfTheMovie, AreExactlyThoseListed)
{
    std::vector<uint16_t> ids;
    for (const swf::Tag& tag : movieUnderTest().movie.tags)
        if (const auto* field = std::get_if<swf::DefineEditText>(&tag))
            ids.push_back(field->id);
    std::vector<uint16_t> listed;
    for (const FieldCase& c : kFields)
        listed.push_back(c.id);
    EXPECT_EQ(ids, listed);
}

// The splash font is cut to the splash texts, so they must use exactly the
// characters it holds.
TEST(TextFieldsOfTheMovie, SplashTextsUseExactlyTheSplashFontsCharacters)
{
    std::vector<std::string> shown;
    for (uint16_t id : { 6, 7 }) {
        const FieldCase& c
            = *std::find_if(std::begin(kFields), std::end(kFields), [&](auto& f) { return f.id == id; });
        bool linked = false;
        for (const std::string& line :
            htmlLines(c, *movieUnderTest().library.editText(id)->initialText, linked))
            shown.push_back(line);
    }
    std::u32string expected = U" .:ADHabefilnoprstu\u00a0ГКМХЧабвдежийклностшыя"; // ascending
    std::vector<char32_t> characters = charactersOf(shown);
    EXPECT_EQ(std::u32string(characters.begin(), characters.end()), expected);

    const swf::DefineFont3* font = movieUnderTest().library.font(5);
    ASSERT_TRUE(font);
    EXPECT_EQ(std::u32string(font->codes.begin(), font->codes.end()), expected);
}

TEST(FontsOfTheMovie, CarryLayoutAlignZonesAndNameRecords)
{
    struct FontCase {
        uint16_t id;
        size_t glyphs;
        uint8_t hint; // 0 thin, 1 medium, 2 thick
        std::string name;
    };
    const FontCase cases[] = { { 5, 42, 1, "" }, { 16, 1007, 0, "Ebrima" }, { 19, 284, 2, fontName(19) } };
    for (const FontCase& c : cases) {
        SCOPED_TRACE("font " + std::to_string(c.id));
        const swf::DefineFont3* font = movieUnderTest().library.font(c.id);
        ASSERT_TRUE(font);
        EXPECT_EQ(font->codes.size(), c.glyphs);
        EXPECT_EQ(fontName(c.id), c.name);
        ASSERT_TRUE(font->layout);
        EXPECT_EQ(font->layout->advances.size(), c.glyphs);
        const swf::DefineFontAlignZones* zones = movieUnderTest().library.alignZones(c.id);
        ASSERT_TRUE(zones);
        EXPECT_EQ(zones->csmTableHint, c.hint);
        EXPECT_EQ(zones->zones.size(), c.glyphs);
        size_t nameRecords = 0;
        for (const swf::Tag& tag : movieUnderTest().movie.tags)
            if (const auto* record = std::get_if<swf::DefineFontName>(&tag); record && record->fontId == c.id)
                ++nameRecords;
        EXPECT_EQ(nameRecords, 1u);
    }
}

} // namespace
} // namespace moviec::testing
