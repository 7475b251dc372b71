// Tallix::XPathExpression evaluates one XPath expression on a DOM context node
// at construction and keeps the result nodes, with the error code and message
// of a failed evaluation. Variables are written into the expression as string
// literals; prefixes come from a table and from the context node's scope.
#pragma once

#include "stringbuffer.h"
#include "xpathvariables.h"

#include <boost/shared_ptr.hpp>
#include <xercesc/dom/DOMElement.hpp>
#include <xercesc/dom/DOMNode.hpp>

#include <vector>

namespace Tallix {

class XmlDocument;
typedef boost::shared_ptr<XmlDocument> XmlDocumentPtr;

class XPathExpression
{
public:
    XPathExpression(xercesc::DOMNode* node, const unsigned short* expression, const XPathVariables& variables,
                    const XPathVariables& namespaces);
    // On the document's root element; no root counts as a missing context.
    XPathExpression(const XmlDocumentPtr& doc, const unsigned short* expression, const XPathVariables& variables,
                    const XPathVariables& namespaces);
    XPathExpression(const XPathExpression& other);
    XPathExpression& operator=(const XPathExpression& other);

    // Null out of range.
    xercesc::DOMNode* operator[](int index) const;
    // The first result as an element (a document gives its root), or null.
    operator xercesc::DOMElement*() const;

    const bool& Succeeded;
    const StringBuffer& Expression;
    const StringBuffer& ErrorCode;
    const StringBuffer& ErrorMessage;
    const int& Count;

private:
    void Initialize(xercesc::DOMNode* node, const unsigned short* expression, const XPathVariables& variables,
                    const XPathVariables& namespaces);
    void Fail(const StringBuffer& code, const StringBuffer& message);

    bool succeeded_;
    int count_;
    StringBuffer expression_;
    StringBuffer errorCode_;
    StringBuffer errorMessage_;
    std::vector<xercesc::DOMNode*> nodes_;
};

} // namespace Tallix
