/*
 * Appends fields to a growing byte vector. Bit fields fill each byte from its most significant bit
 * and leave bitPos_ inside the last byte; an aligned write resets it, so that byte's unused low
 * bits stay zero as padding.
 */
#include "swf/BitWriter.h"

#include <algorithm>
#include <bit>
#include <cstring>
#include <stdexcept>

namespace swf {

unsigned BitWriter::ubBits(uint32_t value)
{
    return static_cast<unsigned>(std::bit_width(value));
}

unsigned BitWriter::sbBits(int32_t value)
{
    if (value == 0)
        return 0;
    // For a negative value the complement is its magnitude less one, so -1 needs 1 bit and -3
    // needs 3, as 3 does.
    uint32_t magnitude = value < 0 ? ~static_cast<uint32_t>(value) : static_cast<uint32_t>(value);
    return ubBits(magnitude) + 1;
}

void BitWriter::ub(uint32_t value, unsigned bits)
{
    if (bits > 32 || (bits < 32 && value >> bits))
        throw std::invalid_argument(
            "value " + std::to_string(value) + " does not fit in " + std::to_string(bits) + " bits");
    while (bits) {
        // Each new byte starts as zero, so the bits below are only ORed in.
        if (bitPos_ == 0)
            data_.push_back(0);
        unsigned take = std::min(bits, 8 - bitPos_);
        uint32_t chunk = (value >> (bits - take)) & ((1u << take) - 1);
        data_.back() |= static_cast<uint8_t>(chunk << (8 - bitPos_ - take));
        bits -= take;
        bitPos_ = (bitPos_ + take) % 8;
    }
}

void BitWriter::sb(int32_t value, unsigned bits)
{
    if (sbBits(value) > bits)
        throw std::invalid_argument(
            "value " + std::to_string(value) + " does not fit in " + std::to_string(bits) + " signed bits");
    uint32_t raw = static_cast<uint32_t>(value);
    // Keeps only the field's low bits, so ub's range check passes: -3 in 3 bits is written as 101.
    ub(bits < 32 ? raw & ((1u << bits) - 1) : raw, bits);
}

void BitWriter::align()
{
    bitPos_ = 0;
}

void BitWriter::u8(uint8_t value)
{
    align();
    data_.push_back(value);
}

void BitWriter::u16(uint16_t value)
{
    u8(static_cast<uint8_t>(value));
    u8(static_cast<uint8_t>(value >> 8));
}

void BitWriter::u32(uint32_t value)
{
    for (int i = 0; i < 4; ++i)
        u8(static_cast<uint8_t>(value >> (8 * i)));
}

void BitWriter::encodedU32(uint32_t value)
{
    // Runs at least once, so 0 is written as one byte; 300 becomes 0xAC 0x02.
    do {
        uint8_t byte = value & 0x7F;
        value >>= 7;
        u8(value ? byte | 0x80 : byte);
    } while (value);
}

void BitWriter::f32(float value)
{
    uint32_t bits;
    std::memcpy(&bits, &value, sizeof bits);
    u32(bits);
}

void BitWriter::string(const std::string& value)
{
    // BitReader::string stops at the first null, so such a string could not be read back.
    if (value.find('\0') != std::string::npos)
        throw std::invalid_argument("string holds a null byte");
    align();
    data_.insert(data_.end(), value.begin(), value.end());
    data_.push_back(0);
}

void BitWriter::bytes(std::span<const uint8_t> data)
{
    align();
    data_.insert(data_.end(), data.begin(), data.end());
}

} // namespace swf
