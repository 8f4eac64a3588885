#pragma once

// Which addresses the game may hand to the system browser.

#include <string_view>

namespace rt {

// True for an absolute http or https address with a host (any letter case in
// the scheme), and nothing a URL opener could read as something else: no
// leading "-" (an option), no spaces or control characters (which split or
// hide parts of a command line or a log line).
bool isBrowserAddress(std::string_view address);

} // namespace rt
