#include "render/BitmapCache.h"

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
    int stride = bitmap ? cairo_format_stride_for_width(CAIRO_FORMAT_ARGB32, bitmap->width) : 0;
    if (bitmap && bitmap->width && bitmap->height && size_t(stride) == size_t(bitmap->width) * 4
        && bitmap->argb.size() == size_t(bitmap->width) * bitmap->height) {
        // The movie's pixels are already Cairo's ARGB32, so the surface draws
        // from them rather than from a copy. Cairo only ever reads a surface
        // used as a source, and the movie outlives the renderer.
        auto* pixels = reinterpret_cast<unsigned char*>(const_cast<uint32_t*>(bitmap->argb.data()));
        surface = cairo_image_surface_create_for_data(
            pixels, CAIRO_FORMAT_ARGB32, bitmap->width, bitmap->height, stride);
    }
    surfaces_.emplace(bitmapId, surface);
    return surface;
}

} // namespace render
