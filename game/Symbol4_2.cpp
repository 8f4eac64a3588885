#include "game/Symbol4_2.h"

#include "game/AdsPage.h"

namespace Quindorra_fla {

using rt::deref;

namespace {

const rt::Rectangle kParkedViewPort { 1000, 496, 960, 144 };
const rt::Rectangle kShownViewPort { 0, 496, 960, 144 };

// `root.ads.y = y`: the panel moves itself through the document class's member.
void setAdsY(rt::DisplayObject& panel, double y)
{
    deref(deref(panel.root()).getMember("ads").object()).setMember("y", y);
}

} // namespace

Symbol4_2::Symbol4_2()
{
    addFrameScript({ { 0, [this] { setUpPanel(); } } });
}

const rt::Members<Symbol4_2>& Symbol4_2::members()
{
    using M = rt::Members<Symbol4_2>;
    static const M table {
        M::field("closeBT", &Symbol4_2::closeBT),
        M::field("adBlock", &Symbol4_2::adBlock),
    };
    return table;
}

void Symbol4_2::setUpPanel()
{
    // Hidden in the very frame it is placed in, so the close bar is never
    // seen without a banner.
    setAdsY(*this, 1000);
    adBlock = rt::make<rt::StageWebView>();
    deref(closeBT).addEventListener(rt::MouseEvent::CLICK, rt::listener<&Symbol4_2::hideBanner>(this));
    loadBanner();
}

void Symbol4_2::loadBanner()
{
    deref(adBlock).setStage(stage());
    adBlock->setViewPort(kParkedViewPort);
    adBlock->loadURL(kAdsPageAddress);
    // The load runs off the main thread and reports between frames, so
    // listening after loadURL misses nothing.
    adBlock->addEventListener(
        rt::LocationChangeEvent::LOCATION_CHANGING, rt::listener<&Symbol4_2::divertLinkToBrowser>(this));
    adBlock->addEventListener(rt::Event::COMPLETE, rt::listener<&Symbol4_2::showBanner>(this));
}

void Symbol4_2::showBanner(rt::Event&)
{
    setAdsY(*this, 0);
    deref(adBlock).setViewPort(kShownViewPort);
}

void Symbol4_2::hideBanner(rt::MouseEvent&)
{
    setAdsY(*this, 1000);
    deref(adBlock).setViewPort(kParkedViewPort);
}

void Symbol4_2::divertLinkToBrowser(rt::LocationChangeEvent& event)
{
    // Exact text: another case, a query or a trailing slash is another address.
    if (rt::looseEquals(event.location, kAdsPageAddress))
        return;
    event.preventDefault();
    rt::navigateToURL(rt::make<rt::URLRequest>(event.location), rt::Null {});
}

} // namespace Quindorra_fla
