#pragma once

// What the description only names and the compiler takes from elsewhere: the
// voices, the pictures, the fonts and the hand-drawn lettering. The movie
// compiler reads them through this interface, so that the shipped tool takes
// them from assets/ and tests can hand in small stand-ins.

#include "swf/Movie.h"
#include "tools/moviec/FontBuilder.h"
#include "tools/moviec/Outline.h"

#include <cstdint>
#include <string>

namespace moviec {

class CompilerSources {
public:
    virtual ~CompilerSources() = default;

    // The MP3 voice in `file` (relative to the assets directory) as sound `id`.
    virtual swf::DefineSound voice(uint16_t id, const std::string& file) const = 0;
    // The picture whose bitmap id is `id`.
    virtual swf::DefineBitsLossless picture(uint16_t id) const = 0;
    // The font `face` ("splash", "ebrima" or "title") embedded as font `id`.
    virtual EmbeddedFont font(uint16_t id, const std::string& face) const = 0;
    // The outlines of a piece of lettering ("loading", "credits", "close"), in
    // pixels of the shape that shows it, y down.
    virtual Outline lettering(const std::string& name) const = 0;
};

} // namespace moviec
