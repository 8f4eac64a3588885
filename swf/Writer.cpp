#include "swf/Writer.h"

#include "swf/BitWriter.h"
#include "swf/RecordReader.h"
#include "swf/RecordWriter.h"
#include "swf/TagCode.h"
#include "swf/Zlib.h"

#include <stdexcept>

namespace swf {

namespace {

void writeTag(BitWriter& out, TagCode code, const BitWriter& body)
{
    size_t length = body.size();
    bool longHeader = length >= 0x3F || code == TagCode::DefineBitsLossless2 || code == TagCode::DefineSound;
    uint16_t shifted = static_cast<uint16_t>(static_cast<uint16_t>(code) << 6);
    if (longHeader) {
        if (length > UINT32_MAX)
            throw std::invalid_argument("tag longer than 4 GB");
        out.u16(shifted | 0x3F);
        out.u32(static_cast<uint32_t>(length));
    } else {
        out.u16(static_cast<uint16_t>(shifted | length));
    }
    out.bytes(body.data());
}

void checkSize(size_t size, size_t expected, const char* what)
{
    if (size != expected)
        throw std::invalid_argument(std::string(what) + ": " + std::to_string(size) + " entries for "
                                    + std::to_string(expected) + " glyphs");
}

uint16_t count16(size_t count, const char* what)
{
    if (count > 0xFFFF)
        throw std::invalid_argument(std::string("too many ") + what);
    return static_cast<uint16_t>(count);
}

void write(BitWriter& out, const FileAttributes& tag)
{
    BitWriter w;
    w.u32(tag.flags);
    writeTag(out, TagCode::FileAttributes, w);
}

void write(BitWriter& out, const Metadata& tag)
{
    BitWriter w;
    w.string(tag.xml);
    writeTag(out, TagCode::Metadata, w);
}

void write(BitWriter& out, const SetBackgroundColor& tag)
{
    BitWriter w;
    writeRGB(w, tag.color);
    writeTag(out, TagCode::SetBackgroundColor, w);
}

void write(BitWriter& out, const DefineSceneAndFrameLabelData& tag)
{
    BitWriter w;
    for (const auto* list : {&tag.scenes, &tag.frameLabels}) {
        w.encodedU32(static_cast<uint32_t>(list->size()));
        for (const auto& entry : *list) {
            w.encodedU32(entry.frame);
            w.string(entry.name);
        }
    }
    writeTag(out, TagCode::DefineSceneAndFrameLabelData, w);
}

void write(BitWriter& out, const DoABC& tag)
{
    BitWriter w;
    w.u32(tag.flags);
    w.string(tag.name);
    w.bytes(tag.data);
    writeTag(out, TagCode::DoABC, w);
}

void write(BitWriter& out, const SymbolClass& tag)
{
    BitWriter w;
    w.u16(count16(tag.symbols.size(), "symbols"));
    for (const auto& [id, name] : tag.symbols) {
        w.u16(id);
        w.string(name);
    }
    writeTag(out, TagCode::SymbolClass, w);
}

void write(BitWriter& out, const DefineShape& tag)
{
    static const TagCode codes[] = {TagCode::DefineShape, TagCode::DefineShape2, TagCode::DefineShape3};
    if (tag.version < 1 || tag.version > 3)
        throw std::invalid_argument("DefineShape version " + std::to_string(tag.version));
    BitWriter w;
    w.u16(tag.id);
    writeRect(w, tag.bounds);
    writeStyles(w, tag.styles, tag.version);
    writeShapeRecords(w, tag.records, tag.version, tag.styles);
    writeTag(out, codes[tag.version - 1], w);
}

void write(BitWriter& out, const DefineBitsLossless& tag)
{
    size_t pixels = size_t{tag.width} * tag.height;
    if (tag.argb.size() != pixels)
        throw std::invalid_argument("bitmap " + std::to_string(tag.id) + " has "
                                    + std::to_string(tag.argb.size()) + " of its " + std::to_string(pixels)
                                    + " pixels");
    std::vector<uint8_t> bytes;
    bytes.reserve(pixels * 4);
    for (uint32_t argb : tag.argb)
        for (int shift : {24, 16, 8, 0})
            bytes.push_back(static_cast<uint8_t>(argb >> shift));
    BitWriter w;
    w.u16(tag.id);
    w.u8(5);  // 32-bit ARGB
    w.u16(tag.width);
    w.u16(tag.height);
    w.bytes(deflate(bytes));
    writeTag(out, TagCode::DefineBitsLossless2, w);
}

void write(BitWriter& out, const DefineSound& tag)
{
    BitWriter w;
    w.u16(tag.id);
    w.ub(tag.format, 4);
    w.ub(tag.rate, 2);
    w.ub(tag.is16Bit, 1);
    w.ub(tag.stereo, 1);
    w.u32(tag.sampleCount);
    w.bytes(tag.data);
    writeTag(out, TagCode::DefineSound, w);
}

void writeFontLayout(BitWriter& w, const FontLayout& layout, size_t glyphs)
{
    checkSize(layout.advances.size(), glyphs, "font advances");
    checkSize(layout.bounds.size(), glyphs, "font bounds");
    w.u16(layout.ascent);
    w.u16(layout.descent);
    w.s16(layout.leading);
    for (int16_t advance : layout.advances)
        w.s16(advance);
    for (const Rect& bounds : layout.bounds)
        writeRect(w, bounds);
    w.u16(count16(layout.kerning.size(), "kerning records"));
    for (const KerningRecord& k : layout.kerning) {
        w.u16(k.code1);
        w.u16(k.code2);
        w.s16(k.adjustment);
    }
}

void write(BitWriter& out, const DefineFont3& tag)
{
    size_t glyphs = count16(tag.glyphs.size(), "glyphs");
    checkSize(tag.codes.size(), glyphs, "font codes");
    if (tag.name.size() > 0xFF)
        throw std::invalid_argument("font name longer than 255 bytes");

    Styles glyphStyles;
    glyphStyles.fills.resize(1);
    BitWriter shapes;
    std::vector<size_t> offsets;  // within `shapes`
    for (const auto& glyph : tag.glyphs) {
        offsets.push_back(shapes.size());
        writeShapeRecords(shapes, glyph, kGlyphShape, glyphStyles);
    }
    offsets.push_back(shapes.size());
    // Offsets count from the start of the offset table, which ends with the code table's offset.
    bool wideOffsets = (glyphs + 1) * 2 + shapes.size() > 0xFFFF;
    size_t tableSize = (glyphs + 1) * (wideOffsets ? 4 : 2);

    BitWriter w;
    w.u16(tag.id);
    w.ub(tag.layout.has_value(), 1);
    w.ub(tag.shiftJIS, 1);
    w.ub(tag.smallText, 1);
    w.ub(tag.ansi, 1);
    w.ub(wideOffsets, 1);
    w.ub(1, 1);  // wide codes
    w.ub(tag.italic, 1);
    w.ub(tag.bold, 1);
    w.u8(tag.languageCode);
    w.u8(static_cast<uint8_t>(tag.name.size()));
    w.bytes({reinterpret_cast<const uint8_t*>(tag.name.data()), tag.name.size()});
    w.u16(static_cast<uint16_t>(glyphs));
    for (size_t offset : offsets) {
        if (wideOffsets)
            w.u32(static_cast<uint32_t>(tableSize + offset));
        else
            w.u16(static_cast<uint16_t>(tableSize + offset));
    }
    w.bytes(shapes.data());
    for (uint16_t code : tag.codes)
        w.u16(code);
    if (tag.layout)
        writeFontLayout(w, *tag.layout, glyphs);
    writeTag(out, TagCode::DefineFont3, w);
}

void write(BitWriter& out, const DefineFontAlignZones& tag)
{
    BitWriter w;
    w.u16(tag.fontId);
    w.ub(tag.csmTableHint, 2);
    w.ub(0, 6);
    for (const AlignZone& zone : tag.zones) {
        w.u8(2);
        for (int i = 0; i < 2; ++i) {
            w.float16Bits(zone.alignmentCoordinate[i]);
            w.float16Bits(zone.range[i]);
        }
        w.ub(0, 6);
        w.ub(zone.maskY, 1);
        w.ub(zone.maskX, 1);
    }
    writeTag(out, TagCode::DefineFontAlignZones, w);
}

void write(BitWriter& out, const DefineFontName& tag)
{
    BitWriter w;
    w.u16(tag.fontId);
    w.string(tag.name);
    w.string(tag.copyright);
    writeTag(out, TagCode::DefineFontName, w);
}

void write(BitWriter& out, const DefineEditText& tag)
{
    BitWriter w;
    w.u16(tag.id);
    writeRect(w, tag.bounds);
    for (bool flag : {tag.initialText.has_value(), tag.wordWrap, tag.multiline, tag.password, tag.readOnly,
                      tag.color.has_value(), tag.maxLength.has_value(), tag.fontId.has_value(),
                      false /* font class */, tag.autoSize, tag.layout.has_value(), tag.noSelect, tag.border,
                      tag.wasStatic, tag.html, tag.useOutlines})
        w.ub(flag, 1);
    if (tag.fontId) {
        w.u16(*tag.fontId);
        w.u16(tag.fontHeight);
    }
    if (tag.color)
        writeRGBA(w, *tag.color);
    if (tag.maxLength)
        w.u16(*tag.maxLength);
    if (tag.layout) {
        w.u8(static_cast<uint8_t>(tag.layout->align));
        w.u16(tag.layout->leftMargin);
        w.u16(tag.layout->rightMargin);
        w.u16(tag.layout->indent);
        w.s16(tag.layout->leading);
    }
    w.string(tag.variableName);
    if (tag.initialText)
        w.string(*tag.initialText);
    writeTag(out, TagCode::DefineEditText, w);
}

void write(BitWriter& out, const CSMTextSettings& tag)
{
    BitWriter w;
    w.u16(tag.textId);
    w.ub(tag.useFlashType, 2);
    w.ub(tag.gridFit, 3);
    w.ub(0, 3);
    w.f32(tag.thickness);
    w.f32(tag.sharpness);
    w.u8(0);
    writeTag(out, TagCode::CSMTextSettings, w);
}

void write(BitWriter& out, const PlaceObject2& tag)
{
    BitWriter w;
    w.ub(0, 1);  // clip actions
    w.ub(tag.clipDepth.has_value(), 1);
    w.ub(tag.name.has_value(), 1);
    w.ub(tag.ratio.has_value(), 1);
    w.ub(0, 1);  // colour transform
    w.ub(tag.matrix.has_value(), 1);
    w.ub(tag.characterId.has_value(), 1);
    w.ub(tag.move, 1);
    w.u16(tag.depth);
    if (tag.characterId)
        w.u16(*tag.characterId);
    if (tag.matrix)
        writeMatrix(w, *tag.matrix);
    if (tag.ratio)
        w.u16(*tag.ratio);
    if (tag.name)
        w.string(*tag.name);
    if (tag.clipDepth)
        w.u16(*tag.clipDepth);
    writeTag(out, TagCode::PlaceObject2, w);
}

void write(BitWriter& out, const RemoveObject2& tag)
{
    BitWriter w;
    w.u16(tag.depth);
    writeTag(out, TagCode::RemoveObject2, w);
}

void write(BitWriter& out, const FrameLabel& tag)
{
    BitWriter w;
    w.string(tag.name);
    writeTag(out, TagCode::FrameLabel, w);
}

void write(BitWriter& out, const ShowFrame&) { writeTag(out, TagCode::ShowFrame, BitWriter{}); }

void write(BitWriter& out, const SoundStreamHead& tag)
{
    if (tag.version != 1 && tag.version != 2)
        throw std::invalid_argument("SoundStreamHead version " + std::to_string(tag.version));
    BitWriter w;
    w.u8(tag.playbackFormat);
    w.u8(tag.streamFormat);
    w.u16(tag.sampleCount);
    if (tag.streamFormat >> 4 == 2)  // MP3
        w.s16(tag.latencySeek.value_or(0));
    writeTag(out, tag.version == 1 ? TagCode::SoundStreamHead : TagCode::SoundStreamHead2, w);
}

void write(BitWriter& out, const DefineSprite& tag)
{
    BitWriter w;
    w.u16(tag.id);
    w.u16(tag.frameCount);
    for (const ControlTag& control : tag.tags)
        std::visit([&](const auto& t) { write(w, t); }, control);
    writeTag(w, TagCode::End, BitWriter{});
    writeTag(out, TagCode::DefineSprite, w);
}

}  // namespace

std::vector<uint8_t> writeMovie(const Movie& movie)
{
    BitWriter tags;
    for (const Tag& tag : movie.tags)
        std::visit([&](const auto& t) { write(tags, t); }, tag);
    writeTag(tags, TagCode::End, BitWriter{});

    BitWriter header;
    header.bytes(std::vector<uint8_t>{'F', 'W', 'S'});
    header.u8(movie.header.version);
    header.u32(0);  // file length, filled in below
    writeRect(header, movie.header.frameSize);
    header.fixed8(movie.header.frameRate);
    header.u16(movie.header.frameCount);

    std::vector<uint8_t> file = header.data();
    file.insert(file.end(), tags.data().begin(), tags.data().end());
    if (file.size() > UINT32_MAX)
        throw std::invalid_argument("movie longer than 4 GB");
    for (int i = 0; i < 4; ++i)
        file[4 + i] = static_cast<uint8_t>(file.size() >> (8 * i));
    return file;
}

}  // namespace swf
