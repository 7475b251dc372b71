#include "xpathtree.h"

#include <algorithm>
#include <cstdint>
#include <deque>
#include <typeinfo>
#include <unordered_map>
#include <vector>

#include <xalanc/PlatformSupport/DOMStringHelper.hpp>
#include <xalanc/XalanDOM/XalanAttr.hpp>
#include <xalanc/XalanDOM/XalanCDATASection.hpp>
#include <xalanc/XalanDOM/XalanComment.hpp>
#include <xalanc/XalanDOM/XalanDOMString.hpp>
#include <xalanc/XalanDOM/XalanElement.hpp>
#include <xalanc/XalanDOM/XalanNamedNodeMap.hpp>
#include <xalanc/XalanDOM/XalanNodeList.hpp>
#include <xalanc/XalanDOM/XalanProcessingInstruction.hpp>
#include <xalanc/XalanDOM/XalanText.hpp>
#include <xercesc/dom/DOM.hpp>
#include <xercesc/util/XMLString.hpp>

namespace Tallix {

using xalanc::XalanDOMString;
using xalanc::XalanNode;
using xalanc::XalanSize_t;
using xercesc::DOMNode;

namespace {

// Where a node stands in the tree, and what it stands for.
struct Links
{
    const DOMNode* dom = nullptr;
    XPathTree::Nodes* nodes = nullptr;
    XalanNode* parent = nullptr;
    XalanNode* previous = nullptr;
    XalanNode* next = nullptr;
    XalanNode* first = nullptr;
    XalanNode* last = nullptr;
    XalanNode::IndexType index = 0;
    XalanNode::NodeType type = XalanNode::UNKNOWN_NODE;
};

// What every node of the tree holds besides its Xalan kind.
struct Own
{
    Links links;
};

const XalanDOMString& NameOf(XPathTree::Nodes* nodes, const XMLCh* text);
xalanc::XalanDocument* DocumentOf(XPathTree::Nodes* nodes);
const xalanc::XalanNodeList* ChildrenOf(const Links& links);

class ChildList : public xalanc::XalanNodeList
{
public:
    explicit ChildList(const Links& links) : links_(links) {}

    XalanNode* item(XalanSize_t index) const override
    {
        XalanNode* child = links_.first;
        for (; child && index > 0; --index)
            child = child->getNextSibling();
        return child;
    }

    XalanSize_t getLength() const override
    {
        XalanSize_t count = 0;
        for (XalanNode* child = links_.first; child; child = child->getNextSibling())
            ++count;
        return count;
    }

private:
    const Links& links_;
};

template <class Base>
class Bridged : public Base, public Own
{
public:

    const XalanDOMString& getNodeName() const override { return Name(links.dom->getNodeName()); }
    const XalanDOMString& getNodeValue() const override { return Name(nullptr); }
    XalanNode::NodeType getNodeType() const override { return links.type; }
    XalanNode* getParentNode() const override { return links.parent; }
    const xalanc::XalanNodeList* getChildNodes() const override { return ChildrenOf(links); }
    XalanNode* getFirstChild() const override { return links.first; }
    XalanNode* getLastChild() const override { return links.last; }
    XalanNode* getPreviousSibling() const override { return links.previous; }
    XalanNode* getNextSibling() const override { return links.next; }
    const xalanc::XalanNamedNodeMap* getAttributes() const override { return nullptr; }
    xalanc::XalanDocument* getOwnerDocument() const override { return DocumentOf(links.nodes); }
    const XalanDOMString& getNamespaceURI() const override { return Name(links.dom->getNamespaceURI()); }
    const XalanDOMString& getPrefix() const override { return Name(links.dom->getPrefix()); }
    const XalanDOMString& getLocalName() const override { return Name(links.dom->getLocalName()); }
    bool isIndexed() const override { return true; }
    XalanNode::IndexType getIndex() const override { return links.index; }

protected:
    const XalanDOMString& Name(const XMLCh* text) const { return NameOf(links.nodes, text); }
};

// A node whose value is text of its own, read from the DOM on each call, as
// text is changed in place without the tree counting it as a change.
template <class Base>
class Valued : public Bridged<Base>
{
public:
    const XalanDOMString& getNodeValue() const override { return Live(); }

protected:
    const XalanDOMString& Live() const
    {
        const XMLCh* value = this->links.dom->getNodeValue();
        if (value)
            value_.assign(value);
        else
            value_.clear();
        return value_;
    }

private:
    mutable XalanDOMString value_;
};

class ElementNode;

class AttrNode : public Valued<xalanc::XalanAttr>
{
public:
    const XalanDOMString& getName() const override { return getNodeName(); }
    const XalanDOMString& getValue() const override { return Live(); }
    xalanc::XalanElement* getOwnerElement() const override;
    XalanNode::IndexType getIndex() const override;

