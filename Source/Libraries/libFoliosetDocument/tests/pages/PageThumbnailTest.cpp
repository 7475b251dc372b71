#include <gtest/gtest.h>

#include <QDir>
#include <QFileInfo>
#include <QImage>
#include <QTemporaryDir>

#include "DocumentTestSupport.h"
#include "NotePageModel.h"
#include "SDBitmap.h"
#include "SDGraphicsContext.h"
#include "RectangleDropShadow.h"
#include "TextSpansLinux.h"

namespace {

class PageThumbnailTest : public ::testing::Test
{
protected:
    PageThumbnailTest() { EnsureDocumentTestEnvironment(); }

    CAtlString PathOf(const QString& name) const
    {
        // The temporary wide string lives until the end of this full expression, so the pointer
        // stays valid while the CAtlString is constructed.
        return CAtlString(reinterpret_cast<const wchar_t*>((folder.path() + "/" + name).toStdWString().c_str()));
    }

    // Declared before the page, which takes its address: members are built in this order and
    // destroyed in reverse, so the document outlives the page.
    CTestDocument document;
    CNotePageModel page{&document, L"page0.svg", L"Page 1"};
    QTemporaryDir folder;
};

TEST_F(PageThumbnailTest, TheSmallThumbnailIsSixtyTallAndAsWideAsThePageAllows)
{
    // The page is 800 wide, so a thumbnail 60 tall is 48000 / height wide, rounded down: 48000 /
    // 601 is 79.9 and gives 79.
    const struct {
        int height;
        int width;
    } cases[] = {{600, 80}, {601, 79}, {1200, 40}, {6000, 8}};
    for (const auto& c : cases) {
        EXPECT_TRUE(page.SetPageHeight(c.height));
        page.SynchronizeThumbnailBitmap();
        EXPECT_EQ(page.GetThumbnailWidth(), c.width) << c.height;
        ASSERT_TRUE(page.GetThumbnail());
        EXPECT_EQ(static_cast<int>(page.GetThumbnail()->GetWidth()), c.width);
        EXPECT_EQ(page.GetThumbnail()->GetHeight(), 60u);
    }
}

TEST_F(PageThumbnailTest, ThumbnailRectanglesSitInTheirCells)
{
    EXPECT_TRUE(page.SetPageHeight(600));
    page.SynchronizeThumbnailBitmap();
    // The rectangle starts 7 right of and 2 below the cell's corner and measures 78 x 58, two less
    // each way than the 80 x 60 bitmap.
    EXPECT_EQ(page.Get80x60ThumbnailRect(CRect(0, 0, 100, 70)), CRect(7, 2, 85, 60));

    // With true the page keeps its shape within the box: 800 x 600 into 200 x 300 gives 200 x 150.
    // With false, below, the bitmap takes the whole 200 x 300.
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
    // The tighter side of the 400 x 400 box sets the scale. At height 600 the width does (400 /
    // 800 = 0.5), at height 1000 the height does (400 / 1000 = 0.4, so 320 wide).
    const struct {
        int height;
        QSize size;
    } cases[] = {{600, QSize(400, 300)}, {1000, QSize(320, 400)}};
    for (const auto& c : cases) {
        EXPECT_TRUE(page.SetPageHeight(c.height));
        ASSERT_EQ(page.SaveToImage(PathOf("page.png"), 400, 400, false), S_OK);
        EXPECT_EQ(QImage(folder.path() + "/page.png").size(), c.size);
    }
    // The folder in this path does not exist, so the image cannot be written and the caller must
    // be told.
    EXPECT_EQ(page.SaveToImage(PathOf("missing/folder/page.png"), 400, 400, false), E_FAIL);

    // Nothing was placed on this page. The call has to report failure and must not leave a blank
    // file behind.
    EXPECT_EQ(page.SaveProtectedLayerToImage(PathOf("layer.png"), 400, 400, false), E_FAIL);
    EXPECT_FALSE(QFile::exists(folder.path() + "/layer.png"));
}

// Paints nothing and counts how often the page asks it to draw, so a test can tell a real
// rendering from a reused bitmap.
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
    // Attach takes over the reference the new object starts with, without adding one. Holding it
    // here keeps the counter readable after the page has the object too.
    CComPtr<CCountedDrawing> object;
    object.Attach(new CCountedDrawing());
    const ANNOTATION_ID id = page.AddToMasterList(object.p, true);
    ASSERT_EQ(page.AddToForeground(id, CNotePageModel::kOnTop), S_OK);
    // Changing the height renders the thumbnail again.
    EXPECT_TRUE(page.SetPageHeight(601));
    // Exactly one draw so far: placing the object rendered nothing, and the height change rendered
    // the thumbnail once.
    EXPECT_EQ(object->draws, 1);
    page.SynchronizeThumbnailBitmap();
    // An explicit synchronize renders again even though the page has not changed since.
    EXPECT_EQ(object->draws, 2);
    QImage image(80, 60, QImage::Format_ARGB32_Premultiplied);
    boost::shared_ptr<SDGraphicsContext> context(new SDGraphicsContext(&image));
    page.DrawPage(context, CRect(0, 0, 80, 60), nullptr);
    page.DrawPageWithoutResultsPanel(context, CRect(0, 0, 80, 60), nullptr);
    // One draw for each of the two page drawings above, on top of the two for the thumbnails.
    EXPECT_EQ(object->draws, 4);
}

