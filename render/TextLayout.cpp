#include "render/TextLayout.h"

#include "swf/Utf8.h"

#include <algorithm>
#include <string_view>

namespace render {

namespace {

// Text sits this far inside the field's bounds on every side.
constexpr double kGutter = 2;
// Pixels: no character of a legible text advances less.
constexpr double kNarrowestGlyph = 0.25;

struct Measured {
    char32_t code;
    PlacedGlyph glyph;
    double advance; // pixels, kerning with the next character included
};

std::vector<Measured> measure(
    const std::u32string& chars, double size, const EmbeddedFont* font, const FallbackFace* fallback)
{
    std::vector<Measured> out;
    for (size_t i = 0; i < chars.size(); ++i) {
        char32_t c = chars[i];
        if (auto glyph = font ? font->glyphIndex(c) : std::nullopt) {
            double advance = font->advance(*glyph);
            if (i + 1 < chars.size())
                advance += font->kerning(c, chars[i + 1]);
            out.push_back({ c, { 0, false, unsigned(*glyph) }, advance * size / swf::kEmUnits });
        } else if (unsigned index = fallback ? fallback->glyphIndex(c) : 0) {
            out.push_back({ c, { 0, true, index }, fallback->advance(index) * size });
        }
    }
    return out;
}

double width(const std::vector<Measured>& run)
{
    double w = 0;
    for (const auto& m : run)
        w += m.advance;
    return w;
}

// Breaks a paragraph into lines no wider than `available`, at spaces; a
// word longer than a line stays whole on its own line.
std::vector<std::vector<Measured>> wrap(const std::vector<Measured>& paragraph, double available)
{
    std::vector<std::vector<Measured>> lines(1);
    double lineWidth = 0;
    size_t i = 0;
    while (i < paragraph.size()) {
        size_t end = i;
        double wordWidth = 0;
        while (end < paragraph.size() && paragraph[end].code != ' ')
            wordWidth += paragraph[end++].advance;
        if (lineWidth > 0 && lineWidth + wordWidth > available) {
            while (!lines.back().empty() && lines.back().back().code == ' ') {
                lineWidth -= lines.back().back().advance;
                lines.back().pop_back();
            }
            lines.emplace_back();
            lineWidth = 0;
        }
        for (; i < end; ++i)
            lines.back().push_back(paragraph[i]);
        lineWidth += wordWidth;
        for (; i < paragraph.size() && paragraph[i].code == ' '; ++i) {
            lines.back().push_back(paragraph[i]);
            lineWidth += paragraph[i].advance;
        }
    }
    return lines;
}

} // namespace

TextLayout layoutText(const swf::DefineEditText& field, const std::string& text, const EmbeddedFont* font,
    const FallbackFace* fallback)
{
    const double px = 1.0 / swf::kTwipsPerPixel;
    const swf::DefineEditText::Layout format = field.layout.value_or(swf::DefineEditText::Layout {});
    TextLayout layout;
    layout.fontSize = field.fontHeight * px;
    const double scale = layout.fontSize / swf::kEmUnits;
    const double ascent = (font ? font->ascent() : 0.8 * swf::kEmUnits) * scale;
    const double descent = (font ? font->descent() : 0.2 * swf::kEmUnits) * scale;
    const double lineHeight = ascent + descent + format.leading * px;
    const double left = field.bounds.xMin * px + kGutter + format.leftMargin * px;
    const double right = field.bounds.xMax * px - kGutter - format.rightMargin * px;

    // Only what can fall inside the box is laid out, so a text far longer than
    // its field costs no more than one that fills it: lines from the bottom
    // of the box on, and in each paragraph the characters beyond those that
    // could fill its visible lines (no glyph is narrower than kNarrowestGlyph).
    const double bottom = field.bounds.yMax * px;
    const size_t perLine = size_t(std::max(0.0, right - left) / kNarrowestGlyph) + 1;
    double baseline = field.bounds.yMin * px + kGutter + ascent;
    std::string_view rest = text;
    do {
        size_t end = std::min(rest.find_first_of("\r\n"), rest.size());
        size_t visibleLines = field.wordWrap ? size_t(std::max(0.0, bottom - baseline) / lineHeight) + 2 : 1;
        size_t most = perLine * visibleLines;
        // Every character takes at most four bytes.
        std::u32string paragraph = swf::decodeUtf8(rest.substr(0, std::min(end, most * 4)));
        if (paragraph.size() > most)
            paragraph.resize(most);
        rest.remove_prefix(end);
        if (rest.starts_with("\r\n"))
            rest.remove_prefix(2);
        else if (!rest.empty())
            rest.remove_prefix(1);

        double indent = format.indent * px;
        std::vector<std::vector<Measured>> lines { measure(paragraph, layout.fontSize, font, fallback) };
        if (field.wordWrap)
            lines = wrap(lines.front(), right - left - indent);
        for (const auto& run : lines) {
            if (baseline - ascent > bottom)
                break;
            double start = left + indent;
            double free = right - start - width(run);
            if (format.align == swf::TextAlign::Right)
                start += free;
            else if (format.align == swf::TextAlign::Center)
                start += free / 2;
            TextLine line { baseline, {} };
            for (const auto& m : run) {
                line.glyphs.push_back({ start, m.glyph.fallback, m.glyph.index });
                start += m.advance;
            }
            layout.lines.push_back(std::move(line));
            baseline += lineHeight;
            indent = 0;
        }
    } while (!rest.empty() && baseline - ascent <= bottom); // a final break adds no line
    return layout;
}

} // namespace render
