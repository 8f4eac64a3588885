#pragma once

// Elements that litehtml reads differently from the HTML standard, made
// here so they read as a browser reads them (CairoContainer::create_element):
// a list item numbered outside its counter style's range (roman: 1 to 3999,
// alphabetic: from 1) is numbered in decimal. Cells' spans are set right in
// the page's text before litehtml reads it (TableSpans.h).

#include <litehtml/litehtml.h>

#include <memory>

namespace banner {

// The element for `tag`, or null when litehtml's own is right.
std::shared_ptr<litehtml::element> standardElement(
    const litehtml::tchar_t* tag, const std::shared_ptr<litehtml::document>& document);

} // namespace banner
