#pragma once

// The style every page starts from, as a browser's default style sheet
// gives it: which elements are blocks, the margins of headings and
// paragraphs, how links look, what is never shown.

namespace banner {

extern const char* const kDefaultStyle;

} // namespace banner
