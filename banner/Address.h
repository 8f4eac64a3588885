#pragma once

// Addresses met inside a page.

#include <optional>
#include <string>

namespace banner {

// `reference` (an href or src) made absolute against `base`. An address
// that is absolute already comes back as written, apart from surrounding
// white space, so the game sees exactly what the page links to. None when
// it cannot be resolved.
std::optional<std::string> resolveAddress(const std::string& base, const std::string& reference);

} // namespace banner
