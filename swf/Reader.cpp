#include "swf/Reader.h"

#include "swf/BitReader.h"
#include "swf/DepthTracker.h"
#include "swf/RecordReader.h"
#include "swf/TagCode.h"
#include "swf/Zlib.h"

#include <fstream>
#include <iterator>
#include <map>
#include <set>

namespace swf {

namespace {

// Version 9 is the first with this game's kind of code; beyond 50 is garbage.
constexpr uint8_t kMinVersion = 9;
constexpr uint8_t kMaxVersion = 50;

// deflate spends at least two bits on a 258-byte match.
constexpr size_t kMaxInflateRatio = 1032;

enum class Kind { Shape, Bitmap, Sound, Font, EditText, Sprite };

std::string str(size_t n) { return std::to_string(n); }

struct TagHeader {
    uint16_t code;
    BitReader body;
};

class MovieReader {
public:
    explicit MovieReader(std::span<const uint8_t> file)
        : file_(file)
    {
    }

    Movie read();

private:
    TagHeader nextTag(BitReader& r, const std::string& prefix);
    void readTag(uint16_t code, BitReader& r, std::vector<Tag>& tags);
    std::optional<ControlTag> readControlTag(uint16_t code, BitReader& r, DepthTracker& depths,
                                             std::optional<uint16_t> sprite);

    void define(BitReader& r, uint16_t id, Kind kind);
    void require(BitReader& r, uint16_t id, std::optional<Kind> kind, const char* what);

    Header readHeader(BitReader& r);
    DefineSceneAndFrameLabelData readSceneAndFrameLabelData(BitReader& r);
    SymbolClass readSymbolClass(BitReader& r);
    DefineShape readDefineShape(BitReader& r, int version);
    DefineBitsLossless readDefineBitsLossless2(BitReader& r);
    DefineSound readDefineSound(BitReader& r);
    DefineFont3 readDefineFont3(BitReader& r);
    FontLayout readFontLayout(BitReader& r, size_t glyphs, bool wideCodes);
    DefineFontAlignZones readDefineFontAlignZones(BitReader& r);
    DefineFontName readDefineFontName(BitReader& r);
    DefineEditText readDefineEditText(BitReader& r);
    CSMTextSettings readCSMTextSettings(BitReader& r);
    DefineSprite readDefineSprite(BitReader& r);
    PlaceObject2 readPlaceObject2(BitReader& r, DepthTracker& depths, std::optional<uint16_t> sprite);
    SoundStreamHead readSoundStreamHead(BitReader& r, int version);

