/*
 * Runs each page load in a separate page program, driven from a thread of the page's own, and
 * hands the decoded image back through the engine's post callback. load stores the latest request
 * under the mutex and raises a generation number that Loads and Showing both carry; the thread
 * takes that request, talks to a fresh PageProgram over its socket, and abandons the work as soon
 * as a newer generation or the page's end is seen. An eventfd wakes the thread out of every wait,
 * so the destructor can set gone, wake it and join it before Loads is freed.
 */
#include "web/Page.h"

#include "diagnostics/Diagnostics.h"
#include "web/messages/PageMessages.h"
#include "web/PageProgram.h"

#include <poll.h>
#include <sys/eventfd.h>
#include <sys/socket.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <mutex>
#include <optional>

namespace web {

namespace {

using Clock = std::chrono::steady_clock;

// Logs only how long the address is, never its text.
void note(const std::string& what, const std::string& url)
{
    diag::debug("web view: " + what + ": " + std::to_string(url.size()) + "-character address");
}

bool hasEnded(const PageProgram& program)
{
    // A zero timeout makes this a check that does not block: the notice is readable once the
    // program has ended.
    pollfd notice { program.endNotice(), POLLIN, 0 };
    return ::poll(&notice, 1, 0) > 0;
}

} // namespace

// What the page's thread shares with the page: the load asked for, and
// whether the page is gone.
struct Page::Loads {
    std::string program;
    FetchOptions options;
    rt::host::WebEngine::Post post;
    std::weak_ptr<Showing> showing;
    // Made at construction; a negative value means creation failed, which the constructor checks
    // before starting the thread.
    int wake = ::eventfd(0, EFD_CLOEXEC | EFD_NONBLOCK);

    std::mutex mutex;
    bool gone = false; // under mutex
    std::optional<PageRequest> pending; // under mutex
    uint64_t generation = 0; // under mutex: that of the latest load

    ~Loads()
    {
        if (wake >= 0)
            ::close(wake);
    }

    // Each write adds to the eventfd's counter, so several wake-ups before the next read are seen
    // as one.
    void wakeUp()
    {
        uint64_t one = 1;
        [[maybe_unused]] auto written = ::write(wake, &one, sizeof one);
    }

    // The page's thread.
    void run()
    {
        for (;;) {
            PageRequest request;
            uint64_t requestGeneration;
            {
                std::unique_lock lock(mutex);
                // Tested before the pending request, so a page that is going never starts another
                // load.
                if (gone)
                    return;
                if (!pending) {
                    lock.unlock();
                    // With nothing watched and no timeout, only a wakeUp ends this wait; the loop
                    // then looks again at gone and pending.
                    waitFor({}, -1);
                    continue;
                }
                // Only the latest request is ever waiting: load overwrites any that the thread has
                // not yet taken.
                request = std::move(*pending);
                pending.reset();
                requestGeneration = generation;
            }
            runLoad(request, requestGeneration);
        }
    }

    // Waits until the page is woken or one of `watched` is ready, for at
    // most `timeoutMs` (-1: no limit).
    void waitFor(std::initializer_list<pollfd> watched, int timeoutMs)
    {
        // Room for the wake-up plus at most two watched descriptors, the most any caller passes.
        pollfd fds[3] = { { wake, POLLIN, 0 } };
        std::copy(watched.begin(), watched.end(), fds + 1);
        if (::poll(fds, nfds_t(1 + watched.size()), timeoutMs) > 0 && fds[0].revents) {
            uint64_t count;
            // Reading resets the counter to zero, so the next poll blocks again until another
            // wakeUp.
            [[maybe_unused]] auto read = ::read(wake, &count, sizeof count);
        }
    }

    bool superseded(uint64_t requestGeneration)
    {
        std::lock_guard lock(mutex);
        // True once the page is going or any newer load has been asked for.
        return gone || generation != requestGeneration;
    }

