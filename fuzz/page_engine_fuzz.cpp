// Feeds arbitrary bytes to the page engine as a page's HTML: the limits the
// page program puts on a page, the spans written as a browser reads them,
// litehtml's parsing, style and layout, and drawing with Cairo. Every style
// sheet the page links is one fixed sheet, so that linked CSS is read too;
// pictures cannot be had. A page may draw or be refused; anything else is a
// fault: a crash, a sanitizer report, a hang or a huge allocation.
//
// Run, from the source root, after `cmake --preset fuzz && ninja -C build/fuzz page_engine_fuzz`:
//   mkdir -p fuzz/page-corpus-work
//   build/fuzz/fuzz/page_engine_fuzz -dict=fuzz/page.dict -max_len=4096 -timeout=20 fuzz/page-corpus-work fuzz/page-corpus

#include "banner/PageBuilder.h"

#include <cstdint>
#include <string>

namespace {

const std::string kSheet = R"(body{margin:0;font:12px sans-serif}
table{border-collapse:collapse}td,th{border:1px solid #000;padding:2px}
@media (max-width:400px){.wide{display:none}}
a:hover,ul>li+li,p~div,[href^="http"]{color:#0000ff}
.c::before{content:"x"}div{width:50%;float:left})";

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    static const web::FetchOptions options;
    static const banner::Fetch fetch = [](const std::string& url, size_t) -> std::optional<std::string> {
        if (url.ends_with(".css"))
            return kSheet;
        return std::nullopt;
    };
    std::string html(reinterpret_cast<const char*>(data), size);
    banner::drawPage(html, "http://fuzz.example/page.html", 320, 100, options, fetch);
    return 0;
}
