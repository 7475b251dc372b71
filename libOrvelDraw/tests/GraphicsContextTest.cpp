/*
 * Checks the drawing context over a QPainter by painting red and reading pixels back, and by
 * comparing the painter's own transform, clip and hints. In the fixture the test and the context
 * share one painter, so fills made directly on it obey what the context has set. Other tests cover
 * contexts made for a device or an image, contexts with no painter, the null object, and the
 * scoped clipper, which notes the visible bounds and puts them back on destruction. Asking for the
 * bounds when nothing is clipped turns clipping on, so the order of calls matters.
 */
#include <QImage>
#include <QPainter>
#include <QPixmap>

#include <gtest/gtest.h>

#include "SDClipper.h"
#include "SDGraphicsContext.h"
#include "SDGraphicsNullObject.h"
#include "SDGraphicsPath.h"
#include "SDImage.h"
#include "SDMatrix.h"
#include "PixelCount.h"
#include "TestApp.h"

namespace {

// qRgb gives full alpha, so these compare equal to whole opaque pixel values.
QRgb const kWhite = qRgb(255, 255, 255);
QRgb const kRed = qRgb(255, 0, 0);

// A white 100x100 image with a painter shared by the context under test, so
// the test can paint through the same state and read pixels back.
class ContextTest : public ::testing::Test
{
protected:
    ContextTest() : image(100, 100, QImage::Format_ARGB32)
    {
        image.fill(kWhite);
        painter.reset(new QPainter(&image));
        context.reset(new SDGraphicsContext(painter));
    }

    // Fills `rect` (logical coordinates) red through the shared painter.
    void FillRed(QRectF const& rect) { painter->fillRect(rect, QColor(kRed)); }

    // Far larger than the image, so that under the small shifts and scales used here only the clip
    // limits what turns red.
    void FillEverythingRed() { FillRed(QRectF(-1000, -1000, 3000, 3000)); }

    // The raster engine paints straight into the image's memory, so pixels can
    // be read while the painter stays active and keeps its state.
    QRgb Pixel(int x, int y) const { return OpaquePixel(image, x, y); }

    int RedPixels() const { return CountPixels(image, kRed); }

    // Not a pure read: with no clip in force the call turns clipping on, so hasClipping has to be
    // checked before it. The start value of -1 shows up if nothing is written.
    RectF Bounds()
    {
        RectF r(-1, -1, -1, -1);
        EXPECT_EQ(context->GetVisibleClipBounds(&r), S_OK);
        return r;
    }

    // The image is declared first and so destroyed last: the painter must end before the device it
    // paints on goes away.
    QImage image;
    boost::shared_ptr<QPainter> painter;
    boost::shared_ptr<SDGraphicsContext> context;
};

// Compares within a few float steps, since bounds can pass through an inverse transform before
// they are returned.
void ExpectRect(RectF const& r, float x, float y, float w, float h)
{
    EXPECT_FLOAT_EQ(r.X, x);
    EXPECT_FLOAT_EQ(r.Y, y);
    EXPECT_FLOAT_EQ(r.Width, w);
    EXPECT_FLOAT_EQ(r.Height, h);
}

boost::shared_ptr<SDMatrix const> Translation(float dx, float dy)
{
    boost::shared_ptr<SDMatrix> m(new SDMatrix);
    m->Translate(dx, dy);
    return m;
}

} // namespace

TEST_F(ContextTest, QueriesAnswerTheirFixedValues)
{
    EXPECT_FALSE(context->IsPDF());
    EXPECT_FALSE(context->IsPrint());
    EXPECT_FALSE(context->IsTransparent());
    EXPECT_TRUE(context->IsInit());
    EXPECT_FALSE(context->NeedHandleFlip());
    EXPECT_FALSE(context->IsMirrorDC());
    EXPECT_EQ(context->GetGPURenderContext(), nullptr);
    EXPECT_EQ(context->GetHDC(), static_cast<QPaintDevice*>(&image));
    EXPECT_EQ(context->ReleaseHDC(&image), S_OK);
    // The flag is off until set, and is then simply stored.
    EXPECT_FALSE(context->GetUseNonROP2Highlighter());
    EXPECT_EQ(context->SetUseNonROP2Highlighter(true), S_OK);
    EXPECT_TRUE(context->GetUseNonROP2Highlighter());
}

