// The gradebook's choice elements and choice presentations follow the
// choices added to and removed from a question page.
#include "AssessmentFactory.h"
#include "IAssessment.h"
#include "IQuestion.h"
#include "QuestionDataController.h"

#include "AssessmentTestSupport.h"

#include <set>

namespace {

using namespace AssessmentTest;

// Page 2 has a choice c1 with its presentation; page 3 has no presentation;
// page 4 a choice element without presentation; page 5 a presentation
// without choice element.
const std::string kGradebook = Gradebook(
    "<tallix:assessment xml:id='a1'><tallix:questions>"
    "<tallix:question tallix:resourceid='urn:folioset:page2.svg'>"
    "<tallix:choice tallix:resourceid='urn:folioset:annotation.c1' xml:id='choice.1'/></tallix:question>"
    "<tallix:question tallix:resourceid='urn:folioset:page3.svg'/>"
    "<tallix:question tallix:resourceid='urn:folioset:page4.svg'>"
    "<tallix:choice tallix:resourceid='urn:folioset:annotation.c4' xml:id='choice.4'/></tallix:question>"
    "<tallix:question tallix:resourceid='urn:folioset:page5.svg'/>"
    "</tallix:questions><tallix:presentations>"
    "<tallix:presentation tallix:resourceid='urn:folioset:page2.svg'>"
    "<tallix:content><![CDATA[page]]></tallix:content>"
    "<tallix:presentation tallix:resourceid='urn:folioset:annotation.c1'><tallix:content/></tallix:presentation>"
    "</tallix:presentation>"
    "<tallix:presentation tallix:resourceid='urn:folioset:page4.svg'/>"
    "<tallix:presentation tallix:resourceid='urn:folioset:page5.svg'>"
    "<tallix:presentation tallix:resourceid='urn:folioset:annotation.c5'/></tallix:presentation>"
    "</tallix:presentations></tallix:assessment>");

const std::string kQuestions = "/tallix:gradebook/tallix:assessment/tallix:questions/";
const std::string kPresentations = "/tallix:gradebook/tallix:assessment/tallix:presentations/";

// The ids are given without the URN prefix and placed between single quotes, so they must not hold
// an apostrophe. Both steps have to match: ChoiceOf("page2.svg", "annotation.c1") selects the
// choice with xml:id choice.1, and the same choice under page4.svg selects nothing.
std::string ChoiceOf(const std::string& page, const std::string& choice)
{
    return kQuestions + "tallix:question[@tallix:resourceid='urn:folioset:" + page +
           "']/tallix:choice[@tallix:resourceid='urn:folioset:" + choice + "']";
}

// A choice's presentation is nested in that of its page, so the path has two presentation steps.
std::string PresentationOf(const std::string& page, const std::string& choice)
{
    return kPresentations + "tallix:presentation[@tallix:resourceid='urn:folioset:" + page +
           "']/tallix:presentation[@tallix:resourceid='urn:folioset:" + choice + "']";
}

class ChoicePresentationTest : public StoreTest
{
protected:
    void SetUp() override
    {
        StoreTest::SetUp();
        store_->setMultiAssessmentXmlDocument(Parse(kGradebook));
    }

    XmlDocumentPtr gradebook() const { return store_->getMultiAssessmentXmlDocument(); }

    void Add(const char16_t* assessment, const char16_t* page, const char16_t* choice, const std::string& content)
    {
        store_->getQuestionDataController()->addAnnotationXml(S(assessment), S(page), S(choice), Bytes(content));
    }

