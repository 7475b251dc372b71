// Result lists of the runtime's XML, RDF and text helpers: DOM nodes,
// elements and attributes (borrowed from their documents, never freed here)
// and strings, with the string sort and its flags.
#pragma once

#include "enumerations.h"
#include "stringbuffer.h"

#include <xercesc/dom/DOMAttr.hpp>
#include <xercesc/dom/DOMElement.hpp>
#include <xercesc/dom/DOMNode.hpp>

#include <vector>

namespace Tallix {

// Bits of the sort flags of StringList::Sort and the element sorts.
enum SortFlags { SortDescending = 1, SortCaseSensitive = 2, SortNumeric = 4 };

// Three-way comparisons (-1, 0, 1) and the less-than tests built on them.
int cmpstrbuf(const StringBuffer& a, const StringBuffer& b);
int cmpstrbufi(const StringBuffer& a, const StringBuffer& b);
// Numbers before texts that are not numbers; ties by code units.
int cmpstrbuff(const StringBuffer& a, const StringBuffer& b);
// NaN for the empty text, ParseDouble of any other.
double NumericSortKey(const StringBuffer& text);

bool cmpstrbuf_lt(const StringBuffer& a, const StringBuffer& b);
bool rcmpstrbuf_lt(const StringBuffer& a, const StringBuffer& b);
bool cmpstrbufi_lt(const StringBuffer& a, const StringBuffer& b);
bool rcmpstrbufi_lt(const StringBuffer& a, const StringBuffer& b);
bool cmpstrbuff_lt(const StringBuffer& a, const StringBuffer& b);
bool rcmpstrbuff_lt(const StringBuffer& a, const StringBuffer& b);

class XmlNodeList
{
public:
    XmlNodeList();
    XmlNodeList(const XmlNodeList& other);
    XmlNodeList& operator=(const XmlNodeList&) = delete;

    int Add(xercesc::DOMNode* node);
    // Null out of range.
    xercesc::DOMNode* operator[](int index);
    int RemoveAt(int index);
    void RemoveAll();
    // Keeps, in order, only the nodes whose XmlNodeType::Of is `kind`.
    void FilterToType(XmlNodeType::Enumeration kind);

    const int& Count;

private:
    std::vector<xercesc::DOMNode*> items_;
    int count_;
};

class XmlElementList
{
public:
    XmlElementList();
    XmlElementList(const XmlElementList& other);
    XmlElementList& operator=(const XmlElementList& other);

    int Add(xercesc::DOMElement* element);
    // The index must be valid.
    xercesc::DOMElement*& operator[](int index);
    xercesc::DOMElement* operator[](int index) const;
    void RemoveAt(int index);
    void RemoveAll();
    // Before `index`; a negative index inserts first, one past the end appends.
    void InsertAt(int index, xercesc::DOMElement* element);
    void CopyTo(XmlElementList& other) const;

    const int& Count;

private:
    std::vector<xercesc::DOMElement*> items_;
    int count_;
};

class XmlAttributeList
{
public:
    XmlAttributeList();
    XmlAttributeList(const XmlAttributeList& other);
    XmlAttributeList& operator=(const XmlAttributeList&) = delete;

    int Add(xercesc::DOMAttr* attribute);
    // The index must be valid.
    xercesc::DOMAttr* operator[](int index) const;
    int RemoveAt(int index);
    void RemoveAll();

    const int& Count;

private:
    std::vector<xercesc::DOMAttr*> items_;
    int count_;
};

class StringList
{
public:
    StringList();
    StringList(const StringList& other);
    StringList& operator=(const StringList&) = delete;

    int Add(const unsigned short* text);
    int Add(const StringBuffer& text);
    // Out of range: a shared empty string that callers must not write to.
    StringBuffer& operator[](int index);
    // Out of range: the empty text.
    const unsigned short* operator[](int index) const;
    void RemoveAt(int index);
    void RemoveAll();
    // Stable sort; see SortFlags.
    void Sort(int flags);

    const int& Count;

private:
    std::vector<StringBuffer> items_;
    int count_;
};

} // namespace Tallix
