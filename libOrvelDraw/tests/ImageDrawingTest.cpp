/*
 * Checks the DrawImage overloads of SDGraphicsContext by their return codes, their painted pixels
 * and the pixmaps that reach the paint engine. CodedImage stores each pixel's coordinates in its
 * colour, so one target pixel tells which source pixel landed there. The fixture shares one
 * painter between the test and the context, which lets a test set a render hint and see what a
 * draw call did to it. The hand-over tests use a device of their own, mostly a RecordingDevice, to
 * see how much of a large picture is passed on under a clip.
 */
#include <functional>

#include <QImage>
#include <QPainter>
#include <QPixmap>

#include <gtest/gtest.h>

#include "RecordingDevice.h"
#include "SDBitmap.h"
#include "SDGraphicsContext.h"
#include "SDImage.h"
#include "PixelCount.h"
#include "TestApp.h"

namespace {

QRgb const kWhite = qRgb(255, 255, 255);

// Every pixel tells where it came from: red = x, green = y (both mod 256).
QImage CodedImage(int width, int height)
{
    // The fixed blue of 77 keeps coded pixels different from the white background, so painted ones
    // can be counted. Coordinates 256 apart share a colour, so expected values in larger images
    // stay below that.
    QImage image(width, height, QImage::Format_RGB32);
    for (int y = 0; y < height; ++y)
        for (int x = 0; x < width; ++x)
            image.setPixel(x, y, qRgb(x % 256, y % 256, 77));
    return image;
}

// The picture passes through a QPixmap, which needs a running GUI application, so
// EnsureGuiApplication has to come first.
boost::shared_ptr<SDImage> ImageOf(QImage const& image)
{
    return boost::shared_ptr<SDImage>(new SDImage(QPixmap::fromImage(image)));
}

class ImageDrawingTest : public ::testing::Test
{
protected:
    ImageDrawingTest() : target(100, 100, QImage::Format_RGB32)
    {
        EnsureGuiApplication();
        target.fill(kWhite);
        painter.reset(new QPainter(&target));
        context.reset(new SDGraphicsContext(painter));
    }

    QRgb Pixel(int x, int y) const { return OpaquePixel(target, x, y); }

    int PaintedPixels() const { return CountPainted(target, kWhite); }

    bool Smooth() const { return painter->testRenderHint(QPainter::SmoothPixmapTransform); }

