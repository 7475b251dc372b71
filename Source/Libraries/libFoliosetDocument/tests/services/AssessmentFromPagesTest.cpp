/*
 * Checks how pages and their annotations become gradebook questions and presentations, which pages
 * belong to one assessment, and which calls must leave the gradebook as it was. The fixture hands
 * the document's store two elements of its own XML document, so whatever the pages send there can
 * be read back by XPath. A test makes pages in the one group, places annotations on them, runs the
 * assessment code and compares resource ids built from page and object GUIDs. Results pile up in
 * the shared document, so a test that runs the code more than once empties the questions in
 * between.
 */
#include <gtest/gtest.h>

#include <QFile>

#include <string>
#include <vector>

#include "DataControllerHelper.h"
#include "DocumentFixtures.h"
#include "DocumentTestSupport.h"
#include "FoliosetAssessmentXml.h"
#include "IDataController.h"
#include "IDocumentUIState.h"
#include "IGroupListModel.h"
#include "IGroupModel.h"
#include "NotePageModel.h"
#include "PageListController.h"
#include "PageListModel.h"
#include "QuestionUtilities.h"
#include "namespaces.h"
#include "xmlschema.h"
#include "xpath.h"

namespace {

typedef boost::shared_ptr<Tallix::XmlDocument> XmlDocumentPtr;

// Takes zero-terminated UTF-16 held as unsigned short and returns UTF-8, so that ids and texts
// compare, and print in failures, as plain strings.
std::string Text(const unsigned short* text)
{
    return QString::fromStdU16String(reinterpret_cast<const char16_t*>(text)).toStdString();
}

std::string Text(const Tallix::StringBuffer& text)
{
    // The cast selects the pointer overload; passing the buffer itself would call this same
    // function again.
    return Text(static_cast<const unsigned short*>(text));
}

std::string Text(const CAtlString& text)
{
    // Goes through the wide-character conversion because wchar_t is not 16 bits wide on every
    // platform.
    return QString::fromWCharArray(text.GetString()).toStdString();
}

// Returns the text of the matched nodes in the order the expression gives them. Each match is cast
// to an element, so the path must select elements and not attributes or text nodes.
std::vector<std::string> Values(const XmlDocumentPtr& xml, const char16_t* path)
{
    const Tallix::XPathExpression found(xml, Tallix::U16(path), Tallix::XPathVariables::Empty,
                                        Tallix::Namespaces::Defaults);
    std::vector<std::string> values;
    for (int i = 0; i < found.Count; ++i)
    {
        const Tallix::ByteBuffer bytes = Tallix::XmlSchema::GetCDATA(static_cast<xercesc::DOMElement*>(found[i]));
        // The length is passed explicitly, so the bytes need no terminator and the text may be
        // empty.
        values.push_back(std::string(reinterpret_cast<const char*>(static_cast<const unsigned char*>(bytes)),
                                     static_cast<size_t>(bytes.Length)));
    }
    return values;
}

// A new document whose gradebook questions and presentations are gathered
// into a document of the test's own, where what the pages hand to the
// store can be read.
class AssessmentFromPagesTest : public NewDocumentFixture
{
protected:
    AssessmentFromPagesTest()
    {
        // The skeleton has exactly two children, questions first and presentations last, and the
        // store receives them by that position. A new child has to go between them, or the two
        // setters must change.
        gathered = Tallix::XmlSchema::NewDoc(Tallix::U16(
            u"<tallix:gradebook xmlns:tallix='http://schemas.orvel.com/tallix/'><tallix:questions/>"
            u"<tallix:presentations/></tallix:gradebook>"));
        xercesc::DOMElement* root = Tallix::XmlSchema::DocumentElement(gathered);
        store()->setQuestionsElement(Tallix::XmlSchema::FirstChildElement(root));
        store()->setPresentationsElement(Tallix::XmlSchema::LastChildElement(root));
    }

    boost::shared_ptr<IDataController> store() { return document->GetAssessmentStore(); }
    CFoliosetAssessmentXml& xml() { return *boost::dynamic_pointer_cast<CFoliosetAssessmentXml>(document->GetXml()); }

    boost::shared_ptr<CNotePageModel> Page(const PAGE_ID& id)
    {
        // The cast gives null for a page that is not a CNotePageModel.
        return boost::dynamic_pointer_cast<CNotePageModel>(model->GetPageModel(id));
    }

