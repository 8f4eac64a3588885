#include "CommandLine.h"

#include <stdexcept>
#include <string_view>

const char* const kUsage = "Usage: quindorra [--data-dir DIR] [BUNDLE_DIR]\n"
                           "Plays Quindorra, the animal memory game.\n"
                           "\n"
                           "  BUNDLE_DIR      the folder holding META-INF/application.xml and the movie\n"
                           "                  (default: the folder of this program)\n"
                           "  --data-dir DIR  where the game keeps its saved record\n"
                           "                  (default: $XDG_DATA_HOME/quindorra)\n"
                           "  --help          show this text\n"
                           "  --version       show the version\n";

CommandLine CommandLine::parse(int argc, char** argv)
{
    CommandLine line;
    bool optionsEnded = false;
    for (int i = 1; i < argc; ++i) {
        std::string_view arg = argv[i];
        if (!optionsEnded && arg == "--") {
            optionsEnded = true;
        } else if (!optionsEnded && arg == "--help") {
            line.help = true;
        } else if (!optionsEnded && arg == "--version") {
            line.version = true;
        } else if (!optionsEnded && arg == "--data-dir") {
            if (i + 1 == argc)
                throw std::invalid_argument("--data-dir needs a folder");
            line.dataDir = argv[++i];
        } else if (!optionsEnded && arg.starts_with("--data-dir=")) {
            line.dataDir = arg.substr(std::string_view("--data-dir=").size());
        } else if (!optionsEnded && arg.starts_with("-") && arg != "-") {
            throw std::invalid_argument("unknown option " + std::string(arg));
        } else if (line.bundle) {
            throw std::invalid_argument("more than one bundle folder: " + std::string(arg));
        } else {
            line.bundle = std::filesystem::path(arg);
        }
    }
    if (line.dataDir && line.dataDir->empty())
        throw std::invalid_argument("--data-dir needs a folder");
    return line;
}
