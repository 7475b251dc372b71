/*
 * Tests how lines, outlines and fills drawn through SDGraphicsContext come out, in two ways: by
 * the pixels left in a small white image, and by the calls that reach a recording paint engine.
 * Pixel tests share one image, painter and context per test, and refill the image with white
 * between drawings, since earlier paint would count again. Engine tests draw through a Recorder
 * and end its context before they read what arrived. Much of it compares drawing under a clip,
 * where shapes are first cut to a window slightly larger than the clip, with drawing without one.
 * The last test runs the same calls against the null context.
 */
#include <functional>
#include <memory>
#include <vector>

#include <QImage>
#include <QPainter>
#include <QPen>

#include <gtest/gtest.h>

#include "RecordingDevice.h"
#include "SDCustomLineCap.h"
#include "SDGraphicsContext.h"
#include "SDGraphicsNullObject.h"
#include "SDGraphicsPath.h"
#include "SDImage.h"
#include "SDPen.h"
#include "SDSolidBrush.h"
#include "SDTextureBrush.h"
#include "PixelCount.h"
#include "TestApp.h"

namespace {

QRgb const kWhite = qRgb(255, 255, 255);
QRgb const kBlue = qRgb(0, 0, 255);
Color const kBlueColor(0xFF0000FF);

// The order of the members matters: they are destroyed from last to first, so the context and the
// painter are gone before the image they paint on. A painter must not outlive its device.
class ShapeTest : public ::testing::Test
{
protected:
    ShapeTest() : image(100, 100, QImage::Format_RGB32), pen(kBlueColor, 1), brush(kBlueColor)
    {
        EnsureGuiApplication();
        image.fill(kWhite);
        painter.reset(new QPainter(&image));
        context.reset(new SDGraphicsContext(painter));
    }

    QRgb Pixel(int x, int y) const { return OpaquePixel(image, x, y); }

    // Any departure from white counts, however faint, so this does not tell a full line pixel from
    // a smoothed edge.
    bool Painted(int x, int y) const { return Pixel(x, y) != kWhite; }

    int PaintedPixels() const { return CountPainted(image, kWhite); }

    QImage image;
    boost::shared_ptr<QPainter> painter;
    boost::shared_ptr<SDGraphicsContext> context;
    SDPen pen;
    SDSolidBrush brush;
};

// A context on a device that records what reaches Qt's engine.
struct Recorder
{
    // The device is declared first because the context is built on it and has to be destroyed
    // before it.
    Recorder() : device(400, 400), context(new SDGraphicsContext(&device)) {}

    // Ends the context before handing out the engine, so nothing more can arrive while the test
    // reads. The context is null afterwards: do all drawing first. The reference is good for as
    // long as the Recorder lives.
    RecordingEngine& Engine()
    {
        context.reset();
        return device.engine;
    }

