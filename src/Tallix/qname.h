// Tallix::QName: a qualified XML name split into prefix and local name, with
// its namespace URI, compared with other names and with DOM nodes.
#pragma once

#include "stringbuffer.h"
#include "xpathvariables.h"

#include <xercesc/dom/DOMNode.hpp>

namespace Tallix {

class QName
{
public:
    QName();
    QName(const unsigned short* name, const unsigned short* namespaceUri);
    QName(const unsigned short* name, const unsigned short* prefix, const unsigned short* namespaceUri);
    // The URI is the table's value for the name's prefix (empty when absent).
    QName(const unsigned short* name, const XPathVariables& table);
    // The prefix is the table's first name bound to the URI.
    QName(const unsigned short* name, const unsigned short* namespaceUri, const XPathVariables& table);
    explicit QName(const xercesc::DOMNode* node);

    bool operator==(const QName& other) const;
    bool operator!=(const QName& other) const;
    bool operator==(const xercesc::DOMNode* node) const;
    // Not the negation of == for names without URI: compares the qualified
    // name with the node name.
    bool operator!=(const xercesc::DOMNode* node) const;

    StringBuffer QualifiedName;
    StringBuffer LocalName;
    StringBuffer Prefix;
    StringBuffer NamespaceUri;

private:
    // Sets all three name fields from a name, splitting at the first colon.
    void Split(const unsigned short* name);
};

} // namespace Tallix
