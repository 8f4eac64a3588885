#pragma once

// The faces pages are drawn with: the system's Noto Sans and Noto Serif in
// their four styles and DejaVu Sans Mono, read straight from their files, so
// a page looks the same on every machine that has those packages.

#include <cairo.h>

#include <string_view>

namespace banner {

// The face for a CSS font-family list: its first family decides between
// sans-serif, serif and monospace. Loaded once and kept for the life of the
// process; never null (without the files, Cairo's own choice of face).
// Safe to call from any thread.
cairo_font_face_t* fontFace(std::string_view families, bool bold, bool italic);

} // namespace banner
