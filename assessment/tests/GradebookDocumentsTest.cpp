/*
 * Checks the gradebook sub-controller: building gradebook XML, looking things up in it, merging
 * gradebooks and rewriting identifiers in a kept copy. The controller works on state held by the
 * store: createXmlDocStructure records the assessment, questions, presentations and submissions
 * elements there, and addPageXml, which takes no document, writes into the recorded ones, so Build
 * has to come before AddPage. GradebookQueriesTest starts from a parsed gradebook with two
 * assessments instead, and KeptCopyTest from a kept copy full of old identifiers. Expected results
 * are read with XPath, and node addresses are compared where it matters whether something is the
 * same element or a copy.
 */
#include "AssessmentDataController.h"

#include "AssessmentVocabulary.h"

#include "AssessmentTestSupport.h"

#include <string>
#include <vector>

namespace {

using namespace AssessmentTest;

// Lets a test write string lists inline; List({}) gives a list without items, which stands for a
// page without inputs or choices.
Tallix::StringList List(std::initializer_list<const char16_t*> items)
{
    Tallix::StringList list;
    for (const char16_t* item : items)
        list.Add(T(item));
    return list;
}

// Matches each assessment of a gradebook. Tests with several assessments append a position such as
// [1], which counts from 1 as XPath does.
const std::string kAssessment = "/tallix:gradebook/tallix:assessment";

class GradebookDocumentsTest : public StoreTest
{
protected:
    // Asks the store on each call instead of keeping the pointer, because loading metadata
    // replaces the sub-controllers and a kept one would then be out of date.
    boost::shared_ptr<AssessmentDataController> gradebook() { return store_->getAssessmentDataController(); }

    // A new gradebook with one assessment, recorded in the store.
    XmlDocumentPtr Build(const char16_t* assessmentId, bool leaveSubmissions = false)
    {
        // A document made this way has no root element; createXmlDocStructure supplies the
        // gradebook root and what lies below it.
        XmlDocumentPtr document = Tallix::XmlSchema::NewDoc(static_cast<const unsigned short*>(nullptr));
        Tallix::StringBuffer submissionsId;
        // EXPECT is used because the ASSERT macros return without a value and so do not compile in
        // a function that returns a document.
        EXPECT_TRUE(gradebook()->createXmlDocStructure(document, S(assessmentId), S(u"title1.svg"), S(u"acc-7"),
                                                       S(u"lesson.folioset"), true, leaveSubmissions,
                                                       submissionsId));
        // Keeps the identifier handed back through the last argument, so that a test can compare
        // it with the one in the document.
        lastSubmissionsId_ = Utf8(submissionsId);
        return document;
    }

    // Adds a page with fixed content: 2 points, number Q1, one input, two choices, and two page
    // objects paired by position with the texts "one" and "two". The page goes to the assessment
    // built last, since the target elements come from the store.
    void AddPage(const char16_t* page, const char16_t* supported = u"true")
    {
        EXPECT_TRUE(gradebook()->addPageXml(S(page), S(u"2"), S(u"Q1"), S(supported), S(u"What is ½?"),
                                            List({u"input1"}), List({u"choice1", u"choice2"}),
                                            List({u"choice1", u"choice2"}), List({u"one", u"two"})));
    }

