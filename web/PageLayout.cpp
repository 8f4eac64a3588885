/*
 * Parses a page's HTML over the default style sheet into a litehtml document, lays it out at the
 * asked width, and answers link lookups and drawing from that one document.
 */
#include "web/PageLayout.h"

#include "web/Address.h"
#include "web/DefaultStyle.h"

#include <cstring>

namespace web {

PageLayout::PageLayout(const std::string& html, const std::string& url, int width, int height,
    CairoContainer::Loader loader, size_t imageBytes)
    : container_(url, width, height, imageBytes)
    , width_(width)
    , height_(height)
{
    context_.load_master_stylesheet(kDefaultStyle);
    // The loader is set only while parsing, so what the page names is fetched during construction
    // and never later.
    container_.setLoader(std::move(loader));
    document_ = litehtml::document::createFromString(html.c_str(), &container_, &context_);
    container_.setLoader(nullptr);
    if (document_)
        document_->render(width_);
}

std::optional<std::string> PageLayout::linkAt(int x, int y) const
{
    if (!document_ || !document_->root())
        return std::nullopt;
    // Starts at the deepest element under the point and walks upward, so text inside a link still
    // finds its <a>; the nearest <a> with an href wins.
    for (auto element = document_->root()->get_element_by_point(x, y, x, y); element;
         element = element->parent()) {
        const char* tag = element->get_tagName();
        const char* href = element->get_attr("href");
        if (tag && std::strcmp(tag, "a") == 0 && href)
            return resolveAddress(container_.baseUrl(), href);
    }
    return std::nullopt;
}

void PageLayout::draw(cairo_t* cr, int width, int height)
{
    if (!document_)
        return;
    if (width != width_ || height != height_) {
        width_ = width;
        height_ = height;
        container_.setViewport(width, height);
        // Media queries are evaluated again for the new viewport before the page is laid out
        // again.
        document_->media_changed();
        document_->render(width);
    }
    litehtml::position clip(0, 0, width, height);
    document_->draw(reinterpret_cast<litehtml::uint_ptr>(cr), 0, 0, &clip);
}

} // namespace web
