#pragma once

// One run of the game, headless: the movie the build makes, the game's
// classes, a data directory of its own, a seeded Math.random, recorded
// voices and browser hand-offs. The game is driven only by pointer input at
// stage coordinates and by the virtual clock.

#include "DataDirectory.h"

#include "game/MainTimeline.h"
#include "game/Rules.h"
#include "runtime/Player.h"
#include "runtime/host/AudioSink.h"
#include "runtime/host/UrlOpener.h"

#include <memory>

namespace harness {

// The movie the build makes, read once.
const swf::Movie& builtMovie();

// Where the tests tap, in stage pixels: the middle of each object, clear of
// the close bar and the banner.
struct StagePoint {
    double x, y;
};
inline constexpr StagePoint kNewGame { 211, 284 }, kContinue { 751, 284 }, kMenu { 220, 150 };
inline constexpr StagePoint kCat { 560, 214 }, kLion { 816, 214 }, kDog { 560, 444 }, kCow { 815, 420 };
inline constexpr StagePoint kCloseBar { 867, 475 };
inline constexpr StagePoint kTiles[4] = { kCat, kLion, kDog, kCow };
// Voices' sound ids, by animal number.
inline constexpr uint16_t kVoiceSound[4] = { 4, 1, 3, 2 };

class GameRun {
public:
    // A web engine, when given, must outlive the run.
    explicit GameRun(const DataDirectory& data, uint64_t seed = 1, rt::host::WebEngine* web = nullptr);
    ~GameRun();
    GameRun(const GameRun&) = delete;
    GameRun& operator=(const GameRun&) = delete;

    rt::Player& player() { return *player_; }
    Quindorra_fla::MainTimeline& main();

    // Starts the player and plays on to the main menu (frame 3).
    void toMenu();
    // Taps New game on the main menu, starting the run first if it has not
    // started: the game screen (frame 4) of a new game.
    void toGameScreen();
    // A touch: pointer down and up at one point.
    void tap(StagePoint p);
    void hover(StagePoint p) { player_->pointerMove(p.x, p.y); }
    void advance(double ms) { player_->advanceBy(ms); }
    // Runs up to and including the next frame.
    void nextFrame();
    // Plays frame by frame until the Phase is "Repeat"; false if it has not
    // come within `limitMs`.
    bool untilRepeat(double limitMs = 60000);
    void tapAnimal(int animal) { tap(kTiles[animal]); }
    // Taps the whole live Sequence, rightly.
    void repeatSequence();

    // What the game shows and plays.
    int frameOf(const rt::Ref<rt::MovieClip>& clip) const { return clip->currentFrame(); }
    std::string panelLabel();
    std::vector<uint16_t>& voices() { return audio_.plays; }
    // Each time the audio sink was told that voices may come (true) or not.
    std::vector<bool>& voiceExpectations() { return audio_.expectations; }
    std::vector<std::string>& opened() { return browser_.opened; }
    // The animal numbers of the live Sequence, vspishki[0 .. faza-1].
    std::vector<int> sequence();

private:
    rt::host::RecordingAudioSink audio_;
    rt::host::RecordingUrlOpener browser_;
    rt::ClassRegistry registry_;
    std::unique_ptr<rt::Player> player_;
};

} // namespace harness
