#pragma once

// The web engine the desktop program gives the player: every load runs the
// page program (quindorra-banner, beside the game) in a process of its own,
// so the page's fetching, layout and drawing never share the game's memory,
// threads or exit, and the game itself does not load the libraries they
// need. See Page.h.

#include "runtime/host/WebEngine.h"
#include "web/messages/FetchOptions.h"

#include <string>

namespace web {

class Engine final : public rt::host::WebEngine {
public:
    explicit Engine(std::string program, FetchOptions options = {})
        : program_(std::move(program))
        , options_(std::move(options))
    {
    }

    std::unique_ptr<rt::host::WebPage> createPage(Post post, std::function<void()> loaded) override;

private:
    std::string program_;
    FetchOptions options_;
};

} // namespace web
