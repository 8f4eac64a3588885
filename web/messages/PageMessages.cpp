/*
 * Writes and reads the messages between the game and its page program. Writer appends eight-byte
 * numbers and length-prefixed text, then puts a four-byte body length in front. Reader consumes
 * the same shapes and refuses any read longer than what is left. eachOption fixes one order of the
 * numeric options for both directions, and MessageReader gathers a whole message from a stream
 * before decodeRequest or decodePage reads its body.
 */
#include "web/messages/PageMessages.h"

#include "runtime/host/BrowserAddress.h"

#include <sys/wait.h>

#include <algorithm>
#include <cstdint>
#include <cstring>

namespace web {

namespace {

class Writer {
public:
    void number(uint64_t n) { bytes_.append(reinterpret_cast<const char*>(&n), sizeof n); }
    void text(const std::string& s)
    {
        number(s.size());
        bytes_ += s;
    }
    void raw(const void* data, size_t size) { bytes_.append(static_cast<const char*>(data), size); }
    std::string message() const
    {
        static_assert(sizeof(uint32_t) == kHeaderBytes);
        // The header holds the body's length only, without its own four bytes.
        uint32_t length = static_cast<uint32_t>(bytes_.size());
        return std::string(reinterpret_cast<const char*>(&length), sizeof length) + bytes_;
    }

private:
    std::string bytes_;
};

class Reader {
public:
    explicit Reader(std::string_view bytes)
        : left_(bytes)
    {
    }
    bool number(uint64_t& n) { return raw(&n, sizeof n); }
    bool text(std::string& s, size_t limit)
    {
        uint64_t size;
        // The announced size is checked against both the caller's limit and what is left before
        // any byte is copied.
        if (!number(size) || size > limit || size > left_.size())
            return false;
        s.assign(left_.substr(0, size));
        left_.remove_prefix(size);
        return true;
    }
    bool raw(void* out, size_t size)
    {
        if (size > left_.size())
            return false;
        std::memcpy(out, left_.data(), size);
        left_.remove_prefix(size);
        return true;
    }
    bool done() const { return left_.empty(); }

private:
    std::string_view left_;
};

// The options, in one order for both ends.
template <typename Visit> bool eachOption(FetchOptions& o, Visit&& visit)
{
    // Each value passes through a uint64_t: encoding reads it out of n and decoding writes n back,
    // so one traversal serves both ends.
    auto duration = [&](std::chrono::milliseconds& d) {
        uint64_t n = d.count();
        bool ok = visit(n);
        d = std::chrono::milliseconds(n);
        return ok;
    };
    auto size = [&](auto& value) {
        uint64_t n = static_cast<uint64_t>(value);
        bool ok = visit(n);
        value = static_cast<std::remove_reference_t<decltype(value)>>(n);
        return ok;
    };
    // This is the wire order for both ends at once. loadTimeout is not visited, so a decoded
    // request keeps its default; the two address lists follow separately.
    return duration(o.connectTimeout) && duration(o.totalTimeout) && size(o.pageBytes) && size(o.maxElements)
        && size(o.maxWords) && size(o.maxStyleMatches) && size(o.maxStyleNesting) && size(o.maxSelectorLength)
        && size(o.resourceBytes) && size(o.maxResources) && size(o.imageBytes) && size(o.maxRedirects)
        && size(o.addressSpace) && duration(o.cpuTime);
}

} // namespace

std::string encodeRequest(const PageRequest& request)
{
    Writer out;
    out.text(request.url);
    out.number(static_cast<uint64_t>(request.width));
    out.number(static_cast<uint64_t>(request.height));
    FetchOptions options = request.options;
    eachOption(options, [&](uint64_t n) {
        out.number(n);
        return true;
    });
    for (const auto* list : { &options.connectTo, &options.countAsPublic }) {
        out.number(list->size());
        for (const std::string& entry : *list)
            out.text(entry);
    }
    return out.message();
}

std::optional<PageRequest> decodeRequest(std::string_view body)
{
    Reader in(body);
    PageRequest request;
    uint64_t width, height;
    // Each side alone is checked first, so their product cannot overflow.
    if (!in.text(request.url, kMaxRequestBytes) || !in.number(width) || !in.number(height) || width < 1
        || height < 1 || width > kMaxPagePixels || height > kMaxPagePixels / width)
        return std::nullopt;
    // Here both sides are at least 1 and their product is at most kMaxPagePixels, so the casts
    // fit; for example, 8192 by 2048 passes (4096*4096/8192 is 2048), while 8192 by 2049 fails.
    request.width = static_cast<int>(width);
    request.height = static_cast<int>(height);
    if (!eachOption(request.options, [&](uint64_t& n) { return in.number(n); }))
        return std::nullopt;
    for (auto* list : { &request.options.connectTo, &request.options.countAsPublic }) {
        uint64_t count;
        // The count is checked before resize, so at most kMaxAddressEntries entries are allocated
        // per list.
        if (!in.number(count) || count > kMaxAddressEntries)
            return std::nullopt;
        list->resize(count);
        for (std::string& entry : *list)
            if (!in.text(entry, kMaxAddressEntryLength))
                return std::nullopt;
    }
    if (!in.done())
        return std::nullopt;
    return request;
}

std::string encodePage(const rt::host::PageImage& page)
{
    Writer out;
    out.number(static_cast<uint64_t>(page.width));
    out.number(static_cast<uint64_t>(page.height));
    // Pixels go as raw 32-bit words with no count of their own; the reader takes width times
    // height of them.
    out.raw(page.pixels.data(), page.pixels.size() * sizeof(uint32_t));
    out.number(page.links.size());
    for (const rt::host::LinkArea& area : page.links) {
        for (int n : { area.x, area.y, area.width, area.height })
            out.number(static_cast<uint64_t>(static_cast<int64_t>(n)));
        out.text(area.url);
    }
    return out.message();
}

size_t maxPageBytes(int width, int height)
{
    // Each link takes four coordinates and a text length (five numbers) plus its address; the
    // three other numbers are width, height and link count. For example, 300 by 250 gives 24 +
    // 300,000 + 2048 * 4136 = 8,770,552 bytes.
    size_t link = 5 * sizeof(uint64_t) + kMaxLinkLength;
    return 3 * sizeof(uint64_t) + size_t(width) * size_t(height) * sizeof(uint32_t) + kMaxLinkAreas * link;
}

std::optional<rt::host::PageImage> decodePage(std::string_view body, int width, int height)
{
    Reader in(body);
    uint64_t w, h, count;
    // The picture must be the size asked for, so the pixel buffer is sized from the caller's width
    // and height.
    if (!in.number(w) || !in.number(h) || w != uint64_t(width) || h != uint64_t(height))
        return std::nullopt;
    rt::host::PageImage page;
    page.width = width;
    page.height = height;
    page.pixels.resize(size_t(width) * size_t(height));
    if (!in.raw(page.pixels.data(), page.pixels.size() * sizeof(uint32_t)) || !in.number(count)
        || count > kMaxLinkAreas)
        return std::nullopt;
    page.links.reserve(count);
    for (uint64_t i = 0; i < count; ++i) {
        rt::host::LinkArea area;
        for (int* n : { &area.x, &area.y, &area.width, &area.height }) {
            uint64_t value;
            if (!in.number(value))
                return std::nullopt;
            auto signedValue = static_cast<int64_t>(value);
            // A coordinate past kMaxLinkCoordinate refuses the whole page, not just the link.
            if (signedValue < -kMaxLinkCoordinate || signedValue > kMaxLinkCoordinate)
                return std::nullopt;
            *n = static_cast<int>(signedValue);
        }
        if (!in.text(area.url, kMaxLinkLength))
            return std::nullopt;
        // A link the system browser could not take is not a link.
        if (rt::isBrowserAddress(area.url))
            page.links.push_back(std::move(area));
    }
    // Links left out above were still read in full, so later links stay aligned; any byte after
    // the last link refuses the page.
    if (!in.done())
        return std::nullopt;
    return page;
}

MessageReader::State MessageReader::add(std::string_view bytes)
{
    // Bytes that arrive after a complete message, even in a later call, turn it into
    // BytesAfterTheEnd.
    if (state_ == State::Complete && !bytes.empty())
        state_ = State::BytesAfterTheEnd;
    if (state_ != State::Incomplete)
        return state_;
    // Until the header is in, only the rest of its four bytes is taken; after that, only the rest
    // of the announced message.
    size_t wanted = expected_ ? expected_ - bytes_.size() : kHeaderBytes - bytes_.size();
    bytes_.append(bytes.substr(0, wanted));
    bytes.remove_prefix(std::min(wanted, bytes.size()));
    if (!expected_ && bytes_.size() == kHeaderBytes) {
        uint32_t length;
        std::memcpy(&length, bytes_.data(), sizeof length);
        if (length > maxBody_)
            return state_ = State::TooLong;
        expected_ = kHeaderBytes + length;
        // The chunk's remaining bytes go on to the body. For example, a 10-byte chunk whose header
        // announces 6 gives four bytes here and six in the recursive call, with none left, so
        // Complete; an 11-byte chunk ends as BytesAfterTheEnd.
        return add(bytes);
    }
    if (expected_ && bytes_.size() == expected_)
        state_ = bytes.empty() ? State::Complete : State::BytesAfterTheEnd;
    return state_;
}

std::string describePageProgramExit(int waitStatus)
{
    if (WIFSIGNALED(waitStatus))
        return "the page program was killed by signal " + std::to_string(WTERMSIG(waitStatus));
    if (!WIFEXITED(waitStatus))
        return "the page program ended";
    switch (static_cast<PageProgramExit>(WEXITSTATUS(waitStatus))) {
    // Exit status 0 names Drawn, so here it reads as an end with no page.
    case PageProgramExit::Drawn:
        return "the page program ended without a page";
    case PageProgramExit::BadRequest:
        return "the page program could not read its request";
    case PageProgramExit::NotConfined:
        return "the page program could not confine itself";
    case PageProgramExit::FetchFailed:
        return "the page could not be fetched";
    case PageProgramExit::RefusedByLimit:
        return "the page was refused by a limit";
    case PageProgramExit::AnswerNotSent:
        return "the page program could not send its answer";
    }
    return "the page program ended with status " + std::to_string(WEXITSTATUS(waitStatus));
}

} // namespace web
