#include "boundedentityparser.h"

#include <xercesc/dom/impl/DOMAttrImpl.hpp>
#include <xercesc/dom/impl/DOMAttrMapImpl.hpp>
#include <xercesc/dom/impl/DOMCasts.hpp>
#include <xercesc/dom/impl/DOMCommentImpl.hpp>
#include <xercesc/dom/impl/DOMDocumentImpl.hpp>
#include <xercesc/dom/impl/DOMElementImpl.hpp>
#include <xercesc/dom/impl/DOMNodeVector.hpp>
#include <xercesc/dom/impl/DOMTextImpl.hpp>
#include <xercesc/framework/XMLBuffer.hpp>
#include <xercesc/framework/XMLBufferMgr.hpp>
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

// The sibling links of a node of this document, reached through its kind
// for the common kinds.
DOMChildNode* ChildLinks(DOMNode* node)
{
    switch (node->getNodeType()) {
    case DOMNode::ELEMENT_NODE:
        return &static_cast<DOMElementImpl*>(node)->fChild;
    case DOMNode::TEXT_NODE:
        return &static_cast<DOMTextImpl*>(node)->fChild;
    case DOMNode::COMMENT_NODE:
        return &static_cast<DOMCommentImpl*>(node)->fChild;
    default:
        return castToChildImpl(node);
    }
}

// The attribute map's own list, reached as its own fast insert does.
struct AttributeList : DOMAttrMapImpl
{
    static DOMNodeVector* Of(DOMAttrMapImpl* map) { return map->*(&AttributeList::fNodes); }
};

// Adds a new attribute to its element's map as the map's own fast insert
// does, without looking the attribute's node up by a cross cast: the list
// stays in order of the attributes' names.
void AddAttribute(DOMAttrMapImpl* map, DOMNode* element, DOMAttrImpl* attr)
{
    attr->fNode.fOwnerNode = element;
    attr->fNode.isOwned(true);
    DOMNodeVector* nodes = AttributeList::Of(map);
    int at = map->findNamePoint(attr->getNamespaceURI(), attr->getLocalName());
    if (at >= 0) {
        nodes->setElementAt(attr, XMLSize_t(at));
        return;
    }
    at = map->findNamePoint(attr->getNodeName());
    if (at < 0)
        at = -1 - at;
    nodes->insertElementAt(attr, XMLSize_t(at));
}

// Links a new node as the last child of `owner`, whose child list is
// `parent`, as the DOM's own append does: the first child's previous sibling
// is the last child.
template <class Node>
void Append(DOMParentNode& parent, DOMNode* owner, Node* child)
{
    child->fNode.fOwnerNode = owner;
    child->fNode.isOwned(true);
    if (parent.fFirstChild) {
        DOMChildNode* first = ChildLinks(parent.fFirstChild);
        DOMNode* last = first->previousSibling;
        ChildLinks(last)->nextSibling = child;
        child->fChild.previousSibling = last;
        first->previousSibling = child;
    } else {
        parent.fFirstChild = child;
        child->fNode.isFirstChild(true);
        child->fChild.previousSibling = child;
    }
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
    std::u16string text;
    text.swap(text_);
    const XMLCh* chars = reinterpret_cast<const XMLCh*>(text.data());
    if (!fWithinElement || !InPlainElement() || fCurrentNode->getNodeType() == DOMNode::TEXT_NODE) {
        DOMLSParserImpl::docCharacters(chars, text.size(), false);
    } else {
        DOMText* node = createText(chars, text.size());
        Append(static_cast<DOMElementImpl*>(fCurrentParent)->fParent, fCurrentParent,
               static_cast<DOMTextImpl*>(node));
        fCurrentNode = node;
    }
    // The buffer is kept for the next run of text.
    if (text_.empty()) {
        text.clear();
        text_.swap(text);
    }
}

bool BoundedEntityParser::InPlainElement() const
{
    return !getFilter() && !getCreateSchemaInfo() && fCurrentParent && fCurrentParent != fDocument &&
           fCurrentParent->getNodeType() == DOMNode::ELEMENT_NODE;
}

