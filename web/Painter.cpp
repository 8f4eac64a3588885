/*
 * Fills a web view's viewport with white under a clip. When the view's page belongs to this
 * engine, it draws the page moved to the viewport's corner, at the viewport's size rounded to
 * whole pixels.
 */
#include "web/Painter.h"

#include "web/Page.h"

#include <cmath>

namespace web {

void paintWebView(cairo_t* cr, const rt::StageWebView& view)
{
    const rt::Rectangle& v = view.viewPort();
    cairo_save(cr);
    cairo_rectangle(cr, v.x, v.y, v.width, v.height);
    cairo_clip(cr);
    cairo_set_source_rgb(cr, 1, 1, 1);
    cairo_paint(cr);
    // Pages of another engine are not ours to draw.
    if (auto* page = dynamic_cast<Page*>(view.page())) {
        cairo_translate(cr, v.x, v.y);
        page->draw(cr, static_cast<int>(std::lround(v.width)), static_cast<int>(std::lround(v.height)));
    }
    cairo_restore(cr);
}

} // namespace web
