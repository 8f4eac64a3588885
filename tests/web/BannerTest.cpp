// The advertisement banner end to end: the real movie and the game's
// classes, the web engine fetching the page from a loopback server under the
// page's own address, the renderer drawing it, and taps at stage points.

#include "LoopbackServer.h"
#include "PlayerPump.h"

#include "game/AdsPage.h"
#include "game/Symbol4_2.h"
#include "render/Renderer.h"
#include "tests/support/GameRun.h"
#include "web/Engine.h"

#include <gtest/gtest.h>

#include <atomic>

namespace {

using namespace std::chrono_literals;
using harness::DataDirectory;
using harness::GameRun;
using harness::kCloseBar;
using harness::kCow;
using harness::kDog;
using harness::kMenu;
using harness::LoopbackServer;
using harness::StagePoint;

// kPagePath is the path of this address in lower case; the second row's link differs from it only
// by a capital letter.
const std::string kPageAddress = Quindorra_fla::kAdsPageAddress;
const std::string kPagePath = "/adds/quindorra_adds_iphone.html";

std::string adsHost()
{
    std::string rest = kPageAddress.substr(std::string("http://").size());
    return rest.substr(0, rest.find('/'));
}

std::string withHost(const std::string& path)
{
    return "http://" + adsHost() + path;
}

// One link per 20 px row, across the whole width, on a green page.
const std::vector<std::string> kRows = {
    "http://shop.example/",
    withHost("/adds/Quindorra_adds_iphone.html"),
    kPageAddress + "?from=banner",
    kPageAddress + "/",
    kPageAddress,
    "quindorra_adds_iphone.html",
};

// Each link is a block of 20 px across the full width, on a background of kPageGreen, so a
// rendered pixel tells whether the page is on screen.
std::string bannerPage()
{
    std::string html = "<html><body style=\"margin:0;background:#00c000\">";
    for (const auto& href : kRows)
        html += "<a style=\"display:block;height:20px\" href=\"" + href + "\">link</a>";
    return html + "</body></html>";
}

// A tile's column on one of the page's rows: taps there fall on the tiles'
// lowest 48.2 px, which the banner covers.
StagePoint onRow(size_t row, StagePoint tile)
{
    // The middle of a row: row 0 is y = 506, row 5 is y = 606, measured from the banner's top at
    // 496.
    return { tile.x, 496 + 20.0 * row + 10 };
}

// Parked at x = 1000, just past the 960-wide stage; shown, it spans the full width from y = 496 to
// the bottom at 640.
const rt::Rectangle kParked { 1000, 496, 960, 144 };
const rt::Rectangle kShown { 0, 496, 960, 144 };

// Counts clicks on a tile, so a test can tell when a tap fell through the banner to the game.
struct TileClicks : rt::Object {
    std::string className() const override { return "test.TileClicks"; }
    int count = 0;
    void click(rt::MouseEvent&) { ++count; }
};

// Members are destroyed in reverse order, so the game run and the engine go before the server.
struct Banner {
    LoopbackServer server;
    web::FetchOptions options;
    std::unique_ptr<web::Engine> engine;
    DataDirectory data;
    std::unique_ptr<GameRun> run;

    // Sends connections for the ads host to the loopback server.
    Banner() { options.connectTo = { server.connectTo(adsHost()) }; }

    // The engine is made only here, so that a test may change `options` first.
    void start()
    {
        engine = std::make_unique<web::Engine>(QUINDORRA_BANNER_PROGRAM, options);
        run = std::make_unique<GameRun>(data, 1, engine.get());
        run->toMenu();
        // Frame 3 is where toMenu is expected to leave the root.
        ASSERT_EQ(player().root()->currentFrame(), 3);
    }

    rt::Player& player() { return run->player(); }
    Quindorra_fla::MainTimeline& main() { return run->main(); }
    Quindorra_fla::Symbol4_2& panel() { return dynamic_cast<Quindorra_fla::Symbol4_2&>(*main().ads); }
    // The panel's position and the web view's viewport must agree; either one alone does not
    // count.
    bool shown() { return panel().y() == 0 && panel().adBlock->viewPort() == kShown; }
    bool hidden() { return panel().y() == 1000 && panel().adBlock->viewPort() == kParked; }
    bool untilShown()
    {
        return harness::playUntil(player(), [&] { return shown(); });
    }

