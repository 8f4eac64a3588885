#pragma once

// A web view's page, as the game holds it: each load runs the page program
// (quindorra-banner) in a process of its own, which fetches, lays out and
// draws the page and answers with its picture and link areas, then ends.
// The game reads the answer on a thread of the page's, which never touches
// the player: a finished page is posted to the player's thread, where it
// replaces the page shown and `loaded` runs.
//
// The program is killed when a newer load replaces its load, when the page
// is destroyed, and when it goes past the load's time; if it dies, breaks a
// limit or answers with anything but a page of the size asked for, the load
// fails (with its reason on standard error when QUINDORRA_DEBUG is set).
// Destroying the page wakes its thread, which ends the program at once, and
// waits for that thread.

#include "runtime/host/WebEngine.h"
#include "web/messages/FetchOptions.h"

#include <memory>
#include <thread>

namespace web {

class Page final : public rt::host::WebPage {
public:
    Page(std::string program, FetchOptions options, rt::host::WebEngine::Post post,
        std::function<void()> loaded);
    ~Page() override;

    void load(const std::string& url, int width, int height) override;
    const rt::host::PageImage* shown() const override { return showing_->image.get(); }

private:
    struct Loads;
    // Player's thread only; posted work holds it weakly, so once the page
    // is gone its posted work does nothing.
    struct Showing {
        std::shared_ptr<const rt::host::PageImage> image;
        std::function<void()> loaded;
        uint64_t generation = 0;
    };

    std::shared_ptr<Showing> showing_;
    std::unique_ptr<Loads> loads_;
    std::thread thread_; // last: it uses the rest
};

} // namespace web
