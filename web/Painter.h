#pragma once

// Draws a web view for the renderer (render::Renderer::setOverlayPainter).

#include "runtime/StageWebView.h"

#include <cairo.h>

namespace web {

// Paints the view's viewport white, like any browser's empty page, and the
// page it shows on top. `cr` is in stage pixels; nothing is drawn outside
// the viewport.
void paintWebView(cairo_t* cr, const rt::StageWebView& view);

} // namespace web