bool BoundedEntityParser::CanBuildElement(const XMLElementDecl& decl, const RefVectorOf<XMLAttr>& attributes,
                                          XMLSize_t count) const
{
    if (!InPlainElement() || !getScanner()->getDoNamespaces() || decl.hasAttDefs())
        return false;
    for (XMLSize_t i = 0; i < count; ++i)
        if (attributes.elementAt(i)->getType() == XMLAttDef::ID)
            return false;
    return true;
}

void BoundedEntityParser::BuildElement(const XMLElementDecl& decl, unsigned int uriId, const XMLCh* prefix,
                                       const RefVectorOf<XMLAttr>& attributes, XMLSize_t count)
{
    const XMLCh* localName = decl.getBaseName();
    const unsigned int emptyId = fScanner->getEmptyNamespaceId();
    DOMElement* element = nullptr;
    if (uriId != emptyId && prefix && *prefix) {
        XMLBufBid qName(&fBufMgr);
        qName.set(prefix);
        qName.append(chColon);
        qName.append(localName);
        element = createElementNS(fScanner->getURIText(uriId), prefix, localName, qName.getRawBuffer());
    } else {
        element = createElementNS(uriId != emptyId ? fScanner->getURIText(uriId) : nullptr, nullptr, localName,
                                  localName);
    }
    DOMElementImpl* impl = static_cast<DOMElementImpl*>(element);
    if (count) {
        const unsigned int xmlnsId = fScanner->getXMLNSNamespaceId();
        DOMAttrMapImpl* map = impl->fAttributes;
        map->reserve(count);
        for (XMLSize_t i = 0; i < count; ++i) {
            const XMLAttr* one = attributes.elementAt(i);
            const XMLCh* name = one->getName();
            const XMLCh* attrPrefix = one->getPrefix();
            unsigned int attrUri = one->getURIId();
            // A bare xmlns belongs to the namespace of namespace declarations.
            if ((!attrPrefix || !*attrPrefix) && XMLString::equals(name, XMLUni::fgXMLNSString))
                attrUri = xmlnsId;
            const XMLCh* uri = attrUri != emptyId ? fScanner->getURIText(attrUri) : nullptr;
            DOMAttrImpl* attr = static_cast<DOMAttrImpl*>(createAttrNS(uri, attrPrefix, name, one->getQName()));
            AddAttribute(map, element, attr);
            // The value is the attribute's one text child.
            if (const XMLCh* value = one->getValue())
                Append(attr->fParent, attr, static_cast<DOMTextImpl*>(fDocument->createTextNode(value)));
            attr->fNode.isSpecified(one->getSpecified());
        }
    }
    Append(static_cast<DOMElementImpl*>(fCurrentParent)->fParent, fCurrentParent, impl);
    fCurrentParent = element;
    fCurrentNode = element;
    fWithinElement = true;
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
    if (!CanBuildElement(decl, attributes, count)) {
        DOMLSParserImpl::startElement(decl, uriId, prefix, attributes, count, isEmpty, isRoot);
        return;
    }
    BuildElement(decl, uriId, prefix, attributes, count);
    // An empty element ends at once, as no end tag is reported for it.
    if (isEmpty)
        endElement(decl, uriId, isRoot, prefix);
}

void BoundedEntityParser::endElement(const XMLElementDecl& decl, const unsigned int uriId, const bool isRoot,
                                     const XMLCh* const prefix)
{
    FlushText();
    if (!InPlainElement() || getDoXInclude()) {
        DOMLSParserImpl::endElement(decl, uriId, isRoot, prefix);
        return;
    }
    DOMElementImpl* done = static_cast<DOMElementImpl*>(fCurrentParent);
    fCurrentNode = done;
    fCurrentParent = done->fNode.isOwned() ? done->fNode.fOwnerNode : nullptr;
    // More ends than starts, in a document read on past an error.
    if (!fCurrentParent && fDocument) {
        fCurrentNode = fDocument->getDocumentElement();
        fCurrentParent = fCurrentNode;
    }
    if (fCurrentParent == fDocument)
        fWithinElement = false;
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
