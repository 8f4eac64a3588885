#include "runtime/Object.h"

#include "runtime/Errors.h"

#include <cstdio>

namespace rt {

std::string Object::toString() const
{
    std::string name = className();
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

void reportScriptError(const ScriptError& e) noexcept
{
    std::fprintf(stderr, "%s\n", e.what());
}

} // namespace rt
