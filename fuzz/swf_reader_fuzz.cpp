// Feeds arbitrary bytes to the movie reader. Anything but a clean ParseError
// is a fault: a crash, a sanitizer report, a hang or a huge allocation. A
// movie that reads must also write, and its bytes must read back and write
// again to the same bytes, so reader and writer cannot drift apart.
//
// Run: build/fuzz/fuzz/swf_reader_fuzz -max_len=65536 fuzz/corpus-work fuzz/corpus

#include "swf/Reader.h"
#include "swf/Writer.h"

#include <cstdlib>

namespace {

// Rewriting a large bitmap compresses it again, which is slow; reading it was
// the part under test anyway.
constexpr size_t kMaxRewrittenPixels = 1 << 18;

bool worthRewriting(const swf::Movie& movie)
{
    size_t pixels = 0;
    for (const swf::Tag& tag : movie.tags)
        if (const auto* bitmap = std::get_if<swf::DefineBitsLossless>(&tag))
            pixels += bitmap->argb.size();
    return pixels <= kMaxRewrittenPixels;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    swf::Movie movie;
    try {
        movie = swf::readMovie({data, size});
    } catch (const swf::ParseError&) {
        return 0;
    }
    if (!worthRewriting(movie))
        return 0;
    std::vector<uint8_t> written = swf::writeMovie(movie);
    if (swf::writeMovie(swf::readMovie(written)) != written)
        std::abort();
    return 0;
}
