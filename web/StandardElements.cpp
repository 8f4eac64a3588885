/*
 * Gives litehtml its own table cell and list item elements. Cells clamp their colspan and rowspan
 * to bounded ranges before litehtml reads them. List items work out their own number from the
 * list's start and their li siblings, and fall back to decimal when their counter style cannot
 * write that number. Any other tag, or none, gets null.
 */
#include "web/StandardElements.h"

#include <litehtml/el_td.h>

#include <algorithm>
#include <charconv>
#include <cstring>
#include <limits>
#include <optional>
#include <string>

namespace web {

namespace {

// The leading whole number of an attribute, as HTML parses one: white space,
// an optional sign, digits; none when there are no digits. Saturates far
// beyond any range it is clamped to.
std::optional<long long> integerOf(const char* text)
{
    std::string_view s(text ? text : "");
    size_t i = s.find_first_not_of(" \t\n\f\r");
    if (i == std::string_view::npos)
        return std::nullopt;
    bool negative = s[i] == '-';
    if (s[i] == '-' || s[i] == '+')
        ++i;
    long long value = 0;
    bool digits = false;
    for (; i < s.size() && s[i] >= '0' && s[i] <= '9'; ++i) {
        digits = true;
        // The value is clamped after every digit, so a long run of digits cannot overflow; for
        // example, "99999999999999" gives 1'000'000'000'000.
        value = std::min(value * 10 + (s[i] - '0'), 1'000'000'000'000LL);
    }
    if (!digits)
        return std::nullopt;
    return negative ? -value : value;
}

class Cell final : public litehtml::el_td {
public:
    using el_td::el_td;

    void set_attr(const litehtml::tchar_t* name, const litehtml::tchar_t* value) override
    {
        if (name && std::strcmp(name, "colspan") == 0) {
            // A missing or unreadable span counts as 1; for example, colspan="0" becomes 1 and
            // colspan="5000" becomes 1000.
            auto span = integerOf(value).value_or(1);
            el_td::set_attr(name, std::to_string(span < 1 ? 1 : std::min(span, 1000LL)).c_str());
        } else if (name && std::strcmp(name, "rowspan") == 0) {
            auto span = integerOf(value).value_or(1);
            // Here 0 is kept and negatives become 0; for example, rowspan="-3" becomes 0 and
            // rowspan="70000" becomes 65534.
            el_td::set_attr(name, std::to_string(std::clamp(span, 0LL, 65534LL)).c_str());
        } else {
            el_td::set_attr(name, value);
        }
    }
};

// Numbered as a browser numbers it: from the list's `start`, one more for
// each item before it, in decimal when the number is outside what the
// item's counter style can write.
class ListItem final : public litehtml::html_tag {
public:
    using html_tag::html_tag;

    int render(int x, int y, int maxWidth, bool secondPass) override
    {
        // The item is numbered once, on its first render, and only for list style types at or
        // after armenian in litehtml's enumeration; later passes keep that number.
        if (!numbered_ && m_list_style_type >= litehtml::list_style_type_armenian) {
            numbered_ = true;
            number();
        }
        return html_tag::render(x, y, maxWidth, secondPass);
    }

private:
    void number()
    {
        auto list = parent();
        if (!list)
            return;
        // For example, <ol start="5"> with two li before this item gives 7; other children between
        // them do not count.
        long long index = integerOf(list->get_attr("start")).value_or(1);
        for (int i = 0, n = int(list->get_children_count()); i < n; ++i) {
            auto item = list->get_child(i);
            if (item.get() == this)
                break;
            if (item->get_tagName() && std::strcmp(item->get_tagName(), "li") == 0)
                ++index;
        }
        index
            = std::clamp<long long>(index, std::numeric_limits<int>::min(), std::numeric_limits<int>::max());
        // A number the style cannot write, such as 0 in roman, switches this item to decimal.
        if (!inRange(index))
            m_list_style_type = litehtml::list_style_type_decimal;
        // The number reaches litehtml as text in the list_index attribute.
        set_attr("list_index", std::to_string(index).c_str());
    }

    bool inRange(long long index) const
    {
        switch (m_list_style_type) {
        case litehtml::list_style_type_lower_roman:
        case litehtml::list_style_type_upper_roman:
            return index >= 1 && index <= 3999;
        case litehtml::list_style_type_lower_alpha:
        case litehtml::list_style_type_upper_alpha:
        case litehtml::list_style_type_lower_latin:
        case litehtml::list_style_type_upper_latin:
        case litehtml::list_style_type_lower_greek:
            return index >= 1;
        default:
            return true;
        }
    }

    bool numbered_ = false;
};

} // namespace

std::shared_ptr<litehtml::element> standardElement(
    const litehtml::tchar_t* tag, const std::shared_ptr<litehtml::document>& document)
{
    if (!tag)
        return nullptr;
    if (std::strcmp(tag, "td") == 0 || std::strcmp(tag, "th") == 0)
        return std::make_shared<Cell>(document);
    if (std::strcmp(tag, "li") == 0)
        return std::make_shared<ListItem>(document);
    return nullptr;
}

} // namespace web
