/*
 * Walks the tree below a node depth first, looking for content that the serializer would not write
 * correctly. The constructor does all the work: Visit finds the nodes, SplitSection swaps a CDATA
 * section for pieces and records the swap in splits_, and an obstacle clears writable_, which
 * stops the walk. The destructor undoes the swaps from those records, so callers must test
 * Writable before they write and keep both guard and tree alive until writing ends.
 */
#include "xmloutputguard.h"

#include <xercesc/dom/DOMComment.hpp>
#include <xercesc/dom/DOMException.hpp>
#include <xercesc/dom/DOMProcessingInstruction.hpp>
#include <xercesc/dom/DOMDocument.hpp>
#include <xercesc/util/XMLString.hpp>
#include <xercesc/util/XMLUni.hpp>
#include <xercesc/util/XMLUniDefs.hpp>

#include <string>

using namespace xercesc;

namespace Tallix {

namespace {

const XMLCh kSectionEnd[] = u"]]>";
const XMLCh kDoubleHyphen[] = u"--";
const XMLCh kInstructionEnd[] = u"?>";

// Whether text holds only characters that XML 1.0 allows: no C0 control
// other than tab, line feed and carriage return, no U+FFFE or U+FFFF and
// no surrogate without its partner.
bool AllowedCharacters(const XMLCh* text)
{
    for (const XMLCh* p = text; p && *p; ++p) {
        const XMLCh c = *p;
        if (c < 0x20 && c != '\t' && c != '\n' && c != '\r')
            return false;
        if (c == 0xFFFE || c == 0xFFFF)
            return false;
        if (c >= 0xD800 && c <= 0xDBFF) {
            // At the end of the text p[1] is the terminating zero, which fails this test, so a
            // lone high surrogate is rejected without reading further.
            if (p[1] < 0xDC00 || p[1] > 0xDFFF)
                return false;
            ++p;
        } else if (c >= 0xDC00 && c <= 0xDFFF) {
            return false;
        }
    }
    return true;
}

// A comment may hold neither "--" nor end in '-'.
bool WritableComment(const XMLCh* text)
{
    const XMLSize_t length = XMLString::stringLen(text);
    return XMLString::patternMatch(text, kDoubleHyphen) < 0 && (length == 0 || text[length - 1] != '-');
}

// Whether the node is an element that takes the prefix or the namespace
// reserved for declarations; written, it would declare that prefix.
bool ReservedElement(const DOMNode* node)
{
    if (!node || node->getNodeType() != DOMNode::ELEMENT_NODE)
        return false;
    return XMLString::equals(node->getPrefix(), XMLUni::fgXMLNSString) ||
           XMLString::equals(node->getNamespaceURI(), XMLUni::fgXMLNSURIName);
}

} // namespace

XmlOutputGuard::XmlOutputGuard(DOMNode* root)
{
    // Visit looks only at children, so the root's own name is tested here; a null root leaves the
    // guard writable.
    if (ReservedElement(root))
        writable_ = false;
    else if (root)
        Visit(root);
}

XmlOutputGuard::~XmlOutputGuard()
{
    for (auto it = splits_.rbegin(); it != splits_.rend(); ++it) {
        // A section still in its parent means the split failed midway, so only the pieces go.
        // Otherwise the first piece marks the place and must stay until the section is back.
        if (!it->section->getParentNode())
            it->parent->insertBefore(it->section, it->pieces.front());
        for (DOMNode* piece : it->pieces)
            it->parent->removeChild(piece)->release();
    }
}

void XmlOutputGuard::Visit(DOMNode* node)
{
    for (DOMNode* child = node->getFirstChild(); child && writable_;) {
        // A split section is replaced by pieces: carry on with what followed it.
        DOMNode* next = child->getNextSibling();
        switch (child->getNodeType()) {
        case DOMNode::CDATA_SECTION_NODE:
            if (!AllowedCharacters(child->getNodeValue()))
                writable_ = false;
            else if (XMLString::patternMatch(child->getNodeValue(), kSectionEnd) >= 0 ||
                     XMLString::indexOf(child->getNodeValue(), chCR) >= 0)
                SplitSection(static_cast<DOMCDATASection*>(child));
            break;
        case DOMNode::COMMENT_NODE:
            // Plain assignment cannot hide an earlier failure, because the loop runs only while
            // writable_ is true.
            writable_ = AllowedCharacters(child->getNodeValue()) && WritableComment(child->getNodeValue());
            break;
        case DOMNode::PROCESSING_INSTRUCTION_NODE:
            writable_ = AllowedCharacters(child->getNodeValue()) &&
                        XMLString::patternMatch(child->getNodeValue(), kInstructionEnd) < 0;
            break;
        case DOMNode::ELEMENT_NODE:
            if (ReservedElement(child))
                writable_ = false;
            else
                Visit(child);
            break;
        default:
            break;
        }
        child = next;
    }
}

void XmlOutputGuard::SplitSection(DOMCDATASection* section)
{
    DOMDocument* document = section->getOwnerDocument();
    // Recorded before the tree changes, so the destructor can undo even a split that a DOM
    // exception cut short.
    splits_.push_back({section->getParentNode(), section, {}});
    Split& split = splits_.back();
    const std::u16string data(section->getData());
    std::u16string piece;
    try {
        auto add = [&](DOMNode* node) {
            split.parent->insertBefore(node, section);
            split.pieces.push_back(node);
        };
        auto endSection = [&] {
            // Skips empty sections, as when the data starts with a carriage return or has two in a
            // row.
            if (!piece.empty())
                add(document->createCDATASection(piece.c_str()));
            piece.clear();
        };
        // For "a]]>b", a carriage return and "c", the pieces are the sections "a]]" and ">b", the
        // carriage return as text, and the section "c".
        for (size_t i = 0; i < data.size(); ++i) {
            if (data[i] == chCR) {
                endSection();
                add(document->createTextNode(u"\r"));
            } else if (data.compare(i, 3, kSectionEnd) == 0) {
                piece += u"]]";
                endSection();
                ++i; // the '>' starts the next section
            } else {
                piece += data[i];
            }
        }
        endSection();
        split.parent->removeChild(section);
    } catch (const DOMException&) {
        writable_ = false; // a read-only section cannot be replaced
    }
}

} // namespace Tallix
