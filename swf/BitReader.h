#pragma once

// Reads the movie format's fields from a window of a file. Bit fields (UB,
// SB, FB) are read most significant bit first; every aligned read skips to
// the next whole byte first. Every read past the window's end throws a
// ParseError naming the context and the file offset, so a reader never
// looks outside the bytes it was given.

#include "swf/ParseError.h"

#include <cstddef>
#include <cstdint>
#include <span>
#include <string>

namespace swf {

class BitReader {
public:
    // `bytes` starts at offset `fileOffset` of the file; `context` begins each
    // error message ("DefineShape 35").
    BitReader(std::span<const uint8_t> bytes, size_t fileOffset, std::string context);

    const std::string& context() const { return context_; }
    void setContext(std::string context) { context_ = std::move(context); }

    uint32_t ub(unsigned bits); // at most 32 bits
    int32_t sb(unsigned bits); // at most 32 bits; 0 bits read as 0
    int32_t fb(unsigned bits) { return sb(bits); } // 16.16 fixed point, raw
    void align();

    uint8_t u8();
    uint16_t u16();
    uint32_t u32();
    int16_t s16();
    uint32_t encodedU32();
    uint16_t fixed8() { return u16(); } // 8.8 fixed point, raw
    int32_t fixed16() { return static_cast<int32_t>(u32()); } // 16.16 fixed point, raw
    uint16_t float16Bits() { return u16(); } // half-precision float, raw bits
    float f32();
    std::string string(); // null-terminated, raw bytes
    std::span<const uint8_t> bytes(size_t count);
    std::span<const uint8_t> rest() { return bytes(remaining()); }

    // Whole bytes left after the current partial byte.
    size_t remaining() const;
    bool atEnd() const { return remaining() == 0; }
    // Byte index of the next aligned read within the window.
    size_t position() const;
    // File offset of the field read last, or being read: errors point there.
    size_t fileOffset() const { return fileOffset_ + fieldStart_; }
    // Skips to byte `position` of the window (after the current one).
    void seek(size_t position);
    // A reader over bytes [from, to) of this window, with this context.
    BitReader window(size_t from, size_t to) const;

    [[noreturn]] void fail(const std::string& what) const;
    // Fails unless every byte of the window has been read.
    void expectEnd();

private:
    void need(size_t bytes) const;
    void alignAndMark();

    std::span<const uint8_t> bytes_;
    size_t fileOffset_;
    std::string context_;
    size_t pos_ = 0;
    unsigned bitPos_ = 0; // bits of bytes_[pos_] already read
    size_t fieldStart_ = 0;
};

} // namespace swf
