// A page of the web engine on its own: loading off the calling thread,
// links under a point, drawing, and what happens to loads that fail, are
// replaced or are still running when the page goes.

#include "LoopbackServer.h"
#include "PostQueue.h"
#include "TestPng.h"

#include "web/Engine.h"
#include "web/Page.h"

#include <gtest/gtest.h>

#include <cairo.h>

namespace {

using namespace std::chrono_literals;
using webtest::LoopbackServer;
using webtest::PostQueue;

const char* kLinks = R"(<html><body style="margin:0">
<a style="display:block;height:20px" href="other.html">relative</a>
<a style="display:block;height:20px" href="HTTP://Example.COM/Path">absolute, as written</a>
<a style="display:block;height:20px" href="/top.html?q=1"><span><b>nested</b></span></a>
<a style="display:block;height:20px" href=" //cdn.example/x ">scheme-relative</a>
<div style="height:20px">no link here</div>
</body></html>)";

struct PageFixture {
    LoopbackServer server;
    PostQueue posted; // before the page: the page may post until it is gone
    web::FetchOptions options;
    int loads = 0;
    std::unique_ptr<rt::host::WebPage> page;

    void create()
    {
        page = web::Engine(options).createPage(posted.post(), [this] { ++loads; });
    }
    bool loaded(int count)
    {
        return posted.runUntil([&] { return loads >= count; });
    }
};

TEST(Page, LoadsOffTheCallingThreadAndFindsLinksUnderAPoint)
{
    PageFixture f;
    f.server.page("/site/index.html", kLinks);
    f.create();
    f.page->load(f.server.url("/site/index.html"), 960, 144);
    EXPECT_EQ(f.loads, 0); // not before the posted work runs
    ASSERT_TRUE(f.loaded(1));

    EXPECT_EQ(f.page->linkAt(5, 10), f.server.url("/site/other.html"));
    EXPECT_EQ(f.page->linkAt(900, 10), f.server.url("/site/other.html"));
    EXPECT_EQ(f.page->linkAt(5, 30), "HTTP://Example.COM/Path");
    EXPECT_EQ(f.page->linkAt(5, 50), f.server.url("/top.html?q=1"));
    EXPECT_EQ(f.page->linkAt(5, 70), "http://cdn.example/x");
    EXPECT_EQ(f.page->linkAt(5, 90), std::nullopt);
    EXPECT_EQ(f.page->linkAt(5, 130), std::nullopt);
}

TEST(Page, AFailedLoadReportsNothingAndKeepsThePageShown)
{
    PageFixture f;
    f.server.page("/index.html", kLinks);
    f.server.handle(
        "/missing.html", [](const httplib::Request&, httplib::Response& res) { res.status = 404; });
    f.create();
    f.page->load(f.server.url("/index.html"), 960, 144);
    ASSERT_TRUE(f.loaded(1));

    f.page->load(f.server.url("/missing.html"), 960, 144);
    ASSERT_TRUE(f.posted.runUntil([&] { return f.server.hits("/missing.html") == 1; }));
    f.posted.runUntil([] { return false; }, 200ms);
    EXPECT_EQ(f.loads, 1);
    EXPECT_EQ(f.page->linkAt(5, 10), f.server.url("/other.html"));
}

TEST(Page, MalformedMarkupStillMakesAPage)
{
    PageFixture f;
    std::string junk
        = "<html><body><div><a href='x.html'>open <table><tr><td>cell</div></p></span><<>>&#xZZ;";
    junk += std::string("\xff\xfe\x80 bad bytes", 12);
    f.server.page("/junk.html", junk);
    f.server.page("/empty.html", "");
    f.create();
    f.page->load(f.server.url("/junk.html"), 960, 144);
    ASSERT_TRUE(f.loaded(1));
    f.page->load(f.server.url("/empty.html"), 960, 144);
    ASSERT_TRUE(f.loaded(2));
}

