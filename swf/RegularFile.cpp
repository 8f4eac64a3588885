/*
 * Opens a path read-only, refuses anything but a regular file, and reads byte ranges of it with
 * pread. Each failure is reported as a FileError carrying the path, the reason and errno. The size
 * is taken once by fstat at open; read clamps to it, and readRegularFile checks it against a limit
 * before reading everything.
 */
#include "swf/RegularFile.h"

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace swf {

namespace {

// Only the message for a FileError, for a mode that has already failed S_ISREG.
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

} // namespace

FileError::FileError(const std::filesystem::path& path, const std::string& why, int code)
    : std::runtime_error(path.string() + ": " + why)
    , reason_(why)
    , code_(code)
{
}

RegularFile::RegularFile(const std::filesystem::path& path)
    : path_(path)
    // Without O_NONBLOCK, opening a named pipe waits for a writer that may never come.
    , fd_(::open(path.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC))
{
    if (fd_ < 0)
        throw FileError(path, std::strerror(errno), errno);
    struct stat st { };
    // fstat on the open descriptor describes the file that was actually opened, not whatever the
    // path names later.
    if (::fstat(fd_, &st) != 0) {
        // errno is saved first because close may overwrite it.
        int code = errno;
        ::close(fd_);
        throw FileError(path, std::strerror(code), code);
    }
    // Because the constructor throws here, the destructor will not run, so the descriptor is
    // closed by hand on each failure path.
    if (!S_ISREG(st.st_mode)) {
        ::close(fd_);
        throw FileError(path, whyNotAFile(st.st_mode));
    }
    size_ = size_t(st.st_size);
}

RegularFile::~RegularFile()
{
    ::close(fd_);
}

std::string RegularFile::read(size_t offset, size_t count) const
{
    // Example: with size 10, offset 8 and count 5, the read returns 2 bytes; an offset at or past
    // the end returns none.
    count = offset < size_ ? std::min(count, size_ - offset) : 0;
    std::string bytes(count, '\0');
    size_t done = 0;
    while (done < count) {
        // pread takes its offset explicitly, so this const method never moves the descriptor's
        // file position.
        ssize_t n = ::pread(fd_, bytes.data() + done, count - done, off_t(offset + done));
        if (n < 0 && errno == EINTR)
            continue;
        if (n < 0)
            throw FileError(path_, std::strerror(errno), errno);
        if (n == 0)
            break; // shrunk since it was opened: what is there is the file
        done += size_t(n);
    }
    bytes.resize(done);
    return bytes;
}

std::string readRegularFile(const std::filesystem::path& path, size_t maxBytes)
{
    RegularFile file(path);
    // size() is the size at open, so an oversized file is refused before any byte is read; if the
    // file has shrunk since, read returns what is there.
    if (file.size() > maxBytes)
        throw FileError(path,
            "is " + std::to_string(file.size()) + " bytes, more than the " + std::to_string(maxBytes)
                + " allowed");
    return file.read(0, file.size());
}

} // namespace swf
