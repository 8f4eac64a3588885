#include "tools/moviec/Fonts.h"

#include "tools/moviec/FontFace.h"
#include "tools/moviec/FontPixelArt.h"

#include "fonts/SystemFontFiles.h"
#include "swf/Utf8.h"

#include <algorithm>
#include <memory>
#include <set>
#include <stdexcept>

namespace moviec {

namespace {

void addRange(std::vector<char32_t>& codes, char32_t first, char32_t last)
{
    for (char32_t c = first; c <= last; ++c)
        codes.push_back(c);
}

// Draws each character from the first face that has it, scaled to the EM
// square.
class FallbackFaces {
public:
    explicit FallbackFaces(std::initializer_list<const char*> paths)
    {
        for (const char* path : paths)
            faces_.push_back(std::make_unique<FontFace>(path));
    }

    const FontFace& primary() const { return *faces_.front(); }

    Glyph glyph(char32_t code) const
    {
        // Marks that steer the direction or joining of text show nothing,
        // though Noto draws them as boxes for editors.
        if ((code >= 0x200B && code <= 0x200F) || (code >= 0x202A && code <= 0x202E)
            || (code >= 0x2060 && code <= 0x206F))
            return {};
        for (const auto& face : faces_) {
            if (!face->has(code))
                continue;
            const double scale = swf::kEmUnits / face->unitsPerEm();
            return { face->outline(code).mapped({ scale, scale, 0, 0 }), face->advance(code) * scale };
        }
        throw std::runtime_error("no face has U+" + std::to_string(unsigned(code)));
    }

private:
    std::vector<std::unique_ptr<FontFace>> faces_;
};

// Unifont draws on a grid of 4 units to the pixel, capitals 10 pixels high.
// Scaled so the capitals stand exactly as high as the title font's ascent,
// with pixels a little wider than high so that the buttons' labels come out
// as wide as the buttons were laid out for.
constexpr double kUnifontPixel = 4;
constexpr double kTitlePixelWidth = 1196; // EM units
constexpr double kTitlePixelHeight = 1114; // EM units: 10 of them make the ascent

// Pixel glyphs for the private-use characters, as wide as Unifont's cells
// and standing on the baseline.
const std::vector<std::string> kHeart = {
    ".##.##..",
    "#######.",
    "#######.",
    "#######.",
    ".#####..",
    "..###...",
    "...#....",
};
const std::vector<std::string> kStar = {
    "...#....",
    "..###...",
    "#######.",
    ".#####..",
    "..###...",
    ".##.##..",
    ".#...#..",
};

// Unifont leaves an empty row between a capital and the mark above it, which
// puts the mark of a title's second line (Й) as near the first line's
// baseline as its own letter. Marks that float wholly above the capitals
// come down by that row, onto their letter.
Outline lowerMarks(const Outline& glyph)
{
    const double capitalTop = -10 * kTitlePixelHeight;
    const auto ink = glyph.bounds();
    if (!ink || ink->bottom <= capitalTop)
        return glyph;
    Outline out;
    for (const Contour& contour : glyph.contours()) {
        Outline one;
        one.moveTo(contour.start);
        for (const Segment& s : contour.segments) {
            if (s.curved)
                one.quadTo(s.control, s.to);
            else
                one.lineTo(s.to);
        }
        out.append(one, { 1, 1, 0, one.bounds()->bottom < capitalTop ? kTitlePixelHeight : 0 });
    }
    return out;
}

} // namespace

std::vector<char32_t> charactersOf(const std::vector<std::string>& texts)
{
    std::set<char32_t> found;
    for (const std::string& text : texts) {
        for (size_t i = 0; i < text.size();) {
            std::optional<swf::Utf8Character> c = swf::decodeUtf8At(text, i);
            if (!c)
                throw std::runtime_error("malformed UTF-8 in \"" + text + "\"");
            const char32_t code = c->code;
            i += c->length;
            if (code >= 0x20 && code != 0x7F)
                found.insert(code);
        }
    }
    return { found.begin(), found.end() };
}

EmbeddedFont splashFont(const std::vector<std::string>& texts)
{
    const FallbackFaces faces { fonts::kNotoSans };
    FontRecipe recipe;
    recipe.id = kSplashFontId;
    recipe.codes = charactersOf(texts);
    recipe.ascent = 0.905;
    recipe.descent = 0.212;
    recipe.leading = 0.117;
    recipe.hint = StrokeHint::Medium;
    recipe.glyph = [&](char32_t code) { return faces.glyph(code); };
    return buildFont(recipe);
}

std::vector<char32_t> ebrimaCharacters()
{
    std::vector<char32_t> codes;
    addRange(codes, 0x20, 0x7E); // Basic Latin
    addRange(codes, 0xA0, 0xFF); // Latin-1
    addRange(codes, 0x100, 0x24F); // Latin Extended-A and -B
    for (char32_t c : { 0x2C6, 0x2C7, 0x2C9, 0x2D8, 0x2D9, 0x2DA, 0x2DB, 0x2DC, 0x2DD }) // spacing accents
        codes.push_back(c);
    for (char32_t c : { 0x394, 0x3A9, 0x3BC, 0x3C0 }) // Δ Ω μ π
        codes.push_back(c);
    for (char32_t c : { 0x60C, 0x61B, 0x61F }) // Arabic comma, semicolon, question mark
        codes.push_back(c);
    addRange(codes, 0x2000, 0x2064); // general punctuation, the assigned part
    addRange(codes, 0x2066, 0x206F);
    addRange(codes, 0x20A0, 0x20BF); // currency signs
    for (char32_t c : { 0x2113, 0x2116, 0x2122, 0x2126, 0x212E }) // ℓ № ™ Ω ℮
        codes.push_back(c);
    for (char32_t c : { 0x2202, 0x2206, 0x220F, 0x2211, 0x2212, 0x2215, 0x2219, 0x221A, 0x221E, 0x222B,
             0x2248, 0x2260, 0x2264, 0x2265 })
        codes.push_back(c);
    addRange(codes, 0xA500, 0xA62B); // Vai
    codes.push_back(0xFB01); // fi
    codes.push_back(0xFB02); // fl
    std::sort(codes.begin(), codes.end());
    return codes;
}

EmbeddedFont ebrimaFont()
{
    const FallbackFaces faces { fonts::kNotoSans, fonts::kNotoSansVai, fonts::kNotoSansArabic,
        fonts::kNotoSansMath };
    FontRecipe recipe;
    recipe.id = kEbrimaFontId;
    recipe.name = "Ebrima";
    recipe.codes = ebrimaCharacters();
    recipe.ascent = 1.079;
    recipe.descent = 0.251;
    recipe.leading = 0.330;
    recipe.hint = StrokeHint::Thin;
    recipe.displayName = "Ebrima";
    recipe.notice = faces.primary().notice();
    recipe.glyph = [&](char32_t code) { return faces.glyph(code); };
    return buildFont(recipe);
}

std::vector<char32_t> titleCharacters()
{
    std::vector<char32_t> codes;
    addRange(codes, 0x20, 0x7F);
    addRange(codes, 0xA0, 0xFF);
    for (char32_t c : { 0x152, 0x153, 0x160, 0x161, 0x178, 0x192, 0x2C6, 0x2DC, 0x3BC })
        codes.push_back(c);
    addRange(codes, 0x410, 0x44F);
    codes.push_back(0x451); // ё
    for (char32_t c : { 0x2013, 0x2014, 0x2018, 0x2019, 0x201A, 0x201C, 0x201D, 0x201E, 0x2020, 0x2021,
             0x2022, 0x2026, 0x2030, 0x2039, 0x203A, 0x2122 })
        codes.push_back(c);
    codes.push_back(0xE000);
    codes.push_back(0xE001);
    return codes;
}

char32_t titleCapitalOf(char32_t code)
{
    if ((code >= 'a' && code <= 'z') || (code >= 0xE0 && code <= 0xFE && code != 0xF7)
        || (code >= 0x430 && code <= 0x44F))
        return code - 0x20;
    switch (code) {
    case 0xFF:
        return 0x178; // ÿ Ÿ
    case 0x153:
        return 0x152; // œ Œ
    case 0x161:
        return 0x160; // š Š
    case 0x451:
        return 0x401; // ё Ё
    default:
        return code;
    }
}

EmbeddedFont titleFont()
{
    const FontFace face(fonts::kUnifont);
    const Scaling scale { kTitlePixelWidth / kUnifontPixel, kTitlePixelHeight / kUnifontPixel, 0, 0 };
    FontRecipe recipe;
    recipe.id = kTitleFontId;
    recipe.name = face.familyName();
    recipe.codes = titleCharacters();
    recipe.ascent = 0.544;
    recipe.descent = 0.156;
    recipe.leading = -0.300;
    recipe.hint = StrokeHint::Thick;
    recipe.displayName = face.familyName();
    recipe.notice = face.notice();
    recipe.glyph = [&](char32_t code) -> Glyph {
        const double cellAdvance = 8 * kTitlePixelWidth;
        if (code == 0xE000 || code == 0xE001) {
            const Outline art = pixelOutline(code == 0xE000 ? kHeart : kStar, 7, kUnifontPixel);
            return { art.mapped(scale), cellAdvance };
        }
        // Unifont shows the soft hyphen as a boxed abbreviation; a title
        // shows it as the hyphen it stands for.
        const char32_t drawn = code == 0xAD ? U'-' : titleCapitalOf(code);
        Glyph glyph { lowerMarks(face.outline(drawn).mapped(scale)), face.advance(drawn) * scale.sx };
        // Punctuation keeps a whole cell in Unifont, which leaves a colon
        // after a caption standing nearer the next field than its own word.
        // Glyphs with ink in less than half the cell take one pixel before
        // their ink and nothing after it, as a proportional pixel face would.
        const auto ink = glyph.outline.bounds();
        if (ink && ink->width() < cellAdvance / 2) {
            glyph.outline = glyph.outline.mapped({ 1, 1, kTitlePixelWidth - ink->left, 0 });
            glyph.advance = kTitlePixelWidth + ink->width();
        }
        return glyph;
    };
    return buildFont(recipe);
}

} // namespace moviec
