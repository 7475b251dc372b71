#include "boundedentityparser.h"

#include <xercesc/internal/XMLScanner.hpp>
#include <xercesc/util/XMLUni.hpp>
#include <xercesc/validators/DTD/DTDEntityDecl.hpp>

#include <algorithm>

using namespace xercesc;

namespace Tallix {

namespace {

// Entities nested deeper than this are not worth following: they count as
// too large.
const int kMaxDepth = 64;
const XMLSize_t kTooLarge = BoundedEntityParser::kMaxExpandedText + 1;

XMLSize_t Add(XMLSize_t a, XMLSize_t b)
{
    return std::min(a + b, kTooLarge);
}

} // namespace

BoundedEntityParser::BoundedEntityParser()
{
    limits_.setEntityExpansionLimit(kMaxExpansions);
    getDomConfig()->setParameter(XMLUni::fgXercesSecurityManager, static_cast<SecurityManager*>(&limits_));
}

void BoundedEntityParser::entityDecl(const DTDEntityDecl& decl, const bool isPEDecl, const bool isIgnored)
{
    DOMLSParserImpl::entityDecl(decl, isPEDecl, isIgnored);
    // The first declaration of a name holds; external ones are never read.
    if (isPEDecl || isIgnored || decl.isExternal() || !decl.getName())
        return;
    const XMLCh* value = decl.getValue();
    values_.emplace(std::u16string(decl.getName()),
                    value ? std::u16string(value, decl.getValueLen()) : std::u16string());
}

void BoundedEntityParser::endIntSubset()
{
    DOMLSParserImpl::endIntSubset();
    XMLSize_t largest = 0;
    for (const auto& entity : values_)
        largest = std::max(largest, Expand(entity.first, 0));
    const XMLSize_t allowed = largest == 0 ? kMaxExpansions : std::min(kMaxExpansions, kMaxExpandedText / largest);
    limits_.setEntityExpansionLimit(allowed);
    // The scanner keeps its own copy of the limit.
    getScanner()->setSecurityManager(&limits_);
}

void BoundedEntityParser::FlushText()
{
    if (text_.empty())
        return;
    // Taken out first: the DOM may call back into this parser.
    const std::u16string text = std::move(text_);
    text_.clear();
    DOMLSParserImpl::docCharacters(reinterpret_cast<const XMLCh*>(text.data()), text.size(), false);
}

void BoundedEntityParser::docCharacters(const XMLCh* const chars, const XMLSize_t length, const bool cdataSection)
{
    // A CDATA section arrives whole and stays a node of its own.
    if (cdataSection) {
        FlushText();
        DOMLSParserImpl::docCharacters(chars, length, true);
        return;
    }
    text_.append(reinterpret_cast<const char16_t*>(chars), length);
}

void BoundedEntityParser::docComment(const XMLCh* const comment)
{
    FlushText();
    DOMLSParserImpl::docComment(comment);
}

void BoundedEntityParser::docPI(const XMLCh* const target, const XMLCh* const data)
{
    FlushText();
    DOMLSParserImpl::docPI(target, data);
}

void BoundedEntityParser::startEntityReference(const XMLEntityDecl& decl)
{
    FlushText();
    DOMLSParserImpl::startEntityReference(decl);
}

void BoundedEntityParser::endEntityReference(const XMLEntityDecl& decl)
{
    FlushText();
    DOMLSParserImpl::endEntityReference(decl);
}

void BoundedEntityParser::startElement(const XMLElementDecl& decl, const unsigned int uriId, const XMLCh* const prefix,
                                       const RefVectorOf<XMLAttr>& attributes, const XMLSize_t count,
                                       const bool isEmpty, const bool isRoot)
{
    FlushText();
    DOMLSParserImpl::startElement(decl, uriId, prefix, attributes, count, isEmpty, isRoot);
}

void BoundedEntityParser::endElement(const XMLElementDecl& decl, const unsigned int uriId, const bool isRoot,
                                     const XMLCh* const prefix)
{
    FlushText();
    DOMLSParserImpl::endElement(decl, uriId, isRoot, prefix);
}

void BoundedEntityParser::ignorableWhitespace(const XMLCh* const chars, const XMLSize_t length,
                                              const bool cdataSection)
{
    FlushText();
    DOMLSParserImpl::ignorableWhitespace(chars, length, cdataSection);
}

void BoundedEntityParser::startDocument()
{
    text_.clear();
    DOMLSParserImpl::startDocument();
}

void BoundedEntityParser::endDocument()
{
    FlushText();
    DOMLSParserImpl::endDocument();
}

XMLSize_t BoundedEntityParser::Expand(const std::u16string& name, int depth) const
{
    const auto known = lengths_.find(name);
    if (known != lengths_.end())
        return known->second;
    const auto declared = values_.find(name);
    if (declared == values_.end())
        return 0; // a predefined or undeclared name: the scanner deals with it
    if (depth > kMaxDepth)
        return kTooLarge;
    // A name met again on its own path is a loop, which the scanner refuses.
    lengths_[name] = 0;
    const std::u16string& value = declared->second;
    XMLSize_t length = value.size();
    for (size_t at = value.find(u'&'); at != std::u16string::npos && length < kTooLarge;
         at = value.find(u'&', at + 1)) {
        const size_t end = value.find(u';', at);
        if (end == std::u16string::npos)
            break;
        if (value[at + 1] != u'#')
            length = Add(length, Expand(value.substr(at + 1, end - at - 1), depth + 1));
    }
    lengths_[name] = length;
    return length;
}

} // namespace Tallix