    // Pages of these kinds make up the document's one group; each gets a
    // question object when asked.
    std::vector<PAGE_ID> MakePages(const std::vector<int>& kinds, bool withQuestions = true)
    {
        // The ids come back in the order of the kinds, so ids[i] is the page of kinds[i] and tests
        // can name pages by index.
        std::vector<PAGE_ID> ids;
        for (size_t i = 0; i < kinds.size(); ++i) {
            // A new group already holds one page, so the first kind is given to that page and
            // further pages are added for the rest. Kinds {0, 2, 2} thus reuse one page and add
            // two.
            const PAGE_ID id = i == 0 ? document->GetGroupListModel()->GetGroup(group)->GetIDFromIndex(0)
                                      : pages->AddPageWithGroup(group, 0xFFFFFFFFu, false);
            Page(id)->GetTallixPageAttr()->m_nKind = kinds[i];
            // Title pages get a question as well, which is why they appear among the added
            // questions below.
            if (withQuestions)
                Place(id, Question(L"Question " + std::to_wstring(i)));
            ids.push_back(id);
        }
        return ids;
    }

    // Only the text differs between calls, so the text is what tells two such questions apart.
    static CComPtr<IAnnotation4Base> Question(const std::wstring& text)
    {
        return CQuestionUtilities::CreateQuestionAnnotation(L"1.", 56, text.c_str(), 684, "choice", "upper-alpha",
                                                            "1", "5", "", "", L"exact", nullptr, nullptr);
    }

    // Returns void because a fatal assertion needs that; a failure leaves this helper but not the
    // test that called it.
    void Place(const PAGE_ID& id, CComPtr<IAnnotation4Base> object)
    {
        ASSERT_NE(object, nullptr);
        // The master list comes first because it gives the id by which the object is then put in
        // the foreground. Going on top makes the order of placing the stacking order, with the
        // last object uppermost.
        const ANNOTATION_ID placed = Page(id)->AddToMasterList(object, true);
        EXPECT_EQ(Page(id)->AddToForeground(placed, CNotePageModel::kOnTop), S_OK);
    }

    // The same form as the resourceid attribute of a stored question, so it can be compared
    // directly with AddedQuestions.
    std::string Resource(const PAGE_ID& page)
    {
        return Text(DataControllerHelper::getUrn(Tallix::StringBuffer(Page(page)->getPageGuid())));
    }

    // As for pages, but from the object's own GUID; it matches the ids of choices, answer boxes
    // and responses.
    std::string ResourceOf(IAnnotation4Base* object)
    {
        return Text(DataControllerHelper::getUrn(Tallix::StringBuffer(GuidOf(object))));
    }

    // The pages whose questions reached the store, in order.
    std::vector<std::string> AddedQuestions()
    {
        const Tallix::XPathExpression found(gathered, Tallix::U16(u"//tallix:questions/tallix:question"),
                                            Tallix::XPathVariables::Empty, Tallix::Namespaces::Defaults);
        std::vector<std::string> added;
        for (int i = 0; i < found.Count; ++i)
            added.push_back(Text(Tallix::XmlSchema::GetAttribute(static_cast<xercesc::DOMElement*>(found[i]), Tallix::U16(u"tallix:resourceid"),
                                                                 Tallix::Namespaces::Defaults, Tallix::U16(u""))));
        return added;
    }

    std::vector<std::string> QuestionParts(const char16_t* part)
    {
        // The part is an element name without its prefix: "choice" gives
        // //tallix:question/tallix:choice.
        std::u16string path = u"//tallix:question/tallix:";
        path += part;
        const Tallix::XPathExpression found(gathered, Tallix::U16(path.c_str()), Tallix::XPathVariables::Empty,
                                            Tallix::Namespaces::Defaults);
        std::vector<std::string> ids;
        for (int i = 0; i < found.Count; ++i)
            ids.push_back(Text(Tallix::XmlSchema::GetAttribute(static_cast<xercesc::DOMElement*>(found[i]), Tallix::U16(u"tallix:resourceid"),
                                                               Tallix::Namespaces::Defaults, Tallix::U16(u""))));
        return ids;
    }

