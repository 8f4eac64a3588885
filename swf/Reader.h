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

// A movie file larger than this is refused unread: the game's own is under
// half a megabyte. Read, one this size holds its bytes and a model several
// times larger, and takes a tenth of a second to read when it is all shapes.
inline constexpr size_t kMaxMovieBytes = 4 << 20;
// The decoded bitmaps of one movie share this many bytes of pixels: the
// game's own need two megabytes. A bitmap that would go past it is refused
// before it is inflated, so a few kilobytes of zlib data cannot take
// gigabytes of memory and seconds of inflating.
inline constexpr size_t kMaxBitmapBytes = 32 << 20;

Movie readMovie(std::span<const uint8_t> bytes);

// Reads a whole file; a file that cannot be opened, or one larger than
// kMaxMovieBytes, is a ParseError too.
Movie readMovieFile(const std::filesystem::path& path);

} // namespace swf
