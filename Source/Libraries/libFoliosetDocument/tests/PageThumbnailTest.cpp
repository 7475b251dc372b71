/*
 * Checks the sizes, placement, file output and redraws of a page's thumbnails against worked
 * numbers. Each test gets a fresh document, page and temporary folder, sets a page height, then
 * asks the page to render and compares the result. The height has to be set before rendering,
 * since the expected sizes follow from it. The last test places an object that counts its own
 * draws, so a skipped or doubled rendering shows as a wrong count.
 */
#include <gtest/gtest.h>

#include <QImage>
#include <QTemporaryDir>

#include "DocumentTestSupport.h"
#include "NotePageModel.h"
#include "SDBitmap.h"
#include "SDGraphicsContext.h"

namespace {

class PageThumbnailTest : public ::testing::Test
{
protected:
    PageThumbnailTest() { EnsureDocumentTestEnvironment(); }

    CAtlString PathOf(const QString& name) const
    {
        return CAtlString(reinterpret_cast<const wchar_t*>((folder.path() + "/" + name).toStdWString().c_str()));
    }

    // Declared before the page, which takes its address, so the document is built first and
    // destroyed last.
    CTestDocument document;
    CNotePageModel page{&document, L"page0.svg", L"Page 1"};
    QTemporaryDir folder;
};

TEST_F(PageThumbnailTest, TheSmallThumbnailIsSixtyTallAndAsWideAsThePageAllows)
{
    const struct {
        int height;
        // The widths are 800 * 60 / height with the fraction dropped: 48000 / 601 is 79.87, giving
        // 79, and 48000 / 6000 gives 8.
        int width;
    } cases[] = {{600, 80}, {601, 79}, {1200, 40}, {6000, 8}};
    for (const auto& c : cases) {
        page.SetPageHeight(c.height);
        page.SynchronizeThumbnailBitmap();
        EXPECT_EQ(page.GetThumbnailWidth(), c.width) << c.height;
        ASSERT_TRUE(page.GetThumbnail());
        EXPECT_EQ(static_cast<int>(page.GetThumbnail()->GetWidth()), c.width);
        EXPECT_EQ(page.GetThumbnail()->GetHeight(), 60u);
    }
}

TEST_F(PageThumbnailTest, ThumbnailRectanglesSitInTheirCells)
{
    page.SetPageHeight(600);
    page.SynchronizeThumbnailBitmap();
    // The picture gets 78 by 58 of the 100 by 70 cell and is not centred: 7 is left free on the
    // left and 15 on the right.
    EXPECT_EQ(page.Get80x60ThumbnailRect(CRect(0, 0, 100, 70)), CRect(7, 2, 85, 60));

    // With true the height follows the page, 200 * 600 / 800 = 150; with false, below, the full
    // 300 is used.
    page.SynchronizeMultiSizeThumbnail(200, 300, true);
    ASSERT_TRUE(page.GetMultiSizeThumbnail());
    EXPECT_EQ(page.GetMultiSizeThumbnail()->GetWidth(), 200u);
    EXPECT_EQ(page.GetMultiSizeThumbnail()->GetHeight(), 150u);
    // Centred in the cell: (300 - 200) / 2 = 50 from the left and (300 - 150) / 2 = 75 from the
    // top.
    EXPECT_EQ(page.GetMultiSizeThumbnailRect(CRect(0, 0, 300, 300)), CRect(50, 75, 250, 225));
    page.SynchronizeMultiSizeThumbnail(200, 300, false);
    EXPECT_EQ(page.GetMultiSizeThumbnail()->GetHeight(), 300u);
    page.DeleteMultiSizeThumbnail();
    EXPECT_FALSE(page.GetMultiSizeThumbnail());
}

TEST_F(PageThumbnailTest, PageImagesFitTheBoxAndFailuresAreReported)
{
    const struct {
        int height;
        // The tighter side decides the scale: 400 / 800 for the first page, 400 / 1000 for the
        // second, whose width becomes 800 * 0.4 = 320.
        QSize size;
    } cases[] = {{600, QSize(400, 300)}, {1000, QSize(320, 400)}};
    for (const auto& c : cases) {
        page.SetPageHeight(c.height);
        ASSERT_EQ(page.SaveToImage(PathOf("page.png"), 400, 400, false), S_OK);
        // An unreadable file would load as a null image of size 0 by 0, so this also proves that a
        // picture was written.
        EXPECT_EQ(QImage(folder.path() + "/page.png").size(), c.size);
    }
    EXPECT_EQ(page.SaveToImage(PathOf("missing/folder/page.png"), 400, 400, false), E_FAIL);

    EXPECT_EQ(page.SaveProtectedLayerToImage(PathOf("layer.png"), 400, 400, false), E_FAIL);
    EXPECT_FALSE(QFile::exists(folder.path() + "/layer.png"));
}

class CCountedDrawing : public CPageObject
{
public:
    CCountedDrawing() : CPageObject(ANNOTATION_SHAPE) {}
    HRESULT DrawAnnotation(const SDGraphicsContextPtr&, RectF, bool, float) override
    {
        ++draws;
        return S_OK;
    }
    int draws = 0;
};

TEST_F(PageThumbnailTest, PageDrawingsAndThumbnailsDrawEveryPlacedObject)
{
    CComPtr<CCountedDrawing> object;
    object.Attach(new CCountedDrawing());
    const ANNOTATION_ID id = page.AddToMasterList(object.p, true);
    ASSERT_EQ(page.AddToForeground(id, CNotePageModel::kOnTop), S_OK);
    // Changing the height renders the thumbnail again.
    page.SetPageHeight(601);
    EXPECT_EQ(object->draws, 1);
    page.SynchronizeThumbnailBitmap();
    // Synchronizing draws again even though nothing changed since the last rendering.
    EXPECT_EQ(object->draws, 2);
    // The context paints into this image through a plain pointer, so the image is declared first
    // and outlives it.
    QImage image(80, 60, QImage::Format_ARGB32_Premultiplied);
    boost::shared_ptr<SDGraphicsContext> context(new SDGraphicsContext(&image));
    page.DrawPage(context, CRect(0, 0, 80, 60), nullptr);
    page.DrawPageWithoutResultsPanel(context, CRect(0, 0, 80, 60), nullptr);
    // The two earlier draws plus one from each of the two page drawings.
    EXPECT_EQ(object->draws, 4);
}

} // namespace