TEST(Page, ANewerLoadReplacesOneStillRunning)
{
    PageFixture f;
    f.server.handle("/slow.html", [](const httplib::Request&, httplib::Response& res) {
        std::this_thread::sleep_for(1500ms);
        res.set_content("<a href='slow-link.html'>slow</a>", "text/html");
    });
    f.server.page("/fast.html", kLinks);
    f.create();
    f.page->load(f.server.url("/slow.html"), 960, 144);
    ASSERT_TRUE(f.posted.runUntil([&] { return f.server.hits("/slow.html") == 1; }));
    f.page->load(f.server.url("/fast.html"), 960, 144);
    ASSERT_TRUE(f.loaded(1));
    EXPECT_EQ(f.page->linkAt(5, 10), f.server.url("/other.html"));
    f.posted.runUntil([] { return false; }, 200ms);
    EXPECT_EQ(f.loads, 1);
}

TEST(Page, GoingAwayMidLoadCancelsItAndPostsNothing)
{
    PageFixture f;
    f.server.handle("/slow.html", [](const httplib::Request&, httplib::Response& res) {
        std::this_thread::sleep_for(1500ms);
        res.set_content("<p>late</p>", "text/html");
    });
    f.create();
    f.page->load(f.server.url("/slow.html"), 960, 144);
    ASSERT_TRUE(f.posted.runUntil([&] { return f.server.hits("/slow.html") == 1; }));
    f.page.reset();
    f.posted.runPosted();
    EXPECT_EQ(f.loads, 0);
}

uint32_t pixel(cairo_surface_t* surface, int x, int y)
{
    cairo_surface_flush(surface);
    auto* row = cairo_image_surface_get_data(surface) + y * cairo_image_surface_get_stride(surface);
    return reinterpret_cast<uint32_t*>(row)[x] & 0xffffff;
}

// Nesting and words cost the layout time and memory far beyond their bytes.
TEST(Page, APageAskingMoreOfTheLayoutThanAllowedFailsToLoad)
{
    auto nested = [](int depth) {
        std::string html;
        for (int i = 0; i < depth; ++i)
            html += "<div>";
        return html + "<a href='deep.html'>deep</a>";
    };
    auto words = [](int count) {
        std::string html = "<p>";
        for (int i = 0; i < count; ++i)
            html += " w";
        return html;
    };
    PageFixture f;
    f.options.maxElements = 50;
    f.options.maxWords = 100;
    f.server.page("/deep.html", nested(50));
    f.server.page("/wordy.html", words(100));
    f.server.page("/within.html", nested(48) + words(97));
    f.create();
    for (const char* path : { "/deep.html", "/wordy.html" }) {
        f.page->load(f.server.url(path), 960, 144);
        ASSERT_TRUE(f.posted.runUntil([&] { return f.server.hits(path) == 1; }));
    }
    f.posted.runUntil([] { return false; }, 200ms);
    EXPECT_EQ(f.loads, 0);
    f.page->load(f.server.url("/within.html"), 960, 144);
    ASSERT_TRUE(f.loaded(1));
}

std::string rules(int count)
{
    std::string css;
    for (int i = 0; i < count; ++i)
        css += "x{}";
    return css;
}

std::string nestedIn(int depth, const std::string& rule)
{
    std::string css = rule;
    for (int i = 0; i < depth; ++i)
        css = "@media all{" + css + "}";
    return css;
}

