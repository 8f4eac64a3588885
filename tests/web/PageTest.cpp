// The page program's work on its own, in this process: what a page draws,
// where its links are, and which pages, pictures and style sheets the
// limits leave out.

#include "LoopbackServer.h"
#include "TestPng.h"

#include "banner/PageBuilder.h"

#include <gtest/gtest.h>

namespace {

using namespace std::chrono_literals;
using harness::LoopbackServer;

// Five rows 20 pixels high under a body with no margin: four links from y 0 to 80, a plain div
// from 80 to 100, and nothing below. The test probes each row at its middle.
const char* kLinks = R"(<html><body style="margin:0">
<a style="display:block;height:20px" href="other.html">relative</a>
<a style="display:block;height:20px" href="HTTP://Example.COM/Path">absolute, as written</a>
<a style="display:block;height:20px" href="/top.html?q=1"><span><b>nested</b></span></a>
<a style="display:block;height:20px" href=" //cdn.example/x ">scheme-relative</a>
<div style="height:20px">no link here</div>
</body></html>)";

struct PageFixture {
    LoopbackServer server;
    web::FetchOptions options;

    // Builds the page in this process against the fixture's server, using whatever options the
    // test set first; nullopt means the page failed to load.
    std::optional<rt::host::PageImage> build(const std::string& path, int width = 960, int height = 144)
    {
        return banner::buildPage({ server.url(path), width, height, options });
    }
};

// Rows are stored one after another, so the index is y × width + x, widened to size_t before
// multiplying. The top 8 bits are dropped, leaving 0xRRGGBB, as red.png reading back as 0xff0000
// shows.
uint32_t pixel(const rt::host::PageImage& page, int x, int y)
{
    return page.pixels[size_t(y) * page.width + x] & 0xffffff;
}

TEST(Page, FindsTheAreasOfItsLinks)
{
    PageFixture f;
    f.server.page("/site/index.html", kLinks);
    auto page = f.build("/site/index.html");
    ASSERT_TRUE(page);
    // A relative link resolves against the page's directory, /site/. A display:block link spans
    // the whole 960-pixel width, so x 900 still finds it.
    EXPECT_EQ(page->linkAt(5, 10), f.server.url("/site/other.html"));
    EXPECT_EQ(page->linkAt(900, 10), f.server.url("/site/other.html"));
    EXPECT_EQ(page->linkAt(5, 30), "HTTP://Example.COM/Path");
    EXPECT_EQ(page->linkAt(5, 50), f.server.url("/top.html?q=1"));
    // The spaces around the href are trimmed, and the scheme-relative link takes the page's http.
    EXPECT_EQ(page->linkAt(5, 70), "http://cdn.example/x");
    EXPECT_EQ(page->linkAt(5, 90), std::nullopt);
    EXPECT_EQ(page->linkAt(5, 130), std::nullopt);
    for (const auto& area : page->links) // all within the picture
        EXPECT_TRUE(area.x >= 0 && area.y >= 0 && area.x + area.width <= 960 && area.y + area.height <= 144);
}

TEST(Page, AMissingPageFailsAndMalformedMarkupStillMakesAPage)
{
    PageFixture f;
    f.server.handle(
        "/missing.html", [](const httplib::Request&, httplib::Response& res) { res.status = 404; });
    std::string junk
        = "<html><body><div><a href='x.html'>open <table><tr><td>cell</div></p></span><<>>&#xZZ;";
    // Bytes that are not valid UTF-8, added after the broken markup; the page must still build.
    junk += std::string("\xff\xfe\x80 bad bytes", 12);
    f.server.page("/junk.html", junk);
    f.server.page("/empty.html", "");
    EXPECT_FALSE(f.build("/missing.html"));
    EXPECT_TRUE(f.build("/junk.html"));
    auto empty = f.build("/empty.html", 10, 10);
    ASSERT_TRUE(empty);
    EXPECT_EQ(pixel(*empty, 5, 5), 0xffffffu); // a browser's white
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
    // The limits are 50 elements and 100 words. deep.html (50 divs plus the link) and wordy.html
    // (100 words) each reach one. within.html stays under both with 48 divs, the link and a
    // paragraph, and 97 words plus the link's text.
    f.server.page("/deep.html", nested(50));
    f.server.page("/wordy.html", words(100));
    f.server.page("/within.html", nested(48) + words(97));
    for (const char* path : { "/deep.html", "/wordy.html" })
        EXPECT_FALSE(f.build(path)) << path;
    EXPECT_TRUE(f.build("/within.html"));
}

// count empty rules, three bytes each, for an element named x that none of these pages has.
std::string rules(int count)
{
    std::string css;
    for (int i = 0; i < count; ++i)
        css += "x{}";
    return css;
}

