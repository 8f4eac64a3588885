#pragma once

// Builds the movie from its description: the header and opening tags, every
// character in id order, the main timeline with its placements, the code tag
// and the class bindings. Same description and sources give the same movie.

#include "swf/Movie.h"
#include "tools/moviec/CompilerSources.h"
#include "tools/moviec/Description.h"

#include <stdexcept>
#include <string>

namespace moviec {

struct CompilerSettings {
    std::string shopHost; // host of the partner shop the splash links to
};

// A description the compiler cannot turn into a movie: a character used
// before it is defined, placed though it cannot be, or never used.
class CompileError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

// Throws CompileError, or whatever the sources throw for a missing asset.
swf::Movie compileMovie(
    const Description& description, const CompilerSources& sources, const CompilerSettings& settings);

} // namespace moviec
