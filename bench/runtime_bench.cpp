// The player's per-frame and per-tick cost on the game screen: one frame
// tick over the whole display list (about thirty objects) with the four
// tiles animating, and one tick of the demonstration timer. Both should stay
// well under 50 µs.

#include "game/GameClasses.h"
#include "game/MainTimeline.h"
#include "runtime/Player.h"
#include "swf/Reader.h"
#include "tests/game/FixtureMovie.h"

#include <benchmark/benchmark.h>

#include <filesystem>
#include <functional>
#include <unistd.h>

namespace {

// The real movie when the build has made it, else the fixture built in code.
struct MovieUnderTest {
    MovieUnderTest()
    {
        std::filesystem::path file = QUINDORRA_BUNDLE_DIR "/quindorra.swf";
        real = std::filesystem::exists(file);
        movie = real ? swf::readMovieFile(file) : game::test::fixtureMovie();
    }
    swf::Movie movie;
    bool real = false;
};

const MovieUnderTest& movieUnderTest()
{
    static const MovieUnderTest m;
    return m;
}

// A player standing on the game screen of a new game.
class GameScreen {
public:
    GameScreen()
        : data_(std::filesystem::temp_directory_path() / ("quindorra-bench-" + std::to_string(::getpid())))
    {
        Quindorra_fla::registerGameClasses(registry_);
        rt::Host host;
        host.dataDirectory = data_;
        host.randomSeed = 1;
        player_ = std::make_unique<rt::Player>(movieUnderTest().movie, registry_, host);
        player_->start();
        nextFrame();
        nextFrame();
        player_->pointerDown(211, 284); // New game
        player_->pointerUp(211, 284);
    }
    ~GameScreen()
    {
        player_.reset();
        std::filesystem::remove_all(data_);
    }

    void nextFrame() { player_->advanceTo(player_->frameTime(player_->framesRun() + 1)); }
    Quindorra_fla::MainTimeline& main()
    {
        return dynamic_cast<Quindorra_fla::MainTimeline&>(*player_->root());
    }
    const char* movieLabel() const { return movieUnderTest().real ? "real movie" : "movie built in code"; }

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
        return count(player_->stage());
    }

private:
    std::filesystem::path data_;
    rt::ClassRegistry registry_;
    std::unique_ptr<rt::Player> player_;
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
    state.SetLabel(screen.movieLabel());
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
    state.SetLabel(screen.movieLabel());
}
BENCHMARK(BM_DemonstrationTimerTick);

} // namespace
