// Tallix::XPathVariables: the small ordered name-to-value table of the
// runtime, used for XPath variables, namespace prefix tables and other small
// maps. Names are unique and compared exactly by code units.
#pragma once

#include "stringbuffer.h"

#include <vector>

namespace Tallix {

class XPathVariables
{
public:
    struct Entry {
        StringBuffer Name;
        StringBuffer Value;
    };

    XPathVariables();
    // Pairs of name and value; the list ends at the first pair with a null
    // name or value. A closing null pointer is allowed but not needed.
    template <typename... Rest>
    XPathVariables(const unsigned short* name, const unsigned short* value, Rest... rest)
        : XPathVariables()
    {
        SetPairs(name, value, rest...);
    }
    template <typename... Rest>
    XPathVariables(const XPathVariables& base, const unsigned short* name, const unsigned short* value,
                   Rest... rest)
        : XPathVariables(base)
    {
        SetPairs(name, value, rest...);
    }
    XPathVariables(const XPathVariables& other);
    XPathVariables& operator=(const XPathVariables& other);
    virtual ~XPathVariables();

    XPathVariables operator+(const XPathVariables& other) const;

    void Clear();
    void SetValue(const unsigned short* name, const unsigned short* value);
    // Appends (name, empty) when the name is missing, even when only read.
    StringBuffer& operator[](const unsigned short* name);
    const unsigned short* operator[](const unsigned short* name) const;
    StringBuffer GetValue(const unsigned short* name, const unsigned short* defaultValue) const;
    bool Contains(const unsigned short* name) const;
    StringBuffer GetKey(const unsigned short* value) const;
    // Out of range: a shared entry whose name and value are empty.
    const Entry& operator()(int index) const;

    const int& Count;

    static const XPathVariables Empty;

private:
    void SetPairs() {}
    void SetPairs(const unsigned short*) {}
    template <typename... Rest>
    void SetPairs(const unsigned short* name, const unsigned short* value, Rest... rest)
    {
        if (!name || !value)
            return;
        SetValue(name, value);
        SetPairs(rest...);
    }

    Entry* Find(const unsigned short* name) const;
    void CopyEntries(const XPathVariables& other);

    int count_;
    std::vector<Entry*> entries_;
};

} // namespace Tallix
