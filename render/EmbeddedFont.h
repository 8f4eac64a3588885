#pragma once

// A movie font ready for drawing: glyph lookup by character, advances and
// line metrics in EM units (swf::kEmUnits to the em), and outlines converted once
// per glyph on first use.

#include "render/ShapeGeometry.h"
#include "swf/Movie.h"

#include <map>
#include <optional>

namespace render {

class EmbeddedFont {
public:
    explicit EmbeddedFont(const swf::DefineFont3& font);

    std::optional<size_t> glyphIndex(char32_t code) const;
    double advance(size_t glyph) const;
    double kerning(char32_t left, char32_t right) const;
    double ascent() const { return ascent_; }
    double descent() const { return descent_; }

    // Closed contours in EM units, y down, to be filled even-odd.
    const std::vector<Contour>& outline(size_t glyph);

private:
    const swf::DefineFont3* font_;
    double ascent_, descent_;
    std::map<std::pair<char32_t, char32_t>, double> kerning_;
    std::map<size_t, std::vector<Contour>> outlines_;
};

} // namespace render
