#pragma once

// A web view's page: loads run one at a time on the page's own worker
// thread (fetch, then parse and lay out), and each finished page is posted
// to the player's thread, where it replaces the page shown and `loaded` runs.
// A newer load cancels an older one still running; destroying the page
// cancels its load and waits for the worker, so nothing of it is posted later.

#include "runtime/host/WebEngine.h"
#include "web/FetchOptions.h"

#include <cairo.h>

#include <atomic>
#include <condition_variable>
#include <memory>
#include <mutex>
#include <thread>

namespace web {

class PageLayout;

class Page final : public rt::host::WebPage {
public:
    Page(FetchOptions options, rt::host::WebEngine::Post post, std::function<void()> loaded);
    ~Page() override;

    void load(const std::string& url, int width, int height) override;
    std::optional<std::string> linkAt(double x, double y) override;

    // Paints the page shown, if any, with its top left corner at the origin
    // of `cr`, into a viewport of `width` by `height`. Player's thread only.
    void draw(cairo_t* cr, int width, int height);

private:
    struct Request {
        std::string url;
        int width, height;
        uint64_t generation;
    };

    void work();
    std::shared_ptr<PageLayout> build(const Request& request);
    bool superseded(const Request& request) const;

    const FetchOptions options_;
    const rt::host::WebEngine::Post post_;
    const std::function<void()> loaded_;
    std::shared_ptr<PageLayout> shown_; // player's thread only
    // Posted work holds a weak copy: once it has expired, the page is gone.
    std::shared_ptr<int> alive_ = std::make_shared<int>();

    std::atomic<uint64_t> generation_ = 0;
    std::atomic<bool> stopping_ = false;
    std::mutex mutex_;
    std::condition_variable wake_;
    std::optional<Request> pending_; // under mutex_
    std::thread worker_; // last: starts once everything above stands
};

} // namespace web
