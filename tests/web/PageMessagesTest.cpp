// What the game and the page program say to each other: whatever the other
// end sends, a reader takes exactly one message within its limits, and the
// decoders take only what the encoders could have written.

#include "web/messages/PageMessages.h"

#include <sys/wait.h>

#include <gtest/gtest.h>

#include <csignal>
#include <cstring>

namespace {

using State = web::MessageReader::State;

// The four-byte length that starts each message, in host byte order. The byte-at-a-time case below
// spells header(3) as 3, 0, 0, 0, which is its layout on a little-endian host.
std::string header(uint32_t length)
{
    return std::string(reinterpret_cast<const char*>(&length), sizeof length);
}

// A 64-bit field in host byte order, used to write a request's URL length, width and height by
// hand.
std::string number(uint64_t n)
{
    return std::string(reinterpret_cast<const char*>(&n), sizeof n);
}

struct ReaderCase {
    const char* name;
    std::vector<std::string> chunks;
    State state;
};

TEST(PageMessages, AReaderTakesOneMessageWithinItsLimit)
{
    // Each case goes to a reader with a 10-byte limit. header(10) with ten bytes completes.
    // header(11) is TooLong from the header alone, before any body arrives, and so is 0xffffffff,
    // the largest length four bytes can announce. A second header after a whole message counts as
    // bytes after the end, not as a new message.
    const ReaderCase cases[] = {
        { "empty body", { header(0) }, State::Complete },
        { "whole", { header(3) + "abc" }, State::Complete },
        { "a byte at a time", { "\3", std::string(1, '\0'), std::string(1, '\0'), std::string(1, '\0'), "a", "b", "c" },
            State::Complete },
        { "short", { header(3) + "ab" }, State::Incomplete },
        { "header alone", { header(3) }, State::Incomplete },
        { "at the limit", { header(10) + std::string(10, 'x') }, State::Complete },
        { "over the limit, refused at its header", { header(11) }, State::TooLong },
        { "4 GiB announced", { header(0xffffffff) }, State::TooLong },
        { "bytes after its end, in the same chunk", { header(3) + "abcd" }, State::BytesAfterTheEnd },
        { "bytes after its end, later", { header(3) + "abc", "d" }, State::BytesAfterTheEnd },
        { "a second message", { header(0), header(0) }, State::BytesAfterTheEnd },
    };
    for (const ReaderCase& c : cases) {
        web::MessageReader reader(10);
        for (const std::string& chunk : c.chunks)
            reader.add(chunk);
        EXPECT_EQ(reader.state(), c.state) << c.name;
    }
    // The body comes back whole even though the header and its first byte arrive in one chunk and
    // the rest in another.
    web::MessageReader reader(10);
    reader.add(header(3) + "a");
    reader.add("bc");
    EXPECT_EQ(reader.body(), "abc");
}

web::PageRequest request()
{
    web::PageRequest r { "http://ads.example/page.html", 960, 144, {} };
    r.options.connectTo = { "ads.example:80:127.0.0.1:8080" };
    r.options.countAsPublic = { "127.0.0.1" };
    return r;
}

// Encoders write the header and decoders take only what follows it. The message must be at least
// kHeaderBytes long, or substr throws std::out_of_range.
std::string_view bodyOf(const std::string& message)
{
    return std::string_view(message).substr(web::kHeaderBytes);
}

TEST(PageMessages, ARequestReadsBackAsWrittenAndNothingElseReads)
{
    std::string message = web::encodeRequest(request());
    auto back = web::decodeRequest(bodyOf(message));
    ASSERT_TRUE(back);
    EXPECT_EQ(back->url, request().url);
    EXPECT_EQ(back->width, 960);
    EXPECT_EQ(back->height, 144);
    EXPECT_EQ(back->options.connectTo, request().options.connectTo);
    EXPECT_EQ(back->options.countAsPublic, request().options.countAsPublic);
    EXPECT_EQ(back->options.maxElements, request().options.maxElements);

    EXPECT_FALSE(web::decodeRequest(std::string(bodyOf(message)) + "x")) << "a byte after its end";
    EXPECT_FALSE(web::decodeRequest(bodyOf(message).substr(0, bodyOf(message).size() - 1))) << "cut short";

    // Sizes whose product overflows 64 bits, or is over the limit, or zero.
    std::string url = number(request().url.size()) + request().url;
    size_t afterSize = url.size() + 16;
    // 2^32 × 2^32 and 2^63 × 2 both come to 2^64, which wraps to 0 in 64 bits. 4097 × 4096 and
    // 4096 × 4097 both come to 16,781,312, so the product is refused whichever side is longer.
    for (auto [width, height] : { std::pair<uint64_t, uint64_t> { 1ULL << 32, 1ULL << 32 },
             { 1ULL << 63, 2 }, { 4097 * 4096, 1 }, { 4096, 4097 }, { 0, 144 }, { 960, 0 } }) {
        std::string sized = url + number(width) + number(height) + std::string(bodyOf(message).substr(afterSize));
        EXPECT_FALSE(web::decodeRequest(sized)) << width << "x" << height;
    }
}

rt::host::PageImage page()
{
    rt::host::PageImage p;
    p.width = 4;
    p.height = 2;
    p.pixels.assign(8, 0xff00ff00u);
    // Only the first two links are expected back: "HTTPS" is kept, so the scheme is matched
    // regardless of case, while file:, javascript: and a target starting with "-" are dropped.
    p.links = { { 0, 0, 2, 1, "http://a.example/" }, { 1, 1, 3, 1, "HTTPS://b.example/x" },
        { 0, 0, 4, 2, "file:///etc/passwd" }, { 0, 0, 1, 1, "javascript:alert(1)" },
        { 0, 0, 1, 1, "-http://c.example/" } };
    return p;
}

TEST(PageMessages, APageReadsBackWithItsWebLinksOnly)
{
    std::string message = web::encodePage(page());
    auto back = web::decodePage(bodyOf(message), 4, 2);
    ASSERT_TRUE(back);
    EXPECT_EQ(back->pixels, page().pixels);
    ASSERT_EQ(back->links.size(), 2u);
    EXPECT_EQ(back->links[0], page().links[0]);
    EXPECT_EQ(back->links[1], page().links[1]);

    EXPECT_FALSE(web::decodePage(std::string(bodyOf(message)) + "x", 4, 2)) << "a byte after its end";
    EXPECT_FALSE(web::decodePage(bodyOf(message).substr(0, bodyOf(message).size() - 1), 4, 2)) << "cut short";
    // The same eight pixels declared as 2 × 4 are refused, so the decoder holds the size in the
    // body to the size the caller passes.
    EXPECT_FALSE(web::decodePage(bodyOf(message), 2, 4)) << "another size";
    EXPECT_LE(bodyOf(message).size(), web::maxPageBytes(4, 2));
}

TEST(PageMessages, TheWayTheProgramEndedIsSaidInWords)
{
    // Puts the code in bits 8 to 15, which is where a wait status keeps the exit code of a process
    // that exited normally.
    auto exited = [](web::PageProgramExit how) { return static_cast<int>(how) << 8; };
    EXPECT_EQ(web::describePageProgramExit(exited(web::PageProgramExit::RefusedByLimit)),
        "the page was refused by a limit");
    EXPECT_EQ(web::describePageProgramExit(exited(web::PageProgramExit::FetchFailed)), "the page could not be fetched");
    EXPECT_EQ(web::describePageProgramExit(exited(web::PageProgramExit::NotConfined)),
        "the page program could not confine itself");
    // A bare signal number as the whole status is what wait reports for a process killed by that
    // signal; SIGSEGV is 11 on Linux.
    EXPECT_EQ(web::describePageProgramExit(SIGSEGV), "the page program was killed by signal 11");
    EXPECT_EQ(web::describePageProgramExit(3 << 8), "the page program ended with status 3");
}

} // namespace
