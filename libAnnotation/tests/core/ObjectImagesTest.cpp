/*
 * Draws annotation objects into bitmaps and PNG thumbnails through CAnnotationManipulator and
 * reads single pixels back. The fake object paints its own repaint rectangle in one colour, so a
 * pixel tells where the object landed, at what scale, and whether the background was left bare.
 * Its counters and its two colours tell normal drawing from the gallery picture. The plain tests
 * call EnsureGuiApplication before they draw, while the thumbnail fixture does so in SetUp and
 * also owns the folder that receives the PNG files.
 */
#include <gtest/gtest.h>

#include <QImage>
#include <QTemporaryDir>

#include "ConnectionTestSupport.h"
#include "IFlashAnnotation.h"
#include "SDBitmap.h"
#include "SDGraphicsContext.h"
#include "SDSolidBrush.h"
#include "UnixWinEmul.h"
#include "annotationhelper.h"

namespace {

typedef CAnnotationManipulator M;

const uint32_t kRed = 0xFFFF0000;
const uint32_t kBlue = 0xFF0000FF;

// Fills its repaint rectangle with its colour, so the picture shows where
// and how large it was drawn.
class CPaintingAnnotation : public CFakeAnnotation, public IFlashAnnotation
{
public:
    CPaintingAnnotation(RectF box, ANNOTATION_TYPE type = ANNOTATION_SHAPE, uint32_t colour = kRed)
        : CFakeAnnotation(nullptr, type), m_colour(colour)
    {
        SetBounds(box);
    }

    // Offers the gallery interface only while offersGalleryPicture is set, so the same class can
    // play a movie with a gallery picture and one without. Other requests go to the base fake.
    HRESULT QueryInterface(const _GUID& riid, void** out) override
    {
        if (riid == UUID_IFlashAnnotation && offersGalleryPicture) {
            *out = static_cast<IFlashAnnotation*>(this);
            // The caller of QueryInterface receives its own reference and releases it later, so
            // the count has to go up here.
            AddRef();
            return S_OK;
        }
        return CFakeAnnotation::QueryInterface(riid, out);
    }
    // Both bases bring in reference counting. Forwarding to CFakeAnnotation keeps one count per
    // object, whichever interface a caller holds.
    ULONG AddRef() override { return CFakeAnnotation::AddRef(); }
    ULONG Release() override { return CFakeAnnotation::Release(); }

    // The repaint rectangle is the box itself, without decoration room.
    RectF get_RedrawRectF(bool) override { return Bounds(); }
    // Right and bottom are summed as floats before the cast drops the fraction. The box (10, 20,
    // 200, 100) becomes left 10, top 20, right 210, bottom 120.
    CRect get_RedrawRect(bool, float) override
    {
        RectF b = Bounds();
        return CRect(int(b.X), int(b.Y), int(b.X + b.Width), int(b.Y + b.Height));
    }

    // Paints the box and ignores the rectangle and zoom passed in, so a shift or scale seen in the
    // pixels comes from the transform already set on the graphics context.
    HRESULT DrawAnnotation(const SDGraphicsContextPtr& gc, RectF rect, bool flag, float zoom) override
    {
        // The base call keeps the records that tests read through AsFake, such as draws and
        // lastDrawRect.
        CFakeAnnotation::DrawAnnotation(gc, rect, flag, zoom);
        lastFlag = flag;
        SDSolidBrush brush{Color(m_colour)};
        return gc->FillRectangle(&brush, get_RedrawRectF(false));
    }

    // The gallery picture of Flash objects: blue over the box.
    COrvelFilePath GetTempFilePath() override { return COrvelFilePath(); }
    // Leaves DrawAnnotation alone, so galleryDraws rises while draws stays at 0, and the test can
    // tell which of the two ways was taken.
    HRESULT DrawGalleryThumbnail(const boost::shared_ptr<SDGraphicsContext>& gc) override
    {
        ++galleryDraws;
        SDSolidBrush brush{Color(kBlue)};
        return gc->FillRectangle(&brush, get_RedrawRectF(false));
    }

