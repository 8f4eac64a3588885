/*
 * Gives litehtml a replacement list item: standardElement returns a ListItem for "li" tags and
 * null for every other tag. On its first render, a ListItem computes its number from the parent's
 * start attribute plus the li siblings before it. It falls back to decimal when that number lies
 * outside its counter style's range, and stores the number in the list_index attribute before
 * litehtml's own render runs.
 */
#include "banner/StandardElements.h"

#include "banner/HtmlInteger.h"

#include <algorithm>
#include <cstring>
#include <limits>
#include <string>

namespace banner {

namespace {

// Numbered as a browser numbers it: from the list's `start`, one more for
// each item before it, in decimal when the number is outside what the
// item's counter style can write.
class ListItem final : public litehtml::html_tag {
public:
    using html_tag::html_tag;

    int render(int x, int y, int maxWidth, bool secondPass) override
    {
        // Numbered only once, since render can run more than once. Styles before armenian in
        // litehtml's enumeration are left to litehtml.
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
        // A missing or unreadable start gives 1.
        long long index = htmlInteger(list->get_attr("start", "")).value_or(1);
        for (int i = 0, n = int(list->get_children_count()); i < n; ++i) {
            auto item = list->get_child(i);
            if (item.get() == this)
                break;
            // Only li siblings count: with start="3" and two li before this one, the index is 5.
            if (item->get_tagName() && std::strcmp(item->get_tagName(), "li") == 0)
                ++index;
        }
        // Clamped to int because htmlInteger may give up to ±10^12, plus the item count.
        index
            = std::clamp<long long>(index, std::numeric_limits<int>::min(), std::numeric_limits<int>::max());
        // A start of -5 under lower-roman is outside 1 to 3999, so it is shown in decimal as -5.
        if (!inRange(index))
            m_list_style_type = litehtml::list_style_type_decimal;
        // Written before html_tag::render runs, which follows at once in render.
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
    if (std::strcmp(tag, "li") == 0)
        return std::make_shared<ListItem>(document);
    return nullptr;
}

} // namespace banner