// Every style rule is tried on every element, each nested block is read by a
// nested call, and so is each part of a selector, and a comment left open
// right after a sheet's first character is never done with: nothing can
// stop any of it once it runs.
TEST(Page, StyleWorkStaysWithinItsBudget)
{
    PageFixture f;
    f.options.maxStyleMatches = 1000;
    f.options.maxStyleNesting = 4;
    f.options.maxSelectorLength = 40;
    std::string longSelector = "html body div div div div div div div div #d";
    f.server.page("/ruled.html", "<style>" + rules(501) + "</style><p>two elements");
    f.server.page("/nested.html", "<style>" + nestedIn(4, "p{}") + "</style><p>too deep");
    f.server.page("/selected.html", "<p>long<STYLE>" + longSelector + "{}</style>");
    f.server.page("/open.html", "<style>p{}</style><p>open<style media=all>=/*</style>");
    f.server.page("/over.css", rules(300) + "#a{background:#ff0000}", "text/css");
    f.server.page("/deep.css", nestedIn(4, "#c{background:#ff0000}"), "text/css");
    f.server.page("/long.css", "#d," + longSelector + "{background:#ff0000}", "text/css");
    f.server.page("/open.css", "=/*", "text/css");
    f.server.page("/within.css", nestedIn(3, "#b{background:#0000ff}"), "text/css");
    f.server.page("/styled.html", R"(<link rel="stylesheet" href="over.css">
        <link rel="stylesheet" href="deep.css"><link rel="stylesheet" href="long.css">
        <link rel="stylesheet" href="open.css">
        <link rel="stylesheet" href="within.css"><body style="margin:0;background:#00ff00">
        <div id="a" style="height:10px"></div><div id="b" style="height:10px"></div>
        <div id="c" style="height:10px"></div><div id="d" style="height:10px"></div>)");
    f.create();
    for (const char* path : { "/ruled.html", "/nested.html", "/selected.html", "/open.html" }) {
        f.page->load(f.server.url(path), 100, 100);
        ASSERT_TRUE(f.posted.runUntil([&] { return f.server.hits(path) == 1; }));
    }
    f.posted.runUntil([] { return false; }, 200ms);
    EXPECT_EQ(f.loads, 0);
    f.page->load(f.server.url("/styled.html"), 100, 100);
    ASSERT_TRUE(f.loaded(1));
    EXPECT_EQ(f.server.hits("/over.css"), 1);
    EXPECT_EQ(f.server.hits("/deep.css"), 1);
    EXPECT_EQ(f.server.hits("/long.css"), 1);
    EXPECT_EQ(f.server.hits("/open.css"), 1);

    cairo_surface_t* surface = cairo_image_surface_create(CAIRO_FORMAT_ARGB32, 100, 100);
    cairo_t* cr = cairo_create(surface);
    static_cast<web::Page&>(*f.page).draw(cr, 100, 100);
    EXPECT_EQ(pixel(surface, 5, 5), 0x00ff00u); // the sheets over the budget are left out
    EXPECT_EQ(pixel(surface, 5, 25), 0x00ff00u);
    EXPECT_EQ(pixel(surface, 5, 35), 0x00ff00u);
    EXPECT_EQ(pixel(surface, 5, 15), 0x0000ffu);
    cairo_destroy(cr);
    cairo_surface_destroy(surface);
}

TEST(Page, DrawsItsBoxesAndPicturesWithinTheResourceLimits)
{
    PageFixture f;
    f.options.maxResources = 2;
    f.server.page("/red.png", webtest::solidPng(8, 8, 1, 0, 0), "image/png");
    f.server.page("/blue.png", webtest::solidPng(8, 8, 0, 0, 1), "image/png");
    f.server.page("/third.png", webtest::solidPng(8, 8, 0, 0, 0), "image/png");
    f.server.page("/pictures.html", R"(<html><body style="margin:0;background:#00ff00">
        <img src="red.png" width="40" height="40" style="position:absolute;left:0;top:0">
        <img src="/blue.png" style="position:absolute;left:100px;top:0;width:20px;height:20px">
        <img src="third.png" style="position:absolute;left:200px;top:0;width:20px;height:20px">
        <div style="position:absolute;left:0;top:60px;font-size:40px;color:#000000">WWW</div>
        </body></html>)");
    f.create();
    f.page->load(f.server.url("/pictures.html"), 320, 144);
    ASSERT_TRUE(f.loaded(1));
    EXPECT_EQ(f.server.hits("/third.png"), 0);

    cairo_surface_t* surface = cairo_image_surface_create(CAIRO_FORMAT_ARGB32, 320, 144);
    cairo_t* cr = cairo_create(surface);
    static_cast<web::Page&>(*f.page).draw(cr, 320, 144);
    EXPECT_EQ(pixel(surface, 20, 20), 0xff0000u); // scaled up to 40 x 40
    EXPECT_EQ(pixel(surface, 110, 10), 0x0000ffu);
    EXPECT_EQ(pixel(surface, 210, 10), 0x00ff00u); // over the limit: not fetched, not drawn
    EXPECT_EQ(pixel(surface, 160, 120), 0x00ff00u);
    int ink = 0;
    for (int y = 60; y < 110; ++y)
        for (int x = 0; x < 100; ++x)
            ink += pixel(surface, x, y) == 0;
    EXPECT_GT(ink, 200); // the lettering is drawn
    cairo_destroy(cr);
    cairo_surface_destroy(surface);
}

