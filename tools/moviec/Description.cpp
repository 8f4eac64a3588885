/*
 * Reads the movie's XML description into a Description, failing on anything malformed or
 * unexpected. parseDescription lets pugixml build a document and checks every element and
 * attribute against a fixed list before reading any value. It then reads the header, metadata,
 * digest, shop path, characters and main timeline through small readers that each take a node and
 * an attribute name. Every problem is thrown as a DescriptionError through fail, and
 * loadDescription puts the file's path in front of the message.
 */
#include "tools/moviec/Description.h"

#include <pugixml.hpp>

#include <charconv>
#include <fstream>
#include <map>
#include <set>
#include <sstream>

namespace moviec {

namespace {

// Marked noreturn so readers can end on it without a return value; a message reads like "<text> at
// byte 412: missing attribute 'id'".
[[noreturn]] void fail(const pugi::xml_node& node, const std::string& problem)
{
    throw DescriptionError(
        "<" + std::string(node.name()) + "> at byte " + std::to_string(node.offset_debug()) + ": " + problem);
}

// Splits on single space characters only and skips empty pieces, so "1  2 " gives {"1", "2"}; tabs
// and newlines stay inside a word. The views point into text, which must outlive them.
std::vector<std::string_view> words(std::string_view text)
{
    std::vector<std::string_view> result;
    for (size_t start = 0; start < text.size();) {
        size_t end = text.find(' ', start);
        if (end == std::string_view::npos)
            end = text.size();
        if (end > start)
            result.push_back(text.substr(start, end - start));
        start = end + 1;
    }
    return result;
}

// A present but empty attribute counts as given and yields an empty view, which then fails in any
// number or colour reader. The view points into the document, so callers copy what they keep.
std::string_view required(const pugi::xml_node& node, const char* name)
{
    pugi::xml_attribute attribute = node.attribute(name);
    if (!attribute)
        fail(node, std::string("missing attribute '") + name + "'");
    return attribute.value();
}

// The whole text must be one number: from_chars takes no leading whitespace or '+', and a leftover
// tail such as "12px" fails the end check.
double number(const pugi::xml_node& node, const char* name, std::string_view text)
{
    double value = 0;
    auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
    if (error != std::errc() || end != text.data() + text.size())
        fail(node, std::string("attribute '") + name + "' is not a number: '" + std::string(text) + "'");
    return value;
}

double number(const pugi::xml_node& node, const char* name)
{
    return number(node, name, required(node, name));
}

// Range is checked by from_chars itself: "70000" read as uint16_t reports out of range, and an
// unsigned Int rejects a minus sign. Only base 16 drops an optional "0x" prefix, so "0x10" gives
// 16.
template <class Int> Int integer(const pugi::xml_node& node, const char* name, int base = 10)
{
    std::string_view text = required(node, name);
    if (base == 16 && text.starts_with("0x"))
        text.remove_prefix(2);
    Int value = 0;
    auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value, base);
    if (error != std::errc() || end != text.data() + text.size())
        fail(node,
            std::string("attribute '") + name + "' is not a whole number in range: '" + std::string(text)
                + "'");
    return value;
}

// Exactly two numbers separated by spaces, "3 4.5" giving {3, 4.5}; errors in either half are
// reported under the attribute's own name.
std::pair<double, double> pair(const pugi::xml_node& node, const char* name)
{
    auto parts = words(required(node, name));
    if (parts.size() != 2)
        fail(node, std::string("attribute '") + name + "' needs two numbers");
    return { number(node, name, parts[0]), number(node, name, parts[1]) };
}

Interval interval(const pugi::xml_node& node, const char* name)
{
    auto [from, to] = pair(node, name);
    return { from, to };
}

// Accepts seven or nine characters starting with '#', the rest all hex digits. A six-digit colour
// gets opaque alpha appended: "#102030" parses to 0x102030, shifts to 0x102030ff and splits into r
// 0x10, g 0x20, b 0x30, a 0xff.
swf::RGBA color(const pugi::xml_node& node, std::string_view text)
{
    bool ok = text.size() == 7 || text.size() == 9;
    uint32_t value = 0;
    if (ok && text.front() == '#') {
        auto [end, error] = std::from_chars(text.data() + 1, text.data() + text.size(), value, 16);
        ok = error == std::errc() && end == text.data() + text.size();
    } else {
        ok = false;
    }
    if (!ok)
        fail(node, "not a colour (#rrggbb or #rrggbbaa): '" + std::string(text) + "'");
    if (text.size() == 7)
        value = value << 8 | 0xff;
    return { uint8_t(value >> 24), uint8_t(value >> 16), uint8_t(value >> 8), uint8_t(value) };
}

swf::RGBA color(const pugi::xml_node& node, const char* name)
{
    return color(node, required(node, name));
}

// An absent attribute reads as the empty string and so as no; anything other than yes, no or empty
// fails.
bool yes(const pugi::xml_node& node, const char* name)
{
    std::string_view text = node.attribute(name).value();
    if (text.empty() || text == "no")
        return false;
    if (text == "yes")
        return true;
    fail(node, std::string("attribute '") + name + "' must be yes or no");
}

void expectName(const pugi::xml_node& node, std::string_view name)
{
    if (std::string_view(node.name()) != name)
        fail(node, "expected <" + std::string(name) + ">");
}

// The attributes each element may carry. Anything else is most likely a
// typo, which would otherwise leave a value silently at its default.
const std::map<std::string_view, std::set<std::string_view>> kAttributes = {
    { "movie", { "version", "width", "height", "rate", "background", "scene", "file-attributes" } },
    { "metadata", { "tool", "created", "modified", "document" } },
    { "code", { "digest" } },
    { "shop", { "path" } },
    { "characters", {} },
    { "sound", { "id", "what", "file", "class" } },
    { "font", { "id", "what", "face" } },
    { "bitmap", { "id", "what" } },
    { "shape", { "id", "what" } },
    { "layer", {} },
    { "rect", { "x", "y", "fill", "line" } },
    { "picture", { "bitmap" } },
    { "art", { "lettering", "fill" } },
    { "text", { "id", "what", "font", "size", "color", "align", "x", "y", "leading", "grid", "flags" } },
    { "line", { "link" } },
    { "sprite", { "id", "what", "class", "frames" } },
    { "timeline", { "class", "frames" } },
    { "frame", { "n", "what", "label" } },
    { "place", { "depth", "character", "move", "x", "y", "scale", "name" } },
    { "remove", { "depth" } },
};

// Recurses over every element below node before any value is read, so an unknown element or a
// misspelled attribute fails even where no reader would look at it. Non-element children such as
// text are not checked here.
void checkAttributes(const pugi::xml_node& node)
{
    auto known = kAttributes.find(node.name());
    if (known == kAttributes.end())
        fail(node, "unknown element");
    for (pugi::xml_attribute attribute : node.attributes())
        if (!known->second.contains(attribute.name()))
            fail(node, "unknown attribute '" + std::string(attribute.name()) + "'");
    for (pugi::xml_node child : node.children())
        if (child.type() == pugi::node_element)
            checkAttributes(child);
}

// ---- shapes ----

Figure figure(const pugi::xml_node& node)
{
    std::string_view kind = node.name();
    if (kind == "rect") {
        RectFigure rect { .x = interval(node, "x"), .y = interval(node, "y") };
        if (node.attribute("fill"))
            rect.fill = color(node, "fill");
        // The line attribute is a width and a colour, as in "2 #000000"; errors in the width are
        // reported under the name 'line'.
        if (node.attribute("line")) {
            auto parts = words(node.attribute("line").value());
            if (parts.size() != 2)
                fail(node, "attribute 'line' needs a width and a colour");
            rect.line = Stroke { number(node, "line", parts[0]), color(node, parts[1]) };
        }
        if (!rect.fill && !rect.line)
            fail(node, "a rectangle needs a fill, a line or both");
        return rect;
    }
    if (kind == "picture")
        return PictureFigure { integer<uint16_t>(node, "bitmap") };
    if (kind == "art")
        return ArtFigure { std::string(required(node, "lettering")), color(node, "fill") };
    fail(node, "expected <rect>, <picture> or <art>");
}

// Every child becomes one figure in file order; a non-blank text child has no element name and so
// fails in figure. A parent with no children fails.
std::vector<Figure> figures(const pugi::xml_node& parent)
{
    std::vector<Figure> result;
    for (pugi::xml_node node : parent.children())
        result.push_back(figure(node));
    if (result.empty())
        fail(parent, "draws nothing");
    return result;
}

ShapeDef shape(const pugi::xml_node& node)
{
    ShapeDef shape { .id = integer<uint16_t>(node, "id") };
    // If any child is a <layer>, all children must be layers and each gives one figure list;
    // otherwise the children themselves form a single layer, so <shape><rect/><art/></shape>
    // yields one layer of two figures.
    if (node.child("layer")) {
        for (pugi::xml_node layer : node.children()) {
            expectName(layer, "layer");
            shape.layers.push_back(figures(layer));
        }
    } else {
        shape.layers.push_back(figures(node));
    }
    return shape;
}

// ---- text fields ----

swf::TextAlign align(const pugi::xml_node& node)
{
    std::string_view text = required(node, "align");
    if (text == "left")
        return swf::TextAlign::Left;
    if (text == "right")
        return swf::TextAlign::Right;
    if (text == "center")
        return swf::TextAlign::Center;
    if (text == "justify")
        return swf::TextAlign::Justify;
    fail(node, "attribute 'align' must be left, right, center or justify");
}

void flags(const pugi::xml_node& node, TextDef& text)
{
    bool kindGiven = false;
    // One of static or dynamic is required, and the last one given wins, so "dynamic static" makes
    // wasStatic true. The other flags only switch their field on, so repeating them changes
    // nothing.
    for (std::string_view flag : words(required(node, "flags"))) {
        if (flag == "static" || flag == "dynamic") {
            kindGiven = true;
            text.wasStatic = flag == "static";
        } else if (flag == "html") {
            text.html = true;
        } else if (flag == "multiline") {
            text.multiline = true;
        } else if (flag == "wordwrap") {
            text.wordWrap = true;
        } else if (flag == "readonly") {
            text.readOnly = true;
        } else if (flag == "noselect") {
            text.noSelect = true;
        } else if (flag == "outlines") {
            text.useOutlines = true;
        } else {
            fail(node, "unknown text flag '" + std::string(flag) + "'");
        }
    }
    if (!kindGiven)
        fail(node, "flags need 'static' or 'dynamic'");
}

TextDef text(const pugi::xml_node& node)
{
    TextDef text { .id = integer<uint16_t>(node, "id"),
        .fontId = integer<uint16_t>(node, "font"),
        .size = number(node, "size"),
        .color = color(node, "color"),
        .align = align(node),
        .x = interval(node, "x"),
        .y = interval(node, "y"),
        .leading = number(node, "leading") };
    std::string_view grid = required(node, "grid");
    if (grid != "pixel" && grid != "subpixel")
        fail(node, "attribute 'grid' must be pixel or subpixel");
    text.pixelGrid = grid == "pixel";
    flags(node, text);
    // Every child must be a <line>; its text content is kept as it stands, and link may be absent,
    // empty or shop, only shop marking it as a link.
    for (pugi::xml_node line : node.children()) {
        expectName(line, "line");
        std::string_view link = line.attribute("link").value();
        if (!link.empty() && link != "shop")
            fail(line, "the only link is 'shop'");
        text.lines.push_back({ line.child_value(), link == "shop" });
    }
    if (text.lines.empty())
        fail(node, "a text field needs at least one <line>");
    return text;
}

// ---- timelines ----

Place place(const pugi::xml_node& node)
{
    Place place { .depth = integer<uint16_t>(node, "depth"),
        .character = integer<uint16_t>(node, "character"),
        .move = yes(node, "move"),
        .name = node.attribute("name").value() };
    // If either x or y is given both are read, so a lone x fails as a missing y. Only a move may
    // leave the position out.
    if (node.attribute("x") || node.attribute("y"))
        place.position = { number(node, "x"), number(node, "y") };
    else if (!place.move)
        fail(node, "a new placement needs x and y");
    // One number scales both axes alike, "0.8" giving {0.8, 0.8}; two give x then y; any other
    // count fails inside pair. Without the attribute the scale stays {1, 1}.
    if (node.attribute("scale")) {
        auto parts = words(node.attribute("scale").value());
        if (parts.size() == 1)
            place.scale = { number(node, "scale", parts[0]), number(node, "scale", parts[0]) };
        else
            place.scale = pair(node, "scale");
    }
    return place;
}

TimelineDef timeline(const pugi::xml_node& node)
{
    TimelineDef timeline { .frameCount = integer<int>(node, "frames"),
        .className = node.attribute("class").value() };
    int previous = 0;
    for (pugi::xml_node frameNode : node.children()) {
        expectName(frameNode, "frame");
        FrameDef frame { .number = integer<int>(frameNode, "n") };
        // previous starts at 0, so numbers must rise strictly from at least 1 up to frameCount:
        // with frames="3", n 1 then 3 passes, while 2 then 2, or a 4, fails. Frames left out are
        // simply not stored.
        if (frame.number <= previous || frame.number > timeline.frameCount)
            fail(frameNode, "frame numbers must ascend within 1 to " + std::to_string(timeline.frameCount));
        previous = frame.number;
        if (frameNode.attribute("label"))
            frame.label = frameNode.attribute("label").value();
        for (pugi::xml_node item : frameNode.children()) {
            if (std::string_view(item.name()) == "remove")
                frame.items.push_back(Remove { integer<uint16_t>(item, "depth") });
            else if (std::string_view(item.name()) == "place")
                frame.items.push_back(place(item));
            else
                fail(item, "expected <place> or <remove>");
        }
        timeline.frames.push_back(std::move(frame));
    }
    return timeline;
}

// The element name picks the alternative; a sprite reads its own frames and class through
// timeline, just like the main timeline.
CharacterDef character(const pugi::xml_node& node)
{
    std::string_view kind = node.name();
    if (kind == "sound")
        return SoundDef { integer<uint16_t>(node, "id"), std::string(required(node, "file")),
            std::string(required(node, "class")) };
    if (kind == "font")
        return FontDef { integer<uint16_t>(node, "id"), std::string(required(node, "face")) };
    if (kind == "bitmap")
        return BitmapDef { integer<uint16_t>(node, "id") };
    if (kind == "shape")
        return shape(node);
    if (kind == "text")
        return text(node);
    if (kind == "sprite")
        return SpriteDef { integer<uint16_t>(node, "id"), timeline(node) };
    fail(node, "unknown kind of character");
}

// The digest attribute holds exactly twenty space-separated hex words, each parsed into one byte;
// a word above ff fails as out of range for uint8_t.
std::array<uint8_t, 20> digest(const pugi::xml_node& node)
{
    auto parts = words(required(node, "digest"));
    std::array<uint8_t, 20> bytes {};
    if (parts.size() != bytes.size())
        fail(node, "the digest needs 20 bytes");
    for (size_t i = 0; i < bytes.size(); ++i) {
        auto [end, error] = std::from_chars(parts[i].data(), parts[i].data() + parts[i].size(), bytes[i], 16);
        if (error != std::errc() || end != parts[i].data() + parts[i].size())
            fail(node, "the digest's bytes are two hex digits each");
    }
    return bytes;
}

} // namespace

