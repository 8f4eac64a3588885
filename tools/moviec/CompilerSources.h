#pragma once

// What the description only names and the compiler takes from elsewhere: the
// voices, the pictures, the fonts and the hand-drawn lettering. The movie
// compiler reads them through this interface, so that the shipped tool takes
// them from assets/ and tests can hand in small stand-ins.

#include "swf/Movie.h"
#include "tools/moviec/FontBuilder.h"
#include "tools/moviec/Lettering.h"

#include <cstdint>
#include <string>
#include <vector>

namespace moviec {

class CompilerSources {
public:
    virtual ~CompilerSources() = default;

    // The MP3 voice in `file` (relative to the assets directory) as sound `id`.
    virtual swf::DefineSound voice(uint16_t id, const std::string& file) const = 0;
    // The picture whose bitmap id is `id`.
    virtual swf::DefineBitsLossless picture(uint16_t id) const = 0;
    // The font `face` ("splash", "ebrima" or "title") embedded as font `id`;
    // `shownTexts` are the lines of every field that uses it, without markup,
    // for a face cut down to the characters it shows.
    virtual EmbeddedFont font(
        uint16_t id, const std::string& face, const std::vector<std::string>& shownTexts) const = 0;
    // A piece of lettering ("loading", "credits", "close") in the shape that
    // shows it, filled with that shape's fill style `fillIndex`.
    virtual Lettering lettering(const std::string& name, uint32_t fillIndex) const = 0;
};

} // namespace moviec
