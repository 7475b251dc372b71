#include "namespaces.h"

namespace Tallix {
namespace Namespaces {

namespace Uri {
const unsigned short* const Tallix = U16(u"http://schemas.orvel.com/tallix/");
const unsigned short* const Eyrovan = U16(u"http://schemas.orvel.com/eyrovan/");
const unsigned short* const Xml = U16(u"http://www.w3.org/XML/1998/namespace");
const unsigned short* const XLink = U16(u"http://www.w3.org/1999/xlink");
const unsigned short* const RDF = U16(u"http://www.w3.org/1999/02/22-rdf-syntax-ns#");
const unsigned short* const DC = U16(u"http://purl.org/dc/elements/1.1/");
const unsigned short* const vCard = U16(u"http://www.w3.org/2001/vcard-rdf/3.0#");
const unsigned short* const Sparql = U16(u"http://www.w3.org/2005/sparql-results#");
const unsigned short* const XmlSchema = U16(u"http://www.w3.org/2001/XMLSchema");
const unsigned short* const XPathFunctions = U16(u"http://www.w3.org/2005/xpath-functions");
} // namespace Uri

namespace Prefix {
const unsigned short* const Tallix = U16(u"tallix");
const unsigned short* const Eyrovan = U16(u"eyrovan");
const unsigned short* const Xml = U16(u"xml");
const unsigned short* const XLink = U16(u"xlink");
const unsigned short* const RDF = U16(u"rdf");
const unsigned short* const DC = U16(u"dc");
const unsigned short* const vCard = U16(u"vCard");
const unsigned short* const Sparql = U16(u"sparql");
const unsigned short* const XmlSchema = U16(u"xs");
const unsigned short* const XPathFunctions = U16(u"fn");
} // namespace Prefix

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
