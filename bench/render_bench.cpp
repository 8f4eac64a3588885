// A full redraw of the game screen at rest, at the stage's own size and at
// twice that: the cost the window pays after a resize, and on every change
// when it draws everything. Aims: under 2 ms at 960x640 and under 6 ms at
// 1920x1280. Then a redraw of the changes alone, when the Menu button
// switches between its idle and highlighted looks.

#include "game/GameClasses.h"
#include "render/Renderer.h"
#include "runtime/Player.h"
#include "swf/Reader.h"

#include <benchmark/benchmark.h>

#include <filesystem>
#include <unistd.h>

namespace {

class GameScreen {
public:
    GameScreen()
        : movie_(swf::readMovieFile(QUINDORRA_BUNDLE_DIR "/quindorra.swf"))
        , data_(std::filesystem::temp_directory_path()
              / ("quindorra-render-bench-" + std::to_string(::getpid())))
    {
        Quindorra_fla::registerGameClasses(registry_);
        rt::Host host;
        host.dataDirectory = data_;
        player_ = std::make_unique<rt::Player>(movie_, registry_, host);
        player_->start();
        for (int i = 0; i < 2; ++i)
            player_->advanceTo(player_->frameTime(player_->framesRun() + 1));
        player_->pointerDown(211, 284); // New game
        player_->pointerUp(211, 284);
        renderer_ = std::make_unique<render::Renderer>(player_->library());
    }
    ~GameScreen()
    {
        renderer_.reset();
        player_.reset();
        std::filesystem::remove_all(data_);
    }

    void draw(cairo_t* cr, int width, int height) { renderer_->draw(player_->stage(), cr, width, height); }
    size_t drawChanges(cairo_t* cr, int width, int height)
    {
        return renderer_->drawChanges(player_->stage(), cr, width, height).size();
    }
    void hoverMenu(bool over) { player_->pointerMove(over ? 220 : 5, over ? 150 : 630); }

private:
    swf::Movie movie_;
    std::filesystem::path data_;
    rt::ClassRegistry registry_;
    std::unique_ptr<rt::Player> player_;
    std::unique_ptr<render::Renderer> renderer_;
};

void fullRedraw(benchmark::State& state)
{
    const int width = int(state.range(0)), height = int(state.range(1));
    GameScreen screen;
    render::Image image = render::makeImage(width, height);
    cairo_t* cr = cairo_create(image.get());
    screen.draw(cr, width, height); // the first draw converts shapes, glyphs and bitmaps
    for (auto _ : state) {
        screen.draw(cr, width, height);
        cairo_surface_flush(image.get());
    }
    cairo_destroy(cr);
}
BENCHMARK(fullRedraw)->Args({ 960, 640 })->Args({ 1920, 1280 })->Unit(benchmark::kMillisecond);

void changedButtonRedraw(benchmark::State& state)
{
    const int width = int(state.range(0)), height = int(state.range(1));
    GameScreen screen;
    render::Image image = render::makeImage(width, height);
    cairo_t* cr = cairo_create(image.get());
    screen.draw(cr, width, height);
    bool over = false;
    for (auto _ : state) {
        state.PauseTiming();
        screen.hoverMenu(over = !over);
        state.ResumeTiming();
        benchmark::DoNotOptimize(screen.drawChanges(cr, width, height));
        cairo_surface_flush(image.get());
    }
    cairo_destroy(cr);
}
BENCHMARK(changedButtonRedraw)->Args({ 960, 640 })->Args({ 1920, 1280 })->Unit(benchmark::kMillisecond);

} // namespace
