#include "tools/moviec/FontBuilder.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <stdexcept>

namespace moviec {

namespace {

// How far merged outlines may stray from the curves they replace: 1/5120 em.
constexpr double kFlatness = 4;

template <typename Int> Int emUnits(double value, const char* what)
{
    const double units = std::round(value);
    if (units < std::numeric_limits<Int>::min() || units > std::numeric_limits<Int>::max())
        throw std::runtime_error(std::string("font ") + what + " out of range: " + std::to_string(value));
    return static_cast<Int>(units);
}

// Zones tell the renderer which box each glyph's strokes fill: across from
// its left edge, and up from its bottom edge, as the baseline-up convention
// of the zone data wants.
swf::AlignZone zoneOf(const swf::Rect& bounds, bool empty)
{
    if (empty)
        return {};
    swf::AlignZone zone;
    zone.alignmentCoordinate[0] = halfFloat(bounds.xMin);
    zone.range[0] = halfFloat(bounds.xMax - bounds.xMin);
    zone.alignmentCoordinate[1] = halfFloat(-bounds.yMax);
    zone.range[1] = halfFloat(bounds.yMax - bounds.yMin);
    zone.maskX = zone.maskY = true;
    return zone;
}

} // namespace

uint16_t halfFloat(double value)
{
    const uint16_t sign = std::signbit(value) ? 0x8000 : 0;
    double magnitude = std::fabs(value);
    if (magnitude == 0)
        return sign;
    if (magnitude >= 65520)
        return sign | 0x7C00;
    int exponent = 0;
    std::frexp(magnitude, &exponent); // magnitude = m * 2^exponent, 0.5 <= m < 1
    int biased = exponent - 1 + 15;
    if (biased <= 0) {
        // Subnormal: steps of 2^-24.
        return sign | static_cast<uint16_t>(std::nearbyint(magnitude * std::ldexp(1.0, 24)));
    }
    // Ten bits of fraction below the leading one; rounding can carry into
    // the exponent, which the bit layout absorbs by itself.
    const double scaled = std::nearbyint(std::ldexp(magnitude, 10 - (exponent - 1)));
    const uint32_t bits = (uint32_t(biased) << 10) + (uint32_t(scaled) - 1024);
    return sign | static_cast<uint16_t>(std::min<uint32_t>(bits, 0x7BFF));
}

EmbeddedFont buildFont(const FontRecipe& recipe)
{
    std::vector<char32_t> codes = recipe.codes;
    std::sort(codes.begin(), codes.end());
    if (std::adjacent_find(codes.begin(), codes.end()) != codes.end())
        throw std::runtime_error("font " + std::to_string(recipe.id) + ": a character is listed twice");

    EmbeddedFont out;
    swf::DefineFont3& font = out.font;
    font.id = recipe.id;
    font.name = recipe.name;
    swf::FontLayout layout;
    layout.ascent = emUnits<uint16_t>(recipe.ascent * swf::kEmUnits, "ascent");
    layout.descent = emUnits<uint16_t>(recipe.descent * swf::kEmUnits, "descent");
    layout.leading = emUnits<int16_t>(recipe.leading * swf::kEmUnits, "leading");

    out.zones.fontId = recipe.id;
    out.zones.csmTableHint = static_cast<uint8_t>(recipe.hint);

    for (char32_t code : codes) {
        if (code > 0xFFFF)
            throw std::runtime_error("font " + std::to_string(recipe.id) + ": U+"
                + std::to_string(unsigned(code)) + " is outside the 16-bit code range");
        const Glyph glyph = recipe.glyph(code);
        // Glyph records have one fill style, index 1.
        font.glyphs.push_back(shapeRecords(mergeOverlaps(glyph.outline, kFlatness), 1));
        font.codes.push_back(static_cast<uint16_t>(code));
        layout.advances.push_back(emUnits<int16_t>(glyph.advance, "advance"));
        layout.bounds.push_back(recordBounds(font.glyphs.back()));
        out.zones.zones.push_back(zoneOf(layout.bounds.back(), font.glyphs.back().empty()));
    }
    font.layout = std::move(layout);

    out.name = { recipe.id, recipe.displayName, recipe.notice };
    return out;
}

} // namespace moviec
