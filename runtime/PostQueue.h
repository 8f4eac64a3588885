#pragma once

// Work handed to the player's thread by other threads (a page's loader, a
// decoder). The queue is shared with the threads that post, so it outlives
// the player: once the player has closed it, what was queued is dropped and
// later posts do nothing, instead of reaching a player that is gone.

#include <deque>
#include <functional>
#include <mutex>

namespace rt {

class PostQueue {
public:
    // Any thread.
    void post(std::function<void()> work);
    // Runs on the posting thread at each post, after the work is queued and
    // outside the queue's lock, so a host sleeping while the player is idle
    // wakes. Cleared when the queue closes; a post already under way may
    // still run the hook it found.
    void setWakeHook(std::function<void()> hook);

    // The player's thread: the oldest work, or an empty function.
    std::function<void()> take();
    bool empty() const;
    // The player is going away.
    void close();

private:
    mutable std::mutex mutex_;
    std::deque<std::function<void()>> work_;
    std::function<void()> wakeHook_;
    bool closed_ = false;
};

} // namespace rt
