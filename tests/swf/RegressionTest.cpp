#include "swf/Reader.h"

#include <gtest/gtest.h>

#include <filesystem>

namespace {

// Inputs that once crashed or hung the reader under the fuzzer. Each must now
// read cleanly or fail with a ParseError.
TEST(Regressions, EveryInputReadsOrFailsCleanly)
{
    std::filesystem::path dir = std::filesystem::path(QUINDORRA_TEST_DATA) / "regressions";
    int inputs = 0;
    for (const auto& entry : std::filesystem::directory_iterator(dir)) {
        if (!entry.is_regular_file() || entry.path().filename() == "README.md")
            continue;
        ++inputs;
        SCOPED_TRACE(entry.path().filename().string());
        try {
            swf::readMovieFile(entry.path());
        } catch (const swf::ParseError&) {
        }
    }
    SUCCEED() << inputs << " inputs";
}

TEST(Regressions, MissingFileIsAParseError)
{
    std::filesystem::path missing = std::filesystem::path(QUINDORRA_TEST_DATA) / "no-such.swf";
    EXPECT_THROW(swf::readMovieFile(missing), swf::ParseError);
}

} // namespace