    std::span<const uint8_t> file_;
    std::map<uint16_t, Kind> characters_;
    std::set<uint16_t> bitmaps_;
    std::map<uint16_t, size_t> fontGlyphs_;
    DepthTracker mainDepths_;
};

Movie MovieReader::read()
{
    BitReader r(file_, 0, "header");
    Movie movie;
    movie.header = readHeader(r);
    r.setContext("file");
    while (true) {
        if (r.atEnd())
            r.fail("missing End tag");
        auto [code, body] = nextTag(r, "");
        if (code == static_cast<uint16_t>(TagCode::End)) {
            if (!r.atEnd())
                r.fail(str(r.remaining()) + " bytes after the End tag");
            return movie;
        }
        readTag(code, body, movie.tags);
        body.expectEnd();
    }
}

Header MovieReader::readHeader(BitReader& r)
{
    auto signature = r.bytes(3);
    std::string sig(signature.begin(), signature.end());
    if (sig == "CWS" || sig == "ZWS")
        r.fail("compressed movies (" + sig + ") are not supported");
    if (sig != "FWS")
        r.fail("not a movie (bad signature)");
    Header header;
    header.version = r.u8();
    if (header.version < kMinVersion || header.version > kMaxVersion)
        r.fail("version " + str(header.version) + " not supported");
    uint32_t length = r.u32();
    if (length != file_.size())
        r.fail("file length field says " + str(length) + " bytes but the file has " + str(file_.size()));
    header.frameSize = readRect(r);
    header.frameRate = r.fixed8();
    header.frameCount = r.u16();
    return header;
}

TagHeader MovieReader::nextTag(BitReader& r, const std::string& prefix)
{
    uint16_t codeAndLength = r.u16();
    uint16_t code = codeAndLength >> 6;
    size_t length = codeAndLength & 0x3F;
    if (length == 0x3F)
        length = r.u32();
    std::string name = prefix + tagName(code);
    if (length > r.remaining())
        r.fail(name + " of " + str(length) + " bytes runs past the end");
    size_t start = r.position();
    BitReader body = r.window(start, start + length);
    body.setContext(name);
    r.seek(start + length);
    return {code, std::move(body)};
}

void MovieReader::define(BitReader& r, uint16_t id, Kind kind)
{
    r.setContext(r.context() + " " + str(id));
    if (!characters_.emplace(id, kind).second)
        r.fail("character " + str(id) + " is already defined");
}

void MovieReader::require(BitReader& r, uint16_t id, std::optional<Kind> kind, const char* what)
{
    auto it = characters_.find(id);
    if (it == characters_.end() || (kind && it->second != *kind))
        r.fail(std::string(what) + " " + str(id) + " is not defined");
}

void MovieReader::readTag(uint16_t code, BitReader& r, std::vector<Tag>& tags)
{
    switch (static_cast<TagCode>(code)) {
    case TagCode::FileAttributes:
        tags.push_back(FileAttributes{r.u32()});
        return;
    case TagCode::Metadata:
        tags.push_back(Metadata{r.string()});
        return;
    case TagCode::SetBackgroundColor:
        tags.push_back(SetBackgroundColor{readRGB(r)});
        return;
    case TagCode::DefineSceneAndFrameLabelData:
        tags.push_back(readSceneAndFrameLabelData(r));
        return;
    case TagCode::DoABC: {
        DoABC abc;
        abc.flags = r.u32();
        abc.name = r.string();
        auto data = r.rest();
        abc.data.assign(data.begin(), data.end());
        tags.push_back(std::move(abc));
        return;
    }
    case TagCode::SymbolClass:
        tags.push_back(readSymbolClass(r));
        return;
    case TagCode::DefineShape:
        tags.push_back(readDefineShape(r, 1));
        return;
    case TagCode::DefineShape2:
        tags.push_back(readDefineShape(r, 2));
        return;
    case TagCode::DefineShape3:
        tags.push_back(readDefineShape(r, 3));
        return;
    case TagCode::DefineBitsLossless2:
        tags.push_back(readDefineBitsLossless2(r));
        return;
    case TagCode::DefineSound:
        tags.push_back(readDefineSound(r));
        return;
    case TagCode::DefineFont3:
        tags.push_back(readDefineFont3(r));
        return;
    case TagCode::DefineFontAlignZones:
        tags.push_back(readDefineFontAlignZones(r));
        return;
    case TagCode::DefineFontName:
        tags.push_back(readDefineFontName(r));
        return;
    case TagCode::DefineEditText:
        tags.push_back(readDefineEditText(r));
        return;
    case TagCode::CSMTextSettings:
        tags.push_back(readCSMTextSettings(r));
        return;
    case TagCode::DefineSprite:
        tags.push_back(readDefineSprite(r));
        return;
    default:
        if (auto control = readControlTag(code, r, mainDepths_, std::nullopt))
            tags.push_back(std::visit([](auto& t) -> Tag { return std::move(t); }, *control));
        else
            r.rest();  // a tag this game does not use
    }
}

std::optional<ControlTag> MovieReader::readControlTag(uint16_t code, BitReader& r, DepthTracker& depths,
                                                      std::optional<uint16_t> sprite)
{
    switch (static_cast<TagCode>(code)) {
    case TagCode::PlaceObject2:
        return readPlaceObject2(r, depths, sprite);
    case TagCode::RemoveObject2: {
        RemoveObject2 remove{r.u16()};
        depths.remove(r, remove.depth);
        return remove;
    }
    case TagCode::FrameLabel:
        return FrameLabel{r.string()};
    case TagCode::ShowFrame:
        return ShowFrame{};
    case TagCode::SoundStreamHead:
        return readSoundStreamHead(r, 1);
    case TagCode::SoundStreamHead2:
        return readSoundStreamHead(r, 2);
    default:
        return std::nullopt;
    }
}

DefineSceneAndFrameLabelData MovieReader::readSceneAndFrameLabelData(BitReader& r)
{
    DefineSceneAndFrameLabelData data;
    for (auto* list : {&data.scenes, &data.frameLabels}) {
        uint32_t count = r.encodedU32();
        if (count > r.remaining() / 2)  // a number and a terminator at least
            r.fail(str(count) + " entries do not fit in the tag");
        list->reserve(count);
        for (uint32_t i = 0; i < count; ++i) {
            uint32_t frame = r.encodedU32();
            list->push_back({frame, r.string()});
        }
    }
    return data;
}

SymbolClass MovieReader::readSymbolClass(BitReader& r)
{
    SymbolClass symbols;
    uint16_t count = r.u16();
    if (count > r.remaining() / 3)
        r.fail(str(count) + " symbols do not fit in the tag");
    symbols.symbols.reserve(count);
    for (uint16_t i = 0; i < count; ++i) {
        uint16_t id = r.u16();
        if (id != 0)  // 0 is the main timeline
            require(r, id, std::nullopt, "character");
        symbols.symbols.emplace_back(id, r.string());
    }
    return symbols;
}

DefineShape MovieReader::readDefineShape(BitReader& r, int version)
{
    DefineShape shape;
    shape.id = r.u16();
    define(r, shape.id, Kind::Shape);
    shape.version = version;
    shape.bounds = readRect(r);
    shape.styles = readStyles(r, version, bitmaps_);
    shape.records = readShapeRecords(r, version, shape.styles, bitmaps_);
    return shape;
}

DefineBitsLossless MovieReader::readDefineBitsLossless2(BitReader& r)
{
    DefineBitsLossless bitmap;
    bitmap.id = r.u16();
    define(r, bitmap.id, Kind::Bitmap);
    uint8_t format = r.u8();
    if (format != 5)
        r.fail("bitmap format " + str(format) + " not supported (only 5, 32-bit ARGB)");
    bitmap.width = r.u16();
    bitmap.height = r.u16();
    size_t pixels = size_t{bitmap.width} * bitmap.height;
    auto stream = r.rest();
    if (pixels * 4 > stream.size() * kMaxInflateRatio)
        r.fail(str(bitmap.width) + "x" + str(bitmap.height) + " pixels cannot come from " + str(stream.size())
               + " bytes of zlib data");
    auto bytes = inflateExactly(r, stream, pixels * 4);
    bitmap.argb.resize(pixels);
    for (size_t i = 0; i < pixels; ++i) {
        const uint8_t* p = &bytes[i * 4];
        bitmap.argb[i] = uint32_t{p[0]} << 24 | uint32_t{p[1]} << 16 | uint32_t{p[2]} << 8 | p[3];
    }
    bitmaps_.insert(bitmap.id);
    return bitmap;
}

DefineSound MovieReader::readDefineSound(BitReader& r)
{
    DefineSound sound;
    sound.id = r.u16();
    define(r, sound.id, Kind::Sound);
    sound.format = static_cast<uint8_t>(r.ub(4));
    sound.rate = static_cast<uint8_t>(r.ub(2));
    sound.is16Bit = r.ub(1);
    sound.stereo = r.ub(1);
    sound.sampleCount = r.u32();
    auto data = r.rest();
    sound.data.assign(data.begin(), data.end());
    return sound;
}

DefineFont3 MovieReader::readDefineFont3(BitReader& r)
{
    DefineFont3 font;
    font.id = r.u16();
    define(r, font.id, Kind::Font);
    bool hasLayout = r.ub(1);
    font.shiftJIS = r.ub(1);
    font.smallText = r.ub(1);
    font.ansi = r.ub(1);
    bool wideOffsets = r.ub(1);
    bool wideCodes = r.ub(1);
    font.italic = r.ub(1);
    font.bold = r.ub(1);
    font.languageCode = r.u8();
    auto name = r.bytes(r.u8());
    font.name.assign(name.begin(), name.end());

    size_t glyphs = r.u16();
    size_t offsetSize = wideOffsets ? 4 : 2;
    size_t tableStart = r.position();
    size_t tableSize = (glyphs + 1) * offsetSize;
    if (tableSize > r.remaining())
        r.fail(str(glyphs) + " glyphs need an offset table longer than the tag");
    std::vector<uint32_t> offsets(glyphs + 1);  // the last one is the code table's
    for (uint32_t& offset : offsets)
        offset = wideOffsets ? r.u32() : r.u16();

    Styles glyphStyles;
    glyphStyles.fills.resize(1);
    font.glyphs.reserve(glyphs);
    for (size_t i = 0; i < glyphs; ++i) {
        if (offsets[i] < tableSize || offsets[i] > offsets[i + 1])
            r.fail("glyph " + str(i) + " offset " + str(offsets[i]) + " out of order");
        BitReader glyph = r.window(tableStart + offsets[i], tableStart + offsets[i + 1]);
        glyph.setContext(r.context() + " glyph " + str(i));
        font.glyphs.push_back(readShapeRecords(glyph, kGlyphShape, glyphStyles, bitmaps_));
        glyph.expectEnd();
    }
    if (offsets[glyphs] < tableSize)
        r.fail("code table offset " + str(offsets[glyphs]) + " out of range");
    r.seek(tableStart + offsets[glyphs]);

    if (glyphs * (wideCodes ? 2 : 1) > r.remaining())
        r.fail("code table of " + str(glyphs) + " glyphs runs past the end");
    font.codes.reserve(glyphs);
    for (size_t i = 0; i < glyphs; ++i)
        font.codes.push_back(wideCodes ? r.u16() : r.u8());
    if (hasLayout)
        font.layout = readFontLayout(r, glyphs, wideCodes);
    fontGlyphs_[font.id] = glyphs;
    return font;
}

FontLayout MovieReader::readFontLayout(BitReader& r, size_t glyphs, bool wideCodes)
{
    FontLayout layout;
    layout.ascent = r.u16();
    layout.descent = r.u16();
    layout.leading = r.s16();
    if (glyphs * 3 > r.remaining())  // an advance and a one-byte rectangle each
        r.fail("layout of " + str(glyphs) + " glyphs runs past the end");
    layout.advances.reserve(glyphs);
    for (size_t i = 0; i < glyphs; ++i)
        layout.advances.push_back(r.s16());
    layout.bounds.reserve(glyphs);
    for (size_t i = 0; i < glyphs; ++i)
        layout.bounds.push_back(readRect(r));
    size_t kernings = r.u16();
    size_t kerningSize = wideCodes ? 6 : 4;
    if (kernings * kerningSize > r.remaining())
        r.fail(str(kernings) + " kerning records run past the end");
    layout.kerning.reserve(kernings);
    for (size_t i = 0; i < kernings; ++i) {
        KerningRecord k;
        k.code1 = wideCodes ? r.u16() : r.u8();
        k.code2 = wideCodes ? r.u16() : r.u8();
        k.adjustment = r.s16();
        layout.kerning.push_back(k);
    }
    return layout;
}

DefineFontAlignZones MovieReader::readDefineFontAlignZones(BitReader& r)
{
    DefineFontAlignZones zones;
    zones.fontId = r.u16();
    r.setContext(r.context() + " " + str(zones.fontId));
    require(r, zones.fontId, Kind::Font, "font");
    zones.csmTableHint = static_cast<uint8_t>(r.ub(2));
    r.align();
    while (!r.atEnd()) {
        uint8_t count = r.u8();
        if (count != 2)
            r.fail("zone record with " + str(count) + " entries instead of 2");
        AlignZone zone;
        for (int i = 0; i < 2; ++i) {
            zone.alignmentCoordinate[i] = r.float16Bits();
            zone.range[i] = r.float16Bits();
        }
        r.ub(6);
        zone.maskY = r.ub(1);
        zone.maskX = r.ub(1);
        zones.zones.push_back(zone);
    }
    if (zones.zones.size() != fontGlyphs_[zones.fontId])
        r.fail(str(zones.zones.size()) + " zones for a font of " + str(fontGlyphs_[zones.fontId])
               + " glyphs");
    return zones;
}

DefineFontName MovieReader::readDefineFontName(BitReader& r)
{
    DefineFontName name;
    name.fontId = r.u16();
    r.setContext(r.context() + " " + str(name.fontId));
    require(r, name.fontId, Kind::Font, "font");
    name.name = r.string();
    name.copyright = r.string();
    return name;
}

DefineEditText MovieReader::readDefineEditText(BitReader& r)
{
    DefineEditText text;
    text.id = r.u16();
    define(r, text.id, Kind::EditText);
    text.bounds = readRect(r);
    bool hasText = r.ub(1);
    text.wordWrap = r.ub(1);
    text.multiline = r.ub(1);
    text.password = r.ub(1);
    text.readOnly = r.ub(1);
    bool hasColor = r.ub(1);
    bool hasMaxLength = r.ub(1);
    bool hasFont = r.ub(1);
    bool hasFontClass = r.ub(1);
    text.autoSize = r.ub(1);
    bool hasLayout = r.ub(1);
    text.noSelect = r.ub(1);
    text.border = r.ub(1);
    text.wasStatic = r.ub(1);
    text.html = r.ub(1);
    text.useOutlines = r.ub(1);
    if (hasFontClass)
        r.fail("font class names are not supported");
    if (hasFont) {
        text.fontId = r.u16();
        require(r, *text.fontId, Kind::Font, "font");
        text.fontHeight = r.u16();
    }
    if (hasColor)
        text.color = readRGBA(r);
    if (hasMaxLength)
        text.maxLength = r.u16();
    if (hasLayout) {
        DefineEditText::Layout layout;
        uint8_t align = r.u8();
        if (align > 3)
            r.fail("alignment " + str(align) + " not supported");
        layout.align = static_cast<TextAlign>(align);
        layout.leftMargin = r.u16();
        layout.rightMargin = r.u16();
        layout.indent = r.u16();
        layout.leading = r.s16();
        text.layout = layout;
    }
    text.variableName = r.string();
    if (hasText)
        text.initialText = r.string();
    return text;
}

CSMTextSettings MovieReader::readCSMTextSettings(BitReader& r)
{
    CSMTextSettings settings;
    settings.textId = r.u16();
    r.setContext(r.context() + " " + str(settings.textId));
    require(r, settings.textId, Kind::EditText, "text field");
    settings.useFlashType = static_cast<uint8_t>(r.ub(2));
    settings.gridFit = static_cast<uint8_t>(r.ub(3));
    r.ub(3);
    settings.thickness = r.f32();
    settings.sharpness = r.f32();
    r.u8();
    return settings;
}

DefineSprite MovieReader::readDefineSprite(BitReader& r)
{
    DefineSprite sprite;
    sprite.id = r.u16();
    define(r, sprite.id, Kind::Sprite);
    sprite.frameCount = r.u16();
    DepthTracker depths;
    while (true) {
        if (r.atEnd())
            r.fail("missing End tag");
        auto [code, body] = nextTag(r, r.context() + ", ");
        if (code == static_cast<uint16_t>(TagCode::End)) {
            r.expectEnd();
            return sprite;
        }
        // Definitions and other tags have no place in a sprite; like a player, skip them.
        if (auto control = readControlTag(code, body, depths, sprite.id))
            sprite.tags.push_back(std::move(*control));
        else
            body.rest();
        body.expectEnd();
    }
}

PlaceObject2 MovieReader::readPlaceObject2(BitReader& r, DepthTracker& depths, std::optional<uint16_t> sprite)
{
    PlaceObject2 place;
    bool hasClipActions = r.ub(1);
    bool hasClipDepth = r.ub(1);
    bool hasName = r.ub(1);
    bool hasRatio = r.ub(1);
    bool hasColorTransform = r.ub(1);
    bool hasMatrix = r.ub(1);
    bool hasCharacter = r.ub(1);
    place.move = r.ub(1);
    if (hasClipActions)
        r.fail("clip actions are not supported");
    if (hasColorTransform)
        r.fail("colour transforms are not supported");
    place.depth = r.u16();
    if (hasCharacter) {
        uint16_t id = r.u16();
        if (id == sprite)
            r.fail("sprite " + str(id) + " places itself");
        auto it = characters_.find(id);
        if (it == characters_.end())
            r.fail("character " + str(id) + " is not defined");
        if (it->second != Kind::Shape && it->second != Kind::EditText && it->second != Kind::Sprite)
            r.fail("character " + str(id) + " cannot be placed");
        place.characterId = id;
    }
    if (hasMatrix)
        place.matrix = readMatrix(r);
    if (hasRatio)
        place.ratio = r.u16();
    if (hasName)
        place.name = r.string();
    if (hasClipDepth)
        place.clipDepth = r.u16();
    depths.place(r, place);
    return place;
}

SoundStreamHead MovieReader::readSoundStreamHead(BitReader& r, int version)
{
    SoundStreamHead head;
    head.version = version;
    head.playbackFormat = r.u8();
    head.streamFormat = r.u8();
    head.sampleCount = r.u16();
    if (head.streamFormat >> 4 == 2)  // MP3
        head.latencySeek = r.s16();
    return head;
}

}  // namespace

Movie readMovie(std::span<const uint8_t> bytes) { return MovieReader(bytes).read(); }

Movie readMovieFile(const std::filesystem::path& path)
{
    std::ifstream in(path, std::ios::binary);
    if (!in)
        throw ParseError(path.string() + ": cannot open");
    std::vector<uint8_t> bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    if (in.bad())
        throw ParseError(path.string() + ": cannot read");
    return readMovie(bytes);
}

}  // namespace swf
