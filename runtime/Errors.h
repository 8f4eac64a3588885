#pragma once

// The runtime's script errors. One ends only the frame script, event
// handler or posted task that raised it: the player catches it around every
// call it makes into game code, reports it on standard error and carries on.
// Any other std::exception is contained the same way; running out of memory
// ends the program, since nothing after it can be trusted to work.

#include <exception>
#include <new>
#include <stdexcept>
#include <string>

namespace rt {

class ScriptError : public std::runtime_error {
public:
    ScriptError(int code, const std::string& message)
        : std::runtime_error("Error #" + std::to_string(code) + ": " + message)
        , code_(code)
    {
    }
    int code() const { return code_; }

    static ScriptError nullReference()
    {
        return { 1009, "Cannot access a property or method of a null object reference." };
    }
    static ScriptError undefinedTerm() { return { 1010, "A term is undefined and has no properties." }; }
    static ScriptError propertyNotFound(const std::string& name, const std::string& className)
    {
        return { 1069,
            "Property " + name + " not found on " + className + " and there is no default value." };
    }
    static ScriptError typeCoercion(const std::string& from, const std::string& to)
    {
        return { 1034, "Type Coercion failed: cannot convert " + from + " to " + to + "." };
    }

private:
    int code_;
};

// `x.member` where x may be null: the reference, or the runtime's error 1009.
template <class P> auto& deref(const P& p)
{
    if (!p)
        throw ScriptError::nullReference();
    return *p;
}

// Runs one call into game code; a failure ends just that call.
template <class F> void runScript(F&& f) noexcept;

void reportScriptError(const std::exception& e) noexcept;
[[noreturn]] void endOutOfMemory() noexcept;

template <class F> void runScript(F&& f) noexcept
{
    try {
        f();
    } catch (const std::bad_alloc&) {
        endOutOfMemory();
    } catch (const std::exception& e) {
        reportScriptError(e);
    }
}

} // namespace rt