// A height the page keeps as it was leaves its thumbnail as it was: a zoom
// to fit asks one of every page just opened, and on a full page drawing the
// thumbnail again would draw every object again.
TEST_F(PageThumbnailTest, AHeightKeptAsItWasDrawsTheThumbnailOnlyWhenItChanges)
{
    CComPtr<CCountedDrawing> object;
    object.Attach(new CCountedDrawing());
    // The object ends at 850 + 50 = 900, which is what stops the page from shrinking to the 700
    // asked for below.
    object->put_RawPosition(RectF(100, 850, 50, 50));
    const ANNOTATION_ID id = page.AddToMasterList(object.p, true);
    ASSERT_EQ(page.AddToForeground(id, CNotePageModel::kOnTop), S_OK);
    // The rows depend on their order, as each starts from the height the one before left. Asking
    // for 700 or 900 gives 930, the object's bottom edge plus 30, so the second 700 and the 900
    // change nothing and must not draw.
    const struct {
        int asked;
        int height;
        bool drawn;
    } cases[] = {{1000, 1000, true}, {1000, 1000, false}, {700, 930, true}, {700, 930, false}, {900, 930, false},
                 {1100, 1100, true}};
    for (const auto& c : cases) {
        const int before = object->draws;
        EXPECT_TRUE(page.SetPageHeight(c.asked));
        EXPECT_EQ(page.GetPageHeight(), c.height) << c.asked;
        // Compares whether any drawing took place, not how many times, so a change of height may
        // render more than once.
        EXPECT_EQ(object->draws > before, c.drawn) << c.asked;
    }
    // The thumbnail drawn last shows the page as it is.
    EXPECT_EQ(page.GetThumbnailWidth(), 48000 / 1100);
    // Integer division gives 43. A bitmap left over from height 930 would be 51 wide, so this
    // catches a stale one.
    EXPECT_EQ(static_cast<int>(page.GetThumbnail()->GetWidth()), 48000 / 1100);
}

// The pixels of the picture inside the rectangle that are not white.
int InkIn(const QImage& picture, const QRect& area)
{
    // Setting the alpha bits before comparing makes the colour alone decide: 0x00FFFFFF and
    // 0xFFFFFFFF both count as white. QRect's bottom and right are inside the area, hence the <=
    // in both loops.
    int ink = 0;
    for (int y = area.top(); y <= area.bottom(); ++y)
        for (int x = area.left(); x <= area.right(); ++x)
            ink += (picture.pixel(x, y) | 0xFF000000u) != 0xFFFFFFFFu;
    return ink;
}

// A page holding only text shows it on both thumbnails, where it stands on
// the page, and nowhere else.
TEST_F(PageThumbnailTest, TextShowsOnBothThumbnailsWhereItStandsOnThePage)
{
    EXPECT_TRUE(page.SetPageHeight(600));
    const CFontInfo font(CAtlString(L"Arial"), 0, 24.0f, false, false, false, 0);
    CComPtr<IAnnotation4Base> text =
        CTextHelper::CreateTextAnnotation(L"Only text on this page", &font, nullptr, 800, 400, true);
    ASSERT_TRUE(text);
    // Moves the text well down and to the right, so that drawing it at the page's origin would
    // miss the area checked. The box is read after the move for the same reason.
    text->OffsetBoundingRect(200, 300);
    RectF box;
    text->get_RawPosition(&box);
    ASSERT_EQ(page.AddToForeground(page.AddToMasterList(text.p, true), CNotePageModel::kOnTop), S_OK);

    page.SynchronizeThumbnailBitmap();
    page.SynchronizeMultiSizeThumbnail(400, 300, true);
    const struct {
        const char* which;
        boost::shared_ptr<SDBitmap> bitmap;
    } thumbnails[] = {{"small", page.GetThumbnail()}, {"multi-size", page.GetMultiSizeThumbnail()}};
    for (const auto& t : thumbnails) {
        SCOPED_TRACE(t.which);
        ASSERT_TRUE(t.bitmap);
        const QImage picture = t.bitmap->GetRawImage()->toImage();
        // Pixels per page unit: 0.1 for the 80 wide thumbnail and 0.5 for the 400 wide one, so
        // page x 200 falls at 20 and at 100.
        const double scale = picture.width() / 800.0;
        const QRect where(int(box.X * scale), int(box.Y * scale), int(box.Width * scale) + 1,
                          int(box.Height * scale) + 1);
        EXPECT_GT(InkIn(picture, where), where.width()) << "the text shows";
        // The strip runs from three rows below the text's area to the last row. The two rows
        // skipped leave room for smoothed edges.
        const QRect below(0, where.bottom() + 3, picture.width(), picture.height() - where.bottom() - 3);
        EXPECT_EQ(InkIn(picture, below), 0) << "and nothing else";
    }
}

