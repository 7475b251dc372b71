#include <gtest/gtest.h>

#include <QDir>

#include "ComPtr.h"
#include "DocumentFixtures.h"
#include "DocumentTestSupport.h"
#include "FoliosetDocument.h"
#include "GeneratedPageText.h"
#include "INotePageController.h"
#include "PagePointBudget.h"
#include "PageShapeCheck.h"
#include "TemplateInfo.h"
#include "createorvelxmlwriter.h"
#include "xmlannotation.h"

namespace {

using namespace GeneratedPageText;

class CCountingParent : public CAgreeingParent
{
public:
    int MessageBoxPageFull() override
    {
        ++pageFull;
        return 0;
    }
    int pageFull = 0;
};

class PagePointBudgetTest : public TempRootFixture
{
protected:
    // The page of a lesson read from a folder whose one page holds the text.
    void Open(const std::string& page)
    {
        const QString folder = Base() + "/Folioset";
        QDir().mkpath(folder);
        PutFile(folder + "/page0.svg", QByteArray::fromStdString(page));
        document = CreateFoliosetDocument(W(folder), L" ", L"Untitled", &parent, L"", L"", -1);
        ASSERT_EQ(document->ProcessUnzippedFolder(W(folder), nullptr, nullptr), S_OK);
        ASSERT_EQ(document->GetUnreadablePageCount(), 0u);
        controller = document->GetPageListModel()->GetPageController(PAGE_ID(L"page0.svg"));
        ASSERT_TRUE(controller);
    }

    // A stroke (or any object) from its page text, put on the page as the
    // drawing layers put theirs.
    HRESULT Add(const std::string& xml)
    {
        CComPtr<IAnnotation4Base> object;
        EXPECT_EQ(CXMLAnnotationHelper::CreateAnnotationFromXMLText(xml.c_str(), nullptr, &object, false), S_OK);
        return controller->AddToForeground(controller->AddToMasterList(object, true), 0xFFFFFFFFu, nullptr,
                                           POINTER_ID(0));
    }

    // The page as the next save writes it, read back by the page reader.
    HRESULT WrittenPageReads()
    {
        const QString file = root.path() + "/written.svg";
        IORVELXMLWriter* raw = nullptr;
        EXPECT_EQ(IORVELXMLWriter::CreateORVELXMLWriter(&raw, W(file)), S_OK);
        CComPtr<IORVELXMLWriter> writer;
        writer.Attach(raw);
        EXPECT_EQ(document->GetPageListModel()->GetPageModel(PAGE_ID(L"page0.svg"))->WritePageToXML(writer,
                                                                                                   XSAVE_NORMAL, 1),
                  S_OK);
        writer->Close();
        CTemplateInfo read(nullptr);
        return read.ReadPageFromSVGFile(W(file), false);
    }

    CCountingParent parent;
    boost::shared_ptr<CFoliosetDocument> document;
    boost::shared_ptr<INotePageController> controller;
};

// A page takes strokes up to the points its file may hold to be read again,
// and not one more: the page the program writes is one it reads. Objects
// without strokes still come on.
TEST_F(PagePointBudgetTest, APageTakesStrokesUpToWhatItsFileMayHoldAndReadsBack)
{
    const PageShapeLimits limits;
    // Five points short of the page's limit.
    Open(Page(Repeat(Stroke(5), limits.mostPointsPerPage / 5 - 1)));
    EXPECT_EQ(Add(Stroke(5)), S_OK) << "exactly at the limit";
    EXPECT_EQ(parent.pageFull, 0);
    EXPECT_EQ(Add(Stroke(1)), CPagePointBudget::kPageFull);
    EXPECT_EQ(parent.pageFull, 1) << "the teacher is told";
    EXPECT_EQ(Add(Shape()), S_OK);
    EXPECT_EQ(WrittenPageReads(), S_OK);
}

// The page is not counted stroke by stroke: the first stroke takes what
// the page's objects brought as they entered (strokes in groups included,
// those taken off and kept for undo too), and only a page that seems full
// is counted for what it holds.
TEST_F(PagePointBudgetTest, APageSeemingFullIsCountedForWhatItHolds)
{
    const PageShapeLimits limits;
    const size_t strokes = limits.mostPointsPerPage / 5 - 1;
    const struct {
        const char* name;
        std::string page;
        size_t takenOff;
        size_t room;
    } cases[] = {
        {"strokes five points short", Page(Repeat(Stroke(5), strokes)), 0, 5},
        {"the strokes in a group", Page("<g class=\"group\">" + Repeat(Stroke(5), strokes) + "</g>"), 0, 5},
        {"two strokes taken off", Page(Repeat(Stroke(5), strokes)), 2, 15},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        Open(c.page);
        boost::shared_ptr<INotePageModel> model =
            document->GetPageListModel()->GetPageModel(PAGE_ID(L"page0.svg"));
        for (size_t i = 0; i < c.takenOff; ++i)
            controller->RemoveFromForeground(IdOf(model->GetForegroundAnnotationByIndex(0)), POINTER_ID(0));
        EXPECT_EQ(Add(Stroke(c.room)), S_OK) << "exactly at the limit";
        EXPECT_EQ(Add(Stroke(1)), CPagePointBudget::kPageFull);
        EXPECT_EQ(WrittenPageReads(), S_OK);
        controller.reset();
        document.reset();
    }
}

TEST_F(PagePointBudgetTest, AStrokeLongerThanOneMayBeIsRefusedOnAnyPage)
{
    const PageShapeLimits limits;
    Open(Page(Shape()));
    EXPECT_EQ(Add(Stroke(limits.mostPointsPerStroke + 1)), CPagePointBudget::kPageFull);
    EXPECT_EQ(Add(Stroke(limits.mostPointsPerStroke)), S_OK);
    EXPECT_EQ(WrittenPageReads(), S_OK);
}

} // namespace
