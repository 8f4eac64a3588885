/*
 * Wraps zlib for lossless bitmap data. inflateExactly decompresses one stream in a single Z_FINISH
 * call into a buffer sized by the caller and reports each kind of mismatch through the reader's
 * fail. deflate uses compress2 at the best level.
 */
#include "swf/Zlib.h"

#include <stdexcept>
#include <zlib.h>

namespace swf {

void inflateExactly(BitReader& r, std::span<const uint8_t> stream, std::span<uint8_t> out)
{
    const size_t size = out.size();
    z_stream z {};
    if (inflateInit(&z) != Z_OK)
        r.fail("zlib cannot start");
    // zlib counts in uInt; the format's lengths are 32-bit, so both fit.
    z.next_in = const_cast<Bytef*>(stream.data());
    z.avail_in = static_cast<uInt>(stream.size());
    z.next_out = out.data();
    z.avail_out = static_cast<uInt>(out.size());
    // A single call with Z_FINISH is enough because all of the input and all of the output space
    // are supplied at once.
    int status = inflate(&z, Z_FINISH);
    size_t produced = size - z.avail_out;
    size_t leftover = z.avail_in;
    inflateEnd(&z);
    // Even when the stream ends properly, a short output or bytes left over after the stream still
    // fail.
    if (status == Z_STREAM_END) {
        if (produced != size)
            r.fail("bitmap data inflates to " + std::to_string(produced) + " bytes instead of "
                + std::to_string(size));
        if (leftover)
            r.fail(std::to_string(leftover) + " bytes after the end of the zlib stream");
        return;
    }
    if (status == Z_DATA_ERROR || status == Z_NEED_DICT)
        r.fail("bad zlib stream");
    // A full output buffer with input still left means the data wants more room than out has; any
    // other unfinished state means the input ran out first.
    if (z.avail_out == 0 && z.avail_in > 0)
        r.fail("bitmap data inflates to more than " + std::to_string(size) + " bytes");
    r.fail("zlib stream ends early");
}

std::vector<uint8_t> deflate(std::span<const uint8_t> data)
{
    // compressBound gives the worst-case size, so compress2 has room for any input; the vector is
    // trimmed to the real length afterwards.
    uLongf length = compressBound(static_cast<uLong>(data.size()));
    std::vector<uint8_t> out(length);
    uLong size = static_cast<uLong>(data.size());
    int status = compress2(out.data(), &length, data.data(), size, Z_BEST_COMPRESSION);
    if (status != Z_OK)
        throw std::runtime_error("zlib compression failed");
    out.resize(length);
    return out;
}

} // namespace swf
