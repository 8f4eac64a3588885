#pragma once

// One page parsed, styled and laid out by litehtml, with the pictures and
// style sheets it names, for a viewport of a given size.

#include "runtime/host/WebEngine.h"
#include "banner/CairoContainer.h"

#include <litehtml/litehtml.h>

#include <string>
#include <vector>

namespace banner {

class PageLayout {
public:
    // `url` is the page's address after redirects; `loader` fetches what the
    // page names while it is built, and is dropped afterwards; its pictures
    // take at most `imageBytes` decoded.
    PageLayout(const std::string& html, const std::string& url, int width, int height,
        CairoContainer::Loader loader, size_t imageBytes);
    PageLayout(const PageLayout&) = delete;
    PageLayout& operator=(const PageLayout&) = delete;

    // The page drawn over white into a picture of the viewport's size, with
    // the visible areas of its links (elements <a href> and what they hold),
    // in document order, at most kMaxLinkAreas of them.
    rt::host::PageImage picture();

private:
    void collectLinks(const litehtml::element::ptr& element, const std::string* link,
        std::vector<rt::host::LinkArea>& areas) const;

    litehtml::context context_;
    CairoContainer container_;
    int width_, height_;
    litehtml::document::ptr document_; // last: goes before the container and context it uses
};

} // namespace banner
