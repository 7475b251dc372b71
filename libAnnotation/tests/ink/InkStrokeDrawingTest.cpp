#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <cstdio>
#include <string>
#include <vector>

#include <QImage>
#include <QPainter>

#include "AnnotationHilighter.h"
#include "AnnotationPen.h"
#include "InkTestSupport.h"
#include "SDGraphicsContext.h"
#include "SDPen.h"

namespace {

// An ink kind whose stroke being drawn can do without its segment index,
// to draw the same stroke both ways.
template <class Kind>
class CIndexless : public Kind
{
public:
    CIndexless() : Kind(nullptr) {}
    void ForgetSegmentIndex() { this->m_segmentIndex.Invalidate(); }
};
typedef CIndexless<CoAnnotationPen> CIndexlessPen;

const QSize kPage(420, 420);
// The whole page, painted without a clip (a CRect made without values
// holds whatever was on the stack).
const CRect kWholePage(0, 0, 0, 0);

QImage BlankPage()
{
    QImage image(kPage, QImage::Format_ARGB32_Premultiplied);
    image.fill(Qt::transparent);
    return image;
}

// Paints the way a page repaints an area: clipped to it, with smoothing on.
template <class Draw>
QImage Paint(const CRect& area, Draw draw)
{
    EnsureGuiApplication();
    QImage image = BlankPage();
    {
        boost::shared_ptr<QPainter> painter(new QPainter(&image));
        painter->setRenderHint(QPainter::Antialiasing, true);
        if (!area.IsRectEmpty())
            painter->setClipRect(QRect(area.left, area.top, area.Width(), area.Height()));
        SDGraphicsContextPtr gc(new SDGraphicsContext(painter));
        draw(gc);
    }
    return image;
}

QImage PaintPen(CAnnotationInkbased* pen, const CRect& area)
{
    const RectF rect = area.IsRectEmpty() ? RectF(0, 0, float(kPage.width()), float(kPage.height()))
                                          : RectF(float(area.left), float(area.top), float(area.Width()),
                                                  float(area.Height()));
    return Paint(area, [&](const SDGraphicsContextPtr& gc) { pen->DrawAnnotation(gc, rect, false, 1.0f); });
}

// The stroke as it was drawn before its points were read in place: each
// piece copied out on the page and stroked as a point array, the halo under
// the main line. Only for strokes without line ends.
QImage PaintAsArrays(CoAnnotationPen* pen, const CRect& area, int width, LONG alpha, eSDDashStyle dash)
{
    CAtlArray<tagPenPointF> points;
    pen->GetAnnotationAsVectorList(false, points, false);
    const float ratio = [&] {
        CFloatProp multiplier(PROPID_WIDTHMULTIPLIER, 1.0f);
        pen->GetProperty(&multiplier);
        return multiplier.m_value;
    }();
    const float w = ratio * float(width);
    const bool halo = alpha == 255 && dash == SDDashStyleSolid;
    return Paint(area, [&](const SDGraphicsContextPtr& gc) {
        std::vector<PointF> piece;
        for (size_t i = 0; i < points.GetCount(); ++i) {
            piece.push_back(PointF(points[i].x, points[i].y));
            if (points[i].bConnected)
                continue;
            SDPen haloPen(Color::FromCOLORREF(0x000000FF, BYTE(alpha == 255 ? 128 : alpha)), std::max(w + 1, 1.0f));
            haloPen.SetLineJoin(SDLineJoinRound);
            haloPen.SetStartCap(SDLineCapRound);
            haloPen.SetEndCap(SDLineCapRound);
            SDPen mainPen(Color::FromCOLORREF(0x000000FF, BYTE(alpha)), halo ? std::max(w - 1, 1.0f) : std::max(w, 1.0f));
            mainPen.SetLineJoin(SDLineJoinRound);
            if (dash != SDDashStyleSolid)
                mainPen.SetDashStyle(dash);
            mainPen.SetStartCap(SDLineCapRound);
            mainPen.SetEndCap(SDLineCapRound);
            if (halo)
                gc->DrawLines(&haloPen, piece.data(), int(piece.size()));
            gc->DrawLines(&mainPen, piece.data(), int(piece.size()));
            piece.clear();
        }
    });
}

bool HasInk(const QImage& image)
{
    for (int y = 0; y < image.height(); ++y)
        for (int x = 0; x < image.width(); ++x)
            if (qAlpha(image.pixel(x, y)) != 0)
                return true;
    return false;
}

// A spiral that winds over itself, so that the area around each new point
// also holds segments drawn long before it.
PointF Spiral(int i)
{
    const double turn = i / 160.0;
    const double radius = 40.0 + 150.0 * std::fabs(std::sin(turn * 1.3));
    return PointF(float(210.0 + radius * std::cos(turn * 6.2832)), float(210.0 + radius * std::sin(turn * 6.2832)));
}

// Largest difference of any channel between the two images inside `area`.
int LargestDifference(const QImage& a, const QImage& b, const CRect& area)
{
    int largest = 0;
    for (int y = std::max(0, int(area.top)); y < std::min(kPage.height(), int(area.bottom)); ++y)
        for (int x = std::max(0, int(area.left)); x < std::min(kPage.width(), int(area.right)); ++x) {
            const QRgb p = a.pixel(x, y), q = b.pixel(x, y);
            largest = std::max({largest, std::abs(qRed(p) - qRed(q)), std::abs(qGreen(p) - qGreen(q)),
                                std::abs(qBlue(p) - qBlue(q)), std::abs(qAlpha(p) - qAlpha(q))});
        }
    return largest;
}

// Whether `part`, a repaint clipped to `area`, shows inside the area what
// `whole`, the stroke painted unclipped, shows there (within `tolerance`
// levels per channel) and leaves every pixel outside it untouched.
testing::AssertionResult ShowsWithin(const QImage& part, const QImage& whole, const CRect& area, int tolerance)
{
    const int largest = LargestDifference(part, whole, area);
    if (largest > tolerance)
        return testing::AssertionFailure() << "differs by " << largest << " levels inside the area";
    for (int y = 0; y < kPage.height(); ++y)
        for (int x = 0; x < kPage.width(); ++x)
            if (!area.PtInRect(tagPOINT{x, y}) && part.pixel(x, y) != 0)
                return testing::AssertionFailure() << "ink at " << x << "," << y << " outside the area";
    return testing::AssertionSuccess();
}

// A repaint hands Qt only the stretches of the stroke that reach the area,
// cut close to it and as one path; Qt's smoothing of the outline at such a
// cut may differ from the whole stroke's by one level. Anything more is a
// real difference: a missing or extra segment, a cap, or a translucent pen
// blended twice where the stroke crosses itself.
const int kRepaintTolerance = 1;

class InkStrokeDrawing : public testing::Test
{
protected:
    void SetUp() override { UsePrivateSettings(); }
};

TEST_F(InkStrokeDrawing, GrowingStrokeRepaintsLookTheSameWhateverTheStrokeLength)
{
    CComPtr<CIndexlessPen> indexed, plain;
    indexed.Attach(new CIndexlessPen());
    plain.Attach(new CIndexlessPen());
    for (CIndexlessPen* pen : {indexed.p, plain.p}) {
        pen->PutProperty(CLongProp(PROPID_LINETHICKNESS, 5));
        pen->PutProperty(CColorProp(PROPID_LINECOLOR, 0x000000FF));
        const PointF start = Spiral(0);
        pen->OnCreateButtonDown(SDGraphicsContextPtr(), start.X, start.Y, 0, 1.0f);
    }
    plain->ForgetSegmentIndex();

    int compared = 0;
    for (int i = 1; i < 2400; ++i) {
        const PointF p = Spiral(i);
        CRect area, sameArea;
        indexed->OnCreateMouseMove(SDGraphicsContextPtr(), p.X, p.Y, 0, 1.0f, &area);
        plain->OnCreateMouseMove(SDGraphicsContextPtr(), p.X, p.Y, 0, 1.0f, &sameArea);
        ASSERT_EQ(area, sameArea);
        if (i % 61 != 0)
            continue;
        // The repaint of the area around the new point, and a wider one.
        CRect wide = area;
        wide.InflateRect(40, 25);
        const QImage whole = PaintAsArrays(plain, kWholePage, 5, 255, SDDashStyleSolid);
        for (const CRect& repaint : {area, wide}) {
            const QImage fast = PaintPen(indexed, repaint);
            ASSERT_TRUE(HasInk(fast)) << "point " << i;
            ASSERT_TRUE(fast == PaintPen(plain, repaint)) << "point " << i;
            ASSERT_TRUE(ShowsWithin(fast, whole, repaint, kRepaintTolerance)) << "point " << i;
            ++compared;
        }
    }
    EXPECT_GT(compared, 70);
    EXPECT_GT(indexed->GetNumberOfPoints(), 2000);
}

TEST_F(InkStrokeDrawing, GrowingHighlighterRepaintsLookTheSameWithAndWithoutTheIndex)
{
    CComPtr<CIndexless<CoAnnotationHilighter>> indexed, plain;
    indexed.Attach(new CIndexless<CoAnnotationHilighter>());
    plain.Attach(new CIndexless<CoAnnotationHilighter>());
    for (CIndexless<CoAnnotationHilighter>* pen : {indexed.p, plain.p}) {
        pen->PutProperty(CLongProp(PROPID_LINETHICKNESS, 12));
        pen->PutProperty(CColorProp(PROPID_LINECOLOR, 0x0000FFFF));
        pen->OnCreateButtonDown(SDGraphicsContextPtr(), Spiral(0).X, Spiral(0).Y, 0, 1.0f);
    }
    plain->ForgetSegmentIndex();
    for (int i = 1; i < 1500; ++i) {
        const PointF p = Spiral(i);
        CRect area, sameArea;
        indexed->OnCreateMouseMove(SDGraphicsContextPtr(), p.X, p.Y, 0, 1.0f, &area);
        plain->OnCreateMouseMove(SDGraphicsContextPtr(), p.X, p.Y, 0, 1.0f, &sameArea);
        if (i % 97 != 0)
            continue;
        const QImage fast = PaintPen(indexed, area);
        ASSERT_TRUE(HasInk(fast)) << "point " << i;
        ASSERT_TRUE(fast == PaintPen(plain, area)) << "point " << i;
    }
}

TEST_F(InkStrokeDrawing, FinishedStrokesLookAsTheyDidWhenCopiedOut)
{
    struct Case
    {
        const char* name;
        LONG alpha;
        eSDDashStyle dash;
        RectF box; // all zero: where the points put it
        bool erase;
    };
    const Case cases[] = {
        {"opaque", 255, SDDashStyleSolid, RectF(), false},
        {"translucent", 180, SDDashStyleSolid, RectF(), false},
        {"dashed", 255, SDDashStyleDash, RectF(), false},
        {"enlarged and moved", 255, SDDashStyleSolid, RectF(5, 30, 400, 330), false},
        {"shrunk", 255, SDDashStyleDashDot, RectF(100, 100, 120, 90), false},
        {"cut into pieces", 255, SDDashStyleSolid, RectF(), true},
    };
    const CRect areas[] = {kWholePage, CRect(150, 150, 230, 200), CRect(0, 0, 90, 420), CRect(300, 40, 302, 41)};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        CComPtr<CIndexlessPen> pen;
        pen.Attach(new CIndexlessPen());
        CAtlArray<PointF> points;
        for (int i = 0; i < 900; ++i)
            points.Add(Spiral(i * 2));
        pen->InitializeAnnotationFromVectorList(points);
        pen->PutProperty(CLongProp(PROPID_LINETHICKNESS, 4));
        pen->PutProperty(CColorProp(PROPID_LINECOLOR, 0x000000FF));
        pen->PutProperty(CLongProp(PROPID_TRANSPARENCY, c.alpha));
        pen->PutProperty(CDashStyleProp(PROPID_DASHSTYLE, c.dash));
        if (c.box.Width > 0)
            pen->put_RawPosition(c.box);
        if (c.erase) {
            CRect invalid;
            pen->EraseCircle(tagPOINT{210, 60}, 30, &invalid);
            pen->EraseCircle(tagPOINT{250, 300}, 20, &invalid);
        }
        const QImage whole = PaintAsArrays(pen, kWholePage, 4, c.alpha, c.dash);
        for (const CRect& area : areas) {
            const QImage drawn = PaintPen(pen, area);
            if (area.IsRectEmpty())
                EXPECT_TRUE(drawn == whole);
            else if (c.dash != SDDashStyleSolid)
                // Dashes under a clip restart their pattern where it was last
                // in phase, which the whole stroke does not: a dashed repaint
                // is held to the clipped copied-out drawing, bit for bit.
                EXPECT_TRUE(drawn == PaintAsArrays(pen, area, 4, c.alpha, c.dash))
                    << area.left << "," << area.top << " " << area.Width() << "x" << area.Height();
            else
                EXPECT_TRUE(ShowsWithin(drawn, whole, area, kRepaintTolerance))
                    << area.left << "," << area.top << " " << area.Width() << "x" << area.Height();
        }
    }
}

