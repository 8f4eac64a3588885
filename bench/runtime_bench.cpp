// The player's per-frame and per-tick cost on the game screen: one frame
// tick over the whole display list (about thirty objects) with the four
// tiles animating, and one tick of the demonstration timer. Both should stay
// well under 50 µs.

#include "tests/support/GameRun.h"

#include <benchmark/benchmark.h>

#include <functional>

namespace {

// A player standing on the game screen of a new game.
class GameScreen {
public:
    GameScreen() { run_.toGameScreen(); }

    void nextFrame() { run_.nextFrame(); }
    Quindorra_fla::MainTimeline& main() { return run_.main(); }

    size_t displayObjects()
    {
        std::function<size_t(const rt::DisplayObjectContainer&)> count
            = [&](const rt::DisplayObjectContainer& c) {
                  size_t n = c.numChildren();
                  for (const auto& child : c.children())
                      if (auto* inner = dynamic_cast<const rt::DisplayObjectContainer*>(child.get()))
                          n += count(*inner);
                  return n;
              };
        return count(run_.player().stage());
    }

private:
    harness::DataDirectory data_;
    harness::GameRun run_ { data_ };
};

void BM_FrameTickOnTheGameScreen(benchmark::State& state)
{
    GameScreen screen;
    auto& main = screen.main();
    rt::MovieClip* tiles[] = { main.cat.get(), main.lion.get(), main.dog.get(), main.korova.get() };
    for (auto _ : state) {
        for (auto* tile : tiles)
            tile->play(); // a tile that came to rest starts again: all four always animate
        screen.nextFrame();
    }
    state.counters["objects"] = double(screen.displayObjects());
}
BENCHMARK(BM_FrameTickOnTheGameScreen);

void BM_DemonstrationTimerTick(benchmark::State& state)
{
    GameScreen screen;
    auto& main = screen.main();
    main.timer->stop();
    for (auto _ : state) {
        // A tick in the middle of a demonstration: it shows the second animal.
        main.regim = "See";
        main.gFaza = 1;
        main.timer->deliverTick();
    }
}
BENCHMARK(BM_DemonstrationTimerTick);

} // namespace
