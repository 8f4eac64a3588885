#include "swf/Reader.h"

#include "swf/MovieReader.h"

#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace swf {

namespace {

// The signature and the file length: what a movie file must start with.
constexpr size_t kHeaderBytes = 8;

struct Descriptor {
    int fd;
    ~Descriptor() { ::close(fd); }
};

// Reads up to `size` bytes from the start; fewer only when the file is shorter.
std::vector<uint8_t> readStart(int fd, size_t size)
{
    std::vector<uint8_t> bytes(size);
    size_t done = 0;
    while (done < size) {
        ssize_t n = ::pread(fd, bytes.data() + done, size - done, off_t(done));
        if (n < 0 && errno == EINTR)
            continue;
        if (n < 0)
            throw ParseError(std::string("cannot read: ") + std::strerror(errno));
        if (n == 0)
            break;
        done += size_t(n);
    }
    bytes.resize(done);
    return bytes;
}

Movie readOpenFile(int fd)
{
    struct stat st { };
    if (::fstat(fd, &st) != 0)
        throw ParseError(std::string("cannot open: ") + std::strerror(errno));
    if (!S_ISREG(st.st_mode))
        throw ParseError(std::string(S_ISDIR(st.st_mode) ? "is a directory"
                                 : S_ISFIFO(st.st_mode)  ? "is a named pipe"
                                                         : "is not a regular file")
            + ", not a movie file");

    // The header's length is checked before the body is read, so a file
    // much larger than its movie costs nothing to refuse.
    size_t size = size_t(st.st_size);
    std::vector<uint8_t> header = readStart(fd, std::min(size, kHeaderBytes));
    // Too short, or no plain movie: the reader says which from these bytes alone.
    if (header.size() < kHeaderBytes || header[0] != 'F' || header[1] != 'W' || header[2] != 'S')
        return readMovie(header);
    uint32_t length = uint32_t(header[4]) | uint32_t(header[5]) << 8 | uint32_t(header[6]) << 16
        | uint32_t(header[7]) << 24;
    if (length != size)
        throw ParseError("file length field says " + std::to_string(length) + " bytes but the file has "
            + std::to_string(size));
    // One read into a buffer of the file's size.
    return readMovie(readStart(fd, size));
}

} // namespace

Movie readMovie(std::span<const uint8_t> bytes)
{
    return MovieReader(bytes).read();
}

Movie readMovieFile(const std::filesystem::path& path)
{
    try {
        // Without O_NONBLOCK, opening a named pipe waits for a writer that may never come.
        int fd = ::open(path.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC);
        if (fd < 0)
            throw ParseError(std::string("cannot open: ") + std::strerror(errno));
        Descriptor file { fd };
        return readOpenFile(fd);
    } catch (const ParseError& error) {
        throw ParseError(path.string() + ": " + error.what());
    }
}

} // namespace swf
