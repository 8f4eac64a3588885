/*
 * Checks event dispatch on display objects and timers: which bindings count as one listener, that
 * a failing handler ends only itself, how the pointer picks a target and sequences over, out and
 * click events, and that listeners of released instances are skipped. Listening records each
 * handler call as a string in calls, and the tests compare those lists. PointerFixture builds a
 * player whose stage holds two overlapping clips and hangs a watcher on the root.
 */
#include "tests/support/BarePlayer.h"
#include "tests/support/TestMovie.h"

#include "runtime/Errors.h"
#include "runtime/Timer.h"

#include <gtest/gtest.h>

namespace {

using namespace harness;

class Listening : public rt::MovieClip {
public:
    std::string className() const override { return "test.Listening"; }
    void first(rt::Event& e) { calls.push_back("first:" + e.type()); }
    void second(rt::Event&) { calls.push_back("second"); }
    // Dereferencing the empty Ref throws, so "unreachable" is never recorded.
    void failing(rt::Event&)
    {
        calls.push_back("failing");
        rt::Ref<rt::MovieClip> nothing;
        rt::deref(nothing).stop();
        calls.push_back("unreachable");
    }
    void mouse(rt::MouseEvent& e)
    {
        // The target is cast to DisplayObject to read its name, so this handler is only added for
        // events aimed at display objects.
        calls.push_back(e.type() + "@" + static_cast<rt::DisplayObject*>(e.target())->name());
    }
    std::vector<std::string> calls;
};

TEST(EventDispatcher, ABoundMethodIsOneListenerAddedOnceAndRemovedByEqualBinding)
{
    auto a = rt::make<Listening>();
    auto b = rt::make<Listening>();
    a->addEventListener("x", rt::listener<&Listening::second>(a.get()));
    a->addEventListener("x", rt::listener<&Listening::first>(a.get()));
    // The same method on the same instance again adds nothing, so the order stays second, then
    // first.
    a->addEventListener("x", rt::listener<&Listening::second>(a.get()));
    a->addEventListener("x", rt::listener<&Listening::second>(b.get())); // another instance: another listener
    EXPECT_EQ(a->listenerCount("x"), 3u);

    rt::Event event("x");
    a->dispatchEvent(event);
    // Listeners run in the order added: a's second, a's first, then b's second, which records on
    // b.
    EXPECT_EQ(a->calls, (std::vector<std::string> { "second", "first:x" }));
    EXPECT_EQ(b->calls, std::vector<std::string> { "second" });

    a->removeEventListener("x", rt::listener<&Listening::second>(a.get()));
    a->removeEventListener("y", rt::listener<&Listening::first>(a.get())); // other type: no effect
    // Only the x listener bound to a's second goes, taking the count from 3 to 2.
    EXPECT_EQ(a->listenerCount("x"), 2u);
}

TEST(EventDispatcher, ANullReferenceEndsOnlyTheRunningHandler)
{
    auto a = rt::make<Listening>();
    a->addEventListener("x", rt::listener<&Listening::failing>(a.get()));
    a->addEventListener("x", rt::listener<&Listening::second>(a.get()));
    rt::Event event("x");
    testing::internal::CaptureStderr();
    a->dispatchEvent(event);
    std::string err = testing::internal::GetCapturedStderr();
    // The failing handler stops at the throw, its error goes to standard error, and dispatch
    // carries on to the next listener.
    EXPECT_EQ(a->calls, (std::vector<std::string> { "failing", "second" }));
    EXPECT_NE(err.find("Error #1009: Cannot access a property or method of a null object reference."),
        std::string::npos);
}

// Stage: a 200x200 clip at (100, 100) holding a square shape, and a second
// clip overlapping its right half at a higher depth.
swf::Movie overlappingClips()
{
    // Rectangle 1 is 200 px square; sprite 2 places it, so "low" covers x 100 to 300 and "high" x
    // 200 to 400, both from y 100 to 300.
    swf::Movie movie = emptyMovie(1);
    swf::DefineSprite tile { 2, 1, { place(1, 1), swf::ShowFrame {} } };
    movie.tags = { rectangle(1, 0, 0, 200, 200), tile, place(1, 2, 100, 100, std::nullopt, "low"),
        place(2, 2, 200, 100, std::nullopt, "high"), swf::SymbolClass { { { 0, "test.Root" } } },
        swf::ShowFrame {} };
    return movie;
}

struct PointerFixture : BarePlayer {
    rt::Ref<Listening> watcher = rt::make<Listening>();

