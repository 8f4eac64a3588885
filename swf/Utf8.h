#pragma once

// UTF-8, the encoding of every string in the movie and of the texts the game
// shows. Decoding is strict: only the shortest form of a Unicode scalar value
// is accepted, so overlong forms, surrogates (U+D800..U+DFFF), values past
// U+10FFFF, stray continuation bytes and sequences cut short are all
// ill-formed.

#include <cstddef>
#include <optional>
#include <string>
#include <string_view>

namespace swf {

constexpr char32_t kReplacementCharacter = U'\uFFFD';

struct Utf8Character {
    char32_t code = 0;
    size_t length = 0; // bytes, 1 to 4
};

// The character whose encoding starts at `text[at]`; none when the bytes
// there are not a well-formed one (or `at` is past the end).
std::optional<Utf8Character> decodeUtf8At(std::string_view text, size_t at);

// The whole text; each byte that starts no well-formed character becomes
// one U+FFFD, and decoding goes on at the next byte.
std::u32string decodeUtf8(std::string_view text);

// Appends the encoding of `code`; a surrogate or a value past U+10FFFF,
// which have none, is appended as U+FFFD.
void appendUtf8(std::string& out, char32_t code);

} // namespace swf
