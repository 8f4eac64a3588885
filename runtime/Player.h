#pragma once

// Plays a movie: owns the stage, the clock, the timers and the platform
// services the game's code reaches. Between two frames it delivers, in time
// order, every due timer tick and posted event, then runs the frame. The
// desktop program feeds it wall-clock time; tests advance it by hand and get
// the same result every run. Several players may live side by side: nothing
// of one is kept outside it.

#include "runtime/ClassRegistry.h"
#include "runtime/Clock.h"
#include "runtime/MathLib.h"
#include "runtime/PostQueue.h"
#include "runtime/SharedObject.h"
#include "runtime/Stage.h"
#include "runtime/Timelines.h"
#include "runtime/host/AudioSink.h"
#include "runtime/host/UrlOpener.h"
#include "runtime/host/WebEngine.h"

#include <functional>
#include <optional>
#include <string>
#include <vector>

namespace rt {

class MovieClip;
class Timer;

struct Host {
    host::AudioSink* audio = nullptr; // null: silent
    host::UrlOpener* urlOpener = nullptr; // null: addresses are dropped
    host::WebEngine* webEngine = nullptr; // null: web pages never load
    std::filesystem::path dataDirectory = LocalStorage::defaultDirectory();
    uint64_t randomSeed = 0;
};

class Player {
public:
    // Checks the movie's class bindings against the registry (LoadError).
    // The movie and the registry must outlive the player.
    Player(const swf::Movie& movie, const ClassRegistry& registry, Host host);
    Player(const swf::Movie&& movie, const ClassRegistry& registry, Host host) = delete;
    Player(const swf::Movie& movie, const ClassRegistry&& registry, Host host) = delete;
    ~Player();
    Player(const Player&) = delete;
    Player& operator=(const Player&) = delete;

    // The game's code has no player at hand when it writes `new Timer(2400)`
    // or `Math.random()`: those reach the active player, the one running game
    // code on this thread right now. A player is active while it starts,
    // advances or takes pointer input; activations nest and end in reverse
    // order. Objects keep the player they were made under.
    class Activation {
    public:
        explicit Activation(Player& player);
        ~Activation();
        Activation(const Activation&) = delete;
        Activation& operator=(const Activation&) = delete;

    private:
        Player* player_;
        Player* previous_;
    };
    [[nodiscard]] Activation activate() { return Activation(*this); }
    // Null outside any activation.
    static Player* active();

    // A handle that expires when the player is destroyed, for objects that
    // may outlive it. Lock it on the player's thread only.
    std::weak_ptr<Player> handle() const { return self_; }

    // Creates the main timeline as the document class and enters frame 1 at time 0.
    void start();

    Ticks now() const { return now_; }
    double nowMs() const { return msFromTicks(now_); }
    // When frame k (counted from 0 at start) is due.
    Ticks frameTime(int64_t k) const;
    int64_t framesRun() const { return frame_; }
    // When the next frame or timer tick falls, whichever comes first.
    Ticks nextDue() const;
    // True when nothing that falls due would change anything: no timer
    // runs, no clip on the stage plays a timeline of more than one frame,
    // and no posted work waits. Frames still fall, but show and run nothing,
    // so a host may sleep until input or posted work comes.
    bool idle() const;
    // Runs everything due up to and including `t`.
    void advanceTo(Ticks t);
    void advanceBy(double ms) { advanceTo(now_ + ticksFromMs(ms)); }
    // Moves the clock to `t` as if it had been paused since now: the frames
    // and timer ticks missed on the way are not run, and everything due
    // later is shifted by the pause (used after a stall).
    void skipTo(Ticks t);

    // Pointer input in stage pixels. Inside a web view's viewport, where it
    // lies on the stage, the pointer belongs to the page, not the display list.
    void pointerMove(double x, double y);
    void pointerDown(double x, double y);
    void pointerUp(double x, double y);
    // A button or finger is down (pressed on something still there).
    bool pointerHeld() const { return !pressed_.expired() || !pressedView_.expired(); }
    // The object a pointer at this point targets: the topmost interactive
    // object under it, or the stage.
    DisplayObject* hitTest(double x, double y);

    Stage& stage() { return *stage_; }
    MovieClip* root() { return root_.get(); }
    const swf::Library& library() const { return library_; }
    Timelines& timelines() { return timelines_; }

    host::AudioSink& audio() { return *audio_; }
    // Held by every sound object: the audio sink expects voices while one is held.
    std::shared_ptr<void> voiceClaim();
    host::UrlOpener* urlOpener() { return host_.urlOpener; }
    host::WebEngine* webEngine() { return host_.webEngine; }
    LocalStorage& storage() { return storage_; }
    Random& random() { return random_; }

    // Queues work from any thread: it runs on the player's thread between
    // frames for as long as the player lives, and after that nothing does.
    // Safe to keep on other threads.
    std::function<void(std::function<void()>)> poster() const;
    // Runs on the posting thread at each post, so a host sleeping while the
    // player is idle wakes.
    void setPostHook(std::function<void()> hook) { posted_->setWakeHook(std::move(hook)); }

    void schedule(Timer* timer);
    void unschedule(Timer* timer);

private:
    void runFrame();
    void deliverPosted();
    Timer* nextTimer() const;

    // What a pointer at a stage point lands on: the page of the topmost web
    // view whose viewport holds the point where it lies on the stage, with
    // the link there if there is one; otherwise the object hitTest finds.
    struct PointerTarget {
        Ref<StageWebView> view;
        std::optional<std::string> link;
        DisplayObject* object = nullptr; // null when a view takes the pointer
    };
    PointerTarget pointerTarget(double x, double y);
    void setOver(DisplayObject* target, double x, double y);

    swf::Library library_;
    Host host_;
    host::NullAudioSink silence_;
    host::AudioSink* audio_;
    std::weak_ptr<void> voiceClaim_;
    LocalStorage storage_;
    Random random_;
    Timelines timelines_;
    Ref<Stage> stage_;
    Ref<MovieClip> root_;
    Ticks now_ = 0;
    Ticks epoch_ = 0; // frame k falls at epoch_ + frameTime(k); pauses move it
    int64_t frame_ = 0;
    std::vector<Timer*> timers_;
    std::shared_ptr<PostQueue> posted_ = std::make_shared<PostQueue>();
    std::weak_ptr<DisplayObject> over_, pressed_;
    std::weak_ptr<StageWebView> pressedView_;
    // Owns nothing: it only tells handles whether the player still lives.
    std::shared_ptr<Player> self_;
};

} // namespace rt
