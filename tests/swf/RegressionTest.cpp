#include "swf/Reader.h"

#include <gtest/gtest.h>

#include <filesystem>

namespace {

// Inputs that once crashed, hung or misled the reader under the fuzzer. Each
// must now fail with a ParseError, or read, when its name says it is a movie
// the reader should take (".reads.swf").
TEST(Regressions, EveryInputIsRefusedCleanlyOrReads)
{
    std::filesystem::path dir = std::filesystem::path(QUINDORRA_TEST_DATA) / "regressions";
    int inputs = 0;
    for (const auto& entry : std::filesystem::directory_iterator(dir)) {
        std::string name = entry.path().filename().string();
        if (!entry.is_regular_file() || name == "README.md")
            continue;
        ++inputs;
        SCOPED_TRACE(name);
        bool reads = name.ends_with(".reads.swf");
        try {
            swf::readMovieFile(entry.path());
            EXPECT_TRUE(reads) << "read without error";
        } catch (const swf::ParseError& e) {
            EXPECT_FALSE(reads) << e.what();
        }
    }
    // An empty folder would pass whatever the reader does.
    EXPECT_GT(inputs, 0) << "no inputs in " << dir;
}

TEST(Regressions, MissingFileIsAParseError)
{
    std::filesystem::path missing = std::filesystem::path(QUINDORRA_TEST_DATA) / "no-such.swf";
    EXPECT_THROW(swf::readMovieFile(missing), swf::ParseError);
}

} // namespace
