#pragma once

// Writes the movie format's fields, the mirror of BitReader. A value that
// does not fit its field throws std::invalid_argument: the writer never
// truncates silently.

#include <cstddef>
#include <cstdint>
#include <span>
#include <string>
#include <vector>

namespace swf {

class BitWriter {
public:
    void ub(uint32_t value, unsigned bits);
    void sb(int32_t value, unsigned bits);
    void fb(int32_t value, unsigned bits) { sb(value, bits); } // 16.16 fixed point, raw
    void align();

    // Aligned writes, little-endian; each aligns first.
    void u8(uint8_t value);
    void u16(uint16_t value);
    void u32(uint32_t value);
    void s16(int16_t value) { u16(static_cast<uint16_t>(value)); }
    void encodedU32(uint32_t value);
    void fixed8(uint16_t raw) { u16(raw); }
    void float16Bits(uint16_t raw) { u16(raw); }
    void f32(float value);
    void string(const std::string& value); // adds the terminating null
    void bytes(std::span<const uint8_t> data);

    size_t size() const { return data_.size(); }
    const std::vector<uint8_t>& data() const { return data_; }

    // Fewest bits that hold `value` as UB (0 for 0) or as SB (0 for 0).
    static unsigned ubBits(uint32_t value);
    static unsigned sbBits(int32_t value);

private:
    std::vector<uint8_t> data_;
    unsigned bitPos_ = 0; // bits of the last byte already written
};

} // namespace swf
