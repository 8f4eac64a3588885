#pragma once

// The four animal voices as the built movie holds them, in the order of the
// animal numbers (cat, lion, dog, cow).

#include "swf/Movie.h"

#include <vector>

std::vector<swf::DefineSound> movieVoices();