TEST_F(ContextTest, TransformCallsActOnPointsInReverseOrder)
{
    // Each call goes in front of the ones before it, so a point is scaled first and moved after: x
    // = 1 * 2 + 10 = 12, y = 1 * 2 = 2. The other order would put x at 22.
    context->TranslateTransform(10, 0);
    context->ScaleTransform(2, 2);
    FillRed(QRectF(1, 1, 1, 1)); // lands on (12, 2)..(14, 4)
    EXPECT_EQ(Pixel(12, 2), kRed);
    EXPECT_EQ(Pixel(13, 3), kRed);
    EXPECT_EQ(Pixel(14, 4), kWhite);
    EXPECT_EQ(Pixel(1, 1), kWhite);

    boost::shared_ptr<SDMatrix> m(new SDMatrix);
    EXPECT_EQ(context->GetTransform(m), S_OK);
    float e[6];
    m->GetElements(e, 6);
    // Elements 0 and 3 are the scales and 4 and 5 the shift, which is not itself scaled.
    EXPECT_FLOAT_EQ(e[0], 2);
    EXPECT_FLOAT_EQ(e[3], 2);
    EXPECT_FLOAT_EQ(e[4], 10);
    EXPECT_FLOAT_EQ(e[5], 0);
}

TEST_F(ContextTest, RotationIsClockwiseOnScreen)
{
    // Moves the origin to the centre so that the turn is about (50, 50). The rectangle then covers
    // x 49 to 51 and y 60 to 70.
    context->TranslateTransform(50, 50);
    context->RotateTransform(90);
    FillRed(QRectF(10, -1, 10, 2)); // to the right before turning, below after
    EXPECT_EQ(Pixel(50, 65), kRed);
    EXPECT_EQ(Pixel(65, 50), kWhite);
}

TEST_F(ContextTest, MultiplyAppliesTheGivenMatrixFirstAndSetReplaces)
{
    context->ScaleTransform(2, 2);
    EXPECT_EQ(context->MultiplyTransform(Translation(5, 5)), S_OK);
    FillRed(QRectF(0, 0, 1, 1)); // (0+5)*2 = 10
    EXPECT_EQ(Pixel(10, 10), kRed);
    EXPECT_EQ(Pixel(5, 5), kWhite);

    EXPECT_EQ(context->SetTransform(Translation(40, 0)), S_OK);
    FillRed(QRectF(0, 0, 1, 1));
    EXPECT_EQ(Pixel(40, 0), kRed);
    EXPECT_EQ(Pixel(41, 0), kWhite); // not scaled any more
}

TEST_F(ContextTest, EmptyMatrixArgumentsAreRefusedAndChangeNothing)
{
    // Some transform has to be in place, so that a refused call which reset it would be noticed at
    // the end.
    context->TranslateTransform(3, 4);
    EXPECT_EQ(context->GetTransform(boost::shared_ptr<SDMatrix>()), E_INVALIDARG);
    EXPECT_EQ(context->SetTransform(boost::shared_ptr<SDMatrix const>()), E_INVALIDARG);
    EXPECT_EQ(context->MultiplyTransform(boost::shared_ptr<SDMatrix const>()), E_INVALIDARG);
    EXPECT_EQ(painter->worldTransform(), QTransform::fromTranslate(3, 4));
}

TEST_F(ContextTest, ResetTransformLeavesTheViewportAlone)
{
    // Viewport and window are a mapping of Qt's own, apart from the world transform. Only the
    // latter may be reset, or a caller's page placement would be lost.
    painter->setViewport(10, 10, 100, 100);
    painter->setWindow(0, 0, 100, 100);
    context->ScaleTransform(3, 3);
    EXPECT_EQ(context->ResetTransform(), S_OK);
    EXPECT_TRUE(painter->worldTransform().isIdentity());
    EXPECT_EQ(painter->viewport(), QRect(10, 10, 100, 100));
}

