#pragma once

// Reads an uncompressed movie file into the tag model. Malformed input of any
// kind gives a ParseError whose message names the tag, the problem and the
// byte offset; reading never trusts a count or a length before checking it
// against the bytes that are there. Tags this game does not use are skipped.
// Besides the syntax, the reader checks what a player relies on: every
// character is defined once and before it is used, and every timeline places,
// moves and removes only where its depths allow.

#include "swf/Movie.h"
#include "swf/ParseError.h"

#include <cstdint>
#include <filesystem>
#include <span>

namespace swf {

Movie readMovie(std::span<const uint8_t> bytes);

// Reads a whole file; a file that cannot be opened is a ParseError too.
Movie readMovieFile(const std::filesystem::path& path);

} // namespace swf
