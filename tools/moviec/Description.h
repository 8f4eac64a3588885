#pragma once

// The movie's description (assets/movie/quindorra.xml) as data: the header,
// the characters in id order and the main timeline. Values stay in the
// units the description is written in (pixels, scale factors, font sizes in
// pixels); the compiler converts them to the format's units.

#include "swf/Movie.h"

#include <array>
#include <cstdint>
#include <filesystem>
#include <optional>
#include <stdexcept>
#include <string>
#include <string_view>
#include <utility>
#include <variant>
#include <vector>

namespace moviec {

// A description that is not well formed or misses something; the message
// names the element and its byte offset in the file.
class DescriptionError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

struct Interval {
    double from = 0, to = 0; // px
};

struct Stroke {
    double width = 0; // px, centred on the edges
    swf::RGBA color;
};

// A rectangle path, filled, outlined or both.
struct RectFigure {
    Interval x, y;
    std::optional<swf::RGBA> fill;
    std::optional<Stroke> line;
};

// The picture's whole square, filled with the bitmap one pixel per pixel.
struct PictureFigure {
    uint16_t bitmapId = 0;
};

// Hand-drawn art (lettering and pictures) in one solid colour.
struct ArtFigure {
    std::string lettering;
    swf::RGBA fill;
};

using Figure = std::variant<RectFigure, PictureFigure, ArtFigure>;

// Every layer after the first starts with new style arrays, so it is drawn
// above everything before it.
struct ShapeDef {
    uint16_t id = 0;
    std::vector<std::vector<Figure>> layers;
};

// A picture from assets/pictures, found by its bitmap id.
struct BitmapDef {
    uint16_t id = 0;
};

struct SoundDef {
    uint16_t id = 0;
    std::string file; // relative to the assets directory
    std::string className;
};

struct FontDef {
    uint16_t id = 0;
    std::string face; // "splash", "ebrima" or "title"
};

struct TextLine {
    std::string text; // UTF-8
    bool link = false; // to the partner shop's page
};

struct TextDef {
    uint16_t id = 0;
    uint16_t fontId = 0;
    double size = 0; // px
    swf::RGBA color;
    swf::TextAlign align = swf::TextAlign::Left;
    Interval x, y; // the field's rectangle around its placement point
    double leading = 0; // px
    bool pixelGrid = false; // grid fitting by pixel instead of subpixel
    bool wasStatic = false, html = false, multiline = false, wordWrap = false;
    bool readOnly = false, noSelect = false, useOutlines = false;
    std::vector<TextLine> lines;
};

struct Remove {
    uint16_t depth = 0;
};

struct Place {
    uint16_t depth = 0;
    uint16_t character = 0;
    bool move = false; // replaces the character at the depth, keeping its matrix
    std::optional<std::pair<double, double>> position; // px; absent only for moves
    std::pair<double, double> scale { 1, 1 };
    std::string name;
};

using FrameItem = std::variant<Remove, Place>;

struct FrameDef {
    int number = 0; // 1-based
    std::optional<std::string> label;
    std::vector<FrameItem> items; // in file order
};

// Frames not listed are empty: the timeline just shows the frame.
struct TimelineDef {
    int frameCount = 0;
    std::string className;
    std::vector<FrameDef> frames; // ascending numbers
};

struct SpriteDef {
    uint16_t id = 0;
    TimelineDef timeline;
};

using CharacterDef = std::variant<SoundDef, FontDef, BitmapDef, ShapeDef, TextDef, SpriteDef>;

uint16_t characterId(const CharacterDef& character);

struct MetadataDef {
    std::string tool, created, modified, document;
};

struct Description {
    uint8_t version = 11;
    double width = 0, height = 0; // px
    double frameRate = 0; // frames a second
    swf::RGBA background;
    std::string scene;
    uint32_t fileAttributes = 0;
    MetadataDef metadata;
    std::array<uint8_t, 20> digest {};
    std::string shopPath; // path and query of the partner shop's page
    std::vector<CharacterDef> characters; // ascending ids
    TimelineDef main;
};

Description parseDescription(std::string_view xml);
Description loadDescription(const std::filesystem::path& file);

} // namespace moviec