    std::string lastSubmissionsId_;
};

// Resource identifiers are stored with the folioset prefix in front, while the accumulation id and
// the link target stay as given. The submissions id is derived from the assessment id:
// "assessment.9" gives "submissions.assessment.9" in the element, in the returned text and as the
// map key.
TEST_F(GradebookDocumentsTest, TheStructureCarriesItsIdsAndIsRecorded)
{
    const XmlDocumentPtr document = Build(u"assessment.9");
    const std::string urn = Utf8(FOLIOSET_URN);
    EXPECT_EQ("gradebook", Attribute(document, "/tallix:gradebook", "xml:id"));
    EXPECT_EQ("assessment.9", Attribute(document, kAssessment, "xml:id"));
    EXPECT_EQ("true", Attribute(document, kAssessment, "tallix:anonymous"));
    EXPECT_EQ(urn + "title1.svg", Attribute(document, kAssessment, "tallix:resourceid"));
    EXPECT_EQ("true", Attribute(document, kAssessment, "tallix:titlepage"));
    EXPECT_EQ("acc-7", Attribute(document, kAssessment, "tallix:accumulationid"));
    EXPECT_EQ("lesson.folioset", Attribute(document, kAssessment + "/tallix:link", "xlink:href"));
    EXPECT_EQ(kTallix + "rel#provides-presentation", Attribute(document, kAssessment + "/tallix:link", "tallix:rel"));
    // Children in their order.
    EXPECT_EQ(1, Count(document, kAssessment + "/*[1][self::tallix:link]"));
    // Position and name are tested together, so a child that is present but out of order fails.
    EXPECT_EQ(1, Count(document, kAssessment + "/*[2][self::tallix:questions]"));
    EXPECT_EQ(1, Count(document, kAssessment + "/*[3][self::tallix:presentations]"));
    EXPECT_EQ(1, Count(document, kAssessment + "/*[4][self::tallix:submissions][not(*)]"));
    EXPECT_EQ("submissions.assessment.9", Attribute(document, kAssessment + "/tallix:submissions", "xml:id"));
    EXPECT_EQ("submissions.assessment.9", lastSubmissionsId_);

    // These compare nodes, not content: the store must point into this very document, or pages
    // added later would land somewhere else.
    EXPECT_EQ(Select(document, kAssessment), store_->getAssessmentElement());
    EXPECT_EQ(Select(document, kAssessment + "/tallix:questions"), store_->getQuestionsElement());
    EXPECT_EQ(Select(document, kAssessment + "/tallix:presentations"), store_->getPresentationsElement());
    EXPECT_EQ(Select(document, kAssessment + "/tallix:submissions"), store_->getSubmissionsElement());

    const SubmissionsMap& map = *store_->getSubmissionsMap();
    // Asserted before the lookup, because at() throws on a missing key.
    ASSERT_EQ(1u, map.count(CAtlString(L"submissions.assessment.9")));
    const XmlDocumentPtr entry = map.at(CAtlString(L"submissions.assessment.9"));
    EXPECT_EQ("submissions.assessment.9", Attribute(entry, "/tallix:submissions", "xml:id"));
    // The map entry is a document of its own with a separate submissions element, not a pointer
    // into the gradebook.
    EXPECT_NE(store_->getSubmissionsElement(), Tallix::XmlSchema::DocumentElement(entry));
}

// With the last flag set, the store moves on to the second document for the assessment and
// questions but keeps pointing at the submissions element of the first.
TEST_F(GradebookDocumentsTest, LeavingTheSubmissionsElementKeepsThePreviousOne)
{
    // The variable keeps the first document alive, which owns the element that the store still
    // points to.
    const XmlDocumentPtr first = Build(u"a1");
    xercesc::DOMElement* previous = store_->getSubmissionsElement();
    const XmlDocumentPtr second = Build(u"a2", true);
    EXPECT_EQ(previous, store_->getSubmissionsElement());
    EXPECT_EQ(Select(second, kAssessment), store_->getAssessmentElement());
    EXPECT_EQ(Select(second, kAssessment + "/tallix:questions"), store_->getQuestionsElement());
    // The flag affects only the recorded element: both builds add a map entry, under
    // "submissions.a1" and "submissions.a2".
    EXPECT_EQ(2u, store_->getSubmissionsMap()->size());
}

// Each page gives one question and one presentation, tied together by the same resource identifier
// and appended in the order of the calls.
TEST_F(GradebookDocumentsTest, PagesBecomeQuestionsAndPresentationsInCallOrder)
{
    const XmlDocumentPtr document = Build(u"a1");
    AddPage(u"page1.svg");
    AddPage(u"page2.svg");
    const std::string urn = Utf8(FOLIOSET_URN);
    const std::string questions = kAssessment + "/tallix:questions/tallix:question";
    EXPECT_EQ(2, Count(document, questions));
    EXPECT_EQ(urn + "page1.svg", Attribute(document, questions + "[1]", "tallix:resourceid"));
    EXPECT_EQ(urn + "page2.svg", Attribute(document, questions + "[2]", "tallix:resourceid"));
    EXPECT_EQ("2", Attribute(document, questions + "[1]", "tallix:points"));
    EXPECT_EQ("Q1", Attribute(document, questions + "[1]", "tallix:questionnumber"));
    EXPECT_EQ("true", Attribute(document, questions + "[1]", "tallix:supported"));
    const std::string questionId = Attribute(document, questions + "[1]", "xml:id");
    EXPECT_EQ(0u, questionId.find("question."));
    // "question." is 9 characters long and the generated part 25, so 34 in all. The generated part
    // must differ between pages, as the next check shows.
    EXPECT_EQ(9u + 25u, questionId.size());
    EXPECT_NE(questionId, Attribute(document, questions + "[2]", "xml:id"));
    // Inputs first, then choices.
    EXPECT_EQ(1, Count(document, questions + "[1]/*[1][self::tallix:input]"));
    EXPECT_EQ(urn + "input1", Attribute(document, questions + "[1]/tallix:input", "tallix:resourceid"));
    EXPECT_EQ(0u, Attribute(document, questions + "[1]/tallix:input", "xml:id").find("input."));
    // The only input is child 1, so the choices are children 2 and 3, and child 3 is choice2.
    EXPECT_EQ(urn + "choice2", Attribute(document, questions + "[1]/*[3][self::tallix:choice]", "tallix:resourceid"));
    EXPECT_EQ(0u, Attribute(document, questions + "[1]/tallix:choice", "xml:id").find("choice."));

    const std::string presentations = kAssessment + "/tallix:presentations";
    EXPECT_EQ("text/plain", Attribute(document, presentations, "tallix:mimetype"));
    EXPECT_EQ(2, Count(document, presentations + "/tallix:presentation"));
    const std::string page = presentations + "/tallix:presentation[1]";
    EXPECT_EQ(urn + "page1.svg", Attribute(document, page, "tallix:resourceid"));
    EXPECT_EQ("What is ½?", TextOf(document, page + "/tallix:content"));
    // The text must form a single node, not be split around the character outside ASCII.
    EXPECT_EQ(1, Count(document, page + "/tallix:content/node()"));
    // The position counts only presentation children, so the content element of the page itself
    // does not shift it: [2] is the second object, choice2 with the text "two".
    EXPECT_EQ(urn + "choice2", Attribute(document, page + "/tallix:presentation[2]", "tallix:resourceid"));
    EXPECT_EQ("two", TextOf(document, page + "/tallix:presentation[2]/tallix:content"));
    // One mimetype attribute however many pages.
    EXPECT_EQ(1, Count(document, presentations + "/@tallix:mimetype"));
}

// Lists of different lengths are allowed. Three objects with one text give three presentations, of
// which the second and third have empty content; missing inputs and choices leave a question
// without children.
TEST_F(GradebookDocumentsTest, MissingListsAndTextsGiveEmptyElements)
{
    const XmlDocumentPtr document = Build(u"a1");
    ASSERT_TRUE(gradebook()->addPageXml(S(u"page1.svg"), S(u""), S(u""), S(u""), S(u""), List({}), List({}),
                                        List({u"o1", u"o2", u"o3"}), List({u"first"})));
    const std::string question = kAssessment + "/tallix:questions/tallix:question";
    EXPECT_EQ(1, Count(document, question + "[not(*)]"));
    const std::string objects = kAssessment + "/tallix:presentations/tallix:presentation/tallix:presentation";
    EXPECT_EQ(3, Count(document, objects));
    EXPECT_EQ("first", TextOf(document, objects + "[1]/tallix:content"));
    // Positions are strings because they are pasted into the path.
    for (const char* i : {"2", "3"}) {
        EXPECT_EQ("", TextOf(document, objects + "[" + i + "]/tallix:content")) << i;
        // An empty CDATA section, not nothing.
        const Tallix::XPathExpression content = Select(document, objects + "[" + i + "]/tallix:content");
        // Both pointers are asserted before they are followed. TextOf gives the same empty text
        // for a missing child as for an empty section, so the node type has to be looked at
        // directly.
        ASSERT_NE(nullptr, content[0]);
        ASSERT_NE(nullptr, content[0]->getFirstChild()) << i;
        EXPECT_EQ(xercesc::DOMNode::CDATA_SECTION_NODE, content[0]->getFirstChild()->getNodeType());
    }
}

// Build is not called here, so the store has no questions element. addPageXml still answers true,
// adds nothing and does not create a gradebook, so its result does not tell whether a page was
// stored.
TEST_F(GradebookDocumentsTest, PagesWithoutAStructureAddNothing)
{
    EXPECT_TRUE(gradebook()->addPageXml(S(u"page1.svg"), S(u"1"), S(u"1"), S(u"true"), S(u"text"), List({u"i"}),
                                        List({u"c"}), List({u"c"}), List({u"t"})));
    EXPECT_EQ(nullptr, store_->getQuestionsElement());
    EXPECT_FALSE(store_->getMultiAssessmentXmlDocument());
}

// Both the document and its root come back through reference arguments, and the root is then
// passed on to addPresentationElement. The item is named by its prefixed identifier, while the
// image path goes unprefixed into the link of an empty content element.
TEST_F(GradebookDocumentsTest, PresentationsDocumentsNameGalleryItems)
{
    XmlDocumentPtr document;
    xercesc::DOMElement* root = nullptr;
    ASSERT_TRUE(gradebook()->createPresentationsXmlHeader(document, root, S(u"4096")));
    ASSERT_NE(nullptr, root);
    EXPECT_EQ(root, Tallix::XmlSchema::DocumentElement(document));
    EXPECT_EQ("application/x-folioset-galleryitem", Attribute(document, "/tallix:presentations", "tallix:mimetype"));
    EXPECT_EQ("4096", Attribute(document, "/tallix:presentations", "tallix:targetfilesize"));
    gradebook()->addPresentationElement(root, S(u"images/one.png"), S(u"annotation.1"));
    EXPECT_EQ(Utf8(FOLIOSET_URN) + "annotation.1",
              Attribute(document, "/tallix:presentations/tallix:presentation", "tallix:resourceid"));
    EXPECT_EQ("images/one.png",
              Attribute(document, "/tallix:presentations/tallix:presentation/tallix:content[not(node())]",
                        "xlink:href"));

    ASSERT_TRUE(gradebook()->createPresentationsXmlHeader(document, root, S(u"")));
    EXPECT_EQ("<none>", Attribute(document, "/tallix:presentations", "tallix:targetfilesize"));
    EXPECT_EQ(0, Count(document, "//tallix:presentation"));
}

// Needs neither a built structure nor a loaded gradebook: the identifier is fixed and the element
// has no children.
TEST_F(GradebookDocumentsTest, ThePlaceholderSubmissionsDocument)
{
    const XmlDocumentPtr document = gradebook()->getDummySubmissionNode();
    EXPECT_EQ("submissions.assessment.543", Attribute(document, "/tallix:submissions[not(node())]", "xml:id"));
}

// Begins without graphs, where roles and titles are empty text and isEmpty is true.
TEST_F(GradebookDocumentsTest, RolesAndTitlesComeFromTheGraphs)
{
    // The page and the assessment live under different prefixes, so the same short name would lead
    // to two different resources depending on the method asked.
    const std::string page = Utf8(FOLIOSET_URN) + "title1.svg";
    const std::string assessment = Utf8(TALLIX_URN) + "assessment.1";
    EXPECT_EQ("", Utf8(gradebook()->getAssessmentRole(S(u"title1.svg"))));
    EXPECT_EQ("", Utf8(gradebook()->getAssessmentTitle(S(u"assessment.1"), false)));
    EXPECT_TRUE(gradebook()->isEmpty());

    store_->setRdfGraph(GraphOf("<rdf:Description rdf:about='" + page + "'><tallix:assessmentrole>" +
                                Utf8(AR_FRONTMATTER) + "</tallix:assessmentrole><dc:title>Page title</dc:title>"
                                "</rdf:Description><rdf:Description rdf:about='" + assessment +
                                "'><dc:title>Main title</dc:title></rdf:Description>"));
    // The same assessment with another title, so the answer shows which graph the last argument of
    // getAssessmentTitle selects: false the main one, true the kept one.
    store_->setKeepACopyRdfGraph(GraphOf("<rdf:Description rdf:about='" + assessment +
                                         "'><dc:title>Kept title</dc:title></rdf:Description>"));
    EXPECT_FALSE(gradebook()->isEmpty());
    EXPECT_EQ(Utf8(AR_FRONTMATTER), Utf8(gradebook()->getAssessmentRole(S(u"title1.svg"))));
    // A name that already carries the prefix is accepted too and must not get it twice.
    EXPECT_EQ(Utf8(AR_FRONTMATTER), Utf8(gradebook()->getAssessmentRole(S(page))));
    EXPECT_EQ("", Utf8(gradebook()->getAssessmentRole(S(u"other.svg"))));
    // Titles are read from the assessment resource, named by the response prefix.
    EXPECT_EQ("Main title", Utf8(gradebook()->getAssessmentTitle(S(u"assessment.1"), false)));
    EXPECT_EQ("Kept title", Utf8(gradebook()->getAssessmentTitle(S(u"assessment.1"), true)));
    // title1.svg does have a title, "Page title", but under the folioset prefix. The lookup uses
    // the other prefix, so it finds nothing.
    EXPECT_EQ("", Utf8(gradebook()->getAssessmentTitle(S(u"title1.svg"), false)));

    // A graph without statements counts as empty, just like no graph at all.
    store_->setRdfGraph(GraphPtr(new Tallix::RDF::Graph()));
    EXPECT_TRUE(gradebook()->isEmpty());
}

// Starts from a parsed gradebook. Assessment a1 has a supported and an unsupported question with a
// presentation each, and a submission; a2 has no children, so lookups that succeed in a1 must fail
// there.
class GradebookQueriesTest : public GradebookDocumentsTest
{
protected:
    void SetUp() override
    {
        // The base fixture goes first, because the next statement already uses the store.
        GradebookDocumentsTest::SetUp();
        store_->setMultiAssessmentXmlDocument(Parse(Gradebook(
            "<tallix:assessment xml:id='a1' tallix:resourceid='urn:folioset:title1.svg'>"
            "<tallix:questions>"
            "<tallix:question xml:id='q1' tallix:resourceid='urn:folioset:page1.svg' tallix:supported='true'/>"
            "<tallix:question xml:id='q2' tallix:resourceid='urn:folioset:page2.svg' tallix:supported='false'/>"
            "</tallix:questions>"
            "<tallix:presentations>"
            "<tallix:presentation tallix:resourceid='urn:folioset:page1.svg'/>"
            "<tallix:presentation tallix:resourceid='urn:folioset:page2.svg'><tallix:content/></tallix:presentation>"
            "</tallix:presentations>"
            "<tallix:submissions xml:id='submissions.a1'><tallix:submission tallix:studentid='s1'/>"
            "</tallix:submissions></tallix:assessment>"
            "<tallix:assessment xml:id='a2' tallix:resourceid='urn:folioset:title2.svg'/>")));
    }
};

// A lookup must match both the assessment and the page: q2 is found under a1, by the short or the
// prefixed page name, but not under a2, although a2 exists.
TEST_F(GradebookQueriesTest, QuestionsAreFoundByAssessmentAndPage)
{
    EXPECT_EQ("q2", Utf8(gradebook()->getQuestionId(S(u"a1"), S(u"page2.svg"))));
    EXPECT_EQ("q2", Utf8(gradebook()->getQuestionId(S(u"a1"), S(u"urn:folioset:page2.svg"))));
    EXPECT_EQ("", Utf8(gradebook()->getQuestionId(S(u"a2"), S(u"page2.svg"))));
    EXPECT_EQ("", Utf8(gradebook()->getQuestionId(S(u"a1"), S(u"page9.svg"))));
    EXPECT_TRUE(gradebook()->isQuestionGuidFound(S(u"a1"), S(u"q1")));
    EXPECT_FALSE(gradebook()->isQuestionGuidFound(S(u"a2"), S(u"q1")));
    EXPECT_FALSE(gradebook()->isQuestionGuidFound(S(u"a1"), S(u"q3")));

    // Without a gradebook the answers are the same as for no match: false and empty text.
    store_->setMultiAssessmentXmlDocument(XmlDocumentPtr());
    EXPECT_FALSE(gradebook()->isQuestionGuidFound(S(u"a1"), S(u"q1")));
    EXPECT_EQ("", Utf8(gradebook()->getQuestionId(S(u"a1"), S(u"page2.svg"))));
}

// Identifiers are bound as values: quotes cannot change what an expression says.
TEST_F(GradebookQueriesTest, IdentifiersWithQuotesOnlyMatchThemselves)
{
    // Pasted between single quotes, the first value would read @xml:id='x' or '1'='1', which holds
    // for any element. Bound as a value it is just an identifier that nothing has, so the lookups
    // find nothing.
    for (const char16_t* id : {u"x' or '1'='1", u"x\" or \"1\"=\"1", u"a1' or 'a'='a\"", u"'", u"\""}) {
        EXPECT_FALSE(gradebook()->isQuestionGuidFound(S(id), S(u"q1"))) << Utf8(S(id));
        EXPECT_FALSE(gradebook()->isQuestionGuidFound(S(u"a1"), S(id))) << Utf8(S(id));
        EXPECT_EQ("", Utf8(gradebook()->getQuestionId(S(id), S(u"page1.svg"))));
        EXPECT_EQ(nullptr, Tallix::XmlSchema::DocumentElement(gradebook()->getSubmissionsNode(S(id))));
    }
    // This identifier contains both kinds of quote, which an XPath 1.0 string literal cannot hold.
    // Finding it is possible only when the value is bound, so the test also shows that odd
    // identifiers still work.
    const XmlDocumentPtr odd = Parse(Gradebook("<tallix:assessment xml:id='it&apos;s \"odd\"'>"
                                               "<tallix:submissions xml:id='s'/></tallix:assessment>"));
    store_->setMultiAssessmentXmlDocument(odd);
    EXPECT_EQ("s", Attribute(gradebook()->getSubmissionsNode(S(u"it's \"odd\"")), "/tallix:submissions", "xml:id"));
}

TEST_F(GradebookQueriesTest, SubmissionsAndAssessmentsAreCopiedOut)
{
    const XmlDocumentPtr submissions = gradebook()->getSubmissionsNode(S(u"a1"));
    EXPECT_EQ("s1", Attribute(submissions, "/tallix:submissions/tallix:submission", "tallix:studentid"));
    // Removing the submission from the returned document must leave the one in the store, which
    // proves that it is a copy.
    Tallix::XmlSchema::RemoveChild(Select(submissions, "//tallix:submission"));
    EXPECT_EQ(1, Count(store_->getMultiAssessmentXmlDocument(), "//tallix:submission"));

    // No submissions element gives a document without a root, not a null pointer, so callers have
    // to check the root.
    const XmlDocumentPtr none = gradebook()->getSubmissionsNode(S(u"a2"));
    ASSERT_TRUE(none);
    EXPECT_EQ(nullptr, Tallix::XmlSchema::DocumentElement(none));

    // The copy sits below a gradebook root of its own, and the second assessment is left out.
    const XmlDocumentPtr one = gradebook()->getAssessmentXml(S(u"a1"));
    EXPECT_EQ("gradebook", Attribute(one, "/tallix:gradebook", "xml:id"));
    EXPECT_EQ(1, Count(one, "/tallix:gradebook/tallix:assessment"));
    EXPECT_EQ(2, Count(one, "/tallix:gradebook/tallix:assessment[@xml:id='a1']/tallix:questions/tallix:question"));
    // An empty and an unknown identifier are treated alike: a gradebook root with no children,
    // again not null.
    for (const char16_t* id : {u"", u"a9"}) {
        const XmlDocumentPtr empty = gradebook()->getAssessmentXml(S(id));
        EXPECT_EQ(1, Count(empty, "/tallix:gradebook[@xml:id='gradebook'][not(*)]"));
    }
}

// A question with supported='false' goes, and so does the presentation with the same resource
// identifier. Here q2 takes page2 with it, along with the only content element, so the content
// count drops to 0.
TEST_F(GradebookQueriesTest, UnsupportedQuestionsGoWithTheirPresentations)
{
    // getAssessmentXml hands out a copy, which is why filtering it leaves both questions in the
    // store.
    XmlDocumentPtr document = gradebook()->getAssessmentXml(S(u"a1"));
    ASSERT_TRUE(gradebook()->removeUnsupportedQuestionsFromXml(document));
    EXPECT_EQ(1, Count(document, "//tallix:question"));
    EXPECT_EQ(1, Count(document, "//tallix:question[@xml:id='q1']"));
    EXPECT_EQ(1, Count(document, "//tallix:presentation"));
    EXPECT_EQ(1, Count(document, "//tallix:presentation[@tallix:resourceid='urn:folioset:page1.svg']"));
    EXPECT_EQ(0, Count(document, "//tallix:content"));
    // The store's gradebook is not the one filtered.
    EXPECT_EQ(2, Count(store_->getMultiAssessmentXmlDocument(), "//tallix:question"));
}

TEST_F(GradebookQueriesTest, AssessmentIdsAreCollectedIntoOneGrowingList)
{
    Tallix::StringList& first = gradebook()->getAssessmentGuids();
    // The count is copied to a plain number because both references name the same list, which the
    // second call makes longer.
    const int before = first.Count;
    Tallix::StringList& second = gradebook()->getAssessmentGuids();
    EXPECT_EQ(&first, &second);
    // Each call appends the identifiers again without clearing. Only positions relative to before
    // are used, so it does not matter what the list held earlier: with before at 2, the first call
    // filled 0 and 1 and the second fills 2 and 3.
    ASSERT_EQ(before + 2, second.Count);
    EXPECT_EQ("a1", Utf8(Tallix::StringBuffer(second[before - 2])));
    EXPECT_EQ("a2", Utf8(Tallix::StringBuffer(second[before - 1])));
    EXPECT_EQ("a1", Utf8(Tallix::StringBuffer(second[before])));
    EXPECT_EQ("a2", Utf8(Tallix::StringBuffer(second[before + 1])));
}

// The store has no gradebook yet, so the given one is taken with both its assessments, not just
// one.
TEST_F(GradebookDocumentsTest, TheFirstAppendedGradebookIsTakenWhole)
{
    const XmlDocumentPtr built = Parse(Gradebook("<tallix:assessment xml:id='a1'/><tallix:assessment xml:id='a2'/>"));
    XmlDocumentPtr given = built;
    // Filled beforehand to show that the argument is cleared when nothing was replaced.
    Tallix::StringBuffer replaced = S(u"stale");
    ASSERT_TRUE(gradebook()->appendAssessment(given, false, S(u"title1.svg"), replaced));
    EXPECT_EQ("", Utf8(replaced));
    const XmlDocumentPtr multi = store_->getMultiAssessmentXmlDocument();
    // The store keeps a document of its own, so later changes to the given one do not reach it.
    EXPECT_NE(built, multi);
    EXPECT_EQ(2, Count(multi, "/tallix:gradebook[@xml:id='gradebook']/tallix:assessment"));
}

// The match is made on the resource, not on the assessment id: a3 names title1.svg, so a1 is
// removed and its id handed back. The newcomer goes to the end, which turns a1, a2 into a2, a3.
TEST_F(GradebookQueriesTest, AppendingReplacesTheAssessmentOfTheSameResource)
{
    XmlDocumentPtr update = Parse(Gradebook("<tallix:assessment xml:id='a3' "
                                            "tallix:resourceid='urn:folioset:title1.svg'/>"));
    Tallix::StringBuffer replaced;
    ASSERT_TRUE(gradebook()->appendAssessment(update, false, S(u"title1.svg"), replaced));
    EXPECT_EQ("a1", Utf8(replaced));
    // Fetched once and used for the later checks too, which works because further appends change
    // this document in place.
    const XmlDocumentPtr multi = store_->getMultiAssessmentXmlDocument();
    EXPECT_EQ(2, Count(multi, kAssessment));
    EXPECT_EQ("a2", Attribute(multi, kAssessment + "[1]", "xml:id"));
    EXPECT_EQ("a3", Attribute(multi, kAssessment + "[2]", "xml:id"));

    // Kept: the old one stays and the new one comes last.
    XmlDocumentPtr again = Parse(Gradebook("<tallix:assessment xml:id='a4' "
                                           "tallix:resourceid='urn:folioset:title2.svg'/>"));
    ASSERT_TRUE(gradebook()->appendAssessment(again, true, S(u"title2.svg"), replaced));
    // The variable still held "a1" from the first call, so this shows that it is cleared on every
    // path tried here.
    EXPECT_EQ("", Utf8(replaced));
    EXPECT_EQ(3, Count(multi, kAssessment));
    EXPECT_EQ("a4", Attribute(multi, kAssessment + "[3]", "xml:id"));

    // No match: nothing removed; a gradebook without an assessment adds nothing.
    XmlDocumentPtr empty = Parse(Gradebook(""));
    ASSERT_TRUE(gradebook()->appendAssessment(empty, false, S(u"title9.svg"), replaced));
    EXPECT_EQ("", Utf8(replaced));
    EXPECT_EQ(3, Count(multi, kAssessment));
}

// Works on a kept copy whose old identifiers occur at several depths. The identifier oldtitle
// names the assessment, a question and a presentation, so a test can see which of the three were
// rewritten.
class KeptCopyTest : public GradebookDocumentsTest
{
protected:
    void SetUp() override
    {
        GradebookDocumentsTest::SetUp();
        store_->keepACopyOfThisAssessment(Parse(Gradebook(
            "<tallix:assessment xml:id='old-a' tallix:resourceid='urn:folioset:oldtitle'>"
            "<tallix:questions><tallix:question tallix:resourceid='urn:folioset:oldpage'>"
            "<tallix:choice tallix:resourceid='urn:folioset:oldchoice'/></tallix:question>"
            "<tallix:question tallix:resourceid='urn:folioset:oldtitle'/></tallix:questions>"
            "<tallix:presentations><tallix:presentation tallix:resourceid='urn:folioset:oldpage'>"
            "<tallix:presentation tallix:resourceid='urn:folioset:oldchoice'/></tallix:presentation>"
            "<tallix:presentation tallix:resourceid='urn:folioset:oldtitle'/></tallix:presentations>"
            "<tallix:submissions xml:id='submissions.old-a'/></tallix:assessment>")));
    }
    // New identifier to kept identifier.
    const AssessmentDataController::IdMap pages_{{S(u"newpage"), S(u"oldpage")}, {S(u"newtitle"), S(u"oldtitle")}};
    // The maps hold short names, whereas the document has prefixed ones; replacing oldchoice has
    // to give urn:folioset:newchoice.
    const AssessmentDataController::IdMap objects_{{S(u"newchoice"), S(u"oldchoice")}};
};

// The given assessment map knows only "other", so questions, choices and presentations are
// rewritten, but the assessment element is not.
TEST_F(KeptCopyTest, PageAndObjectIdentifiersAreRewritten)
{
    const XmlDocumentPtr kept = gradebook()->replaceGuidsInKeepACopyOfThisAssessment(
        pages_, objects_, AssessmentDataController::IdMap{{S(u"other"), S(u"x")}});
    // The kept document is changed in place and returned as the same object, not as a copy.
    ASSERT_EQ(store_->getKeepACopyOfThisXmlDocument(), kept);
    const std::string questions = kAssessment + "/tallix:questions/tallix:question";
    EXPECT_EQ("urn:folioset:newpage", Attribute(kept, questions + "[1]", "tallix:resourceid"));
    EXPECT_EQ("urn:folioset:newchoice", Attribute(kept, questions + "[1]/tallix:choice", "tallix:resourceid"));
    // The same old identifier is replaced here in the question but stays on the assessment
    // element, which depends on the third map.
    EXPECT_EQ("urn:folioset:newtitle", Attribute(kept, questions + "[2]", "tallix:resourceid"));
    const std::string presentations = kAssessment + "/tallix:presentations/tallix:presentation";
    EXPECT_EQ("urn:folioset:newpage", Attribute(kept, presentations + "[1]", "tallix:resourceid"));
    EXPECT_EQ("urn:folioset:newchoice",
              Attribute(kept, presentations + "[1]/tallix:presentation", "tallix:resourceid"));
    // The assessment map lacks the kept assessment: it is left as it was.
    EXPECT_EQ("urn:folioset:oldtitle", Attribute(kept, kAssessment, "tallix:resourceid"));
    EXPECT_EQ("old-a", Attribute(kept, kAssessment, "xml:id"));
    EXPECT_EQ("submissions.old-a", Attribute(kept, kAssessment + "/tallix:submissions", "xml:id"));
}

// With old-a in the third map, the assessment gets three changes: its resource through the page
// map, its own id, and the submissions id built from the new id.
TEST_F(KeptCopyTest, AMappedAssessmentGetsItsNewIds)
{
    // This map runs from kept to new identifier, the opposite direction of the page and object
    // maps.
    const XmlDocumentPtr kept = gradebook()->replaceGuidsInKeepACopyOfThisAssessment(
        pages_, objects_, AssessmentDataController::IdMap{{S(u"old-a"), S(u"new-a")}});
    EXPECT_EQ("urn:folioset:newtitle", Attribute(kept, kAssessment, "tallix:resourceid"));
    EXPECT_EQ("new-a", Attribute(kept, kAssessment, "xml:id"));
    EXPECT_EQ("submissions.new-a", Attribute(kept, kAssessment + "/tallix:submissions", "xml:id"));
}

// Without a kept copy there is nothing to rewrite, and the result is a null document, not an empty
// one.
TEST_F(KeptCopyTest, WithoutAKeptCopyNothingIsReturned)
{
    store_->setKeepACopyOfThisXmlDocument(XmlDocumentPtr());
    EXPECT_FALSE(gradebook()->replaceGuidsInKeepACopyOfThisAssessment(pages_, objects_, {}));
}

} // namespace
