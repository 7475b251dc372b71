/*
 * Drives the assessment, question, title and content facades over one store and checks that their
 * calls reach the right assessment, page and graph. A facade carries an id and hands the work to
 * the store's controllers, so many results are read back both through the facade and through the
 * controller. Gradebook calls work on the XML document loaded by the fixture, while page calls
 * need a main graph, and some a temp graph, set on the store first. The facades and their results
 * share ownership of the store, which lives until the last of them is gone.
 */
#include "Assessment.h"
#include "AssessmentFactory.h"
#include "Content.h"
#include "ContentFactory.h"
#include "IQuestion.h"
#include "ITitle.h"
#include "Question.h"
#include "Results.h"
#include "Student.h"
#include "Title.h"
#include "AssessmentVocabulary.h"
#include "QuestionDataController.h"
#include "TitlePageDataController.h"

#include "AssessmentTestSupport.h"

#include <boost/weak_ptr.hpp>

namespace {

using namespace AssessmentTest;

// Both assessments list the same page, as question q1 in a1 and as q2 in a2. A call that lost its
// assessment id would thus still find a question, but the wrong one, and the cases can see the
// difference.
class AssessmentFacadesTest : public StoreTest
{
protected:
    void SetUp() override
    {
        // The base goes first because the next statement already uses store_.
        StoreTest::SetUp();
        store_->setMultiAssessmentXmlDocument(Parse(Gradebook(
            "<tallix:assessment xml:id='a1'><tallix:questions>"
            "<tallix:question xml:id='q1' tallix:resourceid='urn:folioset:page1.svg'/></tallix:questions>"
            "<tallix:submissions xml:id='submissions.a1'/></tallix:assessment>"
            "<tallix:assessment xml:id='a2'><tallix:questions>"
            "<tallix:question xml:id='q2' tallix:resourceid='urn:folioset:page1.svg'/></tallix:questions>"
            "<tallix:submissions xml:id='submissions.a2'/></tallix:assessment>")));
    }
};

// Comparing two shared pointers compares addresses. The older facade is still held while the newer
// one is made, so differing addresses prove two objects and not one address used again.
TEST_F(AssessmentFacadesTest, FacadesAreMadeAfreshOverTheSameStore)
{
    const boost::shared_ptr<IAssessment> assessment = AssessmentFactory::createAssessment(store_, S(u"a1"));
    ASSERT_TRUE(assessment);
    // The factory returns the interface; the cast yields null unless the object behind it is of
    // the concrete class.
    EXPECT_NE(nullptr, dynamic_cast<Assessment*>(assessment.get()));
    EXPECT_NE(assessment, AssessmentFactory::createAssessment(store_, S(u"a1")));

    const boost::shared_ptr<IQuestion> first = assessment->getQuestion(S(u"page1.svg"));
    const boost::shared_ptr<IQuestion> second = assessment->getQuestion(S(u"page1.svg"));
    ASSERT_TRUE(first && second);
    EXPECT_NE(first, second);
    EXPECT_NE(nullptr, dynamic_cast<Question*>(first.get()));
    const boost::shared_ptr<ITitle> title = assessment->getTitle(S(u"title1.svg"));
    EXPECT_NE(nullptr, dynamic_cast<Title*>(title.get()));
}

// Neither the id nor the kind selects another class: an empty id and the id of a real question
// page both give plain content.
TEST_F(AssessmentFacadesTest, ContentIsPlainWhateverTheKindOrId)
{
    const boost::shared_ptr<IAssessment> assessment = AssessmentFactory::createAssessment(store_, S(u"a1"));
    for (const char16_t* id : {u"", u"page1.svg", u"anything"})
        EXPECT_NE(nullptr, dynamic_cast<Content*>(assessment->getContent(S(id)).get()));
    // The values 7 and -3 are cast in to show that a number outside the usual kinds also yields an
    // object and not a null pointer.
    for (int kind : {0, 1, 7, -3}) {
        const boost::shared_ptr<IContent> content =
            ContentFactory::create(static_cast<ContentFactory::Enumeration>(kind), store_, S(u"x"));
        EXPECT_NE(nullptr, dynamic_cast<Content*>(content.get())) << kind;
        EXPECT_EQ(nullptr, dynamic_cast<IQuestion*>(content.get())) << kind;
        EXPECT_EQ(nullptr, dynamic_cast<ITitle*>(content.get())) << kind;
    }
}

TEST_F(AssessmentFacadesTest, EachAssessmentKeepsOneResults)
{
    const boost::shared_ptr<IAssessment> one = AssessmentFactory::createAssessment(store_, S(u"a1"));
    const boost::shared_ptr<IAssessment> other = AssessmentFactory::createAssessment(store_, S(u"a1"));
    // Rules out null first; otherwise two null pointers would pass the equality check that
    // follows.
    ASSERT_TRUE(one->getResults());
    EXPECT_EQ(one->getResults(), one->getResults());
    // The results belong to the facade object and not to the assessment id: two facades for a1
    // have two of them.
    EXPECT_NE(one->getResults(), other->getResults());
}

TEST_F(AssessmentFacadesTest, FacadesHoldTheStoreAndReleaseIt)
{
    // The weak pointer watches the store without keeping it alive, so expired() tells when the
    // last owner has let go.
    const boost::weak_ptr<DataController> watch(store_);
    boost::shared_ptr<IAssessment> assessment = AssessmentFactory::createAssessment(store_, S(u"a1"));
    boost::shared_ptr<IQuestion> question = assessment->getQuestion(S(u"page1.svg"));
    boost::shared_ptr<Results> results = assessment->getResults();
    // From here only the facades own the store. They are dropped step by step: after the
    // assessment and the question are gone, the results alone still hold it, and releasing them
    // ends it. If the store in turn owned one of these objects, the last check would fail because
    // of the cycle.
    store_.reset();
    EXPECT_FALSE(watch.expired());
    assessment.reset();
    question.reset();
    EXPECT_FALSE(watch.expired());
    results.reset();
    EXPECT_TRUE(watch.expired());
}

// Gradebook operations carry the facade's own id where they take one.
TEST_F(AssessmentFacadesTest, GradebookCallsUseTheAssessmentsOwnId)
{
    const boost::shared_ptr<IAssessment> a1 = AssessmentFactory::createAssessment(store_, S(u"a1"));
    const boost::shared_ptr<IAssessment> a2 = AssessmentFactory::createAssessment(store_, S(u"a2"));
    // Both calls name the same page, so only the id kept in the facade can lead to q1 in one and
    // q2 in the other.
    EXPECT_EQ("q1", Utf8(a1->getQuestionId(S(u"page1.svg"))));
    EXPECT_EQ("q2", Utf8(a2->getQuestionId(S(u"page1.svg"))));
    EXPECT_TRUE(a1->isQuestionGuidFound(S(u"q1")));
    EXPECT_FALSE(a1->isQuestionGuidFound(S(u"q2")));
    EXPECT_EQ("submissions.a2", Attribute(a2->getSubmissionsNode(), "/tallix:submissions", "xml:id"));
    EXPECT_EQ(1, Count(a2->getAssessmentXml(), "/tallix:gradebook/tallix:assessment[@xml:id='a2']"));

    // The call names no assessment. The two counts after it show that the submission went under a2
    // and that a1 got none.
    a2->addStudent(S(u"s1"), S(u"1"), S(u"F"), S(u"G"), false);
    EXPECT_EQ(1, Count(store_->getMultiAssessmentXmlDocument(),
                       "//tallix:assessment[@xml:id='a2']/tallix:submissions/tallix:submission"));
    EXPECT_EQ(0, Count(store_->getMultiAssessmentXmlDocument(),
                       "//tallix:assessment[@xml:id='a1']//tallix:submission"));

    XmlDocumentPtr built = Tallix::XmlSchema::NewDoc(static_cast<const unsigned short*>(nullptr));
    Tallix::StringBuffer submissionsId;
    // The submissions id comes back through the last argument and is built from the facade's own
    // id: \"submissions.\" and a1 give \"submissions.a1\". The document passed in is the one that
    // is filled.
    ASSERT_TRUE(a1->createXmlDocStructure(built, S(u"title1.svg"), S(u""), S(u""), false, false, submissionsId));
    EXPECT_EQ("submissions.a1", Utf8(submissionsId));
    EXPECT_EQ("a1", Attribute(built, "/tallix:gradebook/tallix:assessment", "xml:id"));
    EXPECT_EQ("false", Attribute(built, "/tallix:gradebook/tallix:assessment", "tallix:anonymous"));
    ASSERT_TRUE(a1->addPageXml(S(u"page2.svg"), S(u"1"), S(u"1"), S(u"false"), S(u"text"), Tallix::StringList(),
                               Tallix::StringList(), Tallix::StringList(), Tallix::StringList()));
    ASSERT_TRUE(a1->removeUnsupportedQuestionsFromXml(built));
    // The double slash searches at any depth, so neither element may remain anywhere in the
    // document after the removal.
    EXPECT_EQ(0, Count(built, "//tallix:question"));
    EXPECT_EQ(0, Count(built, "//tallix:presentation"));

    Tallix::StringBuffer replaced;
    // The store already holds a1 and a2. The appended assessment carries the id a1 too, yet it is
    // added beside the others and does not take the place of the first, which makes 2 + 1 = 3.
    ASSERT_TRUE(a1->appendAssessment(built, false, S(u"unknown.svg"), replaced));
    EXPECT_EQ(3, Count(store_->getMultiAssessmentXmlDocument(), "/tallix:gradebook/tallix:assessment"));
    // The dummy node has an id of its own and does not take up the a1 of the facade it was asked
    // from.
    EXPECT_EQ("submissions.assessment.543",
              Attribute(a1->getDummySubmissionNode(), "/tallix:submissions", "xml:id"));
}

TEST_F(AssessmentFacadesTest, TheTitleIsThatOfTheAssessmentResource)
{
    // The title is stored at the assessment resource, whose URN is \"urn:tallix:\" followed by the
    // facade's id, and not at a title page.
    store_->setRdfGraph(GraphOf("<rdf:Description rdf:about='urn:tallix:a1'><dc:title>Quiz</dc:title>"
                                "</rdf:Description>"));
    EXPECT_EQ("Quiz", Utf8(AssessmentFactory::createAssessment(store_, S(u"a1"))->getAssessmentTitle(false)));
    // Asking for the kept copy reads another graph, and none is set here, so the title is empty.
    // The a2 check below is empty for a different reason: the main graph exists but does not
    // describe that resource.
    EXPECT_EQ("", Utf8(AssessmentFactory::createAssessment(store_, S(u"a1"))->getAssessmentTitle(true)));
    EXPECT_EQ("", Utf8(AssessmentFactory::createAssessment(store_, S(u"a2"))->getAssessmentTitle(false)));
}

// Every page operation of a question facade carries its own page, the
// choice operations the choice they name; another page stays untouched.
TEST_F(AssessmentFacadesTest, AQuestionWorksOnItsOwnPage)
{
    // Both graphs start empty, so whatever is counted at the end was written by this case. The
    // temp graph has to exist for the one call below that writes to it.
    store_->setRdfGraph(GraphPtr(new Tallix::RDF::Graph()));
    store_->setTempRdfGraph(GraphPtr(new Tallix::RDF::Graph()));
    const boost::shared_ptr<IAssessment> assessment = AssessmentFactory::createAssessment(store_, S(u"a1"));
    for (const char16_t* page : {u"page2.svg", u"page3.svg"})
        ASSERT_TRUE(assessment->addQuestion(S(page), S(u"2"), S(u"t1"), S(u"why"), S(u"short-answer"), S(u""),
                                            S(u""), false, false));
    // Taken before page2.svg is touched. The two pages start with the same settings, so a call
    // that went to the wrong page would change this set.
    const std::multiset<std::string> other = TypedStatementsOf(store_->getRdfGraph(), "urn:folioset:page3.svg");
    const boost::shared_ptr<IQuestion> question = assessment->getQuestion(S(u"page2.svg"));
    const boost::shared_ptr<QuestionDataController> controller = store_->getQuestionDataController();

    EXPECT_EQ("short-answer", Utf8(question->getQuestionFormat()));
    EXPECT_TRUE(question->isShortAnswerQuestion());
    EXPECT_FALSE(question->isNumericQuestion());
    EXPECT_FALSE(question->isMathQuestion());
    // No answer has been added yet, and a question without one counts as an opinion question.
    EXPECT_TRUE(question->isOpinionQuestion());
    EXPECT_TRUE(question->addTextAnswer(S(u"half"), false, false));
    bool wasEmpty = false;
    EXPECT_TRUE(question->updateTextAnswer(S(u"a half"), wasEmpty));
    // Reading through the controller with the page named explicitly proves where the facade wrote;
    // reading through the facade alone would also succeed if both calls used the same wrong page.
    EXPECT_EQ("a half", Utf8(controller->getAnswerValue(S(u"page2.svg"), S(u""))));
    EXPECT_EQ("a half", Utf8(question->getAnswerValue(S(u""))));
    EXPECT_TRUE(question->updatePoints(S(u"5")));
    EXPECT_EQ("5", Utf8(question->getPoints(S(u""))));
    EXPECT_TRUE(question->updateTag(S(u"t2")));
    EXPECT_EQ("t2", Utf8(Tallix::StringBuffer(question->getTag()[0])));
    EXPECT_TRUE(question->updateNote(S(u"because")));
    EXPECT_EQ("because", Utf8(question->getNote()));
    // The explanation is the same text as the note, so updating one changes what the other
    // returns.
    EXPECT_EQ("because", Utf8(question->getExplanation()));
    EXPECT_TRUE(question->writeKivoConfiguration(true, S(u""), false, false));
    EXPECT_EQ("ResponseKivo", Utf8(question->getKivoConfiguration(false)));
    // Read before writeMervoConfiguration is called, so this value does not depend on that call.
    EXPECT_EQ("MervoEdition", Utf8(question->getMervoConfiguration(false)));
    // The third argument sends this configuration to the temp graph. It accounts for the single
    // statement about page2.svg counted there near the end.
    EXPECT_TRUE(question->writeMervoConfiguration(true, S(u""), true, false));
    // Answers are looked up by format, so the format has to change before an answer of the new
    // kind can be read back. The same order is kept below for the numeric and the yes-or-no
    // answer.
    EXPECT_TRUE(question->updateQuestionFormat(QF_MATH));
    EXPECT_TRUE(question->updateMathGradingOption(S(u"content")));
    EXPECT_EQ("content", Utf8(question->getMathGradingOption()));
    EXPECT_TRUE(question->addMathAnswer(S(u"x"), false, false));
    EXPECT_TRUE(question->updateMathAnswer(S(u"y"), wasEmpty));
    EXPECT_EQ("y", Utf8(question->getAnswerValue(S(u""))));
    EXPECT_TRUE(question->updateQuestion(S(u"numeric"), S(u"")));
    EXPECT_TRUE(question->addNumericOrFractionAnswer(S(u"1"), S(u"2"), false, false));
    EXPECT_TRUE(question->updateNumericOrFractionAnswer(S(u"3"), S(u"4"), wasEmpty));
    // With both bounds stored the minimum is returned, here 3 and not 4.
    EXPECT_EQ("3", Utf8(question->getAnswerValue(S(u""))));
    // The label style is given as \"yes/no\" and read back as \"yes-no\".
    EXPECT_TRUE(question->updateQuestion(S(u"yesorno"), S(u"yes/no")));
    EXPECT_EQ("yes-no", Utf8(question->getLabelStyle()));
    EXPECT_TRUE(question->addChoiceAnswer(S(u"1"), false, false));
    EXPECT_TRUE(question->updateChoiceAnswer(S(u"2"), false, wasEmpty));
    EXPECT_EQ("2", Utf8(question->getAnswerValue(S(u""))));

    // The choice calls act on the annotation they name; the facade's page has no part in it, which
    // is why the controller finds the value by the annotation id alone.
    EXPECT_TRUE(question->addChoiceValue(S(u"annotation.c1"), S(u"#choice"), S(u"1"), false, false));
    EXPECT_TRUE(question->updateChoiceValue(S(u"annotation.c1"), S(u"2")));
    // Starts true so that the check after the call shows that a found value clears the flag.
    bool notFound = true;
    EXPECT_EQ("2", Utf8(question->getChoiceValue(S(u"annotation.c1"), &notFound, false)));
    EXPECT_FALSE(notFound);
    EXPECT_EQ("2", Utf8(controller->getChoiceValue(S(u"annotation.c1"), nullptr, false)));
    EXPECT_TRUE(question->deleteChoice(S(u"annotation.c1")));
    EXPECT_EQ("", Utf8(controller->getChoiceValue(S(u"annotation.c1"), nullptr, false)));

    // Compared before the deletions below, while page3.svg should still be exactly as it was
    // added.
    EXPECT_EQ(other, TypedStatementsOf(store_->getRdfGraph(), "urn:folioset:page3.svg"));
    EXPECT_EQ(1u, TypedStatementsOf(store_->getTempRdfGraph(), "urn:folioset:page2.svg").size());
    EXPECT_TRUE(question->deleteAnswer());
    EXPECT_TRUE(TypedStatementsOf(store_->getRdfGraph(), "urn:folioset:page2.svg").empty());
    EXPECT_TRUE(assessment->deleteQuestionOrTitle(S(u"page3.svg")));
    // The whole graph is empty only because the answer nodes went with their questions and the
    // choice object was deleted earlier; an orphan of either kind would fail this check.
    EXPECT_TRUE(TypedStatements(store_->getRdfGraph()).empty());
}

TEST_F(AssessmentFacadesTest, ATitleWorksOnItsOwnPage)
{
    store_->setRdfGraph(GraphPtr(new Tallix::RDF::Graph()));
    // The two display settings are written to the main and the temp graph alike, so the updates
    // below need this graph as well.
    store_->setTempRdfGraph(GraphPtr(new Tallix::RDF::Graph()));
    const boost::shared_ptr<IAssessment> assessment = AssessmentFactory::createAssessment(store_, S(u"a1"));
    // Both pages start with equal settings, so an update that reached page9.svg would show up
    // against the copy taken next. With the last two flags false the statements go to the main
    // graph.
    for (const char16_t* page : {u"page1.svg", u"page9.svg"})
        ASSERT_TRUE(assessment->addTitlePage(S(page), S(u"T"), S(u"S"), S(u"P"), S(u"Y"), FB_NEVER, DC_NEVER,
                                             CAFB_NEVER, S(u"true"), false, false, false));
    const std::multiset<std::string> other = TypedStatementsOf(store_->getRdfGraph(), "urn:folioset:page9.svg");
    const boost::shared_ptr<ITitle> title = assessment->getTitle(S(u"page1.svg"));
    const boost::shared_ptr<TitlePageDataController> controller = store_->getTitlePageDataController();

    EXPECT_TRUE(title->updateAssessmentTitle(S(u"Title")));
    EXPECT_TRUE(title->updateAssessmentSubject(S(u"Subject")));
    EXPECT_TRUE(title->updateAssessmentTopic(S(u"Topic")));
    EXPECT_TRUE(title->updateAssessmentType(S(u"Type")));
    EXPECT_TRUE(title->updateAssessmentTimeLimit(S(u"60")));
    EXPECT_TRUE(title->updateRememberNames(S(u"false")));
    // Feedback and the two display settings accept only their fixed values, hence the constants;
    // the settings above take free text.
    EXPECT_TRUE(title->updateAssessmentFeedback(FB_AFTERRESPONSE));
    EXPECT_TRUE(title->updateAssessmentDisplayCorrectAnswer(DC_SHOW));
    EXPECT_TRUE(title->updateAssessmentAverageFeedback(CAFB_SHOW));
    EXPECT_EQ("Title", Utf8(title->getAssessmentTitle(S(u""), false)));
    EXPECT_EQ("Subject", Utf8(title->getAssessmentSubject(S(u""), false)));
    EXPECT_EQ("Topic", Utf8(title->getAssessmentTopic(S(u""), false)));
    EXPECT_EQ("Type", Utf8(title->getAssessmentType(S(u""), false)));
    EXPECT_EQ("60", Utf8(title->getAssessmentTimeLimit(S(u""), false)));
    EXPECT_EQ("false", Utf8(title->getRememberNames(S(u""), false)));
    EXPECT_EQ(Utf8(FB_AFTERRESPONSE), Utf8(title->getAssessmentFeedback(S(u""), false)));
    EXPECT_EQ(Utf8(DC_SHOW), Utf8(title->getAssessmentDisplayCorrect(S(u""), false)));
    EXPECT_EQ(Utf8(CAFB_SHOW), Utf8(title->getAssessmentDisplayAverage(S(u""), false)));
    EXPECT_EQ("T", Utf8(controller->getAssessmentTitle(S(u"page9.svg"), S(u""), false)));
    // No kept copy is set, and a missing graph reads as the empty text. The default \"dflt\" would
    // apply only if the graph existed without the setting.
    EXPECT_EQ("", Utf8(title->getAssessmentTitle(S(u"dflt"), true)));
    EXPECT_EQ(other, TypedStatementsOf(store_->getRdfGraph(), "urn:folioset:page9.svg"));

    // For a title page the result is false although its statements are removed, while the question
    // in the case before gave true. The return value therefore does not tell whether the page is
    // gone.
    EXPECT_FALSE(assessment->deleteQuestionOrTitle(S(u"page1.svg")));
    EXPECT_TRUE(TypedStatementsOf(store_->getRdfGraph(), "urn:folioset:page1.svg").empty());
}

TEST_F(AssessmentFacadesTest, PresentationCallsWorkOnTheCallersDocument)
{
    const boost::shared_ptr<IAssessment> assessment = AssessmentFactory::createAssessment(store_, S(u"a1"));
    // The document and its root both start out null and are filled in by the call through
    // references. In Xerces an element belongs to its document, so root must not be used after the
    // document is released.
    XmlDocumentPtr document;
    xercesc::DOMElement* root = nullptr;
    ASSERT_TRUE(assessment->createPresentationsXmlHeader(document, root, S(u"")));
    // The call is given only the root, yet the check reads from the document: finding the element
    // there shows that root is part of that document and not a separate tree.
    assessment->addPresentationElement(root, S(u"one.png"), S(u"annotation.1"));
    EXPECT_EQ("one.png",
              Attribute(document, "/tallix:presentations/tallix:presentation/tallix:content", "xlink:href"));
}

} // namespace
