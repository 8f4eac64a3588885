#include "swf/Reader.h"

#include "swf/MovieReader.h"

#include <fstream>
#include <iterator>

namespace swf {

Movie readMovie(std::span<const uint8_t> bytes)
{
    return MovieReader(bytes).read();
}

Movie readMovieFile(const std::filesystem::path& path)
{
    std::ifstream in(path, std::ios::binary);
    if (!in)
        throw ParseError(path.string() + ": cannot open");
    std::vector<uint8_t> bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    if (in.bad())
        throw ParseError(path.string() + ": cannot read");
    return readMovie(bytes);
}

} // namespace swf
