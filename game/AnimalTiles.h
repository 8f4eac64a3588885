#pragma once

// The four animal tiles. A tile rests on frame 1 until the game shows its
// animal with gotoAndPlay(1); its end-of-animation script on the last frame
// ends a demonstration once the last animal has been shown.

#include "game/QualifiedName.h"
#include "game/Rules.h"
#include "runtime/MovieClip.h"

namespace Quindorra_fla {

// The end-of-animation script, the same on every tile.
void endOfAnimation(rt::DisplayObject& tile);

template <QualifiedName Name, int Animal> class AnimalTile : public rt::MovieClip {
public:
    AnimalTile()
    {
        addFrameScript({
            { 0, [this] { stop(); } },
            { rules::kTileLastFrame[Animal] - 1, [this] { endOfAnimation(*this); } },
        });
    }
    std::string className() const override { return Name.str(); }
};

using Cft_7 = AnimalTile<"Quindorra_fla.Cft_7", 0>; // cat
using Symbol6_11 = AnimalTile<"Quindorra_fla.Symbol6_11", 1>; // lion
using Symbol7_8 = AnimalTile<"Quindorra_fla.Symbol7_8", 2>; // dog
using Symbol8_9 = AnimalTile<"Quindorra_fla.Symbol8_9", 3>; // cow

} // namespace Quindorra_fla
