/*
 * Writes the text tags; each one builds its body in a fresh BitWriter and hands it to writeTag
 * with the tag's code. DefineFont3 first encodes every glyph into a separate buffer to learn the
 * glyph offsets and the total shape size. From those it chooses between 16- and 32-bit offsets. It
 * always writes 16-bit codes, so its code table and kerning records use two bytes per code. Field
 * orders match the ones readers in TextTagReader.cpp expect.
 */
#include "swf/TagWriter.h"

#include "swf/RecordReader.h"
#include "swf/RecordWriter.h"

#include <stdexcept>

namespace swf {

namespace {

// Throws std::invalid_argument when a per-glyph array's length differs from the glyph count.
void checkSize(size_t size, size_t expected, const char* what)
{
    if (size != expected)
        throw std::invalid_argument(std::string(what) + ": " + std::to_string(size) + " entries for "
            + std::to_string(expected) + " glyphs");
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
    // count16 throws past 0xFFFF kerning records.
    w.u16(count16(layout.kerning.size(), "kerning records"));
    for (const KerningRecord& k : layout.kerning) {
        // Codes are always UI16 because DefineFont3 is written with wide codes set.
        w.u16(k.code1);
        w.u16(k.code2);
        w.s16(k.adjustment);
    }
}

} // namespace

void write(BitWriter& out, const DefineFont3& tag)
{
    // count16 caps the glyphs at 0xFFFF, the largest count NumGlyphs can hold.
    size_t glyphs = count16(tag.glyphs.size(), "glyphs");
    checkSize(tag.codes.size(), glyphs, "font codes");
    if (tag.name.size() > 0xFF)
        throw std::invalid_argument("font name longer than 255 bytes");

    // Glyphs start with one fill and no lines, the same initial arrays the reader checks them
    // against.
    Styles glyphStyles;
    glyphStyles.fills.resize(1);
    BitWriter shapes;
    std::vector<size_t> offsets; // within `shapes`
    // writeShapeRecords aligns after each glyph, so each recorded offset is a whole byte position
    // in `shapes`.
    for (const auto& glyph : tag.glyphs) {
        offsets.push_back(shapes.size());
        writeShapeRecords(shapes, glyph, kGlyphShape, glyphStyles);
    }
    offsets.push_back(shapes.size());
    // Offsets count from the start of the offset table, which ends with the code table's offset.
    bool wideOffsets = (glyphs + 1) * 2 + shapes.size() > 0xFFFF;
    // The largest offset is the code table's, tableSize + shapes.size(), so narrow offsets are
    // used only when that fits in 16 bits. Example: 10 glyphs and 65,000 bytes of shapes give 22 +
    // 65,000 = 65,022, which is narrow. With 65,520 bytes the total is 65,542, so offsets become 4
    // bytes and the table 44.
    size_t tableSize = (glyphs + 1) * (wideOffsets ? 4 : 2);

    BitWriter w;
    w.u16(tag.id);
    w.ub(tag.layout.has_value(), 1);
    w.ub(tag.shiftJIS, 1);
    w.ub(tag.smallText, 1);
    w.ub(tag.ansi, 1);
    w.ub(wideOffsets, 1);
    w.ub(1, 1); // wide codes
    w.ub(tag.italic, 1);
    w.ub(tag.bold, 1);
    w.u8(tag.languageCode);
    // The earlier 255-byte check keeps this cast from truncating.
    w.u8(static_cast<uint8_t>(tag.name.size()));
    w.bytes({ reinterpret_cast<const uint8_t*>(tag.name.data()), tag.name.size() });
    w.u16(static_cast<uint16_t>(glyphs));
    // tableSize is added because `offsets` count from the start of `shapes`, which follows the
    // table.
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
    // The hint and six reserved zero bits make one byte.
    w.ub(tag.csmTableHint, 2);
    w.ub(0, 6);
    for (const AlignZone& zone : tag.zones) {
        // Each zone record has exactly two entries, as the reader demands.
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
    // Sixteen flag bits in the reader's order. The font class bit is always clear, since the
    // reader refuses it.
    for (bool flag : { tag.initialText.has_value(), tag.wordWrap, tag.multiline, tag.password, tag.readOnly,
             tag.color.has_value(), tag.maxLength.has_value(), tag.fontId.has_value(), false /* font class */,
             tag.autoSize, tag.layout.has_value(), tag.noSelect, tag.border, tag.wasStatic, tag.html,
             tag.useOutlines })
        w.ub(flag, 1);
    if (tag.fontId) {
        w.u16(*tag.fontId);
        // The height is written only together with a font id, matching the reader.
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
    // Reserved bits, then the reserved trailing byte below, are written as zeros.
    w.ub(0, 3);
    w.f32(tag.thickness);
    w.f32(tag.sharpness);
    w.u8(0);
    writeTag(out, TagCode::CSMTextSettings, w);
}

} // namespace swf
