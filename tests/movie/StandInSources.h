#pragma once

// Small stand-ins for the compiler's sources: pictures with transparent
// corners, one silent MP3 frame per voice, fonts with a glyph per shown
// character, a square for each piece of lettering. They let the tests build
// the movie from its description in-process and fast.

#include "tools/moviec/CompilerSources.h"

namespace moviec::testing {

class StandInSources : public CompilerSources {
public:
    swf::DefineSound voice(uint16_t id, const std::string& file) const override;
    swf::DefineBitsLossless picture(uint16_t id) const override;
    EmbeddedFont font(
        uint16_t id, const std::string& face, const std::vector<std::string>& shownTexts) const override;
    Lettering lettering(const std::string& name, uint32_t fillIndex) const override;
};

} // namespace moviec::testing
