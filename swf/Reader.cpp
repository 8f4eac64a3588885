#include "swf/Reader.h"

#include "swf/MovieReader.h"
#include "swf/RegularFile.h"

namespace swf {

namespace {

// The file's bytes, read at once. The file's size and the header's length
// are checked first, so a file much larger than a movie costs nothing to refuse.
std::string readMovieBytes(const std::filesystem::path& path)
{
    RegularFile file(path);
    if (file.size() > kMaxMovieBytes)
        throw ParseError("the file has " + std::to_string(file.size()) + " bytes, more than the "
            + std::to_string(kMaxMovieBytes) + " a movie may have");
    std::string header = file.read(0, 8);
    if (header.size() < 8 || !header.starts_with("FWS"))
        return header; // the reader says what is wrong from these bytes alone
    uint32_t length = uint32_t(uint8_t(header[4])) | uint32_t(uint8_t(header[5])) << 8
        | uint32_t(uint8_t(header[6])) << 16 | uint32_t(uint8_t(header[7])) << 24;
    if (length != file.size())
        throw ParseError("file length field says " + std::to_string(length) + " bytes but the file has "
            + std::to_string(file.size()));
    return file.read(0, file.size());
}

} // namespace

Movie readMovie(std::span<const uint8_t> bytes)
{
    return MovieReader(bytes).read();
}

Movie readMovieFile(const std::filesystem::path& path)
{
    try {
        std::string bytes = readMovieBytes(path);
        return readMovie(std::span(reinterpret_cast<const uint8_t*>(bytes.data()), bytes.size()));
    } catch (const FileError& error) {
        throw ParseError(error.what()); // it names the path already
    } catch (const ParseError& error) {
        throw ParseError(path.string() + ": " + error.what());
    }
}

} // namespace swf
