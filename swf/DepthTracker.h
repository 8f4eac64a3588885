#pragma once

// Which depths of one timeline hold an object, followed tag by tag in file
// order, to reject control tags that a player could not carry out.

#include "swf/BitReader.h"
#include "swf/Movie.h"

#include <set>

namespace swf {

class DepthTracker {
public:
    // Fails through `r` for a move at an empty depth, a new placement at an
    // occupied one, or a placement that neither moves nor names a character.
    void place(BitReader& r, const PlaceObject2& place);
    // Fails through `r` when the depth is empty.
    void remove(BitReader& r, uint16_t depth);

private:
    std::set<uint16_t> occupied_;
};

} // namespace swf
