#pragma once

// Base of every object a script can hold. Objects are reference counted;
// a class that scripts reach by name exposes its public members through
// getMember/setMember. A name the class does not declare is an error.

#include "runtime/Value.h"

#include <memory>
#include <string>
#include <string_view>

namespace rt {

class Object : public std::enable_shared_from_this<Object> {
public:
    virtual ~Object() = default;

    // Qualified class name, e.g. "Quindorra_fla.MainTimeline" or "flash.display::MovieClip".
    virtual std::string className() const = 0;
    virtual std::string toString() const;

    virtual Value getMember(std::string_view name);
    virtual void setMember(std::string_view name, const Value& value);
    // Whether the class declares a member of that name (named placements fill only those).
    virtual bool hasMember(std::string_view name) const;

    // Expires when this object is destroyed. Unlike weak_from_this() it is
    // valid from the constructor on, where the game adds most listeners.
    std::weak_ptr<const void> lifetime() const;

private:
    mutable std::shared_ptr<const void> lifetime_;
};

template <class T> using Ref = std::shared_ptr<T>;

// `new T(args)` of the game's scripts.
template <class T, class... Args> Ref<T> make(Args&&... args)
{
    return std::make_shared<T>(std::forward<Args>(args)...);
}

} // namespace rt
