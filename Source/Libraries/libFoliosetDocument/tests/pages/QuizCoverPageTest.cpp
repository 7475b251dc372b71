// A quiz cover page that arrives without response data takes the shipped
// cover page template on itself, as the teacher sees it in the page list.
#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QString>
#include <algorithm>
#include <string>
#include <vector>

#include "DocumentFixtures.h"
#include "DocumentTestSupport.h"
#include "ExternalDataConverter.h"
#include "IGroupListModel.h"
#include "IGroupModel.h"
#include "ITempFileManager.h"
#include "INotePageModel.h"
#include "NotePageModel.h"
#include "PageListController.h"
#include "PageListModel.h"
#include "TallixPageAttr.h"
#include "TemplateInfo.h"

namespace {

const tagUNDOREDOTYPE kDropType = tagUNDOREDOTYPE(17);
// The shipped template's page colour.
const unsigned kTemplateBlue = 0xFF1F4E9Au;

COrvelDirectoryPath ResponseFolder()
{
    const QString path =
        QString(FOLIOSET_TESTDATA_DIR) + "/../Source/Libraries/libFoliosetDocument/resources/Response";
    return COrvelDirectoryPath(CAtlString(path.toStdWString().c_str()));
}

// A new lesson of three pages whose working folder finds the shipped
// cover page template.
class QuizCoverPageTest : public TempRootFixture
{
protected:
    QuizCoverPageTest() : document(new CFoliosetDocument(L"Untitled", nullptr, ResponseFolder(), L"", L"", -1))
    {
        EXPECT_EQ(document->InitializeNewEmptyFolioset(), S_OK);
        pages = boost::dynamic_pointer_cast<CPageListController>(document->GetPageListController());
        group = document->GetGroupListModel()->GetGroupFromIndex(0);
        pages->AddPageWithGroup(group, 0xFFFFFFFFu, false);
        pages->AddPageWithGroup(group, 0xFFFFFFFFu, false);
    }

    boost::shared_ptr<IGroupModel> Group() { return document->GetGroupListModel()->GetGroup(group); }
    PAGE_ID PageAt(unsigned index) { return Group()->GetIDFromIndex(index); }
    boost::shared_ptr<CNotePageModel> Model(const PAGE_ID& page)
    {
        return boost::dynamic_pointer_cast<CNotePageModel>(document->GetPageListModel()->GetPageModel(page));
    }
    static LONG Lock(IAnnotation4Base* object)
    {
        CLongProp lock(PROPID_LOCKFLAGS, 0);
        object->GetProperty(&lock);
        return lock.GetValue();
    }
    static std::string Text(IAnnotation4Base* object)
    {
        CStringProp text(27);
        object->GetProperty(&text);
        CAtlString value = text.GetValue();
        value.Trim();
        return std::string(CAtlStringA(value).GetString());
    }
    unsigned Colour(const PAGE_ID& page) { return Model(page)->GetBackgroundBrush().m_SolidBrush.m_Color.GetValue(); }

    // The page of an older quiz: a title block panel and a shape, without
    // response data.
    boost::shared_ptr<CTemplateInfo> OldCoverPage()
    {
        boost::shared_ptr<CTemplateInfo> form(new CTemplateInfo(document->GetTempFileManager()));
        form->m_strTitle = L"Birds";
        CPanelObject* panel = new CPanelObject();
        panel->type = L"votetitleblock";
        panel->variables[L"QuizName"] = L"Birds";
        form->m_Annotations.Add(static_cast<IAnnotation4Base*>(panel));
        panel->Release();
        CComPtr<CPageObject> note = MakeObject(ANNOTATION_SHAPE);
        form->m_Annotations.Add(static_cast<IAnnotation4Base*>(note.p));
        return form;
    }

    // Such a page dropped into the page sorter at index.
    void DropOldCoverPage(unsigned index)
    {
        CExternalDataConverter converter(false, 0, 0);
        converter.AddPendingPage(OldCoverPage());
        const boost::shared_ptr<IFoliosetDocument> shared(document.get(), [](IFoliosetDocument*) {});
        EXPECT_EQ(converter.AddExternalDataToSidePageSorter(kDropType, PointF(0, 0), shared, group,
                                                            static_cast<int>(index), false, false),
                  S_OK);
    }

