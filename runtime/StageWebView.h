#pragma once

// The platform's web view: a page drawn above the whole display list inside
// its viewport (stage pixels). `complete` comes after each page finishes
// loading, never for a failed load; `locationChanging` comes before the view
// follows a navigation the page starts (a tapped link), with the absolute
// address, and `preventDefault` cancels it. The initial `loadURL` raises no
// `locationChanging`. Events arrive between frames.
//
// Pages come from the web engine (runtime/host/WebEngine.h) of the player
// whose stage the view is attached to when it starts a load; with none,
// pages never load and no event ever comes. The player must outlive its web
// views.

#include "runtime/EventDispatcher.h"
#include "runtime/Geometry.h"
#include "runtime/host/WebEngine.h"

#include <memory>
#include <optional>
#include <string>

namespace rt {

class Stage;

class StageWebView : public EventDispatcher {
public:
    StageWebView();
    ~StageWebView() override;
    std::string className() const override { return "flash.media::StageWebView"; }

    // Attaches the view to the stage (drawn from then on) or detaches it (null).
    Stage* stage() const { return stage_; }
    void setStage(Stage* stage);

    // Moving the viewport neither reloads nor clears the page.
    const Rectangle& viewPort() const { return viewPort_; }
    void setViewPort(const Rectangle& r);

    // Starts loading and returns at once.
    void loadURL(const std::string& url);
    // The address last given to loadURL or last followed.
    const std::string& location() const { return location_; }

    // For the renderer and the player.

    // The page the engine shows here; null before the first load or without an engine.
    host::WebPage* page() const { return page_.get(); }
    // Whether the view is attached and its viewport lies at least partly on
    // the stage: only then is it drawn and does it take the pointer.
    bool isOnStage() const;
    // The address of the shown page's link at a stage point; none before
    // the first page or off its links.
    std::optional<std::string> linkAt(double x, double y) const;
    // A tapped link: raises `locationChanging` and, unless that is
    // prevented, loads the link's address.
    void followLink(const std::string& url);

private:
    void markDisplayChanged();
    void startLoad(const std::string& url);
    void loaded();

    Stage* stage_ = nullptr;
    Rectangle viewPort_;
    std::string location_;
    std::unique_ptr<host::WebPage> page_;
};

class URLRequest : public Object {
public:
    explicit URLRequest(std::string url)
        : url(std::move(url))
    {
    }
    std::string className() const override { return "flash.net::URLRequest"; }
    std::string url;
};

// Hands the address to the system browser. Only http and https addresses
// with a host go out (BrowserAddress.h); others are dropped, and noted on
// stderr when QUINDORRA_DEBUG is set.
void navigateToURL(const Ref<URLRequest>& request, const Value& window = Null {});

} // namespace rt