    void tap(StagePoint p)
    {
        run->tap(p);
        // One frame at 24 frames a second, about 41.7 ms, so the tap's effects are processed.
        run->advance(1000.0 / 24);
    }
    void toMenu()
    {
        tap(kMenu);
        ASSERT_EQ(player().root()->currentFrame(), 3);
    }
    // Walks up from the hit target through its parents; a tap that hits nothing gives a null
    // target and false.
    bool within(rt::DisplayObject* target, const rt::Ref<rt::MovieClip>& clip)
    {
        for (auto* o = target; o; o = o->parent())
            if (o == clip.get())
                return true;
        return false;
    }
    bool hits(StagePoint p, const rt::Ref<rt::MovieClip>& clip)
    {
        return within(player().hitTest(p.x, p.y), clip);
    }
    // Renders the whole stage each call at 960 by 640; x and y must fall inside it. The mask keeps
    // the low 24 bits, the colour without the top byte.
    uint32_t renderedPixel(double x, double y)
    {
        render::Renderer renderer(player().library());
        render::Image image = renderer.renderToImage(player().stage(), 960, 640);
        auto* row = cairo_image_surface_get_data(image.get())
            + int(y) * cairo_image_surface_get_stride(image.get());
        return reinterpret_cast<uint32_t*>(row)[int(x)] & 0xffffff;
    }
};

// The page's background from bannerPage.
constexpr uint32_t kPageGreen = 0x00c000;

TEST(Banner, WithoutAServerNeverShowsAndLeavesTheWholeStageToTheGame)
{
    Banner b;
    {
        LoopbackServer closed;
        b.options.connectTo = { closed.connectTo(adsHost()) };
    }
    ASSERT_NO_FATAL_FAILURE(b.start());
    harness::playFor(b.player(), 300ms);
    EXPECT_TRUE(b.hidden());
    EXPECT_FALSE(b.panel().adBlock->isOnStage());
    b.run->toGameScreen();
    harness::playFor(b.player(), 100ms);
    EXPECT_TRUE(b.hidden());
    // With no banner, taps on the rows reach the tiles under them.
    EXPECT_TRUE(b.hits(onRow(0, kDog), b.main().dog));
    EXPECT_TRUE(b.hits(onRow(1, kCow), b.main().korova));
    EXPECT_NE(b.renderedPixel(900, 630), kPageGreen);
}

TEST(Banner, ALoadedPageShowsAcrossTheBottomAndSurvivesScreenChanges)
{
    Banner b;
    b.server.page(kPagePath, bannerPage());
    ASSERT_NO_FATAL_FAILURE(b.start());
    ASSERT_TRUE(b.untilShown());
    // Green at y = 497 but not at 494: the banner's top edge lies between, at 496.
    EXPECT_EQ(b.renderedPixel(900, 630), kPageGreen);
    EXPECT_EQ(b.renderedPixel(900, 497), kPageGreen);
    EXPECT_NE(b.renderedPixel(900, 494), kPageGreen);
    EXPECT_TRUE(b.hits(kCloseBar, b.panel().closeBT));

    // Kept to show that screen changes reuse the same panel and web view; a single view and a
    // single fetch also mean the page was never reloaded.
    auto* panel = &b.panel();
    auto* view = b.panel().adBlock.get();
    b.run->toGameScreen();
    EXPECT_TRUE(b.hits(kCloseBar, b.panel().closeBT)); // not the cow
    ASSERT_NO_FATAL_FAILURE(b.toMenu());
    b.run->toGameScreen();
    harness::playFor(b.player(), 100ms);
    EXPECT_EQ(&b.panel(), panel);
    EXPECT_EQ(b.panel().adBlock.get(), view);
    EXPECT_EQ(b.player().stage().webViews().size(), 1u);
    EXPECT_EQ(b.server.hits(kPagePath), 1);
    EXPECT_TRUE(b.shown());
    EXPECT_EQ(b.renderedPixel(900, 630), kPageGreen);
}

TEST(Banner, TheCloseBarHidesItAndALaterCompleteShowsItAgain)
{
    Banner b;
    b.server.page(kPagePath, bannerPage());
    ASSERT_NO_FATAL_FAILURE(b.start());
    ASSERT_TRUE(b.untilShown());
    b.run->toGameScreen();
    TileClicks cow;
    b.main().korova->addEventListener(rt::MouseEvent::CLICK, rt::listener<&TileClicks::click>(&cow));

    // The close bar takes the tap: the cow under it gets no click.
    b.tap(kCloseBar);
    EXPECT_TRUE(b.hidden());
    EXPECT_EQ(cow.count, 0);
    EXPECT_NE(b.renderedPixel(900, 630), kPageGreen);

    // Loading again sets the banner back up, and a second fetch reaches the server.
    b.panel().adBlock->loadURL(kPageAddress);
    ASSERT_TRUE(b.untilShown());
    EXPECT_EQ(b.server.hits(kPagePath), 2);
}

TEST(Banner, TapsOnTheTilesLowestStripReachThePageAndItsLinksOpenInTheBrowser)
{
    Banner b;
    b.server.page(kPagePath, bannerPage());
    ASSERT_NO_FATAL_FAILURE(b.start());
    ASSERT_TRUE(b.untilShown());
    b.run->toGameScreen();
    TileClicks dog, cow;
    b.main().dog->addEventListener(rt::MouseEvent::CLICK, rt::listener<&TileClicks::click>(&dog));
    b.main().korova->addEventListener(rt::MouseEvent::CLICK, rt::listener<&TileClicks::click>(&cow));

    // Other addresses, down to a letter's case, a query or a trailing slash.
    for (size_t row = 0; row < 4; ++row)
        b.tap(onRow(row, row % 2 ? kCow : kDog));
    // Rows 0 to 3 go to other addresses: each opens in the browser, in row order, the tiles below
    // get nothing, and the banner stays on its page.
    harness::playFor(b.player(), 200ms);
    EXPECT_EQ(b.run->opened(), std::vector<std::string>(kRows.begin(), kRows.begin() + 4));
    EXPECT_EQ(dog.count + cow.count, 0);
    EXPECT_TRUE(b.shown());
    EXPECT_EQ(b.server.hits(kPagePath), 1);
    EXPECT_EQ(b.panel().adBlock->location(), kPageAddress);

    // The page's own address, absolute or relative, is let through and loads again.
    b.tap(onRow(4, kDog));
    ASSERT_TRUE(harness::playUntil(b.player(), [&] { return b.server.hits(kPagePath) == 2; }));
    // Row 5 is relative, resolves to the same path and makes a third fetch.
    b.tap(onRow(5, kDog));
    ASSERT_TRUE(harness::playUntil(b.player(), [&] { return b.server.hits(kPagePath) == 3; }));
    ASSERT_TRUE(b.untilShown());
    // Still four: the two loads of the page itself stayed in the banner.
    EXPECT_EQ(b.run->opened().size(), 4u);
    EXPECT_EQ(dog.count + cow.count, 0);
}

TEST(Banner, ClosedBannerReturnsWhenThePageReloads)
{
    Banner b;
    b.server.page(kPagePath, bannerPage());
    ASSERT_NO_FATAL_FAILURE(b.start());
    ASSERT_TRUE(b.untilShown());
    // The reload is under way when the close bar hides the banner; its completion shows it again.
    b.tap(onRow(4, kDog)); // the page itself: loads again
    b.tap(kCloseBar);
    EXPECT_TRUE(b.hidden());
    ASSERT_TRUE(harness::playUntil(b.player(), [&] { return b.server.hits(kPagePath) == 2; }));
    ASSERT_TRUE(b.untilShown());
}

// serve prepares the fixture before start(); shows says whether the banner should appear.
struct TroubleCase {
    const char* name;
    std::function<void(Banner&, std::atomic<bool>& answered)> serve;
    bool shows;
};

// Lets the test framework print a case by its name.
void PrintTo(const TroubleCase& c, std::ostream* os)
{
    *os << c.name;
}

class BannerTrouble : public testing::TestWithParam<TroubleCase> { };

// Whatever the server does, the game reaches its menu and its game screen
// while the load is still under way, and the banner shows only for a page.
TEST_P(BannerTrouble, TheGamePlaysOnWhileTheLoadIsBounded)
{
    std::atomic<bool> answered = false; // outlives the server, whose handler may still be running
    Banner b;
    GetParam().serve(b, answered);
    ASSERT_NO_FATAL_FAILURE(b.start());
    b.run->toGameScreen();
    // For a slow server, the handler is still asleep at this point; the other cases never set
    // answered.
    EXPECT_FALSE(answered); // a slow server is still holding the page back
    // A page that shows may take a while: its program starts slowly on a busy machine.
    bool showed = harness::playUntil(
        b.player(), [&] { return b.shown(); }, GetParam().shows ? 20000ms : 1500ms);
    EXPECT_EQ(showed, GetParam().shows);
    // Frame 4 is the game screen, which toGameScreen reached before the load settled.
    EXPECT_EQ(b.player().root()->currentFrame(), 4);
}

INSTANTIATE_TEST_SUITE_P(Bounds, BannerTrouble,
    testing::Values(TroubleCase { "SlowServer",
                        [](Banner& b, std::atomic<bool>& answered) {
                            // The engine's 400 ms limit runs out well before the handler's 1500 ms
                            // sleep ends.
                            b.options.totalTimeout = 400ms;
                            b.server.handle(
                                kPagePath, [&answered](const httplib::Request&, httplib::Response& res) {
                                    std::this_thread::sleep_for(1500ms);
                                    res.set_content(bannerPage(), "text/html");
                                    answered = true;
                                });
                        },
                        false },
        TroubleCase { "HugePage",
            [](Banner& b, std::atomic<bool>&) {
                // 3 << 20 is 3145728 characters of text; this page is expected never to show.
                b.server.page(kPagePath, "<p>" + std::string(3 << 20, 'x') + "</p>");
            },
            false },
        TroubleCase { "RedirectLoop",
            [](Banner& b, std::atomic<bool>&) {
                // Every request is redirected to its own path, so the chain never ends.
                b.server.handle(kPagePath,
                    [](const httplib::Request&, httplib::Response& res) { res.set_redirect(kPagePath); });
            },
            false },
        TroubleCase { "MalformedMarkup",
            [](Banner& b, std::atomic<bool>&) {
                // Broken markup still loads and is expected to show.
                b.server.page(kPagePath,
                    "<html><body><table><tr><td><a href=x>unclosed<div></p></td>"
                    "</span><<<img src=\"\"><img src=missing.png>&#xFFFFFF;");
            },
            true }),
    [](const testing::TestParamInfo<TroubleCase>& info) { return info.param.name; });

} // namespace
