// Small helpers over the runtime's XML calls with which the assessment
// store writes and queries its gradebook documents: every name is a prefixed
// name ("tallix:assessment", "xml:id") resolved through the runtime's
// default prefix table, and every identifier reaches an XPath expression as
// a bound variable.
#pragma once

#include "stringbuffer.h"
#include "xmlschema.h"
#include "xpathvariables.h"

#include <xercesc/dom/DOMElement.hpp>
#include <xercesc/dom/DOMNode.hpp>

namespace GradebookXml {

// A new element appended as the last child of parent (or as the root of an
// empty document); null for a null parent.
xercesc::DOMElement* AppendElement(xercesc::DOMNode* parent, const char16_t* name);
xercesc::DOMElement* AppendElement(const Tallix::XmlDocumentPtr& document, const char16_t* name);
void SetAttribute(xercesc::DOMElement* element, const char16_t* name, const Tallix::StringBuffer& value);
// The attribute's text; empty when the element or the attribute is missing.
Tallix::StringBuffer GetAttribute(xercesc::DOMElement* element, const char16_t* name);
// The first element that the expression selects in the document; null when
// none (or no document).
xercesc::DOMElement* FirstMatch(const Tallix::XmlDocumentPtr& document, const char16_t* expression,
                                const Tallix::XPathVariables& variables);
// Appends the root "tallix:gradebook" ("xml:id" "gradebook") to an empty document.
xercesc::DOMElement* AppendGradebookRoot(const Tallix::XmlDocumentPtr& document);
// A new document whose root is a deep copy of the element; it stays empty
// when the element is null.
Tallix::XmlDocumentPtr CopyAsDocument(const xercesc::DOMElement* element);

} // namespace GradebookXml
