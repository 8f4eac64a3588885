#pragma once

// Builds an embedded font: the DefineFont3 with its layout, the alignment
// zones and the name record, from a recipe that says which characters it
// holds and where each glyph comes from.

#include "swf/Movie.h"
#include "tools/moviec/Outline.h"

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

namespace moviec {

enum class StrokeHint : uint8_t { Thin = 0, Medium = 1, Thick = 2 };

// A glyph in EM units, y down, origin on the baseline at the pen position.
struct Glyph {
    Outline outline;
    double advance = 0;
};

struct FontRecipe {
    uint16_t id = 0;
    std::string name; // DefineFont3's own name, UTF-8
    std::vector<char32_t> codes; // any order; duplicates are an error
    double ascent = 0, descent = 0, leading = 0; // in em
    StrokeHint hint = StrokeHint::Thin;
    std::string displayName, notice; // the name record
    std::function<Glyph(char32_t)> glyph;
};

struct EmbeddedFont {
    swf::DefineFont3 font;
    swf::DefineFontAlignZones zones;
    swf::DefineFontName name;
};

// Throws std::runtime_error for codes outside UCS-2, duplicate codes, or
// advances and metrics that the format can't hold.
EmbeddedFont buildFont(const FontRecipe& recipe);

// The nearest half-precision float to `value`, as its bits.
uint16_t halfFloat(double value);

} // namespace moviec