TEST(Page, TextTooLargeToDrawSpoilsNothingElse)
{
    PageFixture f;
    f.server.page("/huge.html", R"(<body style="margin:0;background:#00ff00">
        <p style="margin:0;font-size:200000px">W</p>
        <div style="position:absolute;left:0;top:0;width:20px;height:20px;background:#ff0000"></div></body>)");
    f.create();
    f.page->load(f.server.url("/huge.html"), 100, 100);
    ASSERT_TRUE(f.loaded(1));

    cairo_surface_t* surface = cairo_image_surface_create(CAIRO_FORMAT_ARGB32, 100, 100);
    cairo_t* cr = cairo_create(surface);
    static_cast<web::Page&>(*f.page).draw(cr, 100, 100);
    EXPECT_EQ(cairo_status(cr), CAIRO_STATUS_SUCCESS);
    EXPECT_EQ(pixel(surface, 10, 10), 0xff0000u);
    cairo_destroy(cr);
    cairo_surface_destroy(surface);
}

TEST(Page, APictureOverItsLimitIsLeftOutOfAPageThatStillLoads)
{
    PageFixture f;
    f.options.resourceBytes = 64;
    f.server.page("/big.png", webtest::solidPng(64, 64, 1, 0, 0) + std::string(100, '\0'), "image/png");
    f.server.page("/page.html", R"(<body style="margin:0;background:#00ff00">
        <img src="big.png" style="position:absolute;left:0;top:0;width:40px;height:40px"></body>)");
    f.create();
    f.page->load(f.server.url("/page.html"), 100, 100);
    ASSERT_TRUE(f.loaded(1));

    cairo_surface_t* surface = cairo_image_surface_create(CAIRO_FORMAT_ARGB32, 100, 100);
    cairo_t* cr = cairo_create(surface);
    static_cast<web::Page&>(*f.page).draw(cr, 100, 100);
    EXPECT_EQ(pixel(surface, 20, 20), 0x00ff00u);
    cairo_destroy(cr);
    cairo_surface_destroy(surface);
}

// Ink (pixels darker than mid-grey) in a rectangle of a drawn page.
int inkIn(cairo_surface_t* surface, int x0, int y0, int x1, int y1)
{
    int ink = 0;
    for (int y = y0; y < y1; ++y)
        for (int x = x0; x < x1; ++x)
            ink += (pixel(surface, x, y) & 0xff) < 0x80;
    return ink;
}

