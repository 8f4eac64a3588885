#pragma once

// Reading the files the program is given (the movie, the bundle's
// descriptor, the saves) without waiting on them: only a regular file is
// read, so a named pipe, a device or a directory at that path is refused at
// once instead of blocking the game's thread, and a file above a size limit
// is refused unread.

#include <filesystem>
#include <stdexcept>
#include <string>

namespace swf {

// A file that cannot be read; the message names the path and the reason.
class FileError : public std::runtime_error {
public:
    FileError(const std::filesystem::path& path, const std::string& why, int code = 0);
    // The errno of a failed system call (ENOENT for a missing file), else 0.
    int code() const { return code_; }
    // The message without the path.
    const std::string& reason() const { return reason_; }

private:
    std::string reason_;
    int code_;
};

// An open regular file. Throws FileError.
class RegularFile {
public:
    explicit RegularFile(const std::filesystem::path& path);
    ~RegularFile();
    RegularFile(const RegularFile&) = delete;
    RegularFile& operator=(const RegularFile&) = delete;

    size_t size() const { return size_; }
    // Up to `count` bytes from `offset`; fewer only where the file ends.
    std::string read(size_t offset, size_t count) const;

private:
    std::filesystem::path path_;
    int fd_;
    size_t size_;
};

// The whole content of a regular file of at most `maxBytes` bytes. Throws FileError.
std::string readRegularFile(const std::filesystem::path& path, size_t maxBytes);

} // namespace swf