// Wraps the rule in depth @media blocks: nestedIn(2, "p{}") is "@media all{@media all{p{}}}".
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
    // 44 characters, four over maxSelectorLength's 40. The upper-case STYLE tag below still opens
    // a style element.
    std::string longSelector = "html body div div div div div div div div #d";
    // Style in the page itself that goes over a budget fails the whole page. Here 501 rules on two
    // elements make 1,002 matches, over the 1,000 allowed, and four @media blocks reach
    // maxStyleNesting.
    f.server.page("/ruled.html", "<style>" + rules(501) + "</style><p>two elements");
    f.server.page("/nested.html", "<style>" + nestedIn(4, "p{}") + "</style><p>too deep");
    f.server.page("/selected.html", "<p>long<STYLE>" + longSelector + "{}</style>");
    f.server.page("/open.html", "<style>p{}</style><p>open<style media=all>=/*</style>");
    // A linked sheet over a budget is left out while the page still loads. long.css also holds a
    // short #d selector, which goes out with the rest of its sheet.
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
    for (const char* path : { "/ruled.html", "/nested.html", "/selected.html", "/open.html" })
        EXPECT_FALSE(f.build(path, 100, 100)) << path;
    auto page = f.build("/styled.html", 100, 100);
    ASSERT_TRUE(page);
    // Each sheet, kept or left out, was fetched exactly once, so it is judged on its bytes after
    // they are read.
    EXPECT_EQ(f.server.hits("/over.css"), 1);
    EXPECT_EQ(f.server.hits("/deep.css"), 1);
    EXPECT_EQ(f.server.hits("/long.css"), 1);
    EXPECT_EQ(f.server.hits("/open.css"), 1);

    // The divs are 10 pixels high from y 0, #a to #d in order, so y 5, 25 and 35 fall in #a, #c
    // and #d, whose rules live in over.css, deep.css and long.css.
    EXPECT_EQ(pixel(*page, 5, 5), 0x00ff00u); // the sheets over the budget are left out
    EXPECT_EQ(pixel(*page, 5, 25), 0x00ff00u);
    EXPECT_EQ(pixel(*page, 5, 35), 0x00ff00u);
    // #b at y 15 is blue: within.css, three @media blocks deep, stays within maxStyleNesting and
    // is applied.
    EXPECT_EQ(pixel(*page, 5, 15), 0x0000ffu);
}

TEST(Page, DrawsItsBoxesAndPicturesWithinTheResourceLimits)
{
    PageFixture f;
    // Two resources besides the page itself: red.png and blue.png are drawn, so they took both,
    // and third.png is never requested.
    f.options.maxResources = 2;
    f.server.page("/red.png", harness::solidPng(8, 8, 1, 0, 0), "image/png");
    f.server.page("/blue.png", harness::solidPng(8, 8, 0, 0, 1), "image/png");
    f.server.page("/third.png", harness::solidPng(8, 8, 0, 0, 0), "image/png");
    f.server.page("/pictures.html", R"(<html><body style="margin:0;background:#00ff00">
        <img src="red.png" width="40" height="40" style="position:absolute;left:0;top:0">
        <img src="/blue.png" style="position:absolute;left:100px;top:0;width:20px;height:20px">
        <img src="third.png" style="position:absolute;left:200px;top:0;width:20px;height:20px">
        <div style="position:absolute;left:0;top:60px;font-size:40px;color:#000000">WWW</div>
        </body></html>)");
    auto page = f.build("/pictures.html", 320, 144);
    ASSERT_TRUE(page);
    EXPECT_EQ(f.server.hits("/third.png"), 0);

    EXPECT_EQ(pixel(*page, 20, 20), 0xff0000u); // scaled up to 40 x 40
    EXPECT_EQ(pixel(*page, 110, 10), 0x0000ffu);
    EXPECT_EQ(pixel(*page, 210, 10), 0x00ff00u); // over the limit: not fetched, not drawn
    EXPECT_EQ(pixel(*page, 160, 120), 0x00ff00u);
    int ink = 0;
    // The 40-pixel WWW starting at y 60 lies in this 100 × 50 box. Black reads as exactly 0
    // because pixel() masks to 0xRRGGBB.
    for (int y = 60; y < 110; ++y)
        for (int x = 0; x < 100; ++x)
            ink += pixel(*page, x, y) == 0;
    EXPECT_GT(ink, 200); // the lettering is drawn
}

TEST(Page, TextTooLargeToDrawSpoilsNothingElse)
{
    PageFixture f;
    f.server.page("/huge.html", R"(<body style="margin:0;background:#00ff00">
        <p style="margin:0;font-size:200000px">W</p>
        <div style="position:absolute;left:0;top:0;width:20px;height:20px;background:#ff0000"></div></body>)");
    auto page = f.build("/huge.html", 100, 100);
    ASSERT_TRUE(page);

    // The 20-pixel red square at the top left is still drawn, whatever became of the 200000-pixel
    // letter.
    EXPECT_EQ(pixel(*page, 10, 10), 0xff0000u);
}