// A browser clamps spans and numbers a list item beyond its counter
// style's range in decimal; litehtml alone would lay out a hundred million
// columns, and write a roman numeral two million letters long.
TEST(Page, SpansAndListNumbersAreReadAsTheHtmlStandardReadsThem)
{
    PageFixture f;
    f.server.page("/wide.html", R"(<body style="margin:0"><table style="border-spacing:0"><tr>
        <td colspan="100000000" style="padding:0">a</td></tr><tr><td style="padding:0;width:20px;height:20px;background:#000">
        </td><td rowspan="99999999" style="padding:0">b</td></tr></table>)");
    f.server.page("/roman.html", R"(<body style="margin:0;font-size:16px">
        <ol start="2147483647" style="list-style-type:lower-roman;margin:0;padding:0 0 0 300px">
        <li>x</li></ol>
        <ol start="3999" style="list-style-type:upper-roman;margin:0;padding:0 0 0 300px">
        <li>x</li></ol></body>)");
    f.create();
    f.page->load(f.server.url("/wide.html"), 300, 100);
    ASSERT_TRUE(f.loaded(1));
    cairo_surface_t* surface = cairo_image_surface_create(CAIRO_FORMAT_ARGB32, 300, 100);
    cairo_t* cr = cairo_create(surface);
    static_cast<web::Page&>(*f.page).draw(cr, 300, 100);
    EXPECT_GT(inkIn(surface, 0, 0, 300, 100), 300); // the black cell: the table was laid out

    f.page->load(f.server.url("/roman.html"), 900, 100);
    ASSERT_TRUE(f.loaded(2));
    cairo_surface_t* list = cairo_image_surface_create(CAIRO_FORMAT_ARGB32, 900, 100);
    cairo_t* lcr = cairo_create(list);
    cairo_set_source_rgb(lcr, 1, 1, 1);
    cairo_paint(lcr);
    static_cast<web::Page&>(*f.page).draw(lcr, 900, 100);
    // The markers end just left of the items' text at x 300: "2147483647."
    // starts near 185, a roman numeral as long would run far off the left.
    EXPECT_GT(inkIn(list, 180, 0, 290, 22), 0);
    EXPECT_EQ(inkIn(list, 0, 0, 175, 22), 0);
    EXPECT_GT(inkIn(list, 150, 22, 200, 60), 0); // "MMMCMXCIX.": in range, still roman
    cairo_destroy(cr);
    cairo_surface_destroy(surface);
    cairo_destroy(lcr);
    cairo_surface_destroy(list);
}

TEST(Page, PicturesPastTheDecodedBudgetAndPrivateOnesAreLeftOut)
{
    PageFixture f;
    webtest::LoopbackServer local("127.0.0.2");
    f.options.imageBytes = 2 * 8 * 8 * 4;
    f.options.countAsPublic = { f.server.address() };
    f.options.connectTo = { local.connectTo("192.168.1.1") };
    for (const char* path : { "/1.png", "/2.png", "/3.png" })
        f.server.page(path, webtest::solidPng(8, 8, 1, 0, 0), "image/png");
    local.page("/private.png", webtest::solidPng(8, 8, 1, 0, 0), "image/png");
    f.server.page("/pictures.html", R"(<body style="margin:0;background:#00ff00">
        <img src="1.png" style="position:absolute;left:0;top:0;width:8px;height:8px">
        <img src="2.png" style="position:absolute;left:10px;top:0;width:8px;height:8px">
        <img src="3.png" style="position:absolute;left:20px;top:0;width:8px;height:8px">
        <img src="http://192.168.1.1/private.png" style="position:absolute;left:30px;top:0;width:8px;height:8px">)");
    f.create();
    f.page->load(f.server.url("/pictures.html"), 100, 20);
    ASSERT_TRUE(f.loaded(1));
    EXPECT_EQ(local.hits("/private.png"), 0);

    cairo_surface_t* surface = cairo_image_surface_create(CAIRO_FORMAT_ARGB32, 100, 20);
    cairo_t* cr = cairo_create(surface);
    static_cast<web::Page&>(*f.page).draw(cr, 100, 20);
    EXPECT_EQ(pixel(surface, 4, 4), 0xff0000u);
    EXPECT_EQ(pixel(surface, 14, 4), 0xff0000u);
    EXPECT_EQ(pixel(surface, 24, 4), 0x00ff00u);
    EXPECT_EQ(pixel(surface, 34, 4), 0x00ff00u);
    cairo_destroy(cr);
    cairo_surface_destroy(surface);
}

} // namespace
