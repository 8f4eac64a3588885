#include "render/BitmapCache.h"

#include <cstring>

namespace render {

BitmapCache::~BitmapCache()
{
    for (auto& [id, surface] : surfaces_)
        if (surface)
            cairo_surface_destroy(surface);
}

cairo_surface_t* BitmapCache::surface(uint16_t bitmapId)
{
    auto it = surfaces_.find(bitmapId);
    if (it != surfaces_.end())
        return it->second;
    cairo_surface_t* surface = nullptr;
    const swf::DefineBitsLossless* bitmap = library_->bitmap(bitmapId);
    if (bitmap && bitmap->width && bitmap->height
        && bitmap->argb.size() == size_t(bitmap->width) * bitmap->height) {
        // Premultiplied 0xAARRGGBB words in native order are exactly Cairo's
        // ARGB32; only the row stride may differ.
        surface = cairo_image_surface_create(CAIRO_FORMAT_ARGB32, bitmap->width, bitmap->height);
        cairo_surface_flush(surface);
        unsigned char* data = cairo_image_surface_get_data(surface);
        int stride = cairo_image_surface_get_stride(surface);
        for (int row = 0; row < bitmap->height; ++row)
            std::memcpy(data + size_t(row) * stride, bitmap->argb.data() + size_t(row) * bitmap->width,
                size_t(bitmap->width) * 4);
        cairo_surface_mark_dirty(surface);
    }
    surfaces_.emplace(bitmapId, surface);
    return surface;
}

} // namespace render
