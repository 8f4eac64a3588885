#pragma once

// Pictures of a page (PNG, JPEG, GIF's first frame, BMP) turned into Cairo
// surfaces, ready to paint.

#include <cairo.h>

#include <memory>
#include <string_view>

namespace banner {

using Surface = std::shared_ptr<cairo_surface_t>;

// Null for data that is not a picture we can read, or one of more than
// `maxPixels` pixels: a small file may claim an enormous picture.
Surface decodeImage(std::string_view bytes, long maxPixels);

inline constexpr long kMaxImagePixels = 2048L * 2048L;

} // namespace banner
