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

#include "AssessmentTestSupport.h"

#include <boost/weak_ptr.hpp>

namespace {

using namespace AssessmentTest;

class AssessmentFacadesTest : public StoreTest
{
protected:
    void SetUp() override
    {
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

TEST_F(AssessmentFacadesTest, FacadesAreMadeAfreshOverTheSameStore)
{
    const boost::shared_ptr<IAssessment> assessment = AssessmentFactory::createAssessment(store_, S(u"a1"));
    ASSERT_TRUE(assessment);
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

TEST_F(AssessmentFacadesTest, ContentIsPlainWhateverTheKindOrId)
{
    const boost::shared_ptr<IAssessment> assessment = AssessmentFactory::createAssessment(store_, S(u"a1"));
    for (const char16_t* id : {u"", u"page1.svg", u"anything"})
        EXPECT_NE(nullptr, dynamic_cast<Content*>(assessment->getContent(S(id)).get()));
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
    ASSERT_TRUE(one->getResults());
    EXPECT_EQ(one->getResults(), one->getResults());
    EXPECT_NE(one->getResults(), other->getResults());
}

TEST_F(AssessmentFacadesTest, FacadesHoldTheStoreAndReleaseIt)
{
    const boost::weak_ptr<DataController> watch(store_);
    boost::shared_ptr<IAssessment> assessment = AssessmentFactory::createAssessment(store_, S(u"a1"));
    boost::shared_ptr<IQuestion> question = assessment->getQuestion(S(u"page1.svg"));
    boost::shared_ptr<Results> results = assessment->getResults();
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
    EXPECT_EQ("q1", Utf8(a1->getQuestionId(S(u"page1.svg"))));
    EXPECT_EQ("q2", Utf8(a2->getQuestionId(S(u"page1.svg"))));
    EXPECT_TRUE(a1->isQuestionGuidFound(S(u"q1")));
    EXPECT_FALSE(a1->isQuestionGuidFound(S(u"q2")));
    EXPECT_EQ("submissions.a2", Attribute(a2->getSubmissionsNode(), "/tallix:submissions", "xml:id"));
    EXPECT_EQ(1, Count(a2->getAssessmentXml(), "/tallix:gradebook/tallix:assessment[@xml:id='a2']"));

    a2->addStudent(S(u"s1"), S(u"1"), S(u"F"), S(u"G"), false);
    EXPECT_EQ(1, Count(store_->getMultiAssessmentXmlDocument(),
                       "//tallix:assessment[@xml:id='a2']/tallix:submissions/tallix:submission"));
    EXPECT_EQ(0, Count(store_->getMultiAssessmentXmlDocument(),
                       "//tallix:assessment[@xml:id='a1']//tallix:submission"));

    XmlDocumentPtr built = Tallix::XmlSchema::NewDoc(static_cast<const unsigned short*>(nullptr));
    Tallix::StringBuffer submissionsId;
    ASSERT_TRUE(a1->createXmlDocStructure(built, S(u"title1.svg"), S(u""), S(u""), false, false, submissionsId));
    EXPECT_EQ("submissions.a1", Utf8(submissionsId));
    EXPECT_EQ("a1", Attribute(built, "/tallix:gradebook/tallix:assessment", "xml:id"));
    EXPECT_EQ("false", Attribute(built, "/tallix:gradebook/tallix:assessment", "tallix:anonymous"));
    ASSERT_TRUE(a1->addPageXml(S(u"page2.svg"), S(u"1"), S(u"1"), S(u"false"), S(u"text"), Tallix::StringList(),
                               Tallix::StringList(), Tallix::StringList(), Tallix::StringList()));
    ASSERT_TRUE(a1->removeUnsupportedQuestionsFromXml(built));
    EXPECT_EQ(0, Count(built, "//tallix:question"));
    EXPECT_EQ(0, Count(built, "//tallix:presentation"));

    Tallix::StringBuffer replaced;
    ASSERT_TRUE(a1->appendAssessment(built, false, S(u"unknown.svg"), replaced));
    EXPECT_EQ(3, Count(store_->getMultiAssessmentXmlDocument(), "/tallix:gradebook/tallix:assessment"));
    EXPECT_EQ("submissions.assessment.543",
              Attribute(a1->getDummySubmissionNode(), "/tallix:submissions", "xml:id"));
}

TEST_F(AssessmentFacadesTest, TheTitleIsThatOfTheAssessmentResource)
{
    store_->setRdfGraph(GraphOf("<rdf:Description rdf:about='urn:tallix:a1'><dc:title>Quiz</dc:title>"
                                "</rdf:Description>"));
    EXPECT_EQ("Quiz", Utf8(AssessmentFactory::createAssessment(store_, S(u"a1"))->getAssessmentTitle(false)));
    EXPECT_EQ("", Utf8(AssessmentFactory::createAssessment(store_, S(u"a1"))->getAssessmentTitle(true)));
    EXPECT_EQ("", Utf8(AssessmentFactory::createAssessment(store_, S(u"a2"))->getAssessmentTitle(false)));
}

TEST_F(AssessmentFacadesTest, PresentationCallsWorkOnTheCallersDocument)
{
    const boost::shared_ptr<IAssessment> assessment = AssessmentFactory::createAssessment(store_, S(u"a1"));
    XmlDocumentPtr document;
    xercesc::DOMElement* root = nullptr;
    ASSERT_TRUE(assessment->createPresentationsXmlHeader(document, root, S(u"")));
    assessment->addPresentationElement(root, S(u"one.png"), S(u"annotation.1"));
    EXPECT_EQ("one.png",
              Attribute(document, "/tallix:presentations/tallix:presentation/tallix:content", "xlink:href"));
}

} // namespace
