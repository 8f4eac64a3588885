// Where a tap on a web view's page follows a link: inside a link area,
// right and bottom edges excluded, as for every rectangle of the stage, and
// inside the viewport, whose size, to the nearest pixel, the page is laid
// out at.

#include "tests/support/BarePlayer.h"
#include "tests/support/TestMovie.h"

#include "runtime/StageWebView.h"

#include <gtest/gtest.h>

namespace {

// Every load shows at once, between frames, a blank page with these links.
struct InstantEngine : rt::host::WebEngine {
    std::vector<rt::host::LinkArea> links;

    struct Page : rt::host::WebPage {
        const InstantEngine& engine;
        Post post;
        std::function<void()> loaded;
        rt::host::PageImage image;

        Page(const InstantEngine& e, Post p, std::function<void()> l)
            : engine(e)
            , post(std::move(p))
            , loaded(std::move(l))
        {
        }
        void load(const std::string&, int width, int height) override
        {
            image = { width, height, std::vector<uint32_t>(size_t(width) * size_t(height)), engine.links };
            post(loaded);
        }
        const rt::host::PageImage* shown() const override { return image.width ? &image : nullptr; }
    };

    std::unique_ptr<rt::host::WebPage> createPage(Post post, std::function<void()> loaded) override
    {
        return std::make_unique<Page>(*this, std::move(post), std::move(loaded));
    }
};

// Where each tap went: a link's address asked for, or "floor" for a click
// on the display list under the view.
struct Taps : rt::Object {
    std::string className() const override { return "test.Taps"; }
    std::vector<std::string> went;
    void changing(rt::LocationChangeEvent& event)
    {
        went.push_back(event.location);
        event.preventDefault();
    }
    void click(rt::MouseEvent&) { went.push_back("floor"); }
};

rt::Host hostWith(rt::host::WebEngine& engine)
{
    rt::Host host = harness::bareHost();
    host.webEngine = &engine;
    return host;
}

// A stage covered by a clip that takes clicks.
swf::Movie floorMovie()
{
    swf::Movie movie = harness::emptyMovie(1);
    swf::DefineSprite floor { 2, 1, { harness::place(1, 1), swf::ShowFrame {} } };
    movie.tags = { harness::rectangle(1, 0, 0, 960, 640), floor, harness::place(1, 2),
        swf::SymbolClass { { { 0, "test.Root" } } }, swf::ShowFrame {} };
    return movie;
}

TEST(LinkArea, ATapFollowsALinkOnlyInsideItsAreaAndTheViewport)
{
    InstantEngine engine;
    // In the page's pixels; the viewport puts the page's corner at (100, 400) of the stage.
    // Later areas lie above earlier ones.
    engine.links = { { 10, 20, 30, 40, "http://a.example/" }, { 170, 60, 30, 40, "http://corner.example/" },
        { 5, 50, 10, 20, "http://above.example/" } };
    harness::BarePlayer bare(
        floorMovie(), { { "test.Root", [] { return rt::make<rt::MovieClip>(); } } }, hostWith(engine));
    rt::Player& player = *bare.player;
    Taps taps;
    player.root()->addEventListener(rt::MouseEvent::CLICK, rt::listener<&Taps::click>(&taps));
    auto view = rt::make<rt::StageWebView>();
    view->addEventListener(rt::LocationChangeEvent::LOCATION_CHANGING, rt::listener<&Taps::changing>(&taps));
    view->setStage(&player.stage());
    view->setViewPort({ 100, 400, 199.6, 100.4 });
    view->loadURL("http://page.example/");
    player.advanceBy(1);
    const rt::host::PageImage* shown = view->page()->shown();
    ASSERT_NE(shown, nullptr);
    EXPECT_EQ(shown->width, 200) << "a page is laid out at the viewport's size, to the nearest pixel";
    EXPECT_EQ(shown->height, 100);
    view->setViewPort({ 100, 400, 200, 100 });

    struct Case {
        double x, y;
        const char* went; // null: the page took the tap and it followed nothing
    };
    const Case cases[] = {
        { 110, 420, "http://a.example/" }, // the area's top left corner
        { 139.9, 459.9, "http://a.example/" },
        { 140, 430, nullptr }, // its right edge
        { 125, 460, nullptr }, // its bottom edge
        { 109.9, 430, nullptr },
        { 125, 419.9, nullptr },
        { 112, 455, "http://above.example/" }, // where the later area overlaps the first
        { 100, 400, nullptr }, // the viewport's top left corner
        { 299.9, 499.9, "http://corner.example/" }, // its last pixel, in an area that reaches its corner
        { 300, 480, "floor" }, // its right edge
        { 280, 500, "floor" }, // its bottom edge
        { 99.9, 450, "floor" },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.x << ", " << c.y);
        taps.went.clear();
        player.pointerDown(c.x, c.y);
        player.pointerUp(c.x, c.y);
        EXPECT_EQ(taps.went, c.went ? std::vector<std::string> { c.went } : std::vector<std::string> {});
    }
    view.reset();
}

} // namespace
