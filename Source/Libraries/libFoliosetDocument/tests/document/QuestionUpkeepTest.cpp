// Rebuilding and converting response questions, the assessment map, the
// results caches and the regeneration of older assessment data.
#include <gtest/gtest.h>

#include <functional>
#include <map>
#include <string>
#include <vector>

#include <QFile>
#include <QTemporaryDir>
#include <tinyxml.h>

#include "DocumentFixtures.h"
#include "DocumentTestSupport.h"
#include "IFoliosetAssessmentXml.h"
#include "ILoadSaveProgressNotify.h"
#include "NotePageController.h"
#include "IQuestionObjectMaker.h"
#include "NotePageModel.h"
#include "AnnotationPen.h"
#include "PagePointBudget.h"
#include "PageObjectProperties.h"
#include "PageShapeCheck.h"
#include "QuestionAttributes.h"
#include "QuestionTestObjects.h"
#include "QuestionUtilities.h"
#include "StudentRecord.h"
#include "TallixPageAttr.h"
#include "TallixUtils.h"
#include "TextSpans.h"
#include "namespaces.h"
#include "suitefeatures.h"
#include "utf8utils.h"
#include "xmlhelpers.h"
#include "xmllists.h"
#include "xmlschema.h"

namespace {

// CPart answers this id with its text. A string property with another id goes on to CPageObject.
const PROPERTYID kObjectText = 95;

boost::shared_ptr<Tallix::XmlDocument> Doc(const std::u16string& text)
{
    return Tallix::XmlSchema::NewDoc(Tallix::U16(text.c_str()));
}

// The length is passed along, so the conversion does not depend on a terminator. Going through
// QString gives UTF-16 both where wchar_t has two bytes and where it has four.
std::u16string U16Of(const CAtlString& text)
{
    return QString::fromWCharArray(text.GetString(), text.GetLength()).toStdU16String();
}

// A question or choice: its question XML, its text and its children.
class CPart : public CPageObject
{
public:
    // The number of children decides how the rebuilding treats a part. In these tests a question
    // needs two, and so does a choice unless it shows only its label; the second child is the
    // content that is carried over to the new part.
    CPart(ANNOTATION_TYPE type, const char* xml, const wchar_t* text, int children)
        : CPageObject(type), m_xml(xml), m_text(text), m_children(new CFakeAnnotation4List())
    {
        for (int i = 0; i < children; ++i)
            m_children->InsertAnnotation(MakeObject(ANNOTATION_TEXT).p, -1);
    }
    ~CPart() override { m_children->Release(); }
    // The child list is a separate object, so a request for the list interface is passed to it.
    // All other interfaces come from the page object itself.
    HRESULT QueryInterface(const _GUID& riid, void** out) override
    {
        if (riid == UUID_IAnnotation4List)
            return m_children->QueryInterface(riid, out);
        return CPageObject::QueryInterface(riid, out);
    }
    // Both the type of the property and its id have to match. The question XML is answered as a
    // byte string and the text as a wide one; position, GUID and the rest fall through to
    // CPageObject.
    HRESULT GetProperty(CAnnProp* property) override
    {
        if (CStringAProp* xml = PropAs<CStringAProp>(property)) {
            if (property->GetPropertyID() == 76) {
                xml->SetValue(m_xml);
                return S_OK;
            }
        }
        if (CStringProp* text = PropAs<CStringProp>(property)) {
            if (property->GetPropertyID() == kObjectText) {
                text->SetValue(m_text);
                return S_OK;
            }
        }
        return CPageObject::GetProperty(property);
    }
    IAnnotation4Base* Child(unsigned index) { return m_children->GetSubAnnotationByIndex(index).p; }
    unsigned ChildCount() { return m_children->GetCount(); }

private:
    CAtlStringA m_xml;
    CAtlString m_text;
    // Holds the reference that came with new, which the destructor gives back with Release. It is
    // not deleted directly, because a caller may still hold the list it got through
    // QueryInterface.
    CFakeAnnotation4List* m_children;
};

CComPtr<CPart> MakePart(ANNOTATION_TYPE type, const char* xml, const wchar_t* text, int children,
                        RectF place = RectF(0, 0, 10, 10))
{
    CComPtr<CPart> part;
    // Attach takes over the reference the new object starts with. Assigning the pointer would add
    // a second one and the part would never go away.
    part.Attach(new CPart(type, xml, text, children));
    part->put_RawPosition(place);
    return part;
}

// The casts are not checked, so this is only for objects known to have been made by MakePart, such
// as those CQuestionMaker puts on the page.
CPart* AsPart(IAnnotation4Base* object)
{
    return static_cast<CPart*>(static_cast<CPageObject*>(object));
}

// Deletes what is selected from the page.
class CDeletingSelection : public CRecordingSelection
{
public:
    bool UnselectAll(bool) override
    {
        added.clear();
        return true;
    }
    // The list is copied and emptied before the first removal, so nothing that happens while an
    // object leaves the page can disturb the loop. A scripted failure returns before that and
    // leaves both the page and the selection as they were.
    HRESULT DoDelete() override
    {
        if (failDelete)
            return E_FAIL;
        std::vector<IAnnotation4Base*> doomed = added;
        added.clear();
        for (IAnnotation4Base* object : doomed)
            page->RemoveFromForeground(object);
        return S_OK;
    }
    void SendSelectionNotification() override { ++notifications; }

    // Borrowed, and needed before anything is deleted. QuestionPage points it at the same page as
    // the question maker, so that old parts leave the page on which the new ones appear.
    CNotePageModel* page = nullptr;
    bool failDelete = false;
    int notifications = 0;
};

// Makes a new question with the choices its XML asks for (or as many as
// scripted), each choice with one child of its own.
class CQuestionMaker : public CFakePageController
{
public:
    bool IsResponseInstalled() override { return installed; }
    // Keeps the XML for the test to read, then puts a question without children on the page,
    // followed by the choices. Choice i gets the label i and a width of 40 + i: choices='2' gives
    // widths 41 and 42, by which a test can tell a new choice from an old one of width 10.
    HRESULT CreateQuestion(const CAtlStringA& xml, const CFontInfo&, bool) override
    {
        made.push_back(std::string(xml.GetString()));
        TiXmlDocument parsed;
        parsed.Parse(xml.GetString());
        int count = 0;
        // XML without a root leaves the count at 0, and just the question is made.
        if (parsed.RootElement())
            parsed.RootElement()->QueryIntAttribute("choices", &count);
        // Zero counts as scripted too; a negative number means that the XML decides.
        if (madeChoices >= 0)
            count = madeChoices;
        Put(MakePart(ANNOTATION_QUESTION, "<question/>", L"", 0));
        for (int i = 1; i <= count; ++i) {
            const std::string label = "<choice label='" + std::to_string(i) + "'/>";
            Put(MakePart(ANNOTATION_CHOICE, label.c_str(), L"", 1, RectF(0, 0, 40.0f + i, 20)));
        }
        return S_OK;
    }
    void Put(const CComPtr<CPart>& part)
    {
        // The page hands out the id when the object enters the master list, and the foreground
        // takes objects by that id, so the order of the two calls is fixed.
        const ANNOTATION_ID id = page->AddToMasterList(CComPtr<IAnnotation4Base>(part.p), true);
        EXPECT_EQ(page->AddToForeground(id, CNotePageModel::kOnTop), S_OK);
    }
    // Puts an object of the page back in its place.
    HRESULT DoorAddToForeground(ANNOTATION_ID id, unsigned int index, const CStringProp*, const POINTER_ID&) override
    {
        return page->AddToForeground(id, index);
    }

