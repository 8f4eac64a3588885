#include "banner/PageBuilder.h"

#include "banner/Fetcher.h"
#include "banner/PageLayout.h"
#include "banner/TableSpans.h"

#include <algorithm>
#include <cctype>
#include <cmath>
#include <exception>
#include <string_view>

namespace banner {

namespace {

// What a page or a style sheet asks of the layout, overcounted cheaply
// before any parsing, in markup, comments and scripts alike: every '<'
// before a letter may open an element, every run of text between spaces may
// become a word, and every '{' may open a style rule or a block of them.
struct Pieces {
    size_t tags = 0;
    size_t words = 0;
    size_t rules = 0;
    size_t nesting = 0; // of blocks in braces, at the deepest
};

Pieces piecesOf(const std::string& html)
{
    Pieces pieces;
    bool inWord = false;
    size_t depth = 0;
    for (size_t i = 0; i < html.size(); ++i) {
        auto c = static_cast<unsigned char>(html[i]);
        bool space = std::isspace(c);
        pieces.words += !space && !inWord;
        inWord = !space;
        if (c == '{') {
            ++pieces.rules;
            pieces.nesting = std::max(pieces.nesting, ++depth);
        } else if (c == '}' && depth > 0) {
            --depth;
        }
        pieces.tags
            += c == '<' && i + 1 < html.size() && std::isalpha(static_cast<unsigned char>(html[i + 1]));
    }
    return pieces;
}

// The longest selector of a style sheet: the text before a '{' back to the
// rule, block or list entry before it. Reading one takes time and memory
// that grow with the square of its length.
size_t longestSelector(std::string_view css)
{
    size_t longest = 0, length = 0;
    for (char c : css) {
        if (c == '{')
            longest = std::max(longest, length);
        bool boundary = c == '{' || c == '}' || c == ';' || c == ',';
        length = boundary ? 0 : length + 1;
    }
    return longest;
}

// Whether litehtml can read a style sheet in bounded time. It takes out
// comments one at a time, and one left open, when it starts at the sheet's
// second character, makes that loop run for ever ("=/*"); any open comment
// ends with the last "/*".
bool readable(std::string_view css, size_t maxSelectorLength)
{
    size_t lastOpened = css.rfind("/*");
    if (lastOpened != std::string_view::npos && css.find("*/", lastOpened + 2) == std::string_view::npos)
        return false;
    return longestSelector(css) <= maxSelectorLength;
}

// The same for the style sheets within a page, the texts of its <style> elements.
bool stylesReadable(std::string_view html, size_t maxSelectorLength)
{
    auto find = [&](std::string_view what, size_t from) {
        auto it = std::search(html.begin() + from, html.end(), what.begin(), what.end(),
            [](char a, char b) { return std::tolower(static_cast<unsigned char>(a)) == b; });
        return size_t(it - html.begin());
    };
    for (size_t open = find("<style", 0); open < html.size(); open = find("<style", open + 1)) {
        size_t tagEnd = html.find('>', open);
        size_t text = tagEnd == std::string_view::npos ? html.size() : tagEnd + 1;
        if (!readable(html.substr(text, find("</style", text) - text), maxSelectorLength))
            return false;
    }
    return true;
}

} // namespace

std::optional<rt::host::PageImage> buildPage(const web::PageRequest& request, web::PageProgramExit* failure)
{
    auto fail = [&](web::PageProgramExit why) -> std::optional<rt::host::PageImage> {
        if (failure)
            *failure = why;
        return std::nullopt;
    };
    Fetcher fetcher(request.options);
    auto page = fetcher.get(request.url, request.options.pageBytes);
    if (!page)
        return fail(fetcher.lastWasTooLarge() ? web::PageProgramExit::RefusedByLimit
                                              : web::PageProgramExit::FetchFailed);
    auto fetch = [&](const std::string& url, size_t maxBytes) -> std::optional<std::string> {
        auto resource = fetcher.get(url, maxBytes);
        if (!resource)
            return std::nullopt;
        return std::move(resource->body);
    };
    auto drawn = drawPage(page->body, page->url, request.width, request.height, request.options, fetch);
    return drawn ? drawn : fail(web::PageProgramExit::RefusedByLimit);
}

std::optional<rt::host::PageImage> drawPage(const std::string& html, const std::string& url, int width,
    int height, const web::FetchOptions& options, const Fetch& fetch)
{
    Pieces pieces = piecesOf(html);
    // Every rule is tried on every element while the page is built, which
    // nothing can interrupt: not even the player going away. Each block
    // within a block is read by a call within a call, on a copy of the rest.
    auto withinMatches = [&](size_t rules) { return rules * pieces.tags <= options.maxStyleMatches; };
    if (pieces.tags > options.maxElements || pieces.words > options.maxWords
        || pieces.nesting > options.maxStyleNesting || !withinMatches(pieces.rules)
        || !stylesReadable(html, options.maxSelectorLength))
        return std::nullopt;
    // A column spanned costs the layout what a cell does.
    auto spanned = withStandardSpans(html);
    if (!spanned || pieces.tags + spanned->spannedColumns > options.maxElements)
        return std::nullopt;
    int resourcesLeft = options.maxResources;
    auto loader
        = [&](const std::string& address, CairoContainer::Resource kind) -> std::optional<std::string> {
        if (resourcesLeft <= 0)
            return std::nullopt;
        --resourcesLeft;
        auto resource = fetch(address, options.resourceBytes);
        if (resource && kind == CairoContainer::Resource::StyleSheet) {
            Pieces sheet = piecesOf(*resource);
            if (sheet.nesting > options.maxStyleNesting || !withinMatches(pieces.rules + sheet.rules)
                || !readable(*resource, options.maxSelectorLength))
                return std::nullopt;
            pieces.rules += sheet.rules;
        }
        return resource;
    };
    // litehtml reads some of a page with std::string::at, whose range check
    // throws: a media query with an empty feature, "@media (,a)", ends in
    // std::out_of_range. Such a page is refused, like one over the limits.
    try {
        PageLayout layout(spanned->html, url, width, height, loader, options.imageBytes);
        return layout.picture();
    } catch (const std::exception&) {
        return std::nullopt;
    }
}

} // namespace banner
