/*
 * Holds one litehtml document laid out for a fixed viewport. The constructor loads the default
 * style sheet, lets the container fetch resources only while the document is parsed, and renders
 * it at the viewport width. picture() then paints the document into a white ARGB32 buffer of the
 * viewport's size and walks the element tree to gather link areas clipped to it. A document that
 * failed to parse gives a blank white picture with no links.
 */
#include "banner/PageLayout.h"

#include "banner/Address.h"
#include "banner/DefaultStyle.h"
#include "web/messages/PageMessages.h"

#include <cairo.h>

#include <algorithm>
#include <cstring>

namespace banner {

PageLayout::PageLayout(const std::string& html, const std::string& url, int width, int height,
    CairoContainer::Loader loader, size_t imageBytes)
    : container_(url, width, height, imageBytes)
    , width_(width)
    , height_(height)
{
    // Loaded before the document is created, since parsing applies it.
    context_.load_master_stylesheet(kDefaultStyle);
    container_.setLoader(std::move(loader));
    document_ = litehtml::document::createFromString(html.c_str(), &container_, &context_);
    // Cleared once parsing ends, so no fetch happens through the loader after the constructor
    // returns.
    container_.setLoader(nullptr);
    if (document_)
        document_->render(width_);
}

rt::host::PageImage PageLayout::picture()
{
    rt::host::PageImage page;
    page.width = width_;
    page.height = height_;
    // Opaque white in ARGB32. The surface below draws straight into this vector with a stride of
    // width * 4 bytes, so the picture is the vector itself.
    page.pixels.assign(size_t(width_) * size_t(height_), 0xffffffffu);
    cairo_surface_t* surface
        = cairo_image_surface_create_for_data(reinterpret_cast<unsigned char*>(page.pixels.data()),
            CAIRO_FORMAT_ARGB32, width_, height_, width_ * 4);
    cairo_t* cr = cairo_create(surface);
    if (document_) {
        litehtml::position clip(0, 0, width_, height_);
        document_->draw(reinterpret_cast<litehtml::uint_ptr>(cr), 0, 0, &clip);
    }
    cairo_destroy(cr);
    // Finishing writes out any pending drawing into page.pixels before the surface goes and the
    // vector is returned.
    cairo_surface_finish(surface);
    cairo_surface_destroy(surface);
    if (document_ && document_->root())
        collectLinks(document_->root(), nullptr, page.links);
    return page;
}

void PageLayout::collectLinks(const litehtml::element::ptr& element, const std::string* link,
    std::vector<rt::host::LinkArea>& areas) const
{
    // An invisible element hides its whole subtree, and once the cap is reached no more areas are
    // added.
    if (areas.size() >= web::kMaxLinkAreas || !element->is_visible())
        return;
    std::string own;
    const char* tag = element->get_tagName();
    const char* href = element->get_attr("href");
    if (tag && std::strcmp(tag, "a") == 0 && href) {
        own = resolveAddress(container_.baseUrl(), href).value_or("");
        // An <a> whose address does not resolve or is too long clears the link for its subtree,
        // even inside an outer link.
        link = own.empty() || own.size() > web::kMaxLinkLength ? nullptr : &own;
    }
    if (link) {
        // Summed in long long: a box may reach past the ends of int.
        litehtml::position box = element->get_placement();
        // With width_ 300, a box at x = -20 and 100 wide clamps to left 0, right 80. A box wholly
        // outside collapses to nothing and is skipped.
        auto within = [](long long edge, int size) { return int(std::clamp<long long>(edge, 0, size)); };
        int left = within(box.x, width_), top = within(box.y, height_);
        int right = within((long long)box.x + box.width, width_);
        int bottom = within((long long)box.y + box.height, height_);
        if (left < right && top < bottom)
            areas.push_back({ left, top, right - left, bottom - top, *link });
    }
    // Children inherit this element's link unless an <a> of their own replaces it.
    for (int i = 0, n = int(element->get_children_count()); i < n; ++i)
        collectLinks(element->get_child(i), link, areas);
}

} // namespace banner
