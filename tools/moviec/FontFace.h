#pragma once

// One face of a font file, read with FreeType, for taking outlines and
// metrics out of it. Units are the face's own (unitsPerEm() to the em), with
// y down and the origin on the baseline at the pen position.

#include "tools/moviec/Outline.h"

#include <string>

struct FT_FaceRec_;

namespace moviec {

class FontFace {
public:
    // Throws std::runtime_error when the file can't be read as a font.
    explicit FontFace(const std::string& path);
    ~FontFace();
    FontFace(const FontFace&) = delete;
    FontFace& operator=(const FontFace&) = delete;

    const std::string& path() const { return path_; }
    int unitsPerEm() const;
    bool has(char32_t code) const;

    // The glyph's filled outline, unhinted. Cubic curves (CFF faces) come as
    // quadratics within 1/2048 em. Throws when the face lacks the code.
    Outline outline(char32_t code) const;
    double advance(char32_t code) const;

    // From the face's name table: family name (id 1) and copyright notice
    // (id 0), in UTF-8; empty when missing.
    std::string familyName() const;
    std::string notice() const;

private:
    unsigned glyphIndex(char32_t code) const;
    void load(char32_t code) const;
    std::string nameEntry(unsigned id) const;

    std::string path_;
    FT_FaceRec_* face_ = nullptr;
};

} // namespace moviec
