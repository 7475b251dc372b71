// Tallix::BoundedEntityParser: the DOM load-and-save parser that reads
// outside XML. Besides the count of entity expansions it bounds the text
// they can produce: once the internal subset is read, every expansion is
// charged as much as the largest entity expands to, nested references
// included, so a document cannot make more than a fixed amount of text out
// of its entities, in content or in attribute values.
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

private:
    // The number of characters the entity expands to with all the entities
    // it names; saturates just above kMaxExpandedText.
    XMLSize_t Expand(const std::u16string& name, int depth) const;

    xercesc::SecurityManager limits_;
    std::map<std::u16string, std::u16string> values_;
    mutable std::map<std::u16string, XMLSize_t> lengths_;
};

} // namespace Tallix
