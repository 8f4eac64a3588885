// The runtime's web view driven through a player: when its events come,
// which taps it takes from the display list, what following or cancelling
// a navigation does, and a viewport that lies off the stage.

#include "LoopbackServer.h"
#include "PagePrograms.h"
#include "PlayerPump.h"
#include "TestPng.h"

#include "runtime/StageWebView.h"
#include "tests/support/BarePlayer.h"
#include "tests/support/TestMovie.h"
#include "web/Engine.h"

#include <gtest/gtest.h>

namespace {

using namespace std::chrono_literals;
using harness::LoopbackServer;

const char* kPage = R"(<html><body style="margin:0">
<a style="display:block;height:20px" href="elsewhere.html">a link</a>
<div style="height:100px">no link here</div>
</body></html>)";

const rt::Rectangle kShown { 0, 496, 960, 144 };
const rt::Rectangle kParked { 1000, 496, 960, 144 };

// What reaches the game: clicks on the clip under the viewport and the view's events.
struct Recorder : rt::Object {
    std::string className() const override { return "test.Recorder"; }
    std::vector<std::string> locations;
    int completes = 0, clicks = 0;
    bool prevent = false;

    void click(rt::MouseEvent&) { ++clicks; }
    void complete(rt::Event&) { ++completes; }
    void changing(rt::LocationChangeEvent& event)
    {
        locations.push_back(event.location);
        if (prevent)
            event.preventDefault();
    }
};

// A stage whose lower part, from y 400 down, is a clip that takes clicks.
swf::Movie floorMovie()
{
    swf::Movie movie = harness::emptyMovie(1);
    swf::DefineSprite floor { 2, 1, { harness::place(1, 1), swf::ShowFrame {} } };
    movie.tags
        = { harness::rectangle(1, 0, 400, 960, 640), floor, harness::place(1, 2, 0, 0, std::nullopt, "under"),
              swf::SymbolClass { { { 0, "test.Root" } } }, swf::ShowFrame {} };
    return movie;
}

// The page's site, made before the player whose host holds its engine.
struct Site {
    explicit Site(web::FetchOptions options)
        : engine(QUINDORRA_BANNER_PROGRAM, std::move(options))
    {
        server.page("/page.html", kPage);
        server.page("/elsewhere.html", "<p>elsewhere</p>");
    }
    LoopbackServer server;
    web::Engine engine;
};

rt::Host hostWith(rt::host::WebEngine* engine)
{
    rt::Host host = harness::bareHost();
    host.webEngine = engine;
    return host;
}

// The floor's player, and a web view attached to its stage.
struct WebViewFixture : Site, harness::BarePlayer {
    Recorder recorder;
    rt::Ref<rt::StageWebView> view;

    explicit WebViewFixture(bool withEngine = true, web::FetchOptions options = {})
        : Site(std::move(options))
        , BarePlayer(floorMovie(), { { "test.Root", [] { return rt::make<rt::MovieClip>(); } } },
              hostWith(withEngine ? &engine : nullptr))
    {
        player->root()->addEventListener(rt::MouseEvent::CLICK, rt::listener<&Recorder::click>(&recorder));

        view = rt::make<rt::StageWebView>();
        view->addEventListener(rt::Event::COMPLETE, rt::listener<&Recorder::complete>(&recorder));
        view->addEventListener(
            rt::LocationChangeEvent::LOCATION_CHANGING, rt::listener<&Recorder::changing>(&recorder));
        view->setStage(&player->stage());
        view->setViewPort(kShown);
    }

    ~WebViewFixture()
    {
        view.reset();
        player.reset();
    }

    void tap(double x, double y)
    {
        player->pointerDown(x, y);
        player->pointerUp(x, y);
    }
    bool completed(int count)
    {
        // Each load starts a page program, slow to start under the sanitizers on a busy machine.
        return harness::playUntil(
            *player, [&] { return recorder.completes >= count; }, std::chrono::seconds(30));
    }
};

