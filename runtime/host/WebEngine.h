#pragma once

// Where a web view's pages come from. The runtime knows pages only through
// this: an engine fetches, lays out and draws them away from the player's
// thread (the desktop program in a process of its own), and reports back
// only through the `post` function it was given, so a page's events always
// reach the game between frames. What the game gets of a page is a picture
// of it and where its links are: showing it costs one copy of an image,
// whatever the page holds.

#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace rt::host {

// A rectangle of a page's picture, in its pixels, that follows a link.
struct LinkArea {
    int x = 0, y = 0, width = 0, height = 0;
    std::string url; // absolute, as the page wrote it

    friend bool operator==(const LinkArea&, const LinkArea&) = default;
};

// A loaded page as the player shows it.
struct PageImage {
    int width = 0, height = 0;
    // Premultiplied ARGB, 32 bits a pixel in the machine's byte order, rows
    // from the top, `width` pixels a row.
    std::vector<uint32_t> pixels;
    // Later areas lie above earlier ones.
    std::vector<LinkArea> links;

    // The address of the link at a point, in pixels from the top left corner.
    std::optional<std::string> linkAt(double x, double y) const
    {
        for (auto area = links.rbegin(); area != links.rend(); ++area)
            if (x >= area->x && y >= area->y && x < area->x + area->width && y < area->y + area->height)
                return area->url;
        return std::nullopt;
    }
};

// The page shown in one web view. Every call comes from the player's thread.
class WebPage {
public:
    // Stops a load in progress, without waiting for it: nothing of this page
    // is posted or run after it returns.
    virtual ~WebPage() = default;

    // Starts loading `url` into a picture of `width` by `height` pixels and
    // returns at once. A newer load replaces one still running. When the page
    // has finished loading (its images included), it replaces the page shown
    // and `loaded` runs; a failed load changes nothing and reports nothing.
    virtual void load(const std::string& url, int width, int height) = 0;

    // The page shown; null until a load has finished. It stays the same
    // until the next `loaded`.
    virtual const PageImage* shown() const = 0;
};

class WebEngine {
public:
    using Post = std::function<void(std::function<void()>)>;

    virtual ~WebEngine() = default;

    // A page showing nothing yet. `post` queues work on the player's thread
    // (Player::poster) and may be called from other threads until the page is
    // destroyed; the page runs `loaded` only through it. The engine must
    // outlive its pages.
    virtual std::unique_ptr<WebPage> createPage(Post post, std::function<void()> loaded) = 0;
};

} // namespace rt::host
