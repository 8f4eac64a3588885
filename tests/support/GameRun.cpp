/*
 * Drives one headless run of the game. The constructor registers the game's classes and puts
 * recording audio and URL sinks, the test's data directory and a seed into the host. It then
 * builds a player over the movie read once from the build. The player starts only in toMenu, and
 * toGameScreen calls toMenu first when there is no root yet. Input goes through tap, time through
 * nextFrame, and state is read from the main timeline's fields.
 */
#include "GameRun.h"

#include "game/GameClasses.h"
#include "runtime/Array.h"
#include "swf/Reader.h"

namespace harness {

const swf::Movie& builtMovie()
{
    // The function-local static reads the file once per process, and every run shares it.
    static const swf::Movie movie = swf::readMovieFile(QUINDORRA_MOVIE_FILE);
    return movie;
}

GameRun::GameRun(const DataDirectory& data, uint64_t seed, rt::host::WebEngine* web)
{
    Quindorra_fla::registerGameClasses(registry_);
    rt::Host host;
    host.audio = &audio_;
    host.urlOpener = &browser_;
    host.webEngine = web;
    host.dataDirectory = data.path();
    host.randomSeed = seed;
    player_ = std::make_unique<rt::Player>(builtMovie(), registry_, host);
}

GameRun::~GameRun() = default;

Quindorra_fla::MainTimeline& GameRun::main()
{
    return dynamic_cast<Quindorra_fla::MainTimeline&>(rt::deref(player_->root()));
}

void GameRun::toMenu()
{
    // After start, two more frames bring the movie to the menu frame.
    player_->start();
    nextFrame();
    nextFrame();
}

void GameRun::toGameScreen()
{
    if (!player_->root())
        toMenu();
    tap(kNewGame);
}

void GameRun::tap(StagePoint p)
{
    player_->pointerDown(p.x, p.y);
    player_->pointerUp(p.x, p.y);
}

void GameRun::nextFrame()
{
    // Advances to the time of the frame after those already run, so the next frame is played.
    player_->advanceTo(player_->frameTime(player_->framesRun() + 1));
}

bool GameRun::untilRepeat(double limitMs)
{
    double end = player_->nowMs() + limitMs;
    // The deadline is virtual time, so the loop stops after limitMs of game clock, not wall clock.
    while (!rt::looseEquals(main().regim, Quindorra_fla::rules::kRepeat)) {
        if (player_->nowMs() > end)
            return false;
        nextFrame();
    }
    return true;
}

void GameRun::repeatSequence()
{
    for (int animal : sequence())
        tapAnimal(animal);
}

std::string GameRun::panelLabel()
{
    const auto& label = rt::deref(main().log).currentFrameLabel();
    return label ? *label : "";
}

std::vector<int> GameRun::sequence()
{
    std::vector<int> animals;
    auto& m = main();
    // faza is a runtime value, so the bound goes through lessThan. Each vspishki entry is
    // converted to a number, then truncated to int.
    for (int k = 0; rt::lessThan(k, m.faza); ++k)
        animals.push_back(int(m.vspishki.index(k).toNumber()));
    return animals;
}

} // namespace harness