    CNotePageModel* page = nullptr;
    bool installed = true;
    int madeChoices = -1;
    std::vector<std::string> made;
};

// A graph whose formats and configurations are scripted per page URN, and which otherwise notes
// what it is told. A page that was not scripted reads as an empty string, the same as one scripted
// with an empty value.
class CUpkeepRdf : public CFakeRdf
{
public:
    CAtlString getQuestionFormat(const CAtlString& urn) override { return Find(formats, urn); }
    CAtlString getQuestionConfiguration(const CAtlString& urn, bool) override { return Find(configurations, urn); }
    CAtlString getAssessmentGuid() override { return assessment; }
    void setAssessmentUrn(const CAtlString& urn) override { urns.push_back(urn); }
    Tallix::StringBuffer rdfForAssessmentActivation() override
    {
        ++activations;
        return Tallix::StringBuffer();
    }
    // Keeps bare pointers for comparing identity. They hold no reference, so the test has to keep
    // the objects alive.
    void deletePageRdf(const CAtlArray<CComPtr<IAnnotation4Base>>& objects,
                       const boost::shared_ptr<INotePageModel>&) override
    {
        for (size_t i = 0; i < objects.GetCount(); ++i)
            deleted.push_back(objects[i].p);
    }

    std::map<std::wstring, std::wstring> formats, configurations;
    CAtlString assessment;
    std::vector<CAtlString> urns;
    int activations = 0;
    std::vector<IAnnotation4Base*> deleted;

private:
    static CAtlString Find(const std::map<std::wstring, std::wstring>& values, const CAtlString& urn)
    {
        auto found = values.find(urn.GetString());
        return found == values.end() ? CAtlString() : CAtlString(found->second.c_str());
    }
};

class CAssessments : public IFoliosetAssessmentXml
{
public:
    boost::shared_ptr<Tallix::XmlDocument> getMultiAssessmentXmlDoc() override { return gradebook; }
    SubmissionsMap* GetSubmissionsMap() override { return &submissions; }
    // Answers with the last page of the assessment that starts on the given page. Unless scripted,
    // that is the page itself, so an assessment is one page long by default.
    PAGE_ID CreateAssessmentXml(IFoliosetDocument* document, boost::shared_ptr<Tallix::XmlDocument>& xml,
                                const PAGE_ID& page, bool fresh, const CAtlString&) override
    {
        created.push_back(page);
        // Only a fresh request gets the scripted document, which may be null; any other gets a new
        // one with an empty root element.
        xml = fresh ? built : Doc(u"<built/>");
        if (onCreate)
            onCreate(document, page);
        auto found = lastPage.find(page.GetString());
        return found == lastPage.end() ? page : PAGE_ID(found->second.c_str());
    }
    void appendAssessment(IFoliosetDocument*, const boost::shared_ptr<Tallix::XmlDocument>&, bool regenerated,
                          bool) override
    {
        // Tells the two users apart: converting questions appends with false, regenerating old
        // assessment data with true.
        appended.push_back(regenerated);
    }
    void translateOldResult(IFoliosetDocument*, const CAtlString& guid, const CAtlString& file,
                            ILoadSaveProgressNotify*) override
    {
        translated.push_back(std::make_pair(guid, file));
    }

    boost::shared_ptr<Tallix::XmlDocument> gradebook;
    SubmissionsMap submissions;
    boost::shared_ptr<Tallix::XmlDocument> built;
    std::map<std::wstring, std::wstring> lastPage;
    std::function<void(IFoliosetDocument*, const PAGE_ID&)> onCreate;
    std::vector<CAtlString> created;
    std::vector<bool> appended;
    std::vector<std::pair<CAtlString, CAtlString>> translated;
};

// Pages in order; a page's display index is its place unless scripted.
class CIndexedPages : public CFakePageListModel
{
public:
    // A page that is neither scripted nor in the order gives 0xFFFFFFFF, which is -1 when taken as
    // a signed number. An empty page id ends up there as well.
    unsigned GetPageDisplayIndex(PAGE_ID page) override
    {
        auto scripted = indexes.find(page.GetString());
        if (scripted != indexes.end())
            return scripted->second;
        for (size_t i = 0; i < order.size(); ++i) {
            if (order[i] == page.GetString())
                return static_cast<unsigned>(i);
        }
        return 0xFFFFFFFFu;
    }
    std::map<std::wstring, unsigned> indexes;
};

class CCountingPageList : public CFakePageListController
{
public:
    bool RenumberQuestions() override
    {
        ++renumbered;
        return true;
    }
    int renumbered = 0;
};

class CUpkeepDocument : public CTestDocument
{
public:
    boost::shared_ptr<IFoliosetAssessmentXml> GetXml() override { return xml; }
    // Every call is noted before it is carried out. With recreateForReal off the call just reports
    // success, so the conversion tests can check which pages are chosen without a question maker
    // working on them.
    HRESULT RecreateQuestion(const PAGE_ID& page) override
    {
        recreated.push_back(page);
        return recreateForReal ? CFoliosetDocument::RecreateQuestion(page) : S_OK;
    }
    boost::shared_ptr<CAssessments> xml{new CAssessments()};
    std::vector<CAtlString> recreated;
    bool recreateForReal = true;
};

class QuestionUpkeepTest : public ::testing::Test
{
protected:
    QuestionUpkeepTest()
    {
        EnsureDocumentTestEnvironment();
        // The mode is set through a static call and outlives the document, so the fixture sets it
        // again for each test.
        Tallix::SuiteFeatures::SetMode(Tallix::SuiteFeatures::ClickerHardware);
        // From here on the document owns the fakes, directly or through one another. The fixture's
        // bare pointers are for scripting and reading them, and stay good only while the document
        // keeps these objects.
        document.rdf.reset(rdf = new CUpkeepRdf());
        document.pageModels.reset(pages = new CIndexedPages());
        document.pageList.reset(pageList = new CCountingPageList());
        pageList->controller.reset(maker = new CQuestionMaker());
        maker->selection.reset(selection = new CDeletingSelection());
    }

