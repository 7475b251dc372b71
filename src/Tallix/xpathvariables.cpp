/*
 * Stores the pairs as separately allocated entries in insertion order and finds names by scanning
 * from the front. Writes go through the non-const index operator, which finds or appends, so names
 * stay unique. Whatever changes entries_ also refreshes count_, which callers read through the
 * public reference Count.
 */
#include "xpathvariables.h"

namespace Tallix {

const XPathVariables XPathVariables::Empty;

// Count refers to this object's own count_. The copy constructor therefore delegates here instead
// of copying the reference, and assignment copies entries only.
XPathVariables::XPathVariables()
    : Count(count_), count_(0)
{
}

XPathVariables::XPathVariables(const XPathVariables& other)
    : XPathVariables()
{
    CopyEntries(other);
}

XPathVariables& XPathVariables::operator=(const XPathVariables& other)
{
    // Without this test, self-assignment would delete the entries it is about to copy.
    if (this != &other) {
        Clear();
        CopyEntries(other);
    }
    return *this;
}

XPathVariables::~XPathVariables()
{
    Clear();
}

void XPathVariables::CopyEntries(const XPathVariables& other)
{
    for (const Entry* entry : other.entries_)
        entries_.push_back(new Entry(*entry));
    count_ = static_cast<int>(entries_.size());
}

// The right operand wins on shared names: {a=1, b=2} + {b=3, c=4} gives a=1, b=3, c=4, in that
// order.
XPathVariables XPathVariables::operator+(const XPathVariables& other) const
{
    XPathVariables sum(*this);
    for (const Entry* entry : other.entries_)
        sum.SetValue(entry->Name, entry->Value);
    return sum;
}

void XPathVariables::Clear()
{
    for (Entry* entry : entries_)
        delete entry;
    entries_.clear();
    count_ = 0;
}

XPathVariables::Entry* XPathVariables::Find(const unsigned short* name) const
{
    for (Entry* entry : entries_) {
        if (entry->Name == name)
            return entry;
    }
    return nullptr;
}

void XPathVariables::SetValue(const unsigned short* name, const unsigned short* value)
{
    (*this)[name] = StringBuffer(value);
}

StringBuffer& XPathVariables::operator[](const unsigned short* name)
{
    if (Entry* entry = Find(name))
        return entry->Value;
    // The vector holds pointers, so a returned Value reference stays valid while the table grows,
    // until Clear deletes the entry.
    entries_.push_back(new Entry{StringBuffer(name), StringBuffer()});
    count_ = static_cast<int>(entries_.size());
    return entries_.back()->Value;
}

const unsigned short* XPathVariables::operator[](const unsigned short* name) const
{
    if (const Entry* entry = Find(name))
        return entry->Value;
    return EmptyString;
}

StringBuffer XPathVariables::GetValue(const unsigned short* name, const unsigned short* defaultValue) const
{
    if (const Entry* entry = Find(name))
        return entry->Value;
    return StringBuffer(defaultValue);
}

bool XPathVariables::Contains(const unsigned short* name) const
{
    return Find(name) != nullptr;
}

StringBuffer XPathVariables::GetKey(const unsigned short* value) const
{
    // An entry with an empty value can't be found by that value.
    if (IsEmptyString(value))
        return StringBuffer();
    for (const Entry* entry : entries_) {
        if (entry->Value == value)
            return entry->Name;
    }
    return StringBuffer();
}

const XPathVariables::Entry& XPathVariables::operator()(int index) const
{
    static const Entry none;
    if (index < 0 || index >= count_)
        return none;
    return *entries_[index];
}

} // namespace Tallix
