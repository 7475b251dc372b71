// Tallix::XPathTree is the form of a DOM document that Xalan's XPath reads:
// one node of its own for each node of the tree, linked and numbered in
// document order as the tree stood when it was built, with names, values and
// text read live from the DOM. Each node knows its DOM node and each element
// its attributes, so that no lookup table is needed to walk the tree.
#pragma once

#include <memory>
#include <utility>
#include <vector>

#include <xalanc/XalanDOM/XalanDocument.hpp>
#include <xalanc/XalanDOM/XalanNode.hpp>
#include <xercesc/dom/DOMDocument.hpp>
#include <xercesc/dom/DOMNode.hpp>

namespace Tallix {

class XPathTree
{
public:
    // Null when the tree holds a kind of node that this form leaves to
    // Xalan's own wrapper (a document type or an entity reference).
    static std::unique_ptr<XPathTree> Build(const xercesc::DOMDocument* document);

    // Builds the tree again for the document as it is now; false as Build.
    bool Rebuild(const xercesc::DOMDocument* document);

    ~XPathTree();
    XPathTree(const XPathTree&) = delete;
    XPathTree& operator=(const XPathTree&) = delete;

    xalanc::XalanDocument& Document();
    // The node that stands for a node of the document's tree; null for a
    // node outside it.
    xalanc::XalanNode* Map(const xercesc::DOMNode* node);
    // The DOM node a node of this tree stands for.
    static const xercesc::DOMNode* Unmap(const xalanc::XalanNode* node);

    struct Nodes;

private:
    XPathTree();
    bool Add(const xercesc::DOMDocument* document);

    std::unique_ptr<Nodes> nodes_;
    // The nodes other than attributes by their DOM nodes, in a table of
    // open addressing (one probe of memory for most lookups); made on first
    // use, as most queries start at the document or its root.
    void MapAll();
    size_t Slot(const xercesc::DOMNode* node) const;
    std::vector<std::pair<const xercesc::DOMNode*, xalanc::XalanNode*>> byDom_;
    int shift_ = 64;
};

} // namespace Tallix
