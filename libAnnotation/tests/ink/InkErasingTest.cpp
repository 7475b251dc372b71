/*
 * Cuts single pen strokes with a round, a four-cornered and a region eraser, then checks the raw
 * points, the repaint rectangle and the pieces left over. An erase call that meets a stroke saves
 * its original points and changes the live ones. RestoreFromErasing ends the gesture: it hands out
 * one new object for each surviving run and puts the original points back. A run ends at a point
 * whose bConnected is false, so the checks read that flag along with the coordinates. A stroke
 * that was missed has nothing saved, and restoring it fails.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <functional>
#include <stdexcept>

#include "AnnotationPen.h"
#include "InkTestSupport.h"
#include "SDGraphicsContext.h"
#include "SDGraphicsPath.h"
#include "SDRegion.h"

namespace {

// A pen whose points and flags the tests can read.
class CTestPen : public CoAnnotationPen
{
public:
    CTestPen() : CoAnnotationPen(nullptr) {}
    const tagPenPointF& Raw(int i) const { return m_aPoints[size_t(i)]; }
    bool StartErased() const { return m_bStartErased; }
    bool EndErased() const { return m_bEndErased; }
    // The original points stay here from the first erase that meets the stroke until
    // RestoreFromErasing, so a filled array means a gesture is under way.
    bool Saved() const { return !m_aOriginalPoints.IsEmpty(); }
    void SetRotation(float angle) { m_fRotation = angle; }
};

class InkErasing : public testing::Test
{
protected:
    // The pen kind is registered anew for each test and TearDown takes it out again, so no test
    // leaves it behind for the next.
    void SetUp() override
    {
        UsePrivateSettings();
        CoAnnotationPen::Register();
    }
    void TearDown() override { CAnnotationFactory::UnregisterKind(ANNOTATION_PEN); }

    // An empty list is allowed and gives a stroke without points. With arrows, both ends get the
    // arrow cap, which lets a test tell an end the stroke had from one the eraser made.
    CComPtr<CTestPen> Pen(std::initializer_list<PointF> points, bool arrows = false)
    {
        CComPtr<CTestPen> pen;
        // Attach takes over the reference the new object is born with; assigning the raw pointer
        // would add a second one and leak the pen.
        pen.Attach(new CTestPen());
        CAtlArray<PointF> list;
        for (const PointF& p : points)
            list.Add(p);
        pen->InitializeAnnotationFromVectorList(list);
        if (arrows) {
            pen->PutProperty(CLineCapProp(PROPID_LINESTARTTYPE, SDLineCapArrowAnchor));
            pen->PutProperty(CLineCapProp(PROPID_LINEENDTYPE, SDLineCapArrowAnchor));
        }
        return pen;
    }

    static tagPOINT At(int x, int y)
    {
        tagPOINT point;
        point.x = x;
        point.y = y;
        return point;
    }

    // The points of a piece on the page.
    static std::vector<PointF> PointsOf(IAnnotation4Base* piece)
    {
        CAtlArray<tagPenPointF> list;
        piece->GetAnnotationAsVectorList(false, list, false);
        std::vector<PointF> points;
        for (size_t i = 0; i < list.GetCount(); ++i)
            points.push_back(PointF(list[i].x, list[i].y));
        return points;
    }

    static void ExpectPoints(const std::vector<PointF>& actual, const std::vector<PointF>& expected)
    {
        // The count goes first because the loop indexes both vectors by the expected size.
        // ASSERT_EQ ends only this helper, so the calling test runs on after a mismatch.
        ASSERT_EQ(actual.size(), expected.size());
        for (size_t i = 0; i < expected.size(); ++i) {
            EXPECT_NEAR(actual[i].X, expected[i].X, 1e-3) << i;
            EXPECT_NEAR(actual[i].Y, expected[i].Y, 1e-3) << i;
        }
    }
};

} // namespace

TEST_F(InkErasing, RoundEraserCutsTheMiddleOutAndPiecesKeepTheirOwnEnds)
{
    CComPtr<CTestPen> pen = Pen({PointF(0, 0), PointF(100, 0)}, true);
    CRect invalid;
    // The line y = 0 meets the circle at 50 - 10 = 40 and 50 + 10 = 60. Point 1 then ends the
    // first run and point 2 starts the second.
    EXPECT_EQ(pen->EraseCircle(At(50, 0), 10, &invalid), S_OK);
    // Stops the test if points are missing, as Raw reads by index without a check of its own.
    ASSERT_EQ(pen->GetNumberOfPoints(), 4);
    EXPECT_TRUE(pen->Raw(0).bConnected);
    EXPECT_FLOAT_EQ(pen->Raw(1).x, 40);
    EXPECT_FALSE(pen->Raw(1).bConnected);
    EXPECT_FLOAT_EQ(pen->Raw(2).x, 60);
    EXPECT_TRUE(pen->Raw(2).bConnected);
    EXPECT_FALSE(invalid.IsRectEmpty());
    // The repaint area covers the segment's end point.
    EXPECT_TRUE(invalid.PtInRect(CPoint(100, 0)));

    bool restored = false;
    CAnnotationArray pieces;
    EXPECT_EQ(pen->RestoreFromErasing(&restored, pieces), S_OK);
    EXPECT_TRUE(restored);
    ASSERT_EQ(pieces.GetCount(), 2u);
    ExpectPoints(PointsOf(pieces[0]), {PointF(0, 0), PointF(40, 0)});
    ExpectPoints(PointsOf(pieces[1]), {PointF(60, 0), PointF(100, 0)});
    // An end made by the eraser has no arrow, while an end the stroke had keeps it: piece 0 has
    // its arrow at the start, piece 1 at the end.
    EXPECT_EQ(GetLong(pieces[0], PROPID_LINESTARTTYPE), SDLineCapArrowAnchor);
    EXPECT_EQ(GetLong(pieces[0], PROPID_LINEENDTYPE), SDLineCapNoAnchor);
    EXPECT_EQ(GetLong(pieces[1], PROPID_LINESTARTTYPE), SDLineCapNoAnchor);
    EXPECT_EQ(GetLong(pieces[1], PROPID_LINEENDTYPE), SDLineCapArrowAnchor);

    // The object itself is as it was before the gesture.
    ASSERT_EQ(pen->GetNumberOfPoints(), 2);
    EXPECT_FLOAT_EQ(pen->Raw(1).x, 100);
    EXPECT_FALSE(pen->Saved());

    // The first restore used up the saved points, so a second one has nothing to put back. It
    // fails, sets the flag to false and adds no pieces.
    CAnnotationArray again;
    EXPECT_EQ(pen->RestoreFromErasing(&restored, again), E_FAIL);
    EXPECT_FALSE(restored);
    EXPECT_TRUE(again.IsEmpty());
}

TEST_F(InkErasing, ErasedStartLosesItsLineEnd)
{
    CComPtr<CTestPen> pen = Pen({PointF(0, 0), PointF(100, 0)}, true);
    CRect invalid;
    // The circle covers x from -10 to 10. The first point simply moves to 10 and the count stays
    // 2, where a cut in the middle adds points.
    pen->EraseCircle(At(0, 0), 10, &invalid);
    ASSERT_EQ(pen->GetNumberOfPoints(), 2);
    EXPECT_FLOAT_EQ(pen->Raw(0).x, 10);
    EXPECT_TRUE(pen->StartErased());
    // While the start counts as erased the property reads as no cap. The arrow itself is not lost,
    // as the last check of this test shows.
    EXPECT_EQ(GetLong(pen, PROPID_LINESTARTTYPE), SDLineCapNoAnchor);
    EXPECT_EQ(GetLong(pen, PROPID_LINEENDTYPE), SDLineCapArrowAnchor);

    bool restored = false;
    CAnnotationArray pieces;
    pen->RestoreFromErasing(&restored, pieces);
    ASSERT_EQ(pieces.GetCount(), 1u);
    EXPECT_EQ(GetLong(pieces[0], PROPID_LINESTARTTYPE), SDLineCapNoAnchor);
    EXPECT_EQ(GetLong(pieces[0], PROPID_LINEENDTYPE), SDLineCapArrowAnchor);
    // The flags go with the gesture.
    EXPECT_EQ(GetLong(pen, PROPID_LINESTARTTYPE), SDLineCapArrowAnchor);
}

TEST_F(InkErasing, StrokeWhollyUnderTheEraserLeavesNoPieces)
{
    CComPtr<CTestPen> pen = Pen({PointF(0, 0), PointF(5, 0)});
    CRect invalid;
    // The circle covers x from -8 to 12 and so holds both points.
    pen->EraseCircle(At(2, 0), 10, &invalid);
    EXPECT_EQ(pen->GetNumberOfPoints(), 0);
    EXPECT_FALSE(invalid.IsRectEmpty());
    bool restored = false;
    CAnnotationArray pieces;
    // Success without pieces means the stroke was erased entirely. A caller can tell this from an
    // untouched stroke, for which the call fails.
    EXPECT_EQ(pen->RestoreFromErasing(&restored, pieces), S_OK);
    EXPECT_TRUE(restored);
    EXPECT_TRUE(pieces.IsEmpty());
    EXPECT_EQ(pen->GetNumberOfPoints(), 2);
}

TEST_F(InkErasing, OnePointStrokeGoesUnderTheEraserSquare)
{
    // (0, 0) lies in the corner of the square about (9, 9), outside the circle.
    CComPtr<CTestPen> pen = Pen({PointF(0, 0)});
    CRect invalid;
    // The distance from (9, 9) to the origin is about 12.7, more than the radius, but the square
    // runs from -1 to 19 on both axes and holds the dot.
    pen->EraseCircle(At(9, 9), 10, &invalid);
    EXPECT_EQ(pen->GetNumberOfPoints(), 0);
    EXPECT_FALSE(pen->StartErased());
    // The dot's selection box (grown by the pen) and one more.
    EXPECT_EQ(invalid, CRect(-2, -2, 3, 3));

    CComPtr<CTestPen> far = Pen({PointF(0, 0)});
    // This square runs from 20 to 40, so the dot stays. The rectangle, still filled by the call
    // before, must come back empty.
    far->EraseCircle(At(30, 30), 10, &invalid);
    EXPECT_EQ(far->GetNumberOfPoints(), 1);
    EXPECT_TRUE(invalid.IsRectEmpty());
}

TEST_F(InkErasing, NearMissOfTheLineStillYieldsOneIdenticalPiece)
{
    // The circle meets the line through the segment only beyond its end,
    // between (101, 101) and (103, 103).
    CComPtr<CTestPen> pen = Pen({PointF(0, 0), PointF(100, 100)});
    CRect invalid;
    // The end (100, 100) is 9 and 5 away from the centre on the axes, about 10.3 in all, and so
    // just outside the radius. No point may change.
    pen->EraseCircle(At(109, 95), 10, &invalid);
    EXPECT_EQ(pen->GetNumberOfPoints(), 2);
    EXPECT_FALSE(invalid.IsRectEmpty());
    // The stroke still counts as met: its points are saved and an area is repainted. Restoring
    // therefore succeeds and hands out the whole stroke as one piece, where a clear miss fails.
    EXPECT_TRUE(pen->Saved());
    bool restored = false;
    CAnnotationArray pieces;
    EXPECT_EQ(pen->RestoreFromErasing(&restored, pieces), S_OK);
    ASSERT_EQ(pieces.GetCount(), 1u);
    ExpectPoints(PointsOf(pieces[0]), {PointF(0, 0), PointF(100, 100)});
}

TEST_F(InkErasing, VerticalSegmentsAreCutOnEitherSideOfTheCentre)
{
    CComPtr<CTestPen> hit = Pen({PointF(0, 0), PointF(0, 100), PointF(50, 100)});
    CRect invalid;
    // The segment passes 5 beside the centre, so the crossings lie at 50 plus or minus the root of
    // 100 - 25, about 41.34 and 58.66. The two cuts turn three points into five.
    hit->EraseCircle(At(5, 50), 10, &invalid);
    ASSERT_EQ(hit->GetNumberOfPoints(), 5);
    EXPECT_NEAR(hit->Raw(1).y, 50 - std::sqrt(75.0f), 1e-3);
    EXPECT_FALSE(hit->Raw(1).bConnected);
    EXPECT_NEAR(hit->Raw(2).y, 50 + std::sqrt(75.0f), 1e-3);

    // A segment 10.3 to the left of a circle of radius 10 is not touched.
    CComPtr<CTestPen> miss = Pen({PointF(-10.3f, 0), PointF(-10.3f, 100), PointF(40, 100)});
    // Here 100 - 10.3 * 10.3 is about -6.1, and the square root of that is NaN. The loop below
    // checks that no such value got into the points.
    miss->EraseCircle(At(0, 50), 10, &invalid);
    EXPECT_EQ(miss->GetNumberOfPoints(), 3);
    EXPECT_FALSE(miss->Saved());
    EXPECT_TRUE(invalid.IsRectEmpty());
    for (int i = 0; i < 3; ++i)
        EXPECT_FALSE(std::isnan(miss->Raw(i).y));
    bool restored = true;
    CAnnotationArray pieces;
    EXPECT_EQ(miss->RestoreFromErasing(&restored, pieces), E_FAIL);
}

TEST_F(InkErasing, RepaintAreaOfOneCallCoversEveryChangedSegment)
{
    CComPtr<CTestPen> pen = Pen({PointF(-100, 0), PointF(100, 0), PointF(2, 3), PointF(-2, 3)});
    CRect invalid;
    // The first segment is cut at -10 and 10, the second near (9.6, 2.8) on its way in, and the
    // third lies wholly inside. The rectangle has to gather these changes, not just keep the last
    // one.
    pen->EraseCircle(At(0, 0), 10, &invalid);
    // The split of the first segment reported the area about (100, 0); the
    // later segment wholly inside the circle adds its own.
    EXPECT_GE(invalid.right, 107);
    EXPECT_LE(invalid.left, -15);
    bool restored = false;
    CAnnotationArray pieces;
    pen->RestoreFromErasing(&restored, pieces);
    // One piece runs from (-100, 0) to the circle; the other goes from the circle out to (100, 0)
    // and back to its edge.
    EXPECT_EQ(pieces.GetCount(), 2u);
}

TEST_F(InkErasing, EraserFollowsTheObjectsBoxAndRotation)
{
    CComPtr<CTestPen> wide = Pen({PointF(0, 0), PointF(100, 0)});
    // The box doubles the width, so the stroke's end lies at 200 on the page. The eraser is given
    // in page units, and 100 plus or minus 20 cuts at 80 and 120 there.
    wide->put_RawPosition(RectF(0, 0, 200, 1));
    CRect invalid;
    wide->EraseCircle(At(100, 0), 20, &invalid);
    bool restored = false;
    CAnnotationArray pieces;
    wide->RestoreFromErasing(&restored, pieces);
    ASSERT_EQ(pieces.GetCount(), 2u);
    ExpectPoints(PointsOf(pieces[0]), {PointF(0, 0), PointF(80, 0)});
    ExpectPoints(PointsOf(pieces[1]), {PointF(120, 0), PointF(200, 0)});

    // Turned upright about its centre (50, 0.5), the stroke runs from
    // (50.5, -49.5) to (50.5, 50.5) on the page.
    CComPtr<CTestPen> turned = Pen({PointF(0, 0), PointF(100, 0)});
    turned->SetRotation(90);
    // The upright line x = 50.5 passes 0.5 beside the circle's centre. It enters at minus the root
    // of 100 - 0.25, about -9.99, which is where the first piece ends.
    turned->EraseCircle(At(50, 0), 10, &invalid);
    EXPECT_EQ(turned->GetNumberOfPoints(), 4);
    CAnnotationArray upright;
    turned->RestoreFromErasing(&restored, upright);
    ASSERT_EQ(upright.GetCount(), 2u);
    std::vector<PointF> first = PointsOf(upright[0]);
    EXPECT_NEAR(first[0].X, 50.5f, 1e-3);
    EXPECT_NEAR(first[0].Y, -49.5f, 1e-3);
    EXPECT_NEAR(first[1].X, 50.5f, 1e-3);
    EXPECT_NEAR(first[1].Y, -9.99f, 0.01);
}

TEST_F(InkErasing, FourCorneredEraserCutsWithTheNearerCrossingFirst)
{
    CComPtr<CTestPen> pen = Pen({PointF(0, 0), PointF(100, 0)}, true);
    // The corners run round the square in order, with two sides at x = 40 and x = 60. The stroke
    // crosses both, and the crossing nearer its start must end the first run, or the two runs
    // would overlap.
    const PointF corners[4] = {PointF(40, -10), PointF(60, -10), PointF(60, 10), PointF(40, 10)};
    CRect invalid;
    EXPECT_EQ(pen->ErasePolygon(corners, &invalid), S_OK);
    ASSERT_EQ(pen->GetNumberOfPoints(), 4);
    EXPECT_FLOAT_EQ(pen->Raw(1).x, 40);
    EXPECT_FALSE(pen->Raw(1).bConnected);
    EXPECT_FLOAT_EQ(pen->Raw(2).x, 60);
    EXPECT_FALSE(invalid.IsRectEmpty());

    struct {
        const char* name;
        PointF corners[4];
        // The x of each stored point after the call, in order.
        std::vector<float> xs;
        bool startErased;
    } cases[] = {
        {"start inside", {PointF(-10, -10), PointF(20, -10), PointF(20, 10), PointF(-10, 10)}, {20, 100}, true},
        {"end inside", {PointF(80, -10), PointF(120, -10), PointF(120, 10), PointF(80, 10)}, {0, 80, 100}, false},
        {"missed", {PointF(40, 20), PointF(60, 20), PointF(60, 30), PointF(40, 30)}, {0, 100}, false},
    };
    // A start inside and an end inside are cut differently. The start point itself moves to 20,
    // but at the other end a new point goes in at 80 and the old one at 100 stays behind it, which
    // makes three.
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        CComPtr<CTestPen> stroke = Pen({PointF(0, 0), PointF(100, 0)});
        stroke->ErasePolygon(c.corners, &invalid);
        ASSERT_EQ(stroke->GetNumberOfPoints(), int(c.xs.size()));
        for (size_t i = 0; i < c.xs.size(); ++i)
            EXPECT_NEAR(stroke->Raw(int(i)).x, c.xs[i], 1e-3);
        EXPECT_EQ(stroke->StartErased(), c.startErased);
    }

    // A segment wholly inside goes; a lone point is then dropped.
    CComPtr<CTestPen> inside = Pen({PointF(0, 0), PointF(10, 0)});
    // Spans x from -5 to 15 and y from -5 to 5, so it holds both points of this stroke and also
    // the dot at (3, 3) below.
    const PointF cover[4] = {PointF(-5, -5), PointF(15, -5), PointF(15, 5), PointF(-5, 5)};
    inside->ErasePolygon(cover, &invalid);
    EXPECT_EQ(inside->GetNumberOfPoints(), 0);

    CComPtr<CTestPen> dot = Pen({PointF(3, 3)});
    dot->ErasePolygon(cover, &invalid);
    EXPECT_EQ(dot->GetNumberOfPoints(), 0);
}

TEST_F(InkErasing, RegionEraserRemovesTheSegmentsLeadingIntoIt)
{
    CComPtr<CTestPen> pen = Pen({PointF(0, 0), PointF(10, 0), PointF(20, 0), PointF(30, 0)});
    // The region covers x from 15 to 25, so of the four points only 20 lies in it. The segment
    // from 10 to 20 goes as a whole: Raw(1) is then the stroke's own point 20, not a cut at the
    // border 15.
    SDRegion region(RectF(15, -5, 10, 10));
    // Filled beforehand, so that the check of (1, 1) below shows that the call replaces the
    // rectangle and does not add to it.
    CRect invalid(1, 1, 2, 2);
    EXPECT_EQ(pen->EraseRegion(region, &invalid), S_OK);
    ASSERT_EQ(pen->GetNumberOfPoints(), 3);
    EXPECT_FLOAT_EQ(pen->Raw(1).x, 20);
    EXPECT_TRUE(invalid.PtInRect(CPoint(20, 0)));
    EXPECT_FALSE(invalid.PtInRect(CPoint(1, 1)));

    CComPtr<CTestPen> dot = Pen({PointF(18, 0)});
    dot->EraseRegion(region, &invalid);
    EXPECT_EQ(dot->GetNumberOfPoints(), 0);
    // The only point is start and end at once, so both flags are set. The round eraser leaves the
    // start flag unset for such a dot.
    EXPECT_TRUE(dot->StartErased());
    EXPECT_TRUE(dot->EndErased());
    // The dot at (18, 0) grown by 3 on each side.
    EXPECT_EQ(invalid, CRect(15, -3, 21, 3));

    CComPtr<CTestPen> outside = Pen({PointF(100, 100), PointF(200, 100)});
    outside->EraseRegion(region, &invalid);
    EXPECT_TRUE(invalid.IsRectEmpty());
    EXPECT_FALSE(outside->Saved());
}

// A page hands an eraser only the strokes whose reach it meets: no eraser
// just beyond the reach may touch the stroke, however the stroke was
// turned, mirrored or stretched.
TEST_F(InkErasing, NoEraserBeyondTheStrokesReachTouchesIt)
{
    const float kPi = 3.14159265f;
    // auto makes this an initializer_list whose array lives as long as the variable, so several
    // cases can copy their points from it.
    const auto zigzag = {PointF(0, 0),  PointF(10, 30), PointF(20, 0),
                         PointF(30, 30), PointF(40, 0),  PointF(40, 30)};
    const struct {
        const char* stroke;
        std::vector<PointF> points;
        RectF box;  // empty: as drawn
        float turn;
        bool mirrored;
    } cases[] = {
        {"corner to corner", {PointF(0, 0), PointF(40, 30)}, RectF(), 0, false},
        {"turned", {PointF(0, 0), PointF(40, 30)}, RectF(), 30, false},
        {"mirrored both ways", zigzag, RectF(), 0, true},
        {"stretched tall", zigzag, RectF(0, 0, 40, 300), 0, false},
        {"squeezed narrow", zigzag, RectF(0, 0, 4, 30), 0, false},
        {"squeezed and turned", zigzag, RectF(100, 50, 4, 30), 45, true},
        {"one point", {PointF(5, 5)}, RectF(), 0, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.stroke);
        // Each eraser gets a fresh pen, because a hit would leave cuts and saved points that spoil
        // the next check.
        const auto make = [&] {
            CComPtr<CTestPen> pen;
            pen.Attach(new CTestPen());
            CAtlArray<PointF> list;
            for (const PointF& p : c.points)
                list.Add(p);
            pen->InitializeAnnotationFromVectorList(list);
            if (c.box.Width > 0)
                pen->put_RawPosition(c.box);
            pen->SetRotation(c.turn);
            pen->PutProperty(CBoolProp(PROPID_FLIPHORIZONTAL, c.mirrored));
            pen->PutProperty(CBoolProp(PROPID_FLIPVERTICAL, c.mirrored));
            return pen;
        };
        PointF centre;
        float radius = 0, stretch = 0;
        // The distances below are built from these three values, so a radius or stretch that is
        // too small shows up as a touched stroke. Only the round eraser's size is multiplied by
        // stretch.
        ASSERT_TRUE(make()->GetEraseReach(centre, radius, stretch));
        // Untouched takes three signs together: nothing to repaint, no saved points, and a restore
        // that fails and clears its flag. The flag starts as true, so a call that never writes it
        // is caught.
        const auto untouched = [](CTestPen* pen, const CRect& invalid) {
            bool restored = true;
            CAnnotationArray pieces;
            return invalid.IsRectEmpty() && !pen->Saved() && FAILED(pen->RestoreFromErasing(&restored, pieces)) &&
                   !restored;
        };
        // 48 steps of pi / 24, or 7.5 degrees, go once round the stroke.
        for (int step = 0; step < 48; ++step) {
            const float a = step * kPi / 24;
            const PointF way(std::cos(a), std::sin(a));
            for (int size : {1, 4, 12}) {
                // Round, its centre in whole units as the page hands it.
                const float reach = radius + size * stretch + 0.75f;
                // Rounding moves the centre by at most 0.5 on each axis, about 0.71 in all. The
                // extra 0.75 in the reach is more than that, so the eraser stays beyond it.
                const tagPOINT at = {LONG(std::lround(centre.X + way.X * reach)),
                                     LONG(std::lround(centre.Y + way.Y * reach))};
                if (std::hypot(at.x - centre.X, at.y - centre.Y) > radius + size * stretch) {
                    CComPtr<CTestPen> pen = make();
                    CRect invalid;
                    pen->EraseCircle(at, size, &invalid);
                    EXPECT_TRUE(untouched(pen, invalid)) << "round " << size << " at " << at.x << "," << at.y;
                }
                // Four corners: a bar across the way out, as a swept move is.
                const PointF across(-way.Y * size * 3, way.X * size * 3), along(way.X * size, way.Y * size);
                // Half the diagonal of the corners' box.
                const float half =
                    std::hypot(std::fabs(across.X) + std::fabs(along.X), std::fabs(across.Y) + std::fabs(along.Y));
                // For step 0 and size 4 the bar has half sides of 4 along the way and 12 across
                // it. half is then about 12.65, and the bar's centre lies about 18.4 beyond the
                // radius.
                const float out = radius + std::sqrt(2.0f) * half + 0.5f;
                const PointF m(centre.X + way.X * out, centre.Y + way.Y * out);
                const PointF corners[4] = {PointF(m.X - across.X - along.X, m.Y - across.Y - along.Y),
                                           PointF(m.X + across.X - along.X, m.Y + across.Y - along.Y),
                                           PointF(m.X + across.X + along.X, m.Y + across.Y + along.Y),
                                           PointF(m.X - across.X + along.X, m.Y - across.Y + along.Y)};
                CComPtr<CTestPen> pen = make();
                CRect invalid;
                pen->ErasePolygon(corners, &invalid);
                EXPECT_TRUE(untouched(pen, invalid)) << "corners " << size << " towards " << step;
                // A square region and a loop's region whose boxes lie just
                // beyond radius + 1.
                const float side = 2.0f * size;
                // side * sqrt(0.5) is half the square's diagonal, so even with a corner towards
                // the stroke the square stays 2.5 beyond the radius.
                const float gap = radius + 2.5f + side * std::sqrt(0.5f);
                const PointF near(centre.X + way.X * gap, centre.Y + way.Y * gap);
                SDGraphicsPath loop;
                const PointF diamond[4] = {PointF(near.X - size, near.Y), PointF(near.X, near.Y - size),
                                           PointF(near.X + size, near.Y), PointF(near.X, near.Y + size)};
                loop.AddPolygon(diamond, 4);
                SDRegion square(RectF(near.X - size, near.Y - size, side, side)), looped(loop);
                for (SDRegion* region : {&square, &looped}) {
                    // The distance is taken from the region's own hit box, not from the shape it
                    // was built from. dx or dy is 0 where the centre lies within the box's span on
                    // that axis, so hypot gives the distance to the nearest point of the box.
                    const RectF box = region->GetHitBounds();
                    const float dx = std::max({box.X - centre.X, 0.0f, centre.X - box.X - box.Width});
                    const float dy = std::max({box.Y - centre.Y, 0.0f, centre.Y - box.Y - box.Height});
                    if (std::hypot(dx, dy) <= radius + 1)
                        continue;
                    pen = make();
                    pen->EraseRegion(*region, &invalid);
                    EXPECT_TRUE(untouched(pen, invalid)) << "region " << size << " towards " << step;
                }
            }
        }
    }
}

TEST_F(InkErasing, EmptyStrokesAndUntouchedObjectsChangeNothing)
{
    CComPtr<CTestPen> empty = Pen({});
    // Filled with values of its own because the erasers differ on an empty stroke: the round one
    // leaves the rectangle alone, the other two empty it.
    CRect invalid(1, 2, 3, 4);
    empty->EraseCircle(At(0, 0), 10, &invalid);
    EXPECT_EQ(invalid, CRect(1, 2, 3, 4));
    const PointF corners[4] = {PointF(7, 8), PointF(9, 8), PointF(9, 9), PointF(7, 9)};
    empty->ErasePolygon(corners, &invalid);
    EXPECT_TRUE(invalid.IsRectEmpty());
    // The call before emptied the rectangle; unless it is filled again, the region check would
    // prove nothing.
    invalid.SetRect(1, 2, 3, 4);
    SDRegion region(RectF(0, 0, 5, 5));
    empty->EraseRegion(region, &invalid);
    EXPECT_TRUE(invalid.IsRectEmpty());

    bool restored = true;
    CAnnotationArray pieces;
    EXPECT_EQ(empty->RestoreFromErasing(&restored, pieces), E_FAIL);
    EXPECT_FALSE(restored);
}

TEST_F(InkErasing, PointLevelSteps)
{
    CComPtr<CTestPen> pen = Pen({PointF(0, 0), PointF(10, 0), PointF(20, 0)});
    EXPECT_TRUE(pen->IsConnected(0));
    // The stroke has points 0 to 2. An index past the end answers false, while a negative one
    // throws.
    EXPECT_FALSE(pen->IsConnected(3));
    EXPECT_THROW(pen->IsConnected(-1), std::exception);

    // Point 1 is overwritten and the link from point 0 is broken, so the stroke now has a gap
    // before (12, 1).
    pen->ReplaceSegmentStart(1, PointF(12, 1));
    EXPECT_FALSE(pen->IsConnected(0));
    EXPECT_FLOAT_EQ(pen->Raw(1).x, 12);
    EXPECT_EQ(pen->Raw(1).sReserved, -1);

    // Index 2 is the last point, so removing the segment that leads to it marks the end as erased
    // and leaves the start flag alone.
    pen->RemoveEntireSegment(2);
    EXPECT_TRUE(pen->EndErased());
    EXPECT_FALSE(pen->StartErased());

    // Lone points between cuts are purged, then a single leftover point.
    CComPtr<CTestPen> cut = Pen({PointF(0, 0), PointF(10, 0), PointF(20, 0), PointF(30, 0)});
    // This puts a new point in before the old end, so later points move up by one. Index 3 in the
    // next call is therefore the point at 20, which becomes 15.
    cut->ReplaceSegmentEnd(1, PointF(5, 0));
    cut->ReplaceSegmentStart(3, PointF(15, 0));
    // (0,0) (5,0)x (10,0)x (15,0) (30,0): (10,0) stands alone.
    cut->PurgeEraserStrokes();
    ASSERT_EQ(cut->GetNumberOfPoints(), 4);
    EXPECT_FLOAT_EQ(cut->Raw(2).x, 15);

    CComPtr<CTestPen> leading = Pen({PointF(0, 0), PointF(10, 0)});
    // The break leaves each of the two points on its own. The purge drops the first, and then the
    // single one left over goes as well.
    leading->ReplaceSegmentStart(1, PointF(10, 0));
    leading->PurgeEraserStrokes();
    EXPECT_EQ(leading->GetNumberOfPoints(), 0);

    // An end cap widens the repaint area of the last point.
    CComPtr<CTestPen> capped = Pen({PointF(0, 0), PointF(100, 0)});
    CRect area;
    area.SetRectEmpty();
    capped->AddEraserRedrawRect(1, &area);
    // The point (100, 0) grown by 7 on each side; with the arrow cap below, it grows by 49.
    EXPECT_EQ(area, CRect(93, -7, 107, 7));
    capped->PutProperty(CLineCapProp(PROPID_LINEENDTYPE, SDLineCapArrowAnchor));
    area.SetRectEmpty();
    capped->AddEraserRedrawRect(1, &area);
    EXPECT_EQ(area, CRect(51, -49, 149, 49));
}

// Each erase call that writes the stroke's points in place tells its page
// once, however many segments it cut; so does the stroke put back at the
// gesture's end, and a put of as many points as before. A call that writes
// nothing tells nothing.
TEST_F(InkErasing, EachWriteInPlaceIsToldToThePageOnce)
{
    CComPtr<CTestPen> pen = Pen({PointF(0, 0), PointF(50, 0), PointF(100, 0)});
    // The cases below run in order on one pen, and each starts from what the one before left. The
    // second put-back tells nothing only because the first used up the saved points, so the order
    // matters.
    CPointWritesHeard page;
    pen->SetChangeListener(&page);
    CRect rect;
    const PointF corners[4] = {PointF(20, -5), PointF(20, 5), PointF(30, 5), PointF(30, -5)};
    SDRegion region(RectF(85, -5, 20, 10));
    const auto putBack = [&] {
        bool restored = false;
        CAnnotationArray pieces;
        pen->RestoreFromErasing(&restored, pieces);
    };
    const struct {
        const char* write;
        std::function<void()> make;
        int told;
    } cases[] = {
        {"a circle beside the stroke", [&] { pen->EraseCircle(At(50, 40), 5, &rect); }, 0},
        {"a circle over two segments", [&] { pen->EraseCircle(At(50, 0), 5, &rect); }, 1},
        {"four corners across it", [&] { pen->ErasePolygon(corners, &rect); }, 1},
        {"a region over its end", [&] { pen->EraseRegion(region, &rect); }, 1},
        {"the stroke put back", putBack, 1},
        {"put back once more, untouched since", putBack, 0},
        {"as many points put as it holds",
         [&] {
             CAtlArray<PointF> points;
             for (float x : {0.0f, 40.0f, 90.0f})
                 points.Add(PointF(x, 0));
             pen->InitializeAnnotationFromVectorList(points);
         },
         1},
    };
    for (const auto& c : cases) {
        page.written = 0;
        c.make();
        EXPECT_EQ(page.written, c.told) << c.write;
    }
    // page was declared after pen and is destroyed first, so the pen has to let go of it here.
    pen->SetChangeListener(nullptr);
}

TEST_F(InkErasing, PenWithAnErasedEndDrawsNoArrow)
{
    EnsureGuiApplication();
    CComPtr<CTestPen> pen = Pen({PointF(0, 0), PointF(100, 0)});
    pen->PutProperty(CLineCapProp(PROPID_LINEENDTYPE, SDLineCapArrowAnchor));
    CRect invalid;
    // The eraser covers x from 90 to 110 and takes the end that carries the arrow.
    pen->EraseCircle(At(100, 0), 10, &invalid);

    CRecordingDevice device;
    {
        // The inner block lets go of the context before the recorded items are read.
        SDGraphicsContextPtr gc(new SDGraphicsContext(&device));
        pen->DrawAnnotation(gc, RectF(-500, -500, 1000, 1000), false, 1.0f);
    }
    // Whatever is not a polyline counts as a fill, so a filled arrow head at the erased end would
    // make the first check fail.
    size_t fills = 0, lines = 0;
    for (const CDrawnItem& item : device.Items())
        (item.kind == CDrawnItem::POLYLINE ? lines : fills) += 1;
    EXPECT_EQ(fills, 0u);
    EXPECT_EQ(lines, 2u);
}