    void runLoad(const PageRequest& request, uint64_t requestGeneration)
    {
        // A new program for every load; if it cannot be started, the load ends with no image and
        // no note.
        PageProgram child(program);
        if (!child.running())
            return;
        auto deadline = Clock::now() + request.options.loadTimeout;
        auto msLeft = [&] {
            auto left
                = std::chrono::duration_cast<std::chrono::milliseconds>(deadline - Clock::now()).count();
            // Clamped to 0 ... 2^30 so it fits poll's int timeout; a passed deadline gives 0,
            // which the callers treat as timed out.
            return static_cast<int>(std::max<long long>(0, std::min<long long>(left, 1 << 30)));
        };
        auto endedWithout = [&] {
            // It has closed its socket or ended: what it exits with says why,
            // unless it is ended here first.
            while (!hasEnded(child) && msLeft() > 0 && !superseded(requestGeneration))
                waitFor({ { child.endNotice(), POLLIN, 0 } }, msLeft());
            // Still running means the wait stopped on the deadline or on a newer load, and the
            // note tells which.
            if (!hasEnded(child))
                return note(msLeft() == 0 ? "the page program took too long" : "the load was given up", request.url);
            note(describePageProgramExit(child.end()), request.url);
        };

        std::string out = encodeRequest(request);
        size_t sent = 0;
        while (sent < out.size()) {
            if (superseded(requestGeneration))
                return;
            if (msLeft() == 0)
                return note("the page program took too long", request.url);
            // MSG_NOSIGNAL turns writing to a closed socket into an EPIPE error instead of a
            // signal to the whole game.
            ssize_t n = ::send(child.socket(), out.data() + sent, out.size() - sent, MSG_NOSIGNAL);
            if (n > 0)
                sent += size_t(n);
            else if (n < 0 && errno != EAGAIN && errno != EINTR)
                return endedWithout();
            else
                waitFor({ { child.socket(), POLLOUT, 0 }, { child.endNotice(), POLLIN, 0 } }, msLeft());
        }

        // The answer's size limit follows from the picture's requested dimensions.
        MessageReader answer(maxPageBytes(request.width, request.height));
        bool ended = false;
        char buffer[1 << 16];
        for (;;) {
            if (superseded(requestGeneration))
                return;
            if (msLeft() == 0)
                return note("the page program took too long", request.url);
            ssize_t n = ::recv(child.socket(), buffer, sizeof buffer, 0);
            if (n > 0) {
                auto state = answer.add(std::string_view(buffer, size_t(n)));
                if (state == MessageReader::State::TooLong)
                    return note("the page program's answer is too long", request.url);
                if (state == MessageReader::State::BytesAfterTheEnd)
                    return note("the page program's answer is malformed", request.url);
                continue;
            }
            // Zero bytes means the program closed its end; any error but EAGAIN or EINTR also ends
            // reading.
            if (n == 0 || (errno != EAGAIN && errno != EINTR))
                break;
            if (errno == EINTR)
                continue;
            // A program that has ended may still have left its last bytes
            // unread; whatever it left running is not waited for.
            if (ended)
                break;
            // Once the end is seen the loop reads once more, so bytes left in the socket are taken
            // before giving up.
            ended = hasEnded(child);
            if (!ended)
                waitFor({ { child.socket(), POLLIN, 0 }, { child.endNotice(), POLLIN, 0 } }, msLeft());
        }
        // An incomplete answer is explained by how the program ended, found by endedWithout.
        if (answer.state() != MessageReader::State::Complete)
            return endedWithout();
        child.end();
        // Decoded against the requested size, so an answer of other dimensions is rejected as
        // malformed.
        auto page = decodePage(answer.body(), request.width, request.height);
        if (!page)
            return note("the page program's answer is malformed", request.url);
        deliver(std::make_shared<const rt::host::PageImage>(std::move(*page)), requestGeneration);
    }

    void deliver(std::shared_ptr<const rt::host::PageImage> image, uint64_t requestGeneration)
    {
        // Checked here and again in the posted task, since a newer load can be asked for between
        // the two.
        if (superseded(requestGeneration))
            return;
        // Should the page go meanwhile, this does nothing: it holds the page
        // weakly, and the page waits for this thread before it goes.
        post([showing = showing, image = std::move(image), requestGeneration] {
            auto shown = showing.lock();
            // The generation in Showing is the one load last set, so an image from an earlier load
            // is dropped.
            if (!shown || shown->generation != requestGeneration)
                return;
            shown->image = image;
            shown->loaded();
        });
    }
};

Page::Page(
    std::string program, FetchOptions options, rt::host::WebEngine::Post post, std::function<void()> loaded)
    : showing_(std::make_shared<Showing>())
    , loads_(std::make_unique<Loads>())
{
    showing_->loaded = std::move(loaded);
    loads_->program = std::move(program);
    loads_->options = std::move(options);
    loads_->post = std::move(post);
    // Held weakly by Loads, so posted tasks never keep the showing alive past the page.
    loads_->showing = showing_;
    // Without its wake-up the thread could neither be told of a load nor
    // of the page going: this page loads nothing.
    if (loads_->wake < 0) {
        // The page still exists, but with no thread started every later load request waits
        // unanswered.
        diag::report(std::string("the web view cannot load pages: ") + std::strerror(errno));
        return;
    }
    // The thread gets a plain pointer to Loads; it stays valid because the destructor joins the
    // thread before loads_ is destroyed.
    thread_ = std::thread([loads = loads_.get()] { loads->run(); });
}

Page::~Page()
{
    {
        std::lock_guard lock(loads_->mutex);
        // Set under the mutex, so the thread sees it at its next check of gone or superseded.
        loads_->gone = true;
    }
    // Not joinable when the eventfd failed and no thread was started.
    if (thread_.joinable()) {
        loads_->wakeUp();
        thread_.join();
    }
}

void Page::load(const std::string& url, int width, int height)
{
    {
        std::lock_guard lock(loads_->mutex);
        loads_->pending = PageRequest { url, width, height, loads_->options };
        // Both numbers change under the same lock, so the thread and the posted tasks agree on
        // which load is the latest.
        showing_->generation = ++loads_->generation;
    }
    loads_->wakeUp();
}

} // namespace web
