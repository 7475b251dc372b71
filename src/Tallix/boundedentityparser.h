// Tallix::BoundedEntityParser: the DOM load-and-save parser that reads
// outside XML. Besides the count of entity expansions it bounds the text
// they can produce: once the internal subset is read, every expansion is
// charged as much as the largest entity expands to, nested references
// included, so a document cannot make more than a fixed amount of text out
// of its entities, in content or in attribute values.
// It also hands the DOM each run of text whole: the scanner delivers text in
// pieces (around every character reference, at every buffer end), and each
// piece appended to a text node regrows its buffer, which costs a walk of the
// document's memory blocks every time.
// Inside elements whose attributes nothing declares (and with no filter or
// schema information asked for) it links new elements, attributes and text
// into the tree itself, by their known node kinds: the library's own linking
// looks each node up by a cross cast, which was the largest part of building
// the tree. The tree it builds is the same.
#pragma once

#include <xercesc/parsers/DOMLSParserImpl.hpp>
#include <xercesc/util/SecurityManager.hpp>

#include <map>
#include <string>

namespace Tallix {

class BoundedEntityParser : public xercesc::DOMLSParserImpl
{
public:
    // Most entity expansions in one document.
    static constexpr XMLSize_t kMaxExpansions = 10000;
    // Most characters that entity expansions may produce in one document.
    static constexpr XMLSize_t kMaxExpandedText = 8u << 20;

    BoundedEntityParser();

protected:
    void entityDecl(const xercesc::DTDEntityDecl& decl, const bool isPEDecl, const bool isIgnored) override;
    void endIntSubset() override;

    void docCharacters(const XMLCh* const chars, const XMLSize_t length, const bool cdataSection) override;
    void docComment(const XMLCh* const comment) override;
    void docPI(const XMLCh* const target, const XMLCh* const data) override;
    void startEntityReference(const xercesc::XMLEntityDecl& decl) override;
    void endEntityReference(const xercesc::XMLEntityDecl& decl) override;
    void startElement(const xercesc::XMLElementDecl& decl, const unsigned int uriId, const XMLCh* const prefix,
                      const xercesc::RefVectorOf<xercesc::XMLAttr>& attributes, const XMLSize_t count,
                      const bool isEmpty, const bool isRoot) override;
    void endElement(const xercesc::XMLElementDecl& decl, const unsigned int uriId, const bool isRoot,
                    const XMLCh* const prefix) override;
    void ignorableWhitespace(const XMLCh* const chars, const XMLSize_t length, const bool cdataSection) override;
    void startDocument() override;
    void endDocument() override;

private:
    // Hands the text gathered so far to the DOM as one node.
    void FlushText();

    // Whether the element can be built by BuildElement: only where the
    // library would not use a declaration, filter or schema information.
    bool CanBuildElement(const xercesc::XMLElementDecl& decl, const xercesc::RefVectorOf<xercesc::XMLAttr>& attributes,
                         XMLSize_t count) const;
    void BuildElement(const xercesc::XMLElementDecl& decl, unsigned int uriId, const XMLCh* prefix,
                      const xercesc::RefVectorOf<xercesc::XMLAttr>& attributes, XMLSize_t count);
    // Whether the current parent is an element of this tree; new children
    // are then linked by BuildElement and FlushText.
    bool InPlainElement() const;

    std::u16string text_;

    // The number of characters the entity expands to with all the entities
    // it names; saturates just above kMaxExpandedText.
    XMLSize_t Expand(const std::u16string& name, int depth) const;

    xercesc::SecurityManager limits_;
    std::map<std::u16string, std::u16string> values_;
    mutable std::map<std::u16string, XMLSize_t> lengths_;
};

} // namespace Tallix
