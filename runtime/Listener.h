#pragma once

// A listener is a method bound to an instance. Two listeners made from the
// same method and the same instance are equal, so adding one twice registers
// it once and removing matches it. The listener does not keep its instance
// alive, and once the instance is gone it calls nothing: a clip taken away
// while a timer or the stage still holds its handler is simply not called.

#include "runtime/Errors.h"
#include "runtime/Event.h"
#include "runtime/Object.h"

#include <functional>
#include <memory>
#include <type_traits>

namespace rt {

class Listener {
public:
    template <auto Method, class C> static Listener bind(C* instance)
    {
        static_assert(std::is_base_of_v<Object, C>, "a listener's instance must be a runtime object");
        static const char methodTag = 0;
        return Listener(instance, instance->lifetime(), &methodTag,
            [instance](Event& e) { invoke(instance, Method, e); });
    }

    void operator()(Event& e) const
    {
        if (!instanceGone())
            call_(e);
    }
    bool instanceGone() const { return alive_.expired(); }
    // The lifetime takes part: a new instance at a dead one's address is another instance.
    bool operator==(const Listener& o) const
    {
        return instance_ == o.instance_ && method_ == o.method_ && !alive_.owner_before(o.alive_)
            && !o.alive_.owner_before(alive_);
    }

private:
    Listener(const void* instance, std::weak_ptr<const void> alive, const void* method,
        std::function<void(Event&)> call)
        : instance_(instance)
        , alive_(std::move(alive))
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
    std::weak_ptr<const void> alive_;
    const void* method_;
    std::function<void(Event&)> call_;
};

// `addEventListener(type, this.method)` reads as `listener<&C::method>(this)`.
template <auto Method, class C> Listener listener(C* instance)
{
    return Listener::bind<Method>(instance);
}

} // namespace rt
