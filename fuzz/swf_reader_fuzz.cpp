// Feeds arbitrary bytes to the movie reader. Anything but a clean ParseError
// is a fault: a crash, a sanitizer report, a hang or a huge allocation. A
// movie that reads must also write, and its bytes must read back and write
// again to the same bytes, so reader and writer cannot drift apart.
//
// Run, from the source root, after `cmake --preset fuzz && ninja -C build/fuzz swf_reader_fuzz`:
//   mkdir -p fuzz/corpus-work
//   build/fuzz/fuzz/swf_reader_fuzz -max_len=65536 -jobs=1 fuzz/corpus-work fuzz/corpus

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

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    // Almost every mutation that adds or drops bytes breaks the header's file
    // length, which the reader checks first; set it right so that the fuzzer
    // reaches the tags. The unit tests cover the check itself.
    std::vector<uint8_t> file(data, data + size);
    if (file.size() >= 8)
        for (int i = 0; i < 4; ++i)
            file[4 + i] = static_cast<uint8_t>(file.size() >> (8 * i));

    swf::Movie movie;
    try {
        movie = swf::readMovie(file);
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
