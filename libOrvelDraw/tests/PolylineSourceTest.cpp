#include <cmath>
#include <vector>

#include <QImage>
#include <QPainter>

#include <gtest/gtest.h>

#include "SDGraphicsContext.h"
#include "SDPen.h"
#include "SDPolylineSource.h"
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

} // namespace
