#pragma once

// The in-memory form of a movie: its tags in file order, as the format names
// them, plus an index of characters and timelines for whoever plays it.
// Units are the format's own: coordinates in twips (1/20 px), scales in 16.16
// fixed point, frame rate in 8.8 fixed point. Fields that a writer can derive
// (bit widths, lengths, "has" flags of optional members) are not stored.

#include <cstddef>
#include <cstdint>
#include <initializer_list>
#include <iterator>
#include <map>
#include <optional>
#include <string>
#include <variant>
#include <vector>

namespace swf {

constexpr int kTwipsPerPixel = 20;

struct Rect {
    int32_t xMin = 0, xMax = 0, yMin = 0, yMax = 0;
    bool operator==(const Rect&) const = default;
};

struct RGBA {
    uint8_t r = 0, g = 0, b = 0, a = 255;
    bool operator==(const RGBA&) const = default;
};

// 2x3 affine matrix. Scale and rotate/skew are 16.16 fixed point; absent
// means identity for that pair. Translation is in twips.
struct Matrix {
    std::optional<std::pair<int32_t, int32_t>> scale; // scaleX, scaleY
    std::optional<std::pair<int32_t, int32_t>> rotateSkew; // rotateSkew0, rotateSkew1
    int32_t translateX = 0, translateY = 0;
    bool operator==(const Matrix&) const = default;

    double a() const { return scale ? scale->first / 65536.0 : 1.0; }
    double d() const { return scale ? scale->second / 65536.0 : 1.0; }
    double b() const { return rotateSkew ? rotateSkew->first / 65536.0 : 0.0; }
    double c() const { return rotateSkew ? rotateSkew->second / 65536.0 : 0.0; }
};

// ---- shapes ---------------------------------------------------------------

enum class FillType : uint8_t {
    Solid = 0x00,
    RepeatingBitmap = 0x40,
    ClippedBitmap = 0x41,
    NonSmoothedRepeatingBitmap = 0x42,
    NonSmoothedClippedBitmap = 0x43,
};

inline bool isBitmapFill(FillType t)
{
    return (static_cast<uint8_t>(t) & 0x40) != 0;
}
inline bool isSmoothed(FillType t)
{
    return (static_cast<uint8_t>(t) & 0x02) == 0;
}
inline bool isClipped(FillType t)
{
    return (static_cast<uint8_t>(t) & 0x01) != 0;
}

struct FillStyle {
    FillType type = FillType::Solid;
    RGBA color; // Solid
    uint16_t bitmapId = 0; // bitmap fills
    Matrix matrix; // bitmap fills: bitmap pixels to shape twips
    bool operator==(const FillStyle&) const = default;
};

struct LineStyle {
    uint16_t width = 0; // twips
    RGBA color;
    bool operator==(const LineStyle&) const = default;
};

struct Styles {
    std::vector<FillStyle> fills;
    std::vector<LineStyle> lines;
    bool operator==(const Styles&) const = default;
};

// Style indices are 1-based into the current style arrays; 0 means none.
struct StyleChange {
    std::optional<std::pair<int32_t, int32_t>> moveTo; // absolute, twips
    std::optional<uint32_t> fill0, fill1, line;
    std::optional<Styles> newStyles; // DefineShape2 and later
    bool operator==(const StyleChange&) const = default;
};

struct StraightEdge {
    int32_t dx = 0, dy = 0;
    bool operator==(const StraightEdge&) const = default;
};

struct CurvedEdge {
    int32_t controlDx = 0, controlDy = 0, anchorDx = 0, anchorDy = 0;
    bool operator==(const CurvedEdge&) const = default;
};

using ShapeRecord = std::variant<StyleChange, StraightEdge, CurvedEdge>;

// A shape's or a glyph's records, packed into 32-bit words: each record is a
// word saying what it is and which members follow, then those members, one
// word each; the style arrays that style changes bring are kept beside them.
// An edge takes 12 or 20 bytes, where a ShapeRecord takes the room of the
// largest style change. Reading gives each record back as a ShapeRecord.
class ShapeRecords {
public:
    class Iterator {
    public:
        using iterator_category = std::input_iterator_tag;
        using value_type = ShapeRecord;
        using difference_type = std::ptrdiff_t;
        using pointer = void;
        using reference = ShapeRecord;
        Iterator() = default;
        ShapeRecord operator*() const;
        Iterator& operator++();
        Iterator operator++(int);
        bool operator==(const Iterator&) const = default;

