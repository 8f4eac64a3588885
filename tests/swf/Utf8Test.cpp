// The one UTF-8 codec behind the movie's strings, the runtime's text fields,
// the renderer's layout and the movie compiler's fonts.

#include "swf/Utf8.h"

#include <gtest/gtest.h>

namespace {

// Cases whose names start with a fault show one U+FFFD per byte of the bad sequence: three bytes
// of an overlong form give three replacements, and a truncated lead plus one continuation gives
// two.
TEST(Utf8Test, DecodesWellFormedTextAndReplacesEachBadByte)
{
    struct Case {
        const char* name;
        std::string text;
        std::u32string decoded;
    };
    const Case cases[] = {
        { "ascii", "Ab 1", U"Ab 1" },
        { "two bytes", "\xD0\x9D\xD0\xB5\xD1\x82", U"\u041D\u0435\u0442" },
        { "three bytes", "\xE2\x82\xAC", U"\u20AC" },
        { "four bytes", "\xF0\x9F\x98\x80", U"\U0001F600" },
        { "edges of each length",
            "\x7F\xC2\x80\xDF\xBF\xE0\xA0\x80\xEF\xBF\xBF\xF0\x90\x80\x80\xF4\x8F\xBF\xBF",
            U"\x7F\u0080\u07FF\u0800\uFFFF\U00010000\U0010FFFF" },
        { "stray continuation byte", "a\x80z", U"a\uFFFDz" },
        { "cut short at the end", "a\xE2\x82", U"a\uFFFD\uFFFD" },
        { "cut short by another lead",
            "\xE2\x82"
            "A",
            U"\uFFFD\uFFFDA" },
        { "overlong two bytes", "\xC0\xAF", U"\uFFFD\uFFFD" },
        { "overlong three bytes", "\xE0\x80\xAF", U"\uFFFD\uFFFD\uFFFD" },
        { "overlong four bytes", "\xF0\x8F\xBF\xBF", U"\uFFFD\uFFFD\uFFFD\uFFFD" },
        { "surrogate", "\xED\xA0\x80", U"\uFFFD\uFFFD\uFFFD" },
        { "past U+10FFFF", "\xF4\x90\x80\x80", U"\uFFFD\uFFFD\uFFFD\uFFFD" },
        { "never a lead byte", "\xF8\x88\x80\x80\x80\xFF", U"\uFFFD\uFFFD\uFFFD\uFFFD\uFFFD\uFFFD" },
        { "empty", "", U"" },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(swf::decodeUtf8(c.text), c.decoded);
        // decodeUtf8At is expected to give nothing for a bad sequence at the offset or an empty
        // text; the && keeps decoded[0] from being read when the case is empty.
        EXPECT_EQ(swf::decodeUtf8At(c.text, 0).has_value(), !c.text.empty() && c.decoded[0] != U'\uFFFD');
    }
    // Starting at offset 1 decodes the three-byte sequence after 'a', and the reported length
    // counts the bytes it used.
    EXPECT_EQ(swf::decodeUtf8At("a\xE2\x82\xAC", 1)->length, 3u);
    // An offset equal to the text's size is past the end and gives nothing.
    EXPECT_FALSE(swf::decodeUtf8At("a", 1));
}

TEST(Utf8Test, EncodesEveryScalarValueAndReplacesTheRest)
{
    struct Case {
        char32_t code;
        std::string encoded;
    };
    // Surrogates and values above U+10FFFF are each expected to give the same three bytes as one
    // another.
    const Case cases[] = {
        { U'A', "A" },
        { 0x7F, "\x7F" },
        { 0x80, "\xC2\x80" },
        { 0x7FF, "\xDF\xBF" },
        { 0x800, "\xE0\xA0\x80" },
        { 0xFFFF, "\xEF\xBF\xBF" },
        { 0x10000, "\xF0\x90\x80\x80" },
        { 0x10FFFF, "\xF4\x8F\xBF\xBF" },
        { 0xD800, "\xEF\xBF\xBD" },
        { 0xDFFF, "\xEF\xBF\xBD" },
        { 0x110000, "\xEF\xBF\xBD" },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(unsigned(c.code));
        // Starting from "x" checks that appendUtf8 adds after what is already there.
        std::string out = "x";
        swf::appendUtf8(out, c.code);
        EXPECT_EQ(out, "x" + c.encoded);
    }
    // Every scalar value makes the round trip.
    for (char32_t code = 0; code <= 0x10FFFF; code += code < 0x20000 ? 1 : 0x3F) {
        // Surrogates are not scalar values and encode as a replacement, so they cannot come back
        // as themselves; from 0x20000 on, the loop samples every 63rd code.
        if (code >= 0xD800 && code <= 0xDFFF)
            continue;
        std::string out;
        swf::appendUtf8(out, code);
        // ASSERT ends the loop at the first failing code instead of reporting thousands.
        ASSERT_EQ(swf::decodeUtf8(out), std::u32string(1, code)) << unsigned(code);
    }
}

} // namespace