    bool lastFlag = false;
    bool offersGalleryPicture = false;
    int galleryDraws = 0;

private:
    uint32_t m_colour;
};

CComPtr<IAnnotation4Base> NewPainting(float x, float y, float w, float h, ANNOTATION_TYPE type = ANNOTATION_SHAPE,
                                      uint32_t colour = kRed)
{
    CComPtr<IAnnotation4Base> held;
    // Attach adopts the pointer without adding a reference, so the count that the new object
    // starts with belongs to the returned CComPtr.
    held.Attach(new CPaintingAnnotation(RectF(x, y, w, h), type, colour));
    return held;
}

CPaintingAnnotation* AsPainting(IAnnotation4Base* object)
{
    return dynamic_cast<CPaintingAnnotation*>(object);
}

// The cast is unchecked, so the image must really be an SDBitmap. The value has alpha in its top
// byte, which is why tests shift it right by 24 to look at transparency alone.
uint32_t Pixel(const boost::shared_ptr<SDImage>& image, int x, int y)
{
    Color colour;
    static_cast<SDBitmap*>(image.get())->GetPixel(x, y, &colour);
    return colour.GetValue();
}

QImage ReadPng(const COrvelFilePath& path)
{
    return QImage(QString(path.GetFilePathString()), "PNG");
}

// COLORREF keeps red in the low byte, while a QImage pixel has it in the third byte, so red and
// blue trade places and full alpha is added. For example 0x00112233 becomes 0xFF332211.
uint32_t WindowColour()
{
    COLORREF c = GetSysColor(5);
    return 0xFF000000u | ((c & 0xFF) << 16) | (c & 0xFF00) | ((c >> 16) & 0xFF);
}

} // namespace

TEST(ObjectImages, BitmapSizeFollowsTheRequestAndTheObjectsShape)
{
    EnsureGuiApplication();
    // The object is 200 by 100. With the aspect kept, the smaller scale wins: 100 by 20 gives
    // min(0.5, 0.2) = 0.2, so 40 by 20. A single zero side follows from the other, as 64 by 0
    // gives 64 by 32. Two sides of zero or less give the object's own size.
    struct Case {
        int width, height;
        bool keepAspect;
        unsigned expectedWidth, expectedHeight;
    } cases[] = {
        {128, 128, true, 128, 64}, {0, 0, false, 200, 100}, {0, 50, true, 100, 50},  {64, 0, false, 64, 32},
        {128, 128, false, 128, 128}, {50, 128, true, 50, 25}, {100, 20, true, 40, 20}, {-5, -5, true, 200, 100},
    };
    for (const Case& c : cases) {
        // A new object for each case keeps the draw counter from adding up over the loop.
        CComPtr<IAnnotation4Base> object = NewPainting(10, 20, 200, 100);
        boost::shared_ptr<SDImage> image = M::CreateImageForAnnotation(object, c.width, c.height, c.keepAspect);
        ASSERT_TRUE(image);
        EXPECT_EQ(image->GetWidth(), c.expectedWidth) << c.width << " by " << c.height;
        EXPECT_EQ(image->GetHeight(), c.expectedHeight) << c.width << " by " << c.height;
        EXPECT_EQ(AsFake(object)->draws, 1);
        // The bitmap route passes false for this flag, whereas CreateAnnotationThumbnail passes
        // true.
        EXPECT_FALSE(AsPainting(object)->lastFlag);
        EXPECT_FLOAT_EQ(AsFake(object)->lastDrawRect.Width, 10000.0f);
    }
    // A null object gives an empty pointer instead of a blank bitmap.
    EXPECT_FALSE(M::CreateImageForAnnotation(nullptr, 10, 10, true));
}

TEST(ObjectImages, TheObjectFillsTheBitmapFromItsTopLeftCorner)
{
    EnsureGuiApplication();
    CComPtr<IAnnotation4Base> object = NewPainting(10, 20, 200, 100);
    boost::shared_ptr<SDImage> kept = M::CreateImageForAnnotation(object, 128, 128, true);
    // The object lies at (10, 20), so a red pixel at (0, 0) proves that its position was
    // subtracted before drawing.
    EXPECT_EQ(Pixel(kept, 0, 0), kRed);
    EXPECT_EQ(Pixel(kept, 126, 62), kRed);

    // Without the aspect kept, the whole object stays in the picture at the
    // smaller scale and the rest of the bitmap stays transparent.
    boost::shared_ptr<SDImage> free = M::CreateImageForAnnotation(object, 128, 128, false);
    EXPECT_EQ(Pixel(free, 126, 0), kRed) << "the right edge is not cut off";
    EXPECT_EQ(Pixel(free, 126, 62), kRed);
    // The scale is min(128 / 200, 128 / 100) = 0.64, so the object covers 128 by 64 pixels and row
    // 100 lies below it.
    EXPECT_EQ(Pixel(free, 64, 100) >> 24, 0u);

    boost::shared_ptr<SDImage> own = M::CreateImageForAnnotation(object, 0, 0, false);
    EXPECT_EQ(Pixel(own, 199, 99), kRed);
}

