#pragma once

// How far a web view's loads may go. A page and everything it pulls in
// (images, style sheets) share one deadline, so a slow server can hold a
// load back for at most `totalTimeout`. Each load runs in a process of its
// own, which is killed when it goes past `loadTimeout` of real time,
// `cpuTime` of processor time or `addressSpace` bytes of memory.

#include <chrono>
#include <cstddef>
#include <string>
#include <vector>

namespace web {

struct FetchOptions {
    std::chrono::milliseconds connectTimeout { 10'000 };
    std::chrono::milliseconds totalTimeout { 30'000 };
    std::chrono::milliseconds loadTimeout { 40'000 };
    std::chrono::milliseconds cpuTime { 10'000 }; // counted in whole seconds
    size_t addressSpace = size_t(256) << 20;
    size_t pageBytes = 1 << 20; // a larger page fails to load
    // Tags a page may open, with the columns its table cells span beyond
    // their own; a page with more fails to load. Laying out costs time and
    // memory that grow with the square of the nesting, and a page well under
    // `pageBytes` can nest tens of thousands of elements deep; a table's grid
    // holds a cell for each of its rows times each of its columns.
    size_t maxElements = 2000;
    // Words of text a page may hold; a page with more fails to load. Each is
    // an element of its own, laid out and drawn.
    size_t maxWords = 20'000;
    // Style rules times elements: the work of matching the one to the other.
    // A page whose own rules go past this fails to load; a style sheet that
    // would take it past is left out.
    size_t maxStyleMatches = 20'000'000;
    // Style blocks within blocks (@media in @media); a page deeper than
    // this fails to load, and a style sheet is left out.
    size_t maxStyleNesting = 32;
    // Characters in one selector (between commas); a page with a longer one
    // fails to load, and a style sheet is left out.
    size_t maxSelectorLength = 256;
    size_t resourceBytes = 2 << 20; // each image or style sheet; a larger one is left out
    int maxResources = 8; // images and style sheets per page; the rest are left out
    size_t imageBytes = 32 << 20; // the page's pictures decoded, in all; the rest are left out
    long maxRedirects = 5;
    // Entries "host:port:connect-to-host:connect-to-port": the page's address
    // stays the same while the connection goes elsewhere (tests point the
    // advertisement host at a loopback server this way).
    std::vector<std::string> connectTo;
    // Numeric addresses that count as public (NetworkAddress.h), so tests
    // can serve a page "from the internet" on a loopback address.
    std::vector<std::string> countAsPublic;
};

} // namespace web
