#include "json.h"

#include <gtest/gtest.h>

#include <clocale>
#include <cmath>
#include <limits>

using json::jobject;

namespace {

const char* KindOf(const jobject& v)
{
    if (v.isUndefined())
        return "undefined";
    if (v.isNull())
        return "null";
    if (v.isObject())
        return "container";
    if (v.isNumeric())
        return "number";
    return "string";
}

} // namespace

TEST(Json, ParsesLenientlyAndFormatsCompactly)
{
    const struct {
        const char* text;
        const char* kind;
        const char* written;
    } cases[] = {
        {"", "undefined", "undefined"},
        {" \t\r\n", "undefined", "undefined"},
        {"  42  ", "number", "42"},
        {"4.0", "number", "4"},
        {"4.5", "number", "4.5"},
        {"1e3", "number", "1000.0"},
        {"12px", "number", "12"},
        {"-7", "number", "-7"},
        {"3000000000", "number", "3000000000.0"},  // beyond 32 bits: stays a double
        {"-2147483648", "number", "-2147483648"},
        {"abc", "string", "\"abc\""},
        {"yes", "number", "true"},
        {"no", "number", "false"},
        {"NaN", "number", "NaN"},
        {"-Infinity", "number", "-Infinity"},
        {"+Infinity", "number", "Infinity"},
        {"null", "null", "null"},
        {"undefined", "undefined", "undefined"},
        {"True", "string", "\"True\""},
        {"'it\\'s'", "string", "\"it's\""},
        {"\"a\\\"b\\\\c\"", "string", "\"a\\\"b\\\\c\""},
        {"[1,,2]", "container", "[1,undefined,2]"},
        {"[1,]", "container", "[1]"},
        {"[]", "container", "[]"},
        {"{}", "container", "{}"},
        {"[1 2]", "container", "[1]"},  // the 2 is taken as the separator
        {"{\"a\":1,\"a\":2,\"b\":3}", "container", "{\"a\":2,\"b\":3}"},
        {"{\"a\":[1,{\"b\":\"]}\"}],\"c\":null} trailing", "container", "{\"a\":[1,{\"b\":\"]}\"}],\"c\":null}"},
        {" [ \"x\" , 'y' ] ", "container", "[\"x\",\"y\"]"},
        {"{\"k\":}", "container", "{}"},  // no value: no member
        {"{\"k\"", "string", "\"{\\\"k\\\"\""},  // unclosed: kept as text
        {"[1,[2,3", "string", "\"[1,[2,3\""},
        {"\"open", "string", "\"\\\"open\""},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.text);
        const jobject value = json::parse(c.text, 0, -1);
        EXPECT_STREQ(c.kind, KindOf(value));
        EXPECT_EQ(c.written, value.toString());
    }
}

TEST(Json, ParseReadsOnlyTheGivenRange)
{
    const std::string text = "xx[1,2]yy";
    EXPECT_EQ("[1,2]", json::parse(text, 2, 5).toString());
    // A range that cuts the array leaves an unclosed text, not a read past it.
    EXPECT_EQ("\"[1,\"", json::parse(text, 2, 3).toString());
    EXPECT_EQ("[1,2]", json::parse(text.c_str(), 2, 5).toString());
    EXPECT_TRUE(json::parse(text, 99, -1).isUndefined());
    EXPECT_TRUE(json::parse(static_cast<const char*>(nullptr), 0, -1).isUndefined());
}

