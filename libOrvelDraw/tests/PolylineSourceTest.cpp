#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <functional>
#include <string>
#include <vector>

#include <QImage>
#include <QPainter>

#include <gtest/gtest.h>

#include "SDGraphicsContext.h"
#include "SDPen.h"
#include "SDPolylineSource.h"
#include "RecordingDevice.h"
#include "TestApp.h"

namespace {

// Points in an array that report stretches as passed over: every segment
// wholly beyond one window edge when honest, everything when not.
class SkippingSource : public SDPointArraySource
{
public:
    SkippingSource(std::vector<PointF> const& points, bool honest)
        : SDPointArraySource(points.data(), int(points.size())), m_points(points), m_honest(honest)
    {
    }

    int SkipSegmentsOutside(int segment, SDLineWindow const& w) const override
    {
        ++asked;
        int s = segment;
        while (s < GetCount() && (!m_honest || Outside(m_points[size_t(s - 1)], m_points[size_t(s)], w)))
            ++s;
        return s;
    }

    mutable int asked = 0;

private:
    static bool Outside(PointF const& a, PointF const& b, SDLineWindow const& w)
    {
        return (a.X < w.xmin && b.X < w.xmin) || (a.X > w.xmax && b.X > w.xmax) || (a.Y < w.ymin && b.Y < w.ymin) ||
               (a.Y > w.ymax && b.Y > w.ymax);
    }