TEST_F(ContextTest, SmoothingModesSwitchAntialiasingAndRefusalsAreStillStored)
{
    // The rows run on one painter and are ordered so that each accepted mode flips the hint. The
    // refused modes come once with the hint off and once with it on, to show that they leave it
    // alone.
    struct Case {
        int mode;
        HRESULT result;
        bool on; // expected hint afterwards
    } const cases[] = {
        {0, S_OK, true},  {3, S_OK, false},        {2, S_OK, true},
        {-1, S_OK, false}, {4, S_OK, true},         {1, S_OK, false},
        {5, E_INVALIDARG, false}, {4, S_OK, true},  {-2, E_INVALIDARG, true},
    };
    for (Case const& c : cases) {
        EXPECT_EQ(context->SetSmoothingMode(eSDSmoothingMode(c.mode)), c.result) << c.mode;
        EXPECT_EQ(painter->testRenderHint(QPainter::Antialiasing), c.on) << c.mode;
        // The stored mode is the last one asked for, even when refused, so it need not match the
        // painter's hint.
        EXPECT_EQ(int(context->GetSmoothingMode()), c.mode);
    }
}

TEST_F(ContextTest, TextHintsSwitchTextAntialiasingAndRefusalsAreStillStored)
{
    // A painter starts with text antialiasing on, so the first row turns it off. Hints 1 and 2
    // switch it off, and 0, 3, 4 and 5 switch it on.
    struct Case {
        int hint;
        HRESULT result;
        bool on;
    } const cases[] = {
        {1, S_OK, false}, {0, S_OK, true},  {2, S_OK, false},          {3, S_OK, true},
        {1, S_OK, false}, {4, S_OK, true},  {6, E_INVALIDARG, true},   {2, S_OK, false},
        {5, S_OK, true},  {-1, E_INVALIDARG, true},
    };
    for (Case const& c : cases) {
        EXPECT_EQ(context->SetTextRenderingHint(eSDTextRenderingHint(c.hint)), c.result)
            << c.hint;
        EXPECT_EQ(painter->testRenderHint(QPainter::TextAntialiasing), c.on) << c.hint;
        EXPECT_EQ(int(context->GetTextRenderingHint()), c.hint);
    }
    // Unlike the two setters above, this one accepts a value outside its enumeration.
    EXPECT_EQ(context->SetInterpolationMode(eSDInterpolationMode(99)), S_OK);
}

TEST_F(ContextTest, QualityPresetsBothLeaveAntialiasingOn)
{
    EXPECT_FALSE(painter->testRenderHint(QPainter::Antialiasing));
    EXPECT_EQ(int(context->GetSmoothingMode()), SDSmoothingModeNone);
    context->ConfigureForBestQualityDrawing(123);
    EXPECT_TRUE(painter->testRenderHint(QPainter::Antialiasing));
    EXPECT_TRUE(painter->testRenderHint(QPainter::TextAntialiasing));
    // The best preset stores 4 for both settings and the default preset stores 0. Both numbers
    // switch antialiasing on, as the tables of the two tests above show.
    EXPECT_EQ(int(context->GetSmoothingMode()), 4);
    EXPECT_EQ(int(context->GetTextRenderingHint()), 4);

    // Switches both hints off first, so the default preset has to turn them on again to pass.
    context->SetSmoothingMode(SDSmoothingModeNone);
    context->SetTextRenderingHint(SDTextRenderingHintSingleBitPerPixel);
    context->ConfigureForDefaultQualityDrawing();
    EXPECT_TRUE(painter->testRenderHint(QPainter::Antialiasing));
    EXPECT_TRUE(painter->testRenderHint(QPainter::TextAntialiasing));
    EXPECT_EQ(int(context->GetSmoothingMode()), 0);
    EXPECT_EQ(int(context->GetTextRenderingHint()), 0);
}

TEST_F(ContextTest, RectangleClipLimitsPaintingWhateverTheCombineMode)
{
    for (int mode : {0, 1, 3, 5}) {
        EXPECT_EQ(context->SetClip(RectF(10, 20, 30, 5), SDCombineMode(mode)), S_OK);
        ExpectRect(Bounds(), 10, 20, 30, 5);
    }
    // A replacing clip, never an intersection with the previous one.
    context->SetClip(RectF(0, 0, 10, 10));
    // An intersection with the clip before it would be empty; 100 red pixels mean the whole 10 by
    // 10 rectangle took its place.
    context->SetClip(RectF(50, 50, 10, 10), SDCombineModeIntersect);
    FillEverythingRed();
    EXPECT_EQ(RedPixels(), 100);
    EXPECT_EQ(Pixel(50, 50), kRed);
}

