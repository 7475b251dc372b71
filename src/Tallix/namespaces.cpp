#include "namespaces.h"

namespace Tallix {
namespace Namespaces {

// A plain cast of a literal, not a call of U16(), so that each text is a
// constant initialiser: the texts are set before any unit's dynamic
// initialisation runs, and vocabularies built from them at start-up (the
// assessment store's) never read a null text.
#define TALLIX_TEXT(literal) reinterpret_cast<const unsigned short*>(literal)

namespace Uri {
const unsigned short* const Tallix = TALLIX_TEXT(u"http://schemas.orvel.com/tallix/");
const unsigned short* const Eyrovan = TALLIX_TEXT(u"http://schemas.orvel.com/eyrovan/");
const unsigned short* const Xml = TALLIX_TEXT(u"http://www.w3.org/XML/1998/namespace");
const unsigned short* const XLink = TALLIX_TEXT(u"http://www.w3.org/1999/xlink");
const unsigned short* const RDF = TALLIX_TEXT(u"http://www.w3.org/1999/02/22-rdf-syntax-ns#");
const unsigned short* const DC = TALLIX_TEXT(u"http://purl.org/dc/elements/1.1/");
const unsigned short* const vCard = TALLIX_TEXT(u"http://www.w3.org/2001/vcard-rdf/3.0#");
const unsigned short* const Sparql = TALLIX_TEXT(u"http://www.w3.org/2005/sparql-results#");
const unsigned short* const XmlSchema = TALLIX_TEXT(u"http://www.w3.org/2001/XMLSchema");
const unsigned short* const XPathFunctions = TALLIX_TEXT(u"http://www.w3.org/2005/xpath-functions");
} // namespace Uri

namespace Prefix {
const unsigned short* const Tallix = TALLIX_TEXT(u"tallix");
const unsigned short* const Eyrovan = TALLIX_TEXT(u"eyrovan");
const unsigned short* const Xml = TALLIX_TEXT(u"xml");
const unsigned short* const XLink = TALLIX_TEXT(u"xlink");
const unsigned short* const RDF = TALLIX_TEXT(u"rdf");
const unsigned short* const DC = TALLIX_TEXT(u"dc");
const unsigned short* const vCard = TALLIX_TEXT(u"vCard");
const unsigned short* const Sparql = TALLIX_TEXT(u"sparql");
const unsigned short* const XmlSchema = TALLIX_TEXT(u"xs");
const unsigned short* const XPathFunctions = TALLIX_TEXT(u"fn");
} // namespace Prefix

#undef TALLIX_TEXT

namespace {

XPathVariables MakeDefaults()
{
    XPathVariables table;
    table.SetValue(U16(u""), U16(u""));
    table.SetValue(Prefix::Tallix, Uri::Tallix);
    table.SetValue(Prefix::Eyrovan, Uri::Eyrovan);
    table.SetValue(Prefix::Xml, Uri::Xml);
    table.SetValue(Prefix::XLink, Uri::XLink);
    table.SetValue(Prefix::RDF, Uri::RDF);
    table.SetValue(Prefix::DC, Uri::DC);
    table.SetValue(Prefix::vCard, Uri::vCard);
    table.SetValue(Prefix::Sparql, Uri::Sparql);
    table.SetValue(Prefix::XmlSchema, Uri::XmlSchema);
    table.SetValue(Prefix::XPathFunctions, Uri::XPathFunctions);
    return table;
}

} // namespace

const XPathVariables Defaults = MakeDefaults();

} // namespace Namespaces
} // namespace Tallix
