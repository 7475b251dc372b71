// Tallix::XmlNodeHelpers: the null-safe node, element and attribute helpers
// that Tallix::XmlSchema offers over the Xerces-C DOM. Null inputs give null,
// false or empty answers; names are either a qualified name with a namespace
// URI or a prefixed name resolved through a prefix table.
#pragma once

#include "bytebuffer.h"
#include "stringbuffer.h"
#include "xmllists.h"
#include "xpathvariables.h"

#include <boost/shared_ptr.hpp>
#include <xercesc/dom/DOMAttr.hpp>
#include <xercesc/dom/DOMCDATASection.hpp>
#include <xercesc/dom/DOMDocument.hpp>
#include <xercesc/dom/DOMElement.hpp>
#include <xercesc/dom/DOMNode.hpp>
#include <xercesc/dom/DOMText.hpp>

namespace Tallix {

class XmlDocument;
typedef boost::shared_ptr<XmlDocument> XmlDocumentPtr;

class XmlNodeHelpers
{
public:
    // ---- Casting and walking ----
    // An element as is; a document node gives its root element.
    static xercesc::DOMElement* NodeAsElement(xercesc::DOMNode* node);
    static xercesc::DOMDocument* NodeAsDocument(xercesc::DOMNode* node);
    // const unsigned short* nodes only; a CDATA section is not one.
    static xercesc::DOMText* NodeAsText(xercesc::DOMNode* node);
    static xercesc::DOMAttr* NodeAsAttribute(xercesc::DOMNode* node);
    // A document node is its own.
    static xercesc::DOMDocument* OwnerDocument(xercesc::DOMNode* node);
    static xercesc::DOMNode* Parent(xercesc::DOMNode* node);
    static xercesc::DOMNode* FirstChild(xercesc::DOMNode* node);
    static xercesc::DOMNode* LastChild(xercesc::DOMNode* node);
    static xercesc::DOMNode* NextSibling(xercesc::DOMNode* node);
    static xercesc::DOMNode* PreviousSibling(xercesc::DOMNode* node);
    static bool HasChildren(xercesc::DOMNode* node);
    static xercesc::DOMElement* FirstChildElement(xercesc::DOMNode* node);
    static xercesc::DOMElement* LastChildElement(xercesc::DOMNode* node);
    static xercesc::DOMElement* NextElement(xercesc::DOMNode* element);
    static xercesc::DOMElement* PreviousElement(xercesc::DOMNode* element);
    static XmlElementList GetAllChildElements(xercesc::DOMNode* element);
    static XmlNodeList GetAllChildNodes(xercesc::DOMNode* node);
    static XmlAttributeList GetAttributes(xercesc::DOMNode* node);

    // ---- Tree edits ----
    static void RemoveChild(xercesc::DOMNode* node);
    // A null new node removes the old one. Returns the old node.
    static xercesc::DOMNode* ReplaceChild(xercesc::DOMNode* newNode, xercesc::DOMNode* oldNode);
    // Before `before` (null: first); a null parent is `before`'s parent.
    static xercesc::DOMNode* InsertChild(xercesc::DOMNode* node, xercesc::DOMNode* parent, xercesc::DOMNode* before);
    // After `after` (null: last); a null parent is `after`'s parent.
    static xercesc::DOMNode* AppendChild(xercesc::DOMNode* node, xercesc::DOMNode* parent, xercesc::DOMNode* after);
    static void RemoveAllChildrenAndAttributes(xercesc::DOMElement* element);
    static xercesc::DOMNode* RenameNode(xercesc::DOMNode* node, const unsigned short* qualifiedName,
                                        const unsigned short* namespaceUri);
    // A deep copy appended to `parent`, in the parent's document.
    static xercesc::DOMElement* Import(xercesc::DOMNode* parent, const xercesc::DOMElement* element);
    // Each entry becomes its copy under `parent`; failed entries leave the list.
    static void Import(xercesc::DOMNode* parent, XmlElementList& list);

    // ---- const unsigned short* and CDATA ----
    static xercesc::DOMText* CreateText(xercesc::DOMElement* element, const unsigned short* text);
    static void SetTextContent(xercesc::DOMNode* node, const unsigned short* text);
    // The default (null: empty) for an element or document without a text
    // child of its own; else the DOM's text content, owned by the document.
    static const unsigned short* GetTextContent(xercesc::DOMNode* node, const unsigned short* defaultValue);
    static xercesc::DOMCDATASection* SetCDATA(xercesc::DOMElement* element, StringBuffer text);
    // One code unit a byte, of the byte's value.
    static xercesc::DOMCDATASection* SetCDATA(xercesc::DOMElement* element, const unsigned char* bytes, int length);
    static ByteBuffer GetCDATA(xercesc::DOMElement* element);

