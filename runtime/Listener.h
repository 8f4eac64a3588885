#pragma once

// A listener is a method bound to an instance. Two listeners made from the
// same method and the same instance are equal, so adding one twice registers
// it once and removing matches it. The listener does not keep its instance
// alive: the game's instances outlive their registrations (the document class
// lives for the run; a clip's listeners go with the clip).

#include "runtime/Errors.h"
#include "runtime/Event.h"

#include <functional>

namespace rt {

class Listener {
public:
    template <auto Method, class C> static Listener bind(C* instance)
    {
        static const char methodTag = 0;
        return Listener(instance, &methodTag, [instance](Event& e) { invoke(instance, Method, e); });
    }

    void operator()(Event& e) const { call_(e); }
    bool operator==(const Listener& o) const { return instance_ == o.instance_ && method_ == o.method_; }

private:
    Listener(const void* instance, const void* method, std::function<void(Event&)> call)
        : instance_(instance)
        , method_(method)
        , call_(std::move(call))
    {
    }

    template <class C, class R, class E> static void invoke(C* instance, R (C::*method)(E&), Event& e)
    {
        auto* typed = dynamic_cast<E*>(&e);
        if (!typed)
            throw ScriptError::typeCoercion(e.toString(), "the listener's event class");
        (instance->*method)(*typed);
    }

    const void* instance_;
    const void* method_;
    std::function<void(Event&)> call_;
};

// `addEventListener(type, this.method)` reads as `listener<&C::method>(this)`.
template <auto Method, class C> Listener listener(C* instance)
{
    return Listener::bind<Method>(instance);
}

} // namespace rt
