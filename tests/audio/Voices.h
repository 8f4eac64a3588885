#pragma once

// The four animal voices as the movie holds them, in the order of the animal
// numbers (cat, lion, dog, cow): from the built movie when the build has one,
// otherwise wrapped from the MP3 files in assets/ the way the movie compiler
// does.

#include "swf/Movie.h"

#include <vector>

std::vector<swf::DefineSound> movieVoices();