    // The order of these three members matters. They are destroyed in reverse, so the context and
    // the painter are gone before the image they paint on.
    QImage target;
    boost::shared_ptr<QPainter> painter;
    boost::shared_ptr<SDGraphicsContext> context;
};

TEST_F(ImageDrawingTest, SmoothScalingFormsLeaveTheHintOffOthersLeaveItAlone)
{
    boost::shared_ptr<SDImage> image = ImageOf(CodedImage(10, 10));
    RectF const dst(0, 0, 20, 20);
    // The literal types select the overload: 0.f and 0 reach different functions, so dropping a
    // suffix would test another form. The lambdas capture by reference and run while the image and
    // dst still exist.
    struct Case {
        char const* form;
        std::function<HRESULT()> draw;
        bool smoothAfter;
    } const cases[] = {
        {"RectF", [&] { return context->DrawImage(image, dst); }, false},
        {"float rect", [&] { return context->DrawImage(image, 0.f, 0.f, 5.f, 5.f); }, false},
        {"RectF int source",
         [&] { return context->DrawImage(image, dst, 0, 0, 5, 5, SDUnitPixel, nullptr); }, false},
        {"int at point with source",
         [&] { return context->DrawImage(image, 1, 1, 0, 0, 5, 5, SDUnitPixel); }, false},
        {"RectF float source",
         [&] { return context->DrawImage(image, dst, 0.f, 0.f, 5.f, 5.f, SDUnitPixel, nullptr); },
         true},
        {"int rect", [&] { return context->DrawImage(image, 0, 0, 5, 5); }, true},
        {"PointF", [&] { return context->DrawImage(image, PointF(3, 3)); }, true},
        {"int point", [&] { return context->DrawImage(image, 3, 3); }, true},
    };
    for (Case const& c : cases) {
        // Switched on again for each case, because the forms marked false leave it off and would
        // spoil the cases after them.
        painter->setRenderHint(QPainter::SmoothPixmapTransform, true);
        EXPECT_EQ(c.draw(), S_OK) << c.form;
        EXPECT_EQ(Smooth(), c.smoothAfter) << c.form;
    }
}

TEST_F(ImageDrawingTest, EmptyImagePointerDrawsNothing)
{
    boost::shared_ptr<SDImage> const none;
    RectF const dst(0, 0, 20, 20);
    // The error code depends on the overload: the float-source form and both point forms give
    // E_INVALIDARG, the others E_FAIL.
    EXPECT_EQ(context->DrawImage(none, dst, 0.f, 0.f, 5.f, 5.f, SDUnitPixel, nullptr),
              E_INVALIDARG);
    EXPECT_EQ(context->DrawImage(none, dst, 0, 0, 5, 5, SDUnitPixel, nullptr), E_FAIL);
    EXPECT_EQ(context->DrawImage(none, dst), E_FAIL);
    EXPECT_EQ(context->DrawImage(none, 0, 0, 5, 5), E_FAIL);
    EXPECT_EQ(context->DrawImage(none, 0.f, 0.f, 5.f, 5.f), E_FAIL);
    EXPECT_EQ(context->DrawImage(none, PointF(1, 1)), E_INVALIDARG);
    EXPECT_EQ(context->DrawImage(none, 1, 1), E_INVALIDARG);
    EXPECT_EQ(context->DrawImage(none, 1, 1, 0, 0, 5, 5, SDUnitPixel), E_FAIL);
    EXPECT_EQ(PaintedPixels(), 0);
}

TEST_F(ImageDrawingTest, SourceCornerIsDrawnUnscaledAtThePoint)
{
    boost::shared_ptr<SDImage> image = ImageOf(CodedImage(40, 40));
    // The 5 by 5 source part covers 25 pixels, and target (14, 24) shows source (4, 4), so the
    // scale is 1.
    EXPECT_EQ(context->DrawImage(image, 10, 20, 0, 0, 5, 5, SDUnitPixel), S_OK);
    EXPECT_EQ(PaintedPixels(), 25);
    EXPECT_EQ(Pixel(10, 20), qRgb(0, 0, 77));
    EXPECT_EQ(Pixel(14, 24), qRgb(4, 4, 77));
}

TEST_F(ImageDrawingTest, SourceRectangleIsScaledIntoTheTarget)
{
    boost::shared_ptr<SDImage> image = ImageOf(CodedImage(40, 40));
    // Source pixels 10 to 19 are doubled to fill 20 by 20 = 400 pixels. Target 19 maps to 10 + 19
    // / 2 = 19.5, which is source pixel 19.
    EXPECT_EQ(context->DrawImage(image, RectF(0, 0, 20, 20), 10.f, 10.f, 10.f, 10.f,
                                 SDUnitPixel, nullptr),
              S_OK);
    EXPECT_EQ(PaintedPixels(), 400);
    EXPECT_EQ(Pixel(0, 0), qRgb(10, 10, 77));
    EXPECT_EQ(Pixel(19, 19), qRgb(19, 19, 77));
}

TEST_F(ImageDrawingTest, IntegerRectangleScalesTheWholeImageWithoutSmoothing)
{
    // Four different colours reveal a flip or a swap of axes as well as blending. Each source
    // pixel fills 20 by 20 target pixels, so the seams lie between 29 and 30.
    QImage quarters(2, 2, QImage::Format_RGB32);
    quarters.setPixel(0, 0, qRgb(255, 0, 0));
    quarters.setPixel(1, 0, qRgb(0, 255, 0));
    quarters.setPixel(0, 1, qRgb(0, 0, 255));
    quarters.setPixel(1, 1, qRgb(0, 0, 0));
    EXPECT_EQ(context->DrawImage(ImageOf(quarters), 10, 10, 40, 40), S_OK);
    // Hard edges: no blend of neighbouring source pixels next to the middle.
    EXPECT_EQ(Pixel(29, 29), qRgb(255, 0, 0));
    EXPECT_EQ(Pixel(30, 29), qRgb(0, 255, 0));
    EXPECT_EQ(Pixel(29, 30), qRgb(0, 0, 255));
    EXPECT_EQ(Pixel(49, 49), qRgb(0, 0, 0));
    EXPECT_EQ(PaintedPixels(), 1600);
}

TEST_F(ImageDrawingTest, ImageAtAPointUnderAClipMatchesTheUnclippedPicture)
{
    boost::shared_ptr<SDImage> image = ImageOf(CodedImage(300, 300));
    context->SetClip(RectF(20, 30, 10, 10));
    EXPECT_EQ(context->DrawImage(image, PointF(5, 7)), S_OK);
    EXPECT_EQ(PaintedPixels(), 100);
    // The clip must not shift the picture: target (20, 30) minus the drawing point (5, 7) is
    // source (15, 23), and (29, 39) gives (24, 32).
    EXPECT_EQ(Pixel(20, 30), qRgb(15, 23, 77));
    EXPECT_EQ(Pixel(29, 39), qRgb(24, 32, 77));
}

TEST_F(ImageDrawingTest, ImageAtAPointUnderAnEmptyClipDrawsNothing)
{
    context->SetClip(RectF(20, 20, 0, 0));
    // An empty clip must not be mistaken for no clip, which would paint all 900 pixels. Having
    // nothing to draw still counts as success.
    EXPECT_EQ(context->DrawImage(ImageOf(CodedImage(30, 30)), PointF(0, 0)), S_OK);
    painter->setClipping(false);
    EXPECT_EQ(PaintedPixels(), 0);
}

TEST_F(ImageDrawingTest, WithoutAClipTheWholeImageIsDrawnAtThePoint)
{
    EXPECT_EQ(context->DrawImage(ImageOf(CodedImage(30, 20)), PointF(50, 60)), S_OK);
    // 30 by 20 pixels; the last one, (79, 79), shows source (29, 19).
    EXPECT_EQ(PaintedPixels(), 600);
    EXPECT_EQ(Pixel(50, 60), qRgb(0, 0, 77));
    EXPECT_EQ(Pixel(79, 79), qRgb(29, 19, 77));
}

TEST_F(ImageDrawingTest, BitmapsAreDrawnFromTheirCurrentPixels)
{
    boost::shared_ptr<SDBitmap> bitmap(new SDBitmap(4, 4));
    bitmap->SetPixel(1, 1, Color(0xFF0000FF));
    EXPECT_EQ(context->DrawImage(bitmap, 10, 10), S_OK);
    // Changed after the first draw, so a picture kept from that draw would miss it. The pixels
    // that were not set leave the target white, which gives a count of 2.
    bitmap->SetPixel(2, 2, Color(0xFF00FF00));
    EXPECT_EQ(context->DrawImage(bitmap, 10, 10), S_OK);
    EXPECT_EQ(Pixel(11, 11), qRgb(0, 0, 255));
    EXPECT_EQ(Pixel(12, 12), qRgb(0, 255, 0));
    EXPECT_EQ(PaintedPixels(), 2);
}

// Only the visible part of a large picture is handed to Qt.
TEST(ImageDrawingHandOver, ImageAtAPointUnderAClipHandsOverOnlyTheWindow)
{
    EnsureGuiApplication();
    boost::shared_ptr<SDImage> image = ImageOf(CodedImage(1000, 800));
    // The clip runs from 100 to 150 and the expected window is 3 pixels wider on each side: 97 to
    // 153, or 56. An image placed at 140 starts inside it, which leaves 153 - 140 = 13.
    struct Case {
        PointF at;
        QRectF target;
        QRectF source;
    } const cases[] = {
        {PointF(0, 0), QRectF(97, 97, 56, 56), QRectF(0, 0, 56, 56)},
        {PointF(40, 40), QRectF(97, 97, 56, 56), QRectF(0, 0, 56, 56)},
        {PointF(140, 140), QRectF(140, 140, 13, 13), QRectF(0, 0, 13, 13)},
    };
    for (Case const& c : cases) {
        // A new device for each case keeps the recorded pixmaps from adding up.
        RecordingDevice device(400, 400);
        {
            SDGraphicsContext context(&device);
            context.SetClip(RectF(100, 100, 50, 50));
            EXPECT_EQ(context.DrawImage(image, c.at), S_OK);
        }
        // Must stop the test on failure, since the next line reads element 0.
        ASSERT_EQ(device.engine.pixmaps.size(), 1u);
        RecordedPixmap const& drawn = device.engine.pixmaps[0];
        EXPECT_EQ(drawn.target, c.target) << c.at.X;
        // The pixmap's size is what gets compared: it shows that a cut-out was handed over and not
        // the 1000 by 800 original.
        EXPECT_EQ(QRectF(QPointF(), QSizeF(drawn.pixmapSize)).size(), c.source.size());
    }
    // Wholly outside the window: nothing is handed over.
    RecordingDevice device(400, 400);
    {
        SDGraphicsContext context(&device);
        context.SetClip(RectF(100, 100, 50, 50));
        // The image starts at x = 160, past the widened window's edge at 153, even though it
        // overlaps the window vertically.
        EXPECT_EQ(context.DrawImage(image, PointF(160, 10)), S_OK);
    }
    EXPECT_TRUE(device.engine.pixmaps.empty());
}

TEST(ImageDrawingHandOver, CopiedPartComesFromTheRightPlaceInTheImage)
{
    EnsureGuiApplication();
    QImage target(200, 200, QImage::Format_RGB32);
    target.fill(kWhite);
    {
        SDGraphicsContext context(&target);
        context.SetClip(RectF(100, 100, 50, 50));
        context.DrawImage(ImageOf(CodedImage(1000, 800)), PointF(40, 40));
    }
    // Setting the alpha byte makes the comparison with qRgb, which is opaque, depend on colour
    // alone. Target 100 minus the drawing point 40 is source 60.
    EXPECT_EQ(target.pixel(100, 100) | 0xFF000000u, qRgb(60, 60, 77));
    EXPECT_EQ(target.pixel(149, 149) | 0xFF000000u, qRgb(109, 109, 77));
    // This pixel lies within the 3-pixel margin that is handed over, so it stays white only
    // because the clip itself still applies.
    EXPECT_EQ(target.pixel(99, 99) | 0xFF000000u, kWhite);
}

TEST(ImageDrawingNullObject, DrawsNothingAndSucceeds)
{
    EnsureGuiApplication();
    boost::shared_ptr<SDGraphicsContext> nil = SDGraphicsContext::GetNullObject();
    boost::shared_ptr<SDImage> image = ImageOf(CodedImage(4, 4));
    EXPECT_EQ(nil->DrawImage(image, RectF(0, 0, 1, 1)), S_OK);
    EXPECT_EQ(nil->DrawImage(image, PointF(0, 0)), S_OK);
    // On a real context the same form returns E_INVALIDARG for an empty image pointer; the null
    // object reports success here too.
    EXPECT_EQ(nil->DrawImage(boost::shared_ptr<SDImage>(), 1, 1), S_OK);
    EXPECT_EQ(nil->DrawImage(image, 0, 0, 0, 0, 1, 1, SDUnitPixel), S_OK);
}

} // namespace