    private:
        friend class ShapeRecords;
        Iterator(const ShapeRecords* records, size_t word)
            : records_(records)
            , word_(word)
        {
        }
        const ShapeRecords* records_ = nullptr;
        size_t word_ = 0;
    };

    ShapeRecords() = default;
    ShapeRecords(std::initializer_list<ShapeRecord> records);
    // A list of records converts as readily as a braced one.
    ShapeRecords(const std::vector<ShapeRecord>& records);

    void push_back(const ShapeRecord& record);
    // Gives back the room that growing one record at a time left over.
    void shrink_to_fit();
    size_t size() const { return count_; }
    bool empty() const { return count_ == 0; }
    Iterator begin() const { return { this, 0 }; }
    Iterator end() const { return { this, words_.size() }; }
    // The style arrays the style changes bring, in record order; they stay
    // where they are while the records live.
    const std::vector<Styles>& styleArrays() const { return styles_; }

    bool operator==(const ShapeRecords&) const = default;

private:
    std::vector<uint32_t> words_;
    std::vector<Styles> styles_;
    uint32_t count_ = 0;
};

struct DefineShape {
    uint16_t id = 0;
    int version = 1; // 1, 2 or 3 (DefineShape, DefineShape2, DefineShape3)
    Rect bounds;
    Styles styles;
    ShapeRecords records;
    bool operator==(const DefineShape&) const = default;
};

// ---- bitmaps and sounds ---------------------------------------------------

// DefineBitsLossless2, format 5: premultiplied ARGB, one native 0xAARRGGBB
// word per pixel, rows top to bottom without padding, which is also how Cairo
// lays out an ARGB32 image, so a renderer can draw from these pixels as they
// are. Stored decoded; the writer compresses.
struct DefineBitsLossless {
    uint16_t id = 0;
    uint16_t width = 0, height = 0;
    std::vector<uint32_t> argb;
    bool operator==(const DefineBitsLossless&) const = default;
};

struct DefineSound {
    uint16_t id = 0;
    uint8_t format = 2; // 2 = MP3
    uint8_t rate = 3; // 0 = 5.5 kHz ... 3 = 44.1 kHz
    bool is16Bit = true;
    bool stereo = true;
    uint32_t sampleCount = 0;
    std::vector<uint8_t> data; // for MP3: SeekSamples (SI16), then the MP3 frames
    bool operator==(const DefineSound&) const = default;
};

// ---- fonts and text ---------------------------------------------------------

struct KerningRecord {
    uint16_t code1 = 0, code2 = 0;
    int16_t adjustment = 0;
    bool operator==(const KerningRecord&) const = default;
};

struct FontLayout {
    uint16_t ascent = 0, descent = 0; // in EM units of 1024 * 20
    int16_t leading = 0;
    std::vector<int16_t> advances;
    std::vector<Rect> bounds;
    std::vector<KerningRecord> kerning;
    bool operator==(const FontLayout&) const = default;
};

// Font units to the em in DefineFont3 outlines and in FontLayout metrics.
constexpr double kEmUnits = 20480;

// DefineFont3: glyph outlines in an EM square of kEmUnits; each glyph is
// filled with its fill style 1 (the glyph records carry no style arrays).
struct DefineFont3 {
    uint16_t id = 0;
    bool shiftJIS = false, smallText = false, ansi = false, italic = false, bold = false;
    uint8_t languageCode = 0;
    std::string name; // raw bytes as stored
    std::vector<ShapeRecords> glyphs;
    std::vector<uint16_t> codes; // UCS-2, ascending, one per glyph
    std::optional<FontLayout> layout;
    bool operator==(const DefineFont3&) const = default;
};

struct AlignZone {
    // Each value is a half-precision float, kept as its raw bits.
    uint16_t alignmentCoordinate[2] = { 0, 0 };
    uint16_t range[2] = { 0, 0 };
    bool maskX = false, maskY = false;
    bool operator==(const AlignZone&) const = default;
};

struct DefineFontAlignZones {
    uint16_t fontId = 0;
    uint8_t csmTableHint = 0; // 0 thin, 1 medium, 2 thick
    std::vector<AlignZone> zones; // one per glyph
    bool operator==(const DefineFontAlignZones&) const = default;
};

struct DefineFontName {
    uint16_t fontId = 0;
    std::string name, copyright;
    bool operator==(const DefineFontName&) const = default;
};

enum class TextAlign : uint8_t { Left = 0, Right = 1, Center = 2, Justify = 3 };

struct DefineEditText {
    uint16_t id = 0;
    Rect bounds;
    bool wordWrap = false, multiline = false, password = false, readOnly = false;
    bool autoSize = false, noSelect = false, border = false, wasStatic = false;
    bool html = false, useOutlines = false;
    std::optional<uint16_t> fontId;
    uint16_t fontHeight = 0; // twips
    std::optional<RGBA> color;
    std::optional<uint16_t> maxLength;
    struct Layout {
        TextAlign align = TextAlign::Left;
        uint16_t leftMargin = 0, rightMargin = 0, indent = 0;
        int16_t leading = 0; // twips
        bool operator==(const Layout&) const = default;
    };
    std::optional<Layout> layout;
    std::string variableName;
    std::optional<std::string> initialText;
    bool operator==(const DefineEditText&) const = default;
};

struct CSMTextSettings {
    uint16_t textId = 0;
    uint8_t useFlashType = 0; // 1 = advanced anti-aliasing
    uint8_t gridFit = 0; // 0 none, 1 pixel, 2 subpixel
    float thickness = 0, sharpness = 0;
    bool operator==(const CSMTextSettings&) const = default;
};

// ---- control tags -----------------------------------------------------------

struct PlaceObject2 {
    uint16_t depth = 0;
    bool move = false;
    std::optional<uint16_t> characterId;
    std::optional<Matrix> matrix;
    std::optional<uint16_t> ratio;
    std::optional<std::string> name;
    std::optional<uint16_t> clipDepth;
    bool operator==(const PlaceObject2&) const = default;
};

struct RemoveObject2 {
    uint16_t depth = 0;
    bool operator==(const RemoveObject2&) const = default;
};

struct FrameLabel {
    std::string name;
    bool operator==(const FrameLabel&) const = default;
};

struct ShowFrame {
    bool operator==(const ShowFrame&) const = default;
};

// SoundStreamHead (version 1) or SoundStreamHead2 (version 2). The two
// format bytes are kept as stored; latencySeek is present only for MP3.
struct SoundStreamHead {
    int version = 2;
    uint8_t playbackFormat = 0;
    uint8_t streamFormat = 0;
    uint16_t sampleCount = 0;
    std::optional<int16_t> latencySeek;
    bool operator==(const SoundStreamHead&) const = default;
};

using ControlTag = std::variant<PlaceObject2, RemoveObject2, FrameLabel, ShowFrame, SoundStreamHead>;

struct DefineSprite {
    uint16_t id = 0;
    uint16_t frameCount = 0;
    std::vector<ControlTag> tags; // without the closing End tag
    bool operator==(const DefineSprite&) const = default;
};

// ---- file-level tags --------------------------------------------------------

struct FileAttributes {
    uint32_t flags = 0;
    bool operator==(const FileAttributes&) const = default;
};

struct Metadata {
    std::string xml;
    bool operator==(const Metadata&) const = default;
};

struct SetBackgroundColor {
    RGBA color; // alpha unused
    bool operator==(const SetBackgroundColor&) const = default;
};

struct DefineSceneAndFrameLabelData {
    struct Entry {
        uint32_t frame = 0;
        std::string name;
        bool operator==(const Entry&) const = default;
    };
    std::vector<Entry> scenes, frameLabels;
    bool operator==(const DefineSceneAndFrameLabelData&) const = default;
};

struct DoABC {
    uint32_t flags = 0;
    std::string name;
    std::vector<uint8_t> data;
    bool operator==(const DoABC&) const = default;
};

struct SymbolClass {
    std::vector<std::pair<uint16_t, std::string>> symbols;
    bool operator==(const SymbolClass&) const = default;
};

using Tag = std::variant<FileAttributes, Metadata, SetBackgroundColor, DefineSceneAndFrameLabelData, DoABC,
    SymbolClass, DefineShape, DefineBitsLossless, DefineSound, DefineFont3, DefineFontAlignZones,
    DefineFontName, DefineEditText, CSMTextSettings, DefineSprite, PlaceObject2, RemoveObject2, FrameLabel,
    ShowFrame, SoundStreamHead>;

struct Header {
    uint8_t version = 11;
    Rect frameSize;
    uint16_t frameRate = 0x1800; // 8.8 fixed point
    uint16_t frameCount = 0;
    bool operator==(const Header&) const = default;
};

// ---- timelines for playing ----------------------------------------------------

// One frame of a timeline: its control tags in order (ShowFrame excluded) and
// its label, if any.
struct Frame {
    std::vector<const ControlTag*> tags;
    std::optional<std::string> label;
};

using Timeline = std::vector<Frame>;

// Builds frames from a control-tag list; a trailing run of tags without a
// ShowFrame does not make a frame.
Timeline buildTimeline(const std::vector<ControlTag>& tags);

struct Movie {
    Header header;
    std::vector<Tag> tags; // file order, without the closing End tag

