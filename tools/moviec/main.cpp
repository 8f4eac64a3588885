// moviec --assets <dir> --out <file.swf> --shop-host <host>
//
// Builds the game's movie from the description in <dir>/movie/quindorra.xml
// and the sources beside it. The same sources give the same bytes.

#include "swf/Writer.h"
#include "tools/moviec/Compiler.h"
#include "tools/moviec/CompilerAssets.h"
#include "tools/moviec/Description.h"

#include <cstdio>
#include <exception>
#include <filesystem>
#include <fstream>
#include <map>
#include <string>

namespace {

int usage()
{
    std::fputs("usage: moviec --assets <dir> --out <file.swf> --shop-host <host>\n", stderr);
    return 2;
}

// Written beside the target and renamed over it, so that a failed run never
// leaves a half-written movie for the build to take as up to date.
void writeFile(const std::filesystem::path& path, const std::vector<uint8_t>& bytes)
{
    if (path.has_parent_path())
        std::filesystem::create_directories(path.parent_path());
    std::filesystem::path partial = path;
    partial += ".partial";
    {
        std::ofstream out(partial, std::ios::binary | std::ios::trunc);
        out.write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
        if (!out.flush())
            throw std::runtime_error(partial.string() + ": cannot be written");
    }
    std::filesystem::rename(partial, path);
}

} // namespace

int main(int argc, char** argv)
{
    std::map<std::string, std::string> options { { "--assets", "" }, { "--out", "" }, { "--shop-host", "" } };
    for (int i = 1; i < argc; i += 2) {
        auto option = options.find(argv[i]);
        if (option == options.end() || i + 1 >= argc)
            return usage();
        option->second = argv[i + 1];
    }
    for (const auto& [name, value] : options)
        if (value.empty())
            return usage();

    try {
        std::filesystem::path assets = options["--assets"];
        moviec::Description description = moviec::loadDescription(assets / "movie" / "quindorra.xml");
        swf::Movie movie = moviec::compileMovie(
            description, moviec::AssetSources(assets), { .shopHost = options["--shop-host"] });
        writeFile(options["--out"], swf::writeMovie(movie));
    } catch (const std::exception& error) {
        std::fprintf(stderr, "moviec: %s\n", error.what());
        return 1;
    }
    return 0;
}