TEST(WebView, CompleteComesBetweenFramesAndTheFirstLoadRaisesNoLocationChanging)
{
    WebViewFixture f;
    f.view->loadURL(f.server.url("/page.html"));
    EXPECT_EQ(f.recorder.completes, 0);
    ASSERT_TRUE(f.completed(1));
    EXPECT_TRUE(f.recorder.locations.empty());
    EXPECT_EQ(f.server.hits("/page.html"), 1);
}

TEST(WebView, TapsInsideTheViewportGoToThePageAndOthersToTheDisplayList)
{
    WebViewFixture f;
    f.recorder.prevent = true;
    f.view->loadURL(f.server.url("/page.html"));
    ASSERT_TRUE(f.completed(1));

    f.tap(5, 496 + 10); // on the link
    f.tap(5, 496 + 60); // on the page, off the link
    EXPECT_EQ(f.recorder.locations, std::vector<std::string> { f.server.url("/elsewhere.html") });
    EXPECT_EQ(f.recorder.clicks, 0);

    f.tap(5, 495); // just above the viewport: the clip
    EXPECT_EQ(f.recorder.clicks, 1);

    f.player->pointerDown(5, 496 + 10); // pressed on the page, released on the clip: nothing
    f.player->pointerUp(5, 450);
    f.player->pointerDown(5, 450); // and the other way round
    f.player->pointerUp(5, 496 + 10);
    EXPECT_EQ(f.recorder.clicks, 1);
    EXPECT_EQ(f.recorder.locations.size(), 1u);
}

TEST(WebView, APreventedNavigationStaysAndOneLetThroughLoadsWithANewComplete)
{
    WebViewFixture f;
    f.view->loadURL(f.server.url("/page.html"));
    ASSERT_TRUE(f.completed(1));

    f.recorder.prevent = true;
    f.tap(5, 496 + 10);
    harness::playFor(*f.player, 200ms);
    EXPECT_EQ(f.server.hits("/elsewhere.html"), 0);
    EXPECT_EQ(f.recorder.completes, 1);
    EXPECT_EQ(f.view->location(), f.server.url("/page.html"));

    f.recorder.prevent = false;
    f.tap(5, 496 + 10);
    ASSERT_TRUE(f.completed(2));
    EXPECT_EQ(f.server.hits("/elsewhere.html"), 1);
    EXPECT_EQ(f.view->location(), f.server.url("/elsewhere.html"));
    EXPECT_EQ(f.recorder.locations.size(), 2u);
}

TEST(WebView, AParkedViewportIsNotTappedAndMovingItKeepsThePage)
{
    WebViewFixture f;
    f.recorder.prevent = true;
    f.view->setViewPort(kParked);
    f.view->loadURL(f.server.url("/page.html"));
    ASSERT_TRUE(f.completed(1));
    EXPECT_FALSE(f.view->isOnStage());

    f.tap(5, 496 + 10);
    EXPECT_EQ(f.recorder.clicks, 1);
    EXPECT_TRUE(f.recorder.locations.empty());

    f.view->setViewPort(kShown);
    f.tap(5, 496 + 10);
    EXPECT_EQ(f.recorder.locations.size(), 1u);
    f.view->setViewPort(kParked);
    f.view->setViewPort(kShown);
    harness::playFor(*f.player, 100ms);
    EXPECT_EQ(f.server.hits("/page.html"), 1);
    EXPECT_EQ(f.recorder.completes, 1);
}

TEST(WebView, ADetachedViewTakesNoTaps)
{
    WebViewFixture f;
    f.view->loadURL(f.server.url("/page.html"));
    ASSERT_TRUE(f.completed(1));
    f.view->setStage(nullptr);
    EXPECT_TRUE(f.player->stage().webViews().empty());
    f.tap(5, 496 + 10);
    EXPECT_EQ(f.recorder.clicks, 1);
    EXPECT_TRUE(f.recorder.locations.empty());
}

