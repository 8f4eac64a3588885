#pragma once

// The platform's web view: a page drawn above the whole display list inside
// its viewport (stage pixels). `complete` comes after each page finishes
// loading, never for a failed load; `locationChanging` comes before the view
// follows a navigation the page starts (a tapped link, a script), with the
// absolute address, and `preventDefault` cancels it. The initial `loadURL`
// raises no `locationChanging`. Events arrive between frames.

#include "runtime/EventDispatcher.h"
#include "runtime/Geometry.h"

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
    const std::string& location() const { return location_; }

private:
    Stage* stage_ = nullptr;
    Rectangle viewPort_;
    std::string location_;
};

class URLRequest : public Object {
public:
    explicit URLRequest(std::string url) : url(std::move(url)) { }
    std::string className() const override { return "flash.net::URLRequest"; }
    std::string url;
};

// Hands the address to the system browser.
void navigateToURL(const Ref<URLRequest>& request, const Value& window = Null {});

}  // namespace rt
