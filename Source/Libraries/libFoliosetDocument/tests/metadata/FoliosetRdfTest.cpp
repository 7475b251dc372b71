// The document's response metadata: its lifecycle and files, the triples
// that question and title pages write, queries, answer and setting changes,
// pasted and kept data, and deleted pages.
#include <functional>
#include <string>
#include <vector>

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include "AssessmentManagerFactory.h"
#include "DocumentFixtures.h"
#include "ICrashRecovery.h"
#include "AssessmentVocabulary.h"
#include "FoliosetRdf.h"
#include "IAssessment.h"
#include "IAssessmentManager.h"
#include "IDataController.h"
#include "IQuestion.h"
#include "PageEditingTestSupport.h"
#include "QuestionAttributes.h"
#include "QuestionPartTestObjects.h"
#include "QuestionUtilities.h"
#include "TallixPageAttr.h"
#include "UndoFSRdf.h"
#include "bytebuffer.h"
#include "rdfgraph.h"

namespace {

using Tallix::StringBuffer;
using Tallix::U16;

std::string Utf8(const StringBuffer& text)
{
    std::string out;
    text.toUTF8String(out);
    return out;
}

// Converts through StringBuffer so that both string types end up in the same UTF-8 form and can be
// compared with plain literals.
std::string Utf8(const CAtlString& text)
{
    return Utf8(StringBuffer(text));
}

// Keeps the list's own order, which the tests of sorted results depend on.
std::vector<std::string> Items(const Tallix::StringList& list)
{
    std::vector<std::string> out;
    for (int i = 0; i < list.Count; ++i)
        out.push_back(Utf8(StringBuffer(list[i])));
    return out;
}

// Counts the triples that match a subject and a predicate, where an empty one is passed as null
// and matches anything; two empty ones count the whole graph. A missing graph gives -1, so it
// cannot be mistaken for a graph without matches, which gives 0.
int Count(const IAssessmentManager::GraphPtr& graph, const StringBuffer& subject, const StringBuffer& predicate)
{
    if (!graph)
        return -1;
    Tallix::RDF::Graph::Triples found;
    return graph->FindTriples(found, subject.isEmpty() ? nullptr : static_cast<const unsigned short*>(subject),
                              Tallix::RDF::Node::Types::Uri,
                              predicate.isEmpty() ? nullptr : static_cast<const unsigned short*>(predicate), nullptr,
                              Tallix::RDF::Node::Types::Literal);
}

// The root element is left open here; Described adds the content and the closing tag.
const char* const kRdfHead = "<rdf:RDF xmlns:rdf='http://www.w3.org/1999/02/22-rdf-syntax-ns#' "
                             "xmlns:dc='http://purl.org/dc/elements/1.1/'>";

// Builds a document that holds exactly one triple, the title of the subject, so a count of 1 after
// loading proves that it arrived. Neither argument is escaped, so they must be free of markup and
// quotes.
std::string Described(const std::string& subject, const std::string& title)
{
    return std::string(kRdfHead) + "<rdf:Description rdf:about='" + subject + "'><dc:title>" + title +
           "</dc:title></rdf:Description></rdf:RDF>";
}

// Holds one page and a response metadata object over a store of its own. A test sets the page
// kind, places question and choice objects, and calls AddPage to turn them into triples; it then
// compares the two sides, the store through Answer and Points, the page object through Correct and
// AttributePoints. Nothing reaches the store before AddPage, or another call on rdf, is made.
class FoliosetRdfTest : public PageEditingTest
{
protected:
    FoliosetRdfTest()
    {
        // Records each metadata notice as one line of kind, identifier, old list and new list, for
        // example "1 <guid> [annotation.c1] [annotation.c2]", so a test can compare whole notices
        // and their number.
        document.GetNotifier()->FSRdfUpdated.addEventListener(
            [this](int kind, const unsigned short* const& uri, const Tallix::StringList& before,
                   const Tallix::StringList& after) {
                heard.push_back(std::to_string(kind) + " " + Utf8(StringBuffer(uri)) + " [" + Joined(before) +
                                "] [" + Joined(after) + "]");
            },
            ListenerPriority::Normal);
    }

    // An empty list gives an empty string, which shows up as [] in the recorded notices.
    static std::string Joined(const Tallix::StringList& list)
    {
        std::string out;
        for (const std::string& item : Items(list))
            out += (out.empty() ? "" : ",") + item;
        return out;
    }

    // A question part that keeps its question XML, GUID and choice value.
    CComPtr<CMadePart> Part(int type, const std::string& xml, const std::string& guid = std::string(),
                            const std::string& value = std::string())
    {
        CComPtr<CMadePart> part;
        // Attach takes over the new pointer without adding a reference, which an assignment to the
        // smart pointer would do.
        part.Attach(new CMadePart(ANNOTATION_TYPE(type), RectF(0, 0, 10, 10), false));
        CStringAProp text(PROPID_QUESTIONXML);
        text.m_value = xml.c_str();
        part->PutProperty(text);
        // An empty GUID or value leaves the property off the part altogether, rather than storing
        // an empty one. Choice(1, "annotation.c1", "") therefore makes a choice that has no value
        // yet.
        if (!guid.empty()) {
            CStringProp id(PROPID_GUID);
            id.m_value = CAtlString(guid.c_str());
            part->PutProperty(id);
        }
        if (!value.empty()) {
            CStringAProp choiceValue(106);
            choiceValue.m_value = value.c_str();
            part->PutProperty(choiceValue);
        }
        // A second reference, held by the fixture, keeps the part alive when a test ignores the
        // returned pointer, as many calls to Choice do.
        objects.push_back(CComPtr<CPageObject>(part.p));
        return part;
    }
    // The correct text is written as the question object keeps it: labels such as "2" or "1 3" for
    // choice and selection, the answer itself for the other formats. The store keeps choice values
    // instead, so "2" on the object corresponds to "v2" in the store.
    CComPtr<CMadePart> Question(const std::string& format, const std::string& correct,
                                const std::string& points = "2")
    {
        CComPtr<CMadePart> question =
            Part(14, "<questiontext format='" + format + "' labelstyle='upper-alpha' correct='" + correct +
                         "' points='" + points + "' tags='t' explanation='why' mathgradingoption=''/>");
        PlaceObject(question);
        return question;
    }
    // The label ties the choice to the question's correct text, the GUID becomes part of the
    // choice's subject in the graph, and the value is what the store records as the answer.
    CComPtr<CMadePart> Choice(int label, const std::string& guid, const std::string& value, int type = 21)
    {
        CComPtr<CMadePart> choice = Part(type, "<choicetext label='" + std::to_string(label) + "'/>", guid, value);
        PlaceObject(choice);
        return choice;
    }
    // Changes only the page attribute. It has to be set before AddPage, which writes question or
    // title triples according to it.
    void Kind(int kind) { model->GetTallixPageAttr()->m_nKind = kind; }
    boost::shared_ptr<INotePageModel> Page() { return model; }
    boost::shared_ptr<INotePageController> Controller() { return controller; }
    // Urn and Guid name the same page in two forms. The calls under test differ in which form they
    // accept, so the choice between the two matters in each test.
    CAtlString Urn() { return model->GetPageUrn(); }
    StringBuffer Guid() { return StringBuffer(model->getPageGuid()); }
    std::string Answer() { return Utf8(rdf.getAnswerValueFromMasterGraph(Urn(), L"<none>")); }
    std::string Points() { return Utf8(rdf.getPointsFromMasterGraph(StringBuffer(Urn()), U16(u"<none>"))); }
    // Reads the question object on the page, not the store, and gives labels where Answer gives
    // choice values.
    std::string Correct(CMadePart* question)
    {
        boost::shared_ptr<CQuestionAttributes> attributes(new CQuestionAttributes());
        CQuestionUtilities::GetQuestionAttributes(question, attributes);
        return Utf8(attributes->correct);
    }
    std::string AttributePoints(CMadePart* question)
    {
        boost::shared_ptr<CQuestionAttributes> attributes(new CQuestionAttributes());
        CQuestionUtilities::GetQuestionAttributes(question, attributes);
        return attributes->points.GetString();
    }
    // Looks the question up under the current assessment GUID and uses the assessment found
    // without a check, so the page must have been written first and the GUID not reset since.
    boost::shared_ptr<IQuestion> StoredQuestion()
    {
        return manager->getAssessment(StringBuffer(rdf.getAssessmentGuid()))->getQuestion(Guid());
    }
    // The first flag is false to write into the main graph; true would send the triples to the
    // temp graph.
    void AddPage() { rdf.addPageRdf(Page(), Controller(), false, false); }
    // The file is closed when the local QFile goes out of scope, so the contents are on disk
    // before the caller uses the path. The temporary folder is removed together with the fixture.
    std::string File(const std::string& name, const std::string& contents)
    {
        const QString path = folder.path() + "/" + QString::fromStdString(name);
        QFile file(path);
        EXPECT_TRUE(file.open(QIODevice::WriteOnly));
        file.write(contents.c_str());
        return path.toStdString();
    }

