#include "xmlhelpers.h"

#include "namespaces.h"
#include "qname.h"
#include "tags.h"
#include "xmlschema.h"
#include "xpath.h"

#include <xercesc/dom/DOMNamedNodeMap.hpp>
#include <xercesc/dom/DOMNodeList.hpp>

#include <vector>

using namespace xercesc;

namespace Tallix {

namespace {

typedef const unsigned short* Units;

const XMLCh* X(Units text)
{
    return AsUChar(text);
}

// Null stands for absent; the DOM wants null for "no namespace".
const XMLCh* UriOrNull(Units uri)
{
    return IsEmptyString(uri) ? nullptr : AsUChar(uri);
}

bool Same(const XMLCh* a, const XMLCh* b)
{
    return XMLString::equals(a ? a : u"", b ? b : u"");
}

// The part after the first colon, or the whole name.
StringBuffer LocalPart(Units name)
{
    const StringBuffer text(name);
    const int colon = text.indexOf(u':');
    return colon < 0 ? text : StringBuffer(icu::UnicodeString(text, colon + 1));
}

StringBuffer PrefixPart(Units name)
{
    const StringBuffer text(name);
    const int colon = text.indexOf(u':');
    return colon < 0 ? StringBuffer() : StringBuffer(icu::UnicodeString(text, 0, colon));
}

bool HasColon(Units name)
{
    return StringBuffer(name).indexOf(u':') >= 0;
}

bool IsDocument(const DOMNode* node)
{
    return node && node->getNodeType() == DOMNode::DOCUMENT_NODE;
}

// A fresh prefix for a namespace that nothing names. Identifiers may start
// with a digit, which no XML name may, so such a one gets a letter first.
StringBuffer GeneratedPrefix()
{
    StringBuffer id = NewId(nullptr);
    if (id.length() > 0 && id[0] >= '0' && id[0] <= '9')
        id = StringBuffer(icu::UnicodeString(u"n") + id);
    return id;
}

DOMElement* NewElement(DOMNode* parent, Units name, Units namespaceUri)
{
    DOMDocument* document = XmlSchema::OwnerDocument(parent);
    if (!document)
        return nullptr;
    if (IsEmptyString(namespaceUri)) {
        if (!HasColon(name))
            return document->createElementNS(nullptr, X(name));
        const StringBuffer prefix = PrefixPart(name);
        StringBuffer uri;
        if (IsDocument(parent) && Namespaces::Defaults.Contains(prefix))
            uri = StringBuffer(Namespaces::Defaults[static_cast<Units>(prefix)]);
        else
            uri = StringBuffer(AsUnits(parent->lookupNamespaceURI(AsUChar(prefix))));
        // Without a URI the DOM refuses the prefixed name with its namespace
        // error, which is the caller's to handle.
        return document->createElementNS(uri.length() > 0 ? AsUChar(uri) : nullptr, X(name));
    }
    if (HasColon(name) || IsDocument(parent))
        return document->createElementNS(X(namespaceUri), X(name));
    const XMLCh* prefix = parent->lookupPrefix(X(namespaceUri));
    if (!prefix || !*prefix || parent->isDefaultNamespace(X(namespaceUri)))
        return document->createElementNS(X(namespaceUri), X(name));
    icu::UnicodeString qualified(AsUnits(prefix));
    qualified.append(u':').append(StringBuffer(name));
    return document->createElementNS(X(namespaceUri), AsUChar(StringBuffer(qualified)));
}

void Append(ByteBuffer& buffer, const unsigned char* bytes, int length)
{
    if (length > 0)
        buffer.Write(buffer.Length, bytes, 0, length, true);
}

} // namespace

// ---- Casting and walking ---------------------------------------------------

DOMNode* XmlNodeHelpers::RootOrDocument(const XmlDocumentPtr& doc)
{
    DOMDocument* document = XmlSchema::DocumentNode(doc);
    if (!document)
        return nullptr;
    DOMElement* root = document->getDocumentElement();
    return root ? static_cast<DOMNode*>(root) : document;
}

DOMElement* XmlNodeHelpers::NodeAsElement(DOMNode* node)
{
    if (!node)
        return nullptr;
    if (node->getNodeType() == DOMNode::ELEMENT_NODE)
        return static_cast<DOMElement*>(node);
    if (node->getNodeType() == DOMNode::DOCUMENT_NODE)
        return static_cast<DOMDocument*>(node)->getDocumentElement();
    return nullptr;
}

DOMDocument* XmlNodeHelpers::NodeAsDocument(DOMNode* node)
{
    return IsDocument(node) ? static_cast<DOMDocument*>(node) : nullptr;
}

DOMText* XmlNodeHelpers::NodeAsText(DOMNode* node)
{
    return node && node->getNodeType() == DOMNode::TEXT_NODE ? static_cast<DOMText*>(node) : nullptr;
}

DOMAttr* XmlNodeHelpers::NodeAsAttribute(DOMNode* node)
{
    return node && node->getNodeType() == DOMNode::ATTRIBUTE_NODE ? static_cast<DOMAttr*>(node) : nullptr;
}

DOMDocument* XmlNodeHelpers::OwnerDocument(DOMNode* node)
{
    if (!node)
        return nullptr;
    return IsDocument(node) ? static_cast<DOMDocument*>(node) : node->getOwnerDocument();
}

DOMNode* XmlNodeHelpers::Parent(DOMNode* node)
{
    return node ? node->getParentNode() : nullptr;
}

DOMNode* XmlNodeHelpers::FirstChild(DOMNode* node)
{
    return node ? node->getFirstChild() : nullptr;
}

DOMNode* XmlNodeHelpers::LastChild(DOMNode* node)
{
    return node ? node->getLastChild() : nullptr;
}

DOMNode* XmlNodeHelpers::NextSibling(DOMNode* node)
{
    return node ? node->getNextSibling() : nullptr;
}

DOMNode* XmlNodeHelpers::PreviousSibling(DOMNode* node)
{
    return node ? node->getPreviousSibling() : nullptr;
}

bool XmlNodeHelpers::HasChildren(DOMNode* node)
{
    return node && node->hasChildNodes();
}

DOMElement* XmlNodeHelpers::FirstChildElement(DOMNode* node)
{
    for (DOMNode* child = FirstChild(node); child; child = child->getNextSibling()) {
        if (DOMElement* element = NodeAsElement(child))
            return element;
    }
    return nullptr;
}

DOMElement* XmlNodeHelpers::LastChildElement(DOMNode* node)
{
    for (DOMNode* child = LastChild(node); child; child = child->getPreviousSibling()) {
        if (DOMElement* element = NodeAsElement(child))
            return element;
    }
    return nullptr;
}

DOMElement* XmlNodeHelpers::NextElement(DOMNode* element)
{
    for (DOMNode* next = NextSibling(element); next; next = next->getNextSibling()) {
        if (DOMElement* found = NodeAsElement(next))
            return found;
    }
    return nullptr;
}

DOMElement* XmlNodeHelpers::PreviousElement(DOMNode* element)
{
    for (DOMNode* previous = PreviousSibling(element); previous; previous = previous->getPreviousSibling()) {
        if (DOMElement* found = NodeAsElement(previous))
            return found;
    }
    return nullptr;
}

XmlElementList XmlNodeHelpers::GetAllChildElements(DOMNode* element)
{
    XmlElementList list;
    for (DOMElement* child = FirstChildElement(element); child; child = NextElement(child))
        list.Add(child);
    return list;
}

XmlNodeList XmlNodeHelpers::GetAllChildNodes(DOMNode* node)
{
    XmlNodeList list;
    for (DOMNode* child = FirstChild(node); child; child = child->getNextSibling())
        list.Add(child);
    return list;
}

XmlAttributeList XmlNodeHelpers::GetAttributes(DOMNode* node)
{
    XmlAttributeList list;
    DOMNamedNodeMap* map = node ? node->getAttributes() : nullptr;
    if (!map)
        return list;
    for (XMLSize_t i = 0; i < map->getLength(); ++i) {
        if (DOMAttr* attribute = NodeAsAttribute(map->item(i)))
            list.Add(attribute);
    }
    return list;
}

// ---- Tree edits ------------------------------------------------------------

void XmlNodeHelpers::RemoveChild(DOMNode* node)
{
    DOMNode* parent = Parent(node);
    if (parent)
        parent->removeChild(node);
}

DOMNode* XmlNodeHelpers::ReplaceChild(DOMNode* newNode, DOMNode* oldNode)
{
    if (!newNode) {
        RemoveChild(oldNode);
        return oldNode;
    }
    DOMNode* parent = Parent(oldNode);
    if (parent)
        parent->replaceChild(newNode, oldNode);
    return oldNode;
}

DOMNode* XmlNodeHelpers::InsertChild(DOMNode* node, DOMNode* parent, DOMNode* before)
{
    if (!parent)
        parent = Parent(before);
    if (!node || !parent)
        return nullptr;
    return parent->insertBefore(node, before ? before : parent->getFirstChild());
}

DOMNode* XmlNodeHelpers::AppendChild(DOMNode* node, DOMNode* parent, DOMNode* after)
{
    if (!parent)
        parent = Parent(after);
    if (!node || !parent)
        return nullptr;
    if (!after)
        return parent->appendChild(node);
    return parent->insertBefore(node, after->getNextSibling());
}

void XmlNodeHelpers::RemoveAllChildrenAndAttributes(DOMElement* element)
{
    if (!element)
        return;
    while (DOMNode* child = element->getFirstChild())
        element->removeChild(child);
    XmlAttributeList attributes = GetAttributes(element);
    for (int i = 0; i < attributes.Count; ++i)
        element->removeAttributeNode(attributes[i]);
}

DOMNode* XmlNodeHelpers::RenameNode(DOMNode* node, Units qualifiedName, Units namespaceUri)
{
    DOMDocument* document = OwnerDocument(node);
    if (!document)
        return nullptr;
    return document->renameNode(node, UriOrNull(namespaceUri), X(SafeStringLiteral(qualifiedName)));
}

DOMElement* XmlNodeHelpers::Import(DOMNode* parent, const DOMElement* element)
{
    DOMDocument* document = OwnerDocument(parent);
    if (!element || !document)
        return nullptr;
    DOMNode* copy = document->importNode(element, true);
    parent->appendChild(copy);
    return static_cast<DOMElement*>(copy);
}

void XmlNodeHelpers::Import(DOMNode* parent, XmlElementList& list)
{
    if (!parent)
        return;
    int i = 0;
    while (i < list.Count) {
        DOMElement* copy = Import(parent, list[i]);
        if (copy) {
            list[i] = copy;
            ++i;
        } else {
            list.RemoveAt(i);
        }
    }
}

// ---- Text and CDATA --------------------------------------------------------

DOMText* XmlNodeHelpers::CreateText(DOMElement* element, Units text)
{
    DOMDocument* document = OwnerDocument(element);
    if (!document)
        return nullptr;
    DOMText* node = document->createTextNode(X(SafeStringLiteral(text)));
    element->appendChild(node);
    return node;
}

void XmlNodeHelpers::SetTextContent(DOMNode* node, Units text)
{
    if (node)
        node->setTextContent(X(SafeStringLiteral(text)));
}

Units XmlNodeHelpers::GetTextContent(DOMNode* node, Units defaultValue)
{
    const Units fallback = defaultValue ? defaultValue : static_cast<Units>(EmptyString);
    if (!node)
        return fallback;
    const short kind = node->getNodeType();
    if (kind == DOMNode::ELEMENT_NODE || kind == DOMNode::DOCUMENT_NODE) {
        bool hasText = false;
        for (DOMNode* child = node->getFirstChild(); child && !hasText; child = child->getNextSibling())
            hasText = child->getNodeType() == DOMNode::TEXT_NODE;
        if (!hasText)
            return fallback;
    }
    const XMLCh* text = node->getTextContent();
    return text ? AsUnits(text) : static_cast<Units>(EmptyString);
}

DOMCDATASection* XmlNodeHelpers::SetCDATA(DOMElement* element, StringBuffer text)
{
    DOMDocument* document = OwnerDocument(element);
    if (!document)
        return nullptr;
    while (DOMNode* child = element->getFirstChild())
        element->removeChild(child);
    DOMCDATASection* section = document->createCDATASection(X(SafeStringLiteral(text)));
    element->appendChild(section);
    return section;
}

DOMCDATASection* XmlNodeHelpers::SetCDATA(DOMElement* element, const unsigned char* bytes, int length)
{
    icu::UnicodeString text;
    for (int i = 0; bytes && i < length; ++i)
        text.append(static_cast<UChar>(bytes[i]));
    return SetCDATA(element, StringBuffer(text));
}

ByteBuffer XmlNodeHelpers::GetCDATA(DOMElement* element)
{
    ByteBuffer buffer;
    for (DOMNode* child = FirstChild(element); child; child = child->getNextSibling()) {
        if (child->getNodeType() != DOMNode::CDATA_SECTION_NODE)
            continue;
        const XMLCh* data = child->getNodeValue();
        const int length = data ? static_cast<int>(XMLString::stringLen(data)) : 0;
        bool narrow = true;
        for (int i = 0; i < length && narrow; ++i)
            narrow = data[i] <= 255;
        if (narrow) {
            std::vector<unsigned char> bytes(data, data + length);
            Append(buffer, bytes.data(), length);
        } else {
            const ByteBuffer utf8 = UTF16to8(AsUnits(data));
            Append(buffer, utf8, utf8.Length);
        }
    }
    return buffer;
}

// ---- Attributes ------------------------------------------------------------

DOMAttr* XmlNodeHelpers::GetAttributeNode(DOMElement* element, Units name, Units namespaceUri)
{
    if (!element || IsEmptyString(name))
        return nullptr;
    if (!IsEmptyString(namespaceUri))
        return element->getAttributeNodeNS(X(namespaceUri), AsUChar(LocalPart(name)));
    return element->getAttributeNode(X(name));
}

Units XmlNodeHelpers::GetAttribute(DOMElement* element, Units name, Units namespaceUri, Units defaultValue)
{
    DOMAttr* attribute = GetAttributeNode(element, name, namespaceUri);
    if (!attribute)
        return defaultValue ? defaultValue : static_cast<Units>(EmptyString);
    return GetTextContent(attribute, defaultValue);
}

bool XmlNodeHelpers::HasAttribute(DOMElement* element, Units name, Units namespaceUri)
{
    return GetAttributeNode(element, name, namespaceUri) != nullptr;
}

DOMAttr* XmlNodeHelpers::SetAttribute(DOMElement* element, Units name, Units namespaceUri, Units value)
{
    DOMDocument* document = OwnerDocument(element);
    if (!document || IsEmptyString(name))
        return nullptr;
    DOMAttr* attribute = nullptr;
    if (IsEmptyString(namespaceUri)) {
        // A prefixed name without URI draws the DOM's namespace error.
        attribute = document->createAttributeNS(nullptr, X(name));
    } else if (HasColon(name) || element->isDefaultNamespace(X(namespaceUri))) {
        attribute = document->createAttributeNS(X(namespaceUri), X(name));
    } else {
        StringBuffer prefix(AsUnits(element->lookupPrefix(X(namespaceUri))));
        if (prefix.length() == 0)
            prefix = Namespaces::Defaults.GetKey(namespaceUri);
        if (prefix.length() == 0)
            prefix = GeneratedPrefix();
        icu::UnicodeString qualified(prefix);
        qualified.append(u':').append(StringBuffer(name));
        attribute = document->createAttributeNS(X(namespaceUri), AsUChar(StringBuffer(qualified)));
    }
    attribute->setValue(X(SafeStringLiteral(value)));
    return element->setAttributeNode(attribute);
}

void XmlNodeHelpers::SetAttribute(XmlElementList& list, Units name, Units namespaceUri, Units value)
{
    for (int i = 0; i < list.Count; ++i)
        SetAttribute(list[i], name, namespaceUri, value);
}

DOMAttr* XmlNodeHelpers::GetAttributeNode(DOMElement* element, Units name, const XPathVariables& table)
{
    if (!element || IsEmptyString(name))
        return nullptr;
    const QName qname(name, table);
    return GetAttributeNode(element, qname.QualifiedName, qname.NamespaceUri);
}

Units XmlNodeHelpers::GetAttribute(DOMElement* element, Units name, const XPathVariables& table, Units defaultValue)
{
    if (!element || IsEmptyString(name))
        return defaultValue ? defaultValue : static_cast<Units>(EmptyString);
    const QName qname(name, table);
    return GetAttribute(element, qname.QualifiedName, qname.NamespaceUri, defaultValue);
}

bool XmlNodeHelpers::HasAttribute(DOMElement* element, Units name, const XPathVariables& table)
{
    return GetAttributeNode(element, name, table) != nullptr;
}

DOMAttr* XmlNodeHelpers::SetAttribute(DOMElement* element, Units name, Units value, const XPathVariables& table)
{
    if (!element || IsEmptyString(name))
        return nullptr;
    const QName qname(name, table);
    return SetAttribute(element, qname.QualifiedName, qname.NamespaceUri, value);
}

// ---- Elements --------------------------------------------------------------

DOMElement* XmlNodeHelpers::CreateElement(DOMNode* parent, Units name, Units namespaceUri, bool append)
{
    if (!parent || IsEmptyString(name))
        return nullptr;
    DOMElement* element = NewElement(parent, name, namespaceUri);
    if (element && append)
        parent->appendChild(element);
    return element;
}

DOMElement* XmlNodeHelpers::CreateElement(const XmlDocumentPtr& doc, Units name, Units namespaceUri, bool append)
{
    return CreateElement(RootOrDocument(doc), name, namespaceUri, append);
}

DOMElement* XmlNodeHelpers::InsertNewElement(DOMNode* parent, Units name, Units namespaceUri, DOMNode* before)
{
    if (!parent || IsEmptyString(name))
        return nullptr;
    DOMElement* element = NewElement(parent, name, namespaceUri);
    if (!element)
        return nullptr;
    return static_cast<DOMElement*>(parent->insertBefore(element, before));
}

DOMElement* XmlNodeHelpers::FindElement(DOMNode* node, Units name, Units namespaceUri)
{
    if (!node || IsEmptyString(name))
        return nullptr;
    const bool byUri = !IsEmptyString(namespaceUri);
    const StringBuffer local = LocalPart(name);
    for (DOMNode* child = node->getFirstChild(); child; child = child->getNextSibling()) {
        if (child->getNodeType() != DOMNode::ELEMENT_NODE)
            continue;
        const bool match =
            byUri ? Same(child->getLocalName(), AsUChar(local)) && Same(child->getNamespaceURI(), X(namespaceUri))
                  : Same(child->getNodeName(), X(name));
        if (match)
            return static_cast<DOMElement*>(child);
    }
    return nullptr;
}

DOMElement* XmlNodeHelpers::FindElement(const XmlDocumentPtr& doc, Units name, Units namespaceUri)
{
    return FindElement(XmlSchema::DocumentNode(doc), name, namespaceUri);
}

DOMElement* XmlNodeHelpers::GetElement(DOMNode* parent, Units name, Units namespaceUri)
{
    DOMElement* found = FindElement(parent, name, namespaceUri);
    return found ? found : CreateElement(parent, name, namespaceUri, true);
}

DOMElement* XmlNodeHelpers::GetElement(const XmlDocumentPtr& doc, Units name, Units namespaceUri)
{
    return GetElement(RootOrDocument(doc), name, namespaceUri);
}

XmlElementList XmlNodeHelpers::GetElementsByTagName(DOMNode* element, Units name, Units namespaceUri)
{
    XmlElementList list;
    if (!element || IsEmptyString(name))
        return list;
    const bool byUri = !IsEmptyString(namespaceUri);
    DOMNodeList* found = nullptr;
    if (DOMDocument* document = NodeAsDocument(element)) {
        found = byUri ? document->getElementsByTagNameNS(X(namespaceUri), AsUChar(LocalPart(name)))
                      : document->getElementsByTagName(X(name));
    } else if (element->getNodeType() == DOMNode::ELEMENT_NODE) {
        DOMElement* parent = static_cast<DOMElement*>(element);
        found = byUri ? parent->getElementsByTagNameNS(X(namespaceUri), AsUChar(LocalPart(name)))
                      : parent->getElementsByTagName(X(name));
    }
    for (XMLSize_t i = 0; found && i < found->getLength(); ++i) {
        DOMNode* node = found->item(i);
        if (node && node->getNodeType() == DOMNode::ELEMENT_NODE)
            list.Add(static_cast<DOMElement*>(node));
    }
    return list;
}

DOMElement* XmlNodeHelpers::GetElementById(DOMNode* node, Units id)
{
    DOMDocument* document = OwnerDocument(node);
    if (!document || IsEmptyString(id))
        return nullptr;
    if (DOMElement* found = document->getElementById(X(id)))
        return found;
    const XPathVariables variables(U16(u"id"), id);
    const XPathExpression expression(node, U16(u"//*[@xml:id = $id]"), variables, Namespaces::Defaults);
    return expression;
}

DOMElement* XmlNodeHelpers::GetElementById(const XmlDocumentPtr& doc, Units id)
{
    return GetElementById(XmlSchema::DocumentNode(doc), id);
}

// ---- Elements by prefixed name ---------------------------------------------

DOMElement* XmlNodeHelpers::CreateElement(DOMNode* parent, Units name, const XPathVariables& table, bool append)
{
    if (!parent || IsEmptyString(name))
        return nullptr;
    const QName qname(name, table);
    return CreateElement(parent, qname.QualifiedName, qname.NamespaceUri, append);
}

DOMElement* XmlNodeHelpers::CreateElement(const XmlDocumentPtr& doc, Units name, const XPathVariables& table,
                                          bool append)
{
    return CreateElement(RootOrDocument(doc), name, table, append);
}

DOMElement* XmlNodeHelpers::InsertNewElement(DOMNode* parent, Units name, const XPathVariables& table, DOMNode* before)
{
    if (!parent || IsEmptyString(name))
        return nullptr;
    const QName qname(name, table);
    return InsertNewElement(parent, qname.QualifiedName, qname.NamespaceUri, before);
}

XmlElementList XmlNodeHelpers::GetElementsByTagName(DOMNode* element, Units name, const XPathVariables& table)
{
    if (!element || IsEmptyString(name))
        return XmlElementList();
    const QName qname(name, table);
    return GetElementsByTagName(element, qname.QualifiedName, qname.NamespaceUri);
}

} // namespace Tallix