uint16_t characterId(const CharacterDef& character)
{
    return std::visit([](const auto& c) { return c.id; }, character);
}

Description parseDescription(std::string_view xml)
{
    pugi::xml_document document;
    // load_buffer parses a copy of the bytes, so xml need not outlive the document; a failure
    // reports pugixml's own offset and description.
    pugi::xml_parse_result parsed = document.load_buffer(xml.data(), xml.size());
    if (!parsed)
        throw DescriptionError(
            "not well-formed XML at byte " + std::to_string(parsed.offset) + ": " + parsed.description());
    pugi::xml_node movie = document.document_element();
    expectName(movie, "movie");
    checkAttributes(movie);

    Description description { .version = integer<uint8_t>(movie, "version"),
        .width = number(movie, "width"),
        .height = number(movie, "height"),
        .frameRate = number(movie, "rate"),
        .background = color(movie, "background"),
        .scene = std::string(required(movie, "scene")),
        .fileAttributes = integer<uint32_t>(movie, "file-attributes", 16) };
    pugi::xml_node metadata = movie.child("metadata");
    if (!metadata)
        fail(movie, "missing <metadata>");
    description.metadata
        = { std::string(required(metadata, "tool")), std::string(required(metadata, "created")),
              std::string(required(metadata, "modified")), std::string(required(metadata, "document")) };
    if (!movie.child("code"))
        fail(movie, "missing <code>");
    description.digest = digest(movie.child("code"));
    if (!movie.child("shop"))
        fail(movie, "missing <shop>");
    // Assigning the view to the std::string copies it, which must happen before document goes out
    // of scope.
    description.shopPath = required(movie.child("shop"), "path");

    // A missing <characters> gives a null node with no children, leaving the list empty. Ids must
    // rise strictly and previousId starts at 0, so id 0 is rejected; 1, 2, 5 passes while 2, 2
    // fails.
    int previousId = 0;
    for (pugi::xml_node node : movie.child("characters").children()) {
        CharacterDef character = moviec::character(node);
        if (characterId(character) <= previousId)
            fail(node, "character ids must ascend");
        previousId = characterId(character);
        description.characters.push_back(std::move(character));
    }
    if (!movie.child("timeline"))
        fail(movie, "missing <timeline>");
    description.main = timeline(movie.child("timeline"));
    return description;
}

// Reads the whole file in binary mode and rethrows any parse error with the path in front, as in
// "movie.xml: <text> at byte 412: ...".
Description loadDescription(const std::filesystem::path& file)
{
    std::ifstream in(file, std::ios::binary);
    if (!in)
        throw DescriptionError(file.string() + ": cannot be read");
    std::ostringstream content;
    content << in.rdbuf();
    try {
        return parseDescription(content.str());
    } catch (const DescriptionError& error) {
        throw DescriptionError(file.string() + ": " + error.what());
    }
}

} // namespace moviec
