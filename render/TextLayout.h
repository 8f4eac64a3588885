#pragma once

// Lays a text field's plain text out in its bounds: lines split at '\r' or
// '\n' (a final break adds no line), word wrap at spaces when the field
// wraps, each line aligned within the bounds less the 2 px gutter and the
// margins. Characters the field's font lacks take the fallback face. Lines
// below the box and characters beyond what its lines could show are left
// out, so the cost follows the box, not the length of the text.

#include "render/EmbeddedFont.h"
#include "render/FallbackFace.h"

#include <string>
#include <vector>

namespace render {

struct PlacedGlyph {
    double x = 0; // pen position, field pixels
    bool fallback = false; // from the fallback face rather than the field's font
    unsigned index = 0; // glyph index in whichever face draws it
};

struct TextLine {
    double baseline = 0; // field pixels
    std::vector<PlacedGlyph> glyphs;
};

struct TextLayout {
    double fontSize = 0; // pixels to the em
    std::vector<TextLine> lines;
};

// `font` or `fallback` may be null; characters neither can draw are skipped.
TextLayout layoutText(const swf::DefineEditText& field, const std::string& text, const EmbeddedFont* font,
    const FallbackFace* fallback);

} // namespace render
