/*
 * Turns picture bytes into a Cairo ARGB32 surface with stb_image. The header is read first, so
 * empty input, input too long for an int length, or a picture over `maxPixels` is refused before
 * any decoding. The pixels are then decoded as four-channel RGBA and copied row by row into the
 * surface, each one converted to premultiplied native-endian ARGB. A failure at any step gives
 * null.
 */
#include "banner/ImageDecoder.h"

#include <stb_image.h>

#include <cstdint>
#include <limits>

namespace banner {

Surface decodeImage(std::string_view bytes, long maxPixels)
{
    if (bytes.empty() || bytes.size() > size_t(std::numeric_limits<int>::max()))
        return nullptr;
    auto data = reinterpret_cast<const stbi_uc*>(bytes.data());
    int length = static_cast<int>(bytes.size());
    int width = 0, height = 0, channels = 0;
    // Check the size before decoding, so the claim costs nothing.
    if (!stbi_info_from_memory(data, length, &width, &height, &channels) || width <= 0 || height <= 0
        || long(width) * long(height) > maxPixels)
        return nullptr;
    // The decoded buffer is freed by stbi_image_free when this scope ends, on every return.
    std::unique_ptr<stbi_uc, decltype(&stbi_image_free)> rgba(
        stbi_load_from_memory(data, length, &width, &height, &channels, 4), &stbi_image_free);
    if (!rgba)
        return nullptr;

    Surface surface(cairo_image_surface_create(CAIRO_FORMAT_ARGB32, width, height), &cairo_surface_destroy);
    if (cairo_surface_status(surface.get()) != CAIRO_STATUS_SUCCESS)
        return nullptr;
    cairo_surface_flush(surface.get());
    unsigned char* out = cairo_image_surface_get_data(surface.get());
    int stride = cairo_image_surface_get_stride(surface.get());
    for (int y = 0; y < height; ++y) {
        // Cairo rows may be padded, so each output row starts at y * stride, while the decoded
        // RGBA rows are packed at width * 4 bytes.
        auto* row = reinterpret_cast<uint32_t*>(out + size_t(y) * stride);
        const stbi_uc* in = rgba.get() + size_t(y) * width * 4;
        for (int x = 0; x < width; ++x, in += 4) {
            // Cairo wants native-endian ARGB with the colour premultiplied by alpha.
            uint32_t a = in[3];
            // Adding 127 rounds to nearest: red 200 at alpha 128 gives (25600 + 127) / 255 = 100.
            uint32_t r = (in[0] * a + 127) / 255, g = (in[1] * a + 127) / 255, b = (in[2] * a + 127) / 255;
            row[x] = (a << 24) | (r << 16) | (g << 8) | b;
        }
    }
    // Tells Cairo its buffer was written directly, as the flush before it made the buffer safe to
    // touch.
    cairo_surface_mark_dirty(surface.get());
    return surface;
}

} // namespace banner
