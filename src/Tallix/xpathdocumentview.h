// Tallix::XPathDocumentView is the wrapped form of a DOM document that XPath
// evaluation reads. It is kept with the document between evaluations, so
// that many queries on one large document do not each walk the whole tree,
// and it is built again whenever the document reports a change to its tree.
// Plain trees get a form of our own (XPathTree); a tree with a document type
// or entity references gets Xalan's own wrapper.
#pragma once

#include <memory>
#include <mutex>
#include <unordered_map>

#include <xalanc/DOMSupport/DOMSupportDefault.hpp>
#include <xalanc/XercesParserLiaison/XercesDOMSupport.hpp>
#include <xalanc/XercesParserLiaison/XercesDocumentWrapper.hpp>
#include <xalanc/XercesParserLiaison/XercesParserLiaison.hpp>
#include <xercesc/dom/DOMDocument.hpp>
#include <xercesc/dom/impl/DOMDocumentImpl.hpp>

#include "xpathtree.h"

namespace Tallix {

class XPathDocumentView
{
public:
    // The view of one document for the length of one evaluation: up to date
    // with the tree, and held against other threads that use the same view.
    class Lease
    {
    public:
        explicit Lease(xercesc::DOMDocument* document);
        ~Lease();
        Lease(const Lease&) = delete;
        Lease& operator=(const Lease&) = delete;

        xalanc::DOMSupport& Support();
        // The node that stands for a node of the document's tree; null for
        // a node outside it.
        xalanc::XalanNode* Map(const xercesc::DOMNode* node) { return view_->Map(node); }
        // The DOM node of a node Xalan found; null for one that stands for
        // none. Throws the DOM's error for a node of another document.
        const xercesc::DOMNode* Unmap(xalanc::XalanNode* node) const;

    private:
        std::unique_ptr<XPathDocumentView> unshared_;
        XPathDocumentView* view_;
        std::unique_lock<std::mutex> lock_;
    };

    // How many times views have been built in this process; lets tests tell
    // a reused view from a rebuilt one.
    static unsigned long Builds();

    ~XPathDocumentView();
    XPathDocumentView(const XPathDocumentView&) = delete;
    XPathDocumentView& operator=(const XPathDocumentView&) = delete;

private:
    explicit XPathDocumentView(xercesc::DOMDocument* document);
    // The view kept with the document, made on first use; null when the
    // document cannot report its changes, so that nothing stale is kept.
    static XPathDocumentView* Kept(xercesc::DOMDocument* document);
    // Builds the wrapper afresh when the tree changed since the last build.
    void Refresh();
    // The document's change count, or -1 when it does not keep one.
    int Changes() const;
    xalanc::XalanNode* Map(const xercesc::DOMNode* node);
    // Every node below the wrapper, by the DOM node it wraps.
    void MapAll(xalanc::XalanNode* node);

    xercesc::DOMDocument* document_;
    // The document as the kind that counts its changes; null for another.
    const xercesc::DOMDocumentImpl* counted_;
    xalanc::XercesParserLiaison liaison_;
    xalanc::XercesDOMSupport support_;
    std::unique_ptr<XPathTree> tree_;
    xalanc::DOMSupportDefault treeSupport_;
    // Xalan's wrapper, where the tree has no form of our own.
    xalanc::XercesDocumentWrapper* wrapper_;
    // Xalan's own node maps cost several times the wrapper itself to build;
    // this one is made only once a context lies deeper than the root.
    std::unordered_map<const xercesc::DOMNode*, xalanc::XalanNode*> nodes_;
    int builtAt_;
    std::mutex mutex_;
};

} // namespace Tallix
