#pragma once

// Row and column spans as a browser reads them, written into a page's text
// before litehtml parses it. A cell's `colspan` is 1 to 1000, its `rowspan`
// 1 to the rows left in its table section (0: all of them, up to 65534),
// and the spans of any other element count for nothing.
//
// litehtml lays out as a cell whatever the style makes one, and reads the
// spans of each with atoi, as they are. A cell spanning no row ends on the
// row before its own: once another cell of its table spans several rows,
// the height it needs is added to that row, which for the first row lies
// in front of the table's rows, and the heap is corrupt. A cell spanning no
// column is sized from the column before its first. Each column a cell
// spans is a cell in every row of the table's grid, whatever it holds.

#include <optional>
#include <string>

namespace banner {

struct SpannedPage {
    std::string html;
    // Columns that the cells' spans add to their tables beyond the cells
    // themselves: each costs the layout as much as a cell in every row.
    size_t spannedColumns = 0;
};

// `html` with each span attribute written as its value is read, parsed by
// the same parser litehtml uses. None when the parser places an attribute
// where its text is not (no page known does).
std::optional<SpannedPage> withStandardSpans(const std::string& html);

} // namespace banner
