/*
 * Checks placements and removals against the set of occupied depths, in file order, failing
 * through the reader so that errors carry its file offset.
 */
#include "swf/DepthTracker.h"

namespace swf {

void DepthTracker::place(BitReader& r, const PlaceObject2& place)
{
    std::string depth = "depth " + std::to_string(place.depth);
    bool occupied = occupied_.count(place.depth) != 0;
    if (place.move && !occupied)
        r.fail(depth + " is empty; nothing to move");
    if (!place.move && occupied)
        r.fail(depth + " is already occupied");
    if (!place.move && !place.characterId)
        r.fail("new placement at " + depth + " names no character");
    // A move finds its depth already in the set, so only new placements add one.
    occupied_.insert(place.depth);
}

void DepthTracker::remove(BitReader& r, uint16_t depth)
{
    if (!occupied_.erase(depth))
        r.fail("depth " + std::to_string(depth) + " is empty; nothing to remove");
}

} // namespace swf
