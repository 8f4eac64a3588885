#pragma once

// Owned Cairo image surfaces and PNG files, for offscreen renders and tests.

#include <cairo.h>

#include <filesystem>
#include <memory>

namespace render {

struct SurfaceDeleter {
    void operator()(cairo_surface_t* s) const { cairo_surface_destroy(s); }
};
using Image = std::unique_ptr<cairo_surface_t, SurfaceDeleter>;

// An ARGB32 image surface, cleared to transparent.
Image makeImage(int width, int height);
// False when the file cannot be written.
bool writePng(cairo_surface_t* image, const std::filesystem::path& path);
// Null when the file is missing or not a PNG.
Image readPng(const std::filesystem::path& path);

} // namespace render
