// Cells' spans written into the page as a browser reads them, before
// litehtml lays the page out.

#include "banner/TableSpans.h"
#include "banner/PageBuilder.h"

#include <gtest/gtest.h>

namespace {

using namespace std::string_view_literals;

// One table case: the name becomes the test's name, `html` is fed in and `written` is the page
// expected back, byte for byte.
struct SpanCase {
    const char* name;
    std::string_view html;
    std::string_view written;
};

// Lets gtest print a failing case by its name rather than by its bytes.
void PrintTo(const SpanCase& c, std::ostream* os)
{
    *os << c.name;
}

class Spans : public testing::TestWithParam<SpanCase> { };

TEST_P(Spans, AreWrittenAsABrowserReadsThem)
{
    auto page = banner::withStandardSpans(std::string(GetParam().html));
    ASSERT_TRUE(page);
    EXPECT_EQ(page->html, GetParam().written);
}

// The name generator returns each case's name, so every name must be unique and usable as a test
// name.
INSTANTIATE_TEST_SUITE_P(Cells, Spans,
    testing::Values(SpanCase { "RowSpanZeroReachesTheEndOfItsSection",
                        "<table><tr><td rowspan=0>a<tr><tr><tbody><tr></table>",
                        R"(<table><tr><td rowspan="3">a<tr><tr><tbody><tr></table>)" },
        SpanCase { "RowSpanEndsWithItsSection", "<table><thead><tr><td rowspan='5'>h<tbody><tr><td>b</table>",
            R"(<table><thead><tr><td rowspan="1">h<tbody><tr><td>b</table>)" },
        SpanCase { "RowSpanWithinItsSectionIsKept", "<table><tr><th rowspan=\" +2px\">a<tr><tr></table>",
            R"(<table><tr><th rowspan="2">a<tr><tr></table>)" },
        SpanCase { "RowSpanNegativeMissingOrNotANumberIsOne",
            "<table><tr><td rowspan=-1><td ROWSPAN><td rowspan=x><tr></table>",
            R"(<table><tr><td rowspan="1"><td rowspan="1"><td rowspan="1"><tr></table>)" },
        SpanCase { "ColumnSpanIsOneToAThousand",
            "<table><tr><td colspan=0><td colspan=&#48;9><td colspan=\"5000\"/><td colspan=-3 x=1></table>",
            R"(<table><tr><td colspan="1"><td colspan="9"><td colspan="1000"/><td colspan="1" x=1></table>)" },
        SpanCase { "OtherElementsSpanNothing",
            "<div rowspan=0 colspan=9 style=display:table-cell>x</div><b rowspan=0><p>y</b>",
            R"(<div rowspan="1" colspan="1" style=display:table-cell>x</div><b rowspan="1"><p>y</b>)" },
        // litehtml reads a page up to its first NUL.
        SpanCase { "TextAfterANulIsLeftAsItIs", "<div colspan=0></div>\0<div colspan=0>"sv,
            "<div colspan=\"1\"></div>\0<div colspan=0>"sv }),
    [](const testing::TestParamInfo<SpanCase>& info) { return info.param.name; });

// The `sv` literals keep the bytes after the NUL, which a plain C string would cut off.
TEST(Spans, CountTheColumnsTheyAddBeyondTheirCells)
{
    auto page = banner::withStandardSpans(
        "<table><tr><td colspan=3><td colspan=5000><td><tr><td colspan=2></table><div colspan=50>");
    ASSERT_TRUE(page);
    // colspan=3 adds 2, colspan=5000 is held to 1000 and adds 999, and colspan=2 adds 1. The div's
    // colspan is not a cell's, so it adds nothing, making 1002.
    EXPECT_EQ(page->spannedColumns, 2u + 999u + 1u);
}

uint32_t pixel(const rt::host::PageImage& page, int x, int y)
{
    // Pixels are stored row by row, `width` to a row. The mask drops the top byte so that only the
    // colour is compared.
    return page.pixels[size_t(y) * page.width + x] & 0xffffff;
}

std::optional<rt::host::PageImage> draw(const std::string& html, const web::FetchOptions& options = {})
{
    // Answers no fetch, so the page draws without pictures or style sheets from elsewhere.
    banner::Fetch nothing = [](const std::string&, size_t) { return std::optional<std::string>(); };
    return banner::drawPage(html, "http://page.example/", 100, 50, options, nothing);
}

// The table that corrupted litehtml's heap: a cell spanning no row beside
// one spanning more rows than there are.
TEST(Spans, ACellSpanningToTheEndOfItsSectionDrawsBesideTheOthers)
{
    // The rows are 10px and 30px high, so the table is 40px tall and the 50px image leaves white
    // below it. The cells run red at x 0–20, blue at 20–40 and green at 40–60. The first row has
    // no third cell, so (50,5) stays white.
    auto page = draw(R"(<body style="margin:0"><table style="border-spacing:0"><tr style="height:10px">
        <td rowspan="0" style="padding:0;width:20px;background:#ff0000"></td>
        <td rowspan="2147483647" style="padding:0;width:20px;background:#0000ff"></td></tr>
        <tr style="height:30px"><td style="padding:0;width:20px;background:#00ff00"></td></tr></table>)");
    ASSERT_TRUE(page);
    EXPECT_EQ(pixel(*page, 10, 5), 0xff0000u);
    EXPECT_EQ(pixel(*page, 10, 35), 0xff0000u); // down through the second row
    EXPECT_EQ(pixel(*page, 30, 35), 0x0000ffu);
    EXPECT_EQ(pixel(*page, 50, 35), 0x00ff00u); // the second row's cell, beside both
    EXPECT_EQ(pixel(*page, 50, 5), 0xffffffu);
    EXPECT_EQ(pixel(*page, 10, 45), 0xffffffu);
}

// Each spanned column is a cell in every row of litehtml's grid.
TEST(Spans, APageWhoseSpansAddMoreColumnsThanItMayHaveElementsFailsToLoad)
{
    web::FetchOptions options;
    options.maxElements = 100;
    // Limit arithmetic: 6 tags plus 39+39 added columns give 84 elements. Sixteen `<i>` tags bring
    // `within` to exactly 100, and the one extra `<i>` takes `over` to 101.
    std::string cells = "<table><tr><td colspan=40>a<td colspan=40>b<tr><td>c</table>"; // 6 tags, 78 columns
    std::string within = cells;
    for (int i = 0; i < 16; ++i)
        within += "<i>";
    std::string over = within + "<i>";
    EXPECT_TRUE(draw(within, options));
    EXPECT_FALSE(draw(over, options));
}

} // namespace
