#include "render/EmbeddedFont.h"

#include <algorithm>

namespace render {

EmbeddedFont::EmbeddedFont(const swf::DefineFont3& font)
    : font_(&font)
    // A font without layout data still needs a line box; these are the
    // proportions of an ordinary text face.
    , ascent_(font.layout ? font.layout->ascent : 0.8 * swf::kEmUnits)
    , descent_(font.layout ? font.layout->descent : 0.2 * swf::kEmUnits)
{
    if (font.layout)
        for (const auto& k : font.layout->kerning)
            kerning_[{ k.code1, k.code2 }] = k.adjustment;
}

std::optional<size_t> EmbeddedFont::glyphIndex(char32_t code) const
{
    if (code > 0xFFFF)
        return std::nullopt;
    const auto& codes = font_->codes;
    auto it = std::lower_bound(codes.begin(), codes.end(), uint16_t(code));
    if (it == codes.end() || *it != code || size_t(it - codes.begin()) >= font_->glyphs.size())
        return std::nullopt;
    return size_t(it - codes.begin());
}

double EmbeddedFont::advance(size_t glyph) const
{
    if (font_->layout && glyph < font_->layout->advances.size())
        return font_->layout->advances[glyph];
    return swf::kEmUnits / 2;
}

double EmbeddedFont::kerning(char32_t left, char32_t right) const
{
    auto it = kerning_.find({ left, right });
    return it == kerning_.end() ? 0 : it->second;
}

const std::vector<Contour>& EmbeddedFont::outline(size_t glyph)
{
    auto it = outlines_.find(glyph);
    if (it != outlines_.end())
        return it->second;
    static const swf::Styles noStyles;
    std::vector<Contour> contours;
    // A glyph's edges name fill style 1 on one side; which side is the
    // font writer's choice, so every fill counts.
    for (const ShapeLayer& layer : buildShapeLayers(noStyles, font_->glyphs.at(glyph)))
        for (const StylePath& path : layer.fills)
            contours.insert(contours.end(), path.contours.begin(), path.contours.end());
    return outlines_.emplace(glyph, std::move(contours)).first->second;
}

} // namespace render
