/*
 * Decodes and encodes UTF-8 one scalar value at a time. decodeUtf8At checks the lead byte, the
 * continuation bytes and the decoded value, and decodeUtf8 walks a whole text with it, putting in
 * U+FFFD byte by byte where that fails. appendUtf8 writes each value back in its shortest form.
 */
#include "swf/Utf8.h"

namespace swf {

namespace {

bool isSurrogate(char32_t code)
{
    return code >= 0xD800 && code <= 0xDFFF;
}

} // namespace

std::optional<Utf8Character> decodeUtf8At(std::string_view text, size_t at)
{
    if (at >= text.size())
        return std::nullopt;
    const auto lead = static_cast<unsigned char>(text[at]);
    // The smallest value each length may carry: anything less is an overlong form.
    size_t length;
    char32_t least;
    if (lead < 0x80)
        return Utf8Character { lead, 1 };
    // The lead byte patterns 110xxxxx, 1110xxxx and 11110xxx give lengths 2, 3 and 4; a
    // continuation byte (10xxxxxx) or a byte from 0xF8 up reaches the else and fails.
    if (lead >> 5 == 0x6)
        length = 2, least = 0x80;
    else if (lead >> 4 == 0xE)
        length = 3, least = 0x800;
    else if (lead >> 3 == 0x1E)
        length = 4, least = 0x10000;
    else
        return std::nullopt;
    // This cannot underflow, because at < size was checked above.
    if (text.size() - at < length)
        return std::nullopt;
    // 0x7F >> length is the lead byte's payload mask: 0x1F for length 2, 0x0F for 3, 0x07 for 4.
    char32_t code = lead & (0x7F >> length);
    for (size_t k = 1; k < length; ++k) {
        const auto next = static_cast<unsigned char>(text[at + k]);
        if (next >> 6 != 0x2)
            return std::nullopt;
        code = code << 6 | (next & 0x3F);
    }
    // For example, C0 80 decodes to 0, which is below least (0x80), so the overlong NUL is
    // refused; F4 90 80 80 decodes to 0x110000 and is refused as past the maximum.
    if (code < least || code > 0x10FFFF || isSurrogate(code))
        return std::nullopt;
    return Utf8Character { code, length };
}

std::u32string decodeUtf8(std::string_view text)
{
    std::u32string out;
    for (size_t i = 0; i < text.size();) {
        if (std::optional<Utf8Character> c = decodeUtf8At(text, i)) {
            out += c->code;
            i += c->length;
        } else {
            out += kReplacementCharacter;
            // Moving on by only one byte means E2 82 followed by 'A' gives two U+FFFD (one for E2,
            // one for the stray 82) and then 'A'.
            ++i;
        }
    }
    return out;
}

void appendUtf8(std::string& out, char32_t code)
{
    // The value is replaced before the length branches, so a replaced value is written through the
    // three-byte branch like any other BMP character.
    if (code > 0x10FFFF || isSurrogate(code))
        code = kReplacementCharacter;
    if (code < 0x80) {
        out += char(code);
    } else if (code < 0x800) {
        out += char(0xC0 | (code >> 6));
        out += char(0x80 | (code & 0x3F));
    } else if (code < 0x10000) {
        out += char(0xE0 | (code >> 12));
        out += char(0x80 | ((code >> 6) & 0x3F));
        out += char(0x80 | (code & 0x3F));
    } else {
        out += char(0xF0 | (code >> 18));
        out += char(0x80 | ((code >> 12) & 0x3F));
        out += char(0x80 | ((code >> 6) & 0x3F));
        out += char(0x80 | (code & 0x3F));
    }
}

} // namespace swf