    void Delete(const char16_t* assessment, const char16_t* page, const char16_t* choice)
    {
        store_->getQuestionDataController()->deleteAnnotationXml(S(assessment), S(page), S(choice));
    }
};

TEST_F(ChoicePresentationTest, ANewChoiceGetsItsElementAndPresentationLast)
{
    Add(u"a1", u"page2.svg", u"annotation.c2", "<choicetext>B &amp; C</choicetext>");
    const std::string choice = ChoiceOf("page2.svg", "annotation.c2");
    ASSERT_EQ(1, Count(gradebook(), choice));
    const std::string id = Attribute(gradebook(), choice, "xml:id");
    // find gives 0 only when the id begins with "choice.", whose 7 characters and the 25 after
    // them make the 32 that the next line expects.
    EXPECT_EQ(0u, id.find("choice."));
    EXPECT_EQ(7u + 25u, id.size());
    // After the choice that was there.
    EXPECT_EQ("urn:folioset:annotation.c2",
              Attribute(gradebook(), kQuestions + "tallix:question[1]/tallix:choice[2]", "tallix:resourceid"));

    const std::string presentation = PresentationOf("page2.svg", "annotation.c2");
    ASSERT_EQ(1, Count(gradebook(), presentation));
    // The page's presentation already holds its content and the presentation of c1, so the new one
    // must be the third child.
    EXPECT_EQ(1, Count(gradebook(), kPresentations + "tallix:presentation[1]/*[3][self::tallix:presentation]"));
    // The content is kept as characters and not parsed: the escaped ampersand comes back as five
    // characters and no choicetext element arises.
    EXPECT_EQ("<choicetext>B &amp; C</choicetext>", TextOf(gradebook(), presentation + "/tallix:content"));
    xercesc::DOMElement* content = Select(gradebook(), presentation + "/tallix:content");
    ASSERT_NE(nullptr, content);
    ASSERT_NE(nullptr, content->getFirstChild());
    // Escaped text would read the same through TextOf, so only the node type shows that a CDATA
    // section was written.
    EXPECT_EQ(xercesc::DOMNode::CDATA_SECTION_NODE, content->getFirstChild()->getNodeType());
}

TEST_F(ChoicePresentationTest, AChoiceIsAddedOnceAndEachNewChoiceHasItsOwnId)
{
    Add(u"a1", u"page2.svg", u"annotation.c2", "x");
    Add(u"a1", u"page2.svg", u"annotation.c2", "y");
    // A full URN holds a colon and is taken as it is, so this names the same page and choice as
    // the two calls before. The first content, x, stays.
    Add(u"a1", u"urn:folioset:page2.svg", u"urn:folioset:annotation.c2", "z");
    EXPECT_EQ(1, Count(gradebook(), ChoiceOf("page2.svg", "annotation.c2")));
    EXPECT_EQ(1, Count(gradebook(), PresentationOf("page2.svg", "annotation.c2")));
    EXPECT_EQ("x", TextOf(gradebook(), PresentationOf("page2.svg", "annotation.c2") + "/tallix:content"));

    // Empty content still makes a choice. Page 2 now has three: choice.1 from the gradebook, then
    // c2 and c3, whose ids must differ from it and from each other.
    Add(u"a1", u"page2.svg", u"annotation.c3", "");
    std::set<std::string> ids;
    for (int i = 1; i <= 3; ++i)
        ids.insert(Attribute(gradebook(), kQuestions + "tallix:question[1]/tallix:choice[" + std::to_string(i) + "]",
                             "xml:id"));
    EXPECT_EQ(3u, ids.size());
}

TEST_F(ChoicePresentationTest, NothingIsAddedWithoutBothParentsOrWithEitherChild)
{
    // Comparing the whole printed document also catches a half-done addition, such as a choice
    // element left without its presentation.
    const std::string before = Print(gradebook());
    // Page 4 has the choice element but no choice presentation; page 3 has
    // no presentation element; page 5 has the choice presentation only.
    Add(u"a1", u"page4.svg", u"annotation.c4", "x");
    Add(u"a1", u"page3.svg", u"annotation.c3", "x");
    Add(u"a1", u"page5.svg", u"annotation.c5", "x");
    // No such assessment, no such question.
    Add(u"a2", u"page2.svg", u"annotation.c2", "x");
    Add(u"", u"page2.svg", u"annotation.c2", "x");
    Add(u"a1", u"page9.svg", u"annotation.c2", "x");
    EXPECT_EQ(before, Print(gradebook()));

    // With no gradebook in the store, both calls return without effect and do not create one.
    store_->setMultiAssessmentXmlDocument(XmlDocumentPtr());
    Add(u"a1", u"page2.svg", u"annotation.c2", "x");
    Delete(u"a1", u"page2.svg", u"annotation.c1");
    EXPECT_FALSE(store_->getMultiAssessmentXmlDocument());
}

TEST_F(ChoicePresentationTest, DeletingAChoiceRemovesItsElementThenItsPresentation)
{
    Delete(u"a1", u"page2.svg", u"annotation.c1");
    EXPECT_EQ(0, Count(gradebook(), ChoiceOf("page2.svg", "annotation.c1")));
    EXPECT_EQ(0, Count(gradebook(), PresentationOf("page2.svg", "annotation.c1")));
    // The question's own presentation stays.
    EXPECT_EQ("page", TextOf(gradebook(), kPresentations + "tallix:presentation[1]/tallix:content"));

    // This print already lacks c1, and the two calls below must not change it. Deletion depends on
    // the choice element, so the presentation of c5 on page 5, which has no such element, is not
    // reached.
    const std::string before = Print(gradebook());
    // A presentation without choice element is left; so is everything of
    // another assessment.
    Delete(u"a1", u"page5.svg", u"annotation.c5");
    Delete(u"a2", u"page4.svg", u"annotation.c4");
    EXPECT_EQ(before, Print(gradebook()));

    // Page 4 has no presentation for c4, and the choice element still goes.
    Delete(u"a1", u"page4.svg", u"annotation.c4");
    EXPECT_EQ(0, Count(gradebook(), ChoiceOf("page4.svg", "annotation.c4")));

    // Deleted, the choice can be added again.
    Add(u"a1", u"page2.svg", u"annotation.c1", "again");
    // The earlier presentation of c1 had empty content, so finding this text shows a new
    // presentation and not a leftover.
    EXPECT_EQ("again", TextOf(gradebook(), PresentationOf("page2.svg", "annotation.c1") + "/tallix:content"));
}

// Identifiers come from pages and objects; quotes in them must not change
// which elements the gradebook queries select.
TEST_F(ChoicePresentationTest, IdentifiersWithQuotesOnlyMatchThemselves)
{
    store_->setMultiAssessmentXmlDocument(Parse(Gradebook(
        "<tallix:assessment xml:id='a1'><tallix:questions>"
        "<tallix:question tallix:resourceid=\"urn:folioset:it's\"/></tallix:questions>"
        "<tallix:presentations><tallix:presentation tallix:resourceid=\"urn:folioset:it's\"/></tallix:presentations>"
        "</tallix:assessment>")));
    // The choice id holds both kinds of quotes, which no single XPath 1.0 string literal can
    // contain, so it cannot simply be put between quotes in a query.
    Add(u"a1", u"it's", u"annotation.\"q'", "x");
    // Put between single quotes, this id would turn the condition into 'a1' or '1'='1', which is
    // true for any assessment. Taken as plain text it names none, so nothing is added; the next
    // line does the same with the page.
    Add(u"a1' or '1'='1", u"it's", u"annotation.other", "x");
    Add(u"a1", u"' or '1'='1", u"annotation.other2", "x");
    // Of the three calls only the first added a choice.
    EXPECT_EQ(1, Count(gradebook(), "//tallix:choice"));
    EXPECT_EQ("urn:folioset:annotation.\"q'", Attribute(gradebook(), "//tallix:choice", "tallix:resourceid"));
    Delete(u"a1", u"it's", u"annotation.\"q'");
    EXPECT_EQ(0, Count(gradebook(), "//tallix:choice"));
    EXPECT_EQ(0, Count(gradebook(), "//tallix:presentation/tallix:presentation"));
}

TEST_F(ChoicePresentationTest, TheQuestionFacadePassesItsPage)
{
    // The question remembers the page it was made for, so its calls take only the assessment and
    // the choice. It works on the store that was passed in, which is why gradebook() shows the
    // change.
    const boost::shared_ptr<IQuestion> question =
        AssessmentFactory::createAssessment(store_, S(u"a1"))->getQuestion(S(u"page2.svg"));
    question->addAnnotationXml(S(u"a1"), S(u"annotation.c7"), Bytes("seven"));
    EXPECT_EQ("seven", TextOf(gradebook(), PresentationOf("page2.svg", "annotation.c7") + "/tallix:content"));
    question->deleteAnnotationXml(S(u"a1"), S(u"annotation.c7"));
    EXPECT_EQ(0, Count(gradebook(), ChoiceOf("page2.svg", "annotation.c7")));
    EXPECT_EQ(0, Count(gradebook(), PresentationOf("page2.svg", "annotation.c7")));
}

} // namespace