TEST(Json, StandardEscapesAreDecodedAndWritten)
{
    // Decoded: \uXXXX (with surrogate pairs), \b, \f, \/ and the lenient
    // rest; written: every control character, so browsers accept the text.
    const jobject value = json::parse("\"\\u0041\\u00e9\\ud83d\\ude00\\b\\f\\/\\q\\u12\"", 0, -1);
    EXPECT_EQ(std::string("A\xc3\xa9\xf0\x9f\x98\x80\b\f/qu12"), value.stringValue());
    EXPECT_EQ("\"\\u0001\\u001f\\b\\f\\t\\n\\r\\\"\\\\/\xc3\xa9\"",
              jobject(std::string("\x01\x1f\b\f\t\n\r\"\\/\xc3\xa9")).toString());
    // A lone surrogate cannot be written as UTF-8.
    EXPECT_EQ(std::string("\xef\xbf\xbdx"), json::parse("'\\udc00x'", 0, -1).stringValue());
    // What is written reads back the same.
    const std::string tricky("tab\tquote\"back\\slash\x02 \xe2\x82\xac");
    EXPECT_EQ(tricky, json::parse(jobject(tricky).toString(), 0, -1).stringValue());
}

TEST(Json, DoublesWriteNineDecimalsAtMostWhateverTheLocale)
{
    const char* before = std::setlocale(LC_NUMERIC, nullptr);
    const std::string kept = before ? before : "C";
    // A comma locale must not change the text; it is skipped when missing.
    std::setlocale(LC_NUMERIC, "de_DE.UTF-8");
    const struct {
        double value;
        const char* text;
    } cases[] = {
        {2, "2.0"},
        {0.1, "0.1"},
        {1.5, "1.5"},
        {-0.25, "-0.25"},
        {1e-10, "0.0"},
        {0.1234567891, "0.123456789"},
        {std::numeric_limits<double>::quiet_NaN(), "NaN"},
        {std::numeric_limits<double>::infinity(), "Infinity"},
        {-std::numeric_limits<double>::infinity(), "-Infinity"},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(c.text, jobject(c.value).toString()) << c.value;
        EXPECT_EQ(c.text, jobject(c.value).stringValue()) << c.value;
    }
    EXPECT_DOUBLE_EQ(4.5, json::parse("4.5", 0, -1).doubleValue());
    std::setlocale(LC_NUMERIC, kept.c_str());
}

TEST(Json, ReadingsConvertBetweenKinds)
{
    const double nan = std::numeric_limits<double>::quiet_NaN();
    const struct {
        jobject value;
        bool b;
        int i;
        double d;
        const char* s;
    } cases[] = {
        {jobject(), false, 0, nan, "undefined"},
        {json::parse("null", 0, -1), false, 0, nan, "null"},
        {jobject(true), true, 1, 1, "true"},
        {jobject(false), false, 0, nan, "false"},
        {jobject(0), false, 0, 0, "0"},
        {jobject(-3), true, -3, -3, "-3"},
        {jobject(2.9), true, 2, 2.9, "2.9"},
        {jobject(-2.9), true, -2, -2.9, "-2.9"},
        {jobject(1e20), true, 2147483647, 1e20, nullptr},
        {jobject(-std::numeric_limits<double>::infinity()), true, -2147483647 - 1,
         -std::numeric_limits<double>::infinity(), "-Infinity"},
        {jobject(nan), false, 0, nan, "NaN"},
        {jobject("true"), true, 1, 1, "true"},
        {jobject("yes"), true, 1, 1, "yes"},
        {jobject("1"), true, 1, 1, "1"},
        {jobject("false"), false, 0, nan, "false"},
        {jobject("0"), false, 0, 0, "0"},
        {jobject("0.5"), false, 0, 0.5, "0.5"},
        {jobject("abc"), false, 0, nan, "abc"},
        {jobject("12px"), true, 12, 12, "12px"},
        {jobject("+Infinity"), true, 2147483647, std::numeric_limits<double>::infinity(), "+Infinity"},
        {json::parse("[]", 0, -1), false, 0, nan, "[]"},
        {json::parse("{\"a\":1}", 0, -1), true, 0, nan, "{\"a\":1}"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.value.toString());
        EXPECT_EQ(c.b, c.value.boolValue());
        EXPECT_EQ(c.i, c.value.intValue());
        if (std::isnan(c.d))
            EXPECT_TRUE(std::isnan(c.value.doubleValue()));
        else
            EXPECT_DOUBLE_EQ(c.d, c.value.doubleValue());
        if (c.s) {
            EXPECT_EQ(c.s, c.value.stringValue());
        }
    }
    // A boolean false tests true: it is neither undefined nor null.
    EXPECT_TRUE(static_cast<bool>(jobject(false)));
    EXPECT_TRUE(!jobject());
    EXPECT_TRUE(!json::parse("null", 0, -1));
}

