#include "runtime/PostQueue.h"

namespace rt {

void PostQueue::post(std::function<void()> work)
{
    std::function<void()> wake;
    {
        std::lock_guard lock(mutex_);
        if (closed_)
            return;
        work_.push_back(std::move(work));
        wake = wakeHook_;
    }
    // Outside the lock: the hook takes a lock of its own (the host's event
    // queue), and the posting thread may already hold another.
    if (wake)
        wake();
}

void PostQueue::setWakeHook(std::function<void()> hook)
{
    std::lock_guard lock(mutex_);
    if (!closed_)
        wakeHook_ = std::move(hook);
}

std::function<void()> PostQueue::take()
{
    std::lock_guard lock(mutex_);
    if (work_.empty())
        return {};
    std::function<void()> next = std::move(work_.front());
    work_.pop_front();
    return next;
}

bool PostQueue::empty() const
{
    std::lock_guard lock(mutex_);
    return work_.empty();
}

void PostQueue::close()
{
    std::deque<std::function<void()>> dropped;
    std::function<void()> hook;
    {
        std::lock_guard lock(mutex_);
        closed_ = true;
        dropped.swap(work_);
        hook.swap(wakeHook_);
    }
    // Destroyed outside the lock: a task's captures may post or lock in turn.
}

} // namespace rt
