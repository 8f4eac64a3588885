/*
 * Turns each mouse, touch or window-leave event into zero, one or two pointer actions. Its only
 * state is the finger that owns the pointer: while that finger is down, mouse events and other
 * fingers give nothing, and its lift frees the pointer again.
 */
#include "platform/PointerTranslator.h"

namespace platform {

namespace {

using Action = PointerAction::Kind;

// A point off the stage hits nothing, so whatever the pointer was over sees it leave.
constexpr PointerAction kLeave { Action::Move, { -1, -1 } };

} // namespace

std::vector<PointerAction> PointerTranslator::translate(const PointerEvent& event)
{
    using Kind = PointerEvent::Kind;
    bool mouse
        = event.kind == Kind::MouseMove || event.kind == Kind::MouseDown || event.kind == Kind::MouseUp;
    // Mouse events made from a touch, and any mouse event while a finger owns the pointer, are
    // dropped so one tap counts once.
    if (mouse && (event.madeFromTouch || finger_))
        return {};
    switch (event.kind) {
    case Kind::MouseMove:
        return { { Action::Move, event.at } };
    case Kind::MouseDown:
    case Kind::MouseUp:
        if (!event.leftButton)
            return {};
        return { { event.kind == Kind::MouseDown ? Action::Down : Action::Up, event.at } };
    case Kind::FingerDown:
        if (finger_)
            return {};
        finger_ = event.finger;
        return { { Action::Move, event.at }, { Action::Down, event.at } };
    case Kind::FingerMove:
        if (finger_ != event.finger)
            return {};
        return { { Action::Move, event.at } };
    case Kind::FingerUp:
        if (finger_ != event.finger)
            return {};
        finger_.reset();
        return { { Action::Up, event.at }, kLeave };
    case Kind::LeftWindow:
        // While a finger owns the pointer, leaving the window does not end the touch; the finger's
        // own lift sends the leave.
        if (finger_)
            return {};
        return { kLeave };
    }
    return {};
}

} // namespace platform
