#pragma once

// What the game and its page program (quindorra-banner) say to each other
// over their socket: the game sends one request, the program answers with
// the page drawn, then exits. Each message is its length (4 bytes) and its
// body; numbers are in the machine's byte order, since both ends run on the
// same machine. Reading checks every length against what is left and
// against the limits of a page, so a broken or hostile program cannot make
// the game read past a message or hold more than one picture's worth.

#include "runtime/host/WebEngine.h"
#include "web/FetchOptions.h"

#include <cstddef>
#include <optional>
#include <string>

namespace web {

struct PageRequest {
    std::string url;
    int width = 0, height = 0;
    FetchOptions options;
};

// Links a page may report; the rest are left out.
inline constexpr size_t kMaxLinkAreas = 2048;
// Characters of one link's address; longer links are left out.
inline constexpr size_t kMaxLinkLength = 4096;
// Pixels of a page's picture.
inline constexpr long kMaxPagePixels = 4096L * 4096L;

// Whole messages, length included.
std::string encodeRequest(const PageRequest& request);
std::string encodePage(const rt::host::PageImage& page);

// The length a message's first four bytes announce.
size_t messageLength(const char* header);
// Bodies, without the length. None for anything malformed or over a limit;
// a page must be `width` by `height`.
std::optional<PageRequest> decodeRequest(std::string_view body);
std::optional<rt::host::PageImage> decodePage(std::string_view body, int width, int height);

// The most a request may take: far more than any real one.
inline constexpr size_t kMaxRequestBytes = 1 << 20;
// The most a page's answer may take at `width` by `height`.
size_t maxPageBytes(int width, int height);

} // namespace web