// A white canvas to draw on, read back pixel by pixel.
struct CCanvas {
    CCanvas(int w, int h) : image(w, h, QImage::Format_ARGB32_Premultiplied)
    {
        image.fill(Qt::white);
        context.reset(new SDGraphicsContext(&image));
    }
    // The context is released before the pixel is read, so that its painting on the image is
    // finished, and a new one is made for further drawing. Pass canvas.context afresh after each
    // call, as a kept copy would be the old context.
    QRgb At(int x, int y)
    {
        context.reset();
        const QRgb pixel = image.pixel(x, y);
        context.reset(new SDGraphicsContext(&image));
        return pixel;
    }
    // Declared before the context, which paints on it, so that the context is destroyed first.
    QImage image;
    boost::shared_ptr<SDGraphicsContext> context;
};

TEST_F(PageThumbnailTest, ThePageBackgroundFillsItsThumbnailsAndItsDrawingFitsTheRectangle)
{
    EXPECT_TRUE(page.SetPageHeight(600));
    EXPECT_TRUE(page.SetBackgroundColor(0x000000FF)); // red
    page.SynchronizeThumbnailBitmap();
    Color pixel;
    ASSERT_EQ(page.GetThumbnail()->GetPixel(40, 30, &pixel), S_OK);
    // The page colour has red in its low byte (0x000000FF), while the bitmap gives alpha, red,
    // green, blue, so the same red reads 0xFFFF0000.
    EXPECT_EQ(pixel.GetValue(), 0xFFFF0000u);
    page.SynchronizeMultiSizeThumbnail(40, 30, true);
    ASSERT_EQ(page.GetMultiSizeThumbnail()->GetPixel(20, 15, &pixel), S_OK);
    EXPECT_EQ(pixel.GetValue(), 0xFFFF0000u);

    // The whole 800 x 600 page lands in (10, 10, 90, 70) and nowhere else.
    CCanvas canvas(100, 100);
    page.DrawPage(canvas.context, CRect(10, 10, 90, 70), nullptr);
    EXPECT_EQ(canvas.At(50, 40), qRgb(255, 0, 0));
    EXPECT_EQ(canvas.At(5, 5), qRgb(255, 255, 255));
    EXPECT_EQ(canvas.At(95, 80), qRgb(255, 255, 255));
}

