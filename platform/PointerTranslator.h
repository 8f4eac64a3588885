#pragma once

// Mouse and touch input to the player's pointer. One physical tap counts
// once: the system also turns every touch into mouse events (marked as made
// from a touch), and those are dropped in favour of the touch itself. The
// first finger down is the pointer until it lifts; other fingers are
// ignored, and so is the mouse meanwhile. A touch moves the pointer onto its
// point (so the object under it sees mouseOver) before it presses, and when
// it lifts the pointer leaves the stage, as no finger hovers.

#include "runtime/Geometry.h"

#include <cstdint>
#include <optional>
#include <vector>

namespace platform {

// One input event, its point already on the stage.
struct PointerEvent {
    enum class Kind { MouseMove, MouseDown, MouseUp, FingerDown, FingerMove, FingerUp, LeftWindow };
    Kind kind;
    rt::Point at {};
    bool madeFromTouch = false; // a mouse event the system made up for a touch
    bool leftButton = true; // mouse buttons: only the left one presses
    int64_t finger = 0; // touches: which finger
};

// What the player is told, in order.
struct PointerAction {
    enum class Kind { Move, Down, Up };
    Kind kind;
    rt::Point at;
    bool operator==(const PointerAction&) const = default;
};

class PointerTranslator {
public:
    std::vector<PointerAction> translate(const PointerEvent& event);

private:
    std::optional<int64_t> finger_; // the finger that is the pointer
};

} // namespace platform
