/*
 * Checks that an exception thrown from game code ends only the script that raised it, wherever it
 * runs: a frame script, a click handler, a timer handler or a posted task. failures pairs each way
 * of throwing with the exact line it must leave on standard error, after the program's name.
 * Looping is the document class; its hooks let each case throw once, and its count of second
 * frames shows whether the player kept advancing. An out-of-memory error alone ends the program.
 */
#include "tests/support/BarePlayer.h"
#include "tests/support/TestMovie.h"

#include "runtime/Errors.h"
#include "runtime/Timer.h"
#include "runtime/Value.h"

#include <gtest/gtest.h>

#include <functional>
#include <stdexcept>
#include <vector>

namespace {

using namespace harness;

// What a piece of game code can throw, and the line it must leave on standard error.
struct Failure {
    // Label for the trace of each case.
    const char* name;
    // Throws the failure when called.
    std::function<void()> raise;
    // Exact text expected on standard error, newline included.
    const char* reported;
};

const std::vector<Failure>& failures()
{
    // Built once; the lambdas capture nothing, so the table can be shared by every case.
    static const std::vector<Failure> all {
        { "null reference", [] { rt::deref(rt::Ref<rt::MovieClip>()).stop(); },
            "Error #1009: Cannot access a property or method of a null object reference.\n" },
        { "wrong kind read", [] { (void)rt::Value("seven").integer(); },
            "Error #1034: Type Coercion failed: cannot convert String to int.\n" },
        { "library exception", [] { throw std::runtime_error("the disk is on fire"); },
            "Error: the disk is on fire\n" },
    };
    return all;
}

enum class Where { FrameScript, ClickHandler, TimerHandler, PostedTask };

// A two-frame root that loops; its first frame fails when told to, its
// second records that it was entered.
class Looping : public rt::MovieClip {
public:
    std::string className() const override { return "test.Looping"; }
    Looping()
    {
        addFrameScript({ { 0,
                             [this] {
                                 // The script also runs when the movie loads, before any test sets
                                 // the hook, so an empty hook is skipped.
                                 if (failOnFirstFrame)
                                     failOnFirstFrame();
                             } },
            { 1, [this] { ++secondFramesEntered; } } });
    }
    // Forwards to failing, letting one method serve as a listener for both click and timer events.
    void onEvent(rt::Event&) { failing(); }
    std::function<void()> failOnFirstFrame;
    std::function<void()> failing;
    int secondFramesEntered = 0;
};

swf::Movie loopingMovie()
{
    swf::Movie movie = emptyMovie(2);
    movie.tags = { swf::SymbolClass { { { 0, "test.Looping" } } }, swf::ShowFrame {}, swf::ShowFrame {} };
    return movie;
}

std::string whereName(Where where)
{
    switch (where) {
    case Where::FrameScript:
        return "frame script";
    case Where::ClickHandler:
        return "click handler";
    case Where::TimerHandler:
        return "timer handler";
    case Where::PostedTask:
        return "posted task";
    }
    // Reached only for a value outside the enumerators, since every one returns above.
    return {};
}

TEST(Failure, EndsOnlyTheScriptThatRaisedItAndThePlayerGoesOn)
{
    for (Where where : { Where::FrameScript, Where::ClickHandler, Where::TimerHandler, Where::PostedTask })
        for (const Failure& failure : failures()) {
            SCOPED_TRACE(std::string(failure.name) + " in a " + whereName(where));
            // The first frame has run by now: a failing frame script is set
            // for the loop back to it.
            BarePlayer bare(loopingMovie(), { { "test.Looping", [] { return rt::make<Looping>(); } } });
            auto& root = static_cast<Looping&>(*bare.player->root());
            int raised = 0;
            // Throws on the first call only, so a frame script that runs again on each loop leaves
            // exactly one line on standard error.
            root.failing = [&] {
                if (++raised == 1)
                    failure.raise();
            };
            rt::Ref<rt::Timer> timer;
            testing::internal::CaptureStderr();
            switch (where) {
            case Where::FrameScript:
                root.failOnFirstFrame = root.failing;
                // 2000.0 / 24 is two frame periods at 24 frames a second.
                bare.player->advanceBy(2000.0 / 24); // frame 2, then the failing frame 1
                break;
            case Where::ClickHandler:
                bare.player->stage().addEventListener(
                    rt::MouseEvent::CLICK, rt::listener<&Looping::onEvent>(&root));
                // A press and release at one point make the click that reaches the stage listener.
                bare.player->pointerDown(10, 10);
                bare.player->pointerUp(10, 10);
                break;
            case Where::TimerHandler:
                // A delay of 10 with a count of 1: one tick within the advance below.
                timer = rt::make<rt::Timer>(*bare.player, 10, 1);
                timer->addEventListener(rt::TimerEvent::TIMER, rt::listener<&Looping::onEvent>(&root));
                timer->start();
                break;
            case Where::PostedTask:
                // The task is queued and runs during the advance below, not here.
                bare.player->poster()(root.failing);
                break;
            }
            int framesBefore = root.secondFramesEntered;
            // Three more frame periods, enough to enter frame 2 at least once if the player goes
            // on.
            bare.player->advanceBy(3000.0 / 24);
            std::string err = testing::internal::GetCapturedStderr();

            EXPECT_GE(raised, 1);
            // An exact match, so the failure is reported once and nothing else is written.
            EXPECT_EQ(err, std::string("quindorra: ") + failure.reported);
            EXPECT_GE(root.secondFramesEntered, framesBefore + 1) << "the player stopped advancing";
        }
}

TEST(Failure, RunningOutOfMemoryEndsTheProgramWithAClearMessage)
{
    // Unlike the other failures, bad_alloc is not reported and survived: the process dies with the
    // message.
    EXPECT_DEATH(rt::runScript([] { throw std::bad_alloc(); }), "ran out of memory");
}

} // namespace
