// The document's assessment store behind IAssessmentManager: its graphs and
// documents, reading a "metadata.rdf" and writing it back, and the calls it
// passes to the store's controllers.
#include "AssessmentManager.h"
#include "AssessmentManagerFactory.h"
#include "AssessmentVocabulary.h"
#include "DataControllerFactory.h"
#include "IAssessment.h"
#include "IQuestion.h"
#include "ITitle.h"

#include "AssessmentTestSupport.h"

namespace {

using namespace AssessmentTest;

const std::string kFixture = std::string(FOLIOSET_TESTDATA_DIR) + "/assessment/metadata.rdf";

class AssessmentManagerTest : public StoreTest
{
protected:
    boost::shared_ptr<IAssessmentManager> manager_ = AssessmentManagerFactory::createAssessmentManager();

    // As the document's response metadata starts a new document.
    void GiveEmptyGraphs()
    {
        manager_->SetRdfGraph(GraphPtr(new Tallix::RDF::Graph()));
        manager_->SetTempRdfGraph(GraphPtr(new Tallix::RDF::Graph()));
        manager_->SetClipboardRdfGraph(GraphPtr(new Tallix::RDF::Graph()));
    }

    boost::shared_ptr<IQuestion> QuestionOf(const char16_t* page)
    {
        return manager_->getAssessment(S(u"assessment.K1"))->getQuestion(S(page));
    }
};

TEST_F(AssessmentManagerTest, ANewStoreHoldsNothing)
{
    ASSERT_NE(nullptr, dynamic_cast<AssessmentManager*>(manager_.get()));
    EXPECT_FALSE(manager_->GetRdfGraph());
    EXPECT_FALSE(manager_->GetTempRdfGraph());
    EXPECT_FALSE(manager_->GetClipboardRdfGraph());
    EXPECT_FALSE(manager_->GetKeepACopyRdfGraph());
    EXPECT_FALSE(manager_->GetSerializeGraph());
    EXPECT_FALSE(manager_->GetXmlDocument());
    EXPECT_FALSE(manager_->GetMultiAssessmentXmlDocument());
    EXPECT_FALSE(manager_->GetKeepACopyOfThisXmlDocument());
    EXPECT_EQ(nullptr, manager_->GetAssessmentElement());
    EXPECT_EQ(nullptr, manager_->GetSubmissionsElement());
    EXPECT_EQ(nullptr, manager_->GetQuestionsElement());
    EXPECT_EQ(nullptr, manager_->GetPresentationsElement());
    ASSERT_NE(nullptr, manager_->GetSubmissionsMap());
    EXPECT_TRUE(manager_->GetSubmissionsMap()->empty());
    EXPECT_TRUE(manager_->isEmpty());
    EXPECT_EQ("", Utf8(manager_->serializeGraphToString(false, false)));
    EXPECT_FALSE(manager_->serializeGraphToFile(S(Path("metadata.rdf")), false, false));
    EXPECT_FALSE(manager_->serializeXmlToFile(S(Path("assessment.xml"))));
    EXPECT_FALSE(Exists(Path("metadata.rdf")));
    EXPECT_FALSE(Exists(Path("assessment.xml")));
    // Each manager has a store of its own.
    const boost::shared_ptr<IAssessmentManager> other = AssessmentManagerFactory::createAssessmentManager();
    manager_->SetRdfGraph(GraphPtr(new Tallix::RDF::Graph()));
    EXPECT_FALSE(other->GetRdfGraph());
    EXPECT_NE(manager_->GetSubmissionsMap(), other->GetSubmissionsMap());
    ASSERT_TRUE(DataControllerFactory::createDataController());
    EXPECT_FALSE(DataControllerFactory::createDataController()->getRdfGraph());
}

TEST_F(AssessmentManagerTest, GraphsDocumentsAndElementsAreKeptAsGiven)
{
    const GraphPtr graphs[] = {GraphPtr(new Tallix::RDF::Graph()), GraphPtr(new Tallix::RDF::Graph()),
                               GraphPtr(new Tallix::RDF::Graph()), GraphPtr(new Tallix::RDF::Graph()),
                               GraphPtr(new Tallix::RDF::Graph())};
    manager_->SetRdfGraph(graphs[0]);
    manager_->SetTempRdfGraph(graphs[1]);
    manager_->SetClipboardRdfGraph(graphs[2]);
    manager_->SetKeepACopyRdfGraph(graphs[3]);
    manager_->SetSerializeGraph(graphs[4]);
    EXPECT_EQ(graphs[0], manager_->GetRdfGraph());
    EXPECT_EQ(graphs[1], manager_->GetTempRdfGraph());
    EXPECT_EQ(graphs[2], manager_->GetClipboardRdfGraph());
    EXPECT_EQ(graphs[3], manager_->GetKeepACopyRdfGraph());
    EXPECT_EQ(graphs[4], manager_->GetSerializeGraph());
    manager_->initializeSerializeGraph();
    ASSERT_TRUE(manager_->GetSerializeGraph());
    EXPECT_NE(graphs[4], manager_->GetSerializeGraph());
    manager_->resetSerializeGraph();
    EXPECT_FALSE(manager_->GetSerializeGraph());

    const XmlDocumentPtr documents[] = {Parse("<a/>"), Parse(Gradebook("<tallix:assessment xml:id='a1'/>")),
                                        Parse("<c/>")};
    manager_->SetXmlDocument(documents[0]);
    manager_->SetMultiAssessmentXmlDocument(documents[1]);
    manager_->SetKeepACopyOfThisXmlDocument(documents[2]);
    EXPECT_EQ(documents[0], manager_->GetXmlDocument());
    EXPECT_EQ(documents[1], manager_->GetMultiAssessmentXmlDocument());
    EXPECT_EQ(documents[2], manager_->GetKeepACopyOfThisXmlDocument());

    xercesc::DOMElement* root = Tallix::XmlSchema::DocumentElement(documents[1]);
    xercesc::DOMElement* assessment = Select(documents[1], "//tallix:assessment");
    manager_->SetAssessmentElement(assessment);
    manager_->SetSubmissionsElement(root);
    manager_->SetQuestionsElement(Tallix::XmlSchema::DocumentElement(documents[0]));
    manager_->SetPresentationsElement(Tallix::XmlSchema::DocumentElement(documents[2]));
    EXPECT_EQ(assessment, manager_->GetAssessmentElement());
    EXPECT_EQ(root, manager_->GetSubmissionsElement());
    EXPECT_EQ(Tallix::XmlSchema::DocumentElement(documents[0]), manager_->GetQuestionsElement());
    EXPECT_EQ(Tallix::XmlSchema::DocumentElement(documents[2]), manager_->GetPresentationsElement());

    (*manager_->GetSubmissionsMap())[CAtlString(L"submissions.a1")] = documents[0];
    EXPECT_EQ(1u, manager_->GetSubmissionsMap()->size());
}

TEST_F(AssessmentManagerTest, ASavedMetadataFileReadsBackIntoTheQuestionsAndTitlePage)
{
    const GraphPtr kept(new Tallix::RDF::Graph());
    manager_->SetKeepACopyRdfGraph(kept);
    manager_->initializeSerializeGraph();
    const GraphPtr serialize = manager_->GetSerializeGraph();
    ASSERT_TRUE(manager_->initialize(S(kFixture)));
    ASSERT_TRUE(manager_->GetTempRdfGraph());
    ASSERT_TRUE(manager_->GetClipboardRdfGraph());
    EXPECT_TRUE(TypedStatements(manager_->GetTempRdfGraph()).empty());
    EXPECT_TRUE(TypedStatements(manager_->GetClipboardRdfGraph()).empty());
    EXPECT_EQ(kept, manager_->GetKeepACopyRdfGraph());
    EXPECT_EQ(serialize, manager_->GetSerializeGraph());
    EXPECT_FALSE(manager_->isEmpty());

    const struct {
        const char16_t* page;
        const char* format;
        const char* labelStyle;
        const char* answer;
        const char* points;
        const char* configuration;
        bool opinion;
    } questions[] = {
        {u"page2.svg", "choice", "upper-alpha", "B", "2", "ResponseKivo", false},
        {u"page3.svg", "decimal", "", "0.5", "1", "", false},
        {u"page4.svg", "fraction", "", "1/2", "3", "", false},
        {u"page5.svg", "short-answer", "", "half", "", "", false},
        {u"page6.svg", "math", "", "x/2", "1", "", false},
        {u"page7.svg", "selection", "upper-alpha", "C A", "1", "", false},
        {u"page8.svg", "yes-no", "yes-no", "", "1", "", true},
        {u"page9.svg", "unsupported", "", "none", "1", "unsupported", true},
    };
    for (const auto& q : questions) {
        const boost::shared_ptr<IQuestion> question = QuestionOf(q.page);
        EXPECT_TRUE(manager_->isQuestionPage(S(q.page), false)) << Utf8(S(q.page));
        EXPECT_FALSE(manager_->isTitlePage(S(q.page), false)) << Utf8(S(q.page));
        EXPECT_EQ(q.format, Utf8(question->getQuestionFormat())) << Utf8(S(q.page));
        EXPECT_EQ(q.labelStyle, Utf8(question->getLabelStyle())) << Utf8(S(q.page));
        EXPECT_EQ(q.answer, Utf8(question->getAnswerValue(S(u"none")))) << Utf8(S(q.page));
        EXPECT_EQ(q.points, Utf8(question->getPoints(S(u"")))) << Utf8(S(q.page));
        EXPECT_EQ(q.configuration, Utf8(question->getKivoConfiguration(false))) << Utf8(S(q.page));
        EXPECT_EQ(q.opinion, question->isOpinionQuestion()) << Utf8(S(q.page));
    }
    EXPECT_EQ("exact", Utf8(QuestionOf(u"page6.svg")->getMathGradingOption()));
    EXPECT_EQ("One of two equal parts.", Utf8(QuestionOf(u"page2.svg")->getNote()));
    EXPECT_EQ("MervoEdition", Utf8(QuestionOf(u"page2.svg")->getMervoConfiguration(false)));

    EXPECT_TRUE(manager_->isTitlePage(S(u"page1.svg"), false));
    const boost::shared_ptr<ITitle> title = manager_->getAssessment(S(u"assessment.K1"))->getTitle(S(u"page1.svg"));
    EXPECT_EQ("Fractions", Utf8(title->getAssessmentTitle(S(u""), false)));
    EXPECT_EQ("600", Utf8(title->getAssessmentTimeLimit(S(u""), false)));
    EXPECT_EQ(Utf8(DC_SHOW), Utf8(title->getAssessmentDisplayCorrect(S(u""), false)));
    EXPECT_EQ(Utf8(AR_FRONTMATTER), Utf8(manager_->getAssessmentRole(S(u"page1.svg"))));
    EXPECT_EQ("Fractions", Utf8(manager_->getAssessment(S(u"assessment.K1"))->getAssessmentTitle(false)));

    const Tallix::StringBuffer value = S(u"C A");
    const unsigned short* text = value;
    const Tallix::StringList choices = manager_->fromChoiceValueToAnnotationList(text, false);
    ASSERT_EQ(2, choices.Count);
    EXPECT_EQ("annotation.c1", Utf8(Tallix::StringBuffer(choices[0])));
    EXPECT_EQ("annotation.c7a", Utf8(Tallix::StringBuffer(choices[1])));
}

TEST_F(AssessmentManagerTest, TheMetadataIsWrittenAndReadBackAsTheSameGraph)
{
    ASSERT_TRUE(manager_->initialize(S(kFixture)));
    // Changed through the store, then saved as the document saves it.
    bool wasEmpty = false;
    ASSERT_TRUE(QuestionOf(u"page8.svg")->updateChoiceAnswer(S(u"1"), false, wasEmpty));
    EXPECT_TRUE(wasEmpty);
    ASSERT_TRUE(manager_->getAssessment(S(u"assessment.K1"))->getTitle(S(u"page1.svg"))->updateAssessmentTitle(S(u"Thirds")));
    const std::multiset<std::string> saved = Statements(manager_->GetRdfGraph());
    const std::string path = Path("metadata.rdf");
    ASSERT_TRUE(manager_->serializeGraphToFile(S(path), false, false));

    const boost::shared_ptr<IAssessmentManager> reopened = AssessmentManagerFactory::createAssessmentManager();
    ASSERT_TRUE(reopened->initialize(S(path)));
    EXPECT_EQ(saved, Statements(reopened->GetRdfGraph()));
    EXPECT_EQ(TypedStatements(manager_->GetRdfGraph()), TypedStatements(reopened->GetRdfGraph()));
    const boost::shared_ptr<IAssessment> assessment = reopened->getAssessment(S(u"assessment.K1"));
    EXPECT_EQ("1", Utf8(assessment->getQuestion(S(u"page8.svg"))->getAnswerValue(S(u""))));
    EXPECT_EQ("Thirds", Utf8(assessment->getTitle(S(u"page1.svg"))->getAssessmentTitle(S(u""), false)));
    EXPECT_EQ("2", Utf8(assessment->getQuestion(S(u"page2.svg"))->getPoints(S(u""))));

    // The text form serialises the same graph.
    const GraphPtr fromText(new Tallix::RDF::Graph());
    ASSERT_TRUE(fromText->Add(Tallix::UTF16to8(manager_->serializeGraphToString(false, false))));
    EXPECT_EQ(saved, Statements(fromText));
}

// The document is told when its metadata could not be read; the empty main
// graph it is left with can still be written to and saved.
TEST_F(AssessmentManagerTest, UnreadableMetadataIsReportedAndLeavesAnEmptyStore)
{
    for (const std::string& content : {std::string("<rdf:RDF><unclosed"), std::string(""), std::string("plain text")}) {
        const std::string path = Path("metadata.rdf");
        WriteFile(path, content);
        EXPECT_FALSE(manager_->initialize(S(path))) << content;
        ASSERT_TRUE(manager_->GetRdfGraph());
        EXPECT_TRUE(manager_->isEmpty());
        EXPECT_TRUE(TypedStatements(manager_->GetTempRdfGraph()).empty());
        EXPECT_TRUE(TypedStatements(manager_->GetClipboardRdfGraph()).empty());
    }
    EXPECT_FALSE(manager_->initialize(S(Path("missing.rdf"))));
    EXPECT_TRUE(manager_->getAssessment(S(u"a"))->addQuestion(S(u"page2.svg"), S(u"1"), S(u""), S(u""), S(u"choice"),
                                                              S(u""), S(u""), false, false));
    const std::string saved = Path("saved.rdf");
    ASSERT_TRUE(manager_->serializeGraphToFile(S(saved), false, false));
    const boost::shared_ptr<IAssessmentManager> reopened = AssessmentManagerFactory::createAssessmentManager();
    ASSERT_TRUE(reopened->initialize(S(saved)));
    EXPECT_TRUE(reopened->isQuestionPage(S(u"page2.svg"), false));
}

TEST_F(AssessmentManagerTest, EmptyPathsChangeNothing)
{
    EXPECT_TRUE(manager_->initialize(S(u"")));
    EXPECT_FALSE(manager_->GetRdfGraph());
    EXPECT_FALSE(manager_->GetTempRdfGraph());
    EXPECT_FALSE(manager_->GetClipboardRdfGraph());

    (*manager_->GetSubmissionsMap())[CAtlString(L"submissions.a1")] = Parse("<s/>");
    EXPECT_TRUE(manager_->initializePreviouslyRunAssessmentData(S(u"")));
    EXPECT_EQ(1u, manager_->GetSubmissionsMap()->size());
    EXPECT_FALSE(manager_->GetMultiAssessmentXmlDocument());

    // A path empties the map even when its file then gives no gradebook.
    WriteFile(Path("assessment.xml"), "<broken");
    EXPECT_FALSE(manager_->initializePreviouslyRunAssessmentData(S(Path("assessment.xml"))));
    EXPECT_TRUE(manager_->GetSubmissionsMap()->empty());

    WriteFile(Path("assessment.xml"), Gradebook("<tallix:assessment xml:id='a1'/>"));
    (*manager_->GetSubmissionsMap())[CAtlString(L"submissions.a1")] = Parse("<s/>");
    EXPECT_TRUE(manager_->initializePreviouslyRunAssessmentData(S(Path("assessment.xml"))));
    EXPECT_TRUE(manager_->GetSubmissionsMap()->empty());
    EXPECT_EQ(1, Count(manager_->GetMultiAssessmentXmlDocument(), "//tallix:assessment[@xml:id='a1']"));
    // The gradebook side leaves the graphs alone.
    EXPECT_FALSE(manager_->GetRdfGraph());

    EXPECT_TRUE(manager_->initializePreviouslyRunAssessmentDataFromString(S(Gradebook(""))));
    EXPECT_EQ(0, Count(manager_->GetMultiAssessmentXmlDocument(), "//tallix:assessment"));
}

TEST_F(AssessmentManagerTest, SerialisingChoosesTempThenSerializeThenMainGraph)
{
    const struct {
        const char* graph;
        void (IAssessmentManager::*set)(GraphPtr);
    } graphs[] = {{"main", &IAssessmentManager::SetRdfGraph},
                  {"temp", &IAssessmentManager::SetTempRdfGraph},
                  {"serialize", &IAssessmentManager::SetSerializeGraph}};
    for (const auto& g : graphs)
        ((*manager_).*g.set)(GraphOf("<rdf:Description rdf:about='urn:folioset:" + std::string(g.graph) +
                                     "'><tallix:note>n</tallix:note></rdf:Description>"));
    const struct {
        bool useTemp, useSerialize;
        const char* expected;
    } cases[] = {{false, false, "main"}, {true, false, "temp"}, {false, true, "serialize"}, {true, true, "temp"}};
    for (const auto& c : cases) {
        const std::string text = Utf8(manager_->serializeGraphToString(c.useTemp, c.useSerialize));
        EXPECT_NE(std::string::npos, text.find(std::string("urn:folioset:") + c.expected)) << c.expected;
        const std::string path = Path(std::string(c.expected) + std::to_string(c.useSerialize) + ".rdf");
        ASSERT_TRUE(manager_->serializeGraphToFile(S(path), c.useTemp, c.useSerialize));
        EXPECT_NE(std::string::npos, ReadFile(path).find(std::string("urn:folioset:") + c.expected));
    }
    manager_->resetSerializeGraph();
    EXPECT_EQ("", Utf8(manager_->serializeGraphToString(false, true)));
    EXPECT_FALSE(manager_->serializeGraphToFile(S(Path("none.rdf")), false, true));
    EXPECT_FALSE(Exists(Path("none.rdf")));
}

TEST_F(AssessmentManagerTest, OnlyTheMultiAssessmentGradebookIsWritten)
{
    manager_->SetXmlDocument(Parse(Gradebook("<tallix:assessment xml:id='single'/>")));
    EXPECT_FALSE(manager_->serializeXmlToFile(S(Path("assessment.xml"))));
    EXPECT_FALSE(Exists(Path("assessment.xml")));
    manager_->SetMultiAssessmentXmlDocument(Parse(Gradebook("<tallix:assessment xml:id='multi'/>")));
    ASSERT_TRUE(manager_->serializeXmlToFile(S(Path("assessment.xml"))));
    const std::string written = ReadFile(Path("assessment.xml"));
    EXPECT_NE(std::string::npos, written.find("multi"));
    EXPECT_EQ(std::string::npos, written.find("single"));
}

TEST_F(AssessmentManagerTest, AssessmentsAreNewFacadesOverTheSameData)
{
    GiveEmptyGraphs();
    const boost::shared_ptr<IAssessment> one = manager_->getAssessment(S(u"assessment.A1"));
    const boost::shared_ptr<IAssessment> two = manager_->getAssessment(S(u"assessment.A1"));
    ASSERT_TRUE(one && two);
    EXPECT_NE(one, two);
    EXPECT_TRUE(manager_->getAssessment(S(u"no such assessment")));
    ASSERT_TRUE(one->addTitlePage(S(u"page1.svg"), S(u"T"), S(u""), S(u""), S(u""), FB_NEVER, DC_NEVER, CAFB_NEVER,
                                  S(u"true"), false, false, false));
    EXPECT_EQ("T", Utf8(two->getTitle(S(u"page1.svg"))->getAssessmentTitle(S(u""), false)));
    EXPECT_TRUE(manager_->isTitlePage(S(u"page1.svg"), false));
}

TEST_F(AssessmentManagerTest, AddingAnAssessmentGivesItsFacadeOrNothing)
{
    GiveEmptyGraphs();
    ASSERT_TRUE(manager_->getAssessment(S(u"x"))->addTitlePage(S(u"page1.svg"), S(u"Fractions"), S(u""), S(u""),
                                                               S(u""), FB_NEVER, DC_NEVER, CAFB_NEVER, S(u"true"),
                                                               false, false, false));
    const boost::shared_ptr<IAssessment> added = manager_->addAssessment(S(u"assessment.A1"), S(u"page1.svg"));
    ASSERT_TRUE(added);
    EXPECT_EQ("Fractions", Utf8(added->getAssessmentTitle(false)));
    EXPECT_EQ(Utf8(AR_ASSESSMENT), Utf8(manager_->getAssessmentRole(S(u"urn:tallix:assessment.A1"))));
    EXPECT_FALSE(manager_->isEmpty());

    const std::multiset<std::string> before = TypedStatements(manager_->GetRdfGraph());
    manager_->SetTempRdfGraph(GraphPtr());
    EXPECT_EQ(NULL_IASSESSMENTPTR, manager_->addAssessment(S(u"assessment.A2"), S(u"page1.svg")));
    EXPECT_EQ(before, TypedStatements(manager_->GetRdfGraph()));
    manager_->SetTempRdfGraph(GraphPtr(new Tallix::RDF::Graph()));
    manager_->SetRdfGraph(GraphPtr());
    EXPECT_FALSE(manager_->addAssessment(S(u"assessment.A2"), S(u"page1.svg")));
    EXPECT_TRUE(TypedStatements(manager_->GetTempRdfGraph()).empty());
}

TEST_F(AssessmentManagerTest, KeptAssessmentsComeInUnderNewIds)
{
    GiveEmptyGraphs();
    manager_->SetKeepACopyRdfGraph(GraphOf("<rdf:Description rdf:about='urn:tallix:assessment.OLD'>"
                                           "<tallix:feedback>f</tallix:feedback></rdf:Description>"));
    Tallix::StringList oldIds, newIds;
    manager_->replaceAssessment(oldIds, newIds);
    ASSERT_EQ(1, oldIds.Count);
    ASSERT_EQ(1, newIds.Count);
    EXPECT_EQ("assessment.OLD", Utf8(Tallix::StringBuffer(oldIds[0])));
    EXPECT_EQ(1u, TypedStatements(manager_->GetRdfGraph()).size());

    manager_->keepACopyOfThisAssessment(Parse(Gradebook("<tallix:assessment xml:id='first'/>")));
    manager_->keepACopyOfThisAssessment(Parse(Gradebook(
        "<tallix:assessment xml:id='assessment.OLD' tallix:resourceid='urn:folioset:page1.svg'>"
        "<tallix:submissions xml:id='submissions.assessment.OLD'/></tallix:assessment>")));
    EXPECT_EQ(0, Count(manager_->GetKeepACopyOfThisXmlDocument(), "//tallix:assessment[@xml:id='first']"));
    const XmlDocumentPtr rewritten = manager_->replaceGuidsInKeepACopyOfThisAssessment(
        {{S(u"page7.svg"), S(u"page1.svg")}}, {}, {{S(u"assessment.OLD"), newIds[0]}});
    ASSERT_EQ(manager_->GetKeepACopyOfThisXmlDocument(), rewritten);
    EXPECT_EQ("urn:folioset:page7.svg", Attribute(rewritten, "//tallix:assessment", "tallix:resourceid"));
    EXPECT_EQ(Utf8(Tallix::StringBuffer(newIds[0])), Attribute(rewritten, "//tallix:assessment", "xml:id"));
}

} // namespace
