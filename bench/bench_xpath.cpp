// XPath on a large document: Tallix's expressions against libxml2's
// xmlXPathEval, on the same 20 MB text. Three measures: selecting 10,000
// nodes again and again, the same right after an edit (the tree must be
// read afresh), and 1,000 small queries from nodes spread over the document.
#include "BenchHarness.h"

#include <string>
#include <vector>

#include <libxml/parser.h>
#include <libxml/tree.h>
#include <libxml/xpath.h>

#include <xercesc/dom/DOM.hpp>

#include "globals.h"
#include "xmlschema.h"
#include "xpath.h"

using namespace Tallix;

namespace {

// One record in ten gets sel="1", which gives the 10,000 nodes main expects. That figure is
// written out there, so it has to change together with this one.
const int kRecords = 100000;

// Reserves 21 MiB first, so that appending about 20 MB does not keep reallocating. Record 10 gets
// group g10, value 70.10 and sel 1; record 11 gets g11, 77.11 and sel 0. A line must stay below
// 512 characters, or snprintf would cut off its closing tags.
std::string MakeDocument()
{
    std::string text = "<records>";
    text.reserve(21u << 20);
    char line[512];
    for (int i = 0; i < kRecords; ++i) {
        std::snprintf(line, sizeof line,
                      "<record n=\"%d\" group=\"g%d\"><name>Record number %d of the large test document, XPath bench</name>"
                      "<value unit=\"cm\">%d.%02d</value><item sel=\"%d\">Text of item %d, as long as lesson"
                      " text.</item></record>\n",
                      i, i % 37, i, i * 7 % 1000, i % 100, i % 10 == 0 ? 1 : 0, i);
        text += line;
    }
    text += "</records>";
    return text;
}

// Keeps ASCII and puts a question mark for each other UTF-16 unit, which is enough for the decimal
// record numbers compared here. Null gives an empty string.
std::string Utf8Of(const XMLCh* text)
{
    std::string out;
    for (; text && *text; ++text)
        out += char(*text < 128 ? *text : '?');
    return out;
}

// The value of attribute n of each selected node's parent record.
std::vector<std::string> Numbers(const XPathExpression& found)
{
    std::vector<std::string> out;
    for (int i = 0; i < found.Count; ++i) {
        // The cast is unchecked: it holds because the selected nodes are item elements, whose
        // parent is a record element.
        auto* parent = static_cast<xercesc::DOMElement*>(found[i]->getParentNode());
        out.push_back(Utf8Of(parent->getAttribute(u"n")));
    }
    return out;
}

// Gives an empty list when the evaluation failed or has no node set. xmlGetProp returns an
// allocated copy, so it is freed once its text is in the list; a missing attribute becomes an
// empty string.
std::vector<std::string> Numbers(xmlXPathObjectPtr found)
{
    std::vector<std::string> out;
    if (!found || !found->nodesetval)
        return out;
    for (int i = 0; i < found->nodesetval->nodeNr; ++i) {
        xmlChar* n = xmlGetProp(found->nodesetval->nodeTab[i]->parent, BAD_CAST "n");
        out.push_back(n ? reinterpret_cast<const char*>(n) : "");
        xmlFree(n);
    }
    return out;
}

} // namespace

