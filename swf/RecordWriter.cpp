/*
 * Encodes rectangles, matrices, colours, style arrays and shape records into a BitWriter, giving
 * each bit field the fewest bits its values need. Bit-packed records (rectangles, matrices, shape
 * records) align before and after, while colours and counts are whole bytes. writeShapeRecords
 * carries the current NumFillBits and NumLineBits through the records. After each set of new style
 * arrays it resizes them, so later style indices use the new widths, and it calls writeStyles to
 * write those arrays. Values that cannot be encoded raise std::invalid_argument.
 */
#include "swf/RecordWriter.h"

#include "swf/RecordReader.h"

#include <algorithm>
#include <stdexcept>

namespace swf {

namespace {

// The widest signed width among `values`, taken from BitWriter::sbBits, so that all fields of one
// record can share a single width.
unsigned signedBits(std::initializer_list<int32_t> values)
{
    unsigned bits = 0;
    for (int32_t v : values)
        bits = std::max(bits, BitWriter::sbBits(v));
    return bits;
}

// Style counts take one byte, or with `extended` the escape byte 0xFF followed by a UI16. Example:
// 255 with extended writes 0xFF then 255 as a UI16, because a lone 0xFF would read as the escape;
// 255 without extended is one byte, and 256 without it throws.
void writeCount(BitWriter& w, size_t count, bool extended)
{
    // Without the extended form, 0xFF is a count like any other.
    if (count < 0xFF || (!extended && count == 0xFF)) {
        w.u8(static_cast<uint8_t>(count));
    } else if (extended && count <= 0xFFFF) {
        w.u8(0xFF);
        w.u16(static_cast<uint16_t>(count));
    } else {
        throw std::invalid_argument("too many styles: " + std::to_string(count));
    }
}

// Edges store their deltas in NumBits + 2 bits, NumBits being four bits wide.
unsigned edgeBits(unsigned needed)
{
    // Example: a delta of 0 or 1 needs fewer than 2 bits but is still written in 2, the smallest
    // width the NumBits field can express. Above 17, bits − 2 no longer fits the four-bit field,
    // whose maximum is 15.
    unsigned bits = std::max(needed, 2u);
    if (bits > 17)
        throw std::invalid_argument("edge delta needs " + std::to_string(bits) + " bits");
    return bits;
}

void writeStraightEdge(BitWriter& w, const StraightEdge& edge)
{
    unsigned bits = edgeBits(signedBits({ edge.dx, edge.dy }));
    w.ub(1, 1); // edge
    w.ub(1, 1); // straight
    w.ub(bits - 2, 4);
    // Both deltas nonzero need the general form; a vertical line needs only dy. A zero-length edge
    // (dx and dy both 0) falls through to the horizontal form with dx 0.
    if (edge.dx != 0 && edge.dy != 0) {
        w.ub(1, 1); // general line
        w.sb(edge.dx, bits);
        w.sb(edge.dy, bits);
    } else if (edge.dx == 0 && edge.dy != 0) {
        w.ub(0, 1);
        w.ub(1, 1); // vertical
        w.sb(edge.dy, bits);
    } else {
        w.ub(0, 1);
        w.ub(0, 1); // horizontal
        w.sb(edge.dx, bits);
    }
}

void writeCurvedEdge(BitWriter& w, const CurvedEdge& edge)
{
    // The control and anchor deltas share one width, so the widest of the four sets it.
    unsigned bits = edgeBits(signedBits({ edge.controlDx, edge.controlDy, edge.anchorDx, edge.anchorDy }));
    w.ub(1, 1); // edge
    w.ub(0, 1); // curved
    w.ub(bits - 2, 4);
    w.sb(edge.controlDx, bits);
    w.sb(edge.controlDy, bits);
    w.sb(edge.anchorDx, bits);
    w.sb(edge.anchorDy, bits);
}

} // namespace

void writeRect(BitWriter& w, const Rect& rect)
{
    // A rectangle starts on a byte boundary, and the final align makes whatever follows start on
    // the next byte.
    w.align();
    // All four coordinates share the width of the widest one, which is stored in the 5-bit NumBits
    // field.
    unsigned bits = signedBits({ rect.xMin, rect.xMax, rect.yMin, rect.yMax });
    w.ub(bits, 5);
    w.sb(rect.xMin, bits);
    w.sb(rect.xMax, bits);
    w.sb(rect.yMin, bits);
    w.sb(rect.yMax, bits);
    w.align();
}

void writeMatrix(BitWriter& w, const Matrix& m)
{
    w.align();
    // Scale and rotate/skew each have a presence bit and their own width; translation has no
    // presence bit and is always written.
    w.ub(m.scale.has_value(), 1);
    if (m.scale) {
        unsigned bits = signedBits({ m.scale->first, m.scale->second });
        w.ub(bits, 5);
        w.fb(m.scale->first, bits);
        w.fb(m.scale->second, bits);
    }
    w.ub(m.rotateSkew.has_value(), 1);
    if (m.rotateSkew) {
        unsigned bits = signedBits({ m.rotateSkew->first, m.rotateSkew->second });
        w.ub(bits, 5);
        w.fb(m.rotateSkew->first, bits);
        w.fb(m.rotateSkew->second, bits);
    }
    unsigned bits = signedBits({ m.translateX, m.translateY });
    w.ub(bits, 5);
    w.sb(m.translateX, bits);
    w.sb(m.translateY, bits);
    w.align();
}

void writeRGB(BitWriter& w, const RGBA& c)
{
    w.u8(c.r);
    w.u8(c.g);
    w.u8(c.b);
}

void writeRGBA(BitWriter& w, const RGBA& c)
{
    writeRGB(w, c);
    w.u8(c.a);
}

void writeStyles(BitWriter& w, const Styles& styles, int version)
{
    // Only DefineShape2 and later have the extended fill count, so 255 fills is the most version 1
    // can write; line counts always use the extended form here.
    writeCount(w, styles.fills.size(), version >= 2);
    for (const FillStyle& fill : styles.fills) {
        w.u8(static_cast<uint8_t>(fill.type));
        // A bitmap fill carries a character id and a matrix in place of a colour; a colour fill
        // carries alpha only from DefineShape3 on.
        if (isBitmapFill(fill.type)) {
            w.u16(fill.bitmapId);
            writeMatrix(w, fill.matrix);
        } else if (version >= 3) {
            writeRGBA(w, fill.color);
        } else {
            writeRGB(w, fill.color);
        }
    }
    writeCount(w, styles.lines.size(), true);
    for (const LineStyle& line : styles.lines) {
        w.u16(line.width);
        if (version >= 3)
            writeRGBA(w, line.color);
        else
            writeRGB(w, line.color);
    }
}

void writeShapeRecords(BitWriter& w, const ShapeRecords& records, int version, const Styles& initial)
{
    // The first widths are sized for `initial`. Style indices count from 1, with 0 meaning none,
    // so the array size is the highest index. Example: 3 fills allow index 3, which needs 2 bits.
    unsigned fillBits = BitWriter::ubBits(static_cast<uint32_t>(initial.fills.size()));
    unsigned lineBits = BitWriter::ubBits(static_cast<uint32_t>(initial.lines.size()));
    w.align();
    w.ub(fillBits, 4);
    w.ub(lineBits, 4);
    for (const ShapeRecord& record : records) {
        if (const auto* edge = std::get_if<StraightEdge>(&record)) {
            writeStraightEdge(w, *edge);
            continue;
        }
        if (const auto* edge = std::get_if<CurvedEdge>(&record)) {
            writeCurvedEdge(w, *edge);
            continue;
        }
        // Anything that is not an edge must be a StyleChange; std::get throws
        // std::bad_variant_access otherwise.
        const auto& change = std::get<StyleChange>(record);
        bool newStyles = change.newStyles.has_value();
        if (!newStyles && !change.line && !change.fill1 && !change.fill0 && !change.moveTo)
            throw std::invalid_argument("a style change that changes nothing reads as the end of the shape");
        if (newStyles && version < 2)
            throw std::invalid_argument("new styles need DefineShape2 or later");
        // The flag bits go in the format's order, highest first: new styles, line, fill1, fill0,
        // move. The values after them go in the opposite order, starting with the move.
        w.ub(0, 1); // not an edge
        w.ub(newStyles, 1);
        w.ub(change.line.has_value(), 1);
        w.ub(change.fill1.has_value(), 1);
        w.ub(change.fill0.has_value(), 1);
        w.ub(change.moveTo.has_value(), 1);
        if (change.moveTo) {
            unsigned bits = signedBits({ change.moveTo->first, change.moveTo->second });
            w.ub(bits, 5);
            w.sb(change.moveTo->first, bits);
            w.sb(change.moveTo->second, bits);
        }
        if (change.fill0)
            w.ub(*change.fill0, fillBits);
        if (change.fill1)
            w.ub(*change.fill1, fillBits);
        if (change.line)
            w.ub(*change.line, lineBits);
        // New arrays end with their own NumFillBits and NumLineBits, and every later index in
        // these records uses them. The widths change only here, after this record's own indices
        // were written with the old ones.
        if (newStyles) {
            writeStyles(w, *change.newStyles, version);
            fillBits = BitWriter::ubBits(static_cast<uint32_t>(change.newStyles->fills.size()));
            lineBits = BitWriter::ubBits(static_cast<uint32_t>(change.newStyles->lines.size()));
            w.ub(fillBits, 4);
            w.ub(lineBits, 4);
        }
    }
    // The end record is six zero bits, the same bits a style change with no flags would produce.
    w.ub(0, 6); // end record
    w.align();
}

} // namespace swf
