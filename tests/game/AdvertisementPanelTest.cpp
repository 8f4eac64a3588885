// The advertisement panel's own steps: the web view's events are dispatched
// by hand, as the web view engine would post them.

#include "game/AdsPage.h"
#include "game/Symbol4_2.h"
#include "tests/support/GameRun.h"

#include <gtest/gtest.h>

namespace harness {
namespace {

// The web view's rectangle while hidden: the same size as kShown, moved 1000 pixels right, past
// its own 960-pixel width.
const rt::Rectangle kParked { 1000, 496, 960, 144 };
const rt::Rectangle kShown { 0, 496, 960, 144 };

// The main timeline's ads member must hold the Symbol4_2 panel, or the reference dynamic_cast
// throws std::bad_cast.
Quindorra_fla::Symbol4_2& panelOf(GameRun& run)
{
    return dynamic_cast<Quindorra_fla::Symbol4_2&>(rt::deref(run.main().ads));
}

// Sends the COMPLETE event for a finished page load straight to the panel's web view.
void pageLoaded(Quindorra_fla::Symbol4_2& panel)
{
    rt::Event complete(rt::Event::COMPLETE);
    panel.adBlock->dispatchEvent(complete);
}

TEST(AdvertisementPanel, HiddenWhileThePageLoads)
{
    DataDirectory data;
    GameRun run(data);
    run.player().start();
    run.nextFrame();
    auto& panel = panelOf(run);
    // Before any COMPLETE, the panel sits at y = 1000 and the web view at kParked.
    EXPECT_EQ(panel.y(), 1000);
    ASSERT_NE(panel.adBlock, nullptr);
    EXPECT_EQ(panel.adBlock->stage(), &run.player().stage());
    EXPECT_EQ(panel.adBlock->viewPort(), kParked);
    EXPECT_EQ(panel.adBlock->location(), Quindorra_fla::kAdsPageAddress);
    EXPECT_EQ(std::string(Quindorra_fla::kAdsPageAddress).find("http://"), 0u);
    EXPECT_NE(std::string(Quindorra_fla::kAdsPageAddress).find("/adds/quindorra_adds_iphone.html"),
        std::string::npos);
    ASSERT_NE(panel.closeBT, nullptr);
    // The close bar has exactly one click listener.
    EXPECT_EQ(panel.closeBT->listenerCount(rt::MouseEvent::CLICK), 1u);
}

TEST(AdvertisementPanel, EveryCompleteShowsItAndTheCloseBarHidesIt)
{
    DataDirectory data;
    GameRun run(data);
    run.toMenu();
    auto& panel = panelOf(run);
    // The close bar is off the stage until the page has loaded.
    EXPECT_NE(run.player().hitTest(kCloseBar.x, kCloseBar.y), panel.closeBT.get());

    // Two rounds show the panel can be shown and hidden again, and a second COMPLETE while shown
    // changes nothing.
    for (int round = 0; round < 2; ++round) {
        pageLoaded(panel);
        EXPECT_EQ(panel.y(), 0);
        EXPECT_EQ(panel.adBlock->viewPort(), kShown);
        pageLoaded(panel); // shown stays shown
        EXPECT_EQ(panel.y(), 0);
        EXPECT_EQ(panel.adBlock->viewPort(), kShown);

        run.tap(kCloseBar);
        EXPECT_EQ(panel.y(), 1000);
        EXPECT_EQ(panel.adBlock->viewPort(), kParked);
    }
}

TEST(AdvertisementPanel, TheCloseBarOverTheCowTileTakesTheTap)
{
    DataDirectory data;
    GameRun run(data, 4);
    run.toGameScreen();
    // After the demonstration ends, the close bar's point lies over the cow tile, so the tap must
    // reach only the close bar: the score is unchanged and no message is shown.
    ASSERT_TRUE(run.untilRepeat());
    auto& panel = panelOf(run);
    pageLoaded(panel);
    rt::Value score = run.main().score;
    run.tap(kCloseBar);
    EXPECT_EQ(panel.y(), 1000);
    EXPECT_TRUE(rt::strictEquals(run.main().score, score));
    EXPECT_EQ(run.panelLabel(), "");
}

TEST(AdvertisementPanel, OneNavigationAwayIsHandedToTheBrowserAndThePageItselfGoesThrough)
{
    const std::string page = Quindorra_fla::kAdsPageAddress;
    std::string upper = page;
    upper.replace(upper.find("adds"), 4, "ADDS");
    const std::string elsewhere[] = { upper, page + "?from=banner", page + "/", "https://" + page.substr(7),
        "http://shop.quindorra.example/index.php?i=mb" };

    DataDirectory data;
    GameRun run(data);
    run.toMenu();
    auto& panel = panelOf(run);
    pageLoaded(panel);
    auto active = run.player().activate(); // the test plays the web view's part
    for (const std::string& address : elsewhere) {
        // Cleared before each address, so each check sees only that address.
        run.opened().clear();
        rt::LocationChangeEvent event(rt::LocationChangeEvent::LOCATION_CHANGING, address);
        EXPECT_FALSE(panel.adBlock->dispatchEvent(event)) << address;
        EXPECT_EQ(run.opened(), std::vector<std::string> { address });
        EXPECT_EQ(panel.y(), 0);
        EXPECT_EQ(panel.adBlock->viewPort(), kShown);
    }
    run.opened().clear();
    // The page's own address goes through: dispatch returns true and nothing is opened.
    rt::LocationChangeEvent same(rt::LocationChangeEvent::LOCATION_CHANGING, page);
    EXPECT_TRUE(panel.adBlock->dispatchEvent(same));
    EXPECT_TRUE(run.opened().empty());
}

TEST(AdvertisementPanel, OnePanelAndOneWebViewForTheWholeRun)
{
    DataDirectory data;
    GameRun run(data);
    run.toMenu();
    auto* panel = &panelOf(run);
    auto webView = panel->adBlock;
    pageLoaded(*panel);
    // Three trips to a new game and back must reuse the same panel, the same web view and one
    // COMPLETE listener, with the panel still shown.
    for (int visit = 0; visit < 3; ++visit) {
        run.tap(kNewGame);
        EXPECT_EQ(&panelOf(run), panel);
        run.tap(kMenu);
        EXPECT_EQ(&panelOf(run), panel);
    }
    EXPECT_EQ(panel->adBlock, webView);
    EXPECT_EQ(panel->y(), 0);
    EXPECT_EQ(webView->listenerCount(rt::Event::COMPLETE), 1u);
}

} // namespace
} // namespace harness
