// Tallix::XmlDocument holds one Xerces-C DOM document (with the parser that
// made it); Tallix::XmlSchema parses, creates, prints, saves and sends such
// documents. Outside XML is parsed without loading any external entity or
// DTD and with a limit on entity expansion.
#pragma once

#include "bytebuffer.h"
#include "stringbuffer.h"
#include "elementlookup.h"

#include <boost/shared_ptr.hpp>
#include <xercesc/dom/DOMDocument.hpp>
#include <xercesc/dom/DOMElement.hpp>
#include <xercesc/dom/DOMLSParser.hpp>

namespace Tallix {

class Message;

class XmlDocument
{
public:
    XmlDocument(xercesc::DOMDocument* document, xercesc::DOMLSParser* parser, bool owned);
    // When owned, frees the document (with its parser, which owns it).
    ~XmlDocument();

    XmlDocument(const XmlDocument&) = delete;
    XmlDocument& operator=(const XmlDocument&) = delete;

    xercesc::DOMDocument* Document;
    xercesc::DOMLSParser* Parser;
    bool Owned;
};

typedef boost::shared_ptr<XmlDocument> XmlDocumentPtr;

// The node, element and attribute helpers and the element lookups are
// inherited.
class XmlSchema : public XmlElementLookup
{
public:
    using XmlElementLookup::Import;

    // Null text gives an empty document (no root); empty pointer on failure.
    static XmlDocumentPtr NewDoc(const unsigned short* text);
    // A buffer shorter than one byte gives an empty document.
    static XmlDocumentPtr NewDoc(const ByteBuffer& bytes);
    static XmlDocumentPtr DocFromFile(const unsigned short* path);

    // The empty string without a root element; the null (bogus) string when
    // writing fails. Sets the document's version "1.0" and standalone.
    static StringBuffer PrintDoc(const XmlDocumentPtr& doc, bool declaration);
    static ByteBuffer PrintDocUTF8(const XmlDocumentPtr& doc, bool declaration);
    static StringBuffer PrintElement(const xercesc::DOMElement* element, bool asDocument);
    static bool DocToFile(const XmlDocumentPtr& doc, const unsigned short* path);

    // The document as a 200 text/xml response.
    static void RespondWithXml(const boost::shared_ptr<Message>& message, const XmlDocumentPtr& doc);

    static xercesc::DOMDocument* DocumentNode(const XmlDocumentPtr& doc);
    static xercesc::DOMElement* DocumentElement(const XmlDocumentPtr& doc);
    // A deep copy appended to the root, or made the root of an empty document.
    static xercesc::DOMElement* Import(const XmlDocumentPtr& doc, const xercesc::DOMElement* element);

private:
    XmlSchema() = delete;
};

} // namespace Tallix
