#pragma once

// Where a web view's pages come from. The runtime knows pages only through
// this: an engine fetches and lays them out off the player's thread, and
// reports back only through the `post` function it was given, so a page's
// events always reach the game between frames.

#include <functional>
#include <memory>
#include <optional>
#include <string>

namespace rt::host {

// The page shown in one web view. Every call comes from the player's thread.
class WebPage {
public:
    // Stops a load in progress; nothing of this page is posted or run after it returns.
    virtual ~WebPage() = default;

    // Starts loading `url` for a viewport of `width` by `height` pixels and
    // returns at once. A newer load replaces one still running. When the page
    // has finished loading (its images included), it replaces the page shown
    // and `loaded` runs; a failed load changes nothing and reports nothing.
    virtual void load(const std::string& url, int width, int height) = 0;

    // The absolute address of the link under a point, in pixels from the
    // viewport's top left corner; none when no page is shown or no link is there.
    virtual std::optional<std::string> linkAt(double x, double y) = 0;
};

class WebEngine {
public:
    using Post = std::function<void(std::function<void()>)>;

    virtual ~WebEngine() = default;

    // A page showing nothing yet. `post` queues work on the player's thread
    // (Player::post); the page runs `loaded` only through it. The engine must
    // outlive its pages, and whatever `post` reaches must outlive the page.
    virtual std::unique_ptr<WebPage> createPage(Post post, std::function<void()> loaded) = 0;
};

} // namespace rt::host
