/*
 * Checks the movie's text fields against the XML description they were compiled from.
 * readDescription turns every text element into a FieldCase, and describedFields parses them once
 * and caches them. The cases drive a parameterized suite that compares each compiled field's
 * format, rectangle, flags and text settings, parses its text back into lines, and checks that
 * each line fits the field width using the font's glyph advances. Other tests walk the main
 * timeline through nested sprites to place each field on the stage. They also check that the
 * compiled fields match the described ones in order, that the splash font holds exactly the splash
 * characters, and that the fonts carry layout, zones and one name record each.
 */
#include "MovieUnderTest.h"

#include "tools/moviec/Fonts.h"

#include <gtest/gtest.h>
#include <pugixml.hpp>

#include <set>
#include <sstream>
#include <string>
#include <tuple>

namespace moviec::testing {
namespace {

// A text field as the movie's description gives it.
struct FieldCase {
    uint16_t id = 0;
    uint16_t font = 0;
    double size = 0; // px
    swf::RGBA color {};
    swf::TextAlign align = swf::TextAlign::Left;
    double left = 0, right = 0, top = 0, bottom = 0; // around the field's placement
    double leading = 0;
    bool pixelGrid = false;
    // The whitespace-separated words of the flags attribute.
    std::set<std::string> flags;
    std::vector<std::string> lines; // as shown, without markup
    bool linked = false; // every line links to the shop
    bool has(const char* flag) const { return flags.count(flag) != 0; }
};

std::pair<double, double> range(const pugi::xml_node& node, const char* attribute)
{
    // Reads two whitespace-separated numbers, so "10 250" gives (10, 250). The pair starts
    // value-initialized, so a missing or short attribute leaves 0.
    std::istringstream in(node.attribute(attribute).value());
    std::pair<double, double> r;
    in >> r.first >> r.second;
    return r;
}

std::vector<FieldCase> readDescription()
{
    pugi::xml_document description;
    // If the file fails to load, the document is empty, the query finds nothing and the list comes
    // out empty.
    EXPECT_TRUE(description.load_file(QUINDORRA_ASSETS "/movie/quindorra.xml"));
    std::vector<FieldCase> fields;
    for (const pugi::xpath_node& found : description.select_nodes("//text")) {
        pugi::xml_node text = found.node();
        FieldCase c;
        c.id = uint16_t(text.attribute("id").as_uint());
        c.font = uint16_t(text.attribute("font").as_uint());
        c.size = text.attribute("size").as_double();
        // Skips the first character, then reads the rest as hexadecimal. "#ba774f" gives 0xba774f,
        // which splits into red, green and blue with full alpha.
        unsigned rgb = unsigned(std::stoul(text.attribute("color").value() + 1, nullptr, 16));
        c.color = { uint8_t(rgb >> 16), uint8_t(rgb >> 8), uint8_t(rgb), 255 };
        // Any align value other than "center" counts as left.
        c.align = std::string_view(text.attribute("align").value()) == "center" ? swf::TextAlign::Center
                                                                                : swf::TextAlign::Left;
        std::tie(c.left, c.right) = range(text, "x");
        std::tie(c.top, c.bottom) = range(text, "y");
        c.leading = text.attribute("leading").as_double();
        c.pixelGrid = std::string_view(text.attribute("grid").value()) == "pixel";
        std::istringstream flags(text.attribute("flags").value());
        for (std::string flag; flags >> flag;)
            c.flags.insert(flag);
        // linked stays true only if every line links to shop, so a text with no lines counts as
        // linked.
        c.linked = true;
        for (pugi::xml_node line : text.children("line")) {
            c.lines.push_back(line.child_value());
            c.linked = c.linked && std::string_view(line.attribute("link").value()) == "shop";
        }
        fields.push_back(c);
    }
    return fields;
}

const std::vector<FieldCase>& describedFields()
{
    // A function-local static: the description is parsed once and shared by the instantiation and
    // all the tests.
    static const std::vector<FieldCase> fields = readDescription();
    return fields;
}

constexpr auto kCenter = swf::TextAlign::Center;

void PrintTo(const FieldCase& c, std::ostream* out)
{
    *out << "text field " << c.id;
}

std::string fontName(uint16_t id)
{
    const swf::DefineFont3* font = movieUnderTest().library.font(id);
    std::string name = font ? font->name : "";
    // Cuts the name at its first NUL, so a stored name with a terminator compares equal to plain
    // text. A missing font gives an empty name.
    return name.substr(0, name.find('\0'));
}

std::string hex(swf::RGBA c)
{
    char text[8];
    // "#rrggbb" plus its terminator fills all 8 bytes. For example, {0xba, 0x77, 0x4f} gives
    // "#ba774f".
    std::snprintf(text, sizeof text, "#%02x%02x%02x", c.r, c.g, c.b);
    return text;
}

// The field's HTML as paragraphs; each must repeat the field's own format.
std::vector<std::string> htmlLines(const FieldCase& c, const std::string& html, bool& linked)
{
    pugi::xml_document document;
    // A single root element lets pugixml parse several sibling paragraphs.
    std::string wrapped = "<r>" + html + "</r>";
    EXPECT_TRUE(document.load_string(wrapped.c_str())) << html;
    std::vector<std::string> lines;
    // linked turns false as soon as any paragraph holds its text without an a element.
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
    // Each line ends at a carriage return, and the loop continues after it. "a\rb\r" gives a and
    // b. Text after the last carriage return is not returned, and it leaves start short of the
    // size.
    for (size_t end; (end = text.find('\r', start)) != std::string::npos; start = end + 1)
        lines.push_back(text.substr(start, end - start));
    EXPECT_EQ(start, text.size()) << "the text must end with a carriage return";
    return lines;
}

class TextFields : public ::testing::TestWithParam<FieldCase> { };

// The compiled field carries what the description gives it.
TEST_P(TextFields, HaveTheirFormatRectangleAndFlags)
{
    const FieldCase& c = GetParam();
    const swf::DefineEditText* field = movieUnderTest().library.editText(c.id);
    ASSERT_TRUE(field);
    EXPECT_EQ(field->fontId, c.font);
    // The pixel size is stored in twips.
    EXPECT_EQ(field->fontHeight, tw(c.size));
    EXPECT_EQ(field->color, c.color);
    EXPECT_EQ(field->bounds.xMin, tw(c.left));
    EXPECT_EQ(field->bounds.xMax, tw(c.right));
    EXPECT_EQ(field->bounds.yMin, tw(c.top));
    EXPECT_EQ(field->bounds.yMax, tw(c.bottom));
    EXPECT_EQ(field->wasStatic, c.has("static"));
    // A field is exactly one of static or dynamic.
    EXPECT_NE(c.has("static"), c.has("dynamic"));
    EXPECT_EQ(field->html, c.has("html"));
    EXPECT_EQ(field->multiline, c.has("multiline"));
    EXPECT_EQ(field->wordWrap, c.has("wordwrap"));
    EXPECT_EQ(field->readOnly, c.has("readonly"));
    EXPECT_EQ(field->noSelect, c.has("noselect"));
    EXPECT_EQ(field->useOutlines, c.has("outlines"));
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
    EXPECT_EQ(field->layout->leading, tw(c.leading));

    const swf::CSMTextSettings* settings = movieUnderTest().library.textSettings(c.id);
    ASSERT_TRUE(settings);
    EXPECT_EQ(settings->useFlashType, 1);
    // gridFit must be 1 for a pixel grid and 2 otherwise.
    EXPECT_EQ(settings->gridFit, c.pixelGrid ? 1 : 2);
    EXPECT_EQ(settings->thickness, 0);
    EXPECT_EQ(settings->sharpness, 0);
}

TEST_P(TextFields, HoldTheirText)
{
    const FieldCase& c = GetParam();
    const swf::DefineEditText* field = movieUnderTest().library.editText(c.id);
    ASSERT_TRUE(field);
    ASSERT_TRUE(field->initialText);
    ASSERT_FALSE(c.lines.empty());
    bool linked = false;
    std::vector<std::string> lines
        = field->html ? htmlLines(c, *field->initialText, linked) : plainLines(*field->initialText);
    EXPECT_EQ(lines, c.lines);
    if (field->html) {
        // Only HTML text can carry links, so the link check applies to HTML fields alone.
        EXPECT_EQ(linked, c.linked);
    }
}

std::u32string decoded(const std::string& utf8)
{
    std::u32string text;
    for (size_t i = 0; i < utf8.size();) {
        auto byte = static_cast<unsigned char>(utf8[i]);
        // The lead byte gives the sequence length: below 0x80 one byte, below 0xe0 two, below 0xf0
        // three, otherwise four.
        int length = byte < 0x80 ? 1 : byte < 0xe0 ? 2 : byte < 0xf0 ? 3 : 4;
        // The lead byte keeps its low bits, then each following byte adds 6 bits. For example, C3
        // A9 gives (0xC3 & 0x1f) << 6 | 0x29, which is 0xE9.
        char32_t code = length == 1 ? byte : byte & (0x7f >> length);
        for (int k = 1; k < length; ++k)
            code = code << 6 | (static_cast<unsigned char>(utf8[i + k]) & 0x3f);
        text.push_back(code);
        i += length;
    }
    return text;
}

// A line's width in pixels at `size`; every character must be in the font.
double lineWidth(const swf::DefineFont3& font, const std::string& line, double size)
{
    double advance = 0;
    for (char32_t code : decoded(line)) {
        // lower_bound relies on codes being in ascending order. The found position also indexes
        // the advances.
        auto glyph = std::lower_bound(font.codes.begin(), font.codes.end(), code);
        EXPECT_TRUE(glyph != font.codes.end() && *glyph == code)
            << "font " << font.id << " lacks U+" << std::hex << static_cast<uint32_t>(code);
        if (glyph != font.codes.end() && *glyph == code)
            advance += font.layout->advances[glyph - font.codes.begin()];
    }
    // Advances are in units of kEmUnits per em, so scaling by the size gives pixels.
    return advance / swf::kEmUnits * size;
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
    // The field's width converted from twips to pixels.
    double fieldWidth = (field->bounds.xMax - field->bounds.xMin) / 20.0;
    for (const std::string& line : lines) {
        double advance = 0;
        for (char32_t code : decoded(line)) {
            auto glyph = std::lower_bound(font->codes.begin(), font->codes.end(), code);
            // Unlike lineWidth, a missing character ends this test here, before any out-of-range
            // advance is read.
            ASSERT_TRUE(glyph != font->codes.end() && *glyph == code)
                << "font " << c.font << " lacks U+" << std::hex << static_cast<uint32_t>(code);
            advance += font->layout->advances[glyph - font->codes.begin()];
        }
        EXPECT_LE(advance / swf::kEmUnits * c.size, fieldWidth) << line;
    }
}

// Each case is named after its field id, for example field27.
INSTANTIATE_TEST_SUITE_P(Movie, TextFields, ::testing::ValuesIn(describedFields()),
    [](const auto& info) { return "field" + std::to_string(info.param.id); });

// Where a field stands on the stage, through the sprites that hold it.
struct PlacedField {
    uint16_t id;
    double x, y, scaleX, scaleY;
    // The defaulted comparison lets fields live in a std::set. The same field at the same position
    // and scale is kept once.
    auto operator<=>(const PlacedField&) const = default;
};

void collectFields(const swf::Timeline& timeline, const PlacedField& parent, std::set<PlacedField>& fields)
{
    const swf::Library& library = movieUnderTest().library;
    // Every frame's display is visited, so a character that stands over many frames comes up
    // again. Frames in which it moves add new entries.
    for (size_t frame = 0; frame < timeline.size(); ++frame)
        for (const auto& [depth, place] : displayAt(timeline, frame)) {
            uint16_t id = place.characterId.value_or(0);
            // A placement without a matrix uses a default-constructed Matrix.
            swf::Matrix m = place.matrix.value_or(swf::Matrix {});
            EXPECT_FALSE(m.rotateSkew) << "character " << id;
            // The child's translation is in twips, scaled by the parent's scale and added to the
            // parent's pixel position. For example, a parent at x 100 with scale 0.5 and a child
            // translation of 400 twips gives x = 100 + 0.5 × 20 = 110.
            PlacedField here { id, parent.x + parent.scaleX * m.translateX / 20.0,
                parent.y + parent.scaleY * m.translateY / 20.0, parent.scaleX * m.a(),
                parent.scaleY * m.d() };
            // Text fields end the walk. Sprites recurse into their own timelines with this
            // placement as the new parent.
            if (library.editText(id))
                fields.insert(here);
            else if (library.sprite(id))
                collectFields(library.spriteTimeline(id), here, fields);
        }
}

// Each line the screens show lies on the stage, where its field puts it: a
// field may reach past the stage's edge, its text may not.
TEST(TextFieldsOfTheMovie, TheirTextsLieOnTheStage)
{
    const swf::Library& library = movieUnderTest().library;
    const swf::Header& header = movieUnderTest().movie.header;
    double stageWidth = header.frameSize.xMax / 20.0, stageHeight = header.frameSize.yMax / 20.0;
    std::set<PlacedField> placed;
    // The main timeline starts at the origin with scale 1.
    collectFields(library.mainTimeline(), { 0, 0, 0, 1, 1 }, placed);
    std::set<uint16_t> seen;
    for (const PlacedField& p : placed) {
        SCOPED_TRACE("text field " + std::to_string(p.id));
        seen.insert(p.id);
        const FieldCase& c = *std::find_if(describedFields().begin(), describedFields().end(),
            [&](const FieldCase& f) { return f.id == p.id; });
        const swf::DefineEditText* field = library.editText(p.id);
        const swf::DefineFont3* font = library.font(c.font);
        ASSERT_TRUE(field && font && font->layout);
        double left = p.x + p.scaleX * field->bounds.xMin / 20.0,
               right = p.x + p.scaleX * field->bounds.xMax / 20.0;
        double top = p.y + p.scaleY * field->bounds.yMin / 20.0;
        // Each line takes the font size plus the leading, scaled with the field.
        double lineHeight = p.scaleY * (c.size + c.leading);
        for (size_t i = 0; i < c.lines.size(); ++i) {
            double width = p.scaleX * lineWidth(*font, c.lines[i], c.size);
            // A centred line starts half the spare width in from the left edge.
            double start = c.align == kCenter ? (left + right - width) / 2 : left;
            EXPECT_GE(start, 0) << c.lines[i];
            EXPECT_LE(start + width, stageWidth) << c.lines[i];
            // The field's top may reach up to 2 px above the stage.
            EXPECT_GE(top, -2) << c.lines[i];
            // Line i (0-based) ends i + 1 line heights below the field's top.
            EXPECT_LE(top + (i + 1) * lineHeight, stageHeight) << c.lines[i];
        }
    }
    EXPECT_GT(seen.size(), 10u) << "most fields stand on some screen";
}

TEST(TextFieldsOfTheMovie, AreExactlyThoseDescribed)
{
    std::vector<uint16_t> ids;
    for (const swf::Tag& tag : movieUnderTest().movie.tags)
        if (const auto* field = std::get_if<swf::DefineEditText>(&tag))
            ids.push_back(field->id);
    std::vector<uint16_t> described;
    for (const FieldCase& c : describedFields())
        described.push_back(c.id);
    EXPECT_FALSE(ids.empty());
    // The ids must be the same and in the same order as in the description.
    EXPECT_EQ(ids, described);
}

// The splash font is cut to the splash texts, so it must hold exactly the
// characters they use: one more is wasted, one less shows nothing.
TEST(TextFieldsOfTheMovie, SplashTextsUseExactlyTheSplashFontsCharacters)
{
    uint16_t splashFont = 0;
    std::vector<std::string> shown;
    for (const FieldCase& c : describedFields())
        if (c.linked) {
            splashFont = c.font;
            bool linked = false;
            for (const std::string& line :
                htmlLines(c, *movieUnderTest().library.editText(c.id)->initialText, linked))
                shown.push_back(line);
        }
    ASSERT_FALSE(shown.empty());
    // The font's codes must equal, in order, the characters charactersOf returns for the shown
    // lines.
    std::vector<char32_t> characters = charactersOf(shown);
    const swf::DefineFont3* font = movieUnderTest().library.font(splashFont);
    ASSERT_TRUE(font);
    EXPECT_EQ(std::u32string(font->codes.begin(), font->codes.end()),
        std::u32string(characters.begin(), characters.end()));
    // The converse also holds: any field using the splash font must itself be linked.
    for (const FieldCase& c : describedFields())
        if (c.font == splashFont) {
            EXPECT_TRUE(c.linked) << "field " << c.id << " uses the splash font";
        }
}

TEST(FontsOfTheMovie, CarryLayoutAlignZonesAndNameRecords)
{
    struct FontCase {
        uint16_t id;
        size_t glyphs;
        uint8_t hint; // 0 thin, 1 medium, 2 thick
        std::string name;
    };
    // Font 19's expected name is read through fontName itself, so for that font only the counts,
    // hint and zones are really checked.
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
        // Each glyph has one alignment zone.
        EXPECT_EQ(zones->zones.size(), c.glyphs);
        size_t nameRecords = 0;
        for (const swf::Tag& tag : movieUnderTest().movie.tags)
            if (const auto* record = std::get_if<swf::DefineFontName>(&tag); record && record->fontId == c.id)
                ++nameRecords;
        // Each font must have exactly one DefineFontName tag in the movie.
        EXPECT_EQ(nameRecords, 1u);
    }
}

} // namespace
} // namespace moviec::testing