    ElementNode* owner = nullptr;
};

// Attributes are read live from the DOM, as some of their edits (a removal,
// a valueless attribute set) are not counted as changes of the tree; those
// the tree was built with are found by their place.
class ElementNode : public Bridged<xalanc::XalanElement>, public xalanc::XalanNamedNodeMap
{
public:
    const XalanDOMString& getTagName() const override { return getNodeName(); }
    const xalanc::XalanNamedNodeMap* getAttributes() const override { return this; }

    XalanNode* item(XalanSize_t index) const override { return Attribute(Live()->item(index), index); }
    XalanSize_t getLength() const override { return XalanSize_t(Live()->getLength()); }

    XalanNode* getNamedItem(const XalanDOMString& name) const override
    {
        return Attribute(Live()->getNamedItem(name.c_str()), count);
    }

    XalanNode* getNamedItemNS(const XalanDOMString& uri, const XalanDOMString& localName) const override
    {
        return Attribute(Live()->getNamedItemNS(uri.empty() ? nullptr : uri.c_str(), localName.c_str()), count);
    }

    // The node that stands for one of this element's attributes; `place`
    // is where it is likely to be.
    XalanNode* Attribute(const DOMNode* attribute, XalanSize_t place) const;

    // An attribute's place in document order: after the element, before its
    // children, in the order the element holds its attributes now.
    XalanNode::IndexType AttributeIndex(const DOMNode* attribute) const
    {
        const xercesc::DOMNamedNodeMap* live = Live();
        const XMLSize_t length = live->getLength();
        XMLSize_t place = 0;
        while (place < length && live->item(place) != attribute)
            ++place;
        return links.index + 1 + std::min<XMLSize_t>(place, room - 1);
    }

    // Room in document order for this many attributes, some more than the
    // element had when the tree was built.
    static constexpr XalanSize_t kSpareRoom = 8;

    // The attributes the element had when the tree was built lie together
    // in the tree's list of them.
    XalanSize_t first = 0;
    XalanSize_t count = 0;
    XalanSize_t room = kSpareRoom;

private:
    const xercesc::DOMNamedNodeMap* Live() const { return links.dom->getAttributes(); }
};

class TextNode : public Valued<xalanc::XalanText>
{
public:
    const XalanDOMString& getData() const override { return Live(); }
    bool isWhitespace() const override { return xalanc::isXMLWhitespace(Live()); }
};

class SectionNode : public Valued<xalanc::XalanCDATASection>
{
public:
    const XalanDOMString& getData() const override { return Live(); }
    bool isWhitespace() const override { return xalanc::isXMLWhitespace(Live()); }
};

class CommentNode : public Valued<xalanc::XalanComment>
{
public:
    const XalanDOMString& getData() const override { return Live(); }
};

class InstructionNode : public Valued<xalanc::XalanProcessingInstruction>
{
public:
    const XalanDOMString& getTarget() const override
    {
        return Name(static_cast<const xercesc::DOMProcessingInstruction*>(links.dom)->getTarget());
    }
    const XalanDOMString& getData() const override { return Live(); }
};

class DocumentNode : public Bridged<xalanc::XalanDocument>
{
public:
    xalanc::XalanDocument* getOwnerDocument() const override { return nullptr; }

    xalanc::XalanElement* getDocumentElement() const override
    {
        for (XalanNode* child = links.first; child; child = child->getNextSibling())
            if (child->getNodeType() == XalanNode::ELEMENT_NODE)
                return static_cast<ElementNode*>(child);
        return nullptr;
    }

