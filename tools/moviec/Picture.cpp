/*
 * Renders chosen groups of an SVG through librsvg onto a Cairo ARGB32 surface, forces each pixel
 * to fully opaque or fully clear, and packs the rows into a lossless bitmap record. loadDrawing
 * checks and opens the file, renderPicture draws every requested layer onto the same context in
 * order so later ones cover earlier ones, and fail turns any problem into a PictureError.
 * animalPictures is a fixed table; renderAnimalPicture maps one of its rows to an SVG path and
 * renders it at the default size.
 */
#include "tools/moviec/Picture.h"

#include "tools/common/DrawingHandles.h"

#include <cairo.h>
#include <librsvg/rsvg.h>

#include <algorithm>
#include <memory>

namespace moviec {

namespace {

using Handle = tools::SvgHandle;
using Surface = tools::CairoSurface;
using Context = tools::CairoContext;

// Takes ownership of `error`: its message is copied into the text and the error freed before the
// throw, so callers must not free it again.
[[noreturn]] void fail(const std::filesystem::path& svg, const std::string& problem, GError* error = nullptr)
{
    std::string message = "picture " + svg.string() + ": " + problem;
    if (error) {
        message += ": ";
        message += error->message;
        g_error_free(error);
    }
    throw PictureError(message);
}

Handle loadDrawing(const std::filesystem::path& svg)
{
    // Checked before librsvg is asked, so a missing path is reported as such and not as an
    // unreadable SVG.
    if (!std::filesystem::is_regular_file(svg))
        fail(svg, "no such file");
    GError* error = nullptr;
    // A null handle means the load failed, with `error` set to say why.
    Handle handle(rsvg_handle_new_from_file(svg.c_str(), &error));
    if (!handle)
        fail(svg, "not a readable SVG", error);
    return handle;
}

// Cairo keeps a pixel as a premultiplied 0xAARRGGBB word in native order, as
// the movie does; only the edges' partial alpha has to go.
uint32_t opaqueOrClear(uint32_t pixel)
{
    const uint32_t alpha = pixel >> 24;
    // The cut is at half alpha: 127 becomes 0x00000000, 128 keeps its colour at full opacity.
    if (alpha < 128)
        return 0;
    auto unpremultiply
        = [alpha](uint32_t channel) { return std::min(255u, (channel * 255 + alpha / 2) / alpha); };
    // With alpha 255 the straight colour is also the premultiplied one, so the word stays valid
    // premultiplied data.
    return 0xFF000000u | unpremultiply((pixel >> 16) & 0xFF) << 16 | unpremultiply((pixel >> 8) & 0xFF) << 8
        | unpremultiply(pixel & 0xFF);
}

} // namespace

swf::DefineBitsLossless renderPicture(const std::filesystem::path& svg,
    const std::vector<std::string>& layerIds, uint16_t id, int width, int height)
{
    Handle handle = loadDrawing(svg);
    Surface surface(cairo_image_surface_create(CAIRO_FORMAT_ARGB32, width, height));
    Context cr(cairo_create(surface.get()));
    // Every layer is fitted to the same viewport, so the groups of one drawing line up pixel for
    // pixel.
    const RsvgRectangle viewport { 0, 0, static_cast<double>(width), static_cast<double>(height) };
    for (const std::string& layer : layerIds) {
        const std::string ref = "#" + layer;
        // Looked up first so a missing id is reported by name rather than as a failed draw.
        if (!rsvg_handle_has_sub(handle.get(), ref.c_str()))
            fail(svg, "no layer \"" + layer + "\"");
        GError* error = nullptr;
        if (!rsvg_handle_render_layer(handle.get(), cr.get(), ref.c_str(), &viewport, &error))
            fail(svg, "cannot draw layer \"" + layer + "\"", error);
    }
    // Cairo must finish drawing before its pixel memory is read directly below.
    cairo_surface_flush(surface.get());

    swf::DefineBitsLossless bitmap {
        .id = id, .width = static_cast<uint16_t>(width), .height = static_cast<uint16_t>(height)
    };
    bitmap.argb.reserve(static_cast<std::size_t>(width) * height);
    const unsigned char* data = cairo_image_surface_get_data(surface.get());
    // A row may be padded beyond width * 4 bytes, so rows are found by stride, not by width.
    const int stride = cairo_image_surface_get_stride(surface.get());
    for (int y = 0; y < height; ++y) {
        const auto* row = reinterpret_cast<const uint32_t*>(data + static_cast<std::ptrdiff_t>(y) * stride);
        for (int x = 0; x < width; ++x)
            bitmap.argb.push_back(opaqueOrClear(row[x]));
    }
    return bitmap;
}

// Built once on first call and kept for the program's life.
const std::vector<PictureSource>& animalPictures()
{
    static const std::vector<PictureSource> pictures {
        { "cat", { "head", "eyes-open", "mouth-shut" }, 34 },
        { "cat", { "head", "eyes-shut", "mouth-shut" }, 36 },
        { "cat", { "head", "eyes-open", "mouth-open" }, 38 },
        { "dog", { "head", "eyes-open", "mouth-shut" }, 41 },
        { "dog", { "head", "eyes-shut", "mouth-shut" }, 43 },
        { "dog", { "head", "eyes-open", "mouth-open" }, 45 },
        { "cow", { "head", "eyes-open", "mouth-shut" }, 48 },
        { "cow", { "head", "eyes-open", "mouth-open" }, 50 },
        { "cow", { "head", "wink", "mouth-shut" }, 51 },
        { "lion", { "head", "eyes-open", "mouth-shut" }, 65 },
        { "lion", { "head", "eyes-open", "mouth-open" }, 67 },
        { "lion", { "head", "eyes-shut", "mouth-shut" }, 69 },
    };
    return pictures;
}

swf::DefineBitsLossless renderAnimalPicture(
    const std::filesystem::path& assetsDir, const PictureSource& source)
{
    return renderPicture(
        assetsDir / "pictures" / (std::string(source.animal) + ".svg"), source.layers, source.bitmapId);
}

} // namespace moviec
