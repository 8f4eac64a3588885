/*
 * Reads a leading integer the HTML way: skips whitespace, takes an optional sign and digits, and
 * ignores any trailing text.
 */
#include "banner/HtmlInteger.h"

#include <algorithm>

namespace banner {

std::optional<long long> htmlInteger(std::string_view s)
{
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
        // Clamping at 10^12 keeps value * 10 from overflowing. "-42px" gives -42.
        value = std::min(value * 10 + (s[i] - '0'), 1'000'000'000'000LL);
    }
    if (!digits)
        return std::nullopt;
    return negative ? -value : value;
}

} // namespace banner
