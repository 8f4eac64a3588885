/*
 * Converts the HTML subset of authored text to plain text, and wraps an edit-text definition as a
 * display object whose script-visible `text` member reads and writes text_. HTML is decoded only
 * once, in the constructor; setText stores its argument as given and marks the display changed.
 * Hit tests use the definition's fixed bounds, not the text.
 */
#include "runtime/TextField.h"

#include "swf/Utf8.h"

#include <algorithm>
#include <cstdlib>

namespace rt {

std::string plainTextFromHtml(const std::string& html)
{
    std::string out;
    // The first <p> adds nothing; each later one adds '\r' first, so "<p>a</p><p>b</p>" gives
    // "a\rb".
    bool paragraphOpen = false;
    for (size_t i = 0; i < html.size();) {
        char c = html[i];
        if (c == '<') {
            size_t end = html.find('>', i);
            // An unclosed '<' drops the rest of the input.
            if (end == std::string::npos)
                break;
            std::string tag = html.substr(i + 1, end - i - 1);
            for (auto& ch : tag)
                ch = char(std::tolower(static_cast<unsigned char>(ch)));
            // Matches "p" alone or with attributes, but not "pre"; closing tags such as "/p" add
            // nothing.
            if (tag.rfind("p", 0) == 0 && (tag.size() == 1 || tag[1] == ' ')) {
                if (paragraphOpen)
                    out += '\r';
                paragraphOpen = true;
            } else if (tag == "br" || tag == "br/" || tag == "br /") {
                out += '\r';
            }
            i = end + 1;
        } else if (c == '&') {
            size_t end = html.find(';', i);
            // Without a ';' the entity is empty and matches nothing, so the '&' is kept as a
            // character.
            std::string entity = end == std::string::npos ? "" : html.substr(i + 1, end - i - 1);
            static const std::pair<const char*, char> named[]
                = { { "amp", '&' }, { "lt", '<' }, { "gt", '>' }, { "quot", '"' }, { "apos", '\'' } };
            bool done = false;
            for (auto [name, ch] : named)
                if (entity == name) {
                    out += ch;
                    done = true;
                }
            if (!done && entity.size() > 1 && entity[0] == '#') {
                bool hex = entity[1] == 'x' || entity[1] == 'X';
                // Hex after "#x" or "#X", decimal after "#": "&#65;" and "&#x41;" both give code
                // 65.
                unsigned long code = std::strtoul(entity.c_str() + (hex ? 2 : 1), nullptr, hex ? 16 : 10);
                // Past the last code point, whatever the digits: no wrap-around into a real one.
                swf::appendUtf8(out, char32_t(std::min<unsigned long>(code, 0x110000)));
                done = true;
            }
            if (done) {
                i = end + 1;
            } else {
                out += c;
                ++i;
            }
        } else {
            out += c;
            ++i;
        }
    }
    return out;
}

TextField::TextField(const swf::DefineEditText& definition)
    : definition_(&definition)
{
    mouseEnabled = !definition.wasStatic;
    if (definition.initialText)
        text_ = definition.html ? plainTextFromHtml(*definition.initialText) : *definition.initialText;
}

void TextField::setText(std::string text)
{
    text_ = std::move(text);
    markDisplayChanged();
}

bool TextField::hitTestLocal(double x, double y) const
{
    // Bounds are in twips; scaling by s puts them in the pixel units of x and y, with the edges
    // counting as hits.
    const double s = 1.0 / swf::kTwipsPerPixel;
    const auto& b = definition_->bounds;
    return x >= b.xMin * s && x <= b.xMax * s && y >= b.yMin * s && y <= b.yMax * s;
}

Value TextField::getMember(std::string_view name)
{
    if (name == "text")
        return text_;
    return InteractiveObject::getMember(name);
}

void TextField::setMember(std::string_view name, const Value& value)
{
    if (name == "text")
        return setText(value.toString());
    InteractiveObject::setMember(name, value);
}

bool TextField::hasMember(std::string_view name) const
{
    return name == "text" || InteractiveObject::hasMember(name);
}

} // namespace rt
