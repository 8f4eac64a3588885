/*
 * Reads a whole file into memory only when it is a regular file no larger than a given size; each
 * failure becomes a FileError carrying the path, a reason and, for system errors, the errno value.
 */
#include "runtime/RegularFile.h"

#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace rt {

namespace {

const char* whyNotAFile(mode_t mode)
{
    if (S_ISDIR(mode))
        return "is a directory, not a file";
    if (S_ISFIFO(mode))
        return "is a named pipe, not a file";
    if (S_ISSOCK(mode))
        return "is a socket, not a file";
    if (S_ISCHR(mode) || S_ISBLK(mode))
        return "is a device, not a file";
    return "is not a regular file";
}

// Closes the descriptor on every exit from the function, including the throws below.
struct Descriptor {
    int fd;
    ~Descriptor() { ::close(fd); }
};

} // namespace

FileError::FileError(const std::filesystem::path& path, const std::string& why, int code)
    : std::runtime_error(path.string() + ": " + why)
    , reason_(why)
    , code_(code)
{
}

std::string readRegularFile(const std::filesystem::path& path, size_t maxBytes)
{
    // Without O_NONBLOCK, opening a named pipe waits for a writer that may never come.
    int fd = ::open(path.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC);
    if (fd < 0)
        throw FileError(path, std::strerror(errno), errno);
    Descriptor file { fd };
    struct stat st { };
    if (::fstat(fd, &st) != 0)
        throw FileError(path, std::strerror(errno), errno);
    if (!S_ISREG(st.st_mode))
        throw FileError(path, whyNotAFile(st.st_mode));
    // Checked before allocating, so an oversized file costs no memory.
    if (uintmax_t(st.st_size) > maxBytes)
        throw FileError(path,
            "is " + std::to_string(st.st_size) + " bytes, more than the " + std::to_string(maxBytes)
                + " allowed");

    // Sized by fstat; the reads fill it and it is cut back to what was actually read.
    std::string bytes(size_t(st.st_size), '\0');
    size_t done = 0;
    while (done < bytes.size()) {
        ssize_t n = ::read(fd, bytes.data() + done, bytes.size() - done);
        // A read interrupted by a signal is retried.
        if (n < 0 && errno == EINTR)
            continue;
        if (n < 0)
            throw FileError(path, std::strerror(errno), errno);
        if (n == 0)
            break; // shrunk since fstat: what is there is the file
        done += size_t(n);
    }
    bytes.resize(done);
    return bytes;
}

} // namespace rt
