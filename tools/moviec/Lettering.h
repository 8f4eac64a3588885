#pragma once

// Hand-lettered art of the movie's screens: text set in a face, and drawn
// shapes, turned into one solid-filled outline fitted into a box on the
// stage. The compiler puts the records into a DefineShape next to its other
// records; the fill (and line style 0) is set on the first StyleChange with
// the index the compiler chose for the art's colour.

#include "swf/Movie.h"
#include "tools/moviec/FontFace.h"
#include "tools/moviec/Outline.h"

#include <string_view>
#include <vector>

namespace moviec {

// Records in twips, and their bounds (tight, in twips).
struct Lettering {
    std::vector<swf::ShapeRecord> records;
    swf::Rect bounds;
};

enum class Align { Start, Center, End };

enum class Fit {
    Uniform, // as large as fits, keeping the art's proportions
    Stretch, // fills the box both ways
};

// One line of `text` in `face`, in the face's units: y down, baseline at 0,
// the pen starting at x 0.
Outline textLine(const FontFace& face, std::u32string_view text);

// `art` scaled into `box` (pixels) as `fit` says, aligned inside it, merged
// where its parts overlap, and rounded to twips. The bounds stay inside the
// box.
Lettering fitInto(
    const Outline& art, const Box& box, Fit fit, Align horizontal, Align vertical, uint32_t fillIndex);

// The loading screen's picture (#ba774f): a smiley drawn by hand at the left
// and the word "Load" at the right, filling x 25.75..928.2, y 45.2..351.75.
Lettering loadingPicture(uint32_t fillIndex);

// The main menu's credits line (#ba774f): "© vormo" at the left end and the
// artist's credit at the right end of one line within x 441.95..952,
// y 598.4..619.65.
Lettering creditsLine(uint32_t fillIndex);

// The close bar's CLOSE (#ff0000) in blocky pixel capitals, spanning
// (37.05, 10.5)..(145.35, 29.15) in the bar's coordinates.
Lettering closeLetters(uint32_t fillIndex);

} // namespace moviec
