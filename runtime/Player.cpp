/*
 * Drives a movie on one thread. A thread-local pointer marks the player running game code, the
 * clock interleaves timer ticks, posted work and frames, and pointer input goes either to web
 * views or to the display list. start, advanceTo and the pointer methods each open an activation,
 * so game code they run finds this player through active(). advanceTo drains posted work, then
 * runs whichever of the next timer tick or frame falls first, until nothing more is due by the
 * target time. The object under the pointer and the pressed object are held through weak pointers,
 * so destroyed objects drop out of both.
 */
#include "runtime/Player.h"

#include "diagnostics/Diagnostics.h"
#include "runtime/Errors.h"
#include "runtime/MovieClip.h"
#include "runtime/StageWebView.h"
#include "runtime/Timer.h"

#include <algorithm>
#include <cstdio>
#include <cstdlib>

namespace rt {

namespace {
// Thread-local, so players on different threads each see only their own activation.
thread_local Player* activePlayer = nullptr;
}

Player::Activation::Activation(Player& player)
    : player_(&player)
    , previous_(activePlayer)
{
    activePlayer = player_;
}

Player::Activation::~Activation()
{
    // Activations must end last in, first out; restoring previous_ out of order would leave the
    // wrong player active, so the program stops instead.
    if (activePlayer != player_) {
        diag::report("player activations ended out of order");
        std::abort();
    }
    activePlayer = previous_;
}

Player* Player::active()
{
    return activePlayer;
}

Player::Player(const swf::Movie& movie, const ClassRegistry& registry, Host host)
    : library_(movie)
    , host_(std::move(host))
    , audio_(host_.audio ? host_.audio : &silence_)
    , storage_(host_.dataDirectory ? *host_.dataDirectory : LocalStorage::defaultDirectory())
    , random_(host_.randomSeed)
    , timelines_(library_, registry)
    , stage_(make<Stage>(movie.header.frameSize.xMax / double(swf::kTwipsPerPixel),
          movie.header.frameSize.yMax / double(swf::kTwipsPerPixel)))
    , self_(this, [](Player*) {})
{
    stage_->player_ = self_;
}

Player::~Player()
{
    // Objects that outlive the player (a script's timer, a test's, a page's
    // loader) find it gone.
    self_.reset();
    // Closing drops the work still queued, whose captures are destroyed here on the player's
    // thread, and turns later posts from other threads into no-ops.
    posted_->close();
    root_.reset();
    stage_.reset();
}

namespace {

// Tells the sink while it lives that voices may come. The sink outlives the
// player and every sound object, which the player's destruction takes down.
class VoiceClaim {
public:
    explicit VoiceClaim(host::AudioSink& sink)
        : sink_(sink)
    {
        sink_.expectVoices(true);
    }
    ~VoiceClaim() { sink_.expectVoices(false); }
    VoiceClaim(const VoiceClaim&) = delete;
    VoiceClaim& operator=(const VoiceClaim&) = delete;

private:
    host::AudioSink& sink_;
};

} // namespace

// Shares one claim among all holders: the first caller after every holder is gone makes a new one,
// which tells the sink voices may come, and the last holder's release tells it they stopped.
// Without an audio host the result is null.
std::shared_ptr<void> Player::voiceClaim()
{
    std::shared_ptr<void> claim = voiceClaim_.lock();
    if (!claim && host_.audio) {
        claim = std::make_shared<VoiceClaim>(*host_.audio);
        voiceClaim_ = claim;
    }
    return claim;
}

void Player::start()
{
    auto active = activate();
    root_ = timelines_.createMainTimeline();
    stage_->addChildAtDepth(root_, 0);
    root_->runEntryScripts();
}

Ticks Player::frameTime(int64_t k) const
{
    // The rate is the 8.8 fixed-point SWF frame rate, so multiplying by 256 before dividing keeps
    // integer precision; a rate of 0 counts as 1. Example: rate 6144 (24 fps) puts frame 24 at 24
    // * kTicksPerSecond * 256 / 6144, one second.
    uint16_t rate = std::max<uint16_t>(library_.movie().header.frameRate, 1);
    return k * kTicksPerSecond * 256 / rate;
}

Ticks Player::nextDue() const
{
    Ticks frameDue = epoch_ + frameTime(frame_ + 1);
    Timer* timer = nextTimer();
    return timer ? std::min(frameDue, timer->nextTickAt()) : frameDue;
}

namespace {

bool animates(const DisplayObjectContainer& container)
{
    // Stopped clips are searched too, since one may hold a playing child; containers that are not
    // clips are not searched.
    for (const auto& child : container.children())
        if (auto* clip = dynamic_cast<const MovieClip*>(child.get()))
            if ((clip->isPlaying() && clip->totalFrames() > 1) || animates(*clip))
                return true;
    return false;
}

} // namespace

bool Player::idle() const
{
    if (!timers_.empty() || animates(*stage_))
        return false;
    return posted_->empty();
}

void Player::advanceTo(Ticks t)
{
    auto active = activate();
    // Each pass drains posted work first, so work posted by a tick or frame script runs before the
    // next due event.
    for (;;) {
        deliverPosted();
        Ticks frameDue = epoch_ + frameTime(frame_ + 1);
        Timer* timer = nextTimer();
        // Without a timer, timerDue sits one past the frame so the frame is chosen.
        Ticks timerDue = timer ? timer->nextTickAt() : frameDue + 1;
        Ticks due = std::min(frameDue, timerDue);
        if (due > t)
            break;
        now_ = due;
        // On a tie the timer tick runs before the frame.
        if (timerDue <= frameDue) {
            timer->deliverTick();
        } else {
            // Due times are derived from frame_ rather than accumulated, so rounding never drifts.
            ++frame_;
            runFrame();
        }
    }
    // The clock reaches t even when nothing fell due, and work posted by the last event is
    // delivered before returning.
    now_ = std::max(now_, t);
    deliverPosted();
}

void Player::skipTo(Ticks t)
{
    // A target at or before now changes nothing.
    if (t <= now_)
        return;
    // The stall counts as time that did not pass: frames and timers resume
    // from where they were, shifted, instead of catching up in a burst.
    Ticks pause = t - now_;
    epoch_ += pause;
    for (Timer* timer : timers_)
        timer->shift(pause);
    now_ = t;
}

void Player::runFrame()
{
    // Before start there is nothing to tick.
    if (!root_)
        return;
    // Clips created during this frame start playing on the next one.
    std::vector<Ref<MovieClip>> playing;
    std::function<void(DisplayObjectContainer&)> collect = [&](DisplayObjectContainer& container) {
        for (const auto& child : container.children())
            if (auto clip = std::dynamic_pointer_cast<MovieClip>(child)) {
                if (clip->isPlaying())
                    playing.push_back(clip);
                collect(*clip);
            }
    };
    if (root_->isPlaying())
        playing.push_back(root_);
    collect(*root_);
    // The list is complete before any tick, and a clip ticks only if at its turn it is still on a
    // stage and still playing, since an earlier clip's script may have removed or stopped it.
    // Order is the root, then clips depth-first in child order.
    for (auto& clip : playing)
        if (clip->stage() && clip->isPlaying())
            clip->tick();
}

std::function<void(std::function<void()>)> Player::poster() const
{
    // The closure captures the shared queue, not the player, so it stays usable after the player
    // is gone; once the destructor closed the queue, posts do nothing.
    return [queue = posted_](std::function<void()> work) { queue->post(std::move(work)); };
}

void Player::deliverPosted()
{
    // take() returns an empty function on an empty queue, ending the loop; work posted by a
    // running event is picked up in the same loop.
    while (std::function<void()> event = posted_->take())
        runScript(event);
}

void Player::schedule(Timer* timer)
{
    // A timer scheduled again keeps its first place, so start order still decides ties.
    if (std::find(timers_.begin(), timers_.end(), timer) == timers_.end())
        timers_.push_back(timer);
}

void Player::unschedule(Timer* timer)
{
    std::erase(timers_, timer);
}

Timer* Player::nextTimer() const
{
    Timer* next = nullptr;
    for (Timer* timer : timers_) // in start order, so equal times tick in that order
        if (!next || timer->nextTickAt() < next->nextTickAt())
            next = timer;
    return next;
}

namespace {

// The deepest interactive object hit below `container`, or `container`
// itself when only non-interactive content of it was hit; null for a miss.
DisplayObject* findTarget(DisplayObjectContainer& container, Point p)
{
    const auto& children = container.children();
    // Children are searched from the last, the topmost, downwards; the first hit wins.
    for (auto it = children.rbegin(); it != children.rend(); ++it) {
        DisplayObject& child = **it;
        if (!child.visible())
            continue;
        // The point is carried into the child's coordinates by its inverted matrix.
        Point local = child.matrix().inverted().apply(p);
        if (auto* inner = dynamic_cast<DisplayObjectContainer*>(&child)) {
            // A container counts as hit when anything inside it is; this container's mouseChildren
            // decides whether the inner target or this container is returned.
            if (DisplayObject* hit = findTarget(*inner, local))
                return container.mouseChildren ? hit : &container;
            continue;
        }
        if (!child.hitTestLocal(local.x, local.y))
            continue;
        auto* interactive = dynamic_cast<InteractiveObject*>(&child);
        if (interactive && interactive->mouseEnabled && container.mouseChildren)
            return &child;
        // A hit on a non-interactive child, or with mouseChildren off, makes the container the
        // target.
        return &container;
    }
    return nullptr;
}

} // namespace

DisplayObject* Player::hitTest(double x, double y)
{
    DisplayObject* hit = findTarget(*stage_, { x, y });
    // A miss everywhere targets the stage.
    return hit ? hit : stage_.get();
}

void Player::setOver(DisplayObject* target, double x, double y)
{
    auto old = over_.lock();
    // Same target as before: no events.
    if (old.get() == target)
        return;
    // Updated before dispatching, so a handler that reaches setOver again compares against the new
    // target.
    over_ = target ? std::static_pointer_cast<DisplayObject>(target->shared_from_this()) : nullptr;
    // MOUSE_OUT goes to the old object before MOUSE_OVER goes to the new one, each only while it
    // is on a stage.
    if (old && old->stage()) {
        MouseEvent out(MouseEvent::MOUSE_OUT, x, y);
        old->dispatchEvent(out);
    }
    if (target && target->stage()) {
        MouseEvent over(MouseEvent::MOUSE_OVER, x, y);
        target->dispatchEvent(over);
    }
}

Player::PointerTarget Player::pointerTarget(double x, double y)
{
    // Web views are checked only inside the stage rectangle, topmost first; elsewhere the display
    // list decides.
    if (x >= 0 && y >= 0 && x < stage_->stageWidth && y < stage_->stageHeight) {
        auto views = stage_->webViews();
        for (auto view = views.rbegin(); view != views.rend(); ++view)
            if ((*view)->isOnStage() && (*view)->viewPort().contains(x, y))
                return { *view, (*view)->linkAt(x, y), nullptr };
    }
    return { nullptr, std::nullopt, hitTest(x, y) };
}

void Player::pointerMove(double x, double y)
{
    auto active = activate();
    setOver(pointerTarget(x, y).object, x, y);
}

void Player::pointerDown(double x, double y)
{
    auto active = activate();
    PointerTarget target = pointerTarget(x, y);
    pressedView_ = target.view;
    setOver(target.object, x, y);
    // At most one of pressedView_ and pressed_ is set: a press on a view leaves pressed_ empty, a
    // press on an object leaves the view empty.
    if (target.object)
        pressed_ = std::static_pointer_cast<DisplayObject>(target.object->shared_from_this());
    else
        pressed_.reset();
}

// A click needs press and release on the same thing: the same object, or
// anywhere in the same web view, whose link under the release is followed.
void Player::pointerUp(double x, double y)
{
    auto active = activate();
    PointerTarget target = pointerTarget(x, y);
    // Both press records are taken and cleared before any event is dispatched, so the hold ends
    // with this release whatever a handler does.
    auto pressedView = pressedView_.lock();
    pressedView_.reset();
    setOver(target.object, x, y);
    auto pressed = pressed_.lock();
    pressed_.reset();
    if (target.view) {
        if (target.view == pressedView && target.link)
            target.view->followLink(*target.link);
    } else if (pressed && pressed.get() == target.object && target.object->stage()) {
        MouseEvent click(MouseEvent::CLICK, x, y);
        target.object->dispatchEvent(click);
    }
}

} // namespace rt
