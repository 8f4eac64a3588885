// iconc --drawing <file.svg> --layers <id,id,...> --svg <out.svg> --png <size> <out.png>...
//
// Makes the program's icon from one of the game's drawings: the named
// layers drawn bottom to top, written once as a scalable SVG and once per
// size as a square PNG with smooth edges (the movie's pictures keep hard
// ones; an icon is shown small, where smooth edges read better).

#include <cairo-svg.h>
#include <cairo.h>
#include <librsvg/rsvg.h>

#include "tools/common/DrawingHandles.h"

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <memory>
#include <stdexcept>
#include <string>
#include <utility>
#include <vector>

namespace {

namespace fs = std::filesystem;

using Handle = tools::SvgHandle;
using Surface = tools::CairoSurface;
using Context = tools::CairoContext;

struct Request {
    fs::path drawing;
    std::vector<std::string> layers;
    fs::path svg;
    std::vector<std::pair<int, fs::path>> pngs;
};

int usage()
{
    std::fputs("usage: iconc --drawing <file.svg> --layers <id,id,...> --svg <out.svg>"
               " --png <size> <out.png>...\n",
        stderr);
    return 2;
}

std::vector<std::string> split(const std::string& list)
{
    std::vector<std::string> parts;
    size_t start = 0;
    for (size_t comma; (comma = list.find(',', start)) != std::string::npos; start = comma + 1)
        parts.push_back(list.substr(start, comma - start));
    parts.push_back(list.substr(start));
    return parts;
}

std::string withGError(std::string message, GError* error)
{
    if (error) {
        message += ": ";
        message += error->message;
        g_error_free(error);
    }
    return message;
}

// Draws the layers into `surface`, the drawing's view box fitted to size x size.
void draw(RsvgHandle* handle, const Request& request, cairo_surface_t* surface, double size)
{
    Context cr(cairo_create(surface));
    const RsvgRectangle viewport { 0, 0, size, size };
    for (const std::string& layer : request.layers) {
        const std::string ref = "#" + layer;
        if (!rsvg_handle_has_sub(handle, ref.c_str()))
            throw std::runtime_error(request.drawing.string() + ": no layer \"" + layer + "\"");
        GError* error = nullptr;
        if (!rsvg_handle_render_layer(handle, cr.get(), ref.c_str(), &viewport, &error))
            throw std::runtime_error(
                withGError(request.drawing.string() + ": cannot draw layer \"" + layer + "\"", error));
    }
    cairo_surface_flush(surface);
    if (cairo_surface_status(surface) != CAIRO_STATUS_SUCCESS)
        throw std::runtime_error(cairo_status_to_string(cairo_surface_status(surface)));
}

// The folder of an output may not exist yet in a fresh build tree.
const char* prepared(const fs::path& path)
{
    if (path.has_parent_path())
        fs::create_directories(path.parent_path());
    return path.c_str();
}

void make(const Request& request)
{
    GError* error = nullptr;
    Handle handle(rsvg_handle_new_from_file(request.drawing.c_str(), &error));
    if (!handle)
        throw std::runtime_error(withGError(request.drawing.string() + ": not a readable SVG", error));

    // The scalable icon's nominal size; it scales to any other.
    constexpr double kSvgSize = 256;
    {
        Surface svg(cairo_svg_surface_create(prepared(request.svg), kSvgSize, kSvgSize));
        cairo_svg_surface_set_document_unit(svg.get(), CAIRO_SVG_UNIT_PX);
        draw(handle.get(), request, svg.get(), kSvgSize);
        cairo_surface_finish(svg.get());
        if (cairo_surface_status(svg.get()) != CAIRO_STATUS_SUCCESS)
            throw std::runtime_error(request.svg.string() + ": cannot be written");
    }
    for (const auto& [size, path] : request.pngs) {
        Surface png(cairo_image_surface_create(CAIRO_FORMAT_ARGB32, size, size));
        draw(handle.get(), request, png.get(), size);
        if (cairo_surface_write_to_png(png.get(), prepared(path)) != CAIRO_STATUS_SUCCESS)
            throw std::runtime_error(path.string() + ": cannot be written");
    }
}

} // namespace

int main(int argc, char** argv)
{
    Request request;
    std::string layers;
    for (int i = 1; i < argc; ++i) {
        std::string option = argv[i];
        if (option == "--png" && i + 2 < argc) {
            int size = std::atoi(argv[i + 1]);
            if (size <= 0)
                return usage();
            request.pngs.emplace_back(size, argv[i + 2]);
            i += 2;
        } else if (i + 1 < argc && option == "--drawing") {
            request.drawing = argv[++i];
        } else if (i + 1 < argc && option == "--layers") {
            layers = argv[++i];
        } else if (i + 1 < argc && option == "--svg") {
            request.svg = argv[++i];
        } else {
            return usage();
        }
    }
    if (request.drawing.empty() || layers.empty() || request.svg.empty())
        return usage();
    request.layers = split(layers);
    try {
        make(request);
    } catch (const std::exception& error) {
        std::fprintf(stderr, "iconc: %s\n", error.what());
        return 1;
    }
    return 0;
}