    PointerFixture()
        : BarePlayer(overlappingClips(), { { "test.Root", [] { return rt::make<rt::MovieClip>(); } } })
    {
        // The listeners sit on the root, so events from either clip reach them by bubbling.
        for (const char* type :
            { rt::MouseEvent::CLICK, rt::MouseEvent::MOUSE_OVER, rt::MouseEvent::MOUSE_OUT })
            player->root()->addEventListener(type, rt::listener<&Listening::mouse>(watcher.get()));
    }
};

TEST(Pointer, HitsTheTopmostClipWhoseShapeIsUnderThePoint)
{
    PointerFixture f;
    // (150, 150) is only inside low; (250, 150) is inside both, and high lies above.
    EXPECT_EQ(f.player->hitTest(150, 150)->name(), "low");
    EXPECT_EQ(f.player->hitTest(250, 150)->name(), "high");
    EXPECT_EQ(f.player->hitTest(399, 299)->name(), "high");
    // Outside both clips, the hit falls to the stage itself.
    EXPECT_EQ(f.player->hitTest(50, 50), &f.player->stage());
}

TEST(Pointer, ClickNeedsPressAndReleaseOnOneObjectAndEventsBubble)
{
    PointerFixture f;
    // The move gives mouseOver on low and the first press and release give a click; the second
    // release over high gives mouseOut and mouseOver instead of a click.
    f.player->pointerMove(150, 150);
    f.player->pointerDown(150, 150);
    f.player->pointerUp(150, 150);
    f.player->pointerDown(150, 150);
    f.player->pointerUp(250, 150); // released elsewhere: no click
    EXPECT_EQ(f.watcher->calls,
        (std::vector<std::string> { "mouseOver@low", "click@low", "mouseOut@low", "mouseOver@high" }));
}

TEST(EventDispatcher, AHandlerOfAnInstanceThatIsGoneIsNotCalled)
{
    // A timer keeps the handler of a clip taken away since.
    PointerFixture f; // any running player
    // With a delay of 10, advancing by 25 fires it twice, at 10 and 20.
    auto timer = rt::make<rt::Timer>(*f.player, 10, 0);
    auto gone = rt::make<Listening>();
    timer->addEventListener(rt::TimerEvent::TIMER, rt::listener<&Listening::second>(gone.get()));
    timer->addEventListener(rt::TimerEvent::TIMER, rt::listener<&Listening::second>(f.watcher.get()));
    timer->start();
    gone.reset();
    f.player->advanceBy(25);
    EXPECT_EQ(f.watcher->calls, (std::vector<std::string> { "second", "second" }));
    // Each tick called the watcher's handler; the listener bound to gone was removed instead of
    // called, leaving one.
    EXPECT_EQ(timer->listenerCount(rt::TimerEvent::TIMER), 1u);

    // Within one event: the first handler drops the last reference to the
    // instance whose handler is next.
    auto source = rt::make<Listening>();
    auto doomed = rt::make<Listening>();
    // A plain stack object; drop resets the Ref that holds doomed's last reference before doomed's
    // own listener comes up.
    struct Dropper : rt::Object {
        std::string className() const override { return "test.Dropper"; }
        rt::Ref<Listening>* held = nullptr;
        void drop(rt::Event&) { held->reset(); }
    } dropper;
    dropper.held = &doomed;
    source->addEventListener("x", rt::listener<&Dropper::drop>(&dropper));
    source->addEventListener("x", rt::listener<&Listening::second>(doomed.get()));
    rt::Event event("x");
    source->dispatchEvent(event);
    // Dispatch went on after doomed's last reference was dropped, and the Ref is empty.
    EXPECT_EQ(doomed, nullptr);
}

} // namespace
