// The namespace URIs and prefixes that the runtime's documents, XPath
// expressions and RDF graphs share, and the program-wide prefix table built
// from them.
#pragma once

#include "xpathvariables.h"

namespace Tallix {
namespace Namespaces {

namespace Uri {
extern const unsigned short* const Tallix;
extern const unsigned short* const Eyrovan;
extern const unsigned short* const Xml;
extern const unsigned short* const XLink;
extern const unsigned short* const RDF;
extern const unsigned short* const DC;
extern const unsigned short* const vCard;
extern const unsigned short* const Sparql;
extern const unsigned short* const XmlSchema;
extern const unsigned short* const XPathFunctions;
} // namespace Uri

namespace Prefix {
extern const unsigned short* const Tallix;
extern const unsigned short* const Eyrovan;
extern const unsigned short* const Xml;
extern const unsigned short* const XLink;
extern const unsigned short* const RDF;
extern const unsigned short* const DC;
extern const unsigned short* const vCard;
extern const unsigned short* const Sparql;
extern const unsigned short* const XmlSchema;
extern const unsigned short* const XPathFunctions;
} // namespace Prefix

// Prefix to URI, starting with the empty prefix bound to no namespace.
// Never changed after start-up; copy it to add prefixes.
extern const XPathVariables Defaults;

} // namespace Namespaces
} // namespace Tallix
