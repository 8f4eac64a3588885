#pragma once

// A small movie built in code with the structure of the game's real one:
// the four main frames with the named instances at their depths and
// positions, the buttons' two looks, the message panel's labelled frames,
// the tiles' lengths, the advertisement panel with its close bar and the
// four voices. Pictures and glyphs are left out; shapes are plain boxes.

#include "swf/Movie.h"

namespace game::test {

swf::Movie fixtureMovie();

} // namespace game::test
