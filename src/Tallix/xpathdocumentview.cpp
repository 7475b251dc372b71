#include "xpathdocumentview.h"

#include <atomic>

#include <xercesc/dom/DOMElement.hpp>
#include <xercesc/dom/DOMUserDataHandler.hpp>
#include <xercesc/dom/impl/DOMDocumentImpl.hpp>

namespace Tallix {

namespace {

// The key under which a document carries its view.
const XMLCh kViewKey[] = u"tallix-xpath-document-view";

std::atomic<unsigned long> builds(0);

// Guards reading and attaching views: first evaluations on one document
// from two threads must not both attach one.
std::mutex& AttachMutex()
{
    static std::mutex mutex;
    return mutex;
}

// Frees a document's view when the document itself is freed.
class ViewOwner : public xercesc::DOMUserDataHandler
{
public:
    void handle(DOMOperationType operation, const XMLCh*, void* data, const xercesc::DOMNode*,
                xercesc::DOMNode*) override
    {
        if (operation == NODE_DELETED)
            delete static_cast<XPathDocumentView*>(data);
    }
};

ViewOwner viewOwner;

} // namespace

XPathDocumentView::Lease::Lease(xercesc::DOMDocument* document) : view_(Kept(document))
{
    if (!view_) {
        unshared_.reset(new XPathDocumentView(document));
        view_ = unshared_.get();
    }
    lock_ = std::unique_lock<std::mutex>(view_->mutex_);
    view_->Refresh();
}

XPathDocumentView::Lease::~Lease() = default;

xalanc::DOMSupport& XPathDocumentView::Lease::Support()
{
    if (view_->tree_)
        return view_->treeSupport_;
    return view_->support_;
}

const xercesc::DOMNode* XPathDocumentView::Lease::Unmap(xalanc::XalanNode* node) const
{
    if (view_->tree_)
        return XPathTree::Unmap(node);
    // The root node is the wrapper itself, which has no map entry.
    if (node == view_->wrapper_)
        return view_->document_;
    return view_->wrapper_->mapNode(node);
}

unsigned long XPathDocumentView::Builds()
{
    return builds.load();
}

XPathDocumentView::XPathDocumentView(xercesc::DOMDocument* document)
    : document_(document), counted_(dynamic_cast<const xercesc::DOMDocumentImpl*>(document)), support_(liaison_),
      wrapper_(nullptr), builtAt_(0)
{
}

XPathDocumentView::~XPathDocumentView()
{
    // The liaison frees the wrapper it made.
}

XPathDocumentView* XPathDocumentView::Kept(xercesc::DOMDocument* document)
{
    std::lock_guard<std::mutex> guard(AttachMutex());
    XPathDocumentView* view = static_cast<XPathDocumentView*>(document->getUserData(kViewKey));
    // Only a document that counts its changes is given a view to keep.
    if (!view && dynamic_cast<xercesc::DOMDocumentImpl*>(document)) {
        view = new XPathDocumentView(document);
        document->setUserData(kViewKey, view, &viewOwner);
    }
    return view;
}

int XPathDocumentView::Changes() const
{
    return counted_ ? counted_->changes() : -1;
}

void XPathDocumentView::Refresh()
{
    // The count covers every change to the tree's shape and most changes
    // of attributes; text and names, and attributes in our own tree, are
    // read live.
    const int changes = Changes();
    if ((tree_ || wrapper_) && changes == builtAt_)
        return;
    nodes_.clear();
    if (wrapper_)
        liaison_.destroyDocument(wrapper_);
    wrapper_ = nullptr;
    if (tree_ && !tree_->Rebuild(document_))
        tree_.reset();
    else if (!tree_)
        tree_ = XPathTree::Build(document_);
    // Attributes are always mapped by the wrapper; other nodes by nodes_.
    if (!tree_)
        wrapper_ = liaison_.mapDocumentToWrapper(liaison_.createDocument(document_, false, true, false));
    builtAt_ = changes;
    ++builds;
}

xalanc::XalanNode* XPathDocumentView::Map(const xercesc::DOMNode* node)
{
    if (!node)
        return nullptr;
    if (tree_)
        return tree_->Map(node);
    if (node == document_)
        return wrapper_;
    if (node == document_->getDocumentElement())
        return wrapper_->getDocumentElement();
    if (node->getNodeType() == xercesc::DOMNode::ATTRIBUTE_NODE)
        return wrapper_->mapNode(node);
    if (nodes_.empty()) {
        nodes_.reserve(1024);
        MapAll(wrapper_);
    }
    auto found = nodes_.find(node);
    return found == nodes_.end() ? nullptr : found->second;
}

void XPathDocumentView::MapAll(xalanc::XalanNode* top)
{
    // Depth first without recursion: documents can nest deeply.
    xalanc::XalanNode* node = top;
    while (node) {
        nodes_.emplace(wrapper_->mapNode(node), node);
        xalanc::XalanNode* next = node->getFirstChild();
        while (!next && node && node != top) {
            next = node->getNextSibling();
            if (!next)
                node = node->getParentNode();
        }
        node = next;
    }
}

} // namespace Tallix