// What the clip in force shares with a rectangle in logical coordinates:
// the rectangle alone when nothing is clipped, nothing (and S_FALSE) when
// they do not meet.
TEST_F(ContextTest, AnIntersectedClipKeepsWhatTheClipAndTheRectangleShare)
{
    // One call to IntersectClip: whether a clip is set before it, the answer expected, and how
    // many pixels a fill may then reach.
    struct Case
    {
        const char* name;
        bool clipped;
        RectF rectangle;
        HRESULT answer;
        int red;
    };
    // Overlapping shares (30, 30) to (40, 40), so 100 pixels. Inside keeps its own 5 * 4 = 20, and
    // without a clip the rectangle's 20 * 5 = 100 remain.
    const Case cases[] = {
        {"no clip before", false, RectF(10, 10, 20, 5), S_OK, 100},
        {"overlapping", true, RectF(30, 30, 40, 40), S_OK, 100},
        {"inside", true, RectF(22, 22, 5, 4), S_OK, 20},
        {"beside", true, RectF(60, 0, 20, 20), S_FALSE, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        image.fill(kWhite);
        // Paired with the restore at the end of the loop, so that each case starts without the
        // clip of the one before.
        context->SaveContext();
        // The clip is (20, 20) to (40, 40) in pixels, set in units of 2.
        context->ScaleTransform(2, 2);
        if (c.clipped)
            context->SetClip(RectF(10, 10, 10, 10));
        // Back to pixel units for the rectangle. The clip already set keeps its place on the
        // device.
        context->ResetTransform();
        EXPECT_EQ(context->IntersectClip(c.rectangle), c.answer);
        FillEverythingRed();
        // For the case beside the clip this must be zero: an empty shared area blocks all painting
        // and does not lift the clip.
        EXPECT_EQ(RedPixels(), c.red);
        context->RestoreContext();
    }
    EXPECT_EQ(SDGraphicsContext::GetNullObject()->IntersectClip(RectF(0, 0, 1, 1)), S_OK);
}

TEST_F(ContextTest, ClipIsTakenInLogicalCoordinatesWhenSet)
{
    context->ScaleTransform(2, 2);
    context->SetClip(RectF(5, 5, 10, 10)); // device (10, 10, 20, 20)
    // A later change of transform does not move the clip. Its bounds now read in pixels, 5 * 2 =
    // 10 and 10 * 2 = 20, which makes 20 * 20 = 400 red pixels.
    context->ResetTransform();
    ExpectRect(Bounds(), 10, 10, 20, 20);
    FillEverythingRed();
    EXPECT_EQ(RedPixels(), 400);
}

TEST_F(ContextTest, PathClipFollowsThePathAndThePathFormWithModeIsNotImplemented)
{
    boost::shared_ptr<SDGraphicsPath> path(new SDGraphicsPath);
    PointF const corners[] = {PointF(0, 0), PointF(40, 0), PointF(0, 40)};
    path->AddPolygon(corners, 3);
    EXPECT_EQ(context->SetClip(path), S_OK);
    // The bounds are the square around the triangle. (35, 35) lies in that square but beyond the
    // slanted edge, so the fill below tells the two apart.
    ExpectRect(Bounds(), 0, 0, 40, 40);
    // Neither this call nor the refused empty path may disturb the triangle, which the fill
    // afterwards still has to obey.
    EXPECT_EQ(context->SetClip(*path, SDCombineModeReplace), E_NOTIMPL);
    EXPECT_EQ(context->SetClip(boost::shared_ptr<SDGraphicsPath>()), E_INVALIDARG);
    FillEverythingRed();
    EXPECT_EQ(Pixel(5, 5), kRed);
    EXPECT_EQ(Pixel(35, 35), kWhite);
    EXPECT_EQ(Pixel(60, 5), kWhite);
}

TEST_F(ContextTest, ResetClipLetsPaintingReachEverywhere)
{
    context->SetClip(RectF(0, 0, 10, 10));
    EXPECT_EQ(context->ResetClip(), S_OK);
    EXPECT_FALSE(painter->hasClipping());
    FillEverythingRed();
    EXPECT_EQ(RedPixels(), 100 * 100);
}

TEST_F(ContextTest, VisibleClipBoundsWithoutAClipIsTheViewportAndTurnsClippingOn)
{
    EXPECT_FALSE(painter->hasClipping());
    context->ScaleTransform(2, 2);
    // The viewport is 100 pixels wide, and one logical unit is 2 pixels, so the answer is 50.
    ExpectRect(Bounds(), 0, 0, 50, 50);
    EXPECT_TRUE(painter->hasClipping());
    // The caller's transform must be unchanged after the query.
    EXPECT_EQ(painter->worldTransform(), QTransform::fromScale(2, 2));
    EXPECT_EQ(context->GetVisibleClipBounds(nullptr), E_INVALIDARG);
}

TEST_F(ContextTest, VisibleClipBoundsAfterResetClipIsTheViewportNotTheOldClip)
{
    context->SetClip(RectF(10, 10, 5, 5));
    context->ResetClip();
    ExpectRect(Bounds(), 0, 0, 100, 100);
    EXPECT_TRUE(painter->hasClipping());
    {
        // The clipper notes the bounds and sets them again when it ends. Had it noted the old 5 by
        // 5 clip, only 25 pixels would turn red below.
        SDClipper clipper(context, RectF(0, 0, 1, 1), SDCombineModeReplace);
    }
    FillEverythingRed();
    EXPECT_EQ(RedPixels(), 100 * 100);
}

TEST_F(ContextTest, VisibleClipBoundsOfAnEmptyClipIsTheViewport)
{
    // A clip without area is not treated as nothing visible: asking for the bounds puts the
    // viewport in its place, and painting reaches everything again.
    context->SetClip(RectF(10, 10, 0, 0));
    context->TranslateTransform(-10, 0);
    // The shift of -10 puts logical x = 10 at the left edge of the device.
    ExpectRect(Bounds(), 10, 0, 100, 100);
    FillEverythingRed();
    EXPECT_EQ(RedPixels(), 100 * 100);
}

TEST_F(ContextTest, SaveAndRestoreBracketTransformClipAndHints)
{
    context->SetClip(RectF(0, 0, 50, 50));
    EXPECT_EQ(context->SaveContext(), S_OK);
    context->TranslateTransform(7, 7);
    context->SetClip(RectF(0, 0, 5, 5));
    context->SetSmoothingMode(SDSmoothingModeAntiAlias);
    EXPECT_EQ(context->RestoreContext(), S_OK);
    EXPECT_TRUE(painter->worldTransform().isIdentity());
    EXPECT_FALSE(painter->testRenderHint(QPainter::Antialiasing));
    // The clip from before the save is back, not the 5 by 5 one set inside the bracket.
    ExpectRect(Bounds(), 0, 0, 50, 50);
}

TEST_F(ContextTest, ContextsOnOneSharedPainterSeeEachOthersChanges)
{
    {
        SDGraphicsContext other(painter);
        // Moves the origin, so the clip set next covers x 20 to 30 on the device. That is why (25,
        // 5) turns red and (5, 5) stays white.
        other.TranslateTransform(20, 0);
        other.SetClip(RectF(0, 0, 10, 10));
    }
    // The other context is gone; the shared painter still paints.
    EXPECT_TRUE(painter->isActive());
    ExpectRect(Bounds(), 0, 0, 10, 10);
    FillEverythingRed();
    EXPECT_EQ(Pixel(25, 5), kRed);
    EXPECT_EQ(Pixel(5, 5), kWhite);
}

TEST(GraphicsContext, ContextOnADeviceEndsPaintingWhenDestroyed)
{
    QImage image(20, 20, QImage::Format_ARGB32);
    image.fill(Qt::white);
    {
        // This context has a painter of its own on the image, so destroying the context must end
        // painting. Qt allows only one active painter on a device at a time.
        boost::shared_ptr<SDGraphicsContext> context = SDGraphicsContext::FromHDC(&image);
        ASSERT_TRUE(context);
        EXPECT_TRUE(image.paintingActive());
        EXPECT_EQ(context->GetHDC(), static_cast<QPaintDevice*>(&image));
        context->SetClip(RectF(0, 0, 5, 5));
        RectF bounds;
        context->GetVisibleClipBounds(&bounds);
        EXPECT_EQ(bounds.Width, 5.0f);
    }
    EXPECT_FALSE(image.paintingActive());
}

TEST(GraphicsContext, ContextOnAnImagePaintsOnItsPixmapUntilDestroyed)
{
    EnsureGuiApplication();
    QPixmap pixmap(30, 30);
    pixmap.fill(Qt::white);
    boost::shared_ptr<SDImage> image(new SDImage(pixmap));
    {
        boost::shared_ptr<SDGraphicsContext> context = SDGraphicsContext::FromImage(image);
        ASSERT_TRUE(context);
        // The device is the one inside the image object, not the local pixmap it was made from.
        EXPECT_EQ(context->GetHDC(), image->GetRawDevice());
        EXPECT_TRUE(image->GetRawImage()->paintingActive());
        context->TranslateTransform(10, 10);
        // Clip to one pixel and read the bounds back in logical coordinates.
        context->SetClip(RectF(0, 0, 1, 1));
        RectF bounds;
        context->GetVisibleClipBounds(&bounds);
        EXPECT_EQ(bounds.X, 0.0f);
        EXPECT_EQ(bounds.Width, 1.0f);
    }
    EXPECT_FALSE(image->GetRawImage()->paintingActive());
    // An empty pointer and the shared null image both give no context, so callers have to test the
    // result.
    EXPECT_FALSE(SDGraphicsContext::FromImage(boost::shared_ptr<SDImage>()));
    EXPECT_FALSE(SDGraphicsContext::FromImage(NULL_SDImagePtr));
}

TEST(GraphicsContext, ContextsWithoutAPainterRefuseInsteadOfCrashing)
{
    // The cast picks the constructor that takes a window handle.
    SDGraphicsContext window(static_cast<HWND__*>(nullptr));
    // An image object with no picture in it gives nothing to paint on.
    SDGraphicsContext empty(boost::shared_ptr<SDImage>(new SDImage));
    for (SDGraphicsContext* context : {&window, &empty}) {
        RectF bounds(1, 2, 3, 4);
        EXPECT_EQ(context->GetVisibleClipBounds(&bounds), E_FAIL);
        // On failure the caller's rectangle is left as it was.
        EXPECT_EQ(bounds.X, 1.0f);
        EXPECT_EQ(context->SetClip(RectF(0, 0, 1, 1)), E_FAIL);
        EXPECT_EQ(context->RotateTransform(5), E_FAIL);
        EXPECT_EQ(context->SaveContext(), E_FAIL);
        EXPECT_EQ(context->GetHDC(), nullptr);
    }
}

TEST(GraphicsNullObject, IsOneSharedInstanceThatDoesNothing)
{
    boost::shared_ptr<SDGraphicsContext> null = SDGraphicsContext::GetNullObject();
    ASSERT_TRUE(null);
    // Both ways of reaching the null object give the same instance, so it can be recognised by
    // comparing pointers.
    EXPECT_EQ(SDGraphicsContext::GetNullObject().get(), null.get());
    EXPECT_EQ(SDGraphicsNullObject::nilObject.get(), null.get());

    EXPECT_EQ(null->RotateTransform(45), S_OK);
    EXPECT_EQ(null->TranslateTransform(1, 2), S_OK);
    // The null object accepts an empty matrix, which a real context refuses with E_INVALIDARG.
    EXPECT_EQ(null->SetTransform(boost::shared_ptr<SDMatrix const>()), S_OK);
    boost::shared_ptr<SDMatrix> m(new SDMatrix);
    m->Translate(9, 9);
    // Reports success without writing, so a caller goes on with whatever its matrix held before.
    EXPECT_EQ(null->GetTransform(m), S_OK);
    float e[6];
    m->GetElements(e, 6);
    EXPECT_EQ(e[4], 9.0f); // untouched

    boost::shared_ptr<SDGraphicsPath> path(new SDGraphicsPath);
    EXPECT_EQ(null->SetClip(path), S_OK);
    // The form with a mode is not implemented here either, so this call does not succeed even on
    // the null object.
    EXPECT_EQ(null->SetClip(*path, SDCombineModeReplace), E_NOTIMPL);
    RectF bounds(1, 2, 3, 4);
    EXPECT_EQ(null->GetVisibleClipBounds(&bounds), S_OK);
    EXPECT_EQ(bounds.X, 1.0f);
    EXPECT_EQ(null->SaveContext(), S_OK);
    EXPECT_EQ(null->RestoreContext(), S_OK);
    EXPECT_EQ(null->GetHDC(), nullptr);

    EXPECT_EQ(null->SetSmoothingMode(SDSmoothingModeAntiAlias), S_OK);
    // Out of range, yet accepted; nothing is stored, and the getter below still gives 0.
    EXPECT_EQ(null->SetTextRenderingHint(eSDTextRenderingHint(9)), S_OK);
    EXPECT_EQ(null->ConfigureForBestQualityDrawing(0), S_OK);
    EXPECT_EQ(int(null->GetSmoothingMode()), 0);
    EXPECT_EQ(int(null->GetTextRenderingHint()), 0);
    EXPECT_TRUE(null->IsInit());
    EXPECT_FALSE(null->IsPDF());

    null->SetUseNonROP2Highlighter(true);
    EXPECT_TRUE(null->GetUseNonROP2Highlighter());
    // The flag is the one setting here that the null object does keep. The instance is shared by
    // the whole program, so it is put back for later tests.
    null->SetUseNonROP2Highlighter(false);
}

TEST(Clipper, EmptyContextDoesNothing)
{
    SDClipper clipper(boost::shared_ptr<SDGraphicsContext>(), RectF(0, 0, 1, 1),
                      SDCombineModeReplace);
    // Getting this far is the check for the constructor; the destructor runs after it and must
    // cope with the empty pointer too.
    SUCCEED();
}

TEST_F(ContextTest, ClipperSetsItsRectangleAndRestoresTheOldBounds)
{
    context->SetClip(RectF(0, 0, 60, 60));
    {
        SDClipper clipper(context, RectF(10, 10, 5, 5), SDCombineModeIntersect);
        ExpectRect(Bounds(), 10, 10, 5, 5);
    }
    // The clipper has ended, and the bounds it noted at the start are in force again.
    ExpectRect(Bounds(), 0, 0, 60, 60);
    EXPECT_TRUE(painter->hasClipping());
}

TEST_F(ContextTest, ClipperWithoutAClipLeavesTheViewportClipOn)
{
    {
        // Noting the bounds with no clip in force gives the viewport, and that rectangle is set at
        // the end. Clipping therefore stays on but covers the whole image.
        SDClipper clipper(context, RectF(10, 10, 5, 5), SDCombineModeReplace);
        ExpectRect(Bounds(), 10, 10, 5, 5);
    }
    EXPECT_TRUE(painter->hasClipping());
    ExpectRect(Bounds(), 0, 0, 100, 100);
}

TEST_F(ContextTest, ClipperRestoresOnlyTheBoundingRectangleOfAPathClip)
{
    boost::shared_ptr<SDGraphicsPath> triangle(new SDGraphicsPath);
    PointF const corners[] = {PointF(0, 0), PointF(40, 0), PointF(0, 40)};
    triangle->AddPolygon(corners, 3);
    context->SetClip(triangle);
    {
        // Only a rectangle is noted, here (0, 0, 40, 40), so the triangle's slanted edge is lost
        // when the clipper ends. Code that needs the exact path must save and restore the context
        // instead.
        SDClipper clipper(context, RectF(90, 90, 5, 5), SDCombineModeReplace);
    }
    FillEverythingRed();
    EXPECT_EQ(Pixel(35, 35), kRed); // outside the triangle, inside its bounds
    EXPECT_EQ(Pixel(45, 5), kWhite);
}