    bool operator==(const Movie& o) const { return header == o.header && tags == o.tags; }
};

// An index over a movie's characters, built once after reading. Pointers
// stay valid while the movie lives and its tag list is not changed.
class Library {
public:
    explicit Library(const Movie& movie);
    // It keeps pointers into the movie: a temporary would leave them dangling.
    explicit Library(const Movie&& movie) = delete;
    // The main timeline points into the library's own list of control tags:
    // a copy would point into the original's.
    Library(const Library&) = delete;
    Library& operator=(const Library&) = delete;

    const Movie& movie() const { return *movie_; }
    const DefineShape* shape(uint16_t id) const;
    const DefineSprite* sprite(uint16_t id) const;
    const DefineEditText* editText(uint16_t id) const;
    const DefineFont3* font(uint16_t id) const;
    const DefineFontAlignZones* alignZones(uint16_t fontId) const;
    const DefineBitsLossless* bitmap(uint16_t id) const;
    const DefineSound* sound(uint16_t id) const;
    const CSMTextSettings* textSettings(uint16_t textId) const;
    // Class bound to a character by SymbolClass; 0 is the main timeline.
    const std::string* className(uint16_t id) const;
    const std::map<uint16_t, std::string>& classNames() const { return classNames_; }
    // Main timeline, including labels from DefineSceneAndFrameLabelData.
    const Timeline& mainTimeline() const { return main_; }
    const Timeline& spriteTimeline(uint16_t id) const;
    RGBA backgroundColor() const { return background_; }

private:
    const Movie* movie_;
    std::map<uint16_t, const Tag*> characters_;
    std::map<uint16_t, const DefineFontAlignZones*> zones_;
    std::map<uint16_t, const CSMTextSettings*> textSettings_;
    std::map<uint16_t, std::string> classNames_;
    std::vector<ControlTag> mainTags_;
    Timeline main_;
    std::map<uint16_t, Timeline> sprites_;
    RGBA background_ { 255, 255, 255, 255 };
};

} // namespace swf
