// Feeds arbitrary bytes to what reads the page program's messages, as a
// page program taken over by a page could send them: the message reader,
// fed in chunks, and the request and page decoders. Anything but a refusal
// or a message within its limits is a fault.
//
// Run, from the source root, after `cmake --preset fuzz && ninja -C build/fuzz page_messages_fuzz`:
//   mkdir -p fuzz/page-messages-work
//   build/fuzz/fuzz/page_messages_fuzz fuzz/page-messages-work fuzz/page-messages-corpus

#include "web/messages/PageMessages.h"

#include <cstdint>
#include <cstdlib>
#include <string_view>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    if (size < 2)
        return 0;
    // The first two bytes choose a small page size and where chunks break.
    int width = 1 + data[0] % 16, height = 1 + data[1] % 16;
    std::string_view bytes(reinterpret_cast<const char*>(data) + 2, size - 2);

    web::MessageReader reader(web::maxPageBytes(width, height));
    size_t chunk = 1 + data[0] % 7;
    for (size_t at = 0; at < bytes.size(); at += chunk)
        reader.add(bytes.substr(at, chunk));
    if (reader.state() == web::MessageReader::State::Complete
        && reader.body().size() > web::maxPageBytes(width, height))
        std::abort();

    if (auto page = web::decodePage(bytes, width, height)) {
        if (page->pixels.size() != size_t(width) * size_t(height) || page->links.size() > web::kMaxLinkAreas)
            std::abort();
        for (const auto& link : page->links)
            if (link.url.size() > web::kMaxLinkLength)
                std::abort();
    }
    if (auto request = web::decodeRequest(bytes))
        if (uint64_t(request->width) * uint64_t(request->height) > web::kMaxPagePixels)
            std::abort();
    return 0;
}
