// The game's screens as a player sees them: the real movie and the game's
// classes, driven headless, rendered offscreen and checked at known points
// and against reference images.

#include "Golden.h"

#include "game/Symbol4_2.h"
#include "render/Renderer.h"
#include "runtime/MovieClip.h"
#include "tests/support/GameRun.h"

#include <gtest/gtest.h>

namespace render::testing {
namespace {

using Color = uint32_t;
// Stored colours of the game's screens, read back as 0xAARRGGBB with full alpha.
constexpr Color kBackground = 0xFFFFFFCD, kStageWhite = 0xFFFFFFFF, kLetters = 0xFFBA774F;
constexpr Color kIdleBox = 0xFFFEFFC2, kHighlightedBox = 0xFFFFFF95, kBorder = 0xFFCA935B,
                kShadow = 0xFF7D2A32;

// Reads one 32-bit pixel after a flush, as Scene's pixel does.
uint32_t pixelAt(cairo_surface_t* image, int x, int y)
{
    cairo_surface_flush(image);
    return *reinterpret_cast<const uint32_t*>(cairo_image_surface_get_data(image)
        + size_t(y) * cairo_image_surface_get_stride(image) + size_t(x) * 4);
}

// Pixels in a box of the image whose channels all lie within `tolerance`
// of the colour's.
int countColor(cairo_surface_t* image, Color color, int x0, int y0, int x1, int y1, int tolerance = 0)
{
    int n = 0;
    for (int y = y0; y < y1; ++y)
        for (int x = x0; x < x1; ++x) {
            uint32_t p = pixelAt(image, x, y);
            bool near = true;
            // Only the red, green and blue bytes are compared; alpha is ignored, and the box is
            // half open, [x0, x1) by [y0, y1).
            for (int shift : { 0, 8, 16 })
                near = near && std::abs(int((p >> shift) & 0xFF) - int((color >> shift) & 0xFF)) <= tolerance;
            n += near;
        }
    return n;
}

// Each test starts with a fresh run from the constructor; restart lets one test begin again.
class ScreenTest : public ::testing::Test {
protected:
    ScreenTest() { restart(); }

    // A new run of the game on an empty data directory.
    void restart()
    {
        // Objects are dropped before the replacement directory is made, so the old run no longer
        // exists when the directory it was built on is replaced, and the renderer is rebuilt on
        // the new player's library.
        renderer_.reset();
        run_.reset();
        data_ = std::make_unique<harness::DataDirectory>();
        run_ = std::make_unique<harness::GameRun>(*data_, 7);
        player_ = &run_->player();
        renderer_ = std::make_unique<Renderer>(player_->library());
    }

    void nextFrame() { run_->nextFrame(); }
    void toMenu() { run_->toMenu(); }
    void tap(double x, double y)
    {
        // The pointer is moved to the point before the tap, so the player has it there when the
        // tap is handled.
        player_->pointerMove(x, y);
        run_->tap({ x, y });
    }
    void toGameScreen()
    {
        run_->toGameScreen();
        // The pointer is parked at (5, 630), the same point other tests use while waiting on the
        // game screen.
        player_->pointerMove(5, 630);
    }
    rt::Ref<rt::MovieClip> clip(const char* name)
    {
        return player_->root()->getMember(name).as<rt::MovieClip>();
    }
    Image shot(int width = 960, int height = 640)
    {
        return renderer_->renderToImage(player_->stage(), width, height);
    }

    // Whether the tile shows its picture pixel for pixel: every opaque pixel
    // of the bitmap where the tile's placement puts it, the transparent ones
    // showing the background.
    int pictureMismatches(cairo_surface_t* image, uint16_t bitmapId, double tileX, double tileY)
    {
        const swf::DefineBitsLossless* bitmap = player_->library().bitmap(bitmapId);
        int mismatches = 0;
        // The outermost row and column of the bitmap are skipped; only its inner pixels are
        // checked.
        for (int j = 1; j < bitmap->height - 1; ++j)
            for (int i = 1; i < bitmap->width - 1; ++i) {
                uint32_t texel = bitmap->argb[size_t(j) * bitmap->width + i];
                // Any texel whose alpha byte is not zero is expected as stored; one with zero
                // alpha must show the background.
                uint32_t expected = texel >> 24 ? texel : kBackground;
                // The output pixel whose centre falls on this picture pixel.
                int x = int(std::floor(tileX + i + 0.5)), y = int(std::floor(tileY + j + 0.5));
                mismatches += pixelAt(image, x, y) != expected;
            }
        return mismatches;
    }

