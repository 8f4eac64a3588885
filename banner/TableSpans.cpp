#include "banner/TableSpans.h"

#include "banner/HtmlInteger.h"

#include <gumbo.h>

#include <algorithm>
#include <cstring>
#include <strings.h>
#include <vector>

namespace banner {

namespace {

constexpr long long kMaxColumnSpan = 1000;
constexpr long long kMaxRowSpan = 65534;

bool isHtml(const GumboNode* node, GumboTag tag)
{
    return node && node->type == GUMBO_NODE_ELEMENT && node->v.element.tag == tag
        && node->v.element.tag_namespace == GUMBO_NAMESPACE_HTML;
}

bool isCell(const GumboNode* node)
{
    return isHtml(node, GUMBO_TAG_TD) || isHtml(node, GUMBO_TAG_TH);
}

// The rows from a cell's own to the last of its section. The parser puts
// every row into a section (tbody, thead or tfoot), and every cell into a row.
long long rowsLeft(const GumboNode* cell)
{
    const GumboNode* row = cell->parent;
    if (!isHtml(row, GUMBO_TAG_TR) || !row->parent || row->parent->type != GUMBO_NODE_ELEMENT)
        return 1;
    const GumboVector& rows = row->parent->v.element.children;
    long long left = 0;
    for (size_t i = row->index_within_parent; i < rows.length; ++i)
        left += isHtml(static_cast<const GumboNode*>(rows.data[i]), GUMBO_TAG_TR);
    return left;
}

long long columnSpan(const GumboAttribute& attribute)
{
    return std::clamp(htmlInteger(attribute.value).value_or(1), 1LL, kMaxColumnSpan);
}

long long rowSpan(const GumboNode* cell, const GumboAttribute& attribute)
{
    long long span = htmlInteger(attribute.value).value_or(1);
    if (span < 0)
        return 1;
    long long left = std::min(rowsLeft(cell), kMaxRowSpan);
    return span == 0 ? left : std::min(span, left);
}

// One attribute's text, from its name to the end of its value, and what
// replaces it.
struct Edit {
    size_t begin, end;
    std::string text;
};

} // namespace

std::optional<SpannedPage> withStandardSpans(const std::string& html)
{
    // litehtml gives the parser the text up to its first NUL, as we do here,
    // so that both see the same elements at the same places.
    const char* text = html.c_str();
    size_t length = std::strlen(text);
    GumboOutput* output = gumbo_parse(text);
    std::vector<Edit> edits;
    SpannedPage page;
    bool placed = true;
    std::vector<const GumboNode*> pending { output->document };
    while (!pending.empty()) {
        const GumboNode* node = pending.back();
        pending.pop_back();
        const GumboVector* children = nullptr;
        if (node->type == GUMBO_NODE_DOCUMENT) {
            children = &node->v.document.children;
        } else if (node->type == GUMBO_NODE_ELEMENT || node->type == GUMBO_NODE_TEMPLATE) {
            children = &node->v.element.children;
            const GumboVector& attributes = node->v.element.attributes;
            for (size_t i = 0; i < attributes.length; ++i) {
                const auto& attribute = *static_cast<const GumboAttribute*>(attributes.data[i]);
                bool column = std::strcmp(attribute.name, "colspan") == 0;
                if (!column && std::strcmp(attribute.name, "rowspan") != 0)
                    continue;
                long long span = !isCell(node) ? 1
                    : column                   ? columnSpan(attribute)
                                               : rowSpan(node, attribute);
                page.spannedColumns += column ? size_t(span - 1) : 0;
                // An attribute without a value has its name for its text and
                // no place for a value. (Where a value starts is unreliable
                // after a character reference, where it ends is not.)
                bool valueless = attribute.original_value.data == attribute.original_name.data;
                size_t begin = attribute.name_start.offset;
                size_t end = valueless ? attribute.name_end.offset : attribute.value_end.offset;
                size_t nameLength = std::strlen(attribute.name);
                placed = placed && begin + nameLength <= end && end <= length
                    && ::strncasecmp(text + begin, attribute.name, nameLength) == 0;
                edits.push_back(
                    { begin, end, std::string(attribute.name) + "=\"" + std::to_string(span) + "\"" });
            }
        }
        for (size_t i = 0; children && i < children->length; ++i)
            pending.push_back(static_cast<const GumboNode*>(children->data[i]));
    }
    gumbo_destroy_output(&kGumboDefaultOptions, output);
    if (!placed)
        return std::nullopt;

    // A formatting element the parser reopens carries the attributes of the
    // one it copies, at the same place in the text.
    std::sort(edits.begin(), edits.end(), [](const Edit& a, const Edit& b) { return a.begin < b.begin; });
    size_t done = 0;
    for (size_t i = 0; i < edits.size(); ++i) {
        const Edit& edit = edits[i];
        if (i > 0 && edit.begin == edits[i - 1].begin)
            continue;
        if (edit.begin < done)
            return std::nullopt;
        page.html.append(html, done, edit.begin - done);
        page.html += edit.text;
        done = edit.end;
    }
    page.html.append(html, done);
    return page;
}

} // namespace banner