    // A page needs both entries: lookups by id use the map, while its display index comes from its
    // place in the order.
    boost::shared_ptr<CNotePageModel> AddPage(const wchar_t* id)
    {
        boost::shared_ptr<CNotePageModel> page(new CNotePageModel(&document, id, L"Page"));
        pages->pages[id] = page;
        pages->order.push_back(id);
        return page;
    }
    // Also forgets the XML of questions made so far, so each round of a looping test can expect
    // exactly one.
    void ClearPages()
    {
        pages->pages.clear();
        pages->order.clear();
        maker->made.clear();
    }
    // Each part goes on top of those before it, so the order of the calls is the stacking order on
    // the page.
    ANNOTATION_ID Place(CNotePageModel& page, const CComPtr<CPart>& part)
    {
        const ANNOTATION_ID id = page.AddToMasterList(CComPtr<IAnnotation4Base>(part.p), true);
        EXPECT_EQ(page.AddToForeground(id, CNotePageModel::kOnTop), S_OK);
        return id;
    }
    // A page whose graph names a question of that format; the question
    // maker and the selection work on it.
    boost::shared_ptr<CNotePageModel> QuestionPage(const wchar_t* id, const wchar_t* format,
                                                   const wchar_t* configuration = L"")
    {
        boost::shared_ptr<CNotePageModel> page = AddPage(id);
        page->GetTallixPageAttr()->m_nKind = CTallixPageAttr::QuestionPage;
        rdf->formats[page->GetPageUrn().GetString()] = format;
        rdf->configurations[page->GetPageUrn().GetString()] = configuration;
        // The last question page added wins. With several pages the maker and the selection work
        // on that one alone, which is why the conversion tests do not rebuild for real.
        maker->page = selection->page = page.get();
        return page;
    }
    // The pointers are compared for identity and order; the page keeps the objects alive
    // meanwhile.
    std::vector<IAnnotation4Base*> Objects(CNotePageModel& page)
    {
        CAnnotationArray objects;
        page.GetAnnotationArray(objects);
        std::vector<IAnnotation4Base*> result;
        for (size_t i = 0; i < objects.GetCount(); ++i)
            result.push_back(objects[i].p);
        return result;
    }
    CAtlString GuidOfPage(const wchar_t* id) { return pages->GetPageModel(PAGE_ID(id))->getPageGuid(); }
    // A question page with a question of two choices.
    void TwoChoiceQuestionPage(const wchar_t* id, const wchar_t* format, const wchar_t* configuration = L"")
    {
        boost::shared_ptr<CNotePageModel> page = QuestionPage(id, format, configuration);
        // Two children everywhere, so each part meets what a rebuild asks for.
        Place(*page, MakePart(ANNOTATION_QUESTION, "<question/>", L"Q", 2));
        Place(*page, MakePart(ANNOTATION_CHOICE, "<choice label='1'/>", L"A", 2));
        Place(*page, MakePart(ANNOTATION_CHOICE, "<choice label='2'/>", L"B", 2));
    }