// Long strokes with wide coordinates outgrow any room made for the text up
// front; every pair must still be written, in order.
TEST_F(InkStrokeDrawing, EveryPointOfALongStrokeIsWrittenWhatEverItsWidth)
{
    CComPtr<CIndexlessPen> pen;
    pen.Attach(new CIndexlessPen());
    CAtlArray<PointF> points;
    std::string expected;
    char pair[128];
    for (int i = 0; i < 3000; ++i) {
        // Some pairs are short, some are ten times the usual length.
        const float x = i % 3 == 0 ? 1.0e17f * float(i % 10 + 1) : float(i);
        const float y = -float(i) * 0.5f;
        points.Add(PointF(x, y));
    }
    pen->InitializeAnnotationFromVectorList(points);
    for (int i = 0; i < pen->GetNumberOfPoints(); ++i) {
        const PointF p = pen->GetPoint(i, false, false);
        std::snprintf(pair, sizeof pair, "%.6f,%.6f ", double(p.X), double(p.Y));
        expected += pair;
    }
    CParsedXML xml(WriteToString(pen, XSAVE_NORMAL));
    ASSERT_TRUE(xml.ok());
    EXPECT_EQ(std::string(xml.Attr("points")), expected);
    // More than the room made for usual pairs.
    EXPECT_GT(expected.size(), 3000u * 24u);
}