    std::unique_ptr<harness::DataDirectory> data_;
    std::unique_ptr<harness::GameRun> run_;
    rt::Player* player_ = nullptr;
    std::unique_ptr<Renderer> renderer_;
};

TEST_F(ScreenTest, SplashShowsGreyLettersOnWhite)
{
    player_->start();
    Image image = shot();
    EXPECT_EQ(pixelAt(image.get(), 5, 5), kStageWhite);
    // The tap area's nearly transparent white lies over the letters and
    // lightens them by a shade.
    EXPECT_GT(countColor(image.get(), 0xFF4E4E4E, 226, 66, 794, 138), 2000) << "the shop's address";
    EXPECT_GT(countColor(image.get(), 0xFF4E4E4E, 0, 184, 960, 576), 10000) << "the six lines";
    EXPECT_EQ(countColor(image.get(), 0xFF4E4E4E, 0, 0, 960, 60, 60), 0);
    EXPECT_TRUE(matchesGolden(image.get(), "splash"));
}

TEST_F(ScreenTest, LoadingShowsTheLoadingPictureOnTheBackground)
{
    player_->start();
    nextFrame();
    Image image = shot();
    EXPECT_EQ(pixelAt(image.get(), 480, 500), kBackground);
    EXPECT_GT(countColor(image.get(), kLetters, 25, 45, 929, 352), 5000);
    EXPECT_EQ(countColor(image.get(), kLetters, 0, 400, 960, 640), 0);
}

TEST_F(ScreenTest, MenuShowsTitleRecordAndTwoIdleButtons)
{
    toMenu();
    Image image = shot();
    // At (50, 245) lies New game's box and at (600, 245) Continue's; both show the idle fill
    // before any hover.
    EXPECT_EQ(pixelAt(image.get(), 50, 245), kIdleBox);
    EXPECT_EQ(pixelAt(image.get(), 600, 245), kIdleBox);
    EXPECT_EQ(pixelAt(image.get(), 40, 280), kBorder);
    EXPECT_GT(countColor(image.get(), kBorder, 96, 44, 874, 140), 2000) << "the title's light copy";
    EXPECT_GT(countColor(image.get(), kShadow, 96, 44, 876, 142), 300) << "the title's shadow";
    EXPECT_GT(countColor(image.get(), kLetters, 60, 256, 360, 310), 1000) << "New game's label";
    EXPECT_GT(countColor(image.get(), kLetters, 322, 510, 490, 554), 300) << "the record caption";
    // "Нет" in the record field: drawn by the fallback face in the field's colour.
    EXPECT_GT(countColor(image.get(), kLetters, 494, 512, 560, 548), 60);
    EXPECT_EQ(countColor(image.get(), kLetters, 570, 505, 800, 580), 0);
    EXPECT_TRUE(matchesGolden(image.get(), "menu"));
}

TEST_F(ScreenTest, HoveredButtonShowsItsHighlightedLookWithShadows)
{
    toMenu();
    // Hovering over New game must send its clip to frame 2 before the shot is taken.
    player_->pointerMove(211, 284);
    ASSERT_EQ(clip("newGame")->currentFrame(), 2);
    Image image = shot();
    EXPECT_EQ(pixelAt(image.get(), 50, 245), kHighlightedBox);
    EXPECT_EQ(pixelAt(image.get(), 600, 245), kIdleBox);
    EXPECT_EQ(pixelAt(image.get(), 383, 280), kShadow);
    // The shadow shows as a band one pixel wide, at a fraction of a pixel,
    // so its pixels are only close to its colour.
    EXPECT_GT(countColor(image.get(), kShadow, 60, 256, 360, 310, 40), 100) << "the label's shadow";
    EXPECT_EQ(countColor(image.get(), kShadow, 580, 256, 920, 310, 40), 0) << "Continue stays idle";
    EXPECT_TRUE(matchesGolden(image.get(), "menu-new-game-highlighted"));
}

TEST_F(ScreenTest, GameScreenAtRestShowsTheFourPicturesScoreAndInstructions)
{
    toGameScreen();
    Image image = shot();
    const struct {
        uint16_t bitmap;
        double x, y;
    } tiles[] = { { 34, 460.1, 114.3 }, { 65, 716, 114.3 }, { 41, 460.1, 344.2 }, { 48, 715.05, 344.2 } };
    for (const auto& t : tiles) {
        SCOPED_TRACE(t.bitmap);
        EXPECT_EQ(pictureMismatches(image.get(), t.bitmap, t.x, t.y), 0);
    }
    EXPECT_EQ(pixelAt(image.get(), 300, 450), kBackground);
    EXPECT_EQ(pixelAt(image.get(), 22, 320), kBorder) << "the panel's large box";
    EXPECT_GT(countColor(image.get(), kLetters, 24, 255, 414, 400), 1500) << "the instructions";
    // Between the first line's baseline and the breve of the second line's Й.
    EXPECT_EQ(countColor(image.get(), kLetters, 24, 280, 414, 283, 60), 0) << "the instructions' lines apart";
    // Small boxes around the score, the record and the caption each need a minimum of letter
    // pixels.
    EXPECT_GT(countColor(image.get(), kLetters, 190, 5, 230, 60), 100) << "score 0";
    EXPECT_GT(countColor(image.get(), kLetters, 712, 5, 800, 60), 150) << "record \"Нет\"";
    EXPECT_GT(countColor(image.get(), kLetters, 8, 9, 180, 80), 500) << "the score caption";
    // A narrow strip between caption and score, with a tolerance of 60, must hold no letter
    // pixels.
    EXPECT_EQ(countColor(image.get(), kLetters, 185, 5, 191, 80, 60), 0)
        << "the caption's colon stands clear of the score";
    EXPECT_TRUE(matchesGolden(image.get(), "game"));
}

TEST_F(ScreenTest, PanelShowsEachMessageInItsSmallBox)
{
    toGameScreen();
    // The panel's clip is sent to each labelled frame in turn, and every message must sit inside
    // the small box above y 300.
    rt::Ref<rt::MovieClip> log = clip("log");
    ASSERT_TRUE(log);
    Image instructions = shot();
    for (const char* label : { "True!", "Loss", "New level!", "New max score" }) {
        SCOPED_TRACE(label);
        log->gotoAndStop(label);
        Image image = shot();
        EXPECT_EQ(pixelAt(image.get(), 200, 300), kBorder) << "the small box's lower edge";
        EXPECT_EQ(pixelAt(image.get(), 200, 402), kBackground) << "the large box is gone";
        EXPECT_GT(countColor(image.get(), kLetters, 24, 250, 414, 298), 300) << "the message";
        EXPECT_EQ(countColor(image.get(), kLetters, 24, 304, 414, 400), 0) << "nothing below the box";
        if (std::string(label) == "New max score") {
            EXPECT_TRUE(matchesGolden(image.get(), "panel-new-max-score"));
        }
    }
}

TEST_F(ScreenTest, ShownTileAnimatesAndComesBackToItsPicture)
{
    toGameScreen();
    // The first animal is shown 2.4 s after the screen comes up; cut into
    // its animation where each tile shows another look.
    player_->advanceBy(2400 + 9 * 1000.0 / 24);
    const char* names[] = { "cat", "lion", "dog", "korova" };
    const struct {
        uint16_t bitmap;
        double x, y;
    } rest[] = { { 34, 460.1, 114.3 }, { 65, 716, 114.3 }, { 41, 460.1, 344.2 }, { 48, 715.05, 344.2 } };
    // The last of the four clips off its first frame is taken as the moving one; the assertion
    // requires at least one.
    int moving = -1;
    for (int i = 0; i < 4; ++i)
        if (clip(names[i])->currentFrame() != 1)
            moving = i;
    ASSERT_NE(moving, -1);
    Image image = shot();
    for (int i = 0; i < 4; ++i) {
        SCOPED_TRACE(names[i]);
        int mismatches = pictureMismatches(image.get(), rest[i].bitmap, rest[i].x, rest[i].y);
        if (i == moving) {
            // The moving tile must differ from its resting picture in more than 100 pixels while
            // the other three match exactly.
            EXPECT_GT(mismatches, 100);
        } else {
            EXPECT_EQ(mismatches, 0);
        }
    }
    EXPECT_TRUE(matchesGolden(image.get(), "tile-animating"));
    // Two seconds later the moving tile must show its resting picture again.
    player_->advanceBy(2000);
    Image after = shot();
    EXPECT_EQ(pictureMismatches(after.get(), rest[moving].bitmap, rest[moving].x, rest[moving].y), 0);
}

TEST_F(ScreenTest, DoubleSizeRenderMatchesTheStageSizeOne)
{
    toGameScreen();
    Image small = shot(960, 640);
    Image large = shot(1920, 1280);
    // The double-size shot is halved back to 960 by 640 and compared pixel by pixel with a
    // tolerance of 48.
    Image halved = halve(large.get());
    Difference d = compare(small.get(), halved.get(), 48);
    // Edges anti-alias differently at two scales, and the pictures' nearest
    // sampling may pick a neighbour along their borders: a small share only.
    EXPECT_LT(d.pixelsOver, 960 * 640 / 100);
}

TEST_F(ScreenTest, NothingIsRedrawnWhileTheGameIsAtRest)
{
    toMenu();
    shot();
    // 24 frames with nothing happening must leave nothing to redraw, while a hover over New game
    // must.
    for (int i = 0; i < 24; ++i)
        nextFrame();
    EXPECT_FALSE(renderer_->needsRedraw(960, 640)) << "on the menu";
    player_->pointerMove(211, 284);
    EXPECT_TRUE(renderer_->needsRedraw(960, 640));

    // The game screen once the first sequence has been shown, waiting for taps.
    tap(211, 284);
    player_->pointerMove(5, 630);
    // Three 2400 ms intervals and 2000 ms more, 9200 ms, let the demonstration finish before the
    // next check.
    player_->advanceBy(3 * 2400 + 2000);
    shot();
    for (int i = 0; i < 24; ++i)
        nextFrame();
    EXPECT_FALSE(renderer_->needsRedraw(960, 640)) << "on the game screen";
}

TEST_F(ScreenTest, DrawingOnlyTheChangesGivesTheSameScreens)
{
    // 1000 by 700 gives a scale of 1000 / 960 with bars above and below, so partial redraws are
    // also checked at a fractional scale and offset.
    for (auto [width, height] : { std::pair { 960, 640 }, std::pair { 1000, 700 } }) {
        SCOPED_TRACE(std::to_string(width) + "x" + std::to_string(height));
        restart();
        Image kept = makeImage(width, height);
        cairo_t* cr = cairo_create(kept.get());
        int partial = 0;
        auto check = [&](const char* step) {
            SCOPED_TRACE(step);
            auto rects = renderer_->drawChanges(player_->stage(), cr, width, height);
            // A step counts as partial when it redrew something but not one rectangle covering the
            // whole output.
            partial
                += !rects.empty() && (rects.size() > 1 || rects[0].width < width || rects[0].height < height);
            cairo_surface_flush(kept.get());
            // A separate renderer is made for each comparison, so the full image does not depend
            // on the state kept for drawChanges.
            Image full = Renderer(player_->library()).renderToImage(player_->stage(), width, height);
            // Cairo may rasterise a little differently under a clip: a few
            // levels at the edges of glyphs, never a stale picture.
            EXPECT_EQ(compare(kept.get(), full.get(), 8).pixelsOver, 0);
        };
        toMenu();
        check("menu");
        player_->pointerMove(211, 284);
        check("New game highlighted");
        player_->pointerMove(751, 284);
        check("New game idle again");
        tap(211, 284);
        check("game screen");
        player_->pointerMove(220, 150);
        check("Menu highlighted");
        player_->pointerMove(5, 630);
        // Twelve steps of 600 ms cover 7200 ms of the demonstration, each checked against a full
        // render.
        for (int step = 0; step < 12; ++step) {
            player_->advanceBy(2400.0 / 4);
            check("demonstration");
        }
        // More than five of the steps must redraw only part of the output.
        EXPECT_GT(partial, 5) << "most steps redraw only a part";
        cairo_destroy(cr);
    }
}

TEST_F(ScreenTest, ShownBannerCoversTheBottomWithTheCloseBarOnItsEdge)
{
    toMenu();
    // The painter stands in for the web page with a flat blue, so the banner's area can be found
    // by colour.
    renderer_->setOverlayPainter([](cairo_t* cr, const rt::StageWebView&) {
        cairo_set_source_rgb(cr, 0x33 / 255.0, 0x66 / 255.0, 0xCC / 255.0);
        cairo_paint(cr);
    });
    auto ads = player_->root()->getMember("ads").as<Quindorra_fla::Symbol4_2>();
    ASSERT_TRUE(ads);
    Image hidden = shot();
    // Before the page's COMPLETE event neither the banner's blue nor the close bar's red appears
    // anywhere.
    EXPECT_EQ(countColor(hidden.get(), 0xFF3366CC, 0, 0, 960, 640), 0) << "no banner before the page loads";
    EXPECT_EQ(countColor(hidden.get(), 0xFFFF0000, 0, 0, 960, 640), 0) << "no close bar either";

    rt::Event complete(rt::Event::COMPLETE);
    // Dispatching COMPLETE by hand to showBanner is what brings the banner and close bar up.
    ads->showBanner(complete);
    Image shown = shot();
    // The blue must start below y 494 and reach the output's bottom-right corner, with the close
    // bar above it drawn from the display list.
    EXPECT_EQ(pixelAt(shown.get(), 10, 497), 0xFF3366CCu);
    EXPECT_EQ(pixelAt(shown.get(), 950, 639), 0xFF3366CCu);
    EXPECT_EQ(pixelAt(shown.get(), 10, 494), kBackground);
    EXPECT_EQ(pixelAt(shown.get(), 780, 460), 0xFF000000u) << "the close bar";
    EXPECT_EQ(pixelAt(shown.get(), 775, 470), 0xFF333333u) << "its border";
    EXPECT_EQ(pixelAt(shown.get(), 772, 470), kBackground);
    EXPECT_GT(countColor(shown.get(), 0xFFFF0000, 812, 465, 921, 485), 200) << "CLOSE in red";
    EXPECT_EQ(countColor(shown.get(), 0xFFFF0000, 0, 0, 960, 450), 0);
    EXPECT_TRUE(matchesGolden(shown.get(), "menu-banner"));
}

} // namespace
} // namespace render::testing
