/*
 * Stores listeners as (type, listener) pairs in registration order. Dispatch copies the matching
 * ones before calling them, so a handler that adds or removes listeners does not disturb the call
 * in progress. Listeners whose instance is gone are pruned when adding and when calling, and are
 * never counted.
 */
#include "runtime/EventDispatcher.h"

#include <algorithm>

namespace rt {

// The capture, priority and weak-reference arguments are ignored.
void EventDispatcher::addEventListener(const std::string& type, Listener listener, bool, int, bool)
{
    forgetGoneInstances();
    auto same = [&](const auto& entry) { return entry.first == type && entry.second == listener; };
    if (std::none_of(listeners_.begin(), listeners_.end(), same))
        listeners_.emplace_back(type, std::move(listener));
}

void EventDispatcher::removeEventListener(const std::string& type, const Listener& listener, bool)
{
    std::erase_if(
        listeners_, [&](const auto& entry) { return entry.first == type && entry.second == listener; });
}

bool EventDispatcher::hasEventListener(const std::string& type) const
{
    return listenerCount(type) > 0;
}

size_t EventDispatcher::listenerCount(const std::string& type) const
{
    // Being const, this cannot prune, so gone listeners are skipped in the count instead.
    return std::count_if(listeners_.begin(), listeners_.end(),
        [&](const auto& e) { return e.first == type && !e.second.instanceGone(); });
}

void EventDispatcher::forgetGoneInstances()
{
    std::erase_if(listeners_, [](const auto& entry) { return entry.second.instanceGone(); });
}

bool EventDispatcher::dispatchEvent(Event& event)
{
    event.setTarget(this);
    // Hold every object on the path: a handler may take one off the stage.
    std::vector<std::shared_ptr<Object>> path;
    // The path is gathered before any listener runs, so it follows the parents at dispatch time;
    // shared_from_this requires each object to be owned by a shared_ptr.
    for (EventDispatcher* d = this; d; d = event.bubbles() ? d->bubbleParent() : nullptr)
        path.push_back(d->shared_from_this());
    for (auto& object : path) {
        auto* dispatcher = static_cast<EventDispatcher*>(object.get());
        event.setCurrentTarget(dispatcher);
        dispatcher->callListeners(event);
    }
    auto* location = dynamic_cast<LocationChangeEvent*>(&event);
    // Only a LocationChangeEvent can report a prevented default; any other event returns true.
    return !(location && location->isDefaultPrevented());
}

void EventDispatcher::callListeners(Event& event)
{
    // Registrations made or removed by a handler take effect from the next event.
    forgetGoneInstances();
    std::vector<Listener> snapshot;
    for (const auto& [type, listener] : listeners_)
        if (type == event.type())
            snapshot.push_back(listener);
    for (const Listener& listener : snapshot)
        runScript([&] { listener(event); });
}

} // namespace rt
