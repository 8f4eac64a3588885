#pragma once

// The movie's bitmaps as Cairo image surfaces over the movie's own pixels,
// made once per character and kept for the renderer's life.

#include "swf/Movie.h"

#include <cairo.h>

#include <cstdint>
#include <map>

namespace render {

class BitmapCache {
public:
    explicit BitmapCache(const swf::Library& library)
        : library_(&library)
    {
    }
    ~BitmapCache();
    BitmapCache(const BitmapCache&) = delete;
    BitmapCache& operator=(const BitmapCache&) = delete;

    // Owned by the cache; null when the id names no bitmap.
    cairo_surface_t* surface(uint16_t bitmapId);

private:
    const swf::Library* library_;
    std::map<uint16_t, cairo_surface_t*> surfaces_;
};

} // namespace render
