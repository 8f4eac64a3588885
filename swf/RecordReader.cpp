/*
 * Reads the shared shape structures from one BitReader: rectangles, matrices, colours, style
 * arrays and shape records. Bit-packed structures align to a byte before and after, so the byte
 * fields around them start on a boundary. readStyles checks each count against the bytes left
 * before reserving. readShapeRecords tracks how many fill and line styles are in force, checks
 * every style index against them, and switches tables when a record brings new styles. Bitmap
 * fills are checked against the set of bitmap ids passed in.
 */
#include "swf/RecordReader.h"

namespace swf {

namespace {

// Smallest encodings, used to check a count against the bytes left before
// anything is allocated for it.
constexpr size_t kMinFillStyleBytes = 4; // bitmap fill: type, id, one-byte matrix
constexpr size_t kMinLineStyleBytes = 5; // width and RGB

// A count byte of 0xFF means a 16-bit count follows, but only when extended; otherwise 255 is the
// count itself.
size_t readCount(BitReader& r, bool extended)
{
    size_t count = r.u8();
    if (count == 0xFF && extended)
        count = r.u16();
    return count;
}

// Solid fills are RGBA from shape version 3 on and RGB before that. Types 0x40 to 0x43 are bitmap
// fills, and any other type fails.
FillStyle readFillStyle(BitReader& r, int version, const std::set<uint16_t>& bitmaps)
{
    FillStyle fill;
    uint8_t type = r.u8();
    switch (type) {
    case 0x00:
        fill.color = version >= 3 ? readRGBA(r) : readRGB(r);
        break;
    case 0x40:
    case 0x41:
    case 0x42:
    case 0x43:
        fill.bitmapId = r.u16();
        // 0xFFFF is the format's "no bitmap".
        if (fill.bitmapId != 0xFFFF && !bitmaps.count(fill.bitmapId))
            r.fail("bitmap fill uses bitmap " + std::to_string(fill.bitmapId) + ", which is not defined");
        fill.matrix = readMatrix(r);
        break;
    default:
        r.fail("fill style type " + std::to_string(type) + " not supported");
    }
    fill.type = static_cast<FillType>(type);
    return fill;
}

// Indices are 1-based with 0 meaning no style, so count itself is valid: with 3 styles, index 3
// passes and 4 fails.
void checkIndex(BitReader& r, const char* what, uint32_t index, size_t count)
{
    if (index > count)
        r.fail(std::string(what) + " index " + std::to_string(index) + " out of range ("
            + std::to_string(count) + " styles)");
}

} // namespace

// Example: a size field of 15 makes the rectangle 5 + 4 * 15 = 65 bits, and the trailing align
// skips the 7 pad bits to the next byte.
Rect readRect(BitReader& r)
{
    r.align();
    unsigned bits = r.ub(5);
    Rect rect;
    rect.xMin = r.sb(bits);
    rect.xMax = r.sb(bits);
    rect.yMin = r.sb(bits);
    rect.yMax = r.sb(bits);
    r.align();
    return rect;
}

// Scale and rotate/skew each have their own flag and bit width; translation is always present,
// with its own 5-bit width.
Matrix readMatrix(BitReader& r)
{
    r.align();
    Matrix m;
    if (r.ub(1)) {
        unsigned bits = r.ub(5);
        int32_t x = r.fb(bits);
        m.scale = { x, r.fb(bits) };
    }
    if (r.ub(1)) {
        unsigned bits = r.ub(5);
        int32_t skew0 = r.fb(bits);
        m.rotateSkew = { skew0, r.fb(bits) };
    }
    unsigned bits = r.ub(5);
    m.translateX = r.sb(bits);
    m.translateY = r.sb(bits);
    r.align();
    return m;
}

RGBA readRGB(BitReader& r)
{
    RGBA c;
    c.r = r.u8();
    c.g = r.u8();
    c.b = r.u8();
    return c;
}

RGBA readRGBA(BitReader& r)
{
    RGBA c = readRGB(r);
    c.a = r.u8();
    return c;
}

Styles readStyles(BitReader& r, int version, const std::set<uint16_t>& bitmaps)
{
    Styles styles;
    // Fill counts extend to 16 bits only from version 2 on, while line counts are always read
    // extended.
    size_t fills = readCount(r, version >= 2);
    // Example: 0xFF followed by 1000 needs at least 4000 bytes left, so a forged count fails
    // before reserve allocates.
    if (fills * kMinFillStyleBytes > r.remaining())
        r.fail(std::to_string(fills) + " fill styles do not fit in the tag");
    styles.fills.reserve(fills);
    for (size_t i = 0; i < fills; ++i)
        styles.fills.push_back(readFillStyle(r, version, bitmaps));

    size_t lines = readCount(r, true);
    if (lines * kMinLineStyleBytes > r.remaining())
        r.fail(std::to_string(lines) + " line styles do not fit in the tag");
    styles.lines.reserve(lines);
    for (size_t i = 0; i < lines; ++i) {
        LineStyle line;
        line.width = r.u16();
        line.color = version >= 3 ? readRGBA(r) : readRGB(r);
        styles.lines.push_back(line);
    }
    return styles;
}

ShapeRecords readShapeRecords(
    BitReader& r, int version, const Styles& initial, const std::set<uint16_t>& bitmaps)
{
    // The counts of the styles in force for checkIndex. They start from the tag's own styles and
    // are replaced when a record brings new styles.
    size_t fillCount = initial.fills.size();
    size_t lineCount = initial.lines.size();
    r.align();
    // Widths of the style indices in style-change records; new styles bring new widths too.
    unsigned fillBits = r.ub(4);
    unsigned lineBits = r.ub(4);
    ShapeRecords records;
    while (true) {
        if (r.ub(1) == 0) {
            bool newStyles = r.ub(1);
            bool lineStyle = r.ub(1);
            bool fill1 = r.ub(1);
            bool fill0 = r.ub(1);
            bool moveTo = r.ub(1);
            // A non-edge record with all five flags clear is the end record.
            if (!newStyles && !lineStyle && !fill1 && !fill0 && !moveTo)
                break;
            StyleChange change;
            // Fields follow in the record in this order: move, fill 0, fill 1, line, then new
            // styles.
            if (moveTo) {
                unsigned bits = r.ub(5);
                int32_t x = r.sb(bits);
                change.moveTo = { x, r.sb(bits) };
            }
            if (fill0) {
                change.fill0 = r.ub(fillBits);
                checkIndex(r, "fill style", *change.fill0, fillCount);
            }
            if (fill1) {
                change.fill1 = r.ub(fillBits);
                checkIndex(r, "fill style", *change.fill1, fillCount);
            }
            if (lineStyle) {
                change.line = r.ub(lineBits);
                checkIndex(r, "line style", *change.line, lineCount);
            }
            // Glyphs and version 1 shapes may not carry new styles.
            if (newStyles) {
                if (version < 2)
                    r.fail(version == kGlyphShape ? "new styles in a glyph" : "new styles in a DefineShape");
                change.newStyles = readStyles(r, version, bitmaps);
                fillCount = change.newStyles->fills.size();
                lineCount = change.newStyles->lines.size();
                fillBits = r.ub(4);
                lineBits = r.ub(4);
            }
            records.push_back(change);
        } else if (r.ub(1) == 1) {
            // Edge coordinates use the 4-bit width plus 2, so they take 2 to 17 bits.
            unsigned bits = r.ub(4) + 2;
            StraightEdge edge;
            // A general line has both deltas. Otherwise one more bit picks a vertical line (dy
            // only) or a horizontal one (dx only).
            if (r.ub(1)) {
                edge.dx = r.sb(bits);
                edge.dy = r.sb(bits);
            } else if (r.ub(1)) {
                edge.dy = r.sb(bits);
            } else {
                edge.dx = r.sb(bits);
            }
            records.push_back(edge);
        } else {
            unsigned bits = r.ub(4) + 2;
            CurvedEdge edge;
            edge.controlDx = r.sb(bits);
            edge.controlDy = r.sb(bits);
            edge.anchorDx = r.sb(bits);
            edge.anchorDy = r.sb(bits);
            records.push_back(edge);
        }
    }
    // The records can end mid-byte, so the reader is aligned to continue at the next byte.
    r.align();
    records.shrink_to_fit();
    return records;
}

} // namespace swf
