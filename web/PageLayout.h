#pragma once

// One page parsed, styled and laid out by litehtml, with the pictures and
// style sheets it names. Built on a load's worker thread, then handed to the
// player's thread, which alone looks up links and draws it.

#include "web/CairoContainer.h"

#include <litehtml/litehtml.h>

#include <cairo.h>

#include <optional>
#include <string>

namespace web {

class PageLayout {
public:
    // `url` is the page's address after redirects; `loader` fetches what the
    // page names while it is built, and is dropped afterwards; its pictures
    // take at most `imageBytes` decoded.
    PageLayout(const std::string& html, const std::string& url, int width, int height,
        CairoContainer::Loader loader, size_t imageBytes);
    PageLayout(const PageLayout&) = delete;
    PageLayout& operator=(const PageLayout&) = delete;

    // The absolute address of the link (an element <a href>) under the point, in page pixels.
    std::optional<std::string> linkAt(int x, int y) const;

    // Draws the page with its top left corner at the origin of `cr`, into a
    // viewport of `width` by `height`; lays it out again first if that size changed.
    void draw(cairo_t* cr, int width, int height);

private:
    litehtml::context context_;
    CairoContainer container_;
    int width_, height_;
    litehtml::document::ptr document_; // last: goes before the container and context it uses
};

} // namespace web
