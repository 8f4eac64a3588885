/*
 * Creates, writes and reads Cairo image surfaces, each owned through Image so it is destroyed
 * exactly once.
 */
#include "render/Image.h"

namespace render {

Image makeImage(int width, int height)
{
    return Image(cairo_image_surface_create(CAIRO_FORMAT_ARGB32, width, height));
}

bool writePng(cairo_surface_t* image, const std::filesystem::path& path)
{
    return cairo_surface_write_to_png(image, path.c_str()) == CAIRO_STATUS_SUCCESS;
}

Image readPng(const std::filesystem::path& path)
{
    Image image(cairo_image_surface_create_from_png(path.c_str()));
    // On failure Cairo returns an error surface rather than null; returning null here lets Image
    // destroy that surface.
    if (cairo_surface_status(image.get()) != CAIRO_STATUS_SUCCESS)
        return nullptr;
    return image;
}

} // namespace render
