#pragma once

// The advertisement panel: the maker's page in a 960 by 144 banner across
// the bottom of the stage, with a close bar on its top edge. Panel and
// banner stay off the stage (panel y 1000, viewport right of the stage)
// until the page has loaded, show on every `complete`, and hide again on a
// tap on the close bar. Navigations away from the page go to the system
// browser instead. It moves itself through the root's member `ads`.

#include "runtime/Members.h"
#include "runtime/MovieClip.h"
#include "runtime/StageWebView.h"

namespace Quindorra_fla {

class Symbol4_2 : public rt::MovieClip {
public:
    Symbol4_2();
    std::string className() const override { return "Quindorra_fla.Symbol4_2"; }

    // The close bar, placed by the panel's own timeline.
    rt::Ref<rt::MovieClip> closeBT;
    // Made when the panel is placed, once; never replaced.
    rt::Ref<rt::StageWebView> adBlock;

    // Attaches the banner to the stage, parked off it, and starts loading the page.
    void loadBanner();
    // Shows panel and banner when a page has finished loading.
    void showBanner(rt::Event& event);
    // Hides panel and banner.
    void hideBanner(rt::MouseEvent& event);
    // Lets a navigation to the page's own address through and sends any
    // other to the system browser instead.
    void divertLinkToBrowser(rt::LocationChangeEvent& event);

    static const rt::Members<Symbol4_2>& members();
    RT_MEMBERS_BY_NAME(Symbol4_2, rt::MovieClip)

private:
    void setUpPanel();
};

} // namespace Quindorra_fla