// A figure of eight, so that a growing stroke crosses its own older part
// near the newest point.
PointF EightAt(int i)
{
    const double t = i / 90.0;
    return PointF(float(210.0 + 170.0 * std::sin(t)), float(210.0 + 120.0 * std::sin(2.0 * t)));
}

// Each repaint of the area around a new point shows there what a repaint
// of the whole page shows, for the looks a stroke can have while drawn:
// translucent ones must not blend twice where the stroke crosses itself.
TEST_F(InkStrokeDrawing, GrowingStrokeRepaintsShowWhatTheWholePageShows)
{
    struct Case
    {
        const char* name;
        ANNOTATION_TYPE kind;
        LONG width;
        LONG alpha; // 0: the kind's own
    };
    const Case cases[] = {
        {"pen with halo", ANNOTATION_PEN, 3, 0},
        {"wide pen", ANNOTATION_PEN, 22, 0},
        {"translucent pen", ANNOTATION_PEN, 6, 110},
        {"highlighter", ANNOTATION_HILIGHTER, 14, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        CComPtr<CAnnotationInkbased> ink;
        if (c.kind == ANNOTATION_PEN)
            ink.Attach(new CIndexlessPen());
        else
            ink.Attach(new CIndexless<CoAnnotationHilighter>());
        ink->PutProperty(CLongProp(PROPID_LINETHICKNESS, c.width));
        ink->PutProperty(CColorProp(PROPID_LINECOLOR, 0x00C04020));
        if (c.alpha)
            ink->PutProperty(CLongProp(PROPID_TRANSPARENCY, c.alpha));
        ink->OnCreateButtonDown(SDGraphicsContextPtr(), EightAt(0).X, EightAt(0).Y, 0, 1.0f);
        int compared = 0;
        for (int i = 1; i < 1300; ++i) {
            const PointF p = EightAt(i);
            CRect area;
            ink->OnCreateMouseMove(SDGraphicsContextPtr(), p.X, p.Y, 0, 1.0f, &area);
            if (i % 23 != 0 || area.IsRectEmpty())
                continue;
            CRect wide = area;
            wide.InflateRect(30, 12);
            const QImage whole = PaintPen(ink, kWholePage);
            for (const CRect& repaint : {area, wide}) {
                const QImage part = PaintPen(ink, repaint);
                ASSERT_LE(LargestDifference(whole, part, repaint), kRepaintTolerance) << "point " << i;
                ++compared;
            }
        }
        EXPECT_GT(compared, 100);
        EXPECT_GT(ink->GetNumberOfPoints(), 500);
    }
}

} // namespace
