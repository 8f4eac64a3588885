#pragma once

// The movie's three embedded fonts, cut from Debian's free faces:
// the splash font (Noto Sans, cut to the splash texts), `Ebrima` (Noto Sans
// with Vai, Arabic and mathematical fallbacks) and the title font (Unifont's
// pixel capitals, lower case drawn as upper case).

#include "tools/moviec/FontBuilder.h"

#include <string>
#include <vector>

namespace moviec {

constexpr uint16_t kSplashFontId = 5;
constexpr uint16_t kEbrimaFontId = 16;
constexpr uint16_t kTitleFontId = 19;

// The distinct characters of UTF-8 `texts` as shown, ascending, without
// control characters (line breaks). Throws std::runtime_error on malformed
// UTF-8.
std::vector<char32_t> charactersOf(const std::vector<std::string>& texts);

// Holds exactly the characters of `texts` (the splash fields' texts without
// markup); no name, empty name record.
EmbeddedFont splashFont(const std::vector<std::string>& texts);

// 1007 glyphs: Basic Latin, Latin-1, Latin Extended-A and -B, a few Greek
// letters, Arabic punctuation, mathematical signs, general punctuation,
// currency signs, a few letterlike symbols and ligatures, and Vai. No
// Cyrillic.
EmbeddedFont ebrimaFont();
std::vector<char32_t> ebrimaCharacters();

// 284 glyphs of pixel capitals; the lower-case letters that have a capital
// in the face share its outline; marks above the capitals sit right on
// them. Glyphs whose ink is narrower than half a cell (punctuation) advance
// by their ink plus one pixel, the others by the whole cell.
EmbeddedFont titleFont();
std::vector<char32_t> titleCharacters();

// The character whose outline the title font draws for `code`: its capital
// for lower-case letters, else itself.
char32_t titleCapitalOf(char32_t code);

} // namespace moviec
