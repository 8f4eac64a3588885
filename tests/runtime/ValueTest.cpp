/*
 * Checks the runtime's value conversions, comparisons, `++` and array indexing against fixed
 * tables of expected results. samples() builds one row per value, giving the boolean, number and
 * string it must convert to. The conversion test walks every row under SCOPED_TRACE, so a failure
 * names its row. The comparison table gives each pair's loose, strict and less-than results, and
 * loose equality is checked both ways round. The array tests wrap a fresh rt::Array in a Value and
 * check reads past the end, writes that grow the array, and the error raised by indexing null or
 * undefined.
 */
#include "runtime/Value.h"
#include "runtime/Array.h"
#include "runtime/Errors.h"

#include <gtest/gtest.h>

#include <cmath>
#include <vector>

namespace {

using rt::Value;

// One row of the conversion table: the value and what toBoolean, toNumber and toString must give
// for it. The label only names the row in failure traces.
struct Sample {
    const char* label;
    Value value;
    bool boolean;
    double number; // NaN where the conversion gives NaN
    const char* text;
};

std::vector<Sample> samples()
{
    // The array row needs a live object. As an empty array it must convert to true, 0 and the
    // empty string.
    auto object = rt::make<rt::Array>();
    // Number rows bracket where toString switches to exponent form: 1e20 prints plain and 1e21 as
    // 1e+21, while 1e-6 prints plain and 1e-7 does not. The 2^60 row prints only the shortest
    // round-trip digits, padded with zeros. String rows cover overflow to Infinity, underflow to
    // 0, hex read through surrounding spaces, and NaN when characters trail. The string "0" is
    // true yet converts to 0.
    return {
        { "undefined", Value(), false, NAN, "undefined" },
        { "null", rt::Null {}, false, 0, "null" },
        { "true", true, true, 1, "true" },
        { "false", false, false, 0, "false" },
        { "int 0", 0, false, 0, "0" },
        { "int -1", -1, true, -1, "-1" },
        { "NaN", NAN, false, NAN, "NaN" },
        { "1.5", 1.5, true, 1.5, "1.5" },
        { "int 3", 3, true, 3, "3" },
        { "double 3", 3.0, true, 3, "3" },
        { "double 12", 12.0, true, 12, "12" },
        { "1e-6", 0.000001, true, 0.000001, "0.000001" },
        { "1e-7", 1e-7, true, 1e-7, "1e-7" },
        { "-2.5e-8", -2.5e-8, true, -2.5e-8, "-2.5e-8" },
        { "123.456", 123.456, true, 123.456, "123.456" },
        { "2^60", 1152921504606846976.0, true, 1152921504606846976.0, "1152921504606847000" },
        { "1e20", 1e20, true, 1e20, "100000000000000000000" }, // the last power of ten written plain
        { "-1.2345678901234567e20", -1.2345678901234567e20, true, -1.2345678901234567e20,
            "-123456789012345670000" },
        { "1e21", 1e21, true, 1e21, "1e+21" },
        { "1.5e300", 1.5e300, true, 1.5e300, "1.5e+300" },
        { "empty string", "", false, 0, "" },
        { "\"0\"", "0", true, 0, "0" },
        { "\"3\"", "3", true, 3, "3" },
        { "\"abc\"", "abc", true, NAN, "abc" },
        { "\"1e-400\"", "1e-400", true, 0, "1e-400" },
        { "\"-1.5e-99999999999\"", "-1.5e-99999999999", true, 0, "-1.5e-99999999999" },
        { "\"1e400\"", "1e400", true, INFINITY, "1e400" },
        { "\"1e400x\"", "1e400x", true, NAN, "1e400x" },
        { "\" 0x1A \"", " 0x1A ", true, 26, " 0x1A " },
        { "\"0x1 followed by 16 zeros\"", "0x10000000000000000", true, 18446744073709551616.0,
            "0x10000000000000000" },
        { "\"0x1G\"", "0x1G", true, NAN, "0x1G" },
        { "array", Value(object), true, 0, "" },
    };
}

// NaN never equals itself, so NaN rows check isnan instead of comparing with EXPECT_EQ.
TEST(Value, ConvertsAsThePlatformDoes)
{
    for (const Sample& s : samples()) {
        SCOPED_TRACE(s.label);
        EXPECT_EQ(s.value.toBoolean(), s.boolean);
        if (std::isnan(s.number))
            EXPECT_TRUE(std::isnan(s.value.toNumber()));
        else
            EXPECT_EQ(s.value.toNumber(), s.number);
        EXPECT_EQ(s.value.toString(), s.text);
    }
}

TEST(Value, ComparesAsThePlatformDoes)
{
    // loose is the expected looseEquals(a, b), strict is strictEquals(a, b), and less is
    // lessThan(a, b) in that order only.
    struct Case {
        Value a, b;
        bool loose, strict, less;
    };
    // Undefined loosely equals null but not strictly. 3 and "3", and 1 and true, are loosely equal
    // only. "2" < 10 holds because both sides compare as numbers, not as text.
    const Case cases[] = {
        { Value(), Value(), true, true, false },
        { Value(), rt::Null {}, true, false, false },
        { Value(), 0, false, false, false },
        { rt::Null {}, 0, false, false, false }, // null is 0 only for less-than
        { rt::Null {}, 1, false, false, true },
        { 3, 3.0, true, true, false },
        { 3, "3", true, false, false },
        { 2, 3.0, false, false, true },
        { NAN, NAN, false, false, false },
        { 1, true, true, false, false },
        { 0, false, true, false, false },
        { "See", "See", true, true, false },
        { "See", "Repeat", false, false, false },
        { -1, 0, false, false, true },
        { 0, Value(), false, false, false }, // undefined is NaN: never less, never greater
        { Value(), 0, false, false, false },
        { "2", 10, false, false, true }, // strings compare as numbers
        { 1.5, 1, false, false, false },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.a.toString() + " vs " + c.b.toString());
        // Loose equality must not depend on order, so it is checked both ways. The other two are
        // checked only as written.
        EXPECT_EQ(rt::looseEquals(c.a, c.b), c.loose);
        EXPECT_EQ(rt::looseEquals(c.b, c.a), c.loose);
        EXPECT_EQ(rt::strictEquals(c.a, c.b), c.strict);
        EXPECT_EQ(rt::lessThan(c.a, c.b), c.less);
    }
}