    CUpkeepDocument document;
    CUpkeepRdf* rdf = nullptr;
    CIndexedPages* pages = nullptr;
    CCountingPageList* pageList = nullptr;
    CQuestionMaker* maker = nullptr;
    CDeletingSelection* selection = nullptr;
};

TEST_F(QuestionUpkeepTest, ARebuiltQuestionKeepsItsTextChildrenPlacesAndChoiceContents)
{
    boost::shared_ptr<CNotePageModel> page = QuestionPage(L"page0.svg", L"multiple-choice");
    CComPtr<CPart> question = MakePart(ANNOTATION_QUESTION,
                                       "<question format='multiple-choice' points='2' explanation='none' "
                                       "tags='geo' labelstyle='A-B' correct='1'/>",
                                       L"Capital?", 2);
    CComPtr<CPart> second = MakePart(ANNOTATION_CHOICE, "<choice label='2'/>", L"Lyon", 2, RectF(50, 60, 10, 10));
    CComPtr<CPart> first = MakePart(ANNOTATION_CHOICE, "<choice label='1'/>", L"Paris", 2, RectF(5, 6, 10, 10));
    Place(*page, question);
    // The choice labelled 2 goes under the one labelled 1. The XML expected below lists Paris
    // before Lyon, so it is the label that orders the choices and not their place in the stack.
    Place(*page, second);
    Place(*page, first);

    ASSERT_EQ(document.RecreateQuestion(L"page0.svg"), S_OK);
    ASSERT_EQ(maker->made.size(), 1u);
    // The attribute order is part of what is compared. The number of choices does not occur in the
    // old question's XML; it is counted from the page.
    EXPECT_EQ(maker->made[0], "<question points='2' plaintext='Capital?' format='multiple-choice' choices='2' "
                              "labelstyle='A-B' correct='1' tags='geo' explanation='none' >"
                              "<choice label='1' plaintext='Paris' /><choice label='2' plaintext='Lyon' />"
                              "</question>");

    // Only the new parts are left on the page.
    CComPtr<IAnnotation4Base> made;
    CAnnotationArray choices;
    ASSERT_TRUE(page->GetQuestionParts(made, choices));
    // One question and two choices: the old three have gone and the new three are there.
    EXPECT_EQ(Objects(*page).size(), 3u);
    EXPECT_NE(made.p, static_cast<IAnnotation4Base*>(question.p));
    ASSERT_EQ(AsPart(made.p)->ChildCount(), 2u);
    // The maker gives its question no children, so the two found here must be the old question's
    // own objects, moved over and in the same order.
    EXPECT_EQ(AsPart(made.p)->Child(0), question->Child(0));
    EXPECT_EQ(AsPart(made.p)->Child(1), question->Child(1));
    ASSERT_EQ(choices.GetCount(), 2u);
    // In label order, to line up with the choices as GetQuestionParts returns them.
    CComPtr<CPart> olds[] = {first, second};
    for (size_t i = 0; i < 2; ++i) {
        CPart* choice = AsPart(choices[i].p);
        RectF place, was;
        choice->get_RawPosition(&place);
        olds[i]->get_RawPosition(&was);
        EXPECT_EQ(place.X, was.X);
        EXPECT_EQ(place.Y, was.Y);
        // The corner comes from the old choice and the size from the new one: 41 for the first and
        // 42 for the second, where the old width was 10.
        EXPECT_EQ(place.Width, 41.0f + i);
        // The new choice had one child of its own and gains the old choice's second child behind
        // it. The old first child is not carried over.
        ASSERT_EQ(choice->ChildCount(), 2u);
        EXPECT_EQ(choice->Child(1), olds[i]->Child(1));
    }
}

TEST_F(QuestionUpkeepTest, EveryValueOfTheQuestionXmlIsEscaped)
{
    boost::shared_ptr<CNotePageModel> page = QuestionPage(L"page0.svg", L"multiple-choice");
    // Values as an older file could hold them: a quote would end the
    // single-quoted attribute and start attributes of its own.
    Place(*page, MakePart(ANNOTATION_QUESTION,
                          "<question format=\"x' evil='1\" points=\"1' correct='2\" labelstyle=\"&lt;b&gt;\" "
                          "correct=\"a&amp;b\" tags=\"t'\" explanation=\"e'\"/>",
                          L"It's \u00e9", 2));
    Place(*page, MakePart(ANNOTATION_CHOICE, "<choice label='1'/>", L"O'Neil", 2));

    ASSERT_EQ(document.RecreateQuestion(L"page0.svg"), S_OK);
    ASSERT_EQ(maker->made.size(), 1u);
    TiXmlDocument parsed;
    // The text carries no XML declaration, so the encoding is named here for the accented letter
    // in the question text to be read as UTF-8.
    parsed.Parse(maker->made[0].c_str(), nullptr, TIXML_ENCODING_UTF8);
    const TiXmlElement* root = parsed.RootElement();
    ASSERT_NE(root, nullptr) << maker->made[0];
    // Unescaped, the format value would have closed its attribute at its quote and let evil in as
    // an attribute of the question.
    EXPECT_EQ(root->Attribute("evil"), nullptr);
    // The page's format in the graph is multiple-choice. The value written is the one from the
    // question's own XML, and it comes back whole after parsing.
    EXPECT_STREQ(root->Attribute("format"), "x' evil='1");
    EXPECT_STREQ(root->Attribute("points"), "1' correct='2");
    EXPECT_STREQ(root->Attribute("labelstyle"), "<b>");
    EXPECT_STREQ(root->Attribute("correct"), "a&b");
    EXPECT_STREQ(root->Attribute("tags"), "t'");
    EXPECT_STREQ(root->Attribute("explanation"), "e'");
    EXPECT_STREQ(root->Attribute("plaintext"), "It's \xc3\xa9");
    ASSERT_NE(root->FirstChildElement("choice"), nullptr);
    EXPECT_STREQ(root->FirstChildElement("choice")->Attribute("plaintext"), "O'Neil");
}

TEST_F(QuestionUpkeepTest, LabelStylesChooseTheFormatAndLabelOnlyChoicesTakeNoContent)
{
    const struct {
        const char* labelStyle;
        // Both cases start from the same true-false format, so the label style alone makes the
        // difference.
        const char* format;
    } cases[] = {{"yes/no", "yesorno"}, {"true/false", "trueorfalse"}};
    for (const auto& c : cases) {
        ClearPages();
        boost::shared_ptr<CNotePageModel> page = QuestionPage(L"page0.svg", L"true-false");
        const std::string xml = std::string("<question format='true-false' labelstyle='") + c.labelStyle + "'/>";
        Place(*page, MakePart(ANNOTATION_QUESTION, xml.c_str(), L"Q", 2));
        // Label-only choices need no content child.
        Place(*page, MakePart(ANNOTATION_CHOICE, "<choice label='1'/>", L"Yes", 1));
        Place(*page, MakePart(ANNOTATION_CHOICE, "<choice label='2'/>", L"No", 1));

        ASSERT_EQ(document.RecreateQuestion(L"page0.svg"), S_OK) << c.labelStyle;
        ASSERT_EQ(maker->made.size(), 1u);
        EXPECT_NE(maker->made[0].find(std::string("format='") + c.format + "'"), std::string::npos);
        // Choices that show only their label are written without a plaintext attribute, although
        // the old parts have the texts Yes and No.
        EXPECT_NE(maker->made[0].find("<choice label='1' /><choice label='2' /></question>"), std::string::npos);
        CComPtr<IAnnotation4Base> made;
        CAnnotationArray choices;
        page->GetQuestionParts(made, choices);
        ASSERT_EQ(choices.GetCount(), 2u);
        // Just the child the maker gave it: nothing is moved over from the old choice.
        for (size_t i = 0; i < choices.GetCount(); ++i)
            EXPECT_EQ(AsPart(choices[i].p)->ChildCount(), 1u);
    }
}

TEST_F(QuestionUpkeepTest, AQuestionThatCannotBeRebuiltStaysAsItWas)
{
    // In turn: a question with one child, a choice with one child, a new question that comes with
    // one choice where two are due, an old question that cannot be deleted, and a page whose
    // format is empty in the graph.
    enum Fault { QuestionChild, ChoiceChild, ChoiceCount, FailedDelete, NoFormat };
    for (Fault fault : {QuestionChild, ChoiceChild, ChoiceCount, FailedDelete, NoFormat}) {
        ClearPages();
        // Both switches are set anew in each round, so none inherits the one before it.
        maker->madeChoices = fault == ChoiceCount ? 1 : -1;
        selection->failDelete = fault == FailedDelete;
        // The question's own XML still names a format in the last round. The empty one in the
        // graph is enough to stop the rebuild.
        boost::shared_ptr<CNotePageModel> page =
            QuestionPage(L"page0.svg", fault == NoFormat ? L"" : L"multiple-choice");
        Place(*page, MakePart(ANNOTATION_QUESTION, "<question format='multiple-choice'/>", L"Q",
                              fault == QuestionChild ? 1 : 2));
        Place(*page, MakePart(ANNOTATION_CHOICE, "<choice label='1'/>", L"A", 2));
        Place(*page, MakePart(ANNOTATION_CHOICE, "<choice label='2'/>", L"B", fault == ChoiceChild ? 1 : 2));
        const std::vector<IAnnotation4Base*> before = Objects(*page);

        EXPECT_EQ(document.RecreateQuestion(L"page0.svg"), E_FAIL) << fault;
        // Faults found by reading make nothing, nor does an old question
        // that cannot be taken off; a wrong new question is taken away
        // again and the old one put back in its place.
        EXPECT_EQ(maker->made.size(), fault == ChoiceCount ? 1u : 0u) << fault;
        // The same objects in the same stacking order, not merely as many of them.
        EXPECT_EQ(Objects(*page), before) << fault;
    }
}

TEST_F(QuestionUpkeepTest, TheAssessmentOfAPageIsTheGraphsOrItsEntryMadeEmptyWhenMissing)
{
    AddPage(L"page0.svg");
    rdf->assessment = L"current";
    // The map has no entries yet, and the answer is what the graph holds.
    EXPECT_EQ(document.getAssessmentGuid(L"page0.svg"), CAtlString(L"current"));
    document.updateMapAssessmentId(Tallix::StringBuffer(GuidOfPage(L"page0.svg")), Tallix::StringBuffer(CAtlString(L"a1")));
    EXPECT_EQ(document.getAssessmentGuid(L"page0.svg"), CAtlString(L"a1"));
    AddPage(L"page1.svg");
    // The graph still says current, yet with entries in the map a page that has none reads as
    // empty. The reading itself adds an empty entry for the page, which makes the two counted
    // below.
    EXPECT_TRUE(document.getAssessmentGuid(L"page1.svg").IsEmpty());
    const AssessmentToPageMap map = document.GetAssessmentToPageMap();
    EXPECT_EQ(map.size(), 2u);
    EXPECT_EQ(map.count(Tallix::StringBuffer(GuidOfPage(L"page1.svg"))), 1u);
    // An unknown page changes nothing.
    EXPECT_TRUE(document.getAssessmentGuid(L"page9.svg").IsEmpty());
    EXPECT_EQ(document.GetAssessmentToPageMap().size(), 2u);
}

TEST_F(QuestionUpkeepTest, ConversionRebuildsConvertibleQuestionsAndAppendsEachAssessmentOnce)
{
    document.recreateForReal = false;
    // page0 and page1 make one assessment, page2 and page3 another; page1
    // holds no convertible question, page3 no question at all.
    TwoChoiceQuestionPage(L"page0.svg", L"true-false", L"Custom");
    TwoChoiceQuestionPage(L"page1.svg", L"true-false");
    TwoChoiceQuestionPage(L"page2.svg", L"true-false", L"Custom");
    AddPage(L"page3.svg");
    rdf->assessment = L"first";
    // The real builder records every page of the assessment it builds.
    document.xml->onCreate = [this](IFoliosetDocument* doc, const PAGE_ID& page) {
        // Building from page0 fills in the entries of page0 and page1, building from page2 those
        // of page2 and page3.
        const bool early = page == L"page0.svg" || page == L"page1.svg";
        for (size_t i = early ? 0 : 2; i < (early ? 2u : 4u); ++i)
            doc->updateMapAssessmentId(Tallix::StringBuffer(GuidOfPage(pages->order[i].c_str())),
                                       Tallix::StringBuffer(CAtlString(early ? L"first" : L"second")));
    };
    // An entry of an earlier run under a page that does not exist. The conversion has to start
    // from an empty map, or this one would still be there at the end.
    document.updateMapAssessmentId(Tallix::U16(u"stale"), Tallix::U16(u"entry"));

    document.ConvertResponseQuestions();
    EXPECT_EQ(document.recreated, (std::vector<CAtlString>{L"page0.svg", L"page2.svg"}));
    // One build per assessment: page1 and page3 already have entries from the builds of page0 and
    // page2, so none is started from them.
    EXPECT_EQ(document.xml->created, (std::vector<CAtlString>{L"page0.svg", L"page2.svg"}));
    EXPECT_EQ(document.xml->appended, (std::vector<bool>{false, false}));
    const AssessmentToPageMap map = document.GetAssessmentToPageMap();
    EXPECT_EQ(map.count(Tallix::StringBuffer(Tallix::U16(u"stale"))), 0u);
    const wchar_t* expected[] = {L"first", L"first", L"second", L"second"};
    for (size_t i = 0; i < 4; ++i) {
        const auto entry = map.find(Tallix::StringBuffer(GuidOfPage(pages->order[i].c_str())));
        ASSERT_NE(entry, map.end()) << i;
        EXPECT_EQ(entry->second.CreateCAtlString(), CAtlString(expected[i])) << i;
    }
    // Once for the whole run, not once per question or assessment.
    EXPECT_EQ(pageList->renumbered, 1);
}

TEST_F(QuestionUpkeepTest, ConversionNeedsPagesAndTheResponseSoftware)
{
    // Without pages the conversion ends before it gets to the renumbering.
    document.ConvertResponseQuestions();
    EXPECT_EQ(pageList->renumbered, 0);

    document.recreateForReal = false;
    TwoChoiceQuestionPage(L"page0.svg", L"true-false", L"Custom");
    maker->installed = false;
    document.ConvertResponseQuestions();
    EXPECT_TRUE(document.recreated.empty());
    EXPECT_EQ(pageList->renumbered, 0);

    // Installed: rebuilt and renumbered. Nothing convertible: nothing
    // rebuilt, yet the questions are renumbered.
    maker->installed = true;
    document.ConvertResponseQuestions();
    EXPECT_EQ(document.recreated.size(), 1u);
    EXPECT_EQ(pageList->renumbered, 1);
    // With no configuration left no question counts as convertible, and no assessment is built
    // either.
    rdf->configurations.clear();
    document.recreated.clear();
    document.xml->created.clear();
    document.ConvertResponseQuestions();
    EXPECT_TRUE(document.recreated.empty());
    EXPECT_TRUE(document.xml->created.empty());
    EXPECT_EQ(pageList->renumbered, 2);
}

TEST_F(QuestionUpkeepTest, TheScanMarksTheAssessmentsQuestionsToo)
{
    QuestionPage(L"page0.svg", L"true-false");
    QuestionPage(L"page1.svg", L"short-answer");
    // The questions are tied to pages by their resource id, the page URN. The two start out wrong
    // in different ways: the first is marked false although its format is supported, the second
    // has no mark at all.
    document.xml->gradebook =
        Doc(u"<tallix:gradebook xmlns:tallix='http://schemas.orvel.com/tallix/'><tallix:assessment>"
            u"<tallix:questions><tallix:question tallix:resourceid='" +
            U16Of(pages->GetPageModel(PAGE_ID(L"page0.svg"))->GetPageUrn()) +
            u"' tallix:supported='false'/><tallix:question tallix:resourceid='" +
            U16Of(pages->GetPageModel(PAGE_ID(L"page1.svg"))->GetPageUrn()) +
            u"'/></tallix:questions></tallix:assessment></tallix:gradebook>");

    document.ScanUnsupportedQuestions();
    xercesc::DOMElement* root = Tallix::XmlSchema::DocumentElement(document.xml->gradebook);
    const Tallix::XmlElementList questions = Tallix::XmlNodeHelpers::GetElementsByTagName(
        root, Tallix::U16(u"tallix:question"), Tallix::Namespaces::Defaults);
    ASSERT_EQ(questions.Count, 2);
    // A supported question carries the attribute with an empty value, an unsupported one the word
    // false.
    const char16_t* expected[] = {u"", u"false"};
    for (int i = 0; i < 2; ++i) {
        const unsigned short* supported = Tallix::XmlNodeHelpers::GetAttribute(
            questions[i], Tallix::U16(u"tallix:supported"), Tallix::Namespaces::Defaults, nullptr);
        // An absent attribute and an empty one mean different things here, so presence is checked
        // before the value.
        ASSERT_NE(supported, nullptr) << i;
        EXPECT_TRUE(Tallix::StringBuffer(supported) == Tallix::StringBuffer(Tallix::U16(expected[i]))) << i;
    }
}

// --- Results, regeneration and question-related checks ---------------------

TEST_F(QuestionUpkeepTest, ResultsAreCachedPerAssessmentAndAnUnknownOneAddsNothing)
{
    // Both assessments list a question; only the first has submissions.
    document.xml->gradebook = Doc(u"<t:gradebook xmlns:t='http://schemas.orvel.com/tallix/'>"
                                  u"<t:assessment xml:id='a1'><t:questions><t:question xml:id='q1' t:supported=''/>"
                                  u"</t:questions></t:assessment><t:assessment xml:id='a2'><t:questions>"
                                  u"<t:question xml:id='q2' t:supported=''/></t:questions></t:assessment></t:gradebook>");
    // Submissions are filed under the word submissions, a dot and the id of the assessment. a2 has
    // no such entry, although the gradebook lists it.
    document.xml->submissions[L"submissions.a1"] =
        Doc(u"<t:submissions xmlns:t='http://schemas.orvel.com/tallix/'><t:submission t:studentid='s1'>"
            u"<t:response t:questionid='q1'>1</t:response></t:submission></t:submissions>");

    // Fills the caches from the gradebook and the submissions. The calls below read the caches, so
    // a changed gradebook shows only after another call of this.
    document.PopulateResults();
    CAtlArray<boost::shared_ptr<tagSTUDENT>> students;
    CAtlArray<boost::shared_ptr<CQuestionAttributes>> questions;
    document.GetPrepopulatedResults(L"a1", students, questions);
    EXPECT_EQ(students.GetCount(), 1u);
    EXPECT_EQ(questions.GetCount(), 1u);
    // Without submissions, and unknown: nothing is added.
    document.GetPrepopulatedResults(L"a2", students, questions);
    document.GetPrepopulatedResults(L"zz", students, questions);
    EXPECT_EQ(students.GetCount(), 1u);
    EXPECT_EQ(questions.GetCount(), 1u);

    // A gradebook without assessments empties the caches.
    document.xml->gradebook = Doc(u"<t:gradebook xmlns:t='http://schemas.orvel.com/tallix/'/>");
    // The submissions of a1 are still there. With no assessment in the gradebook to claim them,
    // nothing is cached.
    document.PopulateResults();
    students.RemoveAll();
    document.GetPrepopulatedResults(L"a1", students, questions);
    EXPECT_EQ(students.GetCount(), 0u);
}

TEST_F(QuestionUpkeepTest, RegenerationBuildsFromEachResultsPageAndTranslatesFoundPageFiles)
{
    QTemporaryDir folder;
    // The file stays empty, since the document just hands its path on and the fake translation
    // does not open it.
    QFile file(folder.path() + "/page1.svg");
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.close();
    for (const wchar_t* id : {L"page0.svg", L"page1.svg", L"page2.svg", L"page3.svg", L"page4.svg"})
        AddPage(id);
    pages->GetPageModel(PAGE_ID(L"page1.svg"))->GetTallixPageAttr()->m_bHasResults = true;
    pages->GetPageModel(PAGE_ID(L"page3.svg"))->GetTallixPageAttr()->m_bHasResults = true;
    // The first assessment ends on page2; page3's file is not in the folder.
    document.xml->lastPage[L"page1.svg"] = L"page2.svg";
    rdf->assessment = L"guid";
    CConvertedPagesProgress progress;

    EXPECT_TRUE(document.ReGenAssessmentXml(COrvelDirectoryPath(W(folder.path())), &progress));
    // Progress counts pages from 1. Page0 gives 1 and page1 gives 2; page2, which would be 3, is
    // passed over as part of the assessment of page1; page3 and page4 give 4 and 5.
    EXPECT_EQ(progress.converted, (std::vector<unsigned>{1, 2, 4, 5}));
    EXPECT_EQ(document.xml->created, (std::vector<CAtlString>{L"page1.svg", L"page3.svg"}));
    EXPECT_EQ(document.xml->appended, (std::vector<bool>{true, true}));
    // Once for each of the two assessments.
    EXPECT_EQ(rdf->activations, 2);
    ASSERT_EQ(rdf->urns.size(), 2u);
    EXPECT_EQ(rdf->urns[0], pages->GetPageModel(PAGE_ID(L"page1.svg"))->GetPageUrn());
    // Two assessments are built but one result is translated, as page1.svg is the one page file in
    // the folder.
    ASSERT_EQ(document.xml->translated.size(), 1u);
    EXPECT_EQ(document.xml->translated[0].first, CAtlString(L"guid"));
    EXPECT_EQ(document.xml->translated[0].second, W(folder.path() + "/page1.svg"));
}

TEST_F(QuestionUpkeepTest, AnAssessmentWithoutALastPageStillMovesTheRegenerationOn)
{
    AddPage(L"page0.svg")->GetTallixPageAttr()->m_bHasResults = true;
    AddPage(L"page1.svg")->GetTallixPageAttr()->m_bHasResults = true;
    // No last page (index -1), and a last page placed before the start.
    document.xml->lastPage[L"page0.svg"] = L"";
    // Page1 starts at index 1 and claims to end at 0. Going on from the stated last page would
    // reach page1 again and again, so the run has to move at least one page past its start.
    pages->indexes[L"page1.svg"] = 0;

    // The progress receiver may be null.
    EXPECT_TRUE(document.ReGenAssessmentXml(COrvelDirectoryPath(), nullptr));
    EXPECT_EQ(document.xml->created, (std::vector<CAtlString>{L"page0.svg", L"page1.svg"}));
}

TEST_F(QuestionUpkeepTest, RegenerationWithoutResultsPagesOnlyReportsProgress)
{
    AddPage(L"page0.svg");
    AddPage(L"page1.svg");
    CConvertedPagesProgress progress;
    // False means that no page had results. Each page is still reported, so the progress reaches
    // the end.
    EXPECT_FALSE(document.ReGenAssessmentXml(COrvelDirectoryPath(), &progress));
    EXPECT_EQ(progress.converted, (std::vector<unsigned>{1, 2}));
    EXPECT_TRUE(document.xml->created.empty());
    EXPECT_EQ(rdf->activations, 0);
}

TEST_F(QuestionUpkeepTest, OnlyTheQuestionAndThePartsItListsAreQuestionRelated)
{
    boost::shared_ptr<CNotePageModel> page = QuestionPage(L"page0.svg", L"multiple-choice");
    CComPtr<CPart> question = MakePart(ANNOTATION_QUESTION, "<question/>", L"Q", 2);
    CComPtr<CPart> choice = MakePart(ANNOTATION_CHOICE, "<choice label='1'/>", L"A", 2);
    CComPtr<CPart> other = MakePart(ANNOTATION_TEXT, "", L"", 0);
    const ANNOTATION_ID questionId = Place(*page, question);
    const ANNOTATION_ID choiceId = Place(*page, choice);
    const ANNOTATION_ID otherId = Place(*page, other);
    // The fake hands this document out only for a fresh request, so the positive cases also show
    // that the assessment is built anew. The choice is named by its GUID behind a URN prefix, the
    // question by the page URN.
    document.xml->built = Doc(u"<t:gradebook xmlns:t='http://schemas.orvel.com/tallix/'><t:assessment><t:questions>"
                              u"<t:question t:resourceid='" +
                              U16Of(page->GetPageUrn()) + u"'><t:choice t:resourceid='urn:x:" +
                              U16Of(GuidOf(choice.p)) + u"'/></t:question></t:questions></t:assessment></t:gradebook>");

    const struct {
        std::vector<ANNOTATION_ID> ids;
        bool related;
    } cases[] = {{{questionId}, true}, {{otherId, choiceId}, true}, {{otherId}, false}, {{9999}, false}};
    for (const auto& c : cases) {
        CAtlArray<ANNOTATION_ID> ids;
        for (ANNOTATION_ID id : c.ids)
            ids.Add(id);
        EXPECT_EQ(document.HasQuestionRelatedAnnotation(ids, L"page0.svg"), c.related) << c.ids[0];
    }
    // A page the assessment does not list has nothing question-related.
    document.xml->built = Doc(u"<t:gradebook xmlns:t='http://schemas.orvel.com/tallix/'/>");
    CAtlArray<ANNOTATION_ID> ids;
    ids.Add(questionId);
    // The object is a question by type and is still not related, because the assessment decides
    // and not the type.
    EXPECT_FALSE(document.HasQuestionRelatedAnnotation(ids, L"page0.svg"));
}

TEST_F(QuestionUpkeepTest, PageTriplesGoOnlyForObjectsNoOtherPageHolds)
{
    boost::shared_ptr<CNotePageModel> first = AddPage(L"page0.svg");
    boost::shared_ptr<CNotePageModel> second = AddPage(L"page1.svg");
    CComPtr<CPart> copied = MakePart(ANNOTATION_QUESTION, "", L"", 0);
    CComPtr<CPart> own = MakePart(ANNOTATION_CHOICE, "", L"", 0);
    Place(*first, copied);
    Place(*first, own);
    CComPtr<CPart> copy = MakePart(ANNOTATION_QUESTION, "", L"", 0);
    CStringProp guid(PROPID_GUID);
    // Giving the second page's question the GUID of the first makes them the same object as far as
    // the graph is concerned.
    guid.m_value = GuidOf(copied.p);
    copy->PutProperty(guid);
    Place(*second, copy);

    document.DeletePageRdf(first);
    // The choice alone is handed over. The triples of the copied question are still needed by the
    // other page.
    EXPECT_EQ(rdf->deleted, std::vector<IAnnotation4Base*>{own.p});
}

TEST_F(QuestionUpkeepTest, ANewLanguageIsKeptAndTheCurrentSelectionToldAgain)
{
    document.ResetCurrentLanguage(L"fr");
    EXPECT_EQ(document.GetCurrentLanguage(), CAtlString(L"fr"));
    EXPECT_EQ(selection->notifications, 1);
}

// --- Rebuilding on a page of a real document --------------------------------

// Question objects made by the real question utilities, except where told
// to fail: the question itself, or every choice.
class CFailingQuestionMaker : public IQuestionObjectMaker
{
public:
    CComPtr<IAnnotation4Base> CreateQuestionAnnotation(const SQuestionObjectSpec& s, const CFontInfo& font,
                                                       ITempFileManager* files) override
    {
        // Runs before the failure is looked at, so the page can change even when no question comes
        // out. By this time the old question has been taken off.
        if (meanwhile)
            meanwhile();
        if (failQuestion)
            return CComPtr<IAnnotation4Base>();
        return CQuestionUtilities::CreateQuestionAnnotation(
            s.label, s.labelWidth, s.text, s.bodyWidth, s.format, s.labelstyle, MakeUTF8StringFromUnicodeString(s.correct),
            s.points, MakeUTF8StringFromUnicodeString(s.tags), MakeUTF8StringFromUnicodeString(s.explanation),
            s.mathgradingoption, &font, files);
    }
    CComPtr<IAnnotation4Base> CreateQuestionChoiceAnnotation(int number, const CAtlString& label,
                                                             const CAtlString& body, const CAtlStringA& format,
                                                             const CFontInfo& font, ITempFileManager* files,
                                                             bool junior) override
    {
        // The question itself is still made, which leaves a question on the page without its
        // choices, a state the rebuild has to clear away again.
        if (failChoices)
            return CComPtr<IAnnotation4Base>();
        return CQuestionUtilities::CreateQuestionChoiceAnnotation(number, label, body, format, &font, files, junior);
    }
    // The question here has choices.
    CComPtr<IAnnotation4Base> CreateQuestionShortQuestionAnnotation(bool) override
    {
        return CComPtr<IAnnotation4Base>();
    }
    bool failQuestion = false;
    bool failChoices = false;
    // What else changes the page while the question is made.
    std::function<void()> meanwhile;
};

// A question of three choices made on the first page of a new document
// through its own page controller, as the question command makes it.
class RealPageRebuildTest : public NewDocumentFixture
{
protected:
    // Works on the page a new document starts with. The casts to the concrete classes give access
    // to what the tests need beyond the interfaces. The question has three choices of which the
    // second is correct, and lands on the page as four objects.
    RealPageRebuildTest()
    {
        page = model->GetIDFromIndex(0);
        controller = boost::dynamic_pointer_cast<CNotePageController>(pages->GetPageController(page));
        pageModel = boost::dynamic_pointer_cast<CNotePageModel>(model->GetPageModel(page));
        const CFontInfo font(L"Arial", 1, 28, false, false, false, 0);
        EXPECT_EQ(controller->CreateQuestion(CAtlStringA("<question format='choice' labelstyle='upper-alpha' "
                                                         "plaintext='Which is red?' points='3' correct='2'>"
                                                         "<choice label='1' plaintext='grass' />"
                                                         "<choice label='2' plaintext='blood' />"
                                                         "<choice label='3' plaintext='sky' /></question>"),
                                             font, false),
                  S_OK);
    }
    // The object maker is set for the whole process. Without this a failing maker would be in
    // force for whatever test runs next, and would outlive the fixture.
    ~RealPageRebuildTest() override { CQuestionUtilities::SetObjectMaker({}); }