    boost::shared_ptr<CFoliosetDocument> document;
    boost::shared_ptr<CPageListController> pages;
    tagGROUPID group;
};

} // namespace

TEST_F(QuizCoverPageTest, ADroppedOldCoverPageWearsTheTemplateItselfAndNoPageIsAdded)
{
    // In the middle of the group, then after its last page.
    std::vector<PAGE_ID> covers;
    for (unsigned index : {1u, 4u}) {
        const unsigned before = Group()->GetNumberOfPages();
        DropOldCoverPage(index);
        ASSERT_EQ(Group()->GetNumberOfPages(), before + 1) << "only the cover page itself arrives, at " << index;
        const PAGE_ID cover = PageAt(index);
        covers.push_back(cover);
        boost::shared_ptr<CNotePageModel> model = Model(cover);
        ASSERT_TRUE(model);
        EXPECT_EQ(model->GetTallixPageAttr()->m_nKind, CTallixPageAttr::QuizCoverPage) << index;
        EXPECT_EQ(std::string(CAtlStringA(model->GetCoverPageTitle()).GetString()), "Birds");
        EXPECT_EQ(Colour(cover), kTemplateBlue) << "the cover page has the template's look, at " << index;
        // The page's own objects stay; the template's band and its title
        // placeholder join them, the title filled with the quiz's title and
        // everything else locked in place.
        ASSERT_EQ(model->GetForegroundAnnotationCount(), 4u);
        std::vector<std::string> texts;
        for (unsigned i = 0; i < model->GetForegroundAnnotationCount(); ++i) {
            IAnnotation4Base* object = model->GetForegroundAnnotationByIndex(i);
            if (object->GetAnnotationType() == ANNOTATION_TEXT)
                texts.push_back(Text(object));
            else
                EXPECT_EQ(Lock(object), 30) << "object " << i;
        }
        EXPECT_EQ(texts, std::vector<std::string>{"Birds"});
        for (unsigned i = 0; i < Group()->GetNumberOfPages(); ++i) {
            const bool isCover = std::find(covers.begin(), covers.end(), PageAt(i)) != covers.end();
            EXPECT_EQ(Colour(PageAt(i)) == kTemplateBlue, isCover) << "page " << i << " after a drop at " << index;
        }
    }
}

TEST_F(QuizCoverPageTest, ACoverPageAddedAtADocumentIndexInALaterGroupWearsTheTemplate)
{
    tagGROUPID second;
    document->InsertNewGroupAndPageAtEnd(L"Second", second);
    pages->AddPageWithGroup(second, 0xFFFFFFFFu, false);
    pages->AddPageWithGroup(second, 0xFFFFFFFFu, false);
    // Document index 4 is the second group's second page: the new page goes
    // in front of it.
    ASSERT_EQ(pages->AddPageFromTemplateInfo(4u, OldCoverPage(), false, false, false), S_OK);
    boost::shared_ptr<IGroupModel> group2 = document->GetGroupListModel()->GetGroup(second);
    ASSERT_EQ(group2->GetNumberOfPages(), 4u) << "no page besides the cover page";
    EXPECT_EQ(Group()->GetNumberOfPages(), 3u);
    const PAGE_ID cover = group2->GetIDFromIndex(1);
    EXPECT_EQ(Model(cover)->GetTallixPageAttr()->m_nKind, CTallixPageAttr::QuizCoverPage);
    for (unsigned i = 0; i < 4; ++i)
        EXPECT_EQ(Colour(group2->GetIDFromIndex(i)) == kTemplateBlue, i == 1) << "page " << i;
}