// A string operand still gives a number: "2" becomes 3, and the empty string (0) becomes 1.
TEST(Value, IncrementIsNumericNeverConcatenation)
{
    // What `++` gives for each kind of value: always a number, the one after
    // the value's numeric conversion (NaN: the conversion is NaN).
    struct Case {
        Value before;
        double after;
    };
    const Case cases[]
        = { { 0, 1 }, { -1, 0 }, { 2, 3 }, { 1.5, 2.5 }, { -0.5, 0.5 }, { "2", 3 }, { " 7 ", 8 }, { "", 1 },
              { "abc", NAN }, { true, 2 }, { false, 1 }, { rt::Null {}, 1 }, { Value(), NAN },
              // Past the largest 32-bit integer the count goes on, it does not wrap.
              { 2147483647, 2147483648.0 }, { 2147483647.0, 2147483648.0 },
              { 9007199254740991.0, 9007199254740992.0 } };
    for (const Case& c : cases) {
        Value after = rt::increment(c.before);
        // ASSERT stops the test here, because number() is read from the result next.
        ASSERT_TRUE(after.isNumber()) << c.before.toString();
        if (std::isnan(c.after))
            EXPECT_TRUE(std::isnan(after.number())) << c.before.toString();
        else
            EXPECT_EQ(after.number(), c.after) << c.before.toString();
    }
    // The result prints with no fractional part and is strictly equal to the integer 3. So an
    // integer-valued double and an int count as the same value.
    EXPECT_EQ(rt::increment(Value(0)).toString(), "1");
    EXPECT_TRUE(rt::strictEquals(rt::increment(Value(2)), 3));
    EXPECT_EQ(Value(123456789.0).toString(), "123456789");
    EXPECT_EQ(Value(-7.0).toString(), "-7");
}

// An index is taken by its number: 2.0 and "2" both reach element 2. -1 and 1.5 name no element
// and read undefined.
TEST(Array, ReadsPastTheEndAreUndefinedAndWritesExtend)
{
    auto array = rt::make<rt::Array>();
    Value v(array);
    EXPECT_TRUE(v.index(0).isUndefined());
    // Writing index 2 on an empty array sets its length to 3. Index 1 is left a hole that reads
    // undefined.
    v.setIndex(2, 7);
    EXPECT_EQ(array->length(), 3u);
    EXPECT_TRUE(v.index(1).isUndefined());
    EXPECT_EQ(v.index(2.0).toNumber(), 7);
    EXPECT_TRUE(v.index(-1).isUndefined());
    EXPECT_TRUE(v.index(1.5).isUndefined());
    EXPECT_TRUE(v.index("2").isNumber());
}

// Indexing null must throw ScriptError with code 1009 and this exact message. FAIL() is reached
// only if nothing is thrown. Indexing undefined is checked only for the exception type.
TEST(Array, IndexingNullOrUndefinedRaisesTheRuntimeError)
{
    try {
        Value(rt::Null {}).index(0);
        FAIL();
    } catch (const rt::ScriptError& e) {
        EXPECT_EQ(e.code(), 1009);
        EXPECT_STREQ(e.what(), "Error #1009: Cannot access a property or method of a null object reference.");
    }
    EXPECT_THROW(Value().index(0), rt::ScriptError);
}

} // namespace