    xalanc::XalanElement* getElementById(const XalanDOMString& id) const override;

    XPathTree* tree = nullptr;
};

// The names of a tree's nodes, by the DOM's text of them. A name the DOM
// holds at an address is checked each time, so text freed and made again
// at the same address is never answered with the old name.
class Names
{
public:
    const XalanDOMString& Of(const XMLCh* text)
    {
        if (!text || !*text)
            return empty_;
        XalanDOMString& name = byText_[text];
        if (!xercesc::XMLString::equals(name.c_str(), text))
            name.assign(text);
        return name;
    }

    // Between evaluations only: what was handed out is let go.
    void Clear() { byText_.clear(); }

private:
    XalanDOMString empty_;
    std::unordered_map<const XMLCh*, XalanDOMString> byText_;
};

// Nodes of one kind. A tree built again takes its nodes from those it had,
// so that a rebuild after an edit neither frees nor allocates them one by one.
template <class Node>
class Store
{
public:
    // A node made ready for the DOM node.
    Node& Next(XPathTree::Nodes& nodes, const DOMNode* dom)
    {
        if (used_ == nodes_.size())
            nodes_.emplace_back();
        Node& node = nodes_[used_++];
        node.links = Links();
        node.links.dom = dom;
        node.links.nodes = &nodes;
        node.links.type = XalanNode::NodeType(dom->getNodeType());
        return node;
    }

    // All nodes up for use again.
    void Reuse() { used_ = 0; }
    // Lets go of the nodes the last build did not use.
    void Trim()
    {
        while (nodes_.size() > used_)
            nodes_.pop_back();
    }

