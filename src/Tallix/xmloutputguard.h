// Tallix::XmlOutputGuard readies a DOM subtree for the serializer, which
// writes CDATA sections, comments and processing instructions unchecked.
// While the guard lives, a CDATA section that cannot hold its text stands
// in pieces: a "]]>" ends one section after its "]]" and the next starts
// with the '>', and each carriage return (which readers would turn into a
// line feed) stands between sections as text. The destructor puts the
// original sections back. Writable is false when some node holds text that
// no well-formed XML can carry, or an element takes the reserved prefix
// xmlns.
#pragma once

#include <xercesc/dom/DOMCDATASection.hpp>
#include <xercesc/dom/DOMNode.hpp>

#include <vector>

namespace Tallix {

class XmlOutputGuard
{
public:
    explicit XmlOutputGuard(xercesc::DOMNode* root);
    ~XmlOutputGuard();

    XmlOutputGuard(const XmlOutputGuard&) = delete;
    XmlOutputGuard& operator=(const XmlOutputGuard&) = delete;

    bool Writable() const { return writable_; }

private:
    // A section taken out of its parent, and the nodes standing in for it.
    struct Split {
        xercesc::DOMNode* parent;
        xercesc::DOMCDATASection* section;
        std::vector<xercesc::DOMNode*> pieces;
    };

    void Visit(xercesc::DOMNode* node);
    void SplitSection(xercesc::DOMCDATASection* section);

    std::vector<Split> splits_;
    bool writable_ = true;
};

} // namespace Tallix
