#include "game/AnimalTiles.h"

#include "runtime/Timer.h"

namespace Quindorra_fla {

using rt::deref;

// The script reaches the game's state by name through `root`, read afresh
// at each step; a tile that has left the stage has no root, and the script
// ends there with error 1009.
void endOfAnimation(rt::DisplayObject& tile)
{
    if (!rt::looseEquals(deref(tile.root()).getMember("regim"), rules::kSee))
        return;
    if (!rt::looseEquals(deref(tile.root()).getMember("gFaza"), deref(tile.root()).getMember("faza")))
        return;
    deref(tile.root()).setMember("gFaza", 0);
    deref(tile.root()).setMember("regim", rules::kRepeat);
    deref(deref(tile.root()).getMember("timer").as<rt::Timer>()).reset();
    deref(deref(tile.root()).getMember("timer").as<rt::Timer>()).stop();
}

} // namespace Quindorra_fla
