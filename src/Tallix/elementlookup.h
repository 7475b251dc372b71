// Tallix::XmlElementLookup: the element operations of Tallix::XmlSchema above
// the node helpers: sorting element lists by an attribute or by text, walking
// "/"-separated paths of prefixed names (optionally creating what is
// missing), finding an element by attribute value and grouping elements by
// an attribute's value.
#pragma once

#include "xmlhelpers.h"

#include <boost/shared_ptr.hpp>

#include <map>

namespace Tallix {

class XPathExpression;

// Picks the text by which an element is sorted; empty when it has none.
class ISortElementsSelector
{
public:
    virtual StringBuffer Select(xercesc::DOMElement* element) const = 0;
    virtual ~ISortElementsSelector();
};

class SortElementsByTextContentSelector : public ISortElementsSelector
{
public:
    StringBuffer Select(xercesc::DOMElement* element) const override;
};

// Borrows the two texts from the caller.
class SortElementsByAttributeValueSelector : public ISortElementsSelector
{
public:
    SortElementsByAttributeValueSelector(const unsigned short* name, const unsigned short* namespaceUri);
    StringBuffer Select(xercesc::DOMElement* element) const override;

private:
    const unsigned short* name_;
    const unsigned short* namespaceUri_;
};

// One element of a sort: its place before sorting, its numeric key and the
// selected texts of all elements.
struct elemf {
    xercesc::DOMElement* Element;
    int Index;
    double Number;
    StringList* Texts;
};

// Three-way: numbers first (ties by Index), NaN keys after them by text.
int cmpelemf(const elemf& a, const elemf& b);
// Three-way by code units, ties by Index.
int cmpelemstr(const elemf& a, const elemf& b);

bool cmpelemf_lt(const elemf& a, const elemf& b);
bool rcmpelemf_lt(const elemf& a, const elemf& b);
bool cmpelemstr_lt(const elemf& a, const elemf& b);
bool rcmpelemstr_lt(const elemf& a, const elemf& b);
bool cmpelemstri_lt(const elemf& a, const elemf& b);
bool rcmpelemstri_lt(const elemf& a, const elemf& b);

class XmlElementLookup : public XmlNodeHelpers
{
public:
    typedef std::map<StringBuffer, boost::shared_ptr<XmlElementList>> ElementGroups;

    using XmlNodeHelpers::FindElement;
    using XmlNodeHelpers::GetElement;

    // Sort flags as for StringList::Sort.
    static void SortElementsByAttributeValue(XmlElementList& list, const unsigned short* name,
                                             const unsigned short* namespaceUri, int flags);
    static void SortElementsByTextContent(XmlElementList& list, int flags);
    static void SortElementsCore(XmlElementList& list, const ISortElementsSelector& selector, int flags);

    // A path of prefixed names, "." and ".."; a leading "/" starts at the
    // document node. Null when an element is missing or the path ends on
    // something other than an element.
    static xercesc::DOMElement* FindElement(xercesc::DOMNode* node, const unsigned short* path,
                                            const XPathVariables& table);
    static xercesc::DOMElement* FindElement(const XmlDocumentPtr& doc, const unsigned short* path,
                                            const XPathVariables& table);
    // As FindElement, creating the missing elements on the way.
    static xercesc::DOMElement* GetElement(xercesc::DOMNode* node, const unsigned short* path,
                                           const XPathVariables& table);
    static xercesc::DOMElement* GetElement(const XmlDocumentPtr& doc, const unsigned short* path,
                                           const XPathVariables& table);

    // The first descendant of that tag whose attribute equals the value.
    static xercesc::DOMElement* FindElementWithAttributeValue(xercesc::DOMElement* element,
                                                              const unsigned short* tagName,
                                                              const unsigned short* attributeName,
                                                              const unsigned short* value, const XPathVariables& table);

    // Appends each element to the group of its attribute's value (elements
    // without it go under the empty text); groups already there are extended.
    static void MapElementsByAttributeValue(const XmlElementList& list, const unsigned short* attributeName,
                                            ElementGroups& map, const XPathVariables& table);
    static void MapElementsByAttributeValue(const XPathExpression& expression, const unsigned short* attributeName,
                                            ElementGroups& map, const XPathVariables& table);

protected:
    XmlElementLookup() = default;

private:
    static xercesc::DOMElement* Walk(xercesc::DOMNode* node, const unsigned short* path, const XPathVariables& table,
                                     bool create);
};

} // namespace Tallix
