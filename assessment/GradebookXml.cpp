/*
 * Wraps the runtime's schema and XPath calls so that prefixed names and expressions resolve
 * through one prefix table. A gradebook starts with AppendGradebookRoot on an empty document,
 * grows through AppendElement and SetAttribute, and is searched with FirstMatch. The elements
 * handed out belong to their document, so callers must keep it alive while they use them.
 */
#include "GradebookXml.h"

#include "namespaces.h"
#include "xpath.h"

using Tallix::StringBuffer;
using Tallix::U16;
using Tallix::XmlSchema;
using xercesc::DOMElement;

namespace GradebookXml {

DOMElement* AppendElement(xercesc::DOMNode* parent, const char16_t* name)
{
    return XmlSchema::CreateElement(parent, U16(name), Tallix::Namespaces::Defaults, true);
}

DOMElement* AppendElement(const Tallix::XmlDocumentPtr& document, const char16_t* name)
{
    return XmlSchema::CreateElement(document, U16(name), Tallix::Namespaces::Defaults, true);
}

void SetAttribute(DOMElement* element, const char16_t* name, const StringBuffer& value)
{
    XmlSchema::SetAttribute(element, U16(name), value, Tallix::Namespaces::Defaults);
}

StringBuffer GetAttribute(DOMElement* element, const char16_t* name)
{
    // An attribute that is present but empty reads the same as a missing one.
    return StringBuffer(XmlSchema::GetAttribute(element, U16(name), Tallix::Namespaces::Defaults, nullptr));
}

DOMElement* FirstMatch(const Tallix::XmlDocumentPtr& document, const char16_t* expression,
                       const Tallix::XPathVariables& variables)
{
    const Tallix::XPathExpression found(document, U16(expression), variables, Tallix::Namespaces::Defaults);
    // The expression converts to its first matching element. That node lives in the document, so
    // it outlasts this local object.
    return found;
}

DOMElement* AppendGradebookRoot(const Tallix::XmlDocumentPtr& document)
{
    DOMElement* gradebook = AppendElement(document, u"tallix:gradebook");
    SetAttribute(gradebook, u"xml:id", StringBuffer(U16(u"gradebook")));
    return gradebook;
}

Tallix::XmlDocumentPtr CopyAsDocument(const DOMElement* element)
{
    const Tallix::XmlDocumentPtr document = XmlSchema::NewDoc(static_cast<const unsigned short*>(nullptr));
    // A DOM node belongs to the document that made it, so the element is copied in and the source
    // keeps its own.
    XmlSchema::Import(document, element);
    return document;
}

} // namespace GradebookXml
