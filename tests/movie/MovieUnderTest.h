#pragma once

// The movie the tests check, read once from the app bundle that the build
// laid out, and small helpers to look at it
// the way the game's screens and clips use it.

#include "swf/Movie.h"

#include <cmath>
#include <cstdint>
#include <map>
#include <vector>

namespace moviec::testing {

struct MovieUnderTest {
    explicit MovieUnderTest(swf::Movie m)
        : movie(std::move(m))
        , library(movie)
    {
    }
    swf::Movie movie;
    swf::Library library;
};

const MovieUnderTest& movieUnderTest();

inline int32_t tw(double px)
{
    return static_cast<int32_t>(std::lround(px * 20));
}

// The main timeline's tags frame by frame (0-based), ShowFrame excluded.
std::vector<std::vector<const swf::Tag*>> mainFrames(const swf::Movie& movie);

// What stands at each depth once a timeline has entered frame `index`
// (0-based), having played from its first frame.
std::map<uint16_t, swf::PlaceObject2> displayAt(const swf::Timeline& timeline, size_t index);

} // namespace moviec::testing
