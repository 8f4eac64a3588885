// Opening a movie file: anything but a regular file is refused at once, and
// a file larger than any movie or whose header's length does not match it is
// refused before the body is read, so no such file can block or hold the
// start of the game.

#include "swf/Reader.h"

#include <gtest/gtest.h>

#include <fcntl.h>
#include <filesystem>
#include <fstream>
#include <functional>
#include <optional>
#include <sys/stat.h>
#include <unistd.h>

namespace {

namespace fs = std::filesystem;

// Bytes this process has read so far, by any means.
std::optional<uint64_t> bytesRead()
{
    std::ifstream io("/proc/self/io");
    std::string key;
    uint64_t value = 0;
    while (io >> key >> value)
        if (key == "rchar:")
            return value;
    return std::nullopt;
}

// A plain movie header: "FWS", version 11, and the length it claims; no header at all for 0.
std::string header(uint32_t length)
{
    if (length == 0)
        return std::string(8, '\0');
    std::string h = "FWS\x0b";
    for (int shift = 0; shift < 32; shift += 8)
        h += char(length >> shift & 0xff);
    return h;
}

TEST(MovieFile, WhatIsNoMovieFileIsRefusedWithoutReadingItWhole)
{
    struct Case {
        const char* name;
        std::function<void(const fs::path&)> make;
        const char* why;
    };
    auto withHeader = [](uint32_t length, off_t size) {
        return [=](const fs::path& p) {
            std::ofstream(p) << header(length);
            fs::resize_file(p, size); // sparse: quick to make
        };
    };
    const Case cases[] = {
        { "a named pipe", [](const fs::path& p) { ASSERT_EQ(::mkfifo(p.c_str(), 0600), 0); },
            "is a named pipe" },
        { "a directory", [](const fs::path& p) { fs::create_directory(p); }, "is a directory" },
        { "a header longer than the file", withHeader(5000, 100), "says 5000 bytes but the file has 100" },
        { "a short movie's header and more", withHeader(100, 1 << 20),
            "says 100 bytes but the file has 1048576" },
        { "2 GB of nothing", withHeader(0, off_t(2) << 30), "more than the 4194304 a movie may have" },
        { "2 GB whose header says so", withHeader(uint32_t(2) << 30, off_t(2) << 30),
            "the file has 2147483648 bytes, more than the 4194304 a movie may have" },
        { "one byte past the limit", withHeader(swf::kMaxMovieBytes + 1, swf::kMaxMovieBytes + 1),
            "more than the 4194304 a movie may have" },
        { "no such file", [](const fs::path&) {}, "No such file" },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        fs::path dir = fs::temp_directory_path() / ("quindorra-moviefile-" + std::to_string(::getpid()));
        fs::remove_all(dir);
        fs::create_directory(dir);
        fs::path file = dir / "quindorra.swf";
        c.make(file);
        auto before = bytesRead();
        try {
            swf::readMovieFile(file);
            ADD_FAILURE() << "read";
        } catch (const swf::ParseError& e) {
            std::string message = e.what();
            EXPECT_NE(message.find(c.why), std::string::npos) << message;
            EXPECT_TRUE(message.starts_with(file.string() + ": ")) << message;
        }
        if (auto after = bytesRead(); before && after) {
            EXPECT_LT(*after - *before, 1u << 20) << "bytes read";
        }
        fs::remove_all(dir);
    }
}

} // namespace