TEST(ObjectImages, TextsLieOnWhiteAndOtherKindsOnTransparency)
{
    EnsureGuiApplication();
    // The text paints only its left half.
    CComPtr<IAnnotation4Base> text = NewPainting(0, 0, 100, 50, ANNOTATION_TEXT);
    AsFake(text)->SetBounds(RectF(0, 0, 100, 50));
    // This object fills its whole box, so its middle shows the object's colour and not the
    // background.
    boost::shared_ptr<SDImage> textImage = M::CreateImageForAnnotation(text, 0, 0, false);
    EXPECT_EQ(Pixel(textImage, 50, 25), kRed);

    // Paints 50 of its 100 units and leaves the right half bare, so the pixel at x 75 shows the
    // background that was laid down before the object was drawn.
    struct Halves : CPaintingAnnotation {
        using CPaintingAnnotation::CPaintingAnnotation;
        HRESULT DrawAnnotation(const SDGraphicsContextPtr& gc, RectF, bool, float) override
        {
            SDSolidBrush brush{Color(kRed)};
            return gc->FillRectangle(&brush, RectF(0, 0, 50, 50));
        }
    };
    CComPtr<IAnnotation4Base> halfText, halfShape;
    halfText.Attach(new Halves(RectF(0, 0, 100, 50), ANNOTATION_TEXT));
    halfShape.Attach(new Halves(RectF(0, 0, 100, 50), ANNOTATION_SHAPE));
    // Two objects that differ only in kind: the text shows opaque white in its bare half, the
    // shape shows alpha 0.
    EXPECT_EQ(Pixel(M::CreateImageForAnnotation(halfText, 0, 0, false), 75, 25), 0xFFFFFFFFu);
    EXPECT_EQ(Pixel(M::CreateImageForAnnotation(halfShape, 0, 0, false), 75, 25) >> 24, 0u);
}

TEST(ObjectImages, ParentObjectsDrawTheirChildrenAfterThemselves)
{
    EnsureGuiApplication();
    CComPtr<IAnnotation4Base> graph;
    graph.Attach(new CFakeGraph());
    AsFake(graph)->SetBounds(RectF(0, 0, 100, 100));
    CComPtr<IAnnotation4Base> child = NewPainting(10, 10, 20, 20, ANNOTATION_SHAPE, kBlue);
    // The fake graph hands out the children in this list, and the child stays a separate object
    // with its own draw counter.
    dynamic_cast<CFakeGraph*>(graph.p)->children.push_back(child);

    boost::shared_ptr<SDImage> image = M::CreateImageForAnnotation(graph, 0, 0, false);
    EXPECT_EQ(AsFake(graph)->draws, 1);
    EXPECT_EQ(AsFake(child)->draws, 1);
    // The bitmap starts at the corner of the graph's repaint rectangle, which need not be the
    // corner of its bounds. Point (20, 20), inside the child's span of 10 to 30, must be shifted
    // by that corner to find its pixel.
    CRect redraw = graph->get_RedrawRect(false, 1.0f);
    EXPECT_EQ(Pixel(image, 20 - redraw.left, 20 - redraw.top), kBlue);

    // A degenerate repaint rectangle still gives a picture of one pixel.
    CComPtr<IAnnotation4Base> line = NewPainting(5, 5, 0, 40);
    boost::shared_ptr<SDImage> thin = M::CreateImageForAnnotation(line, 0, 0, false);
    EXPECT_EQ(thin->GetWidth(), 1u);
    EXPECT_EQ(thin->GetHeight(), 40u);
}

// Gives each test its own temporary folder, which QTemporaryDir removes when the fixture is
// destroyed, so file names need to be unique only within one test.
class ThumbnailTest : public ::testing::Test
{
protected:
    void SetUp() override { EnsureGuiApplication(); }
    COrvelFilePath File(const char* name) { return COrvelFilePath(CAtlString(QString(dir.filePath(name)))); }
    QTemporaryDir dir;
};

TEST_F(ThumbnailTest, SmallObjectsAreCentredAtTheirOwnSize)
{
    CComPtr<IAnnotation4Base> object = NewPainting(100, 100, 30, 20);
    COrvelFilePath file = File("small.png");
    EXPECT_EQ(M::CreateAnnotationThumbnail(object, file, 128, 128), S_OK);
    QImage image = ReadPng(file);
    ASSERT_FALSE(image.isNull());
    EXPECT_EQ(image.size(), QSize(128, 128));
    // Thumbnails ask the object to draw with the flag set, unlike the plain bitmaps above.
    EXPECT_TRUE(AsPainting(object)->lastFlag);
    // Box 32 by 22 centred in 124 by 124 from (2, 2): the object spans
    // x 48 to 78 and y 53 to 73.
    EXPECT_EQ(image.pixel(48, 53), kRed);
    EXPECT_EQ(image.pixel(77, 72), kRed);
    EXPECT_EQ(image.pixel(47, 60), WindowColour());
    EXPECT_EQ(image.pixel(78, 60), WindowColour());
    EXPECT_EQ(image.pixel(60, 73), WindowColour());
    EXPECT_EQ(image.pixel(0, 0), WindowColour());
}

