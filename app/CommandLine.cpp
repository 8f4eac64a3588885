/*
 * Turns the program's arguments into a CommandLine and holds the usage text printed for --help.
 * `parse` walks argv once, from index 1. Options are recognised until a "--" argument; after it,
 * every word is taken as the bundle folder. Each folder given is made absolute by the helper
 * before it is stored. Any error throws std::invalid_argument naming the argument.
 */
#include "CommandLine.h"

#include <stdexcept>
#include <string_view>

const char* const kUsage
    = "Usage: quindorra [--data-dir DIR] [BUNDLE_DIR]\n"
      "Plays Quindorra, the animal memory game. Its texts are in Russian.\n"
      "\n"
      "  BUNDLE_DIR          the folder holding META-INF/application.xml and the movie\n"
      "                      (default: the folder of this program, symbolic links followed)\n"
      "  --data-dir DIR      where the game keeps its saved record\n"
      "                      (default: $XDG_DATA_HOME/quindorra, or ~/.local/share/quindorra)\n"
      "  -h, --help          show this text\n"
      "  -v, --version       show the version\n"
      "\n"
      "Exit status: 0 when the window was closed, 1 when the game could not start,\n"
      "2 when the command line is wrong.\n";

namespace {

// Messages name files by the paths given here, and a relative one says
// nothing once the reader no longer knows the folder it was started in.
std::filesystem::path absolute(std::string_view path, const char* option)
{
    // An empty folder, as in "--data-dir=" or an empty BUNDLE_DIR, is refused here rather than
    // becoming the current folder.
    if (path.empty())
        throw std::invalid_argument(std::string(option) + " needs a folder");
    return std::filesystem::absolute(path);
}

} // namespace

CommandLine CommandLine::parse(int argc, char** argv)
{
    CommandLine line;
    bool optionsEnded = false;
    for (int i = 1; i < argc; ++i) {
        std::string_view arg = argv[i];
        // After "--", even "-h" or "--data-dir" is taken as a folder name.
        if (!optionsEnded && arg == "--") {
            optionsEnded = true;
        } else if (!optionsEnded && (arg == "--help" || arg == "-h")) {
            line.help = true;
        } else if (!optionsEnded && (arg == "--version" || arg == "-v")) {
            line.version = true;
        } else if (!optionsEnded && arg == "--data-dir") {
            // "--data-dir" as the last argument has no value to take.
            if (i + 1 == argc)
                throw std::invalid_argument("--data-dir needs a folder");
            // The ++i consumes the value, so the loop does not see it again. A later --data-dir
            // replaces an earlier one.
            line.dataDir = absolute(argv[++i], "--data-dir");
        } else if (!optionsEnded && arg.starts_with("--data-dir=")) {
            line.dataDir = absolute(arg.substr(std::string_view("--data-dir=").size()), "--data-dir");
        } else if (!optionsEnded && arg.starts_with("-") && arg != "-") {
            throw std::invalid_argument("unknown option " + std::string(arg));
        } else if (line.bundle) {
            throw std::invalid_argument("more than one bundle folder: " + std::string(arg));
        } else {
            line.bundle = absolute(arg, "BUNDLE_DIR");
        }
    }
    return line;
}
