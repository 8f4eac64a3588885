#pragma once

// Owning handles for what the build tools draw with: a librsvg drawing and
// Cairo's surfaces and contexts, each freed the way its library wants.

#include <cairo.h>
#include <librsvg/rsvg.h>

#include <memory>

namespace tools {

template <class T, void (*Free)(T*)> struct Deleter {
    void operator()(T* p) const { Free(p); }
};

inline void unrefHandle(RsvgHandle* handle)
{
    g_object_unref(handle);
}

using SvgHandle = std::unique_ptr<RsvgHandle, Deleter<RsvgHandle, unrefHandle>>;
using CairoSurface = std::unique_ptr<cairo_surface_t, Deleter<cairo_surface_t, cairo_surface_destroy>>;
using CairoContext = std::unique_ptr<cairo_t, Deleter<cairo_t, cairo_destroy>>;

} // namespace tools
