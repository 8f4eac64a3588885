#include "tools/moviec/Lettering.h"

#include "fonts/SystemFontFiles.h"

#include <cmath>
#include <numbers>
#include <stdexcept>

namespace moviec {

namespace {

constexpr double kTwips = swf::kTwipsPerPixel;

// Where the art may stray from its curves when overlapping parts are merged.
constexpr double kFlatnessTwips = 0.5;

const Box kLoadingBox { 25.75, 45.2, 928.2, 351.75 };
const Box kCreditsBox { 441.95, 598.4, 952, 619.65 };
const Box kCloseBox { 37.05, 10.5, 145.35, 29.15 };

// A fictional artist.
constexpr std::u32string_view kArtistCredit = U"Художник: Алёна Воронцова";

// The box in twips, less a twip on each side to absorb the rounding of the
// points.
Box inTwips(const Box& box)
{
    return { box.left * kTwips + 1, box.top * kTwips + 1, box.right * kTwips - 1, box.bottom * kTwips - 1 };
}

double aligned(Align align, double free)
{
    switch (align) {
    case Align::Start:
        return 0;
    case Align::Center:
        return free / 2;
    case Align::End:
        return free;
    }
    return 0;
}

// An ellipse of eight quadratic arcs, turned by `angle` (radians) about its
// centre.
void addEllipse(Outline& art, Point centre, double rx, double ry, double angle)
{
    const double step = std::numbers::pi / 4;
    const double reach = 1 / std::cos(step / 2); // control points sit outside the curve
    auto at = [&](double t, double scale) {
        const double x = rx * scale * std::cos(t), y = ry * scale * std::sin(t);
        return Point { centre.x + x * std::cos(angle) - y * std::sin(angle),
            centre.y + x * std::sin(angle) + y * std::cos(angle) };
    };
    art.moveTo(at(0, 1));
    for (int i = 0; i < 8; ++i)
        art.quadTo(at((i + 0.5) * step, reach), at((i + 1) * step, 1));
}

// The smiley, in em of the lettering face: two upright strokes for eyes
// above a crescent of a mouth, a little uneven as a hand draws them.
Outline smiley()
{
    Outline art;
    addEllipse(art, { 0.30, -0.50 }, 0.055, 0.17, 0.10);
    addEllipse(art, { 0.62, -0.52 }, 0.050, 0.16, 0.06);
    // The mouth: a lower and an upper arc between two corners, each arc
    // drawn as two curves so the smile deepens off-centre.
    const Point left { 0.08, -0.17 }, right { 0.86, -0.21 };
    art.moveTo(left);
    art.quadTo({ 0.18, 0.06 }, { 0.45, 0.07 });
    art.quadTo({ 0.74, 0.08 }, right);
    art.quadTo({ 0.80, -0.14 }, { 0.68, -0.07 });
    art.quadTo({ 0.56, -0.01 }, { 0.45, -0.01 });
    art.quadTo({ 0.24, -0.01 }, { 0.13, -0.13 });
    art.quadTo({ 0.10, -0.16 }, left);
    return art;
}

} // namespace

Outline textLine(const FontFace& face, std::u32string_view text)
{
    Outline line;
    double pen = 0;
    for (char32_t c : text) {
        line.append(face.outline(c), { 1, 1, pen, 0 });
        pen += face.advance(c);
    }
    return line;
}

Lettering fitInto(
    const Outline& art, const Box& box, Fit fit, Align horizontal, Align vertical, uint32_t fillIndex)
{
    const auto ink = art.bounds();
    if (!ink || ink->width() <= 0 || ink->height() <= 0)
        throw std::runtime_error("lettering: nothing to draw");
    const Box target = inTwips(box);
    double sx = target.width() / ink->width(), sy = target.height() / ink->height();
    if (fit == Fit::Uniform)
        sx = sy = std::min(sx, sy);
    const double left = target.left + aligned(horizontal, target.width() - sx * ink->width());
    const double top = target.top + aligned(vertical, target.height() - sy * ink->height());
    const Outline placed = art.mapped({ sx, sy, left - sx * ink->left, top - sy * ink->top });

    Lettering out;
    out.records = shapeRecords(mergeOverlaps(placed, kFlatnessTwips), fillIndex, true);
    out.bounds = recordBounds(out.records);
    return out;
}

Lettering loadingPicture(uint32_t fillIndex)
{
    const FontFace face(fonts::kNotoSerifItalic);
    const double em = face.unitsPerEm();
    // The smiley stands a head taller than the word, its mouth dipping below
    // the baseline. The picture fills its box both ways, so smiley and word
    // come out a little taller than the face draws them.
    Outline art = smiley().mapped({ 1.3 * em, 1.3 * em, 0, 0.03 * em });
    art.append(textLine(face, U"Load"), { 1, 1, 1.3 * em, 0 });
    return fitInto(art, kLoadingBox, Fit::Stretch, Align::Center, Align::Center, fillIndex);
}

Lettering creditsLine(uint32_t fillIndex)
{
    const FontFace face(fonts::kNotoSerifItalic);
    const Outline brand = textLine(face, U"© vormo");
    const Outline credit = textLine(face, kArtistCredit);
    const Box b = *brand.bounds(), c = *credit.bounds();
    // Both parts share a baseline; the scale is the largest at which the line
    // fits with at least two em between them, and the gap takes what is left
    // so that each part reaches its end of the box.
    const Box target = inTwips(kCreditsBox);
    const double height = std::max(b.bottom, c.bottom) - std::min(b.top, c.top);
    const double minimumWidth = b.width() + c.width() + 2 * face.unitsPerEm();
    const double scale = std::min(target.height() / height, target.width() / minimumWidth);
    Outline line = brand.mapped({ 1, 1, -b.left, 0 });
    line.append(credit, { 1, 1, target.width() / scale - c.right, 0 });
    return fitInto(line, kCreditsBox, Fit::Uniform, Align::Start, Align::Center, fillIndex);
}

Lettering closeLetters(uint32_t fillIndex)
{
    // The bar has room for wider letters than the face's; its pixels widen
    // to fill the span, which keeps them blocky.
    const FontFace face(fonts::kUnifont);
    return fitInto(
        textLine(face, U"CLOSE"), kCloseBox, Fit::Stretch, Align::Center, Align::Center, fillIndex);
}

} // namespace moviec
