/*
 * Builds per-class tables that map a member name to getter and setter functions over pointers to
 * members, plus a macro that routes Object's getMember, setMember and hasMember through the table
 * before the base class. Lookup is a linear scan in table order, so with duplicate names the first
 * entry wins, and names not in the table fall through to Base.
 */
#pragma once

// A class's public members by name, for scripts that reach them through
// another object (`root.regim`, `root.ads`). Untyped fields hold a Value;
// typed fields hold a reference and refuse a value of another class.

#include "runtime/Errors.h"
#include "runtime/Object.h"

#include <functional>
#include <string_view>
#include <vector>

namespace rt {

template <class C> class Members {
public:
    struct Entry {
        // A view: the text it names must outlive the table, as a string literal does.
        std::string_view name;
        std::function<Value(C&)> get;
        std::function<void(C&, const Value&)> set;
    };

    // Entries are copied out of the initializer list into the vector, so the table owns its
    // getters and setters.
    Members(std::initializer_list<Entry> entries)
        : entries_(entries)
    {
    }

    // For an untyped Value member, both directions assign the Value with no check.
    static Entry field(std::string_view name, Value C::*member)
    {
        return { name, [member](C& c) { return c.*member; },
            [member](C& c, const Value& v) { c.*member = v; } };
    }

    template <class T> static Entry field(std::string_view name, Ref<T> C::*member)
    {
        return { name, [member](C& c) { return Value(c.*member); },
            [member](C& c, const Value& v) {
                // Null and undefined both clear the field rather than failing coercion.
                if (v.isNull() || v.isUndefined()) {
                    c.*member = nullptr;
                    return;
                }
                // When as<T> gives nothing, error 1034 is thrown and the field keeps its old
                // reference.
                auto typed = v.as<T>();
                if (!typed)
                    throw ScriptError::typeCoercion(v.toString(), "a typed member");
                c.*member = std::move(typed);
            } };
    }

    // Returns a pointer into entries_, valid as long as the table lives; null when no entry has
    // the name.
    const Entry* find(std::string_view name) const
    {
        for (const Entry& e : entries_)
            if (e.name == name)
                return &e;
        return nullptr;
    }

private:
    std::vector<Entry> entries_;
};

// Implements Object's by-name access for a class with a `static const
// Members<C>& members()` table, falling back to the base class.
#define RT_MEMBERS_BY_NAME(C, Base)                                                                          \
    rt::Value getMember(std::string_view name) override                                                      \
    {                                                                                                        \
        if (auto* e = members().find(name))                                                                  \
            return e->get(*this);                                                                            \
        return Base::getMember(name);                                                                        \
    }                                                                                                        \
    void setMember(std::string_view name, const rt::Value& value) override                                   \
    {                                                                                                        \
        if (auto* e = members().find(name))                                                                  \
            return e->set(*this, value);                                                                     \
        Base::setMember(name, value);                                                                        \
    }                                                                                                        \
    bool hasMember(std::string_view name) const override                                                     \
    {                                                                                                        \
        return members().find(name) != nullptr || Base::hasMember(name);                                     \
    }

} // namespace rt