TEST(Json, StringConstructorsTakeTheirRange)
{
    EXPECT_EQ("bcd", jobject("abcdef", 1, 3).stringValue());
    EXPECT_EQ("bcdef", jobject("abcdef", 1, -1).stringValue());
    EXPECT_EQ("ab", jobject("ab\0cd", 0, 5).stringValue());
    EXPECT_EQ("", jobject(static_cast<const char*>(nullptr), 0, -1).stringValue());
    EXPECT_EQ("cdef", jobject(std::string("abcdef"), 2, 99).stringValue());
    EXPECT_EQ("", jobject(std::string("abc"), 7, -1).stringValue());
    EXPECT_EQ("\xc3\xa9t\xc3\xa9", jobject(CAtlString(L"\u00e9t\u00e9")).stringValue());
}

TEST(Json, ContainersAreSharedAndScalarsDuplicated)
{
    jobject a = json::parse("{\"x\":1}", 0, -1);
    jobject b;
    b = a;
    b["y"] = 2;
    EXPECT_EQ("{\"x\":1,\"y\":2}", a.toString());
    // Even turning it into a scalar is seen through both handles.
    b.setIntValue(5);
    EXPECT_EQ("5", a.toString());

    jobject n(3);
    jobject m = n;
    m.setIntValue(7);
    EXPECT_EQ(3, n.intValue());

    // Storing a container as a member shares it as well.
    jobject inner = json::parse("[1]", 0, -1);
    jobject outer;
    outer["list"] = inner;
    inner.push(2);
    EXPECT_EQ("{\"list\":[1,2]}", outer.toString());

    // A handle may be assigned a member of the value it holds.
    jobject chain = json::parse("{\"a\":{\"b\":1}}", 0, -1);
    chain = chain["a"];
    EXPECT_EQ("{\"b\":1}", chain.toString());
}

TEST(Json, MemberAccessCreatesWhatIsMissing)
{
    jobject v;
    v["x"];
    EXPECT_EQ("{\"x\":undefined}", v.toString());

    jobject scalar("text");
    scalar["k"] = "v";
    EXPECT_EQ("{\"k\":\"v\"}", scalar.toString());

    const jobject readOnly = json::parse("{\"a\":1}", 0, -1);
    EXPECT_TRUE(readOnly["missing"].isUndefined());
    EXPECT_EQ(1, readOnly.length());
    EXPECT_TRUE(readOnly.hasProperty("a"));
    EXPECT_FALSE(jobject(4).hasProperty("a"));

    jobject u;
    EXPECT_TRUE(u[5].isUndefined());
    u[5] = 9;  // lands in the scratch value
    EXPECT_EQ("{}", u.toString());
    EXPECT_TRUE(u[5].isUndefined());

    jobject o = json::parse("{\"a\":1,\"b\":2,\"a\":3}", 0, -1);
    o.setItem("c", 4);
    o.setItem("a", 5);
    o.removeProperty("b");
    o.removeProperty("none");
    EXPECT_EQ("{\"a\":5,\"c\":4}", o.toString());
    std::vector<std::pair<std::string, int>> names{{"kept", 9}};
    EXPECT_EQ(2, o.enumerate(names));
    EXPECT_EQ((std::vector<std::pair<std::string, int>>{{"kept", 9}, {"a", 0}, {"c", 1}}), names);
}