TEST(WebView, WithoutAWebEngineNothingLoadsAndNothingComes)
{
    WebViewFixture f(false);
    f.view->loadURL(f.server.url("/page.html"));
    harness::playFor(*f.player, 100ms);
    EXPECT_EQ(f.recorder.completes, 0);
    EXPECT_EQ(f.server.hits("/page.html"), 0);
    f.tap(5, 496 + 10); // an empty view still covers its viewport
    EXPECT_EQ(f.recorder.clicks, 0);
}

// Work the page posts for a view that is gone by the time it runs does
// nothing; run under the sanitizers, so a view reached after its end shows.
TEST(WebView, DestroyedWhileItsPageLoadsOrWithItsAnswerPostedNothingComes)
{
    WebViewFixture f;
    f.server.handle("/slow.html", [](const httplib::Request&, httplib::Response& res) {
        std::this_thread::sleep_for(300ms);
        res.set_content(kPage, "text/html");
    });
    f.view->loadURL(f.server.url("/slow.html"));
    ASSERT_TRUE(harness::playUntil(*f.player, [&] { return f.server.hits("/slow.html") == 1; }));
    f.view.reset();
    harness::playFor(*f.player, 600ms);

    f.view = rt::make<rt::StageWebView>();
    f.view->addEventListener(rt::Event::COMPLETE, rt::listener<&Recorder::complete>(&f.recorder));
    f.view->setStage(&f.player->stage());
    f.view->loadURL(f.server.url("/page.html"));
    // The answer is posted to the player, which is not advanced meanwhile.
    EXPECT_TRUE(harness::pageProgramsEnd(10s));
    std::this_thread::sleep_for(100ms);
    f.view.reset();
    harness::playFor(*f.player, 100ms);
    EXPECT_EQ(f.recorder.completes, 0);
}

// Pages that once froze the game or took its memory. Whatever each does,
// the player keeps playing frames on its clock while the page program
// works, the load ends within its limits (a page shown, or nothing), and
// the game lets go of it at once.
struct HostileCase {
    const char* name;
    std::function<void(LoopbackServer& site, LoopbackServer& local)> serve; // at /hostile.html
    std::optional<bool> shows; // none: either, as the machine's speed decides against the limits
};

void PrintTo(const HostileCase& c, std::ostream* os)
{
    *os << c.name;
}

class HostilePage : public testing::TestWithParam<HostileCase> { };

TEST_P(HostilePage, IsBoundedAndHoldsUpNothing)
{
    web::FetchOptions options;
    LoopbackServer local("127.0.0.2");
    options.totalTimeout = 1500ms;
    options.loadTimeout = 6s;
    options.countAsPublic = { "127.0.0.1" };
    options.connectTo = { local.connectTo("10.0.0.1"), local.connectTo("169.254.169.254") };
    WebViewFixture f(true, options);
    local.page("/", "<p>private</p>");
    local.page("/x.png", harness::solidPng(8, 8, 1, 0, 0), "image/png");
    GetParam().serve(f.server, local);
    f.view->loadURL(f.server.url("/hostile.html"));

    double started = f.player->nowMs();
    if (GetParam().shows) {
        bool showed = harness::playUntil(
            *f.player, [&] { return f.recorder.completes > 0; }, *GetParam().shows ? 30s : 3s);
        EXPECT_EQ(showed, *GetParam().shows);
    } else {
        ASSERT_TRUE(harness::playUntil(*f.player, [&] { return f.server.hits("/hostile.html") > 0; }));
        EXPECT_TRUE(harness::playUntil(
            *f.player, [&] { return f.recorder.completes > 0 || harness::pagePrograms().empty(); }, 30s));
    }
    EXPECT_TRUE(harness::pageProgramsEnd(10s)); // within the load's own limits
    // Frames went on meanwhile; a quick load leaves time for only a few.
    EXPECT_GE(f.player->nowMs() - started, 1000.0 / 24);
    EXPECT_EQ(local.hits("/"), 0);
    EXPECT_EQ(local.hits("/x.png"), 0);

    f.view->loadURL(f.server.url("/hostile.html")); // and quit while it loads again
    auto start = std::chrono::steady_clock::now();
    f.view.reset();
    f.player.reset();
    EXPECT_LT(std::chrono::steady_clock::now() - start, 500ms);
    EXPECT_TRUE(harness::pageProgramsEnd());
}