    // Owns the two elements given to the store, so it has to stay alive while the tests drive the
    // store.
    XmlDocumentPtr gathered;
};

TEST_F(AssessmentFromPagesTest, AnAssessmentRunsFromItsTitlePageToTheNextOne)
{
    // Kind 0 acts as a title page here, so the five pages form two assessments: 0 to 2, and 3 to
    // 4.
    const std::vector<PAGE_ID> ids = MakePages({0, 2, 2, 0, 2});
    const struct {
        // The page asked for, the pages whose questions must be added, and the page id that must
        // be returned. For page 2 the search goes back to the title page 0 and runs forward to
        // page 3, which is returned but not added.
        int given;
        std::vector<int> added;
        int last;
    } cases[] = {
        {2, {0, 1, 2}, 3}, // stops at the next title page, which is the result
        {4, {3, 4}, 4},    // the group's last page
        {0, {0, 1, 2}, 3},
        {3, {3, 4}, 4},
    };
    for (const auto& c : cases) {
        // The store keeps appending to the same element, so the questions of the case before are
        // removed first. The presentations stay, as this test does not read them.
        Tallix::XmlSchema::RemoveAllChildrenAndAttributes(Tallix::XmlSchema::FirstChildElement(
            Tallix::XmlSchema::DocumentElement(gathered)));
        // Starts with a root element, to show that the old content is gone when the call returns.
        XmlDocumentPtr built = Tallix::XmlSchema::NewDoc(Tallix::U16(u"<old/>"));
        const PAGE_ID last = xml().CreateAssessmentXml(document.get(), built, ids[c.given], false, CAtlString());
        std::vector<std::string> expected;
        for (int i : c.added)
            expected.push_back(Resource(ids[i]));
        EXPECT_EQ(AddedQuestions(), expected) << "page " << c.given;
        EXPECT_EQ(Text(last), Text(ids[c.last])) << "page " << c.given;
        ASSERT_TRUE(built);
        EXPECT_EQ(Tallix::XmlSchema::DocumentElement(built), nullptr) << "the result starts empty";
    }
}

TEST_F(AssessmentFromPagesTest, APageWithoutATitlePageBeforeItIsItsOwnAssessment)
{
    // The title page comes after the page asked for, and kind 1 in front does not count as one.
    // With no start to go back to, page 2 stands alone: it is the one page added and also the one
    // returned.
    const std::vector<PAGE_ID> ids = MakePages({1, 2, 2, 0});
    XmlDocumentPtr built;
    EXPECT_EQ(Text(xml().CreateAssessmentXml(document.get(), built, ids[2], false, CAtlString())), Text(ids[2]));
    EXPECT_EQ(AddedQuestions(), std::vector<std::string>{Resource(ids[2])});

    // With no page given, the current one is taken.
    document->GetDocUIState()->SetCurrentPage(ids[1], false, false);
    // Page 2's question from the first call would otherwise still be in the list.
    Tallix::XmlSchema::RemoveAllChildrenAndAttributes(
        Tallix::XmlSchema::FirstChildElement(Tallix::XmlSchema::DocumentElement(gathered)));
    EXPECT_EQ(Text(xml().CreateAssessmentXml(document.get(), built, PAGE_ID(), false, CAtlString())), Text(ids[1]));
    EXPECT_EQ(AddedQuestions(), std::vector<std::string>{Resource(ids[1])});
}

TEST_F(AssessmentFromPagesTest, APageWithoutAQuestionAddsNothing)
{
    const std::vector<PAGE_ID> ids = MakePages({2}, false);
    // The page has a choice but no question it could belong to.
    Place(ids[0], CQuestionUtilities::CreateQuestionChoiceAnnotation(1, L"A", L"Paris", "choice",
                                                                     static_cast<const CFontInfo*>(nullptr), nullptr,
                                                                     false));
    // The call still reports success: nothing to add is not a failure.
    EXPECT_TRUE(xml().addPageXml(document.get(), Page(ids[0]), Tallix::StringBuffer()));
    EXPECT_TRUE(AddedQuestions().empty());
    EXPECT_TRUE(Values(gathered, u"//tallix:presentation").empty());
}

TEST_F(AssessmentFromPagesTest, ChoicesAndTheLastQuestionsTextReachTheStore)
{
    const std::vector<PAGE_ID> ids = MakePages({2}, false);
    // Two questions on one page give a single stored question, and the text of the one placed last
    // is used.
    Place(ids[0], Question(L"First text"));
    Place(ids[0], Question(L"Second text"));
    CComPtr<IAnnotation4Base> paris = CQuestionUtilities::CreateQuestionChoiceAnnotation(
        1, L"A", L"Paris", "choice", static_cast<const CFontInfo*>(nullptr), nullptr, false);
    CComPtr<IAnnotation4Base> rome = CQuestionUtilities::CreateQuestionChoiceAnnotation(
        2, L"B", L"Rome", "choice", static_cast<const CFontInfo*>(nullptr), nullptr, false);
    // Placed in reverse, B before A, so the expected order of Paris and then Rome has to come from
    // the labels and not from the stacking.
    Place(ids[0], rome);
    Place(ids[0], paris);

    EXPECT_TRUE(xml().addPageXml(document.get(), Page(ids[0]), Tallix::StringBuffer()));
    EXPECT_EQ(AddedQuestions(), std::vector<std::string>{Resource(ids[0])}) << "one question for the page";
    EXPECT_EQ(QuestionParts(u"choice"), (std::vector<std::string>{ResourceOf(paris), ResourceOf(rome)}))
        << "choices in label order";
    EXPECT_TRUE(QuestionParts(u"input").empty());
    // This path starts at the root and so matches the question's own presentation; the choices sit
    // one level deeper, inside it, and are read by the next check.
    EXPECT_EQ(Values(gathered, u"/tallix:gradebook/tallix:presentations/tallix:presentation/tallix:content"),
              std::vector<std::string>{"Second text"});
    EXPECT_EQ(Values(gathered, u"//tallix:presentation/tallix:presentation/tallix:content"),
              (std::vector<std::string>{"Paris", "Rome"}));
}

TEST_F(AssessmentFromPagesTest, ANumericBoxIsAnAnswerBoxAndAResponse)
{
    const std::vector<PAGE_ID> ids = MakePages({2});
    CComPtr<IAnnotation4Base> box = CQuestionUtilities::CreateQuestionShortQuestionAnnotation(true);
    // The page already has its question from MakePages, so the box has something to belong to.
    Place(ids[0], box);

    EXPECT_TRUE(xml().addPageXml(document.get(), Page(ids[0]), Tallix::StringBuffer()));
    EXPECT_EQ(QuestionParts(u"input"), std::vector<std::string>{ResourceOf(box)});
    EXPECT_TRUE(QuestionParts(u"choice").empty());
    // A presentation inside a presentation is the response; there must be exactly one, and it
    // carries the id of the box.
    const Tallix::XPathExpression responses(gathered, Tallix::U16(u"//tallix:presentation/tallix:presentation"),
                                            Tallix::XPathVariables::Empty, Tallix::Namespaces::Defaults);
    ASSERT_EQ(responses.Count, 1);
    EXPECT_EQ(Text(Tallix::XmlSchema::GetAttribute(static_cast<xercesc::DOMElement*>(responses[0]), Tallix::U16(u"tallix:resourceid"),
                                                   Tallix::Namespaces::Defaults, Tallix::U16(u""))),
              ResourceOf(box));
}

TEST_F(AssessmentFromPagesTest, AppendingWithSkipSetLeavesTheGradebookAlone)
{
    MakePages({0, 2});
    ASSERT_TRUE(xml().loadXmlFromString(Tallix::StringBuffer(Tallix::U16(
        u"<tallix:gradebook xmlns:tallix='http://schemas.orvel.com/tallix/'>"
        u"<tallix:assessment xml:id='assessment.1'/></tallix:gradebook>"))));
    // Copies the printed text into a string of its own, so the comparison does not depend on a
    // buffer that may be gone by then.
    const std::u16string before = reinterpret_cast<const char16_t*>(
        static_cast<const unsigned short*>(Tallix::XmlSchema::PrintDoc(xml().getMultiAssessmentXmlDoc(), false)));
    const XmlDocumentPtr other = Tallix::XmlSchema::NewDoc(Tallix::U16(
        u"<tallix:gradebook xmlns:tallix='http://schemas.orvel.com/tallix/'>"
        u"<tallix:assessment xml:id='assessment.2'/></tallix:gradebook>"));
    // Both values of the third argument are tried, with a real assessment and with a null
    // document. The other assessment has a different id, so an append would show in the printed
    // text.
    for (bool first : {true, false}) {
        xml().appendAssessment(document.get(), other, first, true);
        xml().appendAssessment(document.get(), XmlDocumentPtr(), first, true);
    }
    const std::u16string after = reinterpret_cast<const char16_t*>(
        static_cast<const unsigned short*>(Tallix::XmlSchema::PrintDoc(xml().getMultiAssessmentXmlDoc(), false)));
    EXPECT_EQ(after, before);
}

TEST_F(AssessmentFromPagesTest, DeletingAChoiceWithoutAGradebookDoesNothing)
{
    const std::vector<PAGE_ID> ids = MakePages({2});
    CComPtr<IAnnotation4Base> paris = CQuestionUtilities::CreateQuestionChoiceAnnotation(
        1, L"A", L"Paris", "choice", static_cast<const CFontInfo*>(nullptr), nullptr, false);
    Place(ids[0], paris);
    // A precondition of the test: no gradebook has been loaded, so the calls below have nothing to
    // edit.
    ASSERT_FALSE(xml().getMultiAssessmentXmlDoc());
    xml().deleteAnnotation(IdOf(paris), Page(ids[0]), document.get());
    // Next come a null document, a null page, and additions with a null document and with an id
    // that no page has. All must return quietly.
    xml().deleteAnnotation(IdOf(paris), Page(ids[0]), nullptr);
    xml().deleteAnnotation(IdOf(paris), boost::shared_ptr<INotePageModel>(), document.get());
    xml().addAnnotation(IdOf(paris), ids[0], nullptr);
    xml().addAnnotation(IdOf(paris), L"page-none.svg", document.get());
    // Still null, so none of the calls created a gradebook as a side effect.
    EXPECT_FALSE(xml().getMultiAssessmentXmlDoc());
}

} // namespace