    int Kind() { return pageModel->GetTallixPageAttr()->m_nKind; }
    std::string Format()
    {
        return QString::fromWCharArray(document->GetRdf()->getQuestionFormat(pageModel->GetPageUrn()).GetString())
            .toStdString();
    }
    // Counts by type straight from the page's objects, so a leftover old question shows up even if
    // GetQuestionParts would settle for one of them.
    int QuestionObjects()
    {
        int count = 0;
        for (IAnnotation4Base* object : Objects())
            count += object->GetAnnotationType() == ANNOTATION_QUESTION ? 1 : 0;
        return count;
    }
    std::vector<IAnnotation4Base*> Objects()
    {
        CAnnotationArray objects;
        pageModel->GetAnnotationArray(objects);
        std::vector<IAnnotation4Base*> result;
        for (size_t i = 0; i < objects.GetCount(); ++i)
            result.push_back(objects[i].p);
        return result;
    }

    PAGE_ID page;
    boost::shared_ptr<CNotePageController> controller;
    boost::shared_ptr<CNotePageModel> pageModel;
};

TEST_F(RealPageRebuildTest, ARebuiltQuestionLeavesAQuestionPageWithItsFormatInTheMetadata)
{
    // Keeps the old question alive through the rebuild. Its address can then not be used again for
    // the new one, which makes the comparison of the two pointers below reliable.
    CComPtr<IAnnotation4Base> question;
    CAnnotationArray choices;
    ASSERT_TRUE(pageModel->GetQuestionParts(question, choices));
    ASSERT_EQ(choices.GetCount(), 3u);
    ASSERT_EQ(Kind(), CTallixPageAttr::QuestionPage);
    ASSERT_EQ(Format(), "choice");
    CComPtr<IAnnotation4List> parts;
    ASSERT_EQ(question->QueryInterface(UUID_IAnnotation4List, reinterpret_cast<void**>(&parts)), S_OK);
    // The second child is the content that moves to the new question. It is held here so that the
    // pointer can still be compared afterwards.
    const CComPtr<IAnnotation4Base> body = parts->GetSubAnnotationByIndex(1);
    RectF moved;
    choices[1]->get_RawPosition(&moved);
    // Moves the choice away from where a newly made question would put it. Without this, a rebuild
    // that forgot the old places could pass unnoticed.
    moved.X += 120;
    moved.Y += 45;
    choices[1]->put_RawPosition(moved);

    ASSERT_EQ(document->RecreateQuestion(page), S_OK);
    EXPECT_EQ(Kind(), CTallixPageAttr::QuestionPage);
    EXPECT_EQ(Format(), "choice");
    // The correct attribute names one choice, so one answer is expected in the graph again.
    EXPECT_EQ(document->GetRdf()->getNumberOfAnswers(pageModel->GetPageUrn()), 1);
    // One question on the page, the new one, with the old one's body and
    // its choices where the old ones stood.
    EXPECT_EQ(QuestionObjects(), 1);
    CComPtr<IAnnotation4Base> made;
    CAnnotationArray madeChoices;
    ASSERT_TRUE(pageModel->GetQuestionParts(made, madeChoices));
    EXPECT_NE(made.p, question.p);
    // The new question and its three choices, with none of the old four left over.
    EXPECT_EQ(Objects().size(), 4u);
    CComPtr<IAnnotation4List> madeParts;
    ASSERT_EQ(made->QueryInterface(UUID_IAnnotation4List, reinterpret_cast<void**>(&madeParts)), S_OK);
    EXPECT_EQ(madeParts->GetSubAnnotationByIndex(1).p, body.p);
    ASSERT_EQ(madeChoices.GetCount(), 3u);
    RectF place;
    madeChoices[1]->get_RawPosition(&place);
    EXPECT_EQ(place.X, moved.X);
    EXPECT_EQ(place.Y, moved.Y);
}

TEST_F(RealPageRebuildTest, AQuestionThatComesOutWrongLeavesTheOldOneInItsPlace)
{
    const std::vector<IAnnotation4Base*> before = Objects();
    boost::shared_ptr<CFailingQuestionMaker> maker(new CFailingQuestionMaker());
    CQuestionUtilities::SetObjectMaker(maker);
    // The two ways of coming out wrong differ in what has to be undone: in the first there is
    // nothing new on the page, in the second a new question has to go before the old one returns.
    const struct {
        const char* what;
        bool failQuestion, failChoices;
    } cases[] = {{"no question made", true, false}, {"a question without its choices", false, true}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        maker->failQuestion = c.failQuestion;
        maker->failChoices = c.failChoices;
        EXPECT_EQ(document->RecreateQuestion(page), E_FAIL);
        EXPECT_EQ(Objects(), before);
        EXPECT_EQ(Kind(), CTallixPageAttr::QuestionPage);
        // The metadata counts as part of the restoring: the page must still be a question page and
        // keep its format.
        EXPECT_EQ(Format(), "choice");
    }
    // The question put back can be rebuilt.
    CQuestionUtilities::SetObjectMaker({});
    // With the default maker back in force the same question is rebuilt, so the failed attempts
    // left nothing behind that stands in the way.
    EXPECT_EQ(document->RecreateQuestion(page), S_OK);
    EXPECT_EQ(QuestionObjects(), 1);
    EXPECT_EQ(Format(), "choice");
}

// Under a ruler the old question comes back under it: the next object put
// at the tool boundary lands above its parts and under the ruler.
TEST_F(RealPageRebuildTest, AQuestionPutBackUnderARulerStaysUnderIt)
{
    CComPtr<CPageObject> ruler;
    ruler.Attach(new CPageObject(ANNOTATION_RULER, RectF(0, 500, 400, 60)));
    ASSERT_EQ(controller->AddToForeground(controller->AddToMasterList(ruler, true), CNotePageModel::kOnTop, nullptr,
                                          POINTER_ID(-1)),
              S_OK);
    const std::vector<IAnnotation4Base*> before = Objects();
    // The question and its three choices at 0 to 3, and the ruler on top at 4.
    ASSERT_EQ(before.size(), 5u);
    boost::shared_ptr<CFailingQuestionMaker> maker(new CFailingQuestionMaker());
    maker->failQuestion = true;
    CQuestionUtilities::SetObjectMaker(maker);
    EXPECT_EQ(document->RecreateQuestion(page), E_FAIL);
    CComPtr<CPageObject> next;
    next.Attach(new CPageObject(ANNOTATION_SHAPE, RectF(0, 0, 10, 10)));
    ASSERT_EQ(controller->AddToForeground(controller->AddToMasterList(next, true), CNotePageModel::kAtToolBoundary,
                                          nullptr, POINTER_ID(-1)),
              S_OK);
    std::vector<IAnnotation4Base*> expected = before;
    // Index 4 is above the four question parts and pushes the ruler to 5. Had the ruler lost its
    // place above the tool boundary, the new object would have landed elsewhere.
    expected.insert(expected.begin() + 4, next.p);
    EXPECT_EQ(Objects(), expected);
}

// The page fills while the old question is off it (a stroke on it grows as
// the new question is made), so that the choice holding ink no longer fits
// when the old question comes back: that choice is refused, told, and every
// other part is put back in its place all the same.
TEST_F(RealPageRebuildTest, APartRefusedAsTheOldQuestionComesBackKeepsNoneOfTheOthersOff)
{
    // The points advance by 0.004 and alternate between two heights, so even 100000 of them stay
    // within about 400 units of width and no two neighbours are the same.
    const auto line = [](CAtlArray<PointF>& points, size_t count, float y) {
        for (size_t i = 0; i < count; ++i)
            points.Add(PointF(10 + 0.004f * float(i), y + float(i % 2)));
    };
    const auto pen = [&](size_t count, float y) {
        CComPtr<CoAnnotationPen> stroke;
        stroke.Attach(new CoAnnotationPen(nullptr));
        CAtlArray<PointF> points;
        line(points, count, y);
        stroke->InitializeAnnotationFromVectorList(points);
        return CComPtr<IAnnotation4Base>(stroke.p);
    };
    const auto place = [&](const CComPtr<IAnnotation4Base>& object) {
        EXPECT_EQ(controller->AddToForeground(controller->AddToMasterList(object, true), CNotePageModel::kAtToolBoundary,
                                              nullptr, POINTER_ID(-1)),
                  S_OK);
    };
    CComPtr<IAnnotation4Base> question;
    CAnnotationArray choices;
    ASSERT_TRUE(pageModel->GetQuestionParts(question, choices));
    // The first choice's answer is written in ink, counted as the page
    // takes the choice.
    CComPtr<IAnnotation4List> parts;
    ASSERT_EQ(choices[0]->QueryInterface(UUID_IAnnotation4List, reinterpret_cast<void**>(&parts)), S_OK);
    CComPtr<IAnnotation4Base> ink = pen(50000, 600);
    // The ink gets its id from the page before it goes into the choice.
    controller->AddToMasterList(ink, true);
    ASSERT_EQ(parts->InsertAnnotation(ink, 1), S_OK);
    const ANNOTATION_ID inked = PageObjects::IdOf(choices[0]);
    // The choice is taken off and put back at the same index for the page to count the ink now
    // inside it, without changing the stacking order.
    const int at = pageModel->GetForegroundAnnotationIndex(inked);
    pageModel->RemoveFromForeground(inked);
    ASSERT_EQ(pageModel->AddToForeground(inked, unsigned(at)), S_OK);
    ASSERT_EQ(CPagePointBudget::StrokePointsOn(*pageModel), 50000u);
    CComPtr<IAnnotation4Base> growing = pen(40000, 700);
    place(growing);
    const size_t limit = PageShapeLimits().mostPointsPerPage;
    // Fills the page with strokes of 100000 points as long as they fit below the limit less 1000.
    // What is left then is under 100000, and the next stroke takes exactly that.
    while (CPagePointBudget::StrokePointsOn(*pageModel) + 100000 <= limit - 1000)
        place(pen(100000, 800));
    place(pen(limit - 1000 - CPagePointBudget::StrokePointsOn(*pageModel), 900));
    ASSERT_EQ(CPagePointBudget::StrokePointsOn(*pageModel), limit - 1000);
    const std::vector<IAnnotation4Base*> before = Objects();
    // The refused choice has to come early in the order. If it came last, a restore that stopped
    // at the first refusal would look the same as one that went on.
    ASSERT_EQ(before[1], choices[0].p) << "the inked choice comes back before the others";
    std::vector<IAnnotation4Base*> expected = before;
    expected.erase(expected.begin() + 1);

    boost::shared_ptr<CFailingQuestionMaker> maker(new CFailingQuestionMaker());
    maker->failQuestion = true;
    // The page stands at the limit less 1000. Taking the question off frees the 50000 points of
    // ink, and the stroke growing from 40000 to 90000 uses them up again. The inked choice would
    // then bring the page to the limit plus 49000, so it is refused; the parts without ink still
    // fit.
    maker->meanwhile = [&] {
        CAtlArray<PointF> points;
        line(points, 90000, 700);
        growing->InitializeAnnotationFromVectorList(points);
    };
    CQuestionUtilities::SetObjectMaker(maker);
    // The count runs on over the life of the document, so the test compares it with its value
    // before the rebuild. One refused part gives one more.
    const unsigned told = document->RefusalsTold();
    EXPECT_EQ(document->RecreateQuestion(page), E_FAIL);
    EXPECT_EQ(Objects(), expected) << "the other parts are not all back in their order";
    EXPECT_EQ(document->RefusalsTold(), told + 1);
    EXPECT_LE(CPagePointBudget::StrokePointsOn(*pageModel), limit);
}

} // namespace
