/*
 * Implements the list classes and the string comparisons that sorting picks from. Each list wraps
 * a vector, and callers read its length through Count, a reference bound to count_, so every
 * method that changes the vector's size must set count_ again. The comparisons are layered: a
 * three-way function, less-than tests on its sign, and StringList::Sort, which picks one test from
 * its flags. Node, element and attribute lists hold plain pointers, usable only while their
 * document lives.
 */
#include "xmllists.h"

#include "format.h"

#include <unicode/uchar.h>

#include <algorithm>
#include <cmath>

namespace Tallix {

namespace {

int Sign(int value)
{
    return value < 0 ? -1 : (value > 0 ? 1 : 0);
}

} // namespace

int cmpstrbuf(const StringBuffer& a, const StringBuffer& b)
{
    return Sign(a.compare(b));
}

int cmpstrbufi(const StringBuffer& a, const StringBuffer& b)
{
    return Sign(a.caseCompare(b, U_FOLD_CASE_DEFAULT));
}

double NumericSortKey(const StringBuffer& text)
{
    if (text.length() == 0)
        return std::nan("");
    return ParseDouble(text);
}

int cmpstrbuff(const StringBuffer& a, const StringBuffer& b)
{
    const double x = NumericSortKey(a);
    const double y = NumericSortKey(b);
    // NaN compares unequal to everything, so without these flags the x != y test would answer 1
    // for a NaN pair in both directions, which breaks the ordering that std::stable_sort requires.
    const bool xNumber = !std::isnan(x);
    const bool yNumber = !std::isnan(y);
    if (xNumber && yNumber && x != y)
        return x < y ? -1 : 1;
    if (xNumber != yNumber)
        return xNumber ? -1 : 1;
    // Reached by two equal numbers or two non-numbers. If "1" and "1.0" both parse as 1, the
    // shorter text comes first, so only identical texts compare as 0.
    return cmpstrbuf(a, b);
}

// Strict tests: equal texts give false in both directions, as the standard sorts demand. The
// reversed ones swap the whole order, so a descending numeric sort puts the non-numbers first.
bool cmpstrbuf_lt(const StringBuffer& a, const StringBuffer& b) { return cmpstrbuf(a, b) < 0; }
bool rcmpstrbuf_lt(const StringBuffer& a, const StringBuffer& b) { return cmpstrbuf(a, b) > 0; }
bool cmpstrbufi_lt(const StringBuffer& a, const StringBuffer& b) { return cmpstrbufi(a, b) < 0; }
bool rcmpstrbufi_lt(const StringBuffer& a, const StringBuffer& b) { return cmpstrbufi(a, b) > 0; }
bool cmpstrbuff_lt(const StringBuffer& a, const StringBuffer& b) { return cmpstrbuff(a, b) < 0; }
bool rcmpstrbuff_lt(const StringBuffer& a, const StringBuffer& b) { return cmpstrbuff(a, b) > 0; }

// ---- XmlNodeList -----------------------------------------------------------

XmlNodeList::XmlNodeList() : Count(count_), count_(0) {}

// Written out because a generated copy constructor would bind Count to the other list's count_,
// leaving it to follow that list and dangle once it is gone.
XmlNodeList::XmlNodeList(const XmlNodeList& other)
    : Count(count_), items_(other.items_), count_(other.count_)
{
}

int XmlNodeList::Add(xercesc::DOMNode* node)
{
    items_.push_back(node);
    count_ = static_cast<int>(items_.size());
    return count_ - 1;
}

xercesc::DOMNode* XmlNodeList::operator[](int index)
{
    if (index < 0 || index >= count_)
        return nullptr;
    return items_[index];
}

int XmlNodeList::RemoveAt(int index)
{
    // The index must be from 0 to count_ - 1; it is not checked here. Later nodes move down by
    // one, so a loop that removes as it goes must not step past the node that moved in.
    items_.erase(items_.begin() + index);
    count_ = static_cast<int>(items_.size());
    return count_;
}

void XmlNodeList::RemoveAll()
{
    items_.clear();
    count_ = 0;
}

void XmlNodeList::FilterToType(XmlNodeType::Enumeration kind)
{
    items_.erase(std::remove_if(items_.begin(), items_.end(),
                                [kind](xercesc::DOMNode* node) { return XmlNodeType::Of(node) != kind; }),
                 items_.end());
    count_ = static_cast<int>(items_.size());
}

// ---- XmlElementList --------------------------------------------------------

XmlElementList::XmlElementList() : Count(count_), count_(0) {}

XmlElementList::XmlElementList(const XmlElementList& other)
    : Count(count_), items_(other.items_), count_(other.count_)
{
}

XmlElementList& XmlElementList::operator=(const XmlElementList& other)
{
    items_ = other.items_;
    count_ = other.count_;
    return *this;
}

int XmlElementList::Add(xercesc::DOMElement* element)
{
    items_.push_back(element);
    count_ = static_cast<int>(items_.size());
    return count_ - 1;
}

xercesc::DOMElement*& XmlElementList::operator[](int index)
{
    return items_[index];
}

xercesc::DOMElement* XmlElementList::operator[](int index) const
{
    return items_[index];
}

void XmlElementList::RemoveAt(int index)
{
    items_.erase(items_.begin() + index);
    count_ = static_cast<int>(items_.size());
}

void XmlElementList::RemoveAll()
{
    items_.clear();
    count_ = 0;
}

void XmlElementList::InsertAt(int index, xercesc::DOMElement* element)
{
    if (index < 0)
        index = 0;
    // In a list of three, index 7 is appended as entry 3; passing it to insert would step past the
    // vector's end.
    if (index >= count_)
        items_.push_back(element);
    else
        items_.insert(items_.begin() + index, element);
    count_ = static_cast<int>(items_.size());
}

void XmlElementList::CopyTo(XmlElementList& other) const
{
    other = *this;
}

// ---- XmlAttributeList ------------------------------------------------------

XmlAttributeList::XmlAttributeList() : Count(count_), count_(0) {}

XmlAttributeList::XmlAttributeList(const XmlAttributeList& other)
    : Count(count_), items_(other.items_), count_(other.count_)
{
}

int XmlAttributeList::Add(xercesc::DOMAttr* attribute)
{
    items_.push_back(attribute);
    count_ = static_cast<int>(items_.size());
    return count_ - 1;
}

xercesc::DOMAttr* XmlAttributeList::operator[](int index) const
{
    return items_[index];
}

int XmlAttributeList::RemoveAt(int index)
{
    items_.erase(items_.begin() + index);
    count_ = static_cast<int>(items_.size());
    return count_;
}

void XmlAttributeList::RemoveAll()
{
    items_.clear();
    count_ = 0;
}

// ---- StringList ------------------------------------------------------------

StringList::StringList() : Count(count_), count_(0) {}

StringList::StringList(const StringList& other)
    : Count(count_), items_(other.items_), count_(other.count_)
{
}

int StringList::Add(const unsigned short* text)
{
    return Add(StringBuffer(text));
}

int StringList::Add(const StringBuffer& text)
{
    items_.push_back(text);
    count_ = static_cast<int>(items_.size());
    return count_ - 1;
}

StringBuffer& StringList::operator[](int index)
{
    static StringBuffer outOfRange;
    if (index < 0 || index >= count_) {
        // Emptied on each miss, so text written through an earlier out-of-range reference does not
        // show up in this one.
        outOfRange.remove();
        return outOfRange;
    }
    return items_[index];
}

const unsigned short* StringList::operator[](int index) const
{
    if (index < 0 || index >= count_)
        return EmptyString;
    return items_[index];
}

void StringList::RemoveAt(int index)
{
    items_.erase(items_.begin() + index);
    count_ = static_cast<int>(items_.size());
}

void StringList::RemoveAll()
{
    items_.clear();
    count_ = 0;
}

void StringList::Sort(int flags)
{
    typedef bool (*LessThan)(const StringBuffer&, const StringBuffer&);
    LessThan less;
    const bool descending = (flags & SortDescending) != 0;
    // Numeric wins over case sensitivity: flags 6 sorts exactly like 4, and 0 gives the ascending
    // sort that ignores case.
    if (flags & SortNumeric)
        less = descending ? rcmpstrbuff_lt : cmpstrbuff_lt;
    else if (flags & SortCaseSensitive)
        less = descending ? rcmpstrbuf_lt : cmpstrbuf_lt;
    else
        less = descending ? rcmpstrbufi_lt : cmpstrbufi_lt;
    // Under the case-blind tests "a" and "A" are equal and keep the order they had, also when
    // descending, since that uses a reversed test and not a reversed result.
    std::stable_sort(items_.begin(), items_.end(), less);
}

} // namespace Tallix
