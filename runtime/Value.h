#pragma once

// An untyped value of the game's scripts: undefined, null, Boolean, integer,
// double, string or object reference, with the platform's conversions and
// comparisons. Numbers and Booleans never allocate.

#include <cstdint>
#include <memory>
#include <string>
#include <variant>

namespace rt {

class Object;

struct Undefined {
    bool operator==(const Undefined&) const = default;
};
struct Null {
    bool operator==(const Null&) const = default;
};

class Value {
public:
    Value() = default;
    Value(Undefined) { }
    Value(Null)
        : v_(Null {})
    {
    }
    Value(std::nullptr_t)
        : v_(Null {})
    {
    }
    Value(bool b)
        : v_(b)
    {
    }
    Value(int i)
        : v_(int32_t(i))
    {
    }
    Value(double d)
        : v_(d)
    {
    }
    Value(const char* s)
        : v_(std::string(s))
    {
    }
    Value(std::string s)
        : v_(std::move(s))
    {
    }
    template <class T, class = std::enable_if_t<std::is_base_of_v<Object, T>>> Value(std::shared_ptr<T> o)
    {
        if (o)
            v_ = std::shared_ptr<Object>(std::move(o));
        else
            v_ = Null {};
    }

    bool isUndefined() const { return std::holds_alternative<Undefined>(v_); }
    bool isNull() const { return std::holds_alternative<Null>(v_); }
    bool isBoolean() const { return std::holds_alternative<bool>(v_); }
    bool isInteger() const { return std::holds_alternative<int32_t>(v_); }
    bool isDouble() const { return std::holds_alternative<double>(v_); }
    bool isNumber() const { return isInteger() || isDouble(); }
    bool isString() const { return std::holds_alternative<std::string>(v_); }
    bool isObject() const { return std::holds_alternative<std::shared_ptr<Object>>(v_); }

    // Conversions, as the platform does them.
    bool toBoolean() const;
    double toNumber() const;
    std::string toString() const;

    // The object held, or null for any other kind of value.
    const std::shared_ptr<Object>& object() const;
    // The object held as T, or null if there is none or it is no T.
    template <class T> std::shared_ptr<T> as() const { return std::dynamic_pointer_cast<T>(object()); }

    // Direct access for code that has checked the kind; the wrong kind
    // raises the runtime's type error, ending only the script that asked.
    bool boolean() const { return held<bool>("Boolean"); }
    int32_t integer() const { return held<int32_t>("int"); }
    double number() const { return isInteger() ? integer() : held<double>("Number"); }
    const std::string& string() const { return held<std::string>("String"); }

    // `a[i]` on an array; reading through null or undefined raises the
    // runtime's error, as property access on them does.
    Value index(const Value& i) const;
    void setIndex(const Value& i, Value v) const;

private:
    template <class T> const T& held(const char* kind) const
    {
        if (const T* x = std::get_if<T>(&v_))
            return *x;
        wrongKind(kind);
    }
    [[noreturn]] void wrongKind(const char* wanted) const;

    std::variant<Undefined, Null, bool, int32_t, double, std::string, std::shared_ptr<Object>> v_;
};

// `==`: numbers by value (integer equals double), strings by content,
// undefined equals only undefined and null, mixed kinds through numbers.
bool looseEquals(const Value& a, const Value& b);
// `===`: same kind (integer and double count as one kind) and same value.
bool strictEquals(const Value& a, const Value& b);
// `<`: both sides as numbers; false when either is NaN.
bool lessThan(const Value& a, const Value& b);
// `x + 1` on a member: always numeric, never a concatenation.
Value increment(const Value& v);

std::string numberToString(double d);
double stringToNumber(const std::string& s);

} // namespace rt