    std::vector<PointF> const& m_points;
    bool m_honest;
};

// A wavy line that leaves the clip and comes back many times.
std::vector<PointF> Wave()
{
    std::vector<PointF> points;
    for (int i = 0; i < 400; ++i)
        points.push_back(PointF(float(i), float(100 + 90 * std::sin(i / 9.0))));
    return points;
}

template <class Draw>
QImage Painted(Draw draw)
{
    EnsureGuiApplication();
    QImage image(400, 200, QImage::Format_ARGB32_Premultiplied);
    image.fill(Qt::transparent);
    boost::shared_ptr<QPainter> painter(new QPainter(&image));
    painter->setRenderHint(QPainter::Antialiasing, true);
    painter->setClipRect(QRect(120, 60, 90, 70));
    SDGraphicsContext context(painter);
    draw(context);
    painter->end();
    return image;
}

TEST(PolylineSource, StretchesPassedOverDrawTheSameAsTheWholeArray)
{
    std::vector<PointF> const points = Wave();
    for (eSDDashStyle dash : {SDDashStyleSolid, SDDashStyleDash}) {
        SCOPED_TRACE(int(dash));
        SDPen pen(Color(0xFF2040C0), 5);
        pen.SetDashStyle(dash);
        pen.SetStartCap(SDLineCapRound);
        pen.SetEndCap(SDLineCapArrowAnchor);
        QImage const whole = Painted([&](SDGraphicsContext& gc) {
            EXPECT_EQ(gc.DrawLines(&pen, points.data(), int(points.size())), S_OK);
        });
        SkippingSource honest(points, true);
        QImage const skipping = Painted([&](SDGraphicsContext& gc) { EXPECT_EQ(gc.DrawLines(&pen, honest), S_OK); });
        EXPECT_TRUE(whole == skipping);
        // A dashed line measures every segment to keep its pattern in
        // phase, so it never asks to pass any over.
        EXPECT_EQ(honest.asked > 0, dash == SDDashStyleSolid);
    }
}

TEST(PolylineSource, ArgumentsAndTheNullContext)
{
    std::vector<PointF> const one = {PointF(1, 1)};
    SkippingSource source(one, true);
    SDPen pen(Color(0xFF000000), 1);
    Painted([&](SDGraphicsContext& gc) {
        EXPECT_EQ(gc.DrawLines(&pen, source), E_FAIL);
        EXPECT_EQ(gc.DrawLines(nullptr, source), E_INVALIDARG);
    });
    EXPECT_EQ(source.asked, 0);
    std::vector<PointF> const points = Wave();
    SkippingSource lying(points, false);
    EXPECT_EQ(SDGraphicsContext::GetNullObject()->DrawLines(&pen, lying), S_OK);
    EXPECT_EQ(lying.asked, 0);
}

// A loop that runs through a small clip, leaves it far to the right, and
// comes back down across its own first stretch inside the clip.
std::vector<PointF> CrossingLoop()
{
    std::vector<PointF> points;
    for (int i = 0; i <= 60; ++i)
        points.push_back(PointF(float(20 + 6 * i), float(95 + 3 * std::sin(i / 2.0))));
    for (int i = 0; i <= 40; ++i)
        points.push_back(PointF(float(380 - 6 * i), float(180 - 2 * i)));
    for (int i = 0; i <= 40; ++i)
        points.push_back(PointF(float(150 + 2 * std::cos(i / 3.0)), float(185 - 4 * i)));
    return points;
}

QImage PaintedIn(QRect const& clip, std::function<void(SDGraphicsContext&)> const& draw, bool clipped = true)
{
    EnsureGuiApplication();
    QImage image(400, 200, QImage::Format_ARGB32_Premultiplied);
    image.fill(Qt::transparent);
    boost::shared_ptr<QPainter> painter(new QPainter(&image));
    painter->setRenderHint(QPainter::Antialiasing, true);
    if (clipped)
        painter->setClipRect(clip);
    SDGraphicsContext context(painter);
    draw(context);
    painter->end();
    return image;
}

// Largest difference of any channel between the two images inside `area`.
int LargestDifference(QImage const& a, QImage const& b, QRect const& area)
{
    int largest = 0;
    for (int y = area.top(); y <= area.bottom(); ++y)
        for (int x = area.left(); x <= area.right(); ++x) {
            QRgb const p = a.pixel(x, y), q = b.pixel(x, y);
            largest = std::max({largest, std::abs(qRed(p) - qRed(q)), std::abs(qGreen(p) - qGreen(q)),
                                std::abs(qBlue(p) - qBlue(q)), std::abs(qAlpha(p) - qAlpha(q))});
        }
    return largest;
}

bool Untouched(QImage const& image, QRect const& clip)
{
    for (int y = 0; y < image.height(); ++y)
        for (int x = 0; x < image.width(); ++x)
            if (!clip.contains(x, y) && image.pixel(x, y) != 0)
                return false;
    return true;
}

TEST(PolylineSource, StrokedUnderAClipLooksAsTheWholeLineDoesThere)
{
    struct Case
    {
        char const* name;
        QRgb colour;
        float width;
        eSDLineJoin join;
        eSDLineCap cap;
        eSDDashStyle dash;
    };
    Case const cases[] = {
        {"opaque, round", 0xFF2040C0, 3, SDLineJoinRound, SDLineCapRound, SDDashStyleSolid},
        {"translucent, round", 0x802040C0, 4, SDLineJoinRound, SDLineCapRound, SDDashStyleSolid},
        {"translucent, wide", 0x59FFE000, 24, SDLineJoinRound, SDLineCapRound, SDDashStyleSolid},
        {"translucent, bevel, square ends", 0x90A01010, 9, SDLineJoinBevel, SDLineCapSquare, SDDashStyleSolid},
        {"translucent, flat ends", 0x90A01010, 7, SDLineJoinRound, SDLineCapFlat, SDDashStyleSolid},
    };
    QRect const clips[] = {QRect(120, 70, 60, 45), QRect(140, 88, 21, 17), QRect(300, 0, 100, 200)};
    std::vector<PointF> const points = CrossingLoop();
    for (Case const& c : cases) {
        SCOPED_TRACE(c.name);
        SDPen pen(Color(c.colour), c.width);
        pen.SetLineJoin(c.join);
        pen.SetStartCap(c.cap);
        pen.SetEndCap(c.cap);
        pen.SetDashStyle(c.dash);
        QImage const whole = PaintedIn(QRect(), [&](SDGraphicsContext& gc) {
            EXPECT_EQ(gc.DrawLines(&pen, points.data(), int(points.size())), S_OK);
        }, false);
        for (QRect const& clip : clips) {
            SCOPED_TRACE(clip.x());
            SkippingSource source(points, true);
            QImage const clipped =
                PaintedIn(clip, [&](SDGraphicsContext& gc) { EXPECT_EQ(gc.StrokeLines(&pen, source), S_OK); });
            EXPECT_LE(LargestDifference(whole, clipped, clip), 1);
            EXPECT_TRUE(Untouched(clipped, clip));
        }
    }
}

TEST(PolylineSource, PensWhoseReachIsNotKnownAreStrokedAsDrawLinesDoes)
{
    std::vector<PointF> const points = CrossingLoop();
    QRect const clip(120, 70, 60, 45);
    SDPen miter(Color(0x9010A010), 6);
    miter.SetLineJoin(SDLineJoinMiter);
    SDPen dashed(Color(0x9010A010), 3);
    dashed.SetLineJoin(SDLineJoinRound);
    dashed.SetDashStyle(SDDashStyleDash);
    for (SDPen* pen : {&miter, &dashed}) {
        SkippingSource source(points, true);
        QImage const stroked = PaintedIn(clip, [&](SDGraphicsContext& gc) { EXPECT_EQ(gc.StrokeLines(pen, source), S_OK); });
        QImage const drawn = PaintedIn(clip, [&](SDGraphicsContext& gc) {
            EXPECT_EQ(gc.DrawLines(pen, points.data(), int(points.size())), S_OK);
        });
        EXPECT_TRUE(stroked == drawn);
    }
}

TEST(PolylineSource, StretchesReachQtCutCloseToTheClipAsOnePath)
{
    EnsureGuiApplication();
    // Round joins and ends reach half the width beyond the line: the
    // window is the clip widened by that and two device pixels, so by less
    // of the page the closer the view.
    struct Case
    {
        float zoom;
        double cut; // where the stretch leaving the clip's bottom is cut
    };
    Case const cases[] = {{1.0f, 204}, {2.0f, 203}, {0.5f, 206}};
    for (Case const& c : cases) {
        SCOPED_TRACE(c.zoom);
        SDPen pen(Color(0x80FF0000), 4);
        pen.SetLineJoin(SDLineJoinRound);
        pen.SetStartCap(SDLineCapRound);
        pen.SetEndCap(SDLineCapRound);
        std::vector<PointF> const points = {PointF(10, 10),   PointF(100, 10), PointF(100, 1000),
                                            PointF(150, 1000), PointF(150, 20), PointF(190, 20)};
        SkippingSource source(points, true);
        RecordingDevice device(400, 400);
        {
            SDGraphicsContext context(&device);
            context.ScaleTransform(c.zoom, c.zoom);
            context.SetClip(RectF(0, 0, 200, 200));
            EXPECT_EQ(context.StrokeLines(&pen, source), S_OK);
        }
        RecordingEngine& engine = device.engine;
        EXPECT_TRUE(engine.polylines.empty());
        ASSERT_EQ(engine.paths.size(), 1u);
        QPainterPath const& path = engine.paths[0];
        std::vector<QPointF> corners;
        std::vector<bool> moves;
        for (int i = 0; i < path.elementCount(); ++i) {
            corners.push_back(QPointF(path.elementAt(i).x, path.elementAt(i).y));
            moves.push_back(path.elementAt(i).isMoveTo());
        }
        EXPECT_EQ(corners, (std::vector<QPointF>{QPointF(10, 10), QPointF(100, 10), QPointF(100, c.cut),
                                                 QPointF(150, c.cut), QPointF(150, 20), QPointF(190, 20)}));
        EXPECT_EQ(moves, (std::vector<bool>{true, false, false, true, false, false}));
    }
}

// A stretch that comes into the window but whose outline stays clear of
// the clip's pixels is left out; one whose outline may reach them is kept.
TEST(PolylineSource, StretchesThatCannotTouchTheClipAreLeftOut)
{
    EnsureGuiApplication();
    SDPen pen(Color(0x80FF0000), 4);
    pen.SetLineJoin(SDLineJoinRound);
    pen.SetStartCap(SDLineCapRound);
    pen.SetEndCap(SDLineCapRound);
    // Below the clip's bottom at 200: the window reaches 204, and a line
    // nearer than 203 may touch the last row through its smoothing.
    std::vector<PointF> const points = {PointF(10, 150),   PointF(60, 150),  PointF(60, 600),
                                        PointF(80, 600),   PointF(80, 203.5f), PointF(120, 203.5f),
                                        PointF(120, 600),  PointF(140, 600), PointF(140, 202.5f),
                                        PointF(170, 202.5f), PointF(170, 600)};
    SkippingSource source(points, true);
    RecordingDevice device(400, 400);
    {
        SDGraphicsContext context(&device);
        context.SetClip(RectF(0, 0, 200, 200));
        EXPECT_EQ(context.StrokeLines(&pen, source), S_OK);
    }
    ASSERT_EQ(device.engine.paths.size(), 1u);
    QPainterPath const& path = device.engine.paths[0];
    std::vector<QPointF> corners;
    std::vector<bool> moves;
    for (int i = 0; i < path.elementCount(); ++i) {
        corners.push_back(QPointF(path.elementAt(i).x, path.elementAt(i).y));
        moves.push_back(path.elementAt(i).isMoveTo());
    }
    EXPECT_EQ(corners, (std::vector<QPointF>{QPointF(10, 150), QPointF(60, 150), QPointF(60, 204), QPointF(140, 204),
                                             QPointF(140, 202.5), QPointF(170, 202.5), QPointF(170, 204)}));
    EXPECT_EQ(moves, (std::vector<bool>{true, false, false, true, false, false, false}));
}

// A closer view cuts the line closer to the clip in page units; what the
// clip shows must not change with it.
TEST(PolylineSource, StrokedUnderAClipAtAnyZoomLooksAsTheWholeLineDoesThere)
{
    std::vector<PointF> const points = CrossingLoop();
    SDPen pen(Color(0x802040C0), 3);
    pen.SetLineJoin(SDLineJoinRound);
    pen.SetStartCap(SDLineCapRound);
    pen.SetEndCap(SDLineCapRound);
    for (float zoom : {0.5f, 1.7f, 4.0f}) {
        SCOPED_TRACE(zoom);
        auto zoomed = [&](QRect const& clip, bool clipped, bool whole) {
            return PaintedIn(clip, [&](SDGraphicsContext& gc) {
                gc.ScaleTransform(zoom, zoom);
                SkippingSource source(points, true);
                if (whole)
                    EXPECT_EQ(gc.DrawLines(&pen, points.data(), int(points.size())), S_OK);
                else
                    EXPECT_EQ(gc.StrokeLines(&pen, source), S_OK);
            }, clipped);
        };
        QImage const whole = zoomed(QRect(), false, true);
        for (QRect const& clip : {QRect(120, 70, 60, 45), QRect(30, 20, 17, 11), QRect(300, 0, 100, 200)}) {
            SCOPED_TRACE(clip.x());
            QImage const clipped = zoomed(clip, true, false);
            EXPECT_LE(LargestDifference(whole, clipped, clip), 1);
            EXPECT_TRUE(Untouched(clipped, clip));
        }
    }
}

// A wave of 40,000 points over 40 units, as ink squeezed into a small
// place leaves them: its line runs about 90 units. Its points as the page
// keeps them (floats), or exact.
double DenseWaveY(int i)
{
    return 100 + 6 * std::sin(i / 3000.0);
}

std::vector<PointF> DenseWave()
{
    std::vector<PointF> points;
    for (int i = 0; i < 40000; ++i)
        points.push_back(PointF(0.001f * float(i), float(DenseWaveY(i))));
    return points;
}

// A stroke of far more points than pixels hands Qt some ten points a pixel
// of its line, with a clip or without one and at any zoom, and shows the
// line as Qt draws it from its exact points, within a few levels of
// smoothing. (Drawn through every stored point, the line shows spurs where
// the floats' rounding turns it back and forth.)
TEST(PolylineSource, PointsWithinATenthOfAPixelReachQtAsOne)
{
    std::vector<PointF> const points = DenseWave();
    SDPen pen(Color(0x802040C0), 4);
    pen.SetLineJoin(SDLineJoinRound);
    pen.SetStartCap(SDLineCapRound);
    pen.SetEndCap(SDLineCapRound);
    struct Case
    {
        float zoom;
        QRect clip; // empty: none
    };
    Case const cases[] = {{1.0f, QRect(10, 80, 20, 40)}, {0.5f, QRect(5, 40, 10, 20)}, {1.0f, QRect()},
                          {0.5f, QRect()}};
    for (Case const& c : cases) {
        SCOPED_TRACE(std::to_string(c.zoom) + (c.clip.isEmpty() ? " without a clip" : " under a clip"));
        RectF const clip(c.clip.x() / c.zoom, c.clip.y() / c.zoom, c.clip.width() / c.zoom, c.clip.height() / c.zoom);
        RecordingDevice device(400, 200);
        {
            SDGraphicsContext context(&device);
            context.ScaleTransform(c.zoom, c.zoom);
            if (!c.clip.isEmpty())
                context.SetClip(clip);
            SkippingSource source(points, true);
            EXPECT_EQ(context.StrokeLines(&pen, source), S_OK);
        }
        RecordingEngine const& engine = device.engine;
        int handed = 0;
        for (QPainterPath const& path : engine.paths)
            handed += path.elementCount();
        for (QPolygonF const& line : engine.polylines)
            handed += int(line.size());
        EXPECT_GT(handed, 10);
        EXPECT_LT(handed, int(1500 * c.zoom)) << "of " << points.size() << " points";

        QImage const stroked = PaintedIn(c.clip, [&](SDGraphicsContext& gc) {
            gc.ScaleTransform(c.zoom, c.zoom);
            if (!c.clip.isEmpty())
                gc.SetClip(clip);
            SkippingSource source(points, true);
            EXPECT_EQ(gc.StrokeLines(&pen, source), S_OK);
        }, false);
        QImage exact = PaintedIn(c.clip, [](SDGraphicsContext&) {}, !c.clip.isEmpty());
        {
            QPainter painter(&exact);
            painter.setRenderHint(QPainter::Antialiasing, true);
            if (!c.clip.isEmpty())
                painter.setClipRect(c.clip);
            painter.scale(c.zoom, c.zoom);
            painter.setPen(*pen.GetRawPen());
            std::vector<QPointF> line;
            for (int i = 0; i < 40000; ++i)
                line.push_back(QPointF(0.001 * i, DenseWaveY(i)));
            painter.drawPolyline(line.data(), int(line.size()));
        }
        QRect const area = c.clip.isEmpty() ? QRect(0, 0, 400, 200) : c.clip;
        EXPECT_LE(LargestDifference(exact, stroked, area), 8);
    }
}

// A line that runs out to a point and straight back to where it turned,
// as a quick scribble does: the point it turned at is drawn however near
// it comes back, with a clip or without one and at any zoom.
TEST(PolylineSource, APointTheLineTurnsBackFromIsDrawn)
{
    std::vector<PointF> const points = {PointF(20, 50), PointF(120, 50), PointF(20, 50.02f), PointF(20, 90)};
    SDPen pen(Color(0xFF2040C0), 4);
    pen.SetLineJoin(SDLineJoinRound);
    pen.SetStartCap(SDLineCapRound);
    pen.SetEndCap(SDLineCapRound);
    struct Case
    {
        float zoom;
        bool clipped;
    };
    Case const cases[] = {{1.0f, false}, {1.0f, true}, {2.0f, false}, {0.5f, true}};
    QRect const everywhere(0, 0, 400, 200);
    for (Case const& c : cases) {
        SCOPED_TRACE(std::to_string(c.zoom) + (c.clipped ? " under a clip" : " without a clip"));
        auto draw = [&](SDGraphicsContext& gc, bool strokeLines) {
            gc.ScaleTransform(c.zoom, c.zoom);
            if (c.clipped)
                gc.SetClip(RectF(0, 0, 400 / c.zoom, 200 / c.zoom));
            SkippingSource source(points, true);
            EXPECT_EQ(strokeLines ? gc.StrokeLines(&pen, source) : gc.DrawLines(&pen, source), S_OK);
        };
        QImage const stroked = PaintedIn(everywhere, [&](SDGraphicsContext& gc) { draw(gc, true); }, false);
        QImage const whole = PaintedIn(everywhere, [&](SDGraphicsContext& gc) { draw(gc, false); }, false);
        // Halfway out to the turn.
        EXPECT_GT(qAlpha(stroked.pixel(int(70 * c.zoom), int(50 * c.zoom))), 200);
        EXPECT_LE(LargestDifference(whole, stroked, everywhere), 8);
    }
}

TEST(PolylineSource, StrokingWithoutAClipOrWithAnEmptyOneOrBadArguments)
{
    std::vector<PointF> const points = CrossingLoop();
    SDPen pen(Color(0x802040C0), 5);
    pen.SetLineJoin(SDLineJoinRound);
    SkippingSource source(points, true);
    QImage const stroked =
        PaintedIn(QRect(), [&](SDGraphicsContext& gc) { EXPECT_EQ(gc.StrokeLines(&pen, source), S_OK); }, false);
    QImage const drawn = PaintedIn(QRect(), [&](SDGraphicsContext& gc) {
        EXPECT_EQ(gc.DrawLines(&pen, points.data(), int(points.size())), S_OK);
    }, false);
    EXPECT_TRUE(stroked == drawn);
    QImage const none =
        PaintedIn(QRect(150, 90, 0, 0), [&](SDGraphicsContext& gc) { EXPECT_EQ(gc.StrokeLines(&pen, source), S_OK); });
    EXPECT_TRUE(Untouched(none, QRect()));
    std::vector<PointF> const one = {PointF(1, 1)};
    SkippingSource single(one, true);
    PaintedIn(QRect(0, 0, 50, 50), [&](SDGraphicsContext& gc) {
        EXPECT_EQ(gc.StrokeLines(&pen, single), E_FAIL);
        EXPECT_EQ(gc.StrokeLines(nullptr, source), E_INVALIDARG);
    });
    EXPECT_EQ(SDGraphicsContext::GetNullObject()->StrokeLines(&pen, source), S_OK);
}

} // namespace
