/*
 * Turns a parsed text field into the edit-text record and its text-rendering settings.
 * compileEditText copies the field's geometry, flags and font, converting pixels to twips. It
 * builds the initial text either as plain lines or as HTML paragraphs, using the helpers in the
 * anonymous namespace.
 */
#include "tools/moviec/CompilerTexts.h"

#include "tools/moviec/CompilerUnits.h"

#include <cstdio>

namespace moviec {

namespace {

// Replaces the four characters &, <, > and " with entities, so 'a<b' becomes 'a&lt;b'; every other
// byte, UTF-8 included, passes through unchanged.
std::string escaped(const std::string& text)
{
    std::string out;
    for (char c : text) {
        switch (c) {
        case '&':
            out += "&amp;";
            break;
        case '<':
            out += "&lt;";
            break;
        case '>':
            out += "&gt;";
            break;
        case '"':
            out += "&quot;";
            break;
        default:
            out += c;
        }
    }
    return out;
}

const char* alignName(swf::TextAlign align)
{
    switch (align) {
    case swf::TextAlign::Left:
        return "left";
    case swf::TextAlign::Right:
        return "right";
    case swf::TextAlign::Center:
        return "center";
    case swf::TextAlign::Justify:
        return "justify";
    }
    return "left";
}

// %g keeps six significant digits and drops trailing zeros: 12.0 gives "12" and 12.5 gives "12.5".
std::string number(double value)
{
    char buffer[32];
    std::snprintf(buffer, sizeof buffer, "%g", value);
    return buffer;
}

std::string hexColor(swf::RGBA color)
{
    // Seven characters plus the terminator fit exactly; alpha is left out of the colour attribute.
    char buffer[8];
    std::snprintf(buffer, sizeof buffer, "#%02x%02x%02x", color.r, color.g, color.b);
    return buffer;
}

// Each line becomes its own paragraph with the same attributes; a line marked as a link is wrapped
// in an anchor to shopUrl inside the font tag.
std::string html(const TextDef& text, const std::string& face, const std::string& shopUrl)
{
    std::string out;
    for (const TextLine& line : text.lines) {
        std::string content = escaped(line.text);
        if (line.link)
            content = "<a href=\"" + escaped(shopUrl) + "\">" + content + "</a>";
        out += std::string("<p align=\"") + alignName(text.align) + "\"><font face=\"" + escaped(face)
            + "\" size=\"" + number(text.size) + "\" color=\"" + hexColor(text.color)
            + "\" letterSpacing=\"0\" kerning=\"1\">" + content + "</font></p>";
    }
    return out;
}

std::string plain(const TextDef& text)
{
    std::string out;
    // Every line, the last included, ends in a carriage return: lines "a" and "b" give "a\rb\r".
    for (const TextLine& line : text.lines)
        out += line.text + "\r";
    return out;
}

} // namespace

swf::DefineEditText compileEditText(const TextDef& text, const std::string& face, const std::string& shopUrl)
{
    return swf::DefineEditText {
        .id = text.id,
        .bounds = { twips(text.x.from), twips(text.x.to), twips(text.y.from), twips(text.y.to) },
        .wordWrap = text.wordWrap,
        .multiline = text.multiline,
        .readOnly = text.readOnly,
        .noSelect = text.noSelect,
        .wasStatic = text.wasStatic,
        .html = text.html,
        .useOutlines = text.useOutlines,
        .fontId = text.fontId,
        .fontHeight = static_cast<uint16_t>(twips(text.size)),
        .color = text.color,
        .layout = swf::DefineEditText::Layout { .align = text.align,
            .leading = static_cast<int16_t>(twips(text.leading)) },
        .initialText = text.html ? html(text, face, shopUrl) : plain(text),
    };
}

swf::CSMTextSettings compileTextSettings(const TextDef& text)
{
    constexpr uint8_t kAdvancedAntiAliasing = 1, kPixelGrid = 1, kSubpixelGrid = 2;
    return { .textId = text.id,
        .useFlashType = kAdvancedAntiAliasing,
        .gridFit = text.pixelGrid ? kPixelGrid : kSubpixelGrid };
}

} // namespace moviec
