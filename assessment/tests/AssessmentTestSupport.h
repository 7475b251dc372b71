// What the assessment store's tests share: a store with its facade, a
// scratch folder, gradebook queries by XPath and graph contents as sets.
#pragma once

#include "DataController.h"
#include "namespaces.h"
#include "rdfgraph.h"
#include "xmlschema.h"
#include "xpath.h"

#include "TallixTestText.h"

#include <gtest/gtest.h>

#include <boost/filesystem/operations.hpp>
#include <boost/shared_ptr.hpp>

#include <cstdio>
#include <cstdlib>
#include <set>
#include <string>
#include <utility>

namespace AssessmentTest {

using TallixTest::Bytes;
using TallixTest::T;
using TallixTest::Utf8;

typedef boost::shared_ptr<Tallix::XmlDocument> XmlDocumentPtr;
typedef boost::shared_ptr<Tallix::RDF::Graph> GraphPtr;

// Each source file that includes this header gets its own copy, initialised before that file's
// later constants. Texts built at namespace scope, such as a gradebook made by Gradebook(), can
// therefore use it during start-up.
const std::string kTallix = "http://schemas.orvel.com/tallix/";
const std::string kDublinCore = "http://purl.org/dc/elements/1.1/";

inline Tallix::StringBuffer S(const char16_t* text)
{
    return Tallix::StringBuffer(T(text));
}

inline Tallix::StringBuffer S(const std::string& utf8)
{
    return Tallix::StringBuffer(utf8.c_str());
}

inline XmlDocumentPtr Parse(const std::string& xml)
{
    return Tallix::XmlSchema::NewDoc(Bytes(xml));
}

// A gradebook text with the tallix and xml prefixes at hand.
inline std::string Gradebook(const std::string& body)
{
    return "<tallix:gradebook xmlns:tallix='" + kTallix + "' xmlns:xlink='http://www.w3.org/1999/xlink' "
           "xmlns:vCard='http://www.w3.org/2001/vcard-rdf/3.0#' xml:id='gradebook'>" + body + "</tallix:gradebook>";
}

inline Tallix::XPathExpression Select(const XmlDocumentPtr& doc, const std::string& expression)
{
    return Tallix::XPathExpression(doc, S(expression), Tallix::XPathVariables::Empty, Tallix::Namespaces::Defaults);
}

inline int Count(const XmlDocumentPtr& doc, const std::string& expression)
{
    return Select(doc, expression).Count;
}

// The attribute (a prefixed name) of the first element selected; "<none>"
// when nothing is selected or the attribute is missing.
inline std::string Attribute(const XmlDocumentPtr& doc, const std::string& expression, const std::string& name)
{
    xercesc::DOMElement* element = Select(doc, expression);
    // The pointer is tested first because HasAttribute works on the element. An attribute that is
    // present but empty gives an empty text, so a test can tell it from a missing one.
    if (!element || !Tallix::XmlSchema::HasAttribute(element, S(name), Tallix::Namespaces::Defaults))
        return "<none>";
    return Utf8(Tallix::StringBuffer(
        Tallix::XmlSchema::GetAttribute(element, S(name), Tallix::Namespaces::Defaults, nullptr)));
}

inline std::string TextOf(const XmlDocumentPtr& doc, const std::string& expression)
{
    // getTextContent joins the text and CDATA sections of all descendants, so markup inside a
    // CDATA section comes back as plain characters. An element without text gives an empty text,
    // which differs from the result for no match.
    xercesc::DOMNode* node = Select(doc, expression)[0];
    if (!node)
        return "<none>";
    return Utf8(Tallix::StringBuffer(Tallix::AsUnits(node->getTextContent())));
}

inline std::string Print(const XmlDocumentPtr& doc)
{
    return Utf8(Tallix::XmlSchema::PrintDoc(doc, false));
}

inline GraphPtr GraphOf(const std::string& body)
{
    GraphPtr graph(new Tallix::RDF::Graph());
    const std::string text = "<rdf:RDF xmlns:rdf='http://www.w3.org/1999/02/22-rdf-syntax-ns#' xmlns:tallix='" +
                             kTallix + "' xmlns:dc='" + kDublinCore + "'>" + body + "</rdf:RDF>";
    // This has to be EXPECT, as the fatal ASSERT macros return without a value and do not compile
    // in a function that returns one. After a failed load the test goes on with the graph as it
    // is.
    EXPECT_TRUE(graph->Add(Bytes(text))) << text;
    return graph;
}

// The statements, blank nodes unnamed, for comparisons that ignore order.
inline std::multiset<std::string> Statements(const GraphPtr& graph)
{
    // A multiset keeps repeats: two blank nodes with the same predicate and object give two equal
    // lines, and both count in a comparison.
    std::multiset<std::string> out;
    if (!graph)
        return out;
    Tallix::RDF::Graph::Triples all;
    graph->FindTriples(all, nullptr, Tallix::RDF::Node::Types::Uri, nullptr, nullptr,
                       Tallix::RDF::Node::Types::Literal);
    for (const Tallix::RDF::Graph::TriplePtr& triple : all) {
        std::string line;
        // Each node is followed by a space, the object too, so an expected line reads "s p o ". A
        // URI and a literal with the same text look alike here; TypedStatements tells them apart.
        for (const auto* node : {&triple->SubjectNode, &triple->PredicateNode, &triple->ObjectNode})
            line += ((*node)->Type == Tallix::RDF::Node::Types::Blank ? std::string("_:b") : Utf8((*node)->Value)) +
                    " ";
        out.insert(line);
    }
    return out;
}

// The statements with their object kinds: <uri>, "literal", _:b (blank
// nodes unnamed); prefixes of the response vocabulary, Dublin Core, rdf and
// the document vocabulary shortened to tallix:, dc:, rdf: and doc:.
inline std::multiset<std::string> TypedStatements(const GraphPtr& graph)
{
    std::multiset<std::string> out;
    if (!graph)
        return out;
    // For example, the tallix namespace followed by points becomes tallix:points. A text that has
    // been shortened no longer starts with http, so at most one prefix applies.
    const auto shorten = [](std::string text) {
        for (const auto& prefix : {std::make_pair(kTallix, std::string("tallix:")),
                                   std::make_pair(kDublinCore, std::string("dc:")),
                                   std::make_pair(std::string("http://www.w3.org/1999/02/22-rdf-syntax-ns#"),
                                                  std::string("rdf:")),
                                   std::make_pair(std::string("http://schemas.orvel.com/folioset/"),
                                                  std::string("doc:"))}) {
            if (text.compare(0, prefix.first.size(), prefix.first) == 0)
                text = prefix.second + text.substr(prefix.first.size());
        }
        return text;
    };
    Tallix::RDF::Graph::Triples all;
    graph->FindTriples(all, nullptr, Tallix::RDF::Node::Types::Uri, nullptr, nullptr,
                       Tallix::RDF::Node::Types::Literal);
    for (const Tallix::RDF::Graph::TriplePtr& triple : all) {
        std::string line;
        for (const auto* node : {&triple->SubjectNode, &triple->PredicateNode, &triple->ObjectNode}) {
            // Literals are shortened as well as URIs, so a vocabulary value held as text reads
            // "tallix:assessmentrole#question", with its quotes.
            const std::string value = shorten(Utf8((*node)->Value));
            switch ((*node)->Type) {
            case Tallix::RDF::Node::Types::Blank:
                line += "_:b";
                break;
            case Tallix::RDF::Node::Types::Literal:
                line += "\"" + value + "\"";
                break;
            default:
                line += "<" + value + ">";
            }
            // The loop variable points at the triple's own member, so comparing addresses finds
            // the object even when two nodes hold equal text. Unlike in Statements, no space
            // follows the object.
            line += node == &triple->ObjectNode ? "" : " ";
        }
        out.insert(line);
    }
    return out;
}

// The statements about one subject: a URN, or "_:b" for all blank nodes.
inline std::multiset<std::string> TypedStatementsOf(const GraphPtr& graph, const std::string& subject)
{
    std::multiset<std::string> out;
    // The closing bracket and space make the whole subject match, so urn:folioset:p1 does not pick
    // up urn:folioset:p10. The lines are already shortened, so a subject in one of the known
    // namespaces has to be given in its short form.
    const std::string start = subject == "_:b" ? "_:b " : "<" + subject + "> ";
    for (const std::string& line : TypedStatements(graph)) {
        if (line.compare(0, start.size(), start) == 0)
            out.insert(line);
    }
    return out;
}

inline std::string ReadFile(const std::string& path)
{
    std::string content;
    if (FILE* file = fopen(path.c_str(), "rb")) {
        char buffer[4096];
        size_t got;
        while ((got = fread(buffer, 1, sizeof buffer, file)) > 0)
            content.append(buffer, got);
        fclose(file);
    }
    return content;
}

// A file that is there is overwritten. When it cannot be opened, ASSERT_NE leaves only this
// function: the failure is recorded but the calling test runs on.
inline void WriteFile(const std::string& path, const std::string& content)
{
    FILE* file = fopen(path.c_str(), "wb");
    ASSERT_NE(nullptr, file) << path;
    fwrite(content.data(), 1, content.size(), file);
    fclose(file);
}

inline bool Exists(const std::string& path)
{
    return boost::filesystem::exists(path);
}

// A fresh store and a scratch folder for each test.
class StoreTest : public ::testing::Test
{
protected:
    // A fixture that overrides SetUp has to call this one first, or folder_ stays empty and Path
    // gives names in the root folder.
    void SetUp() override
    {
        // mkdtemp writes the unique name over the six X characters in place, so the pattern must
        // be a writable array and not a pointer to a literal.
        char pattern[] = "/tmp/assessment-test-XXXXXX";
        ASSERT_NE(nullptr, mkdtemp(pattern));
        folder_ = pattern;
    }
    void TearDown() override { boost::filesystem::remove_all(folder_); }

    std::string Path(const std::string& name) const { return folder_ + "/" + name; }

    std::string folder_;
    boost::shared_ptr<DataController> store_{new DataController()};
};

// A store as the document's response metadata gives it: empty main and
// temp graphs.
class GraphStoreTest : public StoreTest
{
protected:
    void SetUp() override
    {
        StoreTest::SetUp();
        store_->setRdfGraph(GraphPtr(new Tallix::RDF::Graph()));
        store_->setTempRdfGraph(GraphPtr(new Tallix::RDF::Graph()));
    }

    GraphPtr main() const { return store_->getRdfGraph(); }
    GraphPtr temp() const { return store_->getTempRdfGraph(); }
};

} // namespace AssessmentTest
