/*
 * Reads the text tags: DefineFont3 with its glyph shapes, code table and optional layout, plus
 * DefineFontAlignZones, DefineFontName, DefineEditText and CSMTextSettings. Any count or offset
 * the tag cannot hold fails through r.fail. DefineFont3 records its glyph count in fontGlyphs_,
 * and DefineFontAlignZones requires its zone count to match that count. Fonts and text fields are
 * registered with define, and later tags look them up through require and readSubject.
 */
#include "swf/MovieReader.h"

#include "swf/RecordReader.h"

namespace swf {

DefineFont3 MovieReader::readDefineFont3(BitReader& r)
{
    DefineFont3 font;
    font.id = r.u16();
    define(r, font.id, CharacterKind::Font);
    // One flag byte, highest bit first: layout, Shift-JIS, small text, ANSI, wide offsets, wide
    // codes, italic, bold.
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
    // Offsets count from here, the start of the offset table just after NumGlyphs.
    size_t tableStart = r.position();
    size_t tableSize = (glyphs + 1) * offsetSize;
    // The table size is checked before reading, so a huge glyph count fails at once. Example: 2
    // glyphs with narrow offsets need 3 × 2 = 6 bytes.
    if (tableSize > r.remaining())
        r.fail(std::to_string(glyphs) + " glyphs need an offset table longer than the tag");
    std::vector<uint32_t> offsets(glyphs + 1); // the last one is the code table's
    for (uint32_t& offset : offsets)
        offset = wideOffsets ? r.u32() : r.u16();

    Styles glyphStyles;
    glyphStyles.fills.resize(1);
    font.glyphs.reserve(glyphs);
    for (size_t i = 0; i < glyphs; ++i) {
        // A glyph may not start inside the offset table, and offsets may not decrease. Example:
        // with tableSize 6, offsets 6, 20 and 35 give glyph 0 bytes 6 to 20 of the table, glyph 1
        // bytes 20 to 35, and the code table 35.
        if (offsets[i] < tableSize || offsets[i] > offsets[i + 1])
            r.fail("glyph " + std::to_string(i) + " offset " + std::to_string(offsets[i]) + " out of order");
        // Each glyph is read from its own window and must use all of it, so a shape's end record
        // has to land exactly on the next offset.
        BitReader glyph = r.window(tableStart + offsets[i], tableStart + offsets[i + 1]);
        glyph.setContext(r.context() + " glyph " + std::to_string(i));
        font.glyphs.push_back(readShapeRecords(glyph, kGlyphShape, glyphStyles, bitmaps_));
        glyph.expectEnd();
    }
    // With zero glyphs the loop checks nothing, so the code table's offset is checked here.
    if (offsets[glyphs] < tableSize)
        r.fail("code table offset " + std::to_string(offsets[glyphs]) + " out of range");
    r.seek(tableStart + offsets[glyphs]);

    if (glyphs * (wideCodes ? 2 : 1) > r.remaining())
        r.fail("code table of " + std::to_string(glyphs) + " glyphs runs past the end");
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
    // A lower bound only: two bytes of advance and at least one byte of rectangle per glyph. A
    // rectangle can take more bytes than that.
    if (glyphs * 3 > r.remaining()) // an advance and a one-byte rectangle each
        r.fail("layout of " + std::to_string(glyphs) + " glyphs runs past the end");
    layout.advances.reserve(glyphs);
    for (size_t i = 0; i < glyphs; ++i)
        layout.advances.push_back(r.s16());
    layout.bounds.reserve(glyphs);
    for (size_t i = 0; i < glyphs; ++i)
        layout.bounds.push_back(readRect(r));
    size_t kernings = r.u16();
    // A kerning record holds two codes of 1 or 2 bytes each plus a 2-byte adjustment, so it takes
    // 4 or 6 bytes.
    size_t kerningSize = wideCodes ? 6 : 4;
    if (kernings * kerningSize > r.remaining())
        r.fail(std::to_string(kernings) + " kerning records run past the end");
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
    zones.fontId = readSubject(r, CharacterKind::Font, "font");
    // Two bits of hint, after which align skips the six reserved bits of that byte.
    zones.csmTableHint = static_cast<uint8_t>(r.ub(2));
    r.align();
    // Zone records run to the end of the tag.
    while (!r.atEnd()) {
        uint8_t count = r.u8();
        if (count != 2)
            r.fail("zone record with " + std::to_string(count) + " entries instead of 2");
        AlignZone zone;
        for (int i = 0; i < 2; ++i) {
            zone.alignmentCoordinate[i] = r.float16Bits();
            zone.range[i] = r.float16Bits();
        }
        // Six reserved bits precede the two mask flags.
        r.ub(6);
        zone.maskY = r.ub(1);
        zone.maskX = r.ub(1);
        zones.zones.push_back(zone);
    }
    // The zone count must equal the glyph count that readDefineFont3 stored for this font id.
    if (zones.zones.size() != fontGlyphs_[zones.fontId])
        r.fail(std::to_string(zones.zones.size()) + " zones for a font of "
            + std::to_string(fontGlyphs_[zones.fontId]) + " glyphs");
    return zones;
}

DefineFontName MovieReader::readDefineFontName(BitReader& r)
{
    DefineFontName name;
    name.fontId = readSubject(r, CharacterKind::Font, "font");
    name.name = r.string();
    name.copyright = r.string();
    return name;
}

DefineEditText MovieReader::readDefineEditText(BitReader& r)
{
    DefineEditText text;
    text.id = r.u16();
    define(r, text.id, CharacterKind::EditText);
    text.bounds = readRect(r);
    // Two flag bytes, read highest bit first in the format's order; the has-flags decide which
    // optional fields follow.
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
    // The font class flag is rejected before any field is read, so no class-name field is ever
    // parsed.
    if (hasFontClass)
        r.fail("font class names are not supported");
    if (hasFont) {
        text.fontId = r.u16();
        // The font must already be defined as a font.
        require(r, *text.fontId, CharacterKind::Font, "font");
        text.fontHeight = r.u16();
    }
    if (hasColor)
        text.color = readRGBA(r);
    if (hasMaxLength)
        text.maxLength = r.u16();
    if (hasLayout) {
        DefineEditText::Layout layout;
        uint8_t align = r.u8();
        // Only values 0 to 3 are cast to TextAlign.
        if (align > 3)
            r.fail("alignment " + std::to_string(align) + " not supported");
        layout.align = static_cast<TextAlign>(align);
        layout.leftMargin = r.u16();
        layout.rightMargin = r.u16();
        layout.indent = r.u16();
        layout.leading = r.s16();
        text.layout = layout;
    }
    // The variable name is always present; the initial text follows only when hasText is set.
    text.variableName = r.string();
    if (hasText)
        text.initialText = r.string();
    return text;
}

CSMTextSettings MovieReader::readCSMTextSettings(BitReader& r)
{
    CSMTextSettings settings;
    settings.textId = readSubject(r, CharacterKind::EditText, "text field");
    settings.useFlashType = static_cast<uint8_t>(r.ub(2));
    settings.gridFit = static_cast<uint8_t>(r.ub(3));
    // Three reserved bits complete the byte.
    r.ub(3);
    settings.thickness = r.f32();
    settings.sharpness = r.f32();
    // A reserved trailing byte, read and discarded.
    r.u8();
    return settings;
}

} // namespace swf
