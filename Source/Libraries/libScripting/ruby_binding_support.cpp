/*
 * Wraps the Ruby C API for the host's methods: calls, instance variables, and numbers, text and
 * colours in both directions. Whatever may raise runs inside RUBY_CPP::protect, because a Ruby
 * exception is a long jump that would otherwise skip the destructors of the C++ frames above it.
 * Text crosses as UTF-8 bytes first and is widened or narrowed in a second step. Colours are
 * checked as an array of numbers before they are packed into a COLORREF.
 */
#include "ruby_binding_support.h"

#include "IFoliosetDocument.h"
#include "ScriptingAccessors.h"
#include "utf8utils.h"

#include <cmath>
#include <cstdint>
#include <limits>
#include <vector>

namespace Scripting {

using RUBY_CPP::protect;

VALUE call(VALUE receiver, const char* method, std::initializer_list<VALUE> arguments)
{
    const VALUE* argv = arguments.begin();
    const int argc = static_cast<int>(arguments.size());
    // rb_funcallv ignores visibility, so private methods can be called too. The arguments live in
    // the caller's initializer list, which lasts until the call is over.
    return protect([&] { return rb_funcallv(receiver, rb_intern(method), argc, argv); });
}

VALUE newInstance(VALUE klass, std::initializer_list<VALUE> arguments)
{
    const VALUE* argv = arguments.begin();
    const int argc = static_cast<int>(arguments.size());
    return protect([&] { return rb_class_new_instance(argc, argv, klass); });
}

VALUE ivar(VALUE object, const char* name)
{
    // A variable that was never set reads as nil, so the error, if any, comes from the conversion
    // that follows.
    return protect([&] { return rb_iv_get(object, name); });
}

void setIvar(VALUE object, const char* name, VALUE value)
{
    protect([&] { return rb_iv_set(object, name, value); });
}

namespace {

// A conversion that raises as Ruby does, run under protection.
template <class Result, class Convert>
Result converted(VALUE number, Convert convert)
{
    // protect hands back only a VALUE, so the C++ number leaves the lambda through this captured
    // variable.
    Result result = Result();
    RUBY_CPP::protect([&] {
        result = convert(number);
        return Qnil;
    });
    return result;
}

} // namespace

double toDouble(VALUE number)
{
    return converted<double>(number, [](VALUE v) { return NUM2DBL(v); });
}

long toLong(VALUE number)
{
    // Floats lose their fraction (2.9 gives 2); nil and strings raise TypeError, and numbers too
    // large for a long raise RangeError.
    return converted<long>(number, [](VALUE v) { return NUM2LONG(v); });
}

LONG truncated(double number)
{
    // NaN fails both comparisons below and would reach the cast, which is undefined for it and for
    // values out of range.
    if (std::isnan(number))
        return 0;
    const double low = std::numeric_limits<LONG>::min();
    const double high = std::numeric_limits<LONG>::max();
    return static_cast<LONG>(number < low ? low : number > high ? high : number);
}

VALUE floatValue(double number)
{
    return protect([&] { return DBL2NUM(number); });
}

VALUE longValue(long number)
{
    return protect([&] { return LONG2NUM(number); });
}

VALUE addressValue(uintptr_t address)
{
    return protect([&] { return ULL2NUM(static_cast<unsigned long long>(address)); });
}

bool isNumber(VALUE value)
{
    // Only Integer and Float pass; a Rational or a numeric string does not. The checks can't
    // raise, so they need no protection.
    return RB_INTEGER_TYPE_P(value) || RB_FLOAT_TYPE_P(value);
}

CAtlStringA rubyToBytes(VALUE string)
{
    // StringValue may replace its argument with the result of to_str, so it works on a local
    // variable, and the bytes are taken from that string.
    VALUE text = string;
    const char* bytes = nullptr;
    long length = 0;
    protect([&] {
        StringValue(text);
        bytes = RSTRING_PTR(text);
        length = RSTRING_LEN(text);
        return Qnil;
    });
    // Cut at a NUL byte, as the wide strings would be.
    return CAtlStringA(bytes, static_cast<int>(length));
}

VALUE bytesToRuby(const CAtlStringA& text)
{
    const char* bytes = text.GetString();
    const long length = text.GetLength();
    // The bytes are labelled UTF-8 without being checked or converted, so they must be UTF-8
    // already.
    return protect([&] { return rb_utf8_str_new(bytes, length); });
}

VALUE utf8ToRuby(const CAtlString& text)
{
    return bytesToRuby(MakeUTF8StringFromUnicodeString(text));
}

CAtlString rubyToWide(VALUE string)
{
    return MakeWideStringFromUTF8String(rubyToBytes(string));
}

ITempFileManager* currentFiles()
{
    IFoliosetDocument* document = getCurrentDocument();
    return document ? document->GetTempFileManager() : nullptr;
}

VALUE colorToRuby(unsigned long colorref)
{
    // Red sits in the lowest byte: 0xFF8000 gives r 0, g 128/255 (about 0.502) and b 1.
    const double r = (colorref & 0xFF) / 255.0;
    const double g = ((colorref >> 8) & 0xFF) / 255.0;
    const double b = ((colorref >> 16) & 0xFF) / 255.0;
    return protect([&] { return rb_ary_new_from_args(3, DBL2NUM(r), DBL2NUM(g), DBL2NUM(b)); });
}

namespace {

// A colour part of 0 to 1 as a byte; parts outside the range are clamped
// rather than wrapped into another colour.
unsigned long colorByte(double part)
{
    // The fraction is cut, not rounded: 0.5 gives 127.5 and so 127, while 1.2 gives 306 and is
    // clamped to 255.
    const LONG value = truncated(part * 255.0);
    return static_cast<unsigned long>(value < 0 ? 0 : value > 255 ? 255 : value);
}

} // namespace

// The caller's buffer must hold count doubles. On false its first entries may already be
// overwritten, so it should be used only after true.
bool numbersFromRuby(VALUE array, long count, double* numbers)
{
    if (!RB_TYPE_P(array, T_ARRAY) || RARRAY_LEN(array) != count)
        return false;
    for (long i = 0; i < count; ++i) {
        const VALUE part = rb_ary_entry(array, i);
        if (!isNumber(part))
            return false;
        numbers[i] = toDouble(part);
    }
    return true;
}

unsigned long colorFromParts(const double* parts)
{
    // Parts 1, 0.5 and 0 become 255, 127 and 0, packed as 0x007FFF.
    return colorByte(parts[0]) | (colorByte(parts[1]) << 8) | (colorByte(parts[2]) << 16);
}

bool colorFromRuby(VALUE array, unsigned long& colorref)
{
    double parts[3];
    if (!numbersFromRuby(array, 3, parts))
        return false;
    // Written only once all three parts have passed, so a refused array leaves the caller's colour
    // alone.
    colorref = colorFromParts(parts);
    return true;
}

} // namespace Scripting
