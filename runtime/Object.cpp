/*
 * Gives script objects their default behavior: a short "[object Name]" string, member access that
 * fails for every name, and a token made on first request that expires with the object.
 */
#include "runtime/Object.h"

#include "runtime/Errors.h"

#include <cstdio>
#include <cstdlib>

namespace rt {

std::string Object::toString() const
{
    std::string name = className();
    // The last '.' or ':' splits off the short name, so "flash.display::MovieClip" gives
    // "MovieClip"; a name with neither is used whole.
    auto sep = name.find_last_of(".:");
    return "[object " + (sep == std::string::npos ? name : name.substr(sep + 1)) + "]";
}

Value Object::getMember(std::string_view name)
{
    throw ScriptError::propertyNotFound(std::string(name), className());
}

void Object::setMember(std::string_view name, const Value&)
{
    throw ScriptError::propertyNotFound(std::string(name), className());
}

bool Object::hasMember(std::string_view) const
{
    return false;
}

std::weak_ptr<const void> Object::lifetime() const
{
    if (!lifetime_)
        lifetime_ = std::make_shared<char>();
    return lifetime_;
}


} // namespace rt
