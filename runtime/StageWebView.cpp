/*
 * Runs the web view. Attaching it to a stage adds it to that stage's weak list of views. The first
 * load creates the page from the player's engine, and a finished load calls back through a weak
 * pointer to mark the stage changed and dispatch complete. navigateToURL passes only browser
 * addresses on to the player's URL opener.
 */
#include "runtime/StageWebView.h"

#include "diagnostics/Diagnostics.h"
#include "runtime/host/BrowserAddress.h"
#include "runtime/DisplayObject.h"
#include "runtime/Errors.h"
#include "runtime/Event.h"
#include "runtime/Player.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>

namespace rt {

StageWebView::StageWebView() = default;

// The page goes first: it stops its load while the view it reports to still stands.
StageWebView::~StageWebView()
{
    page_.reset();
}

void StageWebView::markDisplayChanged()
{
    if (stage_)
        stage_->markChanged();
}

void StageWebView::setStage(Stage* stage)
{
    // Both the old and the new stage are marked changed: one loses the view, the other gains it.
    markDisplayChanged();
    if (stage_)
        std::erase_if(stage_->webViews_, [this](const std::weak_ptr<Object>& view) {
            auto held = view.lock();
            return !held || held.get() == this;
        });
    stage_ = stage;
    if (stage_)
        stage_->webViews_.push_back(weak_from_this());
    markDisplayChanged();
}

void StageWebView::setViewPort(const Rectangle& r)
{
    viewPort_ = r;
    markDisplayChanged();
}

bool StageWebView::isOnStage() const
{
    // True when the viewport has a positive size and overlaps the stage rectangle; for example, x
    // = -50 and width 100 on a 320-wide stage pass, since -50 < 320 and 50 > 0.
    return stage_ && viewPort_.width > 0 && viewPort_.height > 0 && viewPort_.x < stage_->stageWidth
        && viewPort_.y < stage_->stageHeight && viewPort_.x + viewPort_.width > 0
        && viewPort_.y + viewPort_.height > 0;
}

std::optional<std::string> StageWebView::linkAt(double x, double y) const
{
    const host::PageImage* shown = page_ ? page_->shown() : nullptr;
    if (!shown)
        return std::nullopt;
    // The page's links are in viewport coordinates, so the stage point is shifted by the
    // viewport's origin.
    return shown->linkAt(x - viewPort_.x, y - viewPort_.y);
}

void StageWebView::loadURL(const std::string& url)
{
    startLoad(url);
}

void StageWebView::startLoad(const std::string& url)
{
    location_ = url;
    // The page is made once and reused by later loads; with no stage, player or engine, the call
    // only records the address.
    if (!page_) {
        Player* player = stage_ ? stage_->player() : nullptr;
        host::WebEngine* engine = player ? player->webEngine() : nullptr;
        if (!engine)
            return;
        // The view may be gone by the time posted work runs.
        std::weak_ptr<Object> self = weak_from_this();
        page_ = engine->createPage(player->poster(), [self] {
            if (auto view = std::static_pointer_cast<StageWebView>(self.lock()))
                view->loaded();
        });
    }
    // Each side is rounded and kept at one pixel at least, so a zero or tiny viewport still loads;
    // for example, a width of 0.4 becomes 1.
    int width = std::max(1, static_cast<int>(std::lround(viewPort_.width)));
    int height = std::max(1, static_cast<int>(std::lround(viewPort_.height)));
    page_->load(url, width, height);
}

void StageWebView::loaded()
{
    markDisplayChanged();
    Event complete(Event::COMPLETE);
    dispatchEvent(complete);
}

void StageWebView::followLink(const std::string& url)
{
    LocationChangeEvent changing(LocationChangeEvent::LOCATION_CHANGING, url);
    // When a listener cancels the event, nothing loads and location keeps its previous address.
    if (dispatchEvent(changing))
        startLoad(url);
}

namespace {

// Debug output only; control characters are escaped so a hostile address
// cannot rewrite the terminal.
void noteRefused(const std::string& url)
{
    if (!diag::debugging())
        return;
    std::string shown;
    for (unsigned char c : url) {
        // Control bytes and DEL become \xNN text, so a newline shows as \x0a; all other bytes,
        // UTF-8 included, pass through unchanged.
        if (c < 0x20 || c == 0x7f) {
            char escaped[8];
            std::snprintf(escaped, sizeof escaped, "\\x%02x", c);
            shown += escaped;
        } else {
            shown += static_cast<char>(c);
        }
    }
    diag::debug("navigateToURL: not a browser address, dropped: " + shown);
}

} // namespace

void navigateToURL(const Ref<URLRequest>& request, const Value&)
{
    const std::string& url = deref(request).url;
    if (!isBrowserAddress(url)) {
        noteRefused(url);
        return;
    }
    // Without an active player or a URL opener, the address is dropped without any note.
    if (Player* player = Player::active(); player && player->urlOpener())
        player->urlOpener()->open(url);
}

} // namespace rt
