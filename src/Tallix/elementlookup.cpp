#include "elementlookup.h"

#include "qname.h"
#include "tags.h"
#include "xpath.h"

#include <algorithm>
#include <cmath>
#include <vector>

using namespace xercesc;

namespace Tallix {

namespace {

StringBuffer& TextOf(const elemf& record)
{
    return (*record.Texts)[record.Index];
}

int CompareIndex(const elemf& a, const elemf& b)
{
    return a.Index < b.Index ? -1 : (a.Index > b.Index ? 1 : 0);
}

// The walk's next step for one prefixed name: the first child element that
// the name accepts.
DOMNode* ChildNamed(DOMNode* current, const StringBuffer& segment, const XPathVariables& table)
{
    const QName name(segment, table);
    // Without a URI and without a binding for the empty prefix, only an
    // element in no namespace will do.
    const bool noNamespaceOnly = name.NamespaceUri.length() == 0 && !table.Contains(U16(u""));
    for (DOMNode* child = current->getFirstChild(); child; child = child->getNextSibling()) {
        if (child->getNodeType() != DOMNode::ELEMENT_NODE || !(name == child))
            continue;
        if (noNamespaceOnly && child->getNamespaceURI())
            continue;
        return child;
    }
    return nullptr;
}

} // namespace

ISortElementsSelector::~ISortElementsSelector() = default;

StringBuffer SortElementsByTextContentSelector::Select(DOMElement* element) const
{
    return StringBuffer(XmlNodeHelpers::GetTextContent(element, nullptr));
}

SortElementsByAttributeValueSelector::SortElementsByAttributeValueSelector(const unsigned short* name,
                                                                           const unsigned short* namespaceUri)
    : name_(name), namespaceUri_(namespaceUri)
{
}

StringBuffer SortElementsByAttributeValueSelector::Select(DOMElement* element) const
{
    return StringBuffer(XmlNodeHelpers::GetAttribute(element, name_, namespaceUri_, nullptr));
}

// ---- Comparators -----------------------------------------------------------

int cmpelemstr(const elemf& a, const elemf& b)
{
    const int byText = cmpstrbuf(TextOf(a), TextOf(b));
    return byText != 0 ? byText : CompareIndex(a, b);
}

int cmpelemf(const elemf& a, const elemf& b)
{
    const bool aNumber = !std::isnan(a.Number);
    const bool bNumber = !std::isnan(b.Number);
    if (aNumber && bNumber) {
        if (a.Number != b.Number)
            return a.Number < b.Number ? -1 : 1;
        return CompareIndex(a, b);
    }
    if (aNumber != bNumber)
        return aNumber ? -1 : 1;
    return cmpelemstr(a, b);
}

bool cmpelemf_lt(const elemf& a, const elemf& b)
{
    return cmpelemf(a, b) < 0;
}

bool rcmpelemf_lt(const elemf& a, const elemf& b)
{
    return cmpelemf(a, b) > 0;
}

bool cmpelemstr_lt(const elemf& a, const elemf& b)
{
    return cmpelemstr(a, b) < 0;
}

bool rcmpelemstr_lt(const elemf& a, const elemf& b)
{
    const int byText = cmpstrbuf(TextOf(a), TextOf(b));
    return byText != 0 ? byText > 0 : a.Index < b.Index;
}

bool cmpelemstri_lt(const elemf& a, const elemf& b)
{
    const int ignoringCase = cmpstrbufi(TextOf(a), TextOf(b));
    return ignoringCase != 0 ? ignoringCase < 0 : cmpelemstr(a, b) < 0;
}

bool rcmpelemstri_lt(const elemf& a, const elemf& b)
{
    // Ties keep the list order, so that the result does not depend on the
    // sort's internals.
    const int ignoringCase = cmpstrbufi(TextOf(a), TextOf(b));
    return ignoringCase != 0 ? ignoringCase > 0 : a.Index < b.Index;
}

// ---- Sorting ---------------------------------------------------------------

void XmlElementLookup::SortElementsByAttributeValue(XmlElementList& list, const unsigned short* name,
                                                    const unsigned short* namespaceUri, int flags)
{
    SortElementsCore(list, SortElementsByAttributeValueSelector(name, namespaceUri), flags);
}

void XmlElementLookup::SortElementsByTextContent(XmlElementList& list, int flags)
{
    SortElementsCore(list, SortElementsByTextContentSelector(), flags);
}

void XmlElementLookup::SortElementsCore(XmlElementList& list, const ISortElementsSelector& selector, int flags)
{
    const bool numeric = (flags & SortNumeric) != 0;
    StringList texts;
    std::vector<elemf> records;
    records.reserve(list.Count);
    for (int i = 0; i < list.Count; ++i) {
        DOMElement* element = list[i];
        texts.Add(selector.Select(element));
        records.push_back(elemf{element, i, numeric ? NumericSortKey(texts[i]) : std::nan(""), &texts});
    }
    bool (*less)(const elemf&, const elemf&) = nullptr;
    switch (flags & (SortDescending | SortCaseSensitive | SortNumeric)) {
    case 4:
    case 6:
        less = cmpelemf_lt;
        break;
    case 5:
    case 7:
        less = rcmpelemf_lt;
        break;
    case 2:
        less = cmpelemstr_lt;
        break;
    case 3:
        less = rcmpelemstr_lt;
        break;
    case 1:
        less = rcmpelemstri_lt;
        break;
    default:
        less = cmpelemstri_lt;
        break;
    }
    std::sort(records.begin(), records.end(), less);
    for (int i = 0; i < static_cast<int>(records.size()); ++i)
        list[i] = records[i].Element;
}

// ---- Paths -----------------------------------------------------------------

DOMElement* XmlElementLookup::Walk(DOMNode* node, const unsigned short* path, const XPathVariables& table, bool create)
{
    if (!node || IsEmptyString(path))
        return nullptr;
    DOMNode* current = node;
    const unsigned short* rest = path;
    if (path[0] == '/') {
        current = OwnerDocument(node);
        ++rest;
    }
    StringList segments;
    Tokenize(rest, segments, U16(u"/"));
    for (int i = 0; i < segments.Count && current; ++i) {
        const StringBuffer& segment = segments[i];
        if (segment == U16(u"."))
            continue;
        if (segment == U16(u"..")) {
            if (current->getNodeType() != DOMNode::DOCUMENT_NODE)
                current = current->getParentNode();
            continue;
        }
        DOMNode* next = ChildNamed(current, segment, table);
        if (!next && create)
            next = CreateElement(current, segment, table, true);
        current = next;
    }
    return current && current->getNodeType() == DOMNode::ELEMENT_NODE ? static_cast<DOMElement*>(current) : nullptr;
}

DOMElement* XmlElementLookup::FindElement(DOMNode* node, const unsigned short* path, const XPathVariables& table)
{
    return Walk(node, path, table, false);
}

DOMElement* XmlElementLookup::FindElement(const XmlDocumentPtr& doc, const unsigned short* path,
                                          const XPathVariables& table)
{
    return Walk(RootOrDocument(doc), path, table, false);
}

DOMElement* XmlElementLookup::GetElement(DOMNode* node, const unsigned short* path, const XPathVariables& table)
{
    return Walk(node, path, table, true);
}

DOMElement* XmlElementLookup::GetElement(const XmlDocumentPtr& doc, const unsigned short* path,
                                         const XPathVariables& table)
{
    return Walk(RootOrDocument(doc), path, table, true);
}

// ---- Finding and grouping --------------------------------------------------

DOMElement* XmlElementLookup::FindElementWithAttributeValue(DOMElement* element, const unsigned short* tagName,
                                                            const unsigned short* attributeName,
                                                            const unsigned short* value, const XPathVariables& table)
{
    if (!element || IsEmptyString(tagName) || IsEmptyString(attributeName))
        return nullptr;
    const QName tag(tagName, table);
    const XmlElementList candidates = GetElementsByTagName(element, tag.QualifiedName, tag.NamespaceUri);
    const StringBuffer wanted(value);
    for (int i = 0; i < candidates.Count; ++i) {
        if (wanted == GetAttribute(candidates[i], attributeName, table, nullptr))
            return candidates[i];
    }
    return nullptr;
}

void XmlElementLookup::MapElementsByAttributeValue(const XmlElementList& list, const unsigned short* attributeName,
                                                   ElementGroups& map, const XPathVariables& table)
{
    for (int i = 0; i < list.Count; ++i) {
        DOMElement* element = list[i];
        const StringBuffer key(GetAttribute(element, attributeName, table, nullptr));
        boost::shared_ptr<XmlElementList>& group = map[key];
        if (!group)
            group.reset(new XmlElementList());
        group->Add(element);
    }
}

void XmlElementLookup::MapElementsByAttributeValue(const XPathExpression& expression,
                                                   const unsigned short* attributeName, ElementGroups& map,
                                                   const XPathVariables& table)
{
    XmlElementList elements;
    for (int i = 0; i < expression.Count; ++i) {
        if (DOMElement* element = NodeAsElement(expression[i]))
            elements.Add(element);
    }
    MapElementsByAttributeValue(elements, attributeName, map, table);
}

} // namespace Tallix
