#pragma once

// Records shared by several tags: rectangles, matrices, colours, style
// arrays and shape records.

#include "swf/BitReader.h"
#include "swf/Movie.h"

#include <set>

namespace swf {

// Shape records of a font glyph: no style arrays, one implicit fill, no lines.
constexpr int kGlyphShape = 0;

Rect readRect(BitReader& r);
Matrix readMatrix(BitReader& r);
RGBA readRGB(BitReader& r); // alpha 255
RGBA readRGBA(BitReader& r);

// Fill and line style arrays of a DefineShape of `version` (1 to 3). Bitmap
// fills must name one of `bitmaps`.
Styles readStyles(BitReader& r, int version, const std::set<uint16_t>& bitmaps);

// NumFillBits, NumLineBits and the shape records up to the end record, then
// aligns. Style indices are checked against the current arrays, starting
// with `initial` (for glyphs: one fill, no lines).
ShapeRecords readShapeRecords(
    BitReader& r, int version, const Styles& initial, const std::set<uint16_t>& bitmaps);

} // namespace swf