    // Must stay declared ahead of rdf, whose initialiser takes it: members are initialised in
    // declaration order.
    boost::shared_ptr<IAssessmentManager> manager = AssessmentManagerFactory::createAssessmentManager();
    CFoliosetRdf rdf{document.GetNotifier(), manager};
    std::vector<std::string> heard;
    QTemporaryDir folder;
};

// ---- The object, its maps, helpers and files --------------------------------

TEST_F(FoliosetRdfTest, ANewObjectGivesTheStoreEmptyGraphsAndANewAssessment)
{
    for (const IAssessmentManager::GraphPtr& graph :
         {manager->GetRdfGraph(), manager->GetTempRdfGraph(), manager->GetClipboardRdfGraph()}) {
        // The graph has to exist for the count below to be 0; Count would give -1 for a missing
        // one.
        ASSERT_TRUE(graph);
        EXPECT_EQ(Count(graph, StringBuffer(), StringBuffer()), 0);
    }
    // Unlike the other three, the kept copy is absent, not empty, until a file has been kept.
    EXPECT_FALSE(manager->GetKeepACopyRdfGraph());
    const std::string guid = Utf8(rdf.getAssessmentGuid());
    EXPECT_EQ(guid.substr(0, 11), "assessment.");
    // The prefix "assessment." has 11 characters and the generated part 25, which makes 36 in
    // total.
    EXPECT_EQ(guid.size(), 11u + 25u);
    EXPECT_FALSE(rdf.isDirty());
    EXPECT_TRUE(rdf.getFrontMatterUrn().isEmpty());
    rdf.resetAssessmentGuid();
    EXPECT_NE(Utf8(rdf.getAssessmentGuid()), guid);
}

TEST_F(FoliosetRdfTest, AssigningCopiesIdentityAndMapsButKeepsTheTargetsStore)
{
    rdf.fillMapWithPageResourceId(L"old-page", L"page.a");
    // The map is keyed by the second argument, the new id, and holds the old one. A second call
    // with the same new id replaces the entry, so "older-page" wins and the size stays 1.
    rdf.fillMapWithPageResourceId(L"older-page", L"page.a");
    EXPECT_EQ(Utf8(rdf.pageResourceMap().at(StringBuffer("page.a"))), "older-page");
    // Self-assignment must leave the entry in place; an assignment that cleared its maps before
    // copying would lose it.
    rdf = rdf;
    EXPECT_EQ(rdf.pageResourceMap().size(), 1u);

    boost::shared_ptr<IAssessmentManager> otherStore = AssessmentManagerFactory::createAssessmentManager();
    // Built without a notifier and over a different store, so it shows afterwards which parts were
    // copied and which stayed with the target.
    CFoliosetRdf other(nullptr, otherStore);
    other.fillMapWithAnnotationResourceId(L"old-choice", L"choice.b");
    other.setFrontMatterUrn(L"urn:folioset:page:title");
    other.setDirty();
    const IAssessmentManager::GraphPtr ownGraph = manager->GetRdfGraph();
    rdf = other;
    // The map is replaced, not merged: other has no page entries, so the entry for page.a is gone.
    EXPECT_TRUE(rdf.pageResourceMap().empty());
    EXPECT_EQ(Utf8(rdf.annotationResourceMap().at(StringBuffer("choice.b"))), "old-choice");
    EXPECT_EQ(Utf8(rdf.getAssessmentGuid()), Utf8(other.getAssessmentGuid()));
    EXPECT_EQ(Utf8(rdf.getFrontMatterUrn()), "urn:folioset:page:title");
    EXPECT_TRUE(rdf.isDirty());
    // The store and its graph still belong to the target. Only the identity, the maps, the front
    // matter and the dirty flag came across.
    EXPECT_EQ(rdf.m_pAssessmentManager, manager);
    EXPECT_EQ(manager->GetRdfGraph(), ownGraph);
    rdf.mapClean();
    EXPECT_TRUE(rdf.annotationResourceMap().empty());
}

TEST_F(FoliosetRdfTest, SplitStringTrimsDropsEmptyPartsAndSortsTheWholeList)
{
    Tallix::StringList out;
    out.Add(U16(u"c0"));
    // "b, a ,,c" splits into "b", " a ", "" and "c"; trimmed and without the empty part that makes
    // three. The result counts just the parts added, while the sort also covers "c0", which was in
    // the list before.
    EXPECT_EQ(CFoliosetRdf::splitString(U16(u"b, a ,,c"), out, U16(u",")), 3);
    EXPECT_EQ(Items(out), (std::vector<std::string>{"a", "b", "c", "c0"}));
    Tallix::StringList none;
    // Splitting blanks on a blank yields nothing but empty parts, which are dropped, so the count
    // is 0.
    EXPECT_EQ(CFoliosetRdf::splitString(U16(u"  "), none, U16(u" ")), 0);
}

TEST_F(FoliosetRdfTest, CorrectChoicesGiveOneIntegerPerSpaceSeparatedPart)
{
    // Every part between two spaces gives a number, and a part that is empty or not a number gives
    // 0. So "1  3" with two spaces becomes 1, 0, 3, where splitString would drop the empty part.
    const struct {
        const wchar_t* text;
        std::vector<int> expected;
    } cases[] = {
        {L"1 3", {1, 3}},
        {L"2", {2}},
        {L"1  3", {1, 0, 3}},
        {L"x", {0}},
        // More parts than a question has choices: the list grows with them.
        {L"1 2 3 4 5 6 7 8 9 10 11 12", {1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12}},
    };
    for (const auto& c : cases) {
        std::vector<int> out;
        getCorrectChoice(c.text, out);
        EXPECT_EQ(out, c.expected) << Utf8(CAtlString(c.text));
    }
}

TEST_F(FoliosetRdfTest, TheMainGraphIsWrittenAndReadBackWithoutTouchingTheDirtyFlag)
{
    ASSERT_TRUE(manager->GetRdfGraph()->Add(Tallix::UTF16to8(StringBuffer(Described("urn:x:p1", "one").c_str()))));
    const std::string path = folder.path().toStdString() + "/metadata.rdf";
    EXPECT_TRUE(rdf.serializeRdfToFile(CAtlString(path.c_str())));
    // Saving neither raises a clean flag nor, as the second save shows, lowers a raised one.
    // Unsaved recovery work therefore stays marked when the document is saved.
    EXPECT_FALSE(rdf.isDirty());
    rdf.setDirty();
    EXPECT_TRUE(rdf.serializeRdfToFile(CAtlString(path.c_str())));
    EXPECT_TRUE(rdf.isDirty());
    EXPECT_NE(Utf8(rdf.serializeMasterRdfToString()).find("urn:x:p1"), std::string::npos);

    boost::shared_ptr<IAssessmentManager> otherStore = AssessmentManagerFactory::createAssessmentManager();
    // A store of its own makes sure that the triple found below was read from the file and not
    // from a graph shared with rdf.
    CFoliosetRdf opened(nullptr, otherStore);
    EXPECT_TRUE(opened.loadGraphFromFile(CAtlString(path.c_str())));
    EXPECT_EQ(Count(opened.GetRdfGraph(), StringBuffer("urn:x:p1"), StringBuffer()), 1);
    EXPECT_FALSE(opened.isDirty());

    // An unreadable or malformed file is reported and leaves an empty graph.
    for (const std::string& bad : {File("bad.rdf", "<rdf:RDF"), folder.path().toStdString() + "/missing.rdf"}) {
        EXPECT_FALSE(opened.loadGraphFromFile(CAtlString(bad.c_str()))) << bad;
        ASSERT_TRUE(opened.GetRdfGraph()) << bad;
        // The earlier load had left one triple here, so 0 shows that a failed load also discards
        // the previous contents. The graph itself must still exist, as callers go on using it.
        EXPECT_EQ(Count(opened.GetRdfGraph(), StringBuffer(), StringBuffer()), 0) << bad;
    }
    // The parent directories do not exist, so the write has to fail and say so.
    EXPECT_FALSE(rdf.serializeRdfToFile(CAtlString((folder.path() + "/no/such/dir/m.rdf").toStdWString().c_str())));
}

TEST_F(FoliosetRdfTest, AddingAFileMarksDirtyOnlyWhenTriplesCame)
{
    EXPECT_FALSE(rdf.add(CAtlString((folder.path() + "/missing.rdf").toStdWString().c_str())));
    // A failed add returns false and leaves the flag clean, so nothing is written to the recovery
    // copy on its account.
    EXPECT_FALSE(rdf.add(CAtlString(File("bad.rdf", "<rdf:RDF").c_str())));
    EXPECT_FALSE(rdf.isDirty());
    EXPECT_TRUE(rdf.add(CAtlString(File("good.rdf", Described("urn:x:p2", "two")).c_str())));
    EXPECT_TRUE(rdf.isDirty());
    EXPECT_EQ(Count(manager->GetRdfGraph(), StringBuffer("urn:x:p2"), StringBuffer()), 1);
}

// ---- Question pages -----------------------------------------------------------

TEST_F(FoliosetRdfTest, EachFormatWritesItsAnswerAndPoints)
{
    // For choice and selection, the labels in correct are turned into choice values: "1 3" gives
    // "v1 v3". "abc" names no choice, so the stored answer is empty but the points stay. The
    // numeric format is stored as "decimal", and a format that is not supported gets no answer and
    // 0 points.
    const struct {
        const char* format;
        const char* correct;
        const char* storedFormat;
        const char* answer;
        const char* points;
    } cases[] = {
        {"choice", "2", "choice", "v2", "2"},
        {"choice", "abc", "choice", "", "2"},
        {"selection", "1 3", "selection", "v1 v3", "2"},
        {"numeric", "4.5", "decimal", "4.5", "2"},
        {"fraction", "1/2", "fraction", "1/2", "2"},
        {"short-answer", "cat", "short-answer", "cat", "2"},
        {"math", "x+1", "math", "x+1", "2"},
        {"opinion", "", "unsupported", "<none>", "0"},
    };
    for (const auto& c : cases) {
        // A new model for each case brings a page GUID of its own, so the triples written by
        // earlier cases stay in the graph without answering this case's queries.
        model.reset(new CNotePageModel(&document, L"page0.svg", L"Page 1"));
        controller.reset(new CNotePageController(&document, model));
        Kind(CTallixPageAttr::QuestionPage);
        CComPtr<CMadePart> question = Question(c.format, c.correct);
        Choice(1, "annotation.c1", "v1");
        Choice(2, "annotation.c2", "v2");
        Choice(3, "annotation.c3", "v3");
        // Cleared so that the dirty check below belongs to this case and not to the one before.
        rdf.clearDirty();
        AddPage();
        EXPECT_TRUE(rdf.isDirty()) << c.format;
        EXPECT_TRUE(rdf.isQuestionPage(model->getPageGuid(), false)) << c.format;
        EXPECT_EQ(Utf8(rdf.getQuestionFormat(Urn())), c.storedFormat) << c.format << " " << c.correct;
        EXPECT_EQ(Answer(), c.answer) << c.format << " " << c.correct;
        EXPECT_EQ(Points(), c.points) << c.format << " " << c.correct;
        // The cases share their choice GUIDs and one graph, so a count of 1 also shows that
        // writing a further page does not double a choice's value.
        EXPECT_EQ(Count(manager->GetRdfGraph(), FOLIOSET_URN + StringBuffer("annotation.c2"), RDF_PREDICATE_QUESTIONCHOICEVALUE),
                  1)
            << c.format;
        // The question object gets its attributes back through the controller.
        EXPECT_EQ(AttributePoints(question), c.points) << c.format << " " << c.correct;
    }
}

TEST_F(FoliosetRdfTest, ChoicesWithoutAValueGetANewOneAndAPageIsWrittenOnce)
{
    Kind(CTallixPageAttr::QuestionPage);
    Question("choice", "1");
    // With an empty value the choice has no value property, which makes AddPage generate one.
    CComPtr<CMadePart> fresh = Choice(1, "annotation.c1", "");
    CComPtr<CMadePart> stored = Choice(2, "annotation.c2", "mine");
    AddPage();
    const std::string made = fresh->Narrow(106).GetString();
    EXPECT_EQ(made.size(), 25u);
    // The generated value must be the same in both places: written back to the choice object and
    // used as the stored answer. Otherwise the answer would match no choice.
    EXPECT_EQ(Answer(), made);
    EXPECT_EQ(Utf8(rdf.getQuestionFormat(Urn())), "choice");
    EXPECT_EQ(stored->Narrow(106), "mine");
    // Written again, the page keeps one set of triples.
    AddPage();
    EXPECT_EQ(Count(manager->GetRdfGraph(), FOLIOSET_URN + StringBuffer("annotation.c1"), RDF_PREDICATE_QUESTIONCHOICEVALUE), 1);
    // The second write finds a value on the choice object and keeps it. A newly generated one
    // would break responses that refer to the first.
    EXPECT_EQ(Answer(), made);
}

TEST_F(FoliosetRdfTest, AnswerBoxesAndSymbolChoicesAreWrittenToo)
{
    Kind(CTallixPageAttr::QuestionPage);
    Question("choice", "1");
    // Type 28 replaces the default choice type, and it is this that gives the question the
    // "ResponseKivo" configuration.
    Choice(1, "annotation.c1", "v1", 28);
    Choice(2, "annotation.c2", "v2", 28);
    AddPage();
    EXPECT_EQ(Utf8(rdf.getQuestionConfiguration(Urn(), false)), "ResponseKivo");

    model.reset(new CNotePageModel(&document, L"page1.svg", L"Page 2"));
    controller.reset(new CNotePageController(&document, model));
    Kind(CTallixPageAttr::QuestionPage);
    Question("numeric", "7");
    // The answer box is no choice: it has no label and no value. It still gets an assessment role
    // of its own, while the question's configuration stays empty.
    PlaceObject(Part(26, "<choicetext/>", "box1"));
    AddPage();
    EXPECT_EQ(Count(manager->GetRdfGraph(), FOLIOSET_URN + StringBuffer("box1"), RDF_PREDICATE_ASSESSMENTROLE), 1);
    EXPECT_TRUE(Utf8(rdf.getQuestionConfiguration(Urn(), false)).empty());
}

TEST_F(FoliosetRdfTest, APageWithoutAQuestionObjectOnlyLosesItsOldTriples)
{
    Kind(CTallixPageAttr::QuestionPage);
    Question("choice", "1");
    Choice(1, "annotation.c1", "v1");
    AddPage();
    ASSERT_TRUE(rdf.isQuestionPage(model->getPageGuid(), false));
    // The same page without its question object.
    boost::shared_ptr<CNotePageModel> bare(new CNotePageModel(&document, L"page0.svg", L"Page 1"));
    // Taking over the first page's GUID makes the store treat this as the same page, now without
    // its question object.
    EXPECT_TRUE(bare->setNewPageGuid(model->getPageGuid()));
    bare->GetTallixPageAttr()->m_nKind = CTallixPageAttr::QuestionPage;
    // The page's old triples are removed before anything is written. As no question object is
    // found, nothing takes their place. No controller is needed for this.
    rdf.addPageRdf(bare, boost::shared_ptr<INotePageController>(), false, false);
    EXPECT_FALSE(rdf.isQuestionPage(model->getPageGuid(), false));
    EXPECT_EQ(Answer(), "<none>");
}

TEST_F(FoliosetRdfTest, OnePagesTriplesAloneLeaveTheMainGraphAsItWas)
{
    Kind(CTallixPageAttr::QuestionPage);
    Question("choice", "2");
    Choice(1, "annotation.c1", "v1");
    Choice(2, "annotation.c2", "v2");
    AddPage();
    // The whole graph is counted, so a triple left behind by the export would show even under an
    // unrelated subject.
    const int before = Count(manager->GetRdfGraph(), StringBuffer(), StringBuffer());
    boost::shared_ptr<INotePageController> pageController = Controller();
    const std::string text = Utf8(rdf.serializePageRdfToString(Page(), pageController));
    EXPECT_NE(text.find("v2"), std::string::npos);
    EXPECT_EQ(Count(manager->GetRdfGraph(), StringBuffer(), StringBuffer()), before);
    // The export works in a separate graph of the store, which must be released again afterwards.
    EXPECT_FALSE(manager->GetSerializeGraph());

    const std::string path = folder.path().toStdString() + "/page.rdf";
    EXPECT_TRUE(rdf.serializePageRdfToFile(Page(), pageController, CAtlString(path.c_str())));
    // Parsed back from the file to show that it is complete RDF/XML holding the choice value
    // exactly once.
    Tallix::RDF::Graph::GraphPtr read =
        Tallix::RDF::Graph::FromFile(StringBuffer(path.c_str()), Tallix::RDF::Graph::SerializationFormats::RdfXml);
    ASSERT_TRUE(read);
    EXPECT_EQ(Count(read, FOLIOSET_URN + StringBuffer("annotation.c2"), RDF_PREDICATE_QUESTIONCHOICEVALUE), 1);

    // An ordinary page gives an empty graph's text and changes nothing.
    Kind(CTallixPageAttr::OrdinaryPage);
    // AddPage had raised the flag. It is cleared to show that exporting an ordinary page does not
    // raise it again.
    rdf.clearDirty();
    const std::string empty = Utf8(rdf.serializePageRdfToString(Page(), pageController));
    EXPECT_EQ(empty.find("v2"), std::string::npos);
    EXPECT_FALSE(rdf.isDirty());
    EXPECT_EQ(Count(manager->GetRdfGraph(), StringBuffer(), StringBuffer()), before);
}

// ---- Title pages and assessments ----------------------------------------------

TEST_F(FoliosetRdfTest, TitlePagesWriteTheirSettingsWithDefaults)
{
    Kind(CTallixPageAttr::QuizCoverPage);
    CTallixPageAttr* attributes = model->GetTallixPageAttr();
    // The settings object has to be created before it can be filled. Only the title and subject
    // are set, which leaves the rest to the defaults.
    attributes->m_pTitlePage.reset(new CTallixPageAttr::STitlePage());
    attributes->m_pTitlePage->m_strTitle = L"Fractions";
    attributes->m_pTitlePage->m_strSubject = L"Maths";
    AddPage();
    EXPECT_TRUE(rdf.isDirty());
    EXPECT_TRUE(rdf.isTitlePage(model->getPageGuid(), false));
    EXPECT_EQ(Utf8(rdf.getFrontMatterUrn()), Utf8(Urn()));
    EXPECT_EQ(Utf8(rdf.getAssessmentInfoFromMasterGraph(ASSESSMENT_TITLE, StringBuffer(Urn()), U16(u"-"), false)),
              "Fractions");
    EXPECT_EQ(Utf8(rdf.getAssessmentInfoFromMasterGraph(ASSESSMENT_SUBJECT, StringBuffer(Urn()), U16(u"-"), false)),
              "Maths");
    // The query default is "-", so "true" must come from a stored triple: AddPage writes defaults
    // for settings that the page leaves open.
    EXPECT_EQ(Utf8(rdf.getAssessmentInfoFromMasterGraph(ASSESSMENT_REMEMBERNAMES, StringBuffer(Urn()), U16(u"-"),
                                                        false)),
              "true");
    EXPECT_EQ(rdf.getAssessmentInfoFromMasterGraph(ASSESSMENT_FEEDBACK, StringBuffer(Urn()), U16(u"-"), false),
              FB_AFTERASSESSMENT);
    // Without the prefix the default comes back and the store is not asked.
    EXPECT_EQ(Utf8(rdf.getAssessmentInfoFromMasterGraph(0, model->getPageGuid(), L"plain", false)), "plain");
    EXPECT_EQ(Utf8(rdf.getAssessmentInfoFromMasterGraph(0, CAtlString(), L"plain", false)), "plain");

    // Works because AddPage has made this page the front matter, whose URN carries the document's
    // prefix.
    EXPECT_TRUE(rdf.addAssessmentRdf());
    const std::string activation = Utf8(rdf.rdfForAssessmentActivation());
    EXPECT_NE(activation.find(Utf8(rdf.getAssessmentGuid())), std::string::npos);
}

TEST_F(FoliosetRdfTest, TitlePageWritersRefuseAUrnWithoutThePrefix)
{
    boost::shared_ptr<CNotePageModel> page(new CNotePageModel(&document, L"page3.svg", L"Page"));
    // The URN has a foreign prefix, so addAssessmentRdf must refuse it rather than write triples
    // under a subject outside the document.
    rdf.setFrontMatterUrn(L"urn:other:title");
    EXPECT_FALSE(rdf.addAssessmentRdf());
    // A copied title page goes to the temp graph, leaving the flag alone.
    page->GetTallixPageAttr()->m_nKind = CTallixPageAttr::QuizCoverPage;
    // The triples land in the temp graph under the page's own URN. The main graph is left alone,
    // hence the clean flag and the false answer of isTitlePage.
    EXPECT_TRUE(rdf.addAccumulationAssessmentTitlePage(page, U16(u"All runs"), U16(u"quiz")));
    EXPECT_FALSE(rdf.isDirty());
    EXPECT_GT(Count(manager->GetTempRdfGraph(), FOLIOSET_URN + StringBuffer(page->getPageGuid()), StringBuffer()), 0);
    EXPECT_FALSE(rdf.isTitlePage(page->getPageGuid(), false));
}

// ---- Queries ------------------------------------------------------------------

TEST_F(FoliosetRdfTest, QueriesTakeTheIdentifierByTheirOwnRule)
{
    Kind(CTallixPageAttr::QuestionPage);
    Question("numeric", "3");
    AddPage();
    const CAtlString guid = model->getPageGuid();
    // The format asks only for a document URN; the numeric test takes any text.
    EXPECT_TRUE(Utf8(rdf.getQuestionFormat(guid)).empty());
    // The stored format "decimal" is found from the bare GUID here, where getQuestionFormat just
    // above gives an empty text for the same argument.
    EXPECT_TRUE(rdf.isNumericQuestion(StringBuffer(guid)));
    EXPECT_FALSE(rdf.isShortAnswerQuestion(StringBuffer(guid)));
    EXPECT_EQ(Utf8(rdf.getAnswerValueFromMasterGraph(guid, L"d")), "3");
    // A text longer than an identifier must be a document URN.
    const CAtlString longText = CAtlString(L"x") + CAtlString(L'y', 30);
    EXPECT_EQ(Utf8(rdf.getAnswerValueFromMasterGraph(longText, L"d")), "d");
    // A question without choices counts its single typed answer as 1.
    EXPECT_EQ(rdf.getNumberOfAnswers(Urn()), 1);
    EXPECT_EQ(Utf8(rdf.getAssessmentRole(StringBuffer(Urn()))), Utf8(AR_QUESTION));
}

TEST_F(FoliosetRdfTest, NumberOfAnswersCountsTheStoredChoiceValues)
{
    Kind(CTallixPageAttr::QuestionPage);
    Question("selection", "1 2");
    Choice(1, "annotation.c1", "v1");
    Choice(2, "annotation.c2", "v2");
    AddPage();
    EXPECT_EQ(rdf.getNumberOfAnswers(Urn()), 2);
    // The parts are looked up in sorted order.
    EXPECT_EQ(Items(rdf.fromChoiceValueToAnnotationList(U16(u"v2 v1"), false)),
              (std::vector<std::string>{"annotation.c1", "annotation.c2"}));
    // With the flag set and no kept copy loaded, nothing can be looked up, and the text comes back
    // whole as one entry instead of being split.
    EXPECT_EQ(Items(rdf.fromChoiceValueToAnnotationList(U16(u"v2 v1"), true)), (std::vector<std::string>{"v2 v1"}));
    EXPECT_FALSE(rdf.isOpinionQuestion(Guid()));
}

TEST_F(FoliosetRdfTest, KeptPagesAreFoundThroughTheIdentifierMaps)
{
    // The kept copy is written by a store of its own, as the other file was.
    boost::shared_ptr<IAssessmentManager> otherStore = AssessmentManagerFactory::createAssessmentManager();
    CFoliosetRdf other(nullptr, otherStore);
    boost::shared_ptr<CNotePageModel> oldPage(new CNotePageModel(&document, L"page9.svg", L"Old"));
    EXPECT_TRUE(oldPage->setNewPageGuid(L"page.old"));
    oldPage->GetTallixPageAttr()->m_nKind = CTallixPageAttr::QuizCoverPage;
    // A title page can be written without a controller, as it has no question object to update.
    other.addPageRdf(oldPage, boost::shared_ptr<INotePageController>(), false, false);
    const std::string path = folder.path().toStdString() + "/kept.rdf";
    ASSERT_TRUE(other.serializeRdfToFile(CAtlString(path.c_str())));

    rdf.keepACopyOfThisRdf(CAtlString(path.c_str()), false);
    ASSERT_TRUE(manager->GetKeepACopyRdfGraph());
    // The flag true asks the kept copy. It holds the page as "page.old", so the new id is not
    // found before the map links the two.
    EXPECT_FALSE(rdf.isTitlePage(L"page.new", true));
    // A page without an entry is asked for as the empty id, which leaves one.
    EXPECT_EQ(rdf.pageResourceMap().count(StringBuffer("page.new")), 1u);
    // Links the old id to the new one. A question about "page.new" is now asked in the kept copy
    // as "page.old".
    rdf.fillMapWithPageResourceId(L"page.old", L"page.new");
    EXPECT_TRUE(rdf.isTitlePage(L"page.new", true));
    // The main graph was never given this page, so both ids stay unknown there.
    EXPECT_FALSE(rdf.isTitlePage(L"page.new", false));
    EXPECT_FALSE(rdf.isTitlePage(L"page.old", false));

    // An unreadable file drops the kept copy; appending to none starts one.
    rdf.keepACopyOfThisRdf(CAtlString((folder.path() + "/missing.rdf").toStdWString().c_str()), false);
    EXPECT_FALSE(manager->GetKeepACopyRdfGraph());
    rdf.keepACopyOfThisRdf(CAtlString(path.c_str()), true);
    ASSERT_TRUE(manager->GetKeepACopyRdfGraph());
    rdf.keepACopyOfThisRdf(CAtlString(File("more.rdf", Described("urn:x:more", "m")).c_str()), true);
    EXPECT_EQ(Count(manager->GetKeepACopyRdfGraph(), StringBuffer("urn:x:more"), StringBuffer()), 1);
    // The page from the first file is still found, so the second file was merged into the kept
    // copy and did not replace it.
    EXPECT_TRUE(rdf.isTitlePage(L"page.new", true));
}

// ---- Changing answers and settings -------------------------------------------

TEST_F(FoliosetRdfTest, ChoiceAnswersChangeInStoreAndObjectAndReachTheNotifier)
{
    Kind(CTallixPageAttr::QuestionPage);
    CComPtr<CMadePart> question = Question("choice", "1");
    Choice(1, "annotation.c1", "v1");
    Choice(2, "annotation.c2", "v2");
    AddPage();
    rdf.clearDirty();
    const ANNOTATION_ID id = PageObjects::IdOf(question);

    Tallix::StringList second;
    second.Add(U16(u"annotation.c2"));
    // No choice has this GUID. It adds nothing to the stored answer, which is just "v2", yet it
    // still appears in the list passed to the notifier.
    second.Add(U16(u"unknown"));
    rdf.updateAnswerChoiceValue(Guid(), Page(), Controller(), boost::shared_ptr<CQuestionAttributes>(), id, second,
                                false);
    EXPECT_EQ(Answer(), "v2");
    // The same change shows as label "2" on the object and as value "v2" in the store; both have
    // to move together.
    EXPECT_EQ(Correct(question), "2");
    EXPECT_EQ(Points(), "2");
    EXPECT_TRUE(rdf.isDirty());
    ASSERT_EQ(heard.size(), 1u);
    EXPECT_EQ(heard[0], "1 " + Utf8(Guid()) + " [annotation.c1] [annotation.c2,unknown]");

    // No answer at all: the question is worth nothing.
    Tallix::StringList none;
    // An empty list is a real change: it clears the correct text and sets the points to 0 in store
    // and object.
    rdf.updateAnswerChoiceValue(Guid(), Page(), Controller(), boost::shared_ptr<CQuestionAttributes>(), id, none,
                                false);
    EXPECT_EQ(Correct(question), "");
    EXPECT_EQ(Points(), "0");
    EXPECT_EQ(AttributePoints(question), "0");
    ASSERT_EQ(heard.size(), 2u);
    EXPECT_EQ(heard[1], "1 " + Utf8(Guid()) + " [annotation.c2] []");

    // Answered again after having none: one point.
    Tallix::StringList first;
    first.Add(U16(u"annotation.c1"));
    rdf.updateAnswerChoiceValue(Guid(), Page(), Controller(), boost::shared_ptr<CQuestionAttributes>(), id, first,
                                false);
    EXPECT_EQ(Answer(), "v1");
    // The original 2 points were lost when the answer was cleared. A question that gets its first
    // answer again starts at 1.
    EXPECT_EQ(Points(), "1");
}

// A document whose response metadata is the test's and whose page list
// finds the test's page by its GUID, as the undo records look pages up.
class CGuidPageList : public CFakePageListModel
{
public:
    // Compares with the page's GUID at the time of the call, so a page that was given a new GUID
    // is found under the new one and no longer under the old.
    boost::shared_ptr<INotePageModel> GetPageFromGuid(const CAtlString& guid) override
    {
        return page && page->getPageGuid() == guid ? page : boost::shared_ptr<INotePageModel>();
    }
    boost::shared_ptr<INotePageModel> page;
};

// Gives each page's own controller under that page's id, and none under
// any other id.
class CControllersById : public CFakePageListController
{
public:
    boost::shared_ptr<INotePageController> GetPageController(PAGE_ID page) override
    {
        // Noted before the lookup, so a request for an unknown page is recorded too and a test can
        // tell exactly which pages were asked for.
        requested.push_back(page);
        const auto found = controllers.find(page.GetString());
        return found == controllers.end() ? boost::shared_ptr<INotePageController>() : found->second;
    }
    std::map<std::wstring, boost::shared_ptr<INotePageController>> controllers;
};

// Stands in for the document that undo records and page controllers work on. Its overrides lead
// them to the test's metadata object, page list and controllers instead of the ones a document
// sets up itself. The metadata pointer must be set, and a page held, before a record uses it.
class CResponseDocument : public CTestDocument
{
public:
    boost::shared_ptr<IFoliosetRdf> GetRdf() override { return metadata; }
    boost::shared_ptr<IPageListModel> GetPageListModel() override { return guidPages; }
    boost::shared_ptr<IPageListController> GetPageListController() override { return pageControllers; }
    // The page listed under its id, its controller with it.
    void Hold(const boost::shared_ptr<CNotePageModel>& model, const boost::shared_ptr<INotePageController>& controller)
    {
        const std::wstring id = model->GetUniquePageID().GetString();
        // The lookup by GUID knows one page, the last one held, while the lists by id below gain
        // an entry for each page.
        guidPages->page = model;
        guidPages->pages[id] = model;
        guidPages->order.push_back(id);
        pageControllers->controllers[id] = controller;
    }
    boost::shared_ptr<IFoliosetRdf> metadata;
    boost::shared_ptr<CGuidPageList> guidPages{new CGuidPageList()};
    boost::shared_ptr<CControllersById> pageControllers{new CControllersById()};
};

TEST_F(FoliosetRdfTest, AnAnswerChangeIsUndoneAndRedoneThroughTheStore)
{
    Kind(CTallixPageAttr::QuestionPage);
    CComPtr<CMadePart> question = Question("choice", "1");
    Choice(1, "annotation.c1", "v1");
    Choice(2, "annotation.c2", "v2");
    AddPage();
    CResponseDocument owner;
    // The empty deleter makes this a borrowed pointer: rdf is a member of the fixture and must not
    // be deleted when owner goes.
    owner.metadata.reset(&rdf, [](IFoliosetRdf*) {});
    // A plain page first, then the question page; the assessment map as
    // the program fills it, page GUID to assessment GUID.
    boost::shared_ptr<CNotePageModel> plain(new CNotePageModel(&document, L"page3.svg", L"Plain"));
    // This page comes first and has its own controller, so code that simply took the first page
    // would show up in the requests checked at the end.
    owner.Hold(plain, boost::shared_ptr<INotePageController>(new CNotePageController(&document, plain)));
    owner.Hold(model, controller);
    owner.updateMapAssessmentId(Guid(), StringBuffer(rdf.getAssessmentGuid()));
    Tallix::StringList before, after;
    before.Add(U16(u"annotation.c1"));
    after.Add(U16(u"annotation.c2"));
    // A named copy is needed because the pointer taken from it below refers to its buffer; a
    // temporary would be gone by the time the record is built.
    const StringBuffer guid = Guid();
    const unsigned short* page = guid;
    // Kind 1 is the kind the notifier reports for a change of answers, followed by the lists
    // before and after.
    CUndoFSRdf bit(1, &owner, page, before, after);
    // The question object on the page follows the store: it is reached
    // through the controller of the page the GUID names.
    EXPECT_TRUE(bit.Redo());
    EXPECT_EQ(Answer(), "v2");
    EXPECT_EQ(Correct(question), "2");
    EXPECT_TRUE(bit.Undo());
    EXPECT_EQ(Answer(), "v1");
    EXPECT_EQ(Correct(question), "1");
    // One request for Redo and one for Undo, both for the question page and none for the plain
    // page in front of it.
    EXPECT_EQ(owner.pageControllers->requested, (std::vector<CAtlString>{L"page0.svg", L"page0.svg"}));
}

// A page's statements captured when it goes (or arrives), taken out and put
// back by the undo history.
class PageStatementsTest : public FoliosetRdfTest
{
protected:
    // Works on whatever model and controller currently are. A test can replace both and call it
    // again to get a second page whose choices have the same GUIDs.
    void QuestionPage()
    {
        Kind(CTallixPageAttr::QuestionPage);
        Question("choice", "1");
        Choice(1, "annotation.c1", "v1");
        Choice(2, "annotation.c2", "v2");
        AddPage();
        Own();
    }
    // Connects owner with the fixture's metadata object and its current page. A second call adds a
    // further page and leaves the earlier one listed.
    void Own()
    {
        owner.metadata.reset(&rdf, [](IFoliosetRdf*) {});
        owner.Hold(model, controller);
    }
    int ChoiceValues(const char* choice)
    {
        return Count(manager->GetRdfGraph(), FOLIOSET_URN + StringBuffer(choice), RDF_PREDICATE_QUESTIONCHOICEVALUE);
    }
    int PageKind() { return model->GetTallixPageAttr()->m_nKind; }

