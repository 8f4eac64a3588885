#include "web/Page.h"

#include "web/PageMessages.h"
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
#include <mutex>
#include <optional>
#include <thread>

namespace web {

namespace {

using Clock = std::chrono::steady_clock;

void note(const char* what, const std::string& url)
{
    if (std::getenv("QUINDORRA_DEBUG"))
        std::fprintf(stderr, "web view: %s: %zu-character address\n", what, url.size());
}

} // namespace

// What the page's thread shares with the page: the load asked for, and
// whether the page is gone. The thread holds it after the page has gone.
struct Page::Loads {
    std::string program;
    FetchOptions options;
    rt::host::WebEngine::Post post;
    std::weak_ptr<Showing> showing;
    int wake = ::eventfd(0, EFD_CLOEXEC | EFD_NONBLOCK);

    std::mutex mutex;
    bool gone = false; // under mutex
    std::optional<PageRequest> pending; // under mutex
    uint64_t generation = 0; // under mutex: that of the latest load

    ~Loads() { ::close(wake); }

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
                if (gone)
                    return;
                if (!pending) {
                    lock.unlock();
                    waitFor(-1, -1);
                    continue;
                }
                request = std::move(*pending);
                pending.reset();
                requestGeneration = generation;
            }
            runLoad(request, requestGeneration);
        }
    }

    // Waits until the page is woken or `fd` has `events`, for at most
    // `timeoutMs` (-1: no limit); returns the events of `fd`.
    short waitFor(int fd, int timeoutMs, short events = POLLIN)
    {
        pollfd fds[2] = { { wake, POLLIN, 0 }, { fd, events, 0 } };
        int ready = ::poll(fds, fd >= 0 ? 2 : 1, timeoutMs);
        if (ready > 0 && fds[0].revents) {
            uint64_t count;
            [[maybe_unused]] auto read = ::read(wake, &count, sizeof count);
        }
        return ready > 0 ? fds[1].revents : 0;
    }

    bool superseded(uint64_t requestGeneration)
    {
        std::lock_guard lock(mutex);
        return gone || generation != requestGeneration;
    }

    void runLoad(const PageRequest& request, uint64_t requestGeneration)
    {
        PageProgram child(program);
        if (!child.running())
            return;
        auto deadline = Clock::now() + request.options.loadTimeout;
        auto msLeft = [&] {
            auto left
                = std::chrono::duration_cast<std::chrono::milliseconds>(deadline - Clock::now()).count();
            return static_cast<int>(std::max<long long>(0, std::min<long long>(left, 1 << 30)));
        };

        std::string out = encodeRequest(request);
        size_t sent = 0;
        while (sent < out.size()) {
            if (superseded(requestGeneration))
                return;
            if (msLeft() == 0)
                return note("the page program took too long", request.url);
            ssize_t n = ::send(child.socket(), out.data() + sent, out.size() - sent, MSG_NOSIGNAL);
            if (n > 0)
                sent += size_t(n);
            else if (n < 0 && errno != EAGAIN && errno != EINTR)
                return note("the page program ended", request.url);
            else
                waitFor(child.socket(), msLeft(), POLLOUT);
        }

        std::string in;
        size_t expected = 0; // with its length, once that is known
        char buffer[1 << 16];
        for (;;) {
            if (superseded(requestGeneration))
                return;
            if (msLeft() == 0)
                return note("the page program took too long", request.url);
            ssize_t n = ::recv(child.socket(), buffer, sizeof buffer, 0);
            if (n == 0)
                return note("the page program ended without a page", request.url);
            if (n < 0) {
                if (errno != EAGAIN && errno != EINTR)
                    return note("the page program ended without a page", request.url);
                waitFor(child.socket(), msLeft());
                continue;
            }
            in.append(buffer, size_t(n));
            if (!expected && in.size() >= 4) {
                expected = 4 + messageLength(in.data());
                if (expected - 4 > maxPageBytes(request.width, request.height))
                    return note("the page program's answer is too long", request.url);
            }
            if (expected && in.size() >= expected)
                break;
        }
        if (in.size() != expected)
            return note("the page program's answer is malformed", request.url);
        auto page = decodePage(std::string_view(in).substr(4), request.width, request.height);
        if (!page)
            return note("the page program's answer is malformed", request.url);
        deliver(std::make_shared<const rt::host::PageImage>(std::move(*page)), requestGeneration);
    }

    void deliver(std::shared_ptr<const rt::host::PageImage> image, uint64_t requestGeneration)
    {
        std::lock_guard lock(mutex);
        if (gone || generation != requestGeneration)
            return;
        // Under the lock: once the page is gone, nothing is posted.
        post([showing = showing, image = std::move(image), requestGeneration] {
            auto shown = showing.lock();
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
    , loads_(std::make_shared<Loads>())
{
    showing_->loaded = std::move(loaded);
    loads_->program = std::move(program);
    loads_->options = std::move(options);
    loads_->post = std::move(post);
    loads_->showing = showing_;
    std::thread([loads = loads_] { loads->run(); }).detach();
}

Page::~Page()
{
    {
        std::lock_guard lock(loads_->mutex);
        loads_->gone = true;
    }
    loads_->wakeUp();
}

void Page::load(const std::string& url, int width, int height)
{
    {
        std::lock_guard lock(loads_->mutex);
        loads_->pending = PageRequest { url, width, height, loads_->options };
        showing_->generation = ++loads_->generation;
    }
    loads_->wakeUp();
}

} // namespace web