const std::string& largePicture()
{
    static const std::string png = harness::solidPng(2048, 2048, 0, 0, 1);
    return png;
}

INSTANTIATE_TEST_SUITE_P(Inputs, HostilePage,
    testing::Values(HostileCase { "HundredMillionColumns",
                        [](LoopbackServer& site, LoopbackServer&) {
                            site.page(
                                "/hostile.html", R"(<table><tr><td colspan="100000000">a</td></tr></table>)");
                        },
                        true },
        HostileCase { "RomanNumeralFromTheLargestInt",
            [](LoopbackServer& site, LoopbackServer&) {
                site.page("/hostile.html",
                    R"(<ol start="2147483647" style="list-style-type:lower-roman"><li>a</li></ol>)");
            },
            true },
        HostileCase { "EightLargePictures",
            [](LoopbackServer& site, LoopbackServer&) {
                std::string html;
                for (int i = 0; i < 8; ++i) {
                    const std::string picture = std::to_string(i) + ".png";
                    site.page("/" + picture, largePicture(), "image/png");
                    html += "<img src=\"" + picture + "\">";
                }
                site.page("/hostile.html", html);
            },
            std::nullopt },
        HostileCase { "OneMegabyteWord",
            [](LoopbackServer& site, LoopbackServer&) {
                site.page("/hostile.html", "<p>" + std::string((1 << 20) - 16, 'w') + "</p>");
            },
            std::nullopt },
        HostileCase { "PrivateAddressesNamed",
            [](LoopbackServer& site, LoopbackServer&) {
                site.page("/hostile.html",
                    R"(<img src="http://10.0.0.1/x.png"><a href="http://169.254.169.254/">metadata</a>)"
                    R"(<link rel="stylesheet" href="http://169.254.169.254/">)");
            },
            true },
        HostileCase { "RedirectToTheLocalNetwork",
            [](LoopbackServer& site, LoopbackServer&) {
                site.handle("/hostile.html", [](const httplib::Request&, httplib::Response& res) {
                    res.set_redirect("http://10.0.0.1/");
                });
            },
            false },
        HostileCase { "RedirectToLinkLocal",
            [](LoopbackServer& site, LoopbackServer&) {
                site.handle("/hostile.html", [](const httplib::Request&, httplib::Response& res) {
                    res.set_redirect("http://169.254.169.254/");
                });
            },
            false },
        HostileCase { "EndlessBody",
            [](LoopbackServer& site, LoopbackServer&) {
                site.handle("/hostile.html", [](const httplib::Request&, httplib::Response& res) {
                    res.set_chunked_content_provider("text/html", [](size_t, httplib::DataSink& sink) {
                        static const std::string chunk(1 << 14, 'x');
                        return sink.is_writable() && sink.write(chunk.data(), chunk.size());
                    });
                });
            },
            false },
        HostileCase { "SlowBody",
            [](LoopbackServer& site, LoopbackServer&) {
                site.handle("/hostile.html", [](const httplib::Request&, httplib::Response& res) {
                    res.set_chunked_content_provider("text/html", [](size_t offset, httplib::DataSink& sink) {
                        std::this_thread::sleep_for(100ms);
                        return offset < 100 && sink.is_writable() && sink.write("x", 1);
                    });
                });
            },
            false }),
    [](const testing::TestParamInfo<HostileCase>& info) { return info.param.name; });

} // namespace
