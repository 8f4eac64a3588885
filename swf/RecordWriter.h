#pragma once

// The mirror of RecordReader: rectangles, matrices, colours, style arrays
// and shape records, each in its fewest bits.

#include "swf/BitWriter.h"
#include "swf/Movie.h"

namespace swf {

void writeRect(BitWriter& w, const Rect& rect);
void writeMatrix(BitWriter& w, const Matrix& m);
void writeRGB(BitWriter& w, const RGBA& c);
void writeRGBA(BitWriter& w, const RGBA& c);

void writeStyles(BitWriter& w, const Styles& styles, int version);

// NumFillBits, NumLineBits (sized for the current arrays, starting with
// `initial`), the records and the end record, then aligns. For glyphs pass
// kGlyphShape and one fill, no lines.
void writeShapeRecords(BitWriter& w, const ShapeRecords& records, int version, const Styles& initial);

} // namespace swf
