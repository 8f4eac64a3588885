/*
 * Reads fields straight from the span, keeping one cursor as a byte index plus the bits already
 * taken from that byte, so bit fields and aligned fields share it. Bit reads continue inside the
 * current byte; aligned reads, strings, byte runs and seeks drop any partly read byte and record
 * where the field starts, so fail can report that file offset. window gives a child reader whose
 * offsets still count from the file's start.
 */
#include "swf/BitReader.h"

#include <algorithm>
#include <cstring>

namespace swf {

BitReader::BitReader(std::span<const uint8_t> bytes, size_t fileOffset, std::string context)
    : bytes_(bytes)
    , fileOffset_(fileOffset)
    , context_(std::move(context))
{
}

void BitReader::fail(const std::string& what) const
{
    throw ParseError(context_ + ": " + what + " at byte " + std::to_string(fileOffset()));
}

void BitReader::need(size_t count) const
{
    if (count > remaining())
        fail("unexpected end of data (" + std::to_string(count) + " bytes needed, "
            + std::to_string(remaining()) + " left)");
}

size_t BitReader::remaining() const
{
    return bytes_.size() - position();
}

size_t BitReader::position() const
{
    // A partly read byte counts as used: after 3 bits of byte 4, the next aligned read starts at
    // byte 5, and remaining leaves byte 4 out.
    return pos_ + (bitPos_ ? 1 : 0);
}

void BitReader::align()
{
    if (bitPos_) {
        bitPos_ = 0;
        ++pos_;
    }
}

void BitReader::alignAndMark()
{
    align();
    fieldStart_ = pos_;
}

uint32_t BitReader::ub(unsigned bits)
{
    fieldStart_ = pos_;
    if (bits > 32)
        fail("bit field of " + std::to_string(bits) + " bits");
    // Counts bits from the current bit, so a field may end exactly on the window's last bit.
    size_t bitsLeft = (bytes_.size() - pos_) * 8 - bitPos_;
    if (bits > bitsLeft)
        fail("bit field runs past the end of the data");
    uint64_t value = 0;
    while (bits) {
        // Takes as many bits as the current byte still holds, highest first: with bitPos_ 5, a
        // 6-bit field takes 3 bits here and 3 from the next byte.
        unsigned take = std::min(bits, 8 - bitPos_);
        unsigned shift = 8 - bitPos_ - take;
        uint32_t chunk = (bytes_[pos_] >> shift) & ((1u << take) - 1);
        value = (value << take) | chunk;
        bits -= take;
        bitPos_ += take;
        if (bitPos_ == 8) {
            bitPos_ = 0;
            ++pos_;
        }
    }
    return static_cast<uint32_t>(value);
}

int32_t BitReader::sb(unsigned bits)
{
    uint32_t value = ub(bits);
    // Sign-extends from the field's top bit: the 3 bits 101 read as 5 and become -3. A 32-bit
    // field already fills the word.
    if (bits > 0 && bits < 32 && (value >> (bits - 1)) & 1)
        value |= ~((1u << bits) - 1);
    return static_cast<int32_t>(value);
}

uint8_t BitReader::u8()
{
    alignAndMark();
    need(1);
    return bytes_[pos_++];
}

uint16_t BitReader::u16()
{
    alignAndMark();
    need(2);
    // Little-endian: the bytes 0x34 0x12 give 0x1234.
    uint16_t value = static_cast<uint16_t>(bytes_[pos_] | bytes_[pos_ + 1] << 8);
    pos_ += 2;
    return value;
}

uint32_t BitReader::u32()
{
    alignAndMark();
    need(4);
    uint32_t value = 0;
    for (int i = 3; i >= 0; --i)
        value = value << 8 | bytes_[pos_ + i];
    pos_ += 4;
    return value;
}

int16_t BitReader::s16()
{
    return static_cast<int16_t>(u16());
}

uint32_t BitReader::encodedU32()
{
    uint32_t value = 0;
    // Seven bits a byte, lowest group first, continuing while the high bit is set: 0xAC 0x02 give
    // 44 + 2 * 128 = 300.
    for (int i = 0; i < 5; ++i) {
        uint8_t byte = u8();
        value |= static_cast<uint32_t>(byte & 0x7F) << (7 * i);
        if (!(byte & 0x80))
            return value;
    }
    fail("EncodedU32 longer than 5 bytes");
}

float BitReader::f32()
{
    uint32_t bits = u32();
    float value;
    std::memcpy(&value, &bits, sizeof value);
    return value;
}

std::string BitReader::string()
{
    alignAndMark();
    auto begin = bytes_.begin() + static_cast<std::ptrdiff_t>(pos_);
    auto end = std::find(begin, bytes_.end(), uint8_t { 0 });
    if (end == bytes_.end())
        fail("unterminated string");
    std::string value(begin, end);
    pos_ += value.size() + 1;
    return value;
}

std::span<const uint8_t> BitReader::bytes(size_t count)
{
    alignAndMark();
    need(count);
    auto value = bytes_.subspan(pos_, count);
    pos_ += count;
    return value;
}

void BitReader::seek(size_t position)
{
    // Only forward moves within the window pass; the window's end is itself a valid target.
    if (position < this->position() || position > bytes_.size())
        fail("offset " + std::to_string(position) + " out of range");
    pos_ = fieldStart_ = position;
    bitPos_ = 0;
}

BitReader BitReader::window(size_t from, size_t to) const
{
    if (from > to || to > bytes_.size())
        fail("range " + std::to_string(from) + " to " + std::to_string(to) + " out of range");
    return BitReader(bytes_.subspan(from, to - from), fileOffset_ + from, context_);
}

void BitReader::expectEnd()
{
    // Aligns first, so padding bits in a final partial byte do not count as unread.
    alignAndMark();
    if (!atEnd())
        fail(std::to_string(remaining()) + " unexpected bytes at the end");
}

} // namespace swf
