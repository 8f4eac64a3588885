#pragma once

// The face that draws characters a movie font does not hold, such as the
// Cyrillic letters of "Нет" in the Ebrima fields. We use the system's Noto
// Sans (Debian's fonts-noto-core): it covers Latin and Cyrillic, and its
// plain sans-serif shapes sit well beside Ebrima at the same size and colour.

#include <cairo.h>

namespace render {

class FallbackFace {
public:
    // The one face of the process, loaded on first use; null when the font
    // file cannot be read, in which case missing characters stay blank.
    static const FallbackFace* get();

    cairo_font_face_t* face() const { return face_; }
    // 0 when the face has no glyph for the character either.
    unsigned glyphIndex(char32_t code) const;
    // Advance in ems.
    double advance(unsigned glyph) const;

private:
    FallbackFace(void* ftFace, cairo_font_face_t* face)
        : ftFace_(ftFace)
        , face_(face)
    {
    }

    void* ftFace_; // FT_Face, kept out of the header
    cairo_font_face_t* face_;
};

} // namespace render