TEST_F(QuizCoverPageTest, ACoverPageThatArrivesWithItsResponseDataIsNotSetUpAsANewOneAgain)
{
    // The folder the page comes from holds its response data: the page is
    // a cover page already made, and keeps the look and objects it came with.
    document->GetTempFileManager()->setHadRdf(true);
    ASSERT_EQ(pages->AddPageFromTemplateInfo(group, 1u, OldCoverPage(), false, false, false), S_OK);
    document->GetTempFileManager()->setHadRdf(false);
    ASSERT_EQ(Group()->GetNumberOfPages(), 4u) << "the page alone arrives";
    const PAGE_ID cover = PageAt(1);
    boost::shared_ptr<CNotePageModel> model = Model(cover);
    ASSERT_TRUE(model);
    EXPECT_EQ(model->GetTallixPageAttr()->m_nKind, CTallixPageAttr::QuizCoverPage);
    EXPECT_NE(Colour(cover), kTemplateBlue) << "no template laid on it";
    ASSERT_EQ(model->GetForegroundAnnotationCount(), 2u) << "its panel and its shape, nothing added";
    for (unsigned i = 0; i < model->GetForegroundAnnotationCount(); ++i)
        EXPECT_NE(model->GetForegroundAnnotationByIndex(i)->GetAnnotationType(), ANNOTATION_TEXT) << "object " << i;
}

namespace {

QByteArray Page(const char* content)
{
    return QByteArray("<?xml version=\"1.0\" encoding=\"UTF-8\"?><svg width=\"800\" height=\"600\"><title>Page</title>"
                      "<g class=\"foreground\">") +
           content + "</g></svg>";
}

} // namespace

// An older lesson without response data: a page, its quiz's title page
// (a title block panel and a note), and a question page after it.
// The page describes itself in the response data as its quiz's title page,
// under the quiz's name.
static void ExpectTheQuizsTitlePage(CFoliosetDocument& document, INotePageModel& cover, const char* title)
{
    boost::shared_ptr<IFoliosetRdf> rdf = document.GetRdf();
    EXPECT_TRUE(rdf->isTitlePage(cover.getPageGuid(), false));
    EXPECT_EQ(std::string(CAtlStringA(rdf->getAssessmentInfoFromMasterGraph(
                                          0, rdf->getDocumentUrnPrefix() + cover.getPageGuid(), L"none", false))
                              .GetString()),
              title);
}

static void WriteOlderLesson(const QString& folder)
{
    ASSERT_TRUE(QDir().mkpath(folder));
    PutFile(folder + "/page0.svg", Page("<rect x=\"10\" y=\"10\" width=\"50\" height=\"50\" stroke-width=\"1\"/>"));
    PutFile(folder + "/page1.svg",
            Page("<flashpanel x=\"100\" y=\"100\" width=\"400\" height=\"300\" paneltype=\"votetitleblock\">"
                 "<variables><variable name=\"QuizName\" value=\"Birds\"/></variables></flashpanel>"
                 "<rect x=\"10\" y=\"500\" width=\"50\" height=\"50\" stroke-width=\"1\"/>"));
    PutFile(folder + "/page2.svg", Page("<rect x=\"10\" y=\"10\" width=\"50\" height=\"50\" stroke-width=\"1\"/>"));
    PutFile(folder + "/imsmanifest.xml",
            "<?xml version=\"1.0\" encoding=\"UTF-8\"?><manifest identifier=\"id1\" "
            "xmlns=\"http://www.imsglobal.org/xsd/imscp_v1p1\"><organizations><organization id=\"pagegroups\">"
            "<item id=\"group0\" identifierref=\"group0_pages\"><title>Lesson</title></item></organization>"
            "</organizations><resources><resource identifier=\"group0_pages\" href=\"page0.svg\" type=\"webcontent\">"
            "<file href=\"page0.svg\"/><file href=\"page1.svg\"/><file href=\"page2.svg\"/></resource>"
            "<resource identifier=\"pages\" href=\"page0.svg\" type=\"webcontent\"><file href=\"page0.svg\"/>"
            "<file href=\"page1.svg\"/><file href=\"page2.svg\"/></resource></resources></manifest>");
}