    RecordingDevice device;
    std::unique_ptr<SDGraphicsContext> context;
};

// Gives the recorded line the same type as the expected list, so that the two can be compared with
// EXPECT_EQ. QPointF compares with a small tolerance, so tiny rounding does not fail a test.
std::vector<QPointF> Points(QPolygonF const& polygon)
{
    return std::vector<QPointF>(polygon.begin(), polygon.end());
}

TEST_F(ShapeTest, PolylinesNeedTwoPointsAndAPen)
{
    PointF const points[] = {PointF(1, 1), PointF(50, 1)};
    // Too few points and a bad argument are told apart: a count of 1 or 0 gives E_FAIL, while a
    // negative count, a null pen or null points give E_INVALIDARG.
    EXPECT_EQ(context->DrawLines(&pen, points, 1), E_FAIL);
    EXPECT_EQ(context->DrawLines(&pen, points, 0), E_FAIL);
    EXPECT_EQ(context->DrawLines(&pen, points, -1), E_INVALIDARG);
    EXPECT_EQ(context->DrawLines(nullptr, points, 2), E_INVALIDARG);
    EXPECT_EQ(context->DrawLines(&pen, nullptr, 2), E_INVALIDARG);
    EXPECT_EQ(context->DrawLine(nullptr, 0, 0, 1, 1), E_INVALIDARG);
    EXPECT_EQ(PaintedPixels(), 0);
}

TEST_F(ShapeTest, LineFormsDrawTheSameLineAndLeaveThePenSet)
{
    SDPen flat(kBlueColor, 1);
    // Flat ends stop at the end points, so the length alone decides how many pixels are painted:
    // from 10.5 to 60.5 is 50, the columns 11 to 60.
    flat.SetStartCap(SDLineCapFlat);
    std::function<HRESULT()> const forms[] = {
        [&] { return context->DrawLine(&flat, 10.5f, 20.5f, 60.5f, 20.5f); },
        [&] { return context->DrawLine(&flat, PointF(10.5f, 20.5f), PointF(60.5f, 20.5f)); },
    };
    for (auto const& draw : forms) {
        image.fill(kWhite);
        EXPECT_EQ(draw(), S_OK);
        EXPECT_EQ(PaintedPixels(), 50);
        EXPECT_TRUE(Painted(11, 20));
        EXPECT_TRUE(Painted(60, 20));
        // The painter keeps the pen after the call. Code that goes on to use the painter directly
        // will draw with it.
        EXPECT_EQ(painter->pen(), *flat.GetRawPen());
    }
    image.fill(kWhite);
    EXPECT_EQ(context->DrawLine(&pen, 10, 20, 10, 40), S_OK);
    EXPECT_TRUE(Painted(10, 30));
}

TEST_F(ShapeTest, ClippedPolylineKeepsTheSamePictureInsideTheClip)
{
    // The line enters from far left of the image, leaves through the bottom at x 50 and returns at
    // x 70, so cutting happens on two sides and the line is split in between.
    PointF const zigzag[] = {PointF(-500, 10), PointF(50, 10), PointF(50, 900), PointF(70, 900),
                             PointF(70, 30), PointF(90, 30)};
    context->SetClip(RectF(0, 0, 100, 100));
    EXPECT_EQ(context->DrawLines(&pen, zigzag, 6), S_OK);
    // A deep copy is needed here, as the image is wiped and drawn on again for the comparison.
    QImage const clipped = image.copy();
    image.fill(kWhite);
    context->ResetClip();
    EXPECT_EQ(context->DrawLines(&pen, zigzag, 6), S_OK);
    EXPECT_EQ(clipped, image);
    // Two blank images would also be equal. These pixels lie on the stretch coming back from below
    // and on the one coming in from the left, so they prove that the cut pieces were drawn.
    EXPECT_TRUE(Painted(70, 50));
    EXPECT_TRUE(Painted(0, 10));
}

TEST(ShapeHandOver, PolylineLeavingTheClipIsDrawnAsSeparateRuns)
{
    EnsureGuiApplication();
    SDPen pen(kBlueColor, 1);
    PointF const points[] = {PointF(10, 10),   PointF(100, 10), PointF(100, 1000),
                             PointF(150, 1000), PointF(150, 20), PointF(190, 20)};
    Recorder recorder;
    recorder.context->SetClip(RectF(0, 0, 200, 200));
    EXPECT_EQ(recorder.context->DrawLines(&pen, points, 6), S_OK);
    RecordingEngine& engine = recorder.Engine();
    // The window is the clip widened by twice the width plus 3.
    ASSERT_EQ(engine.polylines.size(), 2u);
    // The pen is 1 wide, so the window reaches 2 * 1 + 3 = 5 beyond the clip and the descent to y
    // 1000 is cut at 205. The segment along y 1000 lies wholly outside and is dropped, which is
    // what splits the line into two runs.
    EXPECT_EQ(Points(engine.polylines[0]),
              (std::vector<QPointF>{QPointF(10, 10), QPointF(100, 10), QPointF(100, 205)}));
    EXPECT_EQ(Points(engine.polylines[1]),
              (std::vector<QPointF>{QPointF(150, 205), QPointF(150, 20), QPointF(190, 20)}));
}

TEST(ShapeHandOver, DashedRunRestartsWhereThePatternWasLastInPhase)
{
    EnsureGuiApplication();
    // Width 1, square caps: one dash period is 6.
    SDPen pen(kBlueColor, 1);
    pen.SetDashStyle(SDDashStyleDash);
    // The first two segments are 13 and 990 long, 1003 together: 167 periods of 6 and 1 left over.
    // The step to (14, 1000) brings 1004 and completes no further period, so the second run has to
    // go back to (13, 1000). Starting at the clip edge instead would shift the dashes.
    PointF const points[] = {PointF(0, 10),    PointF(13, 10), PointF(13, 1000),
                             PointF(14, 1000), PointF(14, 20), PointF(40, 20)};
    Recorder recorder;
    recorder.context->SetClip(RectF(0, 0, 200, 200));
    EXPECT_EQ(recorder.context->DrawLines(&pen, points, 6), S_OK);
    RecordingEngine& engine = recorder.Engine();
    ASSERT_EQ(engine.polylines.size(), 2u);
    EXPECT_EQ(Points(engine.polylines[0]),
              (std::vector<QPointF>{QPointF(0, 10), QPointF(13, 10), QPointF(13, 205)}));
    // Not from the clip edge but from the vertex after which a whole period
    // last ended, given unclipped.
    EXPECT_EQ(Points(engine.polylines[1]),
              (std::vector<QPointF>{QPointF(13, 1000), QPointF(14, 1000), QPointF(14, 20),
                                    QPointF(40, 20)}));
}

TEST(ShapeHandOver, EndCapIsDrawnOnlyWhenItCanBeSeen)
{
    EnsureGuiApplication();
    // The cap stays owned by the test, while the pen is given a bare pointer. Declared before the
    // pen, the cap also outlives it.
    std::unique_ptr<SDCustomLineCap> arrow(CreateLineCap(SDLineCapArrowAnchor));
    SDPen pen(kBlueColor, 4);
    pen.SetCustomEndCap(arrow.get());
    // With a width of 4 the window reaches 2 * 4 + 3 = 11 beyond the clip, to 61. An end at x 55
    // is therefore still inside it, and one at 120 is not.
    struct Case {
        PointF end;
        size_t caps;
    } const cases[] = {
        {PointF(55, 20), 1},  // outside the clip, inside the window: its cap reaches in
        {PointF(120, 20), 0}, // far outside
        {PointF(30, 20), 1},  // inside
    };
    for (Case const& c : cases) {
        PointF const points[] = {PointF(10, 20), c.end};
        Recorder recorder;
        recorder.context->SetClip(RectF(0, 0, 50, 50));
        EXPECT_EQ(recorder.context->DrawLines(&pen, points, 2), S_OK);
        // The line itself arrives as a polyline, so the paths are the caps alone.
        EXPECT_EQ(recorder.Engine().paths.size(), c.caps) << c.end.X;
    }
}

TEST_F(ShapeTest, CapsAreDrawnAtBothEndsWithoutAClip)
{
    std::unique_ptr<SDCustomLineCap> square(CreateLineCap(SDLineCapSquareAnchor));
    SDPen capped(Color(0xFFFF0000), 4);
    capped.SetCustomStartCap(square.get());
    capped.SetCustomEndCap(square.get());
    PointF const points[] = {PointF(20, 50), PointF(50, 50), PointF(80, 50)};
    // The line covers about y 48 to 52, so paint at y 46 or 54 can only come from a cap. The
    // middle point must show none: caps belong to the ends of the whole line, not to each vertex.
    EXPECT_EQ(context->DrawLines(&capped, points, 3), S_OK);
    // The caps stand out above and below the 4 pixel line at both ends.
    EXPECT_TRUE(Painted(20, 46));
    EXPECT_TRUE(Painted(80, 54));
    EXPECT_FALSE(Painted(50, 46));
    // Drawing caps leaves the painter without a pen, unlike a line without caps, which leaves its
    // pen set.
    EXPECT_EQ(painter->pen().style(), Qt::NoPen);
}

TEST_F(ShapeTest, EmptyClipDrawsNoLinesNorCaps)
{
    std::unique_ptr<SDCustomLineCap> round(CreateLineCap(SDLineCapRoundAnchor));
    SDPen capped(kBlueColor, 4);
    capped.SetCustomStartCap(round.get());
    // A clip of no size is not the same as no clip: it hides everything, and the calls still
    // report success.
    context->SetClip(RectF(10, 10, 0, 0));
    PointF const points[] = {PointF(20, 50), PointF(80, 50)};
    EXPECT_EQ(context->DrawLines(&capped, points, 2), S_OK);
    EXPECT_EQ(context->DrawRectangle(&capped, 5.f, 5.f, 50.f, 50.f), S_OK);
    painter->setClipping(false);
    EXPECT_EQ(PaintedPixels(), 0);
}

TEST_F(ShapeTest, VeryLongClippedStrokeIsDrawn)
{
    // Far more points than a stack buffer of them could hold.
    int const count = 700000;
    // The points zigzag between x 10 and 90 with y from 10 to 89, all within the clip. None can be
    // dropped by cutting, so the full 700000 have to be handled.
    std::vector<PointF> stroke(static_cast<size_t>(count));
    for (int i = 0; i < count; ++i)
        stroke[size_t(i)] = PointF(float(i % 2 ? 90 : 10), float(10 + (i % 80)));
    context->SetClip(RectF(0, 0, 100, 100));
    EXPECT_EQ(context->DrawLines(&pen, stroke.data(), count), S_OK);
    EXPECT_TRUE(Painted(50, 50));
}

TEST(ShapeHandOver, RectangleUnderAClipIsAPolylineWithCapsAtItsCorner)
{
    EnsureGuiApplication();
    std::unique_ptr<SDCustomLineCap> diamond(CreateLineCap(SDLineCapDiamondAnchor));
    SDPen pen(kBlueColor, 2);
    pen.SetCustomStartCap(diamond.get());
    pen.SetCustomEndCap(diamond.get());
    {
        Recorder recorder;
        // Under a clip the rectangle is turned into a line of five points that ends where it
        // began. Both ends are thus the corner (10, 20), and both caps land there.
        recorder.context->SetClip(RectF(0, 0, 300, 300));
        EXPECT_EQ(recorder.context->DrawRectangle(&pen, 10, 20, 30, 40), S_OK);
        RecordingEngine& engine = recorder.Engine();
        ASSERT_EQ(engine.polylines.size(), 1u);
        EXPECT_EQ(Points(engine.polylines[0]),
                  (std::vector<QPointF>{QPointF(10, 20), QPointF(40, 20), QPointF(40, 60),
                                        QPointF(10, 60), QPointF(10, 20)}));
        ASSERT_EQ(engine.paths.size(), 2u);
        for (QPainterPath const& cap : engine.paths)
            EXPECT_TRUE(cap.boundingRect().contains(QPointF(10, 20)));
    }
    Recorder recorder;
    // Without a clip the same pen and rectangle reach Qt as a plain rectangle, and the caps are
    // not drawn at all.
    EXPECT_EQ(recorder.context->DrawRectangle(&pen, 10.f, 20.f, 30.f, 40.f), S_OK);
    RecordingEngine& engine = recorder.Engine();
    EXPECT_TRUE(engine.polylines.empty());
    EXPECT_TRUE(engine.paths.empty());
    ASSERT_EQ(engine.rectangles.size(), 1u);
    EXPECT_EQ(engine.rectangles[0], QRectF(10, 20, 30, 40));
}

TEST_F(ShapeTest, OutlinesOfClosedShapesAreNotFilled)
{
    PointF const triangle[] = {PointF(10, 10), PointF(80, 10), PointF(10, 80)};
    EXPECT_EQ(context->DrawPolygon(&pen, triangle, 3), S_OK);
    EXPECT_EQ(context->DrawEllipse(&pen, RectF(20, 20, 60, 60)), S_OK);
    EXPECT_EQ(context->DrawEllipse(&pen, 30, 30, 40, 40), S_OK);
    EXPECT_EQ(context->DrawRectangle(&pen, 5, 5, 90, 90), S_OK);
    EXPECT_TRUE(Painted(45, 10));
    EXPECT_TRUE(Painted(50, 20));
    EXPECT_TRUE(Painted(50, 30));
    EXPECT_TRUE(Painted(5, 50));
    // This point lies inside both ellipses and the rectangle, and (25, 25) lies inside the
    // triangle and the rectangle. Between them they would show a fill of any of the four shapes.
    EXPECT_FALSE(Painted(50, 50));
    EXPECT_FALSE(Painted(25, 25));
    // A polygon of no points is a bad argument, whereas DrawLines answers E_FAIL for a count of 0.
    EXPECT_EQ(context->DrawPolygon(&pen, triangle, 0), E_INVALIDARG);
    EXPECT_EQ(context->DrawPolygon(&pen, nullptr, 3), E_INVALIDARG);
    EXPECT_EQ(context->DrawPolygon(nullptr, triangle, 3), E_INVALIDARG);
    EXPECT_EQ(context->DrawEllipse(nullptr, 1, 1, 5, 5), E_INVALIDARG);
    EXPECT_EQ(context->DrawRectangle(nullptr, RectF(1, 1, 5, 5)), E_INVALIDARG);
    EXPECT_EQ(context->DrawArc(nullptr, 1, 1, 5, 5, 0, 90), E_INVALIDARG);
}

TEST_F(ShapeTest, DrawPathClosesTheCallersFigureForGood)
{
    SDGraphicsPath path;
    PointF const corner[] = {PointF(10, 10), PointF(80, 10), PointF(80, 80)};
    path.AddLines(corner, 3);
    // The path holds three elements here, one move and two lines. Drawing adds the closing line to
    // the caller's own path, making four, so a caller that wants the figure left open must draw a
    // copy.
    int const before = path.GetRawPath()->elementCount();
    EXPECT_EQ(context->DrawPath(&pen, &path), S_OK);
    EXPECT_EQ(path.GetRawPath()->elementCount(), before + 1);
    EXPECT_TRUE(path.GetRawPath()->toSubpathPolygons().first().isClosed());
    // The closing side is drawn too.
    EXPECT_TRUE(Painted(45, 45));
    EXPECT_FALSE(Painted(20, 60));
    EXPECT_EQ(context->DrawPath(&pen, nullptr), E_INVALIDARG);
    EXPECT_EQ(context->DrawPath(nullptr, &path), E_INVALIDARG);
}

TEST(ShapeHandOver, ArcCapsSitOnTheMiddleLine)
{
    EnsureGuiApplication();
    std::unique_ptr<SDCustomLineCap> arrow(CreateLineCap(SDLineCapArrowAnchor));
    std::unique_ptr<SDCustomLineCap> diamond(CreateLineCap(SDLineCapDiamondAnchor));
    SDPen pen(kBlueColor, 4);
    pen.SetCustomStartCap(arrow.get());
    pen.SetCustomEndCap(diamond.get());
    // x 10..90, y 10..50, middle line 30.
    struct Case {
        float start, sweep;
        PointF startFrom, startTo, endFrom, endTo;
    } const cases[] = {
        {180, 180, PointF(10, 10), PointF(10, 30), PointF(90, 10), PointF(90, 30)},
        {180, -90, PointF(10, 50), PointF(10, 30), PointF(90, 50), PointF(90, 30)},
        {0, 90, PointF(90, 50), PointF(90, 30), PointF(10, 50), PointF(10, 30)},
        {0, -90, PointF(90, 10), PointF(90, 30), PointF(10, 10), PointF(10, 30)},
    };
    for (Case const& c : cases) {
        Recorder recorder;
        EXPECT_EQ(recorder.context->DrawArc(&pen, 10, 10, 80, 40, c.start, c.sweep), S_OK);
        RecordingEngine& engine = recorder.Engine();
        ASSERT_EQ(engine.paths.size(), 3u) << c.start << " " << c.sweep; // arc and two caps
        QRectF const startCap =
            DetermineCapRect(SDLineCapArrowAnchor, &pen, c.startFrom, c.startTo);
        QRectF const endCap =
            DetermineCapRect(SDLineCapDiamondAnchor, &pen, c.endFrom, c.endTo);
        // The order of the paths is fixed: the arc, then the start cap, then the end cap.
        QRectF const drawnStart = engine.paths[1].boundingRect();
        QRectF const drawnEnd = engine.paths[2].boundingRect();
        // The arrow's tip points from `from` to `to`, so its box tells both.
        EXPECT_NEAR(drawnStart.x(), startCap.x(), 0.01);
        EXPECT_NEAR(drawnStart.y(), startCap.y(), 0.01);
        EXPECT_NEAR(drawnStart.width(), startCap.width(), 0.01);
        EXPECT_NEAR(drawnStart.height(), startCap.height(), 0.01);
        // A diamond looks the same from either direction, so only the place of its centre is
        // compared.
        EXPECT_NEAR(drawnEnd.center().x(), endCap.center().x(), 0.01);
        EXPECT_NEAR(drawnEnd.center().y(), endCap.center().y(), 0.01);
        EXPECT_NEAR(drawnEnd.center().x(), c.endTo.X, 0.01);
        EXPECT_NEAR(drawnEnd.center().y(), c.endTo.Y, 0.01);
    }
}

TEST_F(ShapeTest, ArcFollowsClockwiseAnglesFromThreeOClock)
{
    // From nine o'clock clockwise over the top.
    EXPECT_EQ(context->DrawArc(&pen, 10, 10, 80, 80, 180, 180), S_OK);
    EXPECT_TRUE(Painted(50, 10));
    EXPECT_FALSE(Painted(50, 89));
    // Outlined pies are refused with E_FAIL and leave no paint. A quarter from three o'clock would
    // have had a straight side down x 50, through the pixel checked next.
    EXPECT_EQ(context->DrawPie(&pen, RectF(10, 10, 80, 80), 0, 90), E_FAIL);
    EXPECT_FALSE(Painted(50, 89));
    EXPECT_EQ(context->DrawHighlighterForSinglePoint(&pen, RectF(0, 0, 10, 10)), S_OK);
    EXPECT_EQ(context->SDDrawStartCap(&pen, PointF(0, 0), PointF(5, 5)), S_OK);
    EXPECT_EQ(context->SDDrawEndCap(&pen, PointF(0, 0), PointF(5, 5)), S_OK);
}

TEST_F(ShapeTest, FillsLeaveThePainterAsTheirTableSays)
{
    PointF const triangle[] = {PointF(10, 10), PointF(80, 10), PointF(10, 80)};
    SDGraphicsPath path;
    path.AddEllipse(20, 20, 30, 30);
    // The last field says what becomes of the painter's pen: the rectangle fill keeps the one that
    // was set, the other fills leave none. The brush is off after every one of them.
    struct Case {
        char const* name;
        std::function<HRESULT()> fill;
        bool clearsPenAndBrush;
    } const cases[] = {
        {"ellipse", [&] { return context->FillEllipse(&brush, 10, 10, 30, 30); }, true},
        {"ellipse float", [&] { return context->FillEllipse(&brush, 10.f, 10.f, 30.f, 30.f); }, true},
        {"ellipse rect", [&] { return context->FillEllipse(&brush, RectF(10, 10, 30, 30)); }, true},
        {"pie", [&] { return context->FillPie(&brush, RectF(0, 0, 50, 50), 0, 90); }, true},
        {"polygon", [&] { return context->FillPolygon(&brush, triangle, 3); }, true},
        {"path", [&] { return context->FillPath(&brush, &path); }, true},
        {"rectangle", [&] { return context->FillRectangle(&brush, 10, 10, 30, 30); }, false},
    };
    // A pen unlike any the fills would set, so that finding it afterwards shows it was left alone.
    QPen const marker(Qt::green, 7);
    for (Case const& c : cases) {
        painter->setPen(marker);
        painter->setBrush(Qt::NoBrush);
        image.fill(kWhite);
        EXPECT_EQ(c.fill(), S_OK) << c.name;
        EXPECT_GT(PaintedPixels(), 0) << c.name;
        EXPECT_EQ(painter->brush().style(), Qt::NoBrush) << c.name;
        if (c.clearsPenAndBrush)
            EXPECT_EQ(painter->pen().style(), Qt::NoPen) << c.name;
        else
            EXPECT_EQ(painter->pen(), marker) << c.name;
    }
}

TEST_F(ShapeTest, FillsRefuseNullArguments)
{
    PointF const triangle[] = {PointF(10, 10), PointF(80, 10), PointF(10, 80)};
    SDGraphicsPath path;
    // Each call lacks its brush, its path or its points, and is refused before any paint reaches
    // the image.
    EXPECT_EQ(context->FillEllipse(nullptr, 1, 1, 5, 5), E_INVALIDARG);
    EXPECT_EQ(context->FillEllipse(nullptr, RectF(1, 1, 5, 5)), E_INVALIDARG);
    EXPECT_EQ(context->FillRectangle(nullptr, RectF(1, 1, 5, 5)), E_INVALIDARG);
    EXPECT_EQ(context->FillPie(nullptr, RectF(1, 1, 5, 5), 0, 9), E_INVALIDARG);
    EXPECT_EQ(context->FillPolygon(nullptr, triangle, 3), E_INVALIDARG);
    EXPECT_EQ(context->FillPolygon(&brush, triangle, 0), E_INVALIDARG);
    EXPECT_EQ(context->FillPath(nullptr, &path), E_INVALIDARG);
    EXPECT_EQ(context->FillPath(&brush, nullptr), E_INVALIDARG);
    EXPECT_EQ(PaintedPixels(), 0);
}

TEST_F(ShapeTest, EllipseWithNegativeSizeIsNormalisedAndPieGoesClockwise)
{
    // A size of -40 from (60, 60) means the box from 20 to 60, centred on (40, 40). Taken from 60
    // onwards instead, it would have painted (70, 70).
    EXPECT_EQ(context->FillEllipse(&brush, RectF(60, 60, -40, -40)), S_OK);
    EXPECT_TRUE(Painted(40, 40));
    EXPECT_FALSE(Painted(70, 70));
    image.fill(kWhite);
    // Angles run clockwise from three o'clock, so 0 to 90 is the lower right quarter.
    // Counterclockwise angles would fill the upper right one, where (75, 25) lies.
    EXPECT_EQ(context->FillPie(&brush, RectF(0, 0, 100, 100), 0, 90), S_OK);
    EXPECT_TRUE(Painted(75, 75));
    EXPECT_FALSE(Painted(75, 25));
    EXPECT_FALSE(Painted(25, 75));
}

TEST_F(ShapeTest, PolygonFillRuleFollowsTheMode)
{
    // A five-pointed star whose middle is covered twice.
    PointF const star[] = {PointF(50, 5), PointF(78, 90), PointF(5, 35), PointF(95, 35),
                           PointF(22, 90)};
    // Mode 1 fills whatever the outline winds around, so the middle, wound twice, is filled. Mode
    // 0 fills only where the number of coverings is odd and leaves it open. A value that is
    // neither, such as 7, is treated like 0. The tip at (50, 15) is covered once and filled in
    // each mode.
    struct Case {
        int mode;
        bool middleFilled;
    } const cases[] = {{0, false}, {1, true}, {7, false}};
    for (Case const& c : cases) {
        image.fill(kWhite);
        EXPECT_EQ(context->FillPolygon(&brush, star, 5, eSDFillMode(c.mode)), S_OK);
        EXPECT_EQ(Painted(50, 50), c.middleFilled) << c.mode;
        EXPECT_TRUE(Painted(50, 15)) << c.mode;
    }
}

TEST_F(ShapeTest, ClippedFillsMatchUnclippedOnesInsideTheClip)
{
    // All four corners lie far outside the clip, so the cut polygon consists of new points and the
    // result depends wholly on the cutting.
    PointF const big[] = {PointF(-1000, 40), PointF(50, -3000), PointF(4000, 60),
                          PointF(50, 5000)};
    SDGraphicsPath ring;
    ring.AddEllipse(10, 10, 80, 80);
    ring.AddEllipse(30, 30, 40, 40);
    std::function<void()> const fills[] = {
        [&] { context->FillPolygon(&brush, big, 4); },
        [&] { context->FillPath(&brush, &ring); },
    };
    for (auto const& fill : fills) {
        image.fill(kWhite);
        context->SetClip(RectF(20, 20, 60, 60));
        fill();
        // Only the clip's own area is compared, because the second drawing also paints around it.
        QImage const clipped = image.copy(20, 20, 60, 60);
        image.fill(kWhite);
        context->ResetClip();
        fill();
        EXPECT_EQ(clipped, image.copy(20, 20, 60, 60));
    }
    // The ring keeps its hole under the clip.
    image.fill(kWhite);
    context->SetClip(RectF(0, 0, 100, 100));
    context->FillPath(&brush, &ring);
    // The inner ellipse spans 30 to 70 and the outer one 10 to 90, so (50, 50) is in the hole and
    // (50, 20) in the ring. Cutting the two outlines must not lose the inner one.
    EXPECT_FALSE(Painted(50, 50));
    EXPECT_TRUE(Painted(50, 20));
}

TEST(ShapeHandOver, ClippedPolygonReachesQtCutToTheWindow)
{
    EnsureGuiApplication();
    SDSolidBrush brush(kBlueColor);
    PointF const big[] = {PointF(-1000, 40), PointF(50, -3000), PointF(4000, 60),
                          PointF(50, 5000)};
    Recorder recorder;
    recorder.context->SetClip(RectF(20, 20, 60, 60));
    EXPECT_EQ(recorder.context->FillPolygon(&brush, big, 4), S_OK);
    RecordingEngine& engine = recorder.Engine();
    ASSERT_EQ(engine.polygons.size(), 1u);
    for (QPointF const& p : engine.polygons[0]) {
        // A fill has no pen width to allow for, so its window is the clip of 20 to 80 widened by 3
        // alone: 17 to 83. The small tolerance is for the rounding of the cut points.
        EXPECT_GE(p.x(), 17 - 1e-3);
        EXPECT_LE(p.x(), 83 + 1e-3);
        EXPECT_GE(p.y(), 17 - 1e-3);
        EXPECT_LE(p.y(), 83 + 1e-3);
    }
}

TEST_F(ShapeTest, FillsUnderAnEmptyClipDrawNothing)
{
    PointF const triangle[] = {PointF(10, 10), PointF(80, 10), PointF(10, 80)};
    SDGraphicsPath path;
    path.AddRectangle(RectF(5, 5, 50, 50));
    context->SetClip(RectF(30, 30, 0, 0));
    EXPECT_EQ(context->FillPolygon(&brush, triangle, 3), S_OK);
    // The early way out under an empty clip must leave the painter in the same state as a real
    // fill.
    EXPECT_EQ(painter->brush().style(), Qt::NoBrush);
    EXPECT_EQ(context->FillPath(&brush, &path), S_OK);
    EXPECT_EQ(context->FillRectangle(&brush, RectF(0, 0, 90, 90)), S_OK);
    painter->setClipping(false);
    EXPECT_EQ(PaintedPixels(), 0);
}

TEST_F(ShapeTest, TextureFillTilesFromTheVisibleCornerUnderAClip)
{
    QImage tile(4, 4, QImage::Format_RGB32);
    tile.fill(kWhite);
    // One blue pixel in the corner of each tile shows where the tiles begin.
    tile.setPixel(0, 0, kBlue);
    SDTextureBrush texture(boost::shared_ptr<SDImage>(new SDImage(QPixmap::fromImage(tile))),
                           SDWrapModeTile);
    context->SetClip(RectF(10, 10, 20, 20));
    EXPECT_EQ(context->FillRectangle(&texture, RectF(0, 0, 50, 50)), S_OK);
    // Tiles start at (7, 7), the window's corner: markers at 11, 15, ...
    EXPECT_EQ(Pixel(11, 11), kBlue);
    EXPECT_EQ(Pixel(15, 27), kBlue);
    EXPECT_EQ(Pixel(12, 12), kWhite);
    painter->setClipping(false);
    // Blue pixels fall every 4 from 7 on; within the clip's 10 to 29 those are 11, 15, 19, 23 and
    // 27, five each way and 25 in all.
    EXPECT_EQ(PaintedPixels(), 25);

    // Without a clip the tiles start at the rectangle's own corner.
    image.fill(kWhite);
    EXPECT_EQ(context->FillRectangle(&texture, 5, 5, 8, 8), S_OK);
    EXPECT_EQ(Pixel(5, 5), kBlue);
    EXPECT_EQ(Pixel(9, 9), kBlue);
    // The square covers 5 to 12, so markers fall at 5 and 9 each way, four in all.
    EXPECT_EQ(PaintedPixels(), 4);
}

TEST_F(ShapeTest, RectangleFillIsCutToTheWindow)
{
    context->SetClip(RectF(10, 10, 20, 20));
    EXPECT_EQ(context->FillRectangle(&brush, RectF(-100000, -100000, 300000, 300000)), S_OK);
    painter->setClipping(false);
    // Exactly the clip's 20 by 20 pixels: the huge rectangle neither spills over nor falls short.
    EXPECT_EQ(PaintedPixels(), 400);
}

TEST(ShapeNullObject, DrawsNothingAndSucceedsExceptForPies)
{
    EnsureGuiApplication();
    boost::shared_ptr<SDGraphicsContext> nil = SDGraphicsContext::GetNullObject();
    SDPen pen(kBlueColor, 1);
    SDSolidBrush brush(kBlueColor);
    PointF const points[] = {PointF(0, 0), PointF(5, 5)};
    SDGraphicsPath path;
    // The null context does not check its arguments: a single point and, below, a null pen succeed
    // here although a real context refuses both.
    EXPECT_EQ(nil->DrawLines(&pen, points, 1), S_OK);
    EXPECT_EQ(nil->DrawLine(nullptr, 0, 0, 1, 1), S_OK);
    EXPECT_EQ(nil->DrawRectangle(&pen, RectF(0, 0, 1, 1)), S_OK);
    EXPECT_EQ(nil->DrawEllipse(&pen, 0.f, 0.f, 1.f, 1.f), S_OK);
    EXPECT_EQ(nil->DrawPolygon(&pen, points, 2), S_OK);
    EXPECT_EQ(nil->DrawPath(&pen, &path), S_OK);
    EXPECT_EQ(nil->DrawArc(&pen, 0, 0, 1, 1, 0, 90), S_OK);
    EXPECT_EQ(nil->FillRectangle(&brush, 0, 0, 1, 1), S_OK);
    EXPECT_EQ(nil->FillPolygon(&brush, points, 2, SDFillModeAlternate), S_OK);
    EXPECT_EQ(nil->FillPath(&brush, &path), S_OK);
    EXPECT_EQ(nil->FillPie(&brush, RectF(0, 0, 1, 1), 0, 90), S_OK);
    EXPECT_EQ(nil->FillEllipse(&brush, 0, 0, 1, 1), S_OK);
    // The one failure matches the real context, which also answers E_FAIL to an outlined pie.
    EXPECT_EQ(nil->DrawPie(&pen, RectF(0, 0, 1, 1), 0, 90), E_FAIL);
    EXPECT_EQ(nil->DrawHighlighterForSinglePoint(&pen, RectF()), S_OK);
}

} // namespace