    size_t size() const { return used_; }
    template <class Visit>
    void ForEach(Visit visit)
    {
        for (size_t i = 0; i < used_; ++i)
            visit(nodes_[i]);
    }

private:
    std::deque<Node> nodes_;
    size_t used_ = 0;
};

} // namespace

struct XPathTree::Nodes
{
    DocumentNode document;
    Store<ElementNode> elements;
    Store<AttrNode> attributes;
    Store<TextNode> texts;
    Store<SectionNode> sections;
    Store<CommentNode> comments;
    Store<InstructionNode> instructions;
    std::vector<AttrNode*> attributeList;
    // Attributes set since the build, by their DOM node.
    std::unordered_map<const DOMNode*, AttrNode*> later;
    // Lists of children, made for the few callers that ask for one.
    std::unordered_map<const Links*, ChildList> childLists;
    Names names;
};

namespace {

const XalanDOMString& NameOf(XPathTree::Nodes* nodes, const XMLCh* text)
{
    return nodes->names.Of(text);
}

xalanc::XalanDocument* DocumentOf(XPathTree::Nodes* nodes)
{
    return &nodes->document;
}

const xalanc::XalanNodeList* ChildrenOf(const Links& links)
{
    return &links.nodes->childLists.emplace(&links, links).first->second;
}

xalanc::XalanElement* AttrNode::getOwnerElement() const
{
    return owner;
}

XalanNode::IndexType AttrNode::getIndex() const
{
    return owner ? owner->AttributeIndex(links.dom) : links.index;
}

XalanNode* ElementNode::Attribute(const DOMNode* attribute, XalanSize_t place) const
{
    if (!attribute)
        return nullptr;
    XPathTree::Nodes& nodes = *links.nodes;
    if (place < count && nodes.attributeList[first + place]->links.dom == attribute)
        return nodes.attributeList[first + place];
    for (XalanSize_t i = 0; i < count; ++i)
        if (nodes.attributeList[first + i]->links.dom == attribute)
            return nodes.attributeList[first + i];
    AttrNode*& later = nodes.later[attribute];
    if (!later)
        later = &nodes.attributes.Next(nodes, attribute);
    later->owner = const_cast<ElementNode*>(this);
    return later;
}

xalanc::XalanElement* DocumentNode::getElementById(const XalanDOMString& id) const
{
    const xercesc::DOMDocument* document = static_cast<const xercesc::DOMDocument*>(links.dom);
    XalanNode* found = tree->Map(document->getElementById(id.c_str()));
    return found && found->getNodeType() == XalanNode::ELEMENT_NODE ? static_cast<ElementNode*>(found) : nullptr;
}

// A node of the kind the DOM node is, or null for a kind left out.
std::pair<XalanNode*, Links*> Make(XPathTree::Nodes& nodes, const DOMNode* dom)
{
    switch (dom->getNodeType()) {
    case DOMNode::ELEMENT_NODE: {
        ElementNode& node = nodes.elements.Next(nodes, dom);
        return {&node, &node.links};
    }
    case DOMNode::TEXT_NODE: {
        TextNode& node = nodes.texts.Next(nodes, dom);
        return {&node, &node.links};
    }
    case DOMNode::CDATA_SECTION_NODE: {
        SectionNode& node = nodes.sections.Next(nodes, dom);
        return {&node, &node.links};
    }
    case DOMNode::COMMENT_NODE: {
        CommentNode& node = nodes.comments.Next(nodes, dom);
        return {&node, &node.links};
    }
    case DOMNode::PROCESSING_INSTRUCTION_NODE: {
        InstructionNode& node = nodes.instructions.Next(nodes, dom);
        return {&node, &node.links};
    }
    default:
        return {nullptr, nullptr};
    }
}

} // namespace

XPathTree::XPathTree() : nodes_(new Nodes) {}

XPathTree::~XPathTree() = default;

std::unique_ptr<XPathTree> XPathTree::Build(const xercesc::DOMDocument* document)
{
    std::unique_ptr<XPathTree> tree(new XPathTree);
    if (!tree->Rebuild(document))
        return nullptr;
    return tree;
}

bool XPathTree::Rebuild(const xercesc::DOMDocument* document)
{
    byDom_.clear();
    byDom_.shrink_to_fit();
    Nodes& nodes = *nodes_;
    const bool built = Add(document);
    nodes.elements.Trim();
    nodes.attributes.Trim();
    nodes.texts.Trim();
    nodes.sections.Trim();
    nodes.comments.Trim();
    nodes.instructions.Trim();
    return built;
}

bool XPathTree::Add(const xercesc::DOMDocument* document)
{
    Nodes& nodes = *nodes_;
    nodes.elements.Reuse();
    nodes.attributes.Reuse();
    nodes.texts.Reuse();
    nodes.sections.Reuse();
    nodes.comments.Reuse();
    nodes.instructions.Reuse();
    nodes.attributeList.clear();
    nodes.later.clear();
    nodes.childLists.clear();
    // Names whose text has gone would otherwise pile up over many builds.
    nodes.names.Clear();
    DocumentNode& root = nodes.document;
    root.links = Links();
    root.links.dom = document;
    root.links.nodes = &nodes;
    root.links.type = XalanNode::DOCUMENT_NODE;
    root.tree = this;
    XalanNode::IndexType index = 1;
    root.links.index = index++;

    // Depth first without recursion: documents can nest deeply. The last
    // child made of each open parent is kept, so that linking a sibling
    // needs no lookup.
    struct Open
    {
        const DOMNode* dom;
        XalanNode* node;
        Links* links;
        Links* lastChild;
    };
    std::vector<Open> open{{document, &root, &root.links, nullptr}};
    const DOMNode* dom = document->getFirstChild();
    while (dom) {
        const std::pair<XalanNode*, Links*> made = Make(nodes, dom);
        if (!made.first)
            return false;
        Open& parent = open.back();
        Links& links = *made.second;
        links.index = index++;
        links.parent = parent.node;
        links.previous = parent.links->last;
        if (parent.lastChild)
            parent.lastChild->next = made.first;
        else
            parent.links->first = made.first;
        parent.links->last = made.first;
        parent.lastChild = &links;

        if (links.type == XalanNode::ELEMENT_NODE) {
            ElementNode& element = static_cast<ElementNode&>(*made.first);
            const xercesc::DOMNamedNodeMap* attributes = dom->getAttributes();
            const XMLSize_t count = attributes ? attributes->getLength() : 0;
            element.first = XalanSize_t(nodes.attributeList.size());
            element.count = XalanSize_t(count);
            element.room = element.count + ElementNode::kSpareRoom;
            for (XMLSize_t i = 0; i < count; ++i) {
                AttrNode& attribute = nodes.attributes.Next(nodes, attributes->item(i));
                attribute.owner = &element;
                nodes.attributeList.push_back(&attribute);
            }
            index += element.room;
            if (const DOMNode* child = dom->getFirstChild()) {
                open.push_back({dom, made.first, &links, nullptr});
                dom = child;
                continue;
            }
        }
        // On to the next sibling, or to that of the nearest parent that has
        // one; the parents are known, which spares asking the DOM.
        const DOMNode* next = dom->getNextSibling();
        while (!next && open.size() > 1) {
            next = open.back().dom->getNextSibling();
            open.pop_back();
        }
        dom = next;
    }
    return true;
}

xalanc::XalanDocument& XPathTree::Document()
{
    return nodes_->document;
}

xalanc::XalanNode* XPathTree::Map(const DOMNode* node)
{
    if (!node)
        return nullptr;
    const xercesc::DOMDocument* document = static_cast<const xercesc::DOMDocument*>(nodes_->document.links.dom);
    if (node == document)
        return &nodes_->document;
    if (node == document->getDocumentElement())
        return nodes_->document.getDocumentElement();
    if (node->getNodeType() == DOMNode::ATTRIBUTE_NODE) {
        XalanNode* owner = Map(static_cast<const xercesc::DOMAttr*>(node)->getOwnerElement());
        return owner ? static_cast<ElementNode*>(owner)->Attribute(node, 0) : nullptr;
    }
    if (byDom_.empty())
        MapAll();
    for (size_t slot = Slot(node);; slot = (slot + 1) & (byDom_.size() - 1)) {
        if (byDom_[slot].first == node)
            return byDom_[slot].second;
        if (!byDom_[slot].first)
            return nullptr;
    }
}

size_t XPathTree::Slot(const DOMNode* node) const
{
    // Fibonacci hashing: the high bits of the product spread addresses that
    // differ only in their low bits.
    return size_t((reinterpret_cast<uintptr_t>(node) * 0x9E3779B97F4A7C15ull) >> shift_);
}

void XPathTree::MapAll()
{
    Nodes& nodes = *nodes_;
    const size_t count =
        nodes.elements.size() + nodes.texts.size() + nodes.sections.size() + nodes.comments.size() + nodes.instructions.size();
    // At most half full, so that probes stay short.
    int bits = 1;
    while ((size_t(1) << bits) < 2 * count + 2)
        ++bits;
    shift_ = 64 - bits;
    byDom_.assign(size_t(1) << bits, {nullptr, nullptr});
    auto add = [this](auto& store) {
        store.ForEach([this](auto& made) {
            size_t slot = Slot(made.links.dom);
            while (byDom_[slot].first)
                slot = (slot + 1) & (byDom_.size() - 1);
            byDom_[slot] = {made.links.dom, &made};
        });
    };
    add(nodes.elements);
    add(nodes.texts);
    add(nodes.sections);
    add(nodes.comments);
    add(nodes.instructions);
}

namespace {

// The DOM node of a node that is of class Node; null for any other.
template <class Node>
const DOMNode* DomOf(const XalanNode* node)
{
    // Exact types of this file compare by address, with no search of bases.
    return typeid(*node) == typeid(Node) ? static_cast<const Node*>(node)->links.dom : nullptr;
}

} // namespace

const DOMNode* XPathTree::Unmap(const XalanNode* node)
{
    if (!node)
        return nullptr;
    switch (node->getNodeType()) {
    case XalanNode::ELEMENT_NODE:
        return DomOf<ElementNode>(node);
    case XalanNode::ATTRIBUTE_NODE:
        return DomOf<AttrNode>(node);
    case XalanNode::TEXT_NODE:
        return DomOf<TextNode>(node);
    case XalanNode::CDATA_SECTION_NODE:
        return DomOf<SectionNode>(node);
    case XalanNode::COMMENT_NODE:
        return DomOf<CommentNode>(node);
    case XalanNode::PROCESSING_INSTRUCTION_NODE:
        return DomOf<InstructionNode>(node);
    case XalanNode::DOCUMENT_NODE:
        return DomOf<DocumentNode>(node);
    default:
        return nullptr;
    }
}

} // namespace Tallix