    // Declared in the derived class, so it is destroyed before rdf, which its metadata pointer
    // refers to.
    CResponseDocument owner;
};

TEST_F(PageStatementsTest, AQuestionPagesStatementsGoAndComeBackWholeBothWays)
{
    QuestionPage();
    const CAtlString guid = model->getPageGuid();
    // Has to be created while the page's statements are still in the graph, since these are what
    // it will put back.
    CUndoDeleteRdf deleted(&owner, L"page0.svg");
    EXPECT_TRUE(deleted.Redo());
    EXPECT_EQ(PageKind(), CTallixPageAttr::OrdinaryPage);
    EXPECT_FALSE(rdf.isQuestionPage(guid, false));
    EXPECT_EQ(Answer(), "<none>");
    // Both counts must be 0. The choices have subjects of their own, so removing the page's
    // statements alone would leave them behind.
    EXPECT_EQ(ChoiceValues("annotation.c1") + ChoiceValues("annotation.c2"), 0);
    EXPECT_TRUE(deleted.Undo());
    EXPECT_EQ(PageKind(), CTallixPageAttr::QuestionPage);
    EXPECT_TRUE(rdf.isQuestionPage(guid, false));
    EXPECT_EQ(Answer(), "v1");
    EXPECT_EQ(ChoiceValues("annotation.c1"), 1);
    EXPECT_EQ(ChoiceValues("annotation.c2"), 1);

    // A page added from a form: the same statements, the other way round.
    CUndoAddRdf added(&owner, L"page0.svg");
    EXPECT_TRUE(added.Undo());
    EXPECT_EQ(PageKind(), CTallixPageAttr::OrdinaryPage);
    EXPECT_FALSE(rdf.isQuestionPage(guid, false));
    EXPECT_EQ(ChoiceValues("annotation.c2"), 0);
    EXPECT_TRUE(added.Redo());
    EXPECT_EQ(PageKind(), CTallixPageAttr::QuestionPage);
    EXPECT_TRUE(rdf.isQuestionPage(guid, false));
    EXPECT_EQ(Answer(), "v1");
    EXPECT_EQ(ChoiceValues("annotation.c2"), 1);
    CAtlArray<PAGE_ID> pages;
    deleted.GetChangedPages(pages);
    added.GetChangedPages(pages);
    // Both records append to the same array, and it stays empty: neither reports a page as
    // changed.
    EXPECT_EQ(pages.GetCount(), 0u);
}

TEST_F(PageStatementsTest, ATitlePageComesBackAsTheFrontMatter)
{
    Kind(CTallixPageAttr::QuizCoverPage);
    CTallixPageAttr* attributes = model->GetTallixPageAttr();
    attributes->m_pTitlePage.reset(new CTallixPageAttr::STitlePage());
    attributes->m_pTitlePage->m_strTitle = L"Fractions";
    AddPage();
    Own();
    const CAtlString guid = model->getPageGuid();
    CUndoDeleteRdf deleted(&owner, L"page0.svg");
    EXPECT_TRUE(deleted.Redo());
    EXPECT_EQ(PageKind(), CTallixPageAttr::OrdinaryPage);
    EXPECT_FALSE(rdf.isTitlePage(guid, false));
    // Another title page has become the front matter meanwhile.
    rdf.setFrontMatterUrn(L"urn:folioset:page.other");
    EXPECT_TRUE(deleted.Undo());
    EXPECT_EQ(PageKind(), CTallixPageAttr::QuizCoverPage);
    EXPECT_TRUE(rdf.isTitlePage(guid, false));
    EXPECT_EQ(Utf8(rdf.getFrontMatterUrn()), Utf8(Urn()));
    EXPECT_EQ(Utf8(rdf.getAssessmentInfoFromMasterGraph(ASSESSMENT_TITLE, StringBuffer(Urn()), U16(u"-"), false)),
              "Fractions");
}

TEST_F(PageStatementsTest, StatementsPutBackFollowThePagesNewGuid)
{
    QuestionPage();
    const CAtlString old = model->getPageGuid();
    CUndoDeleteRdf deleted(&owner, L"page0.svg");
    EXPECT_TRUE(deleted.Redo());
    // The captured statements still name the old GUID. Undo has to rewrite them, or they would
    // describe a page that no longer exists.
    EXPECT_TRUE(model->setNewPageGuid(L"page.renewed"));
    EXPECT_TRUE(deleted.Undo());
    EXPECT_TRUE(rdf.isQuestionPage(L"page.renewed", false));
    EXPECT_FALSE(rdf.isQuestionPage(old, false));
    // Urn is taken from the model, so this asks for the answer under the new GUID.
    EXPECT_EQ(Answer(), "v1");
    // Later rounds use the rewritten statements.
    EXPECT_TRUE(deleted.Redo());
    EXPECT_FALSE(rdf.isQuestionPage(L"page.renewed", false));
    EXPECT_TRUE(deleted.Undo());
    EXPECT_TRUE(rdf.isQuestionPage(L"page.renewed", false));
    // The second round must start from the rewritten statements; restoring the first capture would
    // bring the old GUID back.
    EXPECT_FALSE(rdf.isQuestionPage(old, false));
}

TEST_F(PageStatementsTest, RepairingAQuestionAwaySparesTheChoicesACopyOnAnotherPageHolds)
{
    QuestionPage();
    const boost::shared_ptr<CNotePageModel> original = model;
    const CAtlString originalGuid = original->getPageGuid();
    // The copy: a page of its own whose choice objects keep their GUIDs.
    model.reset(new CNotePageModel(&document, L"page1.svg", L"Copy"));
    controller.reset(new CNotePageController(&document, model));
    // Writes the copy with the same choice GUIDs, so both questions now refer to the same choice
    // subjects in the graph.
    QuestionPage();
    const CAtlString copyGuid = model->getPageGuid();
    ASSERT_NE(copyGuid, originalGuid);

    // Built over owner rather than the fixture's document, so the removal reaches the metadata
    // object that this test looks at.
    boost::shared_ptr<CNotePageController> repairing(new CNotePageController(&owner, original));
    repairing->FixQuestion(true);
    EXPECT_EQ(original->GetTallixPageAttr()->m_nKind, CTallixPageAttr::OrdinaryPage);
    EXPECT_FALSE(rdf.isQuestionPage(originalGuid, false));
    EXPECT_TRUE(rdf.isQuestionPage(copyGuid, false));
    // The two pages share one value triple per choice. Removing it with the original would leave
    // the copy's answer without a choice.
    EXPECT_EQ(ChoiceValues("annotation.c1"), 1);
    EXPECT_EQ(ChoiceValues("annotation.c2"), 1);
    // The model is the copy by now, so this is the answer of the page that stays.
    EXPECT_EQ(Answer(), "v1");
}

TEST_F(PageStatementsTest, RedoingAPagesDeletionSparesTheChoicesACopyOnAnotherPageHolds)
{
    QuestionPage();
    const boost::shared_ptr<CNotePageModel> original = model;
    model.reset(new CNotePageModel(&document, L"page1.svg", L"Copy"));
    controller.reset(new CNotePageController(&document, model));
    QuestionPage();
    // The record names the original by its page id, although the copy is the page held last.
    CUndoDeleteRdf deleted(&owner, L"page0.svg");
    EXPECT_TRUE(deleted.Redo());
    EXPECT_FALSE(rdf.isQuestionPage(original->getPageGuid(), false));
    EXPECT_TRUE(rdf.isQuestionPage(model->getPageGuid(), false));
    EXPECT_EQ(ChoiceValues("annotation.c1"), 1);
    EXPECT_EQ(ChoiceValues("annotation.c2"), 1);
}

TEST_F(PageStatementsTest, RepairingALoneQuestionAwayTakesItsChoicesAlong)
{
    QuestionPage();
    boost::shared_ptr<CNotePageController> repairing(new CNotePageController(&owner, model));
    repairing->FixQuestion(true);
    EXPECT_FALSE(rdf.isQuestionPage(model->getPageGuid(), false));
    // No other page refers to these choices, so they must go with the question and not stay behind
    // as orphans.
    EXPECT_EQ(ChoiceValues("annotation.c1") + ChoiceValues("annotation.c2"), 0);
    EXPECT_EQ(Answer(), "<none>");
}

TEST_F(FoliosetRdfTest, AnswerTextsChangeByTheQuestionsKind)
{
    const struct {
        const char* format;
        const char* storedFormat;
    } cases[] = {{"numeric", "decimal"}, {"fraction", "fraction"}, {"short-answer", "short-answer"},
                 {"math", "math"}};
    for (const auto& c : cases) {
        model.reset(new CNotePageModel(&document, L"page0.svg", L"Page 1"));
        controller.reset(new CNotePageController(&document, model));
        Kind(CTallixPageAttr::QuestionPage);
        // The question starts without a correct answer, which makes AddPage store 0 points for it.
        CComPtr<CMadePart> question = Question(c.format, "");
        AddPage();
        ASSERT_EQ(Points(), "0") << c.format;
        Tallix::StringList value;
        value.Add(U16(u"42"));
        // For these formats the list holds the answer text itself, not choice GUIDs. The page is
        // named by its URN here, where the choice test passes the bare GUID.
        rdf.updateAnswerChoiceValue(StringBuffer(Urn()), Page(), Controller(), boost::shared_ptr<CQuestionAttributes>(),
                                    PageObjects::IdOf(question), value, false);
        EXPECT_EQ(Answer(), "42") << c.format;
        EXPECT_EQ(Correct(question), "42") << c.format;
        EXPECT_EQ(Utf8(rdf.getQuestionFormat(Urn())), c.storedFormat) << c.format;
        // The first answer lifts the points from 0 to 1, the same rule as for a choice question
        // that is answered again.
        EXPECT_EQ(Points(), "1") << c.format;
    }
}

TEST_F(FoliosetRdfTest, QuestionSettingsChangeInStoreAndObject)
{
    Kind(CTallixPageAttr::QuestionPage);
    CComPtr<CMadePart> question = Question("math", "x");
    AddPage();
    const ANNOTATION_ID id = PageObjects::IdOf(question);
    boost::shared_ptr<INotePageController> pageController = Controller();
    boost::shared_ptr<CQuestionAttributes> attributes(new CQuestionAttributes());
    CQuestionUtilities::GetQuestionAttributes(question, attributes);

    // Points and grading option are addressed by the page's URN, tag and note by its bare GUID.
    EXPECT_TRUE(rdf.updatePoints(StringBuffer(Urn()), pageController, attributes, id, U16(u"5")));
    EXPECT_EQ(Points(), "5");
    EXPECT_EQ(AttributePoints(question), "5");
    EXPECT_TRUE(rdf.updateMathGradingOption(StringBuffer(Urn()), pageController, attributes, id, U16(u"exact")));
    EXPECT_EQ(Utf8(rdf.getQuestionGradingOption(StringBuffer(Urn()))), "exact");
    EXPECT_TRUE(rdf.updateTag(Guid(), pageController, attributes, id, U16(u"algebra")));
    EXPECT_EQ(Items(StoredQuestion()->getTag()), (std::vector<std::string>{"algebra"}));
    EXPECT_TRUE(rdf.updateNote(Guid(), pageController, attributes, id, U16(u"see page 3")));
    EXPECT_EQ(Utf8(StoredQuestion()->getNote()), "see page 3");
    // A fresh object is filled from the page, because the one passed into the updates may hold the
    // new texts without their having reached the question.
    boost::shared_ptr<CQuestionAttributes> written(new CQuestionAttributes());
    CQuestionUtilities::GetQuestionAttributes(question, written);
    EXPECT_EQ(Utf8(written->tags), "algebra");
    EXPECT_EQ(Utf8(written->explanation), "see page 3");

    // The store follows the question object's format.
    CStringAProp xml(PROPID_QUESTIONXML);
    // Changes the object behind the store's back, so that the two disagree on the format until the
    // update below.
    xml.m_value = "<questiontext format='short-answer' labelstyle='' correct='x'/>";
    question->PutProperty(xml);
    rdf.clearDirty();
    rdf.updateQuestionFromMasterGraph(Page());
    EXPECT_EQ(Utf8(rdf.getQuestionFormat(Urn())), "short-answer");
    EXPECT_TRUE(rdf.isDirty());
}

TEST_F(FoliosetRdfTest, AQuestionWithoutACorrectAnswerIsWorthNothingEvenWhenOnlyCopied)
{
    Kind(CTallixPageAttr::QuestionPage);
    CComPtr<CMadePart> question = Question("choice", "1", "3");
    Choice(1, "annotation.c1", "v1");
    AddPage();
    ASSERT_EQ(Points(), "3");
    CStringAProp xml(PROPID_QUESTIONXML);
    // The XML still says 3 points while the correct text is empty. The 0 found below therefore
    // comes from the rule for unanswered questions, not from the object.
    xml.m_value = "<questiontext format='choice' labelstyle='upper-alpha' correct='' points='3'/>";
    question->PutProperty(xml);
    rdf.clearDirty();
    boost::shared_ptr<INotePageController> pageController = Controller();
    // The text returned does not matter here; what counts is that even an export corrects the
    // points in the main graph and on the object.
    rdf.serializePageRdfToString(Page(), pageController);
    // The zero points go to the main graph, which is then due for recovery.
    EXPECT_EQ(Points(), "0");
    EXPECT_TRUE(rdf.isDirty());
    EXPECT_EQ(AttributePoints(question), "0");
}

TEST_F(FoliosetRdfTest, TagsReachTheObjectEvenWhenTheStoreRefusesButPointsDoNot)
{
    Kind(CTallixPageAttr::QuestionPage);
    CComPtr<CMadePart> question = Question("choice", "1");
    Choice(1, "annotation.c1", "v1");
    AddPage();
    const ANNOTATION_ID id = PageObjects::IdOf(question);
    boost::shared_ptr<INotePageController> pageController = Controller();
    boost::shared_ptr<CQuestionAttributes> attributes(new CQuestionAttributes());
    CQuestionUtilities::GetQuestionAttributes(question, attributes);
    // Without a main graph the store refuses every change.
    manager->SetRdfGraph(IAssessmentManager::GraphPtr());
    rdf.clearDirty();
    // Returns true although nothing was stored. The clean flag below is what shows that the graph
    // did not change.
    EXPECT_TRUE(rdf.updateTag(Guid(), pageController, attributes, id, U16(u"kept")));
    EXPECT_FALSE(rdf.isDirty());
    boost::shared_ptr<CQuestionAttributes> written(new CQuestionAttributes());
    CQuestionUtilities::GetQuestionAttributes(question, written);
    EXPECT_EQ(Utf8(written->tags), "kept");
    // Here the refusal is passed on and the object keeps its 2 points, so store and object cannot
    // drift apart.
    EXPECT_FALSE(rdf.updatePoints(StringBuffer(Urn()), pageController, attributes, id, U16(u"9")));
    EXPECT_EQ(AttributePoints(question), "2");
    EXPECT_FALSE(rdf.isDirty());
}

TEST_F(FoliosetRdfTest, ChoiceValuesComeFromTheStoreAndTheObjectsOwnValueWins)
{
    Kind(CTallixPageAttr::QuestionPage);
    Question("choice", "1");
    CComPtr<CMadePart> choice = Choice(1, "annotation.c1", "v1");
    AddPage();
    CComPtr<IAnnotation4Base> object(choice.p);
    // An empty own value takes the stored one.
    choice->PutProperty(CStringAProp(106));
    EXPECT_EQ(Utf8(rdf.getChoiceValueFromMasterGraph(FOLIOSET_URN + StringBuffer("annotation.c1"), object, U16(u""))), "v1");
    EXPECT_EQ(choice->Narrow(106), "v1");
    // An own value replaces the stored one.
    EXPECT_EQ(Utf8(rdf.getChoiceValueFromMasterGraph(FOLIOSET_URN + StringBuffer("annotation.c1"), object, U16(u"w1"))), "w1");
    bool notFound = true;
    EXPECT_EQ(Utf8(StoredQuestion()->getChoiceValue(StringBuffer("annotation.c1"), &notFound, false)), "w1");
    // Without the prefix there is nothing to ask.
    EXPECT_TRUE(rdf.getChoiceValueFromMasterGraph(StringBuffer("annotation.c1"), object, U16(u"z")).isEmpty());
    // Without a kept copy the kept reader falls back to the main graph.
    CAtlString guid(L"annotation.c1");
    choice->PutProperty(CStringAProp(106));
    // The object's value was emptied again, so "w1" can only come from the main graph. It is also
    // written back to the object.
    EXPECT_EQ(Utf8(rdf.getChoiceValueFromKeepACopyGraph(guid, object)), "w1");
    EXPECT_EQ(choice->Narrow(106), "w1");
}

TEST_F(FoliosetRdfTest, TitleSettingsChangeAndNullIsRefused)
{
    Kind(CTallixPageAttr::QuizCoverPage);
    AddPage();
    const StringBuffer urn(Urn());
    // This is the text "null", not a null pointer; it must not be taken for the subject of a
    // triple.
    EXPECT_FALSE(rdf.updateAverageFeedback(U16(u"null"), CAFB_SHOW));
    EXPECT_FALSE(rdf.updateCorrectAnswerFeedback(U16(u"null"), DC_SHOW));
    // The refused calls have left the default written by AddPage in place.
    EXPECT_EQ(rdf.getAssessmentInfoFromMasterGraph(ASSESSMENT_DISPLAYAVERAGE, urn, U16(u"-"), false), CAFB_NEVER);
    EXPECT_TRUE(rdf.updateAverageFeedback(urn, CAFB_SHOW));
    EXPECT_TRUE(rdf.updateCorrectAnswerFeedback(urn, DC_SHOW));
    EXPECT_EQ(rdf.getAssessmentInfoFromMasterGraph(ASSESSMENT_DISPLAYAVERAGE, urn, U16(u"-"), false), CAFB_SHOW);
    EXPECT_EQ(rdf.getAssessmentInfoFromMasterGraph(ASSESSMENT_DISPLAYCORRECT, urn, U16(u"-"), false), DC_SHOW);
    EXPECT_TRUE(rdf.updateAssessmentTitlePage(ASSESSMENT_TITLE, Guid(), U16(u"Renamed")));
    EXPECT_EQ(Utf8(rdf.getAssessmentInfoFromMasterGraph(ASSESSMENT_TITLE, urn, U16(u"-"), false)), "Renamed");
    EXPECT_TRUE(rdf.updateAssessmentTitlePage(enumAssessmentAttr(9), Guid(), U16(u"x")));
    // Replaces the default "true", which title pages get when they are written.
    EXPECT_TRUE(rdf.updateRememberNames(Guid(), U16(u"false")));
    EXPECT_EQ(Utf8(rdf.getAssessmentInfoFromMasterGraph(ASSESSMENT_REMEMBERNAMES, urn, U16(u"-"), false)), "false");
}

// A change that did nothing must not hide an earlier one from the recovery copy.
TEST_F(FoliosetRdfTest, OnlyTheRecoveryWriterClearsTheDirtyFlag)
{
    Kind(CTallixPageAttr::QuestionPage);
    Question("choice", "1");
    Choice(1, "annotation.c1", "v1");
    AddPage();
    // The steps below name questions that do not exist, so no page object is updated and an empty
    // controller is enough.
    boost::shared_ptr<INotePageController> none;
    boost::shared_ptr<CQuestionAttributes> attributes(new CQuestionAttributes());
    // Steps the store refuses (or that change nothing) leave a clean flag
    // clean; the store's own successes may raise it.
    const struct {
        const char* step;
        // True marks a step that must also leave a clean flag clean. Steps marked false are
        // checked only for keeping a raised flag raised.
        bool refused;
        // A refused step runs twice, once with each state of the flag, so it has to be repeatable.
        std::function<void()> run;
    } steps[] = {
        {"tag of an unknown question", false,
         [&] { rdf.updateTag(U16(u"nobody"), none, attributes, 0, U16(u"t")); }},
        {"note of an unknown question", false,
         [&] { rdf.updateNote(U16(u"nobody"), none, attributes, 0, U16(u"n")); }},
        {"choice value of an unknown choice", true,
         [&] { rdf.updateChoiceValue(U16(u"urn:folioset:nobody"), U16(u"v")); }},
        {"refused feedback", true, [&] { rdf.updateAssessmentFeedback(U16(u"nobody"), U16(u"bad")); }},
        {"refused title setting", true,
         [&] { rdf.updateAssessmentTitlePage(ASSESSMENT_FEEDBACK, U16(u"nobody"), U16(u"bad")); }},
        {"remember names of no title page", false, [&] { rdf.updateRememberNames(U16(u"nobody"), U16(u"x")); }},
        {"points refused", true, [&] { rdf.updatePoints(U16(u"nobody"), none, attributes, 0, U16(u"1")); }},
        {"deleting a page with nothing stored", true,
         [&] {
             boost::shared_ptr<CNotePageModel> empty(new CNotePageModel(&document, L"page5.svg", L"P"));
             rdf.deletePageRdf(CAtlArray<CComPtr<IAnnotation4Base>>(), empty);
         }},
        {"empty temp graph joined", true, [&] { rdf.replaceAssessmentIdInTempGraph(true); }},
        {"answers removed", true, [&] { rdf.RemoveAnswers(); }},
        {"saving", true,
         [&] { rdf.serializeRdfToFile(CAtlString((folder.path() + "/m.rdf").toStdWString().c_str())); }},
    };
    for (const auto& s : steps) {
        rdf.setDirty();
        s.run();
        EXPECT_TRUE(rdf.isDirty()) << s.step;
        // Calls such as updateTag may raise the flag by themselves, so the second half would not
        // be a fair check for them.
        if (!s.refused)
            continue;
        rdf.clearDirty();
        s.run();
        EXPECT_FALSE(rdf.isDirty()) << s.step;
    }
}

// ---- Pasted data and deleted pages --------------------------------------------

TEST_F(FoliosetRdfTest, TheTempGraphJoinsTheMainGraphAndStays)
{
    const int before = Count(manager->GetRdfGraph(), StringBuffer(), StringBuffer());
    // The temp graph is still empty, so joining it must not add anything.
    rdf.replaceAssessmentIdInTempGraph(true);
    EXPECT_EQ(Count(manager->GetRdfGraph(), StringBuffer(), StringBuffer()), before);

    Kind(CTallixPageAttr::QuestionPage);
    Question("choice", "1");
    Choice(1, "annotation.c1", "v1");
    // The flag true sends the page to the temp graph; the main graph and its dirty flag must not
    // notice.
    rdf.addPageRdf(Page(), Controller(), true, false);
    EXPECT_FALSE(rdf.isDirty());
    EXPECT_FALSE(rdf.isQuestionPage(model->getPageGuid(), false));
    rdf.replaceAssessmentIdInTempGraph(true);
    EXPECT_TRUE(rdf.isQuestionPage(model->getPageGuid(), false));
    EXPECT_EQ(Answer(), "v1");
    // Joining copies the triples and does not move them. The temp graph has to be reset
    // explicitly, or the next join would bring the same triples along again.
    EXPECT_GT(Count(manager->GetTempRdfGraph(), StringBuffer(), StringBuffer()), 0);
    rdf.resetTempGraph();
    EXPECT_EQ(Count(manager->GetTempRdfGraph(), StringBuffer(), StringBuffer()), 0);
}

TEST_F(FoliosetRdfTest, KeptAssessmentsComeInUnderNewIdsThatTheMapRemembers)
{
    rdf.keepACopyOfThisRdf(
        CAtlString(File("kept.rdf", "<rdf:RDF xmlns:rdf='http://www.w3.org/1999/02/22-rdf-syntax-ns#' "
                                    "xmlns:tallix='http://schemas.orvel.com/tallix/'>"
                                    "<rdf:Description rdf:about='urn:tallix:assessment.OLD'>"
                                    "<tallix:feedback>f</tallix:feedback></rdf:Description></rdf:RDF>")
                       .c_str()),
        false);
    ASSERT_TRUE(manager->GetKeepACopyRdfGraph());
    // The argument true means that identifiers are kept, so no renaming is entered in the map.
    rdf.replaceAssessmentIdInTempGraph(true);
    EXPECT_TRUE(rdf.assessmentResourceMap().empty()) << "kept identifiers are not renamed";

    rdf.replaceAssessmentIdInTempGraph(false);
    ASSERT_EQ(rdf.assessmentResourceMap().size(), 1u);
    const auto entry = *rdf.assessmentResourceMap().begin();
    // This map is keyed by the old id and holds the new one, the reverse of the page map, which is
    // keyed by the new id.
    EXPECT_EQ(Utf8(entry.first), "assessment.OLD");
    const std::string renamed = Utf8(entry.second);
    // A reverse search limited to position 0 tests whether the text starts with the prefix.
    EXPECT_EQ(renamed.rfind("assessment.", 0), 0u) << renamed;
    EXPECT_NE(renamed, "assessment.OLD");
    rdf.mapClean();
    EXPECT_TRUE(rdf.assessmentResourceMap().empty());
}

TEST_F(FoliosetRdfTest, DeletingObjectsTakesTheirTriplesInListOrder)
{
    Kind(CTallixPageAttr::QuestionPage);
    CComPtr<CMadePart> question = Question("selection", "1 2");
    CComPtr<CMadePart> first = Choice(1, "annotation.c1", "v1");
    CComPtr<CMadePart> second = Choice(2, "annotation.c2", "v2");
    Choice(3, "annotation.c3", "v3");
    AddPage();
    const IAssessmentManager::GraphPtr graph = manager->GetRdfGraph();

    rdf.clearDirty();
    CAtlArray<CComPtr<IAnnotation4Base>> parts;
    // The question goes first and the choices after it, so the choices are removed when the
    // question's own triples are already gone.
    parts.Add(CComPtr<IAnnotation4Base>(question.p));
    parts.Add(CComPtr<IAnnotation4Base>(first.p));
    parts.Add(CComPtr<IAnnotation4Base>(second.p));
    EXPECT_TRUE(rdf.deleteAnnotationRdfFromPage(parts, Page()));
    EXPECT_TRUE(rdf.isDirty());
    EXPECT_EQ(Answer(), "<none>");
    EXPECT_EQ(Count(graph, FOLIOSET_URN + StringBuffer("annotation.c1"), StringBuffer()), 0);
    EXPECT_EQ(Count(graph, FOLIOSET_URN + StringBuffer("annotation.c2"), StringBuffer()), 0);
    // The third choice was not in the list, so its value stays although its question is gone.
    EXPECT_EQ(Count(graph, FOLIOSET_URN + StringBuffer("annotation.c3"), RDF_PREDICATE_QUESTIONCHOICEVALUE), 1);
}

TEST_F(FoliosetRdfTest, DeletingAPageWithoutObjectsRemovesOnlyItsOwnTriples)
{
    Kind(CTallixPageAttr::QuestionPage);
    Question("choice", "1");
    Choice(1, "annotation.c1", "v1");
    AddPage();
    // The empty list says that no part goes with the page, so the choice's value triple must
    // survive.
    rdf.deletePageRdf(CAtlArray<CComPtr<IAnnotation4Base>>(), Page());
    EXPECT_FALSE(rdf.isQuestionPage(model->getPageGuid(), false));
    EXPECT_EQ(Count(manager->GetRdfGraph(), FOLIOSET_URN + StringBuffer("annotation.c1"), RDF_PREDICATE_QUESTIONCHOICEVALUE), 1);

    // The document's removal, which the page controller calls, takes the
    // page's parts along.
    CResponseDocument owner;
    owner.metadata.reset(&rdf, [](IFoliosetRdf*) {});
    owner.Hold(model, controller);
    // Writes the page again, as the deletion above has removed its question triples.
    AddPage();
    // Takes no list of parts: the document gathers them itself, which is why the choice's value is
    // gone this time.
    owner.DeletePageRdf(Page());
    EXPECT_EQ(Count(manager->GetRdfGraph(), FOLIOSET_URN + StringBuffer("annotation.c1"), RDF_PREDICATE_QUESTIONCHOICEVALUE), 0);
}

// ---- The document ------------------------------------------------------------

TEST(FoliosetRdfDocumentTest, EveryDocumentHasItsResponseMetadataOverItsStore)
{
    EnsureDocumentTestEnvironment();
    CFoliosetDocument document;
    // Cast to the concrete class because the store pointer compared below is not reached through
    // the interface.
    boost::shared_ptr<CFoliosetRdf> rdf = boost::dynamic_pointer_cast<CFoliosetRdf>(document.GetRdf());
    ASSERT_TRUE(rdf);
    ASSERT_TRUE(document.GetAssessmentManager());
    // Both must be the same object. With separate stores, changes made through the metadata would
    // be missing from what the document reads.
    EXPECT_EQ(rdf->m_pAssessmentManager, document.GetAssessmentManager());
    // The gradebook's store and the response metadata see the same graph.
    EXPECT_EQ(document.GetAssessmentManager()->GetRdfGraph(), document.GetAssessmentStore()->getRdfGraph());
    EXPECT_FALSE(rdf->isDirty());
}

// Adds nothing to its base; it gives the recovery tests a suite of their own with a temporary root
// folder.
class FoliosetRdfRecoveryTest : public TempRootFixture
{
};

// A document whose crash-recovery writer the test runs itself.
class CRecoveringDocument : public CFoliosetDocument
{
public:
    using CFoliosetDocument::CFoliosetDocument;
    using CFoliosetDocument::GetCrashRecovery;
};

// Runs the recovery writer three times: on a clean graph, on a dirty one, and again on the one
// just written. The copy is deleted before the first and third runs, so its presence proves a new
// write.
TEST_F(FoliosetRdfRecoveryTest, TheRecoveryCopyIsWrittenOnlyWhileTheGraphIsDirty)
{
    boost::shared_ptr<CRecoveringDocument> document(
        new CRecoveringDocument(CAtlString(L"Untitled"), nullptr, COrvelDirectoryPath(L" "), COrvelFilePath(L""),
                                COrvelFilePath(L""), -1));
    boost::shared_ptr<IFoliosetRdf> rdf = document->GetRdf();
    ASSERT_TRUE(rdf);
    const QString copy =
        QString::fromStdWString(document->GetWorkingDirectory().GetDirectoryPathString().GetString()) +
        "/metadata.rdf";
    QFile::remove(copy);
    ASSERT_EQ(document->GetCrashRecovery()->WriteOutDocumentFiles(), S_OK);
    EXPECT_FALSE(QFile::exists(copy));

    const QString source = root.path() + "/pasted.rdf";
    {
        // The inner block closes the file before the metadata reads it, so the contents are
        // complete on disk.
        QFile file(source);
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write(Described("urn:x:pasted", "p").c_str());
    }
    EXPECT_TRUE(rdf->add(W(source)));
    ASSERT_TRUE(rdf->isDirty());
    ASSERT_EQ(document->GetCrashRecovery()->WriteOutDocumentFiles(), S_OK);
    // Writing the recovery copy lowers the flag, unlike saving the document, which leaves it as it
    // was.
    EXPECT_FALSE(rdf->isDirty());
    // Read back from disk to show that the copy holds the added triple and not just an empty
    // graph.
    Tallix::RDF::Graph::GraphPtr written =
        Tallix::RDF::Graph::FromFile(StringBuffer(W(copy)), Tallix::RDF::Graph::SerializationFormats::RdfXml);
    ASSERT_TRUE(written);
    EXPECT_EQ(Count(written, StringBuffer("urn:x:pasted"), StringBuffer()), 1);

    // Clean again: the next round leaves the copy alone.
    QFile::remove(copy);
    ASSERT_EQ(document->GetCrashRecovery()->WriteOutDocumentFiles(), S_OK);
    EXPECT_FALSE(QFile::exists(copy));
}

} // namespace