TEST(Json, ArrayOperations)
{
    jobject o = json::parse("{\"a\":1,\"b\":2}", 0, -1);
    EXPECT_EQ(3, o.push(3));
    EXPECT_EQ("[1,2,3]", o.toString());  // a pushed object writes as an array

    jobject list = json::parse("[1,2,3,4,5]", 0, -1);
    const jobject removed = list.splice(1, 2, json::parse("[\"x\",\"y\"]", 0, -1));
    EXPECT_EQ("[2,3]", removed.toString());
    EXPECT_EQ("[1,\"x\",\"y\",4,5]", list.toString());
    EXPECT_TRUE(list.splice(5, 1, jobject()).isUndefined());
    EXPECT_EQ("[4,5]", list.splice(3, -1, jobject()).toString());

    EXPECT_EQ("[\"x\",\"y\"]", list.slice(1, -1).toString());
    EXPECT_TRUE(list.slice(1, 1).isUndefined());
    EXPECT_EQ("[1,\"x\",\"y\",true]", list.concat(json::parse("[true]", 0, -1)).toString());
    EXPECT_TRUE(jobject().concat(jobject()).isUndefined());
    EXPECT_EQ("1|\"x\"|\"y\"", list.join("|"));

    EXPECT_EQ(0, list.unshift(0) - 4);
    EXPECT_EQ(0, list.shift().intValue());
    EXPECT_EQ("y", list.pop().stringValue());
    list.reverse();
    EXPECT_EQ("[\"x\",1]", list.toString());
    list.setItem(1, 7);
    list.setItem(9, 8);
    EXPECT_EQ("[\"x\",7]", list.toString());
    EXPECT_TRUE(jobject().pop().isUndefined());
    EXPECT_TRUE(jobject(3).shift().isUndefined());
}

TEST(Json, Comparisons)
{
    const jobject undefinedValue;
    const jobject nullValue = json::parse("null", 0, -1);
    EXPECT_TRUE(undefinedValue == nullValue);
    EXPECT_TRUE(undefinedValue == jobject(false));
    EXPECT_TRUE(undefinedValue == jobject(0));
    EXPECT_TRUE(undefinedValue == jobject(""));
    EXPECT_TRUE(undefinedValue < jobject(1));
    EXPECT_TRUE(jobject(1) == jobject(1.0));
    EXPECT_TRUE(jobject(true) == jobject(1));
    // A boolean false reads NaN, which equals nothing.
    EXPECT_FALSE(jobject(false) == jobject(false));
    EXPECT_TRUE(jobject(false) != jobject(false));
    EXPECT_FALSE(jobject(false) < jobject(1) || jobject(false) >= jobject(1));
    EXPECT_TRUE(jobject("abc") < jobject("abd"));
    EXPECT_TRUE(jobject("ab") < jobject("abc"));
    EXPECT_TRUE(jobject("10") < jobject(9));  // text against number: by text
    const jobject a = json::parse("[]", 0, -1);
    const jobject b = json::parse("[]", 0, -1);
    const jobject shared = a;
    EXPECT_TRUE(a == shared);
    EXPECT_FALSE(a == b);
    EXPECT_NE(a < b, b < a);
}

TEST(Json, DeepNestingDoesNotExhaustTheStack)
{
    const std::string deep = std::string(200000, '[') + std::string(200000, ']');
    const jobject value = json::parse(deep, 0, -1);
    ASSERT_TRUE(value.isObject());
    // Far down, the rest is kept as the text it was.
    jobject inner = value;
    int depth = 0;
    while (inner.isObject() && depth < 1000) {
        inner = inner[0];
        ++depth;
    }
    EXPECT_LT(depth, 1000);
    EXPECT_EQ('[', inner.stringValue().front());
    EXPECT_EQ(deep.size() - 2 * static_cast<size_t>(depth), inner.stringValue().size());
    // Nesting the API really uses is read as containers.
    EXPECT_EQ("[[[[1]]]]", json::parse("[[[[1]]]]", 0, -1).toString());
}
