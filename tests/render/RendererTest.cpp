/*
 * Renders small scenes built with the Scene helpers and checks single output pixels to pin down
 * the renderer's rules: depth order, composed, turned and sheared matrices, visibility, clipping
 * to the stage, fitting the stage into outputs of other sizes, web view overlays and redrawing
 * only what changed. Most tests start from twoSquares, place characters on the stage, render, and
 * read pixels back as 0xAARRGGBB. The change tests call drawChanges several times on one cairo
 * context; a second call with nothing changed returns no areas, so the renderer keeps what it drew
 * last between calls, and the kept image must match a fresh full render.
 */
#include "Scene.h"

#include "render/StageFit.h"

#include <gtest/gtest.h>

namespace render::testing {
namespace {

// Opaque colours as pixel returns them, alpha in the top byte; kWhite comes from Scene.h.
constexpr uint32_t kRed = 0xFFFF0000, kBlue = 0xFF0000FF, kGreen = 0xFF00FF00;

// Character 1 is a red and character 2 a blue 100 px square with its corner at its origin, filled
// by style 1 on the fill1 side; both are defined before finish, as Scene.h requires, and the scene
// is returned unplaced.
Scene twoSquares()
{
    Scene scene;
    scene.define(shape(1, { { solid(0xFF0000) }, {} }, rectangle(0, 0, 100, 100, 0, 1)));
    scene.define(shape(2, { { solid(0x0000FF) }, {} }, rectangle(0, 0, 100, 100, 0, 1)));
    scene.finish();
    return scene;
}

TEST(RendererTest, HigherDepthsDrawAbove)
{
    Scene scene = twoSquares();
    // Red covers 0..100 and blue 50..150, so only 50..100 overlaps; (75, 75) lies there and must
    // be blue, and (125, 125) checks blue where nothing covers it.
    scene.place(2, 5, 50, 50); // placed first, but deeper
    scene.place(1, 3, 0, 0);
    Image image = scene.render();
    EXPECT_EQ(pixel(image.get(), 25, 25), kRed);
    EXPECT_EQ(pixel(image.get(), 75, 75), kBlue);
    EXPECT_EQ(pixel(image.get(), 125, 125), kBlue);
}

TEST(RendererTest, TransformsOfNestedObjectsCompose)
{
    Scene scene = twoSquares();
    auto clip = rt::make<rt::Sprite>();
    clip->setMatrix({ 0.5, 0, 0, 0.5, 200, 100 });
    scene.stage->addChildAtDepth(clip, 1);
    // place sets a plain translation, which the next line replaces; in the clip the square spans x
    // 100..300 and y 0..300, and the clip's half scale plus (200, 100) puts it at x 250..350, y
    // 100..250 on the stage, just inside the pixels checked.
    auto child = scene.place(1, 1, 0, 0, clip.get());
    child->setMatrix({ 2, 0, 0, 3, 100, 0 }); // 200 by 300 in the clip, 100 by 150 on the stage
    Image image = scene.render();
    EXPECT_EQ(pixel(image.get(), 251, 101), kRed);
    EXPECT_EQ(pixel(image.get(), 349, 249), kRed);
    EXPECT_EQ(pixel(image.get(), 351, 200), kWhite);
    EXPECT_EQ(pixel(image.get(), 300, 251), kWhite);
    EXPECT_EQ(pixel(image.get(), 249, 150), kWhite);
}

// x' = a·x + c·y + tx, y' = b·x + d·y + ty: a quarter turn clockwise and a
// shear along y, each drawn where that gives, never transposed.
TEST(RendererTest, TurnedAndShearedObjectsAreDrawnThatWay)
{
    Scene scene;
    scene.define(shape(1, { { solid(0xFF0000) }, {} }, rectangle(0, 0, 100, 20, 0, 1)));
    scene.finish();
    // With a 0, b 1, c -1, d 0, x' = 300 - y and y' = x + 100, so the 100 by 20 bar covers x
    // 280..300, y 100..200; transposed, it would cover x 300..320, y 0..100, where (310, 10) lies.
    scene.place(1, 1)->setMatrix({ 0, 1, -1, 0, 300, 100 }); // stands from (280, 100) to (300, 200)
    // Here x' = x + 500 and y' = x + y + 100: at x 95 the bar covers y 195..215, so (595, 205) is
    // red; a shear along x would put it at y 110..120 with x' = x + y + 500, covering (595, 110).
    scene.place(1, 2)->setMatrix({ 1, 1, 0, 1, 500, 100 }); // climbs from (500, 100) to (600, 220)
    Image image = scene.render();
    EXPECT_EQ(pixel(image.get(), 290, 190), kRed);
    EXPECT_EQ(pixel(image.get(), 310, 10), kWhite); // turned the other way
    EXPECT_EQ(pixel(image.get(), 390, 110), kWhite); // not turned
    EXPECT_EQ(pixel(image.get(), 595, 205), kRed);
    EXPECT_EQ(pixel(image.get(), 595, 110), kWhite); // sheared along x instead
}

TEST(RendererTest, InvisibleObjectsAndWhatLiesOffTheStageAreNotDrawn)
{
    Scene scene = twoSquares();
    scene.place(1, 1, 0, 0)->setVisible(false);
    scene.place(2, 2, 900, 600); // reaches past the stage's corner
    // 1200 by 640 keeps scale 1 because the height is the tighter fit, and the extra 240 px split
    // evenly gives the 120 px offset; stage x 950 is inside the blue square, stage x 970 is past
    // the stage's 960 px edge.
    Image image = scene.render(1200, 640); // bars of 120 px either side
    EXPECT_EQ(pixel(image.get(), 50, 50), kWhite);
    EXPECT_EQ(pixel(image.get(), 120 + 950, 630), kBlue);
    EXPECT_EQ(pixel(image.get(), 120 + 970, 630), kWhite);
}

TEST(RendererTest, StageIsScaledToFitAndCentredWithBackgroundBars)
{
    Scene scene;
    scene.define(swf::SetBackgroundColor { { 0x10, 0x20, 0x30, 255 } });
    scene.define(shape(2, { { solid(0x0000FF) }, {} }, rectangle(0, 0, 100, 100, 0, 1)));
    scene.finish();
    scene.place(2, 1);
    // 1000 by 400: scale 0.625, the stage 600 px wide from x 200.
    Image image = scene.render(1000, 400);
    EXPECT_EQ(pixel(image.get(), 100, 200), 0xFF102030u);
    EXPECT_EQ(pixel(image.get(), 900, 200), 0xFF102030u);
    EXPECT_EQ(pixel(image.get(), 202, 2), kBlue);
    EXPECT_EQ(pixel(image.get(), 200 + 61, 30), kBlue); // 100 stage px are 62.5 output px
    EXPECT_EQ(pixel(image.get(), 200 + 64, 30), 0xFF102030u); // the stage shows its background colour
}

struct FitCase {
    int width, height;
    double scale, offsetX, offsetY;
};

TEST(RendererTest, StageFitMapsBothWays)
{
    // Each row is output width, height, then the expected scale and offsets for a 960 by 640
    // stage; 480 by 640 gives scale 0.5, a stage 320 px tall and (640 - 320) / 2 = 160 above it.
    const FitCase cases[] = {
        { 960, 640, 1, 0, 0 },
        { 1920, 1280, 2, 0, 0 },
        { 1000, 400, 0.625, 200, 0 },
        { 480, 640, 0.5, 0, 160 },
    };
    for (const FitCase& c : cases) {
        SCOPED_TRACE(std::to_string(c.width) + "x" + std::to_string(c.height));
        StageFit fit(960, 640, c.width, c.height);
        EXPECT_DOUBLE_EQ(fit.scale, c.scale);
        EXPECT_DOUBLE_EQ(fit.offsetX, c.offsetX);
        EXPECT_DOUBLE_EQ(fit.offsetY, c.offsetY);
        rt::Point corner = fit.toOutput({ 960, 640 });
        EXPECT_DOUBLE_EQ(corner.x, c.offsetX + 960 * c.scale);
        // Going to the output and back must return the point within 1e-9, so toStage inverts
        // toOutput at every scale listed.
        rt::Point back = fit.toStage(fit.toOutput({ 123.5, 456.25 }));
        EXPECT_NEAR(back.x, 123.5, 1e-9);
        EXPECT_NEAR(back.y, 456.25, 1e-9);
    }
}

TEST(RendererTest, RedrawIsNeededOnlyAfterADisplayChangeOrAResize)
{
    Scene scene = twoSquares();
    auto square = scene.place(1, 1);
    scene.render(960, 640);
    // Right after a render at one size, only the same size counts as up to date; moving the square
    // must make the next check true until it is drawn again.
    EXPECT_FALSE(scene.renderer->needsRedraw(960, 640));
    EXPECT_TRUE(scene.renderer->needsRedraw(1920, 1280));
    square->setX(10);
    EXPECT_TRUE(scene.renderer->needsRedraw(960, 640));
    scene.render(960, 640);
    EXPECT_FALSE(scene.renderer->needsRedraw(960, 640));
}

TEST(RendererTest, WebViewPagesAreDrawnAboveTheDisplayListInsideTheirViewport)
{
    Scene scene = twoSquares();
    scene.place(1, 1, 0, 500);
    std::vector<rt::Rectangle> painted;
    scene.renderer->setOverlayPainter([&](cairo_t* cr, const rt::StageWebView& view) {
        painted.push_back(view.viewPort());
        cairo_set_source_rgb(cr, 0, 1, 0);
        cairo_paint(cr);
    });
    auto view = rt::make<rt::StageWebView>();
    view->setStage(scene.stage.get());
    // A viewport starting at x 1000 lies wholly right of the 960 px stage, so the painter must not
    // be called and the red square under it stays visible.
    view->setViewPort({ 1000, 496, 960, 144 }); // parked right of the stage
    Image parked = scene.render();
    EXPECT_TRUE(painted.empty());
    EXPECT_EQ(pixel(parked.get(), 50, 550), kRed);

    view->setViewPort({ 0, 496, 960, 144 });
    // At scale 2 the viewport's top edge, stage y 496, is output y 992: (100, 1100) is stage y
    // 550, inside the viewport over the red square, and output y 990 is stage y 495, just above it
    // and above the square.
    Image shown = scene.render(1920, 1280);
    ASSERT_EQ(painted.size(), 1u);
    EXPECT_EQ(pixel(shown.get(), 100, 1100), kGreen);
    EXPECT_EQ(pixel(shown.get(), 100, 2 * 495), kWhite);

    // With no stage the view is not painted, so the painter's count stays at one.
    view->setStage(nullptr);
    scene.render();
    EXPECT_EQ(painted.size(), 1u);
}

TEST(RendererTest, ChangesAloneAreDrawnAgainAndMatchAFullDraw)
{
    Scene scene = twoSquares();
    auto red = scene.place(1, 1, 100, 100);
    scene.place(2, 2, 400, 100);
    Image image = makeImage(960, 640);
    cairo_t* cr = cairo_create(image.get());
    // The first call on a fresh renderer must report one rectangle spanning the whole output
    // width; the second, with nothing changed, reports none.
    auto first = scene.renderer->drawChanges(*scene.stage, cr, 960, 640);
    ASSERT_EQ(first.size(), 1u) << "the first draw covers everything";
    EXPECT_EQ(first[0].width, 960);
    EXPECT_TRUE(scene.renderer->drawChanges(*scene.stage, cr, 960, 640).empty());

    // The square moves from x 100..200 to 130.5..230.5; the redrawn areas must together span at
    // least 99..231, the half-covered pixel 230 included, and stay short of the blue square at
    // 400.
    red->setX(130.5);
    auto changed = scene.renderer->drawChanges(*scene.stage, cr, 960, 640);
    cairo_surface_flush(image.get());
    ASSERT_FALSE(changed.empty());
    int x0 = 960, x1 = 0;
    for (const auto& r : changed) {
        x0 = std::min(x0, r.x);
        x1 = std::max(x1, r.x + r.width);
    }
    EXPECT_LE(x0, 99);
    EXPECT_GE(x1, 231);
    EXPECT_LT(x1, 400) << "the blue square did not change";
    EXPECT_EQ(pixel(image.get(), 110, 150), kWhite);
    EXPECT_EQ(pixel(image.get(), 220, 150), kRed);
    Image full = scene.render();
    // Zero differing pixels means erasing the old place and drawing the new one through clips
    // gives exactly what a full draw of the moved scene gives.
    EXPECT_EQ(compareImages(image.get(), full.get()), 0);
    cairo_destroy(cr);
}

TEST(RendererTest, ChangedStackingMeansTheWholeStage)
{
    Scene scene = twoSquares();
    auto red = scene.place(1, 1);
    auto blue = scene.place(2, 2, 50, 50);
    // A draw list collected before the swap is compared with one collected after; exchanging the
    // two objects' depths keeps every bound the same, yet the expected answer is a single area
    // covering the whole 960 by 640 stage.
    DrawList before = collectDrawList(*scene.stage);
    scene.stage->removeChildAtDepth(1);
    scene.stage->removeChildAtDepth(2);
    scene.stage->addChildAtDepth(blue, 1);
    scene.stage->addChildAtDepth(red, 2);
    auto areas = changedAreas(before, collectDrawList(*scene.stage), *scene.stage);
    ASSERT_EQ(areas.size(), 1u);
    EXPECT_EQ(areas[0].width, 960);
    EXPECT_EQ(areas[0].height, 640);
}

} // namespace
} // namespace render::testing
