// JSON values of the add-on API: a handle (`json::jobject`) on a shared,
// reference-counted value with JavaScript-like access, a lenient parser and
// a compact formatter. Bad input never throws: it still yields a value.
// Containers are shared between handles, all other kinds are duplicated.
#pragma once

#include "AtlString.h"

#include <boost/container/deque.hpp>
#include <iosfwd>
#include <string>
#include <utility>
#include <vector>

namespace json {

namespace implementation_details {
class jvalue;
}

class jobject
{
public:
    jobject();
    jobject(bool value);
    jobject(int value);
    jobject(double value);
    // From `start`, at most `count` bytes (-1: up to the NUL); null gives "".
    jobject(char const* text, int start = 0, int count = -1);
    // The substring from `start` of `count` bytes (-1 or too long: the rest).
    jobject(std::string const& text, int start = 0, int count = -1);
    // The UTF-8 form of the wide text, up to its first NUL.
    jobject(CAtlString const& text);
    jobject(jobject const& other);
    jobject& operator=(jobject const& other);
    ~jobject();

    bool isUndefined() const;
    bool isNull() const;
    bool isNumeric() const;
    // Objects and arrays alike.
    bool isObject() const;
    // Neither undefined nor null (a boolean false tests true).
    explicit operator bool() const;
    bool operator!() const;

    bool boolValue() const;
    int intValue() const;
    double doubleValue() const;
    // Valid until the value next changes.
    std::string const& stringValue() const;
    // The number of members of a container; 0 for other kinds.
    int length() const;
    std::string toString() const;
    void debug() const;

    void setStringValue(std::string const& value);
    void setIntValue(int value);
    void setDoubleValue(double value);
    void setBoolValue(bool value);
    void setNull();
    void setUndefined();

    // Writing access: adds the member (and turns a scalar into a container)
    // when missing. The reference lives until the members change.
    jobject& operator[](char const* name);
    jobject& operator[](std::string const& name);
    jobject operator[](char const* name) const;
    jobject operator[](std::string const& name) const;
    jobject item(char const* name) const;
    jobject item(std::string const& name) const;
    bool hasProperty(char const* name) const;
    bool hasProperty(std::string const& name) const;
    void setItem(char const* name, jobject const& value);
    void setItem(std::string const& name, jobject const& value);
    void removeProperty(char const* name);
    void removeProperty(std::string const& name);
    // Appends (name, position) for every named member; answers the count.
    int enumerate(std::vector<std::pair<std::string, int>>& names) const;

    // An index out of range gives a scratch value whose contents are lost.
    jobject& operator[](int index);
    jobject operator[](int index) const;
    jobject item(int index) const;
    // Does nothing for an index out of range.
    void setItem(int index, jobject const& value);

    int push(jobject const& value);
    int unshift(jobject const& value);
    jobject pop();
    jobject shift();
    jobject splice(int start, int count, jobject const& items);
    jobject slice(int start, int end) const;
    jobject concat(jobject const& other) const;
    void reverse();
    std::string join(std::string const& separator) const;

    bool operator==(jobject const& other) const;
    bool operator!=(jobject const& other) const;
    bool operator<(jobject const& other) const;
    bool operator<=(jobject const& other) const;
    bool operator>(jobject const& other) const;
    bool operator>=(jobject const& other) const;

private:
    friend class implementation_details::jvalue;
    // Takes over a value that already counts this handle.
    explicit jobject(implementation_details::jvalue* adopted);

    implementation_details::jvalue* value_;
};

std::ostream& operator<<(std::ostream& out, jobject const& value);

// Reads one value from `length` bytes at `start` (-1: up to the NUL);
// what follows it is ignored.
jobject parse(char const* text, int start = 0, int length = -1);
jobject parse(std::string const& text, int start = 0, int length = -1);

namespace implementation_details {

class jvalue
{
public:
    enum Kinds { Undefined = 0, Null = 1, Boolean = 2, Integer = 3, Double = 4, String = 5, Container = 6 };
    enum Forms { Undecided = -1, Array = 0, Object = 1 };
    typedef std::pair<std::string, jobject> Member;
    // Every value has one, scalars too: this kind allocates nothing while
    // it is empty, and like any deque keeps the references to its members
    // when one is added at either end.
    typedef boost::container::deque<Member> Members;

    jvalue();
    jvalue(jvalue const&) = delete;
    jvalue& operator=(jvalue const&) = delete;

    void retain();
    // The last release frees the value.
    void release();
    // Shares a container (counted once more), duplicates anything else.
    jvalue* copy();
    // Drops the text and the members.
    void clear();
    // Turns the value into a container of undecided form, keeping members.
    void makeObject();
    // The first member of that name, or null.
    jobject* find(std::string const& name);
    bool isArray() const;

    bool theBool() const;
    int theInt() const;
    double theDouble() const;
    std::string const& theString() const;

    std::string toString() const;
    static void formatString(std::string const& text, std::string& out);
    void formatArray(std::string& out) const;
    void formatProperties(std::string& out) const;

    // The value of one token of the text.
    static jobject parseToken(char const* text, size_t length);
    static std::string parseString(char const* text, size_t length);
    void parseArray(char const* text, size_t length);
    void parseProperties(char const* text, size_t length);

    int references;
    int kind;
    int form;
    // The readings cache their results, so they write through const.
    mutable bool boolean;
    mutable int integer;
    mutable double number;
    mutable std::string text;
    Members members;

private:
    void appendTo(std::string& out) const;
};

} // namespace implementation_details

} // namespace json
