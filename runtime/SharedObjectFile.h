#pragma once

// The file behind a shared object: the record's format, and the care taken
// with files that are no record this version of the game can use. Such a
// file is never parsed at length, never waited on and never overwritten.

#include "runtime/Value.h"

#include <filesystem>
#include <map>
#include <optional>
#include <string>
#include <utility>
#include <vector>

namespace rt::sharedobjectfile {

// A record is a few hundred bytes; a larger file is none of ours, and parsing
// it would only cost the game's thread time and memory.
inline constexpr size_t kMaxRecordBytes = 1 << 20;
// The record format this version writes; a record of a higher one was
// written by a newer version of the game.
inline constexpr uint64_t kVersion = 1;

struct Record {
    uint64_t version = kVersion;
    // Empty for a newer version's record: what its fields mean is not known here.
    std::vector<std::pair<std::string, Value>> data;
};

// Reads the record at `file`. A missing file throws FileError with ENOENT;
// anything that is no readable record throws an exception whose message
// says why, naming the path.
Record read(const std::filesystem::path& file);

// The text `flush` writes for these properties.
std::string encode(const std::map<std::string, Value, std::less<>>& properties);

// Renames `file` to `<file>.unreadable-<time>`, with "-2", "-3"... added when
// an earlier file set aside in the same second holds that name. Returns the
// new name, or nothing (errno set) when the file could not be moved.
std::optional<std::filesystem::path> moveAside(const std::filesystem::path& file);

// The name pattern, for mkstemp, of the temporary file a flush writes before
// renaming it over `file`: hidden, beside it, `.<name>.tmp-XXXXXX`, so that
// no file of the player's is taken for one.
std::string temporaryPattern(const std::filesystem::path& file);

// Removes the temporary files of `file`'s own pattern that a flush killed
// before its rename left behind. Nothing else is touched.
void removeStaleTemporaries(const std::filesystem::path& file);

// The file a flush replaces: `file` itself, or, when it is a symbolic link,
// the file its links lead to (which need not exist yet), so that the link
// stays and its target gets the record. Nothing when the links go round in
// a loop or cannot be read (errno set).
std::optional<std::filesystem::path> linkTarget(const std::filesystem::path& file);

} // namespace rt::sharedobjectfile