TEST_F(ThumbnailTest, LargeObjectsShrinkToFitInsideTheMargin)
{
    // The box is 2 units larger than the object each way, so these sizes give a round 400 by 200.
    CComPtr<IAnnotation4Base> object = NewPainting(0, 0, 398, 198);
    COrvelFilePath file = File("large.png");
    ASSERT_EQ(M::CreateAnnotationThumbnail(object, file, 128, 128), S_OK);
    QImage image = ReadPng(file);
    // Scale 124 / 400 = 0.31: width 123.4 from x 2, height 61.4 centred.
    EXPECT_EQ(image.pixel(3, 64), kRed);
    EXPECT_EQ(image.pixel(124, 64), kRed);
    EXPECT_EQ(image.pixel(1, 64), WindowColour());
    EXPECT_EQ(image.pixel(126, 64), WindowColour());
    // The box is 200 * 0.31 = 62 high and starts at 2 + (124 - 62) / 2 = 33, so row 30 is above
    // the object and row 36 inside it.
    EXPECT_EQ(image.pixel(64, 30), WindowColour());
    EXPECT_EQ(image.pixel(64, 36), kRed);

    // A null object is refused before the file is created.
    EXPECT_EQ(M::CreateAnnotationThumbnail(nullptr, File("none.png"), 128, 128), E_INVALIDARG);
    EXPECT_FALSE(QFileInfo(dir.filePath("none.png")).exists());
}

TEST_F(ThumbnailTest, FlashAndVideoShowTheirGalleryPicture)
{
    for (ANNOTATION_TYPE type : {ANNOTATION_FLASH, ANNOTATION_VIDEO}) {
        CComPtr<IAnnotation4Base> movie = NewPainting(0, 0, 60, 60, type);
        AsPainting(movie)->offersGalleryPicture = true;
        COrvelFilePath file = File("movie.png");
        ASSERT_EQ(M::CreateAnnotationThumbnail(movie, file, 64, 64), S_OK);
        EXPECT_EQ(AsPainting(movie)->galleryDraws, 1);
        // The gallery picture replaces the normal drawing and is not added on top of it.
        EXPECT_EQ(AsFake(movie)->draws, 0);
        EXPECT_EQ(ReadPng(file).pixel(32, 32), kBlue);

        // Without the interface the background stays alone.
        CComPtr<IAnnotation4Base> bare = NewPainting(0, 0, 60, 60, type);
        // A movie that offers no gallery interface still succeeds and writes its file. It
        // overwrites the one read just above, so the order of these steps matters.
        ASSERT_EQ(M::CreateAnnotationThumbnail(bare, file, 64, 64), S_OK);
        EXPECT_EQ(AsFake(bare)->draws, 0);
        EXPECT_EQ(ReadPng(file).pixel(32, 32), WindowColour());
    }
}

TEST_F(ThumbnailTest, TurnedObjectsAreFittedToTheBoxOfTheirTurnedCorners)
{
    // A 100 by 100 square turned by 45 degrees spans 141.4 each way: scale
    // 124 / 143.4, and the square itself (drawn unturned by this fake) lies
    // from x 19.9 to 106.4.
    CComPtr<IAnnotation4Base> object = NewPainting(0, 0, 100, 100);
    // The fake's repaint rectangle does not turn with it, so the wider box can come only from its
    // bounds and this angle.
    AsFake(object)->SetRotation(45.0f);
    COrvelFilePath file = File("turned.png");
    ASSERT_EQ(M::CreateAnnotationThumbnail(object, file, 128, 128), S_OK);
    QImage image = ReadPng(file);
    // The turned box reaches 20.7 units left of the square. At scale 0.865 the square therefore
    // starts at 2 + 17.9 = 19.9 and ends 86.5 pixels later at 106.4. An unturned fit would start
    // it near x 2.
    EXPECT_EQ(image.pixel(18, 60), WindowColour());
    EXPECT_EQ(image.pixel(21, 60), kRed);
    EXPECT_EQ(image.pixel(105, 60), kRed);
    EXPECT_EQ(image.pixel(108, 60), WindowColour());
}
