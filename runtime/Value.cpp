/*
 * Implements the script value conversions and operators declared with Value: string-to-number
 * parsing and shortest number printing, the three to-conversions dispatched over the variant's
 * alternatives, array indexing, and the equality and ordering operators. toNumber and toString on
 * an object go through the object's own toString, and the comparison functions build on those
 * conversions.
 */
#include "runtime/Value.h"

#include "runtime/Array.h"
#include "runtime/Errors.h"
#include "runtime/Object.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <cstdlib>
#include <limits>
#include <string_view>
#include <type_traits>

namespace rt {

namespace {

// Empty pointer that object() returns by reference when no object is held, so the reference
// outlives the call.
const std::shared_ptr<Object> kNoObject;

bool isWhitespace(char c)
{
    return c == ' ' || c == '\t' || c == '\n' || c == '\r' || c == '\f' || c == '\v';
}

// A decimal literal beyond a double's range is infinite when its first
// significant digit stands far left of the point, and 0 when far right.
double outOfRange(std::string_view literal)
{
    size_t e = literal.find_first_of("eE");
    std::string_view mantissa = literal.substr(0, e);
    long exponent = 0;
    if (e != std::string_view::npos) {
        std::string_view text = literal.substr(e + 1);
        if (!text.empty() && text[0] == '+')
            text.remove_prefix(1);
        // An exponent too long for a long becomes half the long's range with its sign, so the sign
        // alone decides the result.
        if (std::from_chars(text.data(), text.data() + text.size(), exponent).ec != std::errc())
            exponent
                = (text[0] == '-' ? -1 : 1) * (std::numeric_limits<long>::max() / 2); // past any digit count
    }
    size_t point = std::min(mantissa.find('.'), mantissa.size());
    size_t first = mantissa.find_first_of("123456789");
    // Magnitude is the power of ten of the first significant digit: "123.4e500" has point 3 and
    // first 0, so 500 + 2 = 502 gives infinity; "0.0001e-400" has point 1 and first 5, so -400 - 4
    // = -404 gives 0.
    long magnitude = exponent + (first < point ? long(point - first) - 1 : -long(first - point));
    return magnitude < 0 ? 0.0 : std::numeric_limits<double>::infinity();
}

} // namespace

double stringToNumber(const std::string& s)
{
    size_t begin = 0, end = s.size();
    while (begin < end && isWhitespace(s[begin]))
        ++begin;
    while (end > begin && isWhitespace(s[end - 1]))
        --end;
    // Empty or all-whitespace input converts to 0, not NaN.
    if (begin == end)
        return 0.0;
    std::string_view t(s.data() + begin, end - begin);
    if (t.size() > 2 && t[0] == '0' && (t[1] == 'x' || t[1] == 'X')) {
        // Digit by digit in a double: any length, as large as the digits say.
        double n = 0;
        for (char c : t.substr(2)) {
            int digit = 0;
            if (std::from_chars(&c, &c + 1, digit, 16).ec != std::errc())
                return std::nan("");
            // "0x1F" gives 1 * 16 + 15 = 31. A signed hex string such as "-0x10" misses this
            // branch, and the decimal parse below stops at the 'x', giving NaN.
            n = n * 16 + digit;
        }
        return n;
    }
    bool negative = false;
    std::string_view body = t;
    if (body[0] == '+' || body[0] == '-') {
        negative = body[0] == '-';
        body.remove_prefix(1);
    }
    // Only this exact spelling is infinite; the first-character test below rejects words such as
    // "inf" or "nan" that from_chars would accept.
    if (body == "Infinity")
        return negative ? -std::numeric_limits<double>::infinity() : std::numeric_limits<double>::infinity();
    if (body.empty() || !(std::isdigit(static_cast<unsigned char>(body[0])) || body[0] == '.'))
        return std::nan("");
    double d = 0;
    auto [p, ec] = std::from_chars(body.data(), body.data() + body.size(), d);
    // Any trailing text makes the whole string NaN: "12px" gives NaN.
    if (p != body.data() + body.size() || (ec != std::errc() && ec != std::errc::result_out_of_range))
        return std::nan("");
    // Too large and too small values come back as the same error code, so outOfRange decides
    // between infinity and 0 from the literal.
    if (ec == std::errc::result_out_of_range)
        d = outOfRange(body);
    return negative ? -d : d;
}

std::string numberToString(double d)
{
    if (std::isnan(d))
        return "NaN";
    if (std::isinf(d))
        return d > 0 ? "Infinity" : "-Infinity";
    if (d == 0)
        return "0"; // negative zero prints as 0 too
    // The shortest digits that read back to d, laid out by the platform's
    // rule: plain from 1e-6 up to 1e21, otherwise with an exponent written
    // without leading zeros ("1e-7", not "1e-07"); past 17 digits only zeros.
    char buf[64];
    // With no precision, scientific to_chars gives the shortest round-trip digits, one before the
    // point, as in "1.23456e+02".
    auto [end, ec] = std::to_chars(buf, buf + sizeof buf, std::fabs(d), std::chars_format::scientific);
    std::string_view text(buf, end - buf);
    size_t e = text.find('e');
    std::string digits(text.substr(0, e));
    std::erase(digits, '.');
    int exponent = 0;
    // Skips a '+', which integer from_chars rejects; a zero-padded exponent such as "-07" parses
    // as -7.
    std::from_chars(text.data() + e + 1 + (text[e + 1] == '+'), text.data() + text.size(), exponent);
    const int k = int(digits.size());
    const int n = exponent + 1; // where the decimal point falls after the digits' start
    std::string out = d < 0 ? "-" : "";
    // 123.456 has digits "123456", k 6 and n 3, and prints "123.456"; 1e21 has n 22 and prints
    // "1e+21"; 1e-6 has n -5 and prints "0.000001"; 1e-7 has n -6 and prints "1e-7".
    if (k <= n && n <= 21) {
        out += digits + std::string(size_t(n - k), '0');
    } else if (0 < n && n <= 21) {
        out += digits.substr(0, size_t(n)) + "." + digits.substr(size_t(n));
    } else if (-6 < n && n <= 0) {
        out += "0." + std::string(size_t(-n), '0') + digits;
    } else {
        out += digits.substr(0, 1);
        if (k > 1) {
            out += '.';
            out += digits.substr(1);
        }
        out += n - 1 < 0 ? "e-" : "e+";
        out += std::to_string(std::abs(n - 1));
    }
    return out;
}

bool Value::toBoolean() const
{
    // NaN and 0 are false, as is the empty string; every object is true.
    return std::visit(
        [](const auto& x) -> bool {
            using T = std::decay_t<decltype(x)>;
            if constexpr (std::is_same_v<T, Undefined> || std::is_same_v<T, Null>)
                return false;
            else if constexpr (std::is_same_v<T, bool>)
                return x;
            else if constexpr (std::is_same_v<T, int32_t>)
                return x != 0;
            else if constexpr (std::is_same_v<T, double>)
                return x != 0 && !std::isnan(x);
            else if constexpr (std::is_same_v<T, std::string>)
                return !x.empty();
            else
                return true;
        },
        v_);
}

double Value::toNumber() const
{
    return std::visit(
        [](const auto& x) -> double {
            using T = std::decay_t<decltype(x)>;
            // Undefined gives NaN and null gives 0, so increment turns undefined into NaN and null
            // into 1.
            if constexpr (std::is_same_v<T, Undefined>)
                return std::nan("");
            else if constexpr (std::is_same_v<T, Null>)
                return 0.0;
            else if constexpr (std::is_same_v<T, bool>)
                return x ? 1.0 : 0.0;
            else if constexpr (std::is_same_v<T, int32_t> || std::is_same_v<T, double>)
                return x;
            else if constexpr (std::is_same_v<T, std::string>)
                return stringToNumber(x);
            else
                return stringToNumber(x->toString());
        },
        v_);
}

std::string Value::toString() const
{
    return std::visit(
        [](const auto& x) -> std::string {
            using T = std::decay_t<decltype(x)>;
            if constexpr (std::is_same_v<T, Undefined>)
                return "undefined";
            else if constexpr (std::is_same_v<T, Null>)
                return "null";
            else if constexpr (std::is_same_v<T, bool>)
                return x ? "true" : "false";
            else if constexpr (std::is_same_v<T, int32_t>)
                return std::to_string(x);
            else if constexpr (std::is_same_v<T, double>)
                return numberToString(x);
            else if constexpr (std::is_same_v<T, std::string>)
                return x;
            else
                return x->toString();
        },
        v_);
}

const std::shared_ptr<Object>& Value::object() const
{
    if (const auto* o = std::get_if<std::shared_ptr<Object>>(&v_))
        return *o;
    return kNoObject;
}

void Value::wrongKind(const char* wanted) const
{
    // By the variant's order: undefined, null, Boolean, int, Number, String, object.
    static constexpr const char* kKinds[] = { "undefined", "null", "Boolean", "int", "Number", "String" };
    // kKinds ends before the object alternative at index 6, which is named by its class instead.
    std::string held = isObject() ? object()->className() : kKinds[v_.index()];
    throw ScriptError::typeCoercion(held, wanted);
}

Value Value::index(const Value& i) const
{
    if (isUndefined())
        throw ScriptError::undefinedTerm();
    if (isNull())
        throw ScriptError::nullReference();
    // Non-array objects and primitives read as undefined without an error, and setIndex ignores
    // writes to them.
    if (auto array = as<Array>())
        return array->get(i);
    return Value();
}

void Value::setIndex(const Value& i, Value v) const
{
    if (isUndefined())
        throw ScriptError::undefinedTerm();
    if (isNull())
        throw ScriptError::nullReference();
    if (auto array = as<Array>())
        array->set(i, std::move(v));
}

bool looseEquals(const Value& a, const Value& b)
{
    // Undefined and null equal each other and themselves, and nothing else.
    if ((a.isUndefined() || a.isNull()) && (b.isUndefined() || b.isNull()))
        return true;
    if (a.isUndefined() || a.isNull() || b.isUndefined() || b.isNull())
        return false;
    if (a.isString() && b.isString())
        return a.string() == b.string();
    if (a.isObject() && b.isObject())
        return a.object() == b.object();
    if (a.isBoolean() && b.isBoolean())
        return a.boolean() == b.boolean();
    // Object against string compares text; the mixed kinds left over go through numbers, so "1" ==
    // true is true as both become 1.
    if (a.isObject() && b.isString())
        return a.toString() == b.string();
    if (a.isString() && b.isObject())
        return a.string() == b.toString();
    return a.toNumber() == b.toNumber(); // NaN never equals
}

bool strictEquals(const Value& a, const Value& b)
{
    // 1 === 1.0 holds; NaN never equals itself.
    if (a.isNumber() && b.isNumber())
        return a.number() == b.number();
    if (a.isUndefined() || a.isNull())
        return (a.isUndefined() && b.isUndefined()) || (a.isNull() && b.isNull());
    if (a.isBoolean() && b.isBoolean())
        return a.boolean() == b.boolean();
    if (a.isString() && b.isString())
        return a.string() == b.string();
    if (a.isObject() && b.isObject())
        return a.object() == b.object();
    return false;
}

bool lessThan(const Value& a, const Value& b)
{
    // Two strings compare as numbers too: "10" < "9" is false, and "a" < "b" is false because both
    // are NaN.
    return a.toNumber() < b.toNumber(); // false when either side is NaN
}

Value increment(const Value& v)
{
    // "5" gives 6 and "" gives 1.
    return Value(v.toNumber() + 1.0);
}

} // namespace rt
