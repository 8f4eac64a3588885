#pragma once

#include "runtime/Listener.h"

#include <string>
#include <vector>

namespace rt {

class EventDispatcher : public Object {
public:
    std::string className() const override { return "flash.events::EventDispatcher"; }

    // Listeners run in the order added; a listener already registered for the
    // type is not added again. Capture, priority and weak references are not
    // used by the game and are accepted only in their default form.
    void addEventListener(const std::string& type, Listener listener, bool useCapture = false,
        int priority = 0, bool useWeakReference = false);
    void removeEventListener(const std::string& type, const Listener& listener, bool useCapture = false);
    bool hasEventListener(const std::string& type) const;
    size_t listenerCount(const std::string& type) const;

    // Calls this object's listeners, then, for a bubbling event, those of
    // each ancestor. Each call is one handler: a script error ends it alone.
    // Returns false if a listener prevented the default action.
    bool dispatchEvent(Event& event);

protected:
    // The next object a bubbling event visits.
    virtual EventDispatcher* bubbleParent() const { return nullptr; }

private:
    void callListeners(Event& event);
    void forgetGoneInstances();

    std::vector<std::pair<std::string, Listener>> listeners_;
};

} // namespace rt