TEST(Page, APictureOverItsLimitIsLeftOutOfAPageThatStillLoads)
{
    PageFixture f;
    f.options.resourceBytes = 64;
    // The PNG, padded with 100 zero bytes, is over the 64 bytes resourceBytes allows. That limit
    // bounds the picture, not the page, whose own markup is longer than 64 bytes.
    f.server.page("/big.png", harness::solidPng(64, 64, 1, 0, 0) + std::string(100, '\0'), "image/png");
    f.server.page("/page.html", R"(<body style="margin:0;background:#00ff00">
        <img src="big.png" style="position:absolute;left:0;top:0;width:40px;height:40px"></body>)");
    auto page = f.build("/page.html", 100, 100);
    ASSERT_TRUE(page);

    EXPECT_EQ(pixel(*page, 20, 20), 0x00ff00u);
}

// Ink (pixels darker than mid-grey) in a rectangle of a drawn page.
int inkIn(const rt::host::PageImage& page, int x0, int y0, int x1, int y1)
{
    int ink = 0;
    for (int y = y0; y < y1; ++y)
        for (int x = x0; x < x1; ++x)
            ink += (pixel(page, x, y) & 0xff) < 0x80;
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
    // 2147483647, the largest 32-bit int, lies past lower-roman's range and falls back to decimal;
    // 3999 is within upper-roman's range.
    f.server.page("/roman.html", R"(<body style="margin:0;font-size:16px">
        <ol start="2147483647" style="list-style-type:lower-roman;margin:0;padding:0 0 0 300px">
        <li>x</li></ol>
        <ol start="3999" style="list-style-type:upper-roman;margin:0;padding:0 0 0 300px">
        <li>x</li></ol></body>)");
    auto page = f.build("/wide.html", 300, 100);
    ASSERT_TRUE(page);
    // The black cell is 20 × 20, or 400 pixels, so more than 300 dark pixels means the table was
    // laid out and drawn.
    EXPECT_GT(inkIn(*page, 0, 0, 300, 100), 300); // the black cell: the table was laid out

    auto list = f.build("/roman.html", 900, 100);
    ASSERT_TRUE(list);
    // The markers end just left of the items' text at x 300: "2147483647."
    // starts near 185, a roman numeral as long would run far off the left.
    EXPECT_GT(inkIn(*list, 180, 0, 290, 22), 0);
    EXPECT_EQ(inkIn(*list, 0, 0, 175, 22), 0);
    EXPECT_GT(inkIn(*list, 150, 22, 200, 60), 0); // "MMMCMXCIX.": in range, still roman
}

TEST(Page, PicturesPastTheDecodedBudgetAndPrivateOnesAreLeftOut)
{
    PageFixture f;
    // A second server on another loopback address, so its address is not the one countAsPublic
    // names.
    harness::LoopbackServer local("127.0.0.2");
    // Room for two decoded 8 × 8 pictures at 4 bytes a pixel, 512 bytes in all, so 3.png finds the
    // budget spent and its place stays green.
    f.options.imageBytes = 2 * 8 * 8 * 4;
    f.options.countAsPublic = { f.server.address() };
    f.options.connectTo = { local.connectTo("192.168.1.1") };
    for (const char* path : { "/1.png", "/2.png", "/3.png" })
        f.server.page(path, harness::solidPng(8, 8, 1, 0, 0), "image/png");
    local.page("/private.png", harness::solidPng(8, 8, 1, 0, 0), "image/png");
    f.server.page("/pictures.html", R"(<body style="margin:0;background:#00ff00">
        <img src="1.png" style="position:absolute;left:0;top:0;width:8px;height:8px">
        <img src="2.png" style="position:absolute;left:10px;top:0;width:8px;height:8px">
        <img src="3.png" style="position:absolute;left:20px;top:0;width:8px;height:8px">
        <img src="http://192.168.1.1/private.png" style="position:absolute;left:30px;top:0;width:8px;height:8px">)");
    auto page = f.build("/pictures.html", 100, 20);
    ASSERT_TRUE(page);
    EXPECT_EQ(local.hits("/private.png"), 0);

    EXPECT_EQ(pixel(*page, 4, 4), 0xff0000u);
    EXPECT_EQ(pixel(*page, 14, 4), 0xff0000u);
    EXPECT_EQ(pixel(*page, 24, 4), 0x00ff00u);
    EXPECT_EQ(pixel(*page, 34, 4), 0x00ff00u);
}

} // namespace
