#pragma once

// The web engine the desktop program gives the player: pages fetched with
// libcurl on a worker thread per page, laid out and drawn with litehtml
// through Cairo.

#include "runtime/host/WebEngine.h"
#include "web/FetchOptions.h"

namespace web {

class Engine final : public rt::host::WebEngine {
public:
    explicit Engine(FetchOptions options = {})
        : options_(std::move(options))
    {
    }

    std::unique_ptr<rt::host::WebPage> createPage(Post post, std::function<void()> loaded) override;

private:
    FetchOptions options_;
};

} // namespace web
