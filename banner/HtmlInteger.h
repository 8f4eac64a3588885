#pragma once

// Whole numbers in attributes, read as HTML reads them.

#include <optional>
#include <string_view>

namespace banner {

// The leading whole number of an attribute's value: white space, an optional
// sign, digits; none when there are no digits. Saturates at ±10^12, far
// beyond any range such a number is clamped to.
std::optional<long long> htmlInteger(std::string_view text);

} // namespace banner
