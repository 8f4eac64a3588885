#pragma once

// The runtime alone, without the game: a player over a movie built in code
// (TestMovie.h), started at time 0, whose classes are the test's own. It has
// no storage, no sound and no web engine unless the test's host gives them.

#include "runtime/ClassRegistry.h"
#include "runtime/MovieClip.h"
#include "runtime/Player.h"
#include "swf/Movie.h"

#include <memory>
#include <string>
#include <utility>
#include <vector>

namespace harness {

// A host with nothing attached; its data directory cannot be written.
rt::Host bareHost();

struct BarePlayer {
    // `classes` are the names the movie's SymbolClass binds, with their factories.
    BarePlayer(swf::Movie movie, std::vector<std::pair<std::string, rt::ClassRegistry::ClipFactory>> classes,
        rt::Host host = bareHost());
    ~BarePlayer();
    BarePlayer(const BarePlayer&) = delete;
    BarePlayer& operator=(const BarePlayer&) = delete;

    swf::Movie movie;
    rt::ClassRegistry registry;
    std::unique_ptr<rt::Player> player;
};

} // namespace harness
