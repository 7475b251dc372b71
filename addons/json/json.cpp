#include "json.h"

#include "utf8utils.h"

#include <algorithm>
#include <cerrno>
#include <charconv>
#include <climits>
#include <cmath>
#include <cstdlib>
#include <cstring>
#include <functional>
#include <iostream>
#include <limits>
#include <locale.h>

namespace json {

using implementation_details::jvalue;

namespace {

const double kNaN = std::numeric_limits<double>::quiet_NaN();
const double kInfinity = std::numeric_limits<double>::infinity();

// How deep containers nest in parsed text before the rest is kept as text.
const int MaxParseDepth = 512;
thread_local int parseDepth = 0;

bool isBlank(char c)
{
    return c == '\t' || c == '\n' || c == '\r' || c == ' ';
}

bool isQuote(char c)
{
    return c == '"' || c == '\'';
}

// Number texts are read the same whatever the process's locale is.
locale_t cLocale()
{
    static locale_t locale = newlocale(LC_NUMERIC_MASK, "C", nullptr);
    return locale;
}

// Reads a double from the start of the text as "%lf" does; false when no
// number is there.
bool readDouble(std::string const& text, double& out)
{
    char* end = nullptr;
    const double value = strtod_l(text.c_str(), &end, cLocale());
    if (end == text.c_str())
        return false;
    out = value;
    return true;
}

// Reads a decimal integer from the start of the text; false when there is
// none or it does not fit 32 bits.
bool readInt(std::string const& text, int& out)
{
    char* end = nullptr;
    errno = 0;
    const long value = strtol(text.c_str(), &end, 10);
    if (end == text.c_str() || errno == ERANGE || value < INT_MIN || value > INT_MAX)
        return false;
    out = static_cast<int>(value);
    return true;
}

int truncateToInt(double value)
{
    if (std::isnan(value))
        return 0;
    if (value >= 2147483647.0)
        return INT_MAX;
    if (value <= -2147483648.0)
        return INT_MIN;
    return static_cast<int>(value);
}

std::string formatDouble(double value)
{
    if (std::isnan(value))
        return "NaN";
    if (value > std::numeric_limits<double>::max())
        return "Infinity";
    if (value < -std::numeric_limits<double>::max())
        return "-Infinity";
    char buffer[400];
    const auto result = std::to_chars(buffer, buffer + sizeof buffer, value, std::chars_format::fixed, 9);
    std::string out(buffer, result.ptr);
    while (out.size() > 1 && out.back() == '0')
        out.pop_back();
    if (out.back() == '.')
        out += '0';
    return out;
}

void appendUtf8(std::string& out, unsigned code)
{
    if (code == 0) {
        out += '\0';
        return;
    }
    CAtlString one;
    one += static_cast<wchar_t>(code);
    out += static_cast<const char*>(MakeUTF8StringFromUnicodeString(one));
}

// Four hex digits at `at`; -1 when they are not all there.
long hex4(char const* text, size_t length, size_t at)
{
    if (at + 4 > length)
        return -1;
    long code = 0;
    for (size_t i = at; i < at + 4; ++i) {
        const char c = text[i];
        int digit;
        if (c >= '0' && c <= '9')
            digit = c - '0';
        else if (c >= 'a' && c <= 'f')
            digit = c - 'a' + 10;
        else if (c >= 'A' && c <= 'F')
            digit = c - 'A' + 10;
        else
            return -1;
        code = code * 16 + digit;
    }
    return code;
}

// Steps from an opening quote at `at` to its closing partner; the end of
// the text when it has none.
size_t skipQuoted(char const* text, size_t length, size_t at)
{
    const char quote = text[at];
    size_t i = at + 1;
    while (i < length && text[i] != quote)
        i += text[i] == '\\' ? 2 : 1;
    return std::min(i, length);
}

// The length of the token that starts at `at`.
size_t scanToken(char const* text, size_t length, size_t at)
{
    if (at >= length)
        return 0;
    const char first = text[at];
    if (isQuote(first))
        return std::min(skipQuoted(text, length, at) + 1, length) - at;
    if (first == '[' || first == '{') {
        int brackets = 0;
        int braces = 0;
        for (size_t i = at; i < length; ++i) {
            const char c = text[i];
            if (isQuote(c)) {
                i = skipQuoted(text, length, i);
                if (i >= length)
                    break;
                continue;
            }
            brackets += c == '[' ? 1 : c == ']' ? -1 : 0;
            braces += c == '{' ? 1 : c == '}' ? -1 : 0;
            if (brackets == 0 && braces == 0)
                return i + 1 - at;
        }
        return length - at;
    }
    size_t i = at;
    while (i < length && !isBlank(text[i]) && text[i] != ',' && text[i] != ']' && text[i] != '}')
        ++i;
    return i - at;
}

size_t skipBlanks(char const* text, size_t length, size_t at)
{
    while (at < length && isBlank(text[at]))
        ++at;
    return at;
}

bool isWord(char const* text, size_t length, char const* word)
{
    return length == std::strlen(word) && std::memcmp(text, word, length) == 0;
}

// Reads the per-thread scratch value that out-of-range writes land in.
jobject& scratch()
{
    static thread_local jobject value;
    value = jobject();
    return value;
}

// -1, 0 or 1; 2 when the two are unordered (NaN).
int compare(jvalue const& a, jvalue const& b)
{
    auto order = [](auto x, auto y) { return x < y ? -1 : y < x ? 1 : 0; };
    if (a.kind <= jvalue::Null || b.kind <= jvalue::Null)
        return order(a.theBool(), b.theBool());
    auto numeric = [](jvalue const& v) { return v.kind >= jvalue::Boolean && v.kind <= jvalue::Double; };
    if (numeric(a) && numeric(b)) {
        const double x = a.theDouble();
        const double y = b.theDouble();
        if (std::isnan(x) || std::isnan(y))
            return 2;
        return order(x, y);
    }
    if (a.kind == jvalue::Container || b.kind == jvalue::Container) {
        if (&a == &b)
            return 0;
        return std::less<void const*>()(&a, &b) ? -1 : 1;
    }
    const int c = a.theString().compare(b.theString());
    return c < 0 ? -1 : c > 0 ? 1 : 0;
}

} // namespace

namespace implementation_details {

jvalue::jvalue() : references(1), kind(Undefined), form(Undecided), boolean(false), integer(0), number(kNaN) {}

void jvalue::retain()
{
    ++references;
}

void jvalue::release()
{
    if (--references == 0)
        delete this;
}

jvalue* jvalue::copy()
{
    if (kind == Container) {
        retain();
        return this;
    }
    jvalue* duplicate = new jvalue;
    duplicate->kind = kind;
    duplicate->boolean = boolean;
    duplicate->integer = integer;
    duplicate->number = number;
    duplicate->text = text;
    return duplicate;
}

void jvalue::clear()
{
    text.clear();
    // Members may hold the last handle on values that refer back here, so
    // they are released only after the container is empty.
    Members dropped;
    dropped.swap(members);
}

void jvalue::makeObject()
{
    if (kind != Container) {
        clear();
        kind = Container;
        boolean = false;
        integer = 0;
        number = kNaN;
    }
    form = Undecided;
}

jobject* jvalue::find(std::string const& name)
{
    for (Member& member : members)
        if (member.first == name)
            return &member.second;
    return nullptr;
}

bool jvalue::isArray() const
{
    if (form != Undecided)
        return form == Array;
    return std::any_of(members.begin(), members.end(), [](Member const& m) { return m.first.empty(); });
}

bool jvalue::theBool() const
{
    switch (kind) {
    case Boolean: break;
    case Integer: boolean = integer != 0; break;
    case Double: boolean = !std::isnan(number) && number != 0; break;
    case String: boolean = theInt() != 0; break;
    case Container: boolean = !members.empty(); break;
    default: boolean = false; break;
    }
    return boolean;
}

int jvalue::theInt() const
{
    switch (kind) {
    case Boolean: integer = boolean ? 1 : 0; break;
    case Integer: break;
    case Double: integer = truncateToInt(number); break;
    case String: integer = truncateToInt(theDouble()); break;
    default: integer = 0; break;
    }
    return integer;
}

double jvalue::theDouble() const
{
    switch (kind) {
    case Boolean: number = boolean ? 1 : kNaN; break;
    case Integer: number = integer; break;
    case Double: break;
    case String: {
        const char* t = text.c_str();
        const size_t n = text.size();
        if (isWord(t, n, "true") || isWord(t, n, "yes"))
            number = 1;
        else if (isWord(t, n, "false") || isWord(t, n, "no") || isWord(t, n, "NaN"))
            number = kNaN;
        else if (isWord(t, n, "Infinity") || isWord(t, n, "+Infinity"))
            number = kInfinity;
        else if (isWord(t, n, "-Infinity"))
            number = -kInfinity;
        else {
            double value = kNaN;
            number = readDouble(text, value) ? value : kNaN;
        }
        break;
    }
    default: number = kNaN; break;
    }
    return number;
}

std::string const& jvalue::theString() const
{
    switch (kind) {
    case Undefined: text = "undefined"; break;
    case Null: text = "null"; break;
    case Boolean: text = boolean ? "true" : "false"; break;
    case Integer: text = std::to_string(integer); break;
    case Double: text = formatDouble(number); break;
    case String: break;
    default: text = toString(); break;
    }
    return text;
}

std::string jvalue::toString() const
{
    std::string out;
    appendTo(out);
    return out;
}

void jvalue::appendTo(std::string& out) const
{
    switch (kind) {
    case String: formatString(text, out); break;
    case Container:
        if (isArray())
            formatArray(out);
        else
            formatProperties(out);
        break;
    case Undefined: out += "undefined"; break;
    case Null: out += "null"; break;
    case Boolean: out += boolean ? "true" : "false"; break;
    case Integer: out += std::to_string(integer); break;
    default: out += formatDouble(number); break;
    }
}

void jvalue::formatString(std::string const& value, std::string& out)
{
    static const char hex[] = "0123456789abcdef";
    out += '"';
    for (const char c : value) {
        switch (c) {
        case '"': out += "\\\""; break;
        case '\\': out += "\\\\"; break;
        case '\b': out += "\\b"; break;
        case '\f': out += "\\f"; break;
        case '\n': out += "\\n"; break;
        case '\r': out += "\\r"; break;
        case '\t': out += "\\t"; break;
        default:
            if (static_cast<unsigned char>(c) < 0x20) {
                out += "\\u00";
                out += hex[(c >> 4) & 0xF];
                out += hex[c & 0xF];
            } else {
                out += c;
            }
        }
    }
    out += '"';
}

void jvalue::formatArray(std::string& out) const
{
    out += '[';
    bool first = true;
    for (Member const& member : members) {
        if (!first)
            out += ',';
        first = false;
        member.second.value_->appendTo(out);
    }
    out += ']';
}

void jvalue::formatProperties(std::string& out) const
{
    out += '{';
    bool first = true;
    for (Member const& member : members) {
        if (member.first.empty())
            continue;
        if (!first)
            out += ',';
        first = false;
        formatString(member.first, out);
        out += ':';
        member.second.value_->appendTo(out);
    }
    out += '}';
}

std::string jvalue::parseString(char const* t, size_t length)
{
    std::string out;
    for (size_t i = 0; i < length; ++i) {
        if (t[i] != '\\' || i + 1 == length) {
            out += t[i];
            continue;
        }
        const char c = t[++i];
        switch (c) {
        case 'n': out += '\n'; break;
        case 't': out += '\t'; break;
        case 'r': out += '\r'; break;
        case 'b': out += '\b'; break;
        case 'f': out += '\f'; break;
        case 'u': {
            long code = hex4(t, length, i + 1);
            if (code < 0) {
                out += 'u';
                break;
            }
            i += 4;
            if (code >= 0xD800 && code <= 0xDBFF) {
                const long low = i + 2 < length && t[i + 1] == '\\' && t[i + 2] == 'u' ? hex4(t, length, i + 3) : -1;
                if (low >= 0xDC00 && low <= 0xDFFF) {
                    code = 0x10000 + ((code - 0xD800) << 10) + (low - 0xDC00);
                    i += 6;
                } else {
                    code = 0xFFFD;
                }
            } else if (code >= 0xDC00 && code <= 0xDFFF) {
                code = 0xFFFD;
            }
            appendUtf8(out, static_cast<unsigned>(code));
            break;
        }
        default: out += c; break;
        }
    }
    return out;
}

jobject jvalue::parseToken(char const* t, size_t n)
{
    struct Nesting {
        Nesting() { ++parseDepth; }
        ~Nesting() { --parseDepth; }
    } nesting;
    jobject result;
    jvalue& v = *result.value_;
    if (n == 0)
        return result;
    if (isWord(t, n, "no") || isWord(t, n, "false")) {
        v.kind = Boolean;
        v.boolean = false;
    } else if (isWord(t, n, "yes") || isWord(t, n, "true")) {
        v.kind = Boolean;
        v.boolean = true;
    } else if (isWord(t, n, "NaN")) {
        v.kind = Double;
    } else if (isWord(t, n, "null")) {
        v.kind = Null;
    } else if (isWord(t, n, "Infinity") || isWord(t, n, "+Infinity")) {
        v.kind = Double;
        v.number = kInfinity;
    } else if (isWord(t, n, "-Infinity")) {
        v.kind = Double;
        v.number = -kInfinity;
    } else if (isWord(t, n, "undefined")) {
    } else if (n >= 2 && isQuote(t[0]) && t[n - 1] == t[0]) {
        v.kind = String;
        v.text = parseString(t + 1, n - 2);
    } else if (n >= 2 && (t[0] == '{' || t[0] == '[') && t[n - 1] == (t[0] == '{' ? '}' : ']') &&
               parseDepth >= MaxParseDepth) {
        // Nested deeper than any body of the API: kept as text rather than
        // read by a recursion that could exhaust the thread's stack.
        v.kind = String;
        v.text.assign(t, n);
    } else if (n >= 2 && t[0] == '{' && t[n - 1] == '}') {
        v.kind = Container;
        v.form = Object;
        v.parseProperties(t + 1, n - 2);
    } else if (n >= 2 && t[0] == '[' && t[n - 1] == ']') {
        v.kind = Container;
        v.form = Array;
        v.parseArray(t + 1, n - 2);
    } else {
        v.kind = String;
        v.text.assign(t, n);
        double number = 0;
        if (readDouble(v.text, number)) {
            int whole = 0;
            if (readInt(v.text, whole) && whole == number) {
                v.kind = Integer;
                v.integer = whole;
            } else {
                v.kind = Double;
                v.number = number;
            }
            v.text.clear();
        }
    }
    return result;
}

void jvalue::parseArray(char const* t, size_t length)
{
    size_t at = 0;
    for (;;) {
        at = skipBlanks(t, length, at);
        if (at >= length)
            return;
        const size_t n = scanToken(t, length, at);
        members.emplace_back(std::string(), parseToken(t + at, n));
        at = skipBlanks(t, length, at + n);
        if (at >= length || t[at] == ']')
            return;
        ++at;
    }
}

void jvalue::parseProperties(char const* t, size_t length)
{
    size_t at = 0;
    for (;;) {
        at = skipBlanks(t, length, at);
        if (at >= length)
            return;
        const size_t nameLength = scanToken(t, length, at);
        const std::string name = nameLength >= 2 ? parseString(t + at + 1, nameLength - 2) : std::string();
        at = skipBlanks(t, length, at + nameLength);
        at = skipBlanks(t, length, at + 1);
        if (at >= length)
            return;
        const size_t n = scanToken(t, length, at);
        jobject value = parseToken(t + at, n);
        if (jobject* existing = find(name))
            *existing = value;
        else
            members.emplace_back(name, value);
        at = skipBlanks(t, length, at + n);
        if (at >= length || t[at] == '}')
            return;
        ++at;
    }
}

} // namespace implementation_details

// Handles.

jobject::jobject() : value_(new jvalue) {}

jobject::jobject(jvalue* adopted) : value_(adopted) {}

jobject::jobject(bool value) : value_(new jvalue)
{
    value_->kind = jvalue::Boolean;
    value_->boolean = value;
}

jobject::jobject(int value) : value_(new jvalue)
{
    value_->kind = jvalue::Integer;
    value_->integer = value;
}

jobject::jobject(double value) : value_(new jvalue)
{
    value_->kind = jvalue::Double;
    value_->number = value;
}

jobject::jobject(char const* text, int start, int count) : value_(new jvalue)
{
    value_->kind = jvalue::String;
    if (!text || start < 0)
        return;
    const char* from = text + start;
    value_->text.assign(from, count < 0 ? std::strlen(from) : strnlen(from, static_cast<size_t>(count)));
}

jobject::jobject(std::string const& text, int start, int count) : value_(new jvalue)
{
    value_->kind = jvalue::String;
    if (start < 0 || static_cast<size_t>(start) > text.size())
        return;
    value_->text = text.substr(static_cast<size_t>(start), count < 0 ? std::string::npos : static_cast<size_t>(count));
}

jobject::jobject(CAtlString const& text) : value_(new jvalue)
{
    value_->kind = jvalue::String;
    const CAtlStringA utf8 = MakeUTF8StringFromUnicodeString(text);
    value_->text = static_cast<const char*>(utf8);
}

jobject::jobject(jobject const& other) : value_(other.value_->copy()) {}

jobject& jobject::operator=(jobject const& other)
{
    jvalue* next = other.value_->copy();
    jvalue* previous = value_;
    value_ = next;
    previous->release();
    return *this;
}

jobject::~jobject()
{
    value_->release();
}

bool jobject::isUndefined() const { return value_->kind == jvalue::Undefined; }
bool jobject::isNull() const { return value_->kind == jvalue::Null; }
bool jobject::isNumeric() const
{
    return value_->kind == jvalue::Boolean || value_->kind == jvalue::Integer || value_->kind == jvalue::Double;
}
bool jobject::isObject() const { return value_->kind == jvalue::Container; }
jobject::operator bool() const { return value_->kind > jvalue::Null; }
bool jobject::operator!() const { return value_->kind <= jvalue::Null; }

bool jobject::boolValue() const { return value_->theBool(); }
int jobject::intValue() const { return value_->theInt(); }
double jobject::doubleValue() const { return value_->theDouble(); }
std::string const& jobject::stringValue() const { return value_->theString(); }
int jobject::length() const
{
    return value_->kind == jvalue::Container ? static_cast<int>(value_->members.size()) : 0;
}
std::string jobject::toString() const { return value_->toString(); }
void jobject::debug() const { std::cout << "jobject::debug() : " << toString() << std::endl; }

void jobject::setStringValue(std::string const& value)
{
    const std::string kept = value;
    value_->clear();
    value_->kind = jvalue::String;
    value_->text = kept;
}

void jobject::setIntValue(int value)
{
    value_->clear();
    value_->kind = jvalue::Integer;
    value_->integer = value;
}

void jobject::setDoubleValue(double value)
{
    value_->clear();
    value_->kind = jvalue::Double;
    value_->number = value;
}

void jobject::setBoolValue(bool value)
{
    value_->clear();
    value_->kind = jvalue::Boolean;
    value_->boolean = value;
}

void jobject::setNull()
{
    value_->clear();
    value_->kind = jvalue::Null;
    value_->boolean = false;
    value_->integer = 0;
    value_->number = kNaN;
}

void jobject::setUndefined()
{
    setNull();
    value_->kind = jvalue::Undefined;
}

jobject& jobject::operator[](std::string const& name)
{
    if (value_->kind == jvalue::Container)
        if (jobject* member = value_->find(name))
            return *member;
    value_->makeObject();
    value_->members.emplace_back(name, jobject());
    return value_->members.back().second;
}

jobject& jobject::operator[](char const* name) { return (*this)[std::string(name ? name : "")]; }
jobject jobject::operator[](std::string const& name) const { return item(name); }
jobject jobject::operator[](char const* name) const { return item(name); }

jobject jobject::item(std::string const& name) const
{
    if (value_->kind == jvalue::Container)
        if (jobject* member = value_->find(name))
            return *member;
    return jobject();
}

jobject jobject::item(char const* name) const { return item(std::string(name ? name : "")); }

bool jobject::hasProperty(std::string const& name) const
{
    return value_->kind == jvalue::Container && value_->find(name) != nullptr;
}

bool jobject::hasProperty(char const* name) const { return hasProperty(std::string(name ? name : "")); }

void jobject::setItem(std::string const& name, jobject const& value)
{
    const jobject kept = value;
    value_->makeObject();
    if (jobject* member = value_->find(name))
        *member = kept;
    else
        value_->members.emplace_back(name, kept);
}

void jobject::setItem(char const* name, jobject const& value) { setItem(std::string(name ? name : ""), value); }

void jobject::removeProperty(std::string const& name)
{
    if (value_->kind != jvalue::Container)
        return;
    auto& members = value_->members;
    auto found = std::find_if(members.begin(), members.end(), [&](jvalue::Member const& m) { return m.first == name; });
    if (found != members.end()) {
        const jobject dropped = found->second;
        members.erase(found);
    }
}

void jobject::removeProperty(char const* name) { removeProperty(std::string(name ? name : "")); }

int jobject::enumerate(std::vector<std::pair<std::string, int>>& names) const
{
    if (value_->kind != jvalue::Container)
        return 0;
    int added = 0;
    int position = 0;
    for (jvalue::Member const& member : value_->members) {
        if (!member.first.empty()) {
            names.emplace_back(member.first, position);
            ++added;
        }
        ++position;
    }
    return added;
}

jobject& jobject::operator[](int index)
{
    value_->makeObject();
    if (index < 0 || index >= length())
        return scratch();
    return value_->members[static_cast<size_t>(index)].second;
}

jobject jobject::operator[](int index) const { return item(index); }

jobject jobject::item(int index) const
{
    if (index < 0 || index >= length())
        return jobject();
    return value_->members[static_cast<size_t>(index)].second;
}

void jobject::setItem(int index, jobject const& value)
{
    const jobject kept = value;
    value_->makeObject();
    if (index >= 0 && index < length())
        value_->members[static_cast<size_t>(index)].second = kept;
}

int jobject::push(jobject const& value)
{
    const jobject kept = value;
    value_->makeObject();
    value_->members.emplace_back(std::string(), kept);
    return length();
}

int jobject::unshift(jobject const& value)
{
    const jobject kept = value;
    value_->makeObject();
    value_->members.emplace_front(std::string(), kept);
    return length();
}

jobject jobject::pop()
{
    if (length() == 0)
        return jobject();
    jobject last = value_->members.back().second;
    value_->members.pop_back();
    return last;
}

jobject jobject::shift()
{
    if (length() == 0)
        return jobject();
    jobject first = value_->members.front().second;
    value_->members.pop_front();
    return first;
}

jobject jobject::splice(int start, int count, jobject const& items)
{
    const jvalue::Members inserted =
        items.value_->kind == jvalue::Container ? items.value_->members : jvalue::Members();
    if (value_->kind != jvalue::Container) {
        value_->makeObject();
    }
    auto& members = value_->members;
    const size_t from = static_cast<size_t>(std::clamp(start, 0, length()));
    const size_t left = members.size() - from;
    const size_t removing = count < 0 ? left : std::min(left, static_cast<size_t>(count));
    jobject removed;
    if (removing > 0) {
        removed.value_->makeObject();
        removed.value_->members.assign(members.begin() + from, members.begin() + from + removing);
        members.erase(members.begin() + from, members.begin() + from + removing);
    }
    members.insert(members.begin() + from, inserted.begin(), inserted.end());
    return removed;
}

jobject jobject::slice(int start, int end) const
{
    const int size = length();
    const int last = end < 0 ? size : std::min(end, size);
    const int first = std::max(start, 0);
    jobject result;
    if (first >= last)
        return result;
    result.value_->makeObject();
    for (int i = first; i < last; ++i)
        result.value_->members.emplace_back(std::string(), value_->members[static_cast<size_t>(i)].second);
    return result;
}

jobject jobject::concat(jobject const& other) const
{
    jobject result;
    if (length() == 0 && other.length() == 0)
        return result;
    result.value_->makeObject();
    for (jobject const* source : {this, &other})
        if (source->length() > 0)
            for (jvalue::Member const& member : source->value_->members)
                result.value_->members.emplace_back(std::string(), member.second);
    return result;
}

void jobject::reverse()
{
    if (value_->kind == jvalue::Container)
        std::reverse(value_->members.begin(), value_->members.end());
}

std::string jobject::join(std::string const& separator) const
{
    std::string out;
    for (int i = 0; i < length(); ++i) {
        if (i > 0)
            out += separator;
        out += value_->members[static_cast<size_t>(i)].second.toString();
    }
    return out;
}

bool jobject::operator==(jobject const& other) const { return compare(*value_, *other.value_) == 0; }
bool jobject::operator!=(jobject const& other) const { return !(*this == other); }
bool jobject::operator<(jobject const& other) const { return compare(*value_, *other.value_) == -1; }
bool jobject::operator<=(jobject const& other) const
{
    const int c = compare(*value_, *other.value_);
    return c == -1 || c == 0;
}
bool jobject::operator>(jobject const& other) const { return compare(*value_, *other.value_) == 1; }
bool jobject::operator>=(jobject const& other) const
{
    const int c = compare(*value_, *other.value_);
    return c == 1 || c == 0;
}

std::ostream& operator<<(std::ostream& out, jobject const& value)
{
    return out << value.toString();
}

jobject parse(char const* text, int start, int length)
{
    if (!text || start < 0)
        return jobject();
    const char* from = text + start;
    const size_t n = length < 0 ? std::strlen(from) : strnlen(from, static_cast<size_t>(length));
    const size_t at = skipBlanks(from, n, 0);
    if (at >= n)
        return jobject();
    return jvalue::parseToken(from + at, scanToken(from, n, at));
}

jobject parse(std::string const& text, int start, int length)
{
    if (start < 0 || static_cast<size_t>(start) > text.size())
        return jobject();
    const size_t left = text.size() - static_cast<size_t>(start);
    const size_t n = length < 0 ? left : std::min(left, static_cast<size_t>(length));
    const char* from = text.data() + start;
    const size_t at = skipBlanks(from, n, 0);
    if (at >= n)
        return jobject();
    return jvalue::parseToken(from + at, scanToken(from, n, at));
}

} // namespace json