TEST_F(PageThumbnailTest, ThumbnailsAreDrawnIntoTheirCellsWithShadowOutlineAndFrame)
{
    EXPECT_TRUE(page.SetPageHeight(600));
    EXPECT_TRUE(page.SetBackgroundColor(0x00FF0000)); // blue
    page.SynchronizeThumbnailBitmap();
    CCanvas canvas(120, 100);
    // The Windows colour form: 0x0000FF00 (green) becomes opaque green.
    const CRect r = page.Draw80x60Thumbnail(canvas.context, CRect(10, 10, 110, 80), 0ul, 0x0000FF00ul, true, CRect(),
                                            7, false, boost::shared_ptr<SDBitmap>());
    EXPECT_EQ(r, CRect(17, 12, 95, 70));
    EXPECT_EQ(canvas.At(60, 45), qRgb(0, 0, 255));
    EXPECT_EQ(canvas.At(r.left, 45), qRgb(0, 255, 0));
    // The shadow darkens towards the thumbnail.
    EXPECT_LT(qRed(canvas.At(r.left - 2, 45)), qRed(canvas.At(r.left - 4, 45)));

    // No background and no frame: only the thumbnail is drawn.
    page.SynchronizeMultiSizeThumbnail(40, 40, true);
    CCanvas plain(100, 100);
    const CRect m = page.DrawMultiSizeThumbnail(plain.context, CRect(0, 0, 100, 100), 0xFFFFFFFFul, 0xFFFFFFFFul);
    // The 800 x 600 page in a 40 x 40 box is 40 x 30, centred in 100 x 100: 30 from the left and
    // 35 from the top.
    EXPECT_EQ(m, CRect(30, 35, 70, 65));
    EXPECT_EQ(plain.At(50, 50), qRgb(0, 0, 255));
    EXPECT_EQ(plain.At(5, 5), qRgb(255, 255, 255));
    CCanvas framed(100, 100);
    page.DrawMultiSizeThumbnail(framed.context, CRect(0, 0, 100, 100), 0x00000000ul, 0x000000FFul);
    EXPECT_EQ(framed.At(5, 5), qRgb(0, 0, 0));
    // The frame is smoothed across the edge pixel: reddish over black.
    EXPECT_GT(qRed(framed.At(30, 50)), qGreen(framed.At(30, 50)) + 64);

    // DrawThumbnail renders a missing thumbnail for the rectangle.
    page.DeleteMultiSizeThumbnail();
    CCanvas whole(100, 100);
    page.DrawThumbnail(whole.context, CRect(10, 10, 90, 70), true, false);
    ASSERT_TRUE(page.GetMultiSizeThumbnail());
    EXPECT_EQ(page.GetMultiSizeThumbnail()->GetWidth(), 80u);
    EXPECT_EQ(whole.At(50, 40), qRgb(0, 0, 255));
}

TEST_F(PageThumbnailTest, DropShadowRingsDarkenInwardAndKeepOnlyTheLowByteOfTheirAlpha)
{
    CCanvas canvas(60, 40);
    RectangleDropShadow(canvas.context, RectF(10, 10, 20, 20), Color(0xFF000000u), 5.0f, 128);
    // Ring i sits i units inside the enlarged rectangle's edge (x = 5 + i).
    EXPECT_EQ(canvas.At(5, 20), qRgb(255, 255, 255));
    EXPECT_GT(qRed(canvas.At(7, 20)), qRed(canvas.At(9, 20)));
    // Strength 500 (question pages with an icon): ring 3 gets 300 & 0xFF.
    CCanvas strong(60, 40);
    RectangleDropShadow(strong.context, RectF(10, 10, 20, 20), Color(0xFF000000u), 5.0f, 500);
    // Ring 2 gets 500 * 2 / 5 = 200, but ring 3's 300 keeps 44 in its low byte, so the ring
    // further in is the lighter one here.
    EXPECT_GT(qRed(strong.At(8, 20)), qRed(strong.At(7, 20)));
}

// Writes down where the page's response metadata was to go, and whether
// that folder existed then.
class CRecordingRdf : public CFakeRdf
{
public:
    bool serializePageRdfToFile(const boost::shared_ptr<INotePageModel>&,
                                const boost::shared_ptr<INotePageController>&, const CAtlString& path) override
    {
        written = QString::fromWCharArray(path.GetString(), path.GetLength());
        // Has to be looked up during the call: the save removes the folder before it returns. No
        // file is written here, yet true is returned so that the save goes on.
        folderExisted = QFileInfo(written).absoluteDir().exists();
        return true;
    }
    QString written;
    bool folderExisted = false;
};

TEST_F(PageThumbnailTest, APageSavedAsAGalleryItemTakesItsMetadataAndLeavesNoScratchFolder)
{
    boost::shared_ptr<CRecordingRdf> rdf(new CRecordingRdf());
    // Must be in place before the save, which hands the metadata path to the document's rdf.
    document.rdf = rdf;
    EXPECT_TRUE(page.SetPageHeight(600));
    const CAtlString item = PathOf("page.galleryitem");
    EXPECT_EQ(page.SaveToGalleryItemFile(COrvelFilePath(item)), S_OK);
    EXPECT_TRUE(QFileInfo(folder.path() + "/page.galleryitem").isFile());
    EXPECT_TRUE(rdf->written.endsWith("/metadata.rdf"));
    EXPECT_TRUE(QFileInfo(rdf->written).absoluteDir().dirName().startsWith("orvelgallery"));
    EXPECT_TRUE(rdf->folderExisted);
    EXPECT_FALSE(QFileInfo(rdf->written).absoluteDir().exists());

    const CAtlString compact = PathOf("compact.galleryitem");
    EXPECT_EQ(page.SavePresentationPageToGalleryItemFile(COrvelFilePath(compact)), S_OK);
    EXPECT_TRUE(QFileInfo(folder.path() + "/compact.galleryitem").isFile());
}

} // namespace
