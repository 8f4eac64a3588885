#include "runtime/StageWebView.h"

#include "runtime/Errors.h"
#include "runtime/Player.h"

namespace rt {

StageWebView::StageWebView() = default;
StageWebView::~StageWebView() = default;

void StageWebView::setStage(Stage* stage)
{
    stage_ = stage;
    markDisplayChanged();
}

void StageWebView::setViewPort(const Rectangle& r)
{
    viewPort_ = r;
    markDisplayChanged();
}

void StageWebView::loadURL(const std::string& url) { location_ = url; }

void navigateToURL(const Ref<URLRequest>& request, const Value&)
{
    if (Player* player = Player::current(); player && player->urlOpener())
        player->urlOpener()->open(deref(request).url);
}

}  // namespace rt
