// A full redraw of the game screen at rest, at the stage's own size and at
// twice that: the cost the window pays after a resize, and on every change
// when it draws everything. Aims: under 2 ms at 960x640 and under 6 ms at
// 1920x1280. Then a redraw of the changes alone, when the Menu button
// switches between its idle and highlighted looks.

#include "render/Renderer.h"
#include "tests/support/GameRun.h"

#include <benchmark/benchmark.h>

namespace {

class GameScreen {
public:
    GameScreen()
    {
        run_.toGameScreen();
        renderer_ = std::make_unique<render::Renderer>(run_.player().library());
    }

    void draw(cairo_t* cr, int width, int height)
    {
        renderer_->draw(run_.player().stage(), cr, width, height);
    }
    size_t drawChanges(cairo_t* cr, int width, int height)
    {
        return renderer_->drawChanges(run_.player().stage(), cr, width, height).size();
    }
    void hoverMenu(bool over) { run_.hover(over ? harness::kMenu : harness::StagePoint { 5, 630 }); }

private:
    harness::DataDirectory data_;
    harness::GameRun run_ { data_ };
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
