/*
 * Draws a web view as a white viewport with the shown page image painted at its top left, clipped
 * to the viewport.
 */
#include "render/WebViewPainter.h"

namespace render {

void paintWebView(cairo_t* cr, const rt::StageWebView& view)
{
    const rt::Rectangle& v = view.viewPort();
    cairo_save(cr);
    cairo_rectangle(cr, v.x, v.y, v.width, v.height);
    cairo_clip(cr);
    cairo_set_source_rgb(cr, 1, 1, 1);
    cairo_paint(cr);
    const rt::host::PageImage* page = view.page() ? view.page()->shown() : nullptr;
    // The size check makes sure the pixel buffer holds exactly width × height pixels. If it does
    // not, only the white background is drawn.
    if (page && page->width > 0 && page->height > 0
        && page->pixels.size() == size_t(page->width) * size_t(page->height)) {
        // Cairo only reads the pixels here; the surface lives for this draw.
        auto* data = reinterpret_cast<unsigned char*>(const_cast<uint32_t*>(page->pixels.data()));
        cairo_surface_t* image = cairo_image_surface_create_for_data(
            data, CAIRO_FORMAT_ARGB32, page->width, page->height, page->width * 4);
        cairo_set_source_surface(cr, image, v.x, v.y);
        cairo_paint(cr);
        // The surface wraps the page's pixels without copying them, so it is destroyed right after
        // the paint.
        cairo_surface_destroy(image);
    }
    cairo_restore(cr);
}

} // namespace render
