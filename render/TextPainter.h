#pragma once

// Draws laid-out text: the field font's outlines filled even-odd, the
// fallback face's glyphs through Cairo's FreeType support, both in the
// field's colour.

#include "render/TextLayout.h"

#include <cairo.h>

namespace render {

// `cr` is in the field's own pixel coordinates; the state is restored.
void paintText(cairo_t* cr, const TextLayout& layout, const swf::RGBA& color, EmbeddedFont* font,
    const FallbackFace* fallback);

} // namespace render
