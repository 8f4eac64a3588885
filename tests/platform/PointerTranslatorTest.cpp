// Mouse and touch events to pointer actions: one tap counts once, one
// finger is the pointer, the mouse alone works as a mouse.

#include "platform/PointerTranslator.h"

#include <gtest/gtest.h>

namespace platform {

// Google Test finds this by argument-dependent lookup, which is why it sits in namespace platform,
// and uses it to print actions in failure messages. The names are indexed by the kind's integer
// value, so they follow the order Move, Down, Up.
void PrintTo(const PointerAction& action, std::ostream* os)
{
    const char* kinds[] = { "Move", "Down", "Up" };
    *os << kinds[int(action.kind)] << " (" << action.at.x << ", " << action.at.y << ")";
}

} // namespace platform

namespace {

using platform::PointerAction;
using platform::PointerEvent;
using E = PointerEvent::Kind;
using A = PointerAction::Kind;

// A mouse event. fromTouch marks one the system made from a touch, and a clear left stands for any
// other button. The defaults make a real left-button mouse event.
PointerEvent mouse(E kind, double x, double y, bool fromTouch = false, bool left = true)
{
    return { kind, { x, y }, fromTouch, left };
}

// A touch event with its finger id, carrying the flags of a real left-button event.
PointerEvent finger(E kind, int64_t id, double x, double y)
{
    return { kind, { x, y }, false, true, id };
}

TEST(PointerTranslator, OneTapCountsOnceWhateverTheSystemAddsToIt)
{
    struct Case {
        const char* name;
        std::vector<PointerEvent> events;
        std::vector<PointerAction> actions;
    };
    // Each case lists every event and the full run of actions they should make. A Move to (-1, -1)
    // follows the last lift and each LeftWindow. After the first finger lifts, a later finger
    // becomes the pointer, while moves of a second finger and mouse events made from touch add
    // nothing.
    const Case cases[] = {
        { "a touch, then the mouse events made from it",
            { finger(E::FingerDown, 7, 10, 20), mouse(E::MouseMove, 10, 20, true),
                mouse(E::MouseDown, 10, 20, true), finger(E::FingerUp, 7, 12, 22),
                mouse(E::MouseUp, 12, 22, true) },
            { { A::Move, { 10, 20 } }, { A::Down, { 10, 20 } }, { A::Up, { 12, 22 } },
                { A::Move, { -1, -1 } } } },
        { "two fingers: the first is the pointer until it lifts",
            { finger(E::FingerDown, 1, 10, 10), finger(E::FingerDown, 2, 50, 50),
                finger(E::FingerMove, 2, 60, 60), finger(E::FingerMove, 1, 15, 15),
                finger(E::FingerUp, 2, 60, 60), finger(E::FingerUp, 1, 15, 15),
                finger(E::FingerDown, 2, 70, 70) },
            { { A::Move, { 10, 10 } }, { A::Down, { 10, 10 } }, { A::Move, { 15, 15 } },
                { A::Up, { 15, 15 } }, { A::Move, { -1, -1 } }, { A::Move, { 70, 70 } },
                { A::Down, { 70, 70 } } } },
        { "a real mouse is ignored while a finger is down",
            { finger(E::FingerDown, 1, 10, 10), mouse(E::MouseDown, 90, 90), mouse(E::MouseUp, 90, 90),
                { E::LeftWindow }, finger(E::FingerUp, 1, 10, 10) },
            { { A::Move, { 10, 10 } }, { A::Down, { 10, 10 } }, { A::Up, { 10, 10 } },
                { A::Move, { -1, -1 } } } },
        { "a mouse alone: moves, left button clicks, other buttons do nothing",
            { mouse(E::MouseMove, 5, 6), mouse(E::MouseDown, 5, 6), mouse(E::MouseUp, 5, 6),
                mouse(E::MouseDown, 5, 6, false, false), mouse(E::MouseUp, 5, 6, false, false),
                { E::LeftWindow } },
            { { A::Move, { 5, 6 } }, { A::Down, { 5, 6 } }, { A::Up, { 5, 6 } }, { A::Move, { -1, -1 } } } },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // A fresh translator per case keeps finger and button state from carrying over.
        platform::PointerTranslator translator;
        std::vector<PointerAction> actions;
        for (const PointerEvent& event : c.events)
            for (const PointerAction& action : translator.translate(event))
                actions.push_back(action);
        EXPECT_EQ(actions, c.actions);
    }
}

} // namespace
