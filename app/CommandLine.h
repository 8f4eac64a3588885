#pragma once

// The program's few options. Nothing else about the game is set at run time.

#include <filesystem>
#include <optional>
#include <string>

struct CommandLine {
    bool help = false;
    bool version = false;
    // Both absolute.
    std::optional<std::filesystem::path> bundle; // default: the program's folder
    std::optional<std::filesystem::path> dataDir; // default: LocalStorage::defaultDirectory()

    // Throws std::invalid_argument naming the offending argument.
    static CommandLine parse(int argc, char** argv);
};

extern const char* const kUsage;
