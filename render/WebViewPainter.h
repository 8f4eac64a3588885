#pragma once

// How the renderer draws a web view unless told otherwise
// (Renderer::setOverlayPainter).

#include "runtime/StageWebView.h"

#include <cairo.h>

namespace render {

// Paints the viewport white, like any browser's empty page, and the picture
// of the page shown on top, unscaled from the viewport's top left corner:
// one image copied, whatever the page holds. `cr` is in stage pixels.
void paintWebView(cairo_t* cr, const rt::StageWebView& view);

} // namespace render
