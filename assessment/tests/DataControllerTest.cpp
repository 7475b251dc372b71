/*
 * Checks how the store loads, replaces, copies and writes the RDF graphs and the gradebook
 * document it holds. The load tests call Fill to occupy the slots, take a Snapshot, call
 * initialize with one or both paths empty, then compare a second Snapshot to see which objects
 * were replaced. The write tests put graphs or a gradebook into the store, serialize to a string
 * or a file, and read the result back. A false answer is checked together with the state it
 * leaves: an empty main graph after bad metadata, no gradebook after bad XML, an untouched file
 * after a failed write.
 */
#include "DataController.h"

#include "AssessmentDataController.h"
#include "QuestionDataController.h"
#include "QuestionResponseDataController.h"
#include "ResultsDataController.h"
#include "StudentDataController.h"
#include "TitlePageDataController.h"

#include "AssessmentTestSupport.h"

#include <sys/stat.h>

#include <vector>

namespace {

using namespace AssessmentTest;

// One subject with three properties, so a graph made from it holds three statements; the
// addRdfData test counts on that number. It is a bare body: GraphOf takes it as it stands, while
// files and byte buffers need RdfFile around it.
const std::string kQuestionTriples = "<rdf:Description rdf:about='urn:folioset:page1.svg'>"
                                     "<tallix:note>Think twice</tallix:note>"
                                     "<tallix:points>2</tallix:points>"
                                     "<dc:title>Fractions</dc:title>"
                                     "</rdf:Description>";

// Supplies the root element that binds the rdf, tallix and dc prefixes. A body that uses another
// prefix would need its binding added here, or the namespaced parse would fail.
std::string RdfFile(const std::string& body)
{
    return "<?xml version='1.0'?><rdf:RDF xmlns:rdf='http://www.w3.org/1999/02/22-rdf-syntax-ns#' "
           "xmlns:tallix='" + kTallix + "' xmlns:dc='" + kDublinCore + "'>" + body + "</rdf:RDF>";
}

// What the store hands out, to tell replaced objects from kept ones.
struct Snapshot {
    // The tests use positions in graphs by number: 0 main, 1 temp, 2 clipboard, 3 keep-a-copy, 4
    // serialize. Reordering the list changes what those indexes check without any compile error.
    explicit Snapshot(DataController& store)
        : graphs{store.getRdfGraph(), store.getTempRdfGraph(), store.getClipboardRdfGraph(),
                 store.getKeepACopyRdfGraph(), store.getSerializeGraph()},
          controllers{store.getAssessmentDataController().get(), store.getQuestionDataController().get(),
                      store.getResultsDataController().get(), store.getStudentDataController().get(),
                      store.getTitlePageDataController().get(), store.getQuestionResponseDataController().get()},
          multi(store.getMultiAssessmentXmlDocument()), mapSize(store.getSubmissionsMap()->size())
    {
    }
    // Holding the pointers keeps the old graphs alive while the store loads, so a new graph cannot
    // turn up at the address of the one it replaced.
    std::vector<GraphPtr> graphs;
    // Plain addresses for comparison only. They own nothing, so they must not be dereferenced once
    // a load has replaced the sub-controllers.
    std::vector<const void*> controllers;
    XmlDocumentPtr multi;
    // The size is copied, not the map pointer, because the map itself may be emptied between two
    // snapshots.
    size_t mapSize;
};

class DataControllerTest : public StoreTest
{
protected:
    // Occupies the five graph slots, the gradebook and the submissions map, so that "unchanged"
    // can be told from "was empty anyway". Tests that expect a map size of 1 rely on the single
    // entry added here.
    void Fill()
    {
        store_->setRdfGraph(GraphOf(kQuestionTriples));
        store_->setTempRdfGraph(GraphPtr(new Tallix::RDF::Graph()));
        store_->setClipboardRdfGraph(GraphPtr(new Tallix::RDF::Graph()));
        store_->setKeepACopyRdfGraph(GraphPtr(new Tallix::RDF::Graph()));
        store_->initializeSerializeGraph();
        store_->setMultiAssessmentXmlDocument(Parse(Gradebook("<tallix:assessment xml:id='old'/>")));
        (*store_->getSubmissionsMap())[CAtlString(L"submissions.old")] = Parse(Gradebook(""));
    }
};

// Two empty paths mean there is nothing to load, which counts as success. Graphs, sub-controllers
// and gradebook must be the very same objects afterwards, not equal copies.
TEST_F(DataControllerTest, InitializeWithTwoEmptyPathsChangesNothing)
{
    Fill();
    const Snapshot before(*store_);
    EXPECT_TRUE(store_->initialize(S(u""), S(u"")));
    const Snapshot after(*store_);
    EXPECT_EQ(before.graphs, after.graphs);
    EXPECT_EQ(before.controllers, after.controllers);
    EXPECT_EQ(before.multi, after.multi);
    EXPECT_EQ(1u, after.mapSize);
}

// An empty metadata path leaves the RDF side alone. The new gradebook holds two assessments in
// place of the one from Fill, and the submissions map drops from one entry to none, since its
// entry belonged to the old gradebook.
TEST_F(DataControllerTest, InitializeWithAGradebookReplacesOnlyTheGradebookSide)
{
    Fill();
    WriteFile(Path("assessment.xml"), Gradebook("<tallix:assessment xml:id='a1'/><tallix:assessment xml:id='a2'/>"));
    const Snapshot before(*store_);
    EXPECT_TRUE(store_->initialize(S(Path("assessment.xml")), S(u"")));
    const Snapshot after(*store_);
    EXPECT_EQ(2, Count(after.multi, "/tallix:gradebook/tallix:assessment"));
    EXPECT_EQ(0u, after.mapSize);
    EXPECT_EQ(before.graphs, after.graphs);
    EXPECT_EQ(before.controllers, after.controllers);
}

// The reverse case: with only a metadata path, the main, temp and clipboard graphs and the
// sub-controllers are new objects, while the gradebook and its submissions map stay.
TEST_F(DataControllerTest, InitializeWithMetadataReplacesTheGraphsAndSubControllers)
{
    Fill();
    WriteFile(Path("metadata.rdf"), RdfFile(kQuestionTriples));
    const Snapshot before(*store_);
    EXPECT_TRUE(store_->initialize(S(u""), S(Path("metadata.rdf"))));
    const Snapshot after(*store_);
    // The loaded graph is a different object from any built here, so the two are compared by their
    // statements.
    EXPECT_EQ(Statements(GraphOf(kQuestionTriples)), Statements(after.graphs[0]));
    // Indexes 0 to 2 are the main, temp and clipboard graphs. Existence is asserted first because
    // a null pointer would also differ from the old graph and let the comparison pass.
    for (int i = 0; i < 3; ++i) {
        ASSERT_TRUE(after.graphs[i]);
        EXPECT_NE(before.graphs[i], after.graphs[i]) << i;
    }
    EXPECT_TRUE(Statements(after.graphs[1]).empty());
    EXPECT_TRUE(Statements(after.graphs[2]).empty());
    // The keep-a-copy and serialize graphs are not the loader's.
    EXPECT_EQ(before.graphs[3], after.graphs[3]);
    EXPECT_EQ(before.graphs[4], after.graphs[4]);
    for (size_t i = 0; i < after.controllers.size(); ++i)
        EXPECT_NE(before.controllers[i], after.controllers[i]) << i;
    EXPECT_EQ(before.multi, after.multi);
    EXPECT_EQ(1u, after.mapSize);
    // The new sub-controllers work on the new graph.
    EXPECT_FALSE(store_->getAssessmentDataController()->isEmpty());
}

// An unreadable "metadata.rdf" used to leave no main graph: later writes went
// nowhere and the next save had no metadata. Now there is an empty graph, the
// caller hears of the failure, and the graph can be saved again.
TEST_F(DataControllerTest, UnreadableMetadataGivesFalseAndAnEmptyGraph)
{
    // The rdf prefix is bound, so what makes this text unreadable is the missing end tags. The
    // other path in the loop names a file that is not created.
    WriteFile(Path("broken.rdf"), "<rdf:RDF xmlns:rdf='http://www.w3.org/1999/02/22-rdf-syntax-ns#'><unclosed>");
    for (const std::string& path : {Path("broken.rdf"), Path("missing.rdf")}) {
        // The main graph is refilled in both rounds; otherwise the second round would start from
        // the empty graph of the first and could not show that old statements are dropped.
        store_->setRdfGraph(GraphOf(kQuestionTriples));
        EXPECT_FALSE(store_->initialize(S(u""), S(path))) << path;
        ASSERT_TRUE(store_->getRdfGraph()) << path;
        EXPECT_TRUE(Statements(store_->getRdfGraph()).empty()) << path;
        EXPECT_TRUE(store_->getTempRdfGraph());
        EXPECT_TRUE(store_->getClipboardRdfGraph());
    }
    // Works on the empty graph left by the last failed load. addRdfData answers false when there
    // is no main graph, so its success also shows that the graph is usable.
    EXPECT_TRUE(store_->addRdfData(Bytes(RdfFile(kQuestionTriples))));
    EXPECT_TRUE(store_->serializeGraphToFile(S(Path("saved.rdf")), false, false));
    const GraphPtr saved = Tallix::RDF::Graph::FromFile(S(Path("saved.rdf")),
                                                        Tallix::RDF::Graph::SerializationFormats::RdfXml);
    EXPECT_EQ(Statements(GraphOf(kQuestionTriples)), Statements(saved));
}

// A failed gradebook load does not fall back to the old document: the gradebook becomes null and
// the submissions map is emptied, both for malformed text and for a missing file.
TEST_F(DataControllerTest, UnreadableGradebookGivesFalseAndNoGradebook)
{
    Fill();
    WriteFile(Path("assessment.xml"), "<tallix:gradebook");
    for (const std::string& path : {Path("assessment.xml"), Path("missing.xml")}) {
        (*store_->getSubmissionsMap())[CAtlString(L"submissions.x")] = Parse(Gradebook(""));
        EXPECT_FALSE(store_->initialize(S(path), S(u""))) << path;
        EXPECT_FALSE(store_->getMultiAssessmentXmlDocument()) << path;
        EXPECT_TRUE(store_->getSubmissionsMap()->empty()) << path;
    }
}

// Loading from text follows the same rules as loading from a file: the submissions map is cleared
// on success, and a failed parse leaves no gradebook. The good text goes first, so the first bad
// one has a document to drop.
TEST_F(DataControllerTest, GradebookFromTextReportsWhetherItParsed)
{
    (*store_->getSubmissionsMap())[CAtlString(L"submissions.x")] = Parse(Gradebook(""));
    EXPECT_TRUE(store_->initializePreviouslyRunAssessmentDataFromString(
        S(Gradebook("<tallix:assessment xml:id='a1'/>"))));
    EXPECT_EQ(1, Count(store_->getMultiAssessmentXmlDocument(), "//tallix:assessment[@xml:id='a1']"));
    EXPECT_TRUE(store_->getSubmissionsMap()->empty());

    // A cut-off tag, no text at all, and text without markup each count as a failed parse; empty
    // text is not taken as an empty gradebook.
    for (const char16_t* text : {u"<tallix:gradebook", u"", u"not xml"}) {
        EXPECT_FALSE(store_->initializePreviouslyRunAssessmentDataFromString(S(text)));
        EXPECT_FALSE(store_->getMultiAssessmentXmlDocument());
    }
}

// The order covers three states: no main graph yet, a graph given unparsable bytes, and a graph
// given good bytes. The middle step must add nothing, so the final count of 3 comes from the good
// bytes alone.
TEST_F(DataControllerTest, AddRdfDataNeedsAMainGraphAndParsableBytes)
{
    EXPECT_FALSE(store_->addRdfData(Bytes(RdfFile(kQuestionTriples))));
    store_->setRdfGraph(GraphPtr(new Tallix::RDF::Graph()));
    EXPECT_FALSE(store_->addRdfData(Bytes("<rdf:RDF")));
    EXPECT_TRUE(Statements(store_->getRdfGraph()).empty());
    EXPECT_TRUE(store_->addRdfData(Bytes(RdfFile(kQuestionTriples))));
    EXPECT_EQ(3u, Statements(store_->getRdfGraph()).size());
}

// The three graphs have different subjects and notes, so the statements read back tell which graph
// was written.
TEST_F(DataControllerTest, SerialisingChoosesTempThenSerializeThenMainGraph)
{
    const std::string main = "<rdf:Description rdf:about='urn:folioset:m'><tallix:note>main</tallix:note>"
                             "</rdf:Description>";
    const std::string temp = "<rdf:Description rdf:about='urn:folioset:t'><tallix:note>temp</tallix:note>"
                             "</rdf:Description>";
    const std::string serialize = "<rdf:Description rdf:about='urn:folioset:s'><tallix:note>one page</tallix:note>"
                                  "</rdf:Description>";
    store_->setRdfGraph(GraphOf(main));
    store_->setTempRdfGraph(GraphOf(temp));
    store_->setSerializeGraph(GraphOf(serialize));
    struct Case {
        bool useTemp;
        bool useSerialize;
        std::string expected;
    };
    // The first row settles the order: with both flags set the temp graph wins, so useSerialize
    // matters only when useTemp is false. With neither flag the main graph is written.
    const Case cases[] = {{true, true, temp}, {true, false, temp}, {false, true, serialize}, {false, false, main}};
    for (const Case& c : cases) {
        // The same file name serves all four rows, so from the second row on the write also has to
        // replace an existing file.
        const std::string path = Path("graph.rdf");
        ASSERT_TRUE(store_->serializeGraphToFile(S(path), c.useTemp, c.useSerialize));
        const GraphPtr written =
            Tallix::RDF::Graph::FromFile(S(path), Tallix::RDF::Graph::SerializationFormats::RdfXml);
        EXPECT_EQ(Statements(GraphOf(c.expected)), Statements(written)) << c.useTemp << c.useSerialize;

        // The string form is UTF-16 while Add is given UTF-8, hence the conversion. A fresh graph
        // in each round keeps statements of earlier rows out of the comparison.
        GraphPtr fromText(new Tallix::RDF::Graph());
        ASSERT_TRUE(fromText->Add(Tallix::UTF16to8(store_->serializeGraphToString(c.useTemp, c.useSerialize))));
        EXPECT_EQ(Statements(GraphOf(c.expected)), Statements(fromText));
    }
}

TEST_F(DataControllerTest, SerialisedGraphsBindTheTallixAndDublinCorePrefixes)
{
    store_->setRdfGraph(GraphOf(kQuestionTriples));
    const std::string text = Utf8(store_->serializeGraphToString(false, false));
    // Looks for the exact binding with double quotes around the namespace, so the check depends on
    // the serializer's quoting as well as on the prefix. The file is searched for the prefixes
    // only.
    EXPECT_NE(std::string::npos, text.find("xmlns:tallix=\"" + kTallix + "\"")) << text;
    EXPECT_NE(std::string::npos, text.find("xmlns:dc=\"" + kDublinCore + "\"")) << text;
    ASSERT_TRUE(store_->serializeGraphToFile(S(Path("metadata.rdf")), false, false));
    const std::string file = ReadFile(Path("metadata.rdf"));
    EXPECT_NE(std::string::npos, file.find("xmlns:tallix=")) << file;
    EXPECT_NE(std::string::npos, file.find("xmlns:dc=")) << file;
}

// No graph is set here, so the main, temp and serialize choices each find nothing. The string form
// answers with empty text, the file form with false, and no empty file may be left behind.
TEST_F(DataControllerTest, AnAbsentGraphWritesNothing)
{
    EXPECT_EQ("", Utf8(store_->serializeGraphToString(false, false)));
    EXPECT_EQ("", Utf8(store_->serializeGraphToString(true, false)));
    EXPECT_EQ("", Utf8(store_->serializeGraphToString(false, true)));
    EXPECT_FALSE(store_->serializeGraphToFile(S(Path("none.rdf")), false, false));
    EXPECT_FALSE(store_->serializeRdfGraphToFile(S(Path("none.rdf")), GraphPtr()));
    EXPECT_FALSE(Exists(Path("none.rdf")));
}

// The files used to be opened with truncation and reported written whatever
// happened: a failed write lost the previous file. Now a write that cannot
// complete answers false and leaves the old file whole.
TEST_F(DataControllerTest, AFailedWriteKeepsThePreviousFile)
{
    // The graph and the gradebook are written by different methods, so both are set and the
    // failing paths are tried with each. Without them a false could simply mean that there was
    // nothing to write.
    store_->setRdfGraph(GraphOf(kQuestionTriples));
    store_->setMultiAssessmentXmlDocument(Parse(Gradebook("<tallix:assessment xml:id='a1'/>")));

    // A folder where the file should be, and a file in a missing folder.
    ASSERT_EQ(0, mkdir(Path("taken").c_str(), 0700));
    EXPECT_FALSE(store_->serializeGraphToFile(S(Path("taken")), false, false));
    EXPECT_FALSE(store_->serializeXmlToFile(S(Path("taken"))));
    EXPECT_TRUE(boost::filesystem::is_directory(Path("taken")));
    EXPECT_FALSE(store_->serializeGraphToFile(S(Path("missing/metadata.rdf")), false, false));
    EXPECT_FALSE(store_->serializeXmlToFile(S(Path("missing/assessment.xml"))));
    EXPECT_FALSE(store_->serializeXmlToFile(S(u"")));

    // A folder that cannot be written to keeps the file in it as it was.
    if (geteuid() != 0) {
        // Root is not held back by mode bits, so this part would fail when run as root.
        ASSERT_EQ(0, mkdir(Path("locked").c_str(), 0700));
        WriteFile(Path("locked/metadata.rdf"), "previous");
        // Mode 0500 lets the owner enter the folder but not create, rename or delete entries. The
        // file inside stays writable, so a writer that opened it in place would succeed and break
        // the next two expectations. The folder is locked only after the file is in it.
        ASSERT_EQ(0, chmod(Path("locked").c_str(), 0500));
        EXPECT_FALSE(store_->serializeGraphToFile(S(Path("locked/metadata.rdf")), false, false));
        EXPECT_FALSE(store_->serializeXmlToFile(S(Path("locked/metadata.rdf"))));
        // Write permission comes back so that the folder's content can be deleted later.
        chmod(Path("locked").c_str(), 0700);
        EXPECT_EQ("previous", ReadFile(Path("locked/metadata.rdf")));
    }
    // Written over the old file once complete.
    WriteFile(Path("assessment.xml"), "previous");
    ASSERT_TRUE(store_->serializeXmlToFile(S(Path("assessment.xml"))));
    EXPECT_EQ(1, Count(Parse(ReadFile(Path("assessment.xml"))), "//tallix:assessment[@xml:id='a1']"));
}

// Starts with no gradebook, where the answer is false and no file appears. This differs from a
// gradebook without a root at the end, which counts as written.
TEST_F(DataControllerTest, TheGradebookIsWrittenAsPrettyUtf8WithADeclaration)
{
    EXPECT_FALSE(store_->serializeXmlToFile(S(Path("assessment.xml"))));
    EXPECT_FALSE(Exists(Path("assessment.xml")));

    store_->setMultiAssessmentXmlDocument(
        Parse(Gradebook("<tallix:assessment xml:id='a1'><tallix:questions/></tallix:assessment>")));
    // Set on the document in memory, so the characters outside ASCII are tested on the way out.
    // They take two or three bytes each in UTF-8, and the file is searched for those bytes.
    Tallix::XmlSchema::SetAttribute(Select(store_->getMultiAssessmentXmlDocument(), "//tallix:assessment"),
                                    T(u"tallix:accumulationid"), T(u"Zoë — ½"), Tallix::Namespaces::Defaults);
    ASSERT_TRUE(store_->serializeXmlToFile(S(Path("assessment.xml"))));
    const std::string file = ReadFile(Path("assessment.xml"));
    // Position 0 means that nothing, not even a byte order mark, comes before the declaration.
    EXPECT_EQ(0u, file.find("<?xml version=\"1.0\" encoding=\"UTF-8\"")) << file;
    EXPECT_NE(std::string::npos, file.find("Zoë — ½")) << file;
    // A line break and two spaces show the indentation of the first level below the root.
    EXPECT_NE(std::string::npos, file.find("\n  <tallix:assessment")) << file;
    const XmlDocumentPtr back = Tallix::XmlSchema::DocFromFile(S(Path("assessment.xml")));
    EXPECT_EQ(1, Count(back, "/tallix:gradebook/tallix:assessment[@xml:id='a1']/tallix:questions"));

    // A gradebook without a root is written as an empty file.
    store_->setMultiAssessmentXmlDocument(Tallix::XmlSchema::NewDoc(static_cast<const unsigned short*>(nullptr)));
    ASSERT_TRUE(store_->serializeXmlToFile(S(Path("assessment.xml"))));
    EXPECT_EQ("", ReadFile(Path("assessment.xml")));
}

// Two copies are kept in a row, and the second must push out the first, not be added to it.
TEST_F(DataControllerTest, KeptCopiesAreDeepAndOnlyTheLastIsKept)
{
    const XmlDocumentPtr first = Parse(Gradebook("<tallix:assessment xml:id='first'/>"));
    const XmlDocumentPtr second = Parse(Gradebook("<tallix:assessment xml:id='second'/>"));
    store_->keepACopyOfThisAssessment(first);
    store_->keepACopyOfThisAssessment(second);
    const XmlDocumentPtr kept = store_->getKeepACopyOfThisXmlDocument();
    ASSERT_TRUE(kept);
    EXPECT_NE(second, kept);
    EXPECT_EQ(0, Count(kept, "//tallix:assessment[@xml:id='first']"));
    EXPECT_EQ(1, Count(kept, "/tallix:gradebook/tallix:assessment[@xml:id='second']"));

    // Changing the source after the copy proves the copy is deep: the kept document still says
    // 'second'. The check on the source shows that the change really took place.
    Tallix::XmlSchema::SetAttribute(Select(second, "//tallix:assessment"), T(u"xml:id"), T(u"changed"),
                                    Tallix::Namespaces::Defaults);
    EXPECT_EQ(1, Count(kept, "//tallix:assessment[@xml:id='second']"));
    EXPECT_EQ(1, Count(second, "//tallix:assessment[@xml:id='changed']"));

    // Keeping a document without a root still gives a kept document, only with a null root
    // element. Callers can tell this from having no kept copy at all.
    store_->keepACopyOfThisAssessment(Tallix::XmlSchema::NewDoc(static_cast<const unsigned short*>(nullptr)));
    ASSERT_TRUE(store_->getKeepACopyOfThisXmlDocument());
    EXPECT_EQ(nullptr, Tallix::XmlSchema::DocumentElement(store_->getKeepACopyOfThisXmlDocument()));
}

TEST_F(DataControllerTest, InitializingTheSerializeGraphDiscardsThePreviousOne)
{
    store_->setSerializeGraph(GraphOf(kQuestionTriples));
    // Held until the end so that the old graph stays alive and the new one cannot reuse its
    // address.
    const GraphPtr previous = store_->getSerializeGraph();
    store_->initializeSerializeGraph();
    ASSERT_TRUE(store_->getSerializeGraph());
    EXPECT_NE(previous, store_->getSerializeGraph());
    EXPECT_TRUE(Statements(store_->getSerializeGraph()).empty());
    // Resetting leaves a null pointer, whereas initializing leaves a new empty graph.
    store_->resetSerializeGraph();
    EXPECT_FALSE(store_->getSerializeGraph());
}

} // namespace