// Where the cover page template is missing, the page made of the older title
// page still describes itself as the quiz's title page.
TEST_F(QuizCoverPageTest, AnOlderLessonsTitlePageIsTheQuizsTitlePageAlsoWithoutTheTemplate)
{
    const QString folder = root.path() + "/older";
    WriteOlderLesson(folder);
    const QString noTemplate = root.path() + "/no-response-files";
    ASSERT_TRUE(QDir().mkpath(noTemplate));
    boost::shared_ptr<CFoliosetDocument> older =
        CreateFoliosetDocument(COrvelDirectoryPath(CAtlString(folder.toStdWString().c_str())),
                               COrvelDirectoryPath(CAtlString(noTemplate.toStdWString().c_str())), L"Untitled",
                               nullptr, L"", L"", -1);
    ASSERT_EQ(older->ProcessUnzippedFolder(COrvelDirectoryPath(CAtlString(folder.toStdWString().c_str())), nullptr,
                                           nullptr),
              S_OK);
    boost::shared_ptr<IGroupListModel> groups = older->GetGroupListModel();
    ASSERT_EQ(groups->GetGroupCount(), 2u);
    boost::shared_ptr<INotePageModel> cover =
        older->GetPageListModel()->GetPageModel(groups->GetGroup(groups->GetGroupFromIndex(1))->GetIDFromIndex(0));
    ASSERT_TRUE(cover);
    EXPECT_EQ(cover->GetTallixPageAttr()->m_nKind, CTallixPageAttr::QuizCoverPage);
    ExpectTheQuizsTitlePage(*older, *cover, "Birds");
}

TEST_F(QuizCoverPageTest, AnOlderLessonsTitlePageOpensAsACoverPageOfItsOwnGroupWearingTheTemplate)
{
    // An older lesson without response data: a page, its quiz's title page
    // (a title block panel and a note), and a question page after it.
    const QString folder = root.path() + "/older";
    WriteOlderLesson(folder);
    boost::shared_ptr<CFoliosetDocument> older =
        CreateFoliosetDocument(COrvelDirectoryPath(CAtlString(folder.toStdWString().c_str())), ResponseFolder(),
                               L"Untitled", nullptr, L"", L"", -1);
    ASSERT_EQ(older->ProcessUnzippedFolder(COrvelDirectoryPath(CAtlString(folder.toStdWString().c_str())), nullptr,
                                           nullptr),
              S_OK);

    boost::shared_ptr<IGroupListModel> groups = older->GetGroupListModel();
    ASSERT_EQ(groups->GetGroupCount(), 2u) << "the title page starts a group";
    boost::shared_ptr<IGroupModel> lesson = groups->GetGroup(groups->GetGroupFromIndex(0));
    boost::shared_ptr<IGroupModel> quiz = groups->GetGroup(groups->GetGroupFromIndex(1));
    EXPECT_EQ(lesson->GetNumberOfPages(), 1u);
    ASSERT_EQ(quiz->GetNumberOfPages(), 2u) << "no page is added for the template";
    EXPECT_EQ(std::string(CAtlStringA(quiz->GetTitle()).GetString()), "Birds");
    boost::shared_ptr<CNotePageModel> cover = boost::dynamic_pointer_cast<CNotePageModel>(
        older->GetPageListModel()->GetPageModel(quiz->GetIDFromIndex(0)));
    ASSERT_TRUE(cover);
    EXPECT_EQ(std::string(CAtlStringA(cover->GetUniquePageID()).GetString()), "page1.svg");
    EXPECT_EQ(cover->GetTallixPageAttr()->m_nKind, CTallixPageAttr::QuizCoverPage);
    EXPECT_EQ(cover->GetBackgroundBrush().m_SolidBrush.m_Color.GetValue(), kTemplateBlue);
    // The old page's objects made way for the template's band and title.
    ASSERT_EQ(cover->GetForegroundAnnotationCount(), 2u);
    EXPECT_EQ(Lock(cover->GetForegroundAnnotationByIndex(0)), 30);
    EXPECT_EQ(Text(cover->GetForegroundAnnotationByIndex(1)), "Birds");
    ExpectTheQuizsTitlePage(*older, *cover, "Birds");
}