    // ---- Attributes by qualified name and namespace URI ----
    static xercesc::DOMAttr* GetAttributeNode(xercesc::DOMElement* element, const unsigned short* name,
                                              const unsigned short* namespaceUri);
    static const unsigned short* GetAttribute(xercesc::DOMElement* element, const unsigned short* name,
                                              const unsigned short* namespaceUri, const unsigned short* defaultValue);
    static bool HasAttribute(xercesc::DOMElement* element, const unsigned short* name,
                             const unsigned short* namespaceUri);
    // Returns the attribute of the same qualified name that it replaced.
    static xercesc::DOMAttr* SetAttribute(xercesc::DOMElement* element, const unsigned short* name,
                                          const unsigned short* namespaceUri, const unsigned short* value);
    static void SetAttribute(XmlElementList& list, const unsigned short* name, const unsigned short* namespaceUri,
                             const unsigned short* value);

    // ---- Attributes by prefixed name ----
    static xercesc::DOMAttr* GetAttributeNode(xercesc::DOMElement* element, const unsigned short* name,
                                              const XPathVariables& table);
    static const unsigned short* GetAttribute(xercesc::DOMElement* element, const unsigned short* name,
                                              const XPathVariables& table, const unsigned short* defaultValue);
    static bool HasAttribute(xercesc::DOMElement* element, const unsigned short* name, const XPathVariables& table);
    // Note the order: the value comes before the table.
    static xercesc::DOMAttr* SetAttribute(xercesc::DOMElement* element, const unsigned short* name,
                                          const unsigned short* value, const XPathVariables& table);

    // ---- Elements by qualified name and namespace URI ----
    static xercesc::DOMElement* CreateElement(xercesc::DOMNode* parent, const unsigned short* name,
                                              const unsigned short* namespaceUri, bool append);
    static xercesc::DOMElement* CreateElement(const XmlDocumentPtr& doc, const unsigned short* name,
                                              const unsigned short* namespaceUri, bool append);
    // Always inserted, before `before` (at the end when null).
    static xercesc::DOMElement* InsertNewElement(xercesc::DOMNode* parent, const unsigned short* name,
                                                 const unsigned short* namespaceUri, xercesc::DOMNode* before);
    // Among the node's children only.
    static xercesc::DOMElement* FindElement(xercesc::DOMNode* node, const unsigned short* name,
                                            const unsigned short* namespaceUri);
    static xercesc::DOMElement* FindElement(const XmlDocumentPtr& doc, const unsigned short* name,
                                            const unsigned short* namespaceUri);
    static xercesc::DOMElement* GetElement(xercesc::DOMNode* parent, const unsigned short* name,
                                           const unsigned short* namespaceUri);
    static xercesc::DOMElement* GetElement(const XmlDocumentPtr& doc, const unsigned short* name,
                                           const unsigned short* namespaceUri);
    static XmlElementList GetElementsByTagName(xercesc::DOMNode* element, const unsigned short* name,
                                               const unsigned short* namespaceUri);
    // ID-typed attributes first, then xml:id anywhere in the document.
    static xercesc::DOMElement* GetElementById(xercesc::DOMNode* node, const unsigned short* id);
    static xercesc::DOMElement* GetElementById(const XmlDocumentPtr& doc, const unsigned short* id);

    // ---- Elements by prefixed name ----
    static xercesc::DOMElement* CreateElement(xercesc::DOMNode* parent, const unsigned short* name,
                                              const XPathVariables& table, bool append);
    static xercesc::DOMElement* CreateElement(const XmlDocumentPtr& doc, const unsigned short* name,
                                              const XPathVariables& table, bool append);
    static xercesc::DOMElement* InsertNewElement(xercesc::DOMNode* parent, const unsigned short* name,
                                                 const XPathVariables& table, xercesc::DOMNode* before);
    static XmlElementList GetElementsByTagName(xercesc::DOMNode* element, const unsigned short* name,
                                               const XPathVariables& table);

protected:
    XmlNodeHelpers() = default;

    // The root element, or the document node when there is none.
    static xercesc::DOMNode* RootOrDocument(const XmlDocumentPtr& doc);
};

} // namespace Tallix