int main(int argc, char** argv)
{
    const int rounds = Bench::Rounds(argc, argv, 7);
    // Declared before the document, so it is destroyed after it.
    Globals guard;
    const std::string text = MakeDocument();
    std::fprintf(stderr, "document: %.1f MB\n", text.size() / 1048576.0);

    // Widening character by character is correct only because MakeDocument writes nothing but
    // ASCII.
    std::u16string wide(text.begin(), text.end());
    XmlDocumentPtr ours = XmlSchema::NewDoc(U16(wide.c_str()));
    xmlDocPtr theirs = xmlReadMemory(text.data(), int(text.size()), "bench.xml", nullptr, XML_PARSE_HUGE);
    Bench::Verify(ours && theirs, "both parse the document");
    // Everything below uses both documents, so the run ends here if either is null.
    if (!ours || !theirs)
        return Bench::Finish();
    xmlXPathContextPtr context = xmlXPathNewContext(theirs);
    xercesc::DOMElement* root = XmlSchema::DocumentElement(ours);

    const char16_t* selection = u"//item[@sel = '1']";
    std::vector<std::string> oursFound, theirsFound;
    auto select = [&] {
        XPathExpression found(ours, U16(selection), XPathVariables::Empty, XPathVariables::Empty);
        oursFound = Numbers(found);
    };
    auto selectTheirs = [&] {
        xmlXPathObjectPtr found = xmlXPathEval(BAD_CAST "//item[@sel = '1']", context);
        theirsFound = Numbers(found);
        xmlXPathFreeObject(found);
    };
    select();
    selectTheirs();
    // Comparing the lists checks the order of the nodes as well as which ones were found.
    Bench::Verify(oursFound.size() == 10000 && oursFound == theirsFound, "the same 10,000 nodes");
    Bench::Compare("xpath select 10,000 nodes of 20 MB", rounds, select, selectTheirs);
    Bench::Check(oursFound == theirsFound, "the same 10,000 nodes every round");

    // An edit between evaluations: ours must read the changed tree again.
    auto editThenSelect = [&] {
        // Adding an element and taking it out again changes the tree but leaves its content as it
        // was, so the expected nodes stay the same. A removed Xerces node belongs to the caller,
        // hence the release.
        xercesc::DOMNode* added = root->appendChild(root->getOwnerDocument()->createElement(u"extra"));
        root->removeChild(added)->release();
        select();
    };
    auto editThenSelectTheirs = [&] {
        xmlNodePtr added = xmlNewChild(xmlDocGetRootElement(theirs), nullptr, BAD_CAST "extra", nullptr);
        // xmlFreeNode does not detach a node, so it has to be unlinked first or the root would
        // keep a pointer to freed memory.
        xmlUnlinkNode(added);
        xmlFreeNode(added);
        selectTheirs();
    };
    // Runs half the rounds but at least three: 7 gives 3, and 20 gives 10.
    Bench::Compare("xpath select 10,000 nodes right after an edit", std::max(3, rounds / 2), editThenSelect,
                   editThenSelectTheirs);
    Bench::Check(oursFound == theirsFound, "the same nodes after edits");

    // Small queries: from 1,000 records spread over the document.
    std::vector<xercesc::DOMNode*> oursRecords;
    // Both lists only borrow nodes from their documents, so they are usable only while those live.
    std::vector<xmlNodePtr> theirsRecords;
    {
        // This must give the records in the same order as the absolute path below, since one index
        // k picks from both lists.
        XPathExpression all(ours, U16(u"record"), XPathVariables::Empty, XPathVariables::Empty);
        xmlXPathObjectPtr allTheirs = xmlXPathEval(BAD_CAST "/records/record", context);
        for (int i = 0; i < 1000; ++i) {
            // 7919 shares no factor with 100,000, so the indices are all different while they jump
            // about the document: 0, 7919, 15838, and for i = 13, 102947 % 100000 = 2947.
            const int k = int((long long)i * 7919 % kRecords);
            oursRecords.push_back(all[k]);
            theirsRecords.push_back(allTheirs->nodesetval->nodeTab[k]);
        }
        // Frees the result set only; the record nodes remain part of the document.
        xmlXPathFreeObject(allTheirs);
    }
    long oursSmall = 0, theirsSmall = 0;
    // The total restarts at each call, so after any number of rounds it is that of a single pass.
    auto small = [&] {
        oursSmall = 0;
        for (xercesc::DOMNode* record : oursRecords)
            oursSmall += XPathExpression(record, U16(u"value[@unit = 'cm'] | item"), XPathVariables::Empty,
                                         XPathVariables::Empty)
                             .Count;
    };
    auto smallTheirs = [&] {
        theirsSmall = 0;
        for (xmlNodePtr record : theirsRecords) {
            // The query is a relative path, so it starts from whichever node the context holds; it
            // is cleared after the loop so that no record lingers there.
            context->node = record;
            xmlXPathObjectPtr found = xmlXPathEval(BAD_CAST "value[@unit = 'cm'] | item", context);
            theirsSmall += found && found->nodesetval ? found->nodesetval->nodeNr : 0;
            xmlXPathFreeObject(found);
        }
        context->node = nullptr;
    };
    Bench::Compare("xpath 1,000 small queries on 20 MB", rounds, small, smallTheirs);
    // Each record has one value in cm and one item, so 1,000 records give 2,000 nodes.
    Bench::Check(oursSmall == 2000 && oursSmall == theirsSmall, "two nodes from each of 1,000 records");

    // The context refers to the document and is therefore freed before it.
    xmlXPathFreeContext(context);
    xmlFreeDoc(theirs);
    return Bench::Finish();
}
