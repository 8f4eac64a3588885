#pragma once

// What the game and its page program (quindorra-banner) say to each other
// over their socket, written once for both ends: the game sends one
// request, the program answers with the page drawn and exits; the way it
// exits says why there is no page. Each message is a header (its body's
// length, 4 bytes) and its body; numbers are in the machine's byte order,
// since both ends run on the same machine. Reading checks every length
// against what is left and against the limits of a page, so a broken or
// hostile program cannot make the game read past a message or hold more
// than one picture's worth.

#include "runtime/host/WebEngine.h"
#include "web/messages/FetchOptions.h"

#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace web {

struct PageRequest {
    std::string url;
    int width = 0, height = 0;
    FetchOptions options;
};

// The bytes of a message's header.
inline constexpr size_t kHeaderBytes = 4;
// Links a page may report; the rest are left out.
inline constexpr size_t kMaxLinkAreas = 2048;
// Characters of one link's address; longer links are left out.
inline constexpr size_t kMaxLinkLength = 4096;
// Pixels of a page's picture.
inline constexpr uint64_t kMaxPagePixels = 4096 * 4096;
// How far a link area may reach outside the picture, in pixels.
inline constexpr int64_t kMaxLinkCoordinate = 1 << 24;
// Entries of each address list of a request, and characters of each entry.
inline constexpr uint64_t kMaxAddressEntries = 64;
inline constexpr size_t kMaxAddressEntryLength = 1024;
// The most a request may take: far more than any real one.
inline constexpr size_t kMaxRequestBytes = 1 << 20;
// The most a page's answer may take at `width` by `height`.
size_t maxPageBytes(int width, int height);

// Whole messages, header included.
std::string encodeRequest(const PageRequest& request);
std::string encodePage(const rt::host::PageImage& page);

// Bodies, without the header. None for anything malformed or over a limit;
// a page must be `width` by `height`, and its links are addresses the
// system browser may take (runtime/host/BrowserAddress.h; any other is
// left out).
std::optional<PageRequest> decodeRequest(std::string_view body);
std::optional<rt::host::PageImage> decodePage(std::string_view body, int width, int height);

// Gathers one message from the bytes of a stream as they come, refusing it
// as soon as its header announces more than `maxBody`, and refusing bytes
// after its end: each end sends exactly one message.
class MessageReader {
public:
    enum class State { Incomplete, Complete, TooLong, BytesAfterTheEnd };

    explicit MessageReader(size_t maxBody)
        : maxBody_(maxBody)
    {
    }

    // Takes the next bytes of the stream; once the state is anything but
    // Incomplete, it stays so.
    State add(std::string_view bytes);
    State state() const { return state_; }
    // The whole body, once Complete.
    std::string_view body() const { return std::string_view(bytes_).substr(kHeaderBytes); }

private:
    size_t maxBody_;
    std::string bytes_;
    size_t expected_ = 0; // header and body, once the header is in
    State state_ = State::Incomplete;
};

// How the page program ends; as its exit status, it tells the game why a
// load brought no page.
enum class PageProgramExit : int {
    Drawn = 0,
    BadRequest = 10, // the game's request did not read, or the game is gone
    NotConfined = 11, // the program could not confine itself, so it did not load
    FetchFailed = 12, // the page could not be had
    RefusedByLimit = 13, // the page asked for more than its limits allow
    AnswerNotSent = 14, // the game stopped listening
};

// What an exit status means, in a few words for diagnostics.
std::string describePageProgramExit(int waitStatus);

} // namespace web
