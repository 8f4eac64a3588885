#pragma once

// The three buttons (frame 1 idle, frame 2 highlighted) and the message
// panel (frame 1 the instructions, then the labelled messages). Each rests on
// frame 1 until the document class moves it with gotoAndStop.

#include "game/QualifiedName.h"
#include "runtime/MovieClip.h"

namespace Quindorra_fla {

template <QualifiedName Name> class RestingClip : public rt::MovieClip {
public:
    RestingClip()
    {
        addFrameScript({ { 0, [this] { stop(); } } });
    }
    std::string className() const override { return Name.str(); }
};

using Symbol2_4 = RestingClip<"Quindorra_fla.Symbol2_4">; // New game
using Symbol3_5 = RestingClip<"Quindorra_fla.Symbol3_5">; // Continue
using Symbol4_6 = RestingClip<"Quindorra_fla.Symbol4_6">; // Menu
// The message panel: "True!", "Loss", "New level!" and "New max score" by label.
using Symbol9_10 = RestingClip<"Quindorra_fla.Symbol9_10">;

} // namespace Quindorra_fla
