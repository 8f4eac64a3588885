/*
 * Tests the SWF bit reader and writer together. Fields written by each method must read back
 * unchanged, and the writer's byte layout is checked against fixed bytes. It also checks the
 * writer's fewest-bits counts and its range checks. Each kind of read past the end must raise a
 * ParseError naming the context and the byte. readerOf starts each reader at offset 100 under the
 * name Test, so reported offsets are 100 plus the position in the data.
 */
#include "swf/BitReader.h"
#include "swf/BitWriter.h"

#include <gtest/gtest.h>

#include <functional>

namespace {

swf::BitReader readerOf(const std::vector<uint8_t>& bytes)
{
    // The base offset of 100 makes the byte numbers in messages distinguishable from plain
    // positions.
    return swf::BitReader(bytes, 100, "Test");
}

TEST(BitStream, FieldsComeBackAsWritten)
{
    swf::BitWriter w;
    w.ub(5, 3);
    w.sb(-1, 1);
    w.sb(-65536, 17);
    w.fb(0x7FFFFFFF, 32);
    w.ub(0xFFFFFFFF, 32);
    // A zero-width field writes nothing, and sb(0) reads back as 0.
    w.ub(0, 0);
    w.u16(0xBEEF); // aligns first
    w.u32(0x01020304);
    w.s16(-2);
    // The values sit at the edges of EncodedU32's 7-bit groups. 127/128 and 16383/16384 are where
    // one byte becomes two and two become three, and 0xFFFFFFFF takes the longest form.
    for (uint32_t v : { 0u, 127u, 128u, 16383u, 16384u, 0xFFFFFFFFu })
        w.encodedU32(v);
    w.string("Рекорд:");
    w.f32(-0.5f);
    w.float16Bits(0x3C00);

    auto bytes = w.data();
    auto r = readerOf(bytes);
    EXPECT_EQ(r.ub(3), 5u);
    EXPECT_EQ(r.sb(1), -1);
    EXPECT_EQ(r.sb(17), -65536);
    EXPECT_EQ(r.fb(32), 0x7FFFFFFF);
    EXPECT_EQ(r.ub(32), 0xFFFFFFFFu);
    EXPECT_EQ(r.sb(0), 0);
    EXPECT_EQ(r.u16(), 0xBEEF);
    EXPECT_EQ(r.u32(), 0x01020304u);
    EXPECT_EQ(r.s16(), -2);
    for (uint32_t v : { 0u, 127u, 128u, 16383u, 16384u, 0xFFFFFFFFu })
        EXPECT_EQ(r.encodedU32(), v);
    EXPECT_EQ(r.string(), "Рекорд:");
    EXPECT_EQ(r.f32(), -0.5f);
    EXPECT_EQ(r.float16Bits(), 0x3C00);
    // The reader ending exactly at the end shows the writer added no stray padding.
    EXPECT_TRUE(r.atEnd());
}

TEST(BitStream, BitsAreMostSignificantFirstAndIntegersLittleEndian)
{
    swf::BitWriter w;
    w.ub(1, 1);
    w.sb(-2, 3); // 110
    w.u16(0x1234);
    w.encodedU32(300); // 0xAC 0x02
    // 1 then 110 fill the top four bits, giving 0xE0. u16 aligns, then writes low byte first: 0x34
    // 0x12. 300 is 0b100101100, so its low seven bits with the continuation bit make 0xAC,
    // followed by 0x02.
    EXPECT_EQ(w.data(), (std::vector<uint8_t> { 0xE0, 0x34, 0x12, 0xAC, 0x02 }));
}

TEST(BitStream, FewestBits)
{
    // ubBits(0) is 0 bits. sbBits counts a sign bit, so 1 needs 2 bits (01) while -1 needs 1.
    // -65536 and 65535 each need 17, and INT32_MIN needs all 32.
    EXPECT_EQ(swf::BitWriter::ubBits(0), 0u);
    EXPECT_EQ(swf::BitWriter::ubBits(1), 1u);
    EXPECT_EQ(swf::BitWriter::ubBits(255), 8u);
    EXPECT_EQ(swf::BitWriter::ubBits(256), 9u);
    EXPECT_EQ(swf::BitWriter::sbBits(0), 0u);
    EXPECT_EQ(swf::BitWriter::sbBits(-1), 1u);
    EXPECT_EQ(swf::BitWriter::sbBits(1), 2u);
    EXPECT_EQ(swf::BitWriter::sbBits(-65536), 17u);
    EXPECT_EQ(swf::BitWriter::sbBits(65535), 17u);
    EXPECT_EQ(swf::BitWriter::sbBits(INT32_MIN), 32u);
}

TEST(BitStream, WriterRefusesValuesWiderThanTheirField)
{
    swf::BitWriter w;
    // 8 needs 4 bits. A 3-bit signed field holds -4 to 3, so both 4 and -5 are refused. A string
    // with an embedded NUL cannot be written NUL-terminated.
    EXPECT_THROW(w.ub(8, 3), std::invalid_argument);
    EXPECT_THROW(w.sb(4, 3), std::invalid_argument);
    EXPECT_THROW(w.sb(-5, 3), std::invalid_argument);
    EXPECT_THROW(w.string(std::string("a\0b", 3)), std::invalid_argument);
}

TEST(BitStream, ReadsPastTheEndFailWithContextAndOffset)
{
    struct Case {
        std::vector<uint8_t> bytes;
        std::function<void(swf::BitReader&)> read;
        std::string message;
    };
    // After ub(1), u8 moves past the partly read byte, so the shortfall is reported at byte 101.
    // Six EncodedU32 bytes with the high bit set in the first five are refused for length.
    std::vector<Case> cases = {
        { { 0xFF }, [](auto& r) { r.ub(9); }, "Test: bit field runs past the end of the data at byte 100" },
        { { 0xFF }, [](auto& r) { r.ub(1), r.u8(); },
            "Test: unexpected end of data (1 bytes needed, 0 left) at byte 101" },
        { { 1, 2, 3 }, [](auto& r) { r.u32(); },
            "Test: unexpected end of data (4 bytes needed, 3 left) at byte 100" },
        { { 'a', 'b' }, [](auto& r) { r.string(); }, "Test: unterminated string at byte 100" },
        { { 0x80, 0x80, 0x80, 0x80, 0x80, 0 }, [](auto& r) { r.encodedU32(); },
            "Test: EncodedU32 longer than 5 bytes" },
        { { 1, 2 }, [](auto& r) { r.u8(), r.expectEnd(); },
            "Test: 1 unexpected bytes at the end at byte 101" },
        { { 1, 2 }, [](auto& r) { r.window(1, 3); }, "Test: range 1 to 3 out of range" },
    };
    for (const Case& c : cases) {
        auto r = readerOf(c.bytes);
        try {
            c.read(r);
            ADD_FAILURE() << "no error for " << c.message;
        } catch (const swf::ParseError& e) {
            // Messages are matched as substrings, so the full text may carry more context.
            EXPECT_NE(std::string(e.what()).find(c.message), std::string::npos) << e.what();
        }
    }
}

} // namespace
