#include <gtest/gtest.h>

#include "Alignment.h"
#include "CreationLayerTestSupport.h"
#include "SDBitmap.h"
#include "SDGraphicsContext.h"

namespace {

// A moving object 40 wide and 20 high whose left edge is at x (and top at
// 500, far from everything), snapped against the targets.
struct Snapped {
    float dx = 0, dy = 0;
    bool guides = false;
    CAnnotationArray partners;
};

Snapped SnapAt(CAnnotationArray& targets, float x, bool snapping = true, bool edges = true, bool centres = true,
               bool resizing = false)
{
    Snapped out;
    SnapToAnnotations(out.partners, targets, resizing, true, true, true, out.guides, x, 500, x + 40, 520, x + 20, 510,
                      out.dx, out.dy, snapping, edges, centres, 4000, 4000);
    return out;
}

CAnnotationArray Targets(std::initializer_list<RectF> rects)
{
    CAnnotationArray targets;
    for (const RectF& r : rects)
        targets.Add(MakeBox(r));
    return targets;
}

TEST(Alignment, AnEdgeSnapsToALineNearerThanSevenUnits)
{
    CAnnotationArray targets = Targets({RectF(200, 0, 100, 50)});
    struct Case {
        float x;  // moving left edge
        float dx;
        bool partner;
    } cases[] = {{193.1f, 6.9f, true}, {193.0f, 0.0f, false}, {206.5f, -6.5f, true}, {207.0f, 0.0f, false}};
    for (const Case& c : cases) {
        Snapped s = SnapAt(targets, c.x, true, true, false);
        EXPECT_NEAR(s.dx, c.dx, 1e-4) << c.x;
        EXPECT_EQ(s.dy, 0.0f);
        EXPECT_EQ(s.partners.GetCount(), c.partner ? 1u : 0u) << c.x;
        EXPECT_EQ(s.guides, c.partner) << c.x;
    }
}

TEST(Alignment, AnAnchoredEdgeCloseToALineIsAlignedButNotMoved)
{
    CAnnotationArray targets = Targets({RectF(200, 0, 100, 50)});
    CAnnotationArray partners;
    bool guides = false;
    float dx = 1, dy = 1;
    // Resizing with the second edge following the pointer: x1 stays.
    SnapToAnnotations(partners, targets, true, true, true, true, guides, 200.5f, 500, 260, 520, 230, 510, dx, dy, true,
                      true, true, 4000, 4000);
    EXPECT_EQ(dx, 0.0f);
    EXPECT_EQ(partners.GetCount(), 1u);
    EXPECT_TRUE(guides);
}

TEST(Alignment, OfTwoTargetsAtTheSameDistanceTheLaterGivesTheOffset)
{
    CAnnotationArray targets = Targets({RectF(203, 0, 10, 10), RectF(0, 100, 197, 10)});
    Snapped s = SnapAt(targets, 200, true, true, false);
    EXPECT_FLOAT_EQ(s.dx, -3.0f);
    EXPECT_EQ(s.partners.GetCount(), 2u);
}

TEST(Alignment, SnappingOffMovesNothingButAlignedTargetsStillGetGuides)
{
    CAnnotationArray targets = Targets({RectF(200.3f, 0, 100, 50), RectF(205, 0, 10, 10)});
    Snapped s = SnapAt(targets, 200, false);
    EXPECT_EQ(s.dx, 0.0f);
    ASSERT_EQ(s.partners.GetCount(), 1u);
    EXPECT_TRUE(s.partners[0] == targets[0]);
    EXPECT_TRUE(s.guides);

    Snapped none = SnapAt(targets, 200, true, false, false);
    EXPECT_EQ(none.dx, 0.0f);
    EXPECT_EQ(none.partners.GetCount(), 0u);
    EXPECT_FALSE(none.guides);
}

TEST(Alignment, CentresSnapToCentresAndThePageCentre)
{
    CAnnotationArray targets = Targets({RectF(100, 0, 100, 50)});  // centre 150
    Snapped s = SnapAt(targets, 133, true, false, true);       // moving centre 153
    EXPECT_FLOAT_EQ(s.dx, -3.0f);

    CAnnotationArray none;
    CAnnotationArray partners;
    bool guides = false;
    float dx = 0, dy = 0;
    SnapToAnnotations(partners, none, false, true, true, true, guides, 378, 290, 418, 310, 398, 300, dx, dy, true,
                      true, true, 400, 303);
    EXPECT_FLOAT_EQ(dx, 2.0f);
    EXPECT_FLOAT_EQ(dy, 3.0f);
    EXPECT_TRUE(guides);
    EXPECT_EQ(partners.GetCount(), 0u);
    // Both guide kinds off: the page centre is ignored as well.
    SnapToAnnotations(partners, none, false, true, true, true, guides, 378, 290, 418, 310, 398, 300, dx, dy, true,
                      false, false, 400, 303);
    EXPECT_EQ(dx, 0.0f);
    EXPECT_FALSE(guides);
}

TEST(Alignment, TheGuidesAreaCoversEveryGuideAndThePageCentreFromTopToBottom)
{
    CAnnotationArray partners = Targets({RectF(200, 50, 100, 50)});
    RectF moving(200, 300, 60, 40);  // left edge on the partner's left edge
    CRect area;
    GetAlignmentClippingRect(partners, moving, true, true, 4000, 4000, area);
    EXPECT_EQ(area, CRect(200, 50, 201, 340));

    CAnnotationArray none;
    RectF centred(370, 300, 60, 40);  // centre x 400
    GetAlignmentClippingRect(none, centred, true, true, 400, 3000, area);
    EXPECT_EQ(area, CRect(400, 0, 401, 6000));
    GetAlignmentClippingRect(none, centred, true, false, 400, 3000, area);
    EXPECT_EQ(area, CRect(-1, -1, -1, -1));

    // The same guide is drawn from 0 to 2000 on the page.
    boost::shared_ptr<SDBitmap> bitmap(new SDBitmap(800, 2400));
    boost::shared_ptr<SDGraphicsContext> context(new SDGraphicsContext(bitmap));
    context->SetSmoothingMode(SDSmoothingModeAntiAlias);
    DrawAlignmentFeedback(context, none, 1.0f, centred, true, true, 400, 3000, 0x000000FF);
    EXPECT_EQ(context->GetSmoothingMode(), SDSmoothingModeAntiAlias);
    context.reset();
    Color pixel;
    bitmap->GetPixel(400, 1000, &pixel);
    EXPECT_EQ(pixel.GetValue(), 0xFFFF0000u);
    bitmap->GetPixel(400, 2200, &pixel);
    EXPECT_EQ(pixel.GetValue() >> 24, 0u);
}

TEST(Alignment, PointsSnapWithinSevenUnitsOnBothAxes)
{
    CAtlArray<PointF> points;
    float dx = 9, dy = 9;
    SnapPointToPoints(PointF(0, 0), points, dx, dy, true);
    EXPECT_EQ(dx, 0.0f);
    EXPECT_EQ(dy, 0.0f);

    points.Add(PointF(13, 10));  // exactly level on y: a miss without nearest
    points.Add(PointF(12, 13));
    SnapPointToPoints(PointF(10, 10), points, dx, dy, false);
    EXPECT_FLOAT_EQ(dx, 2.0f);
    EXPECT_FLOAT_EQ(dy, 3.0f);
    SnapPointToPoints(PointF(10, 10), points, dx, dy, true);
    EXPECT_FLOAT_EQ(dx, 3.0f);
    EXPECT_FLOAT_EQ(dy, 0.0f);
    SnapPointToPoints(PointF(1000, 1000), points, dx, dy, true);  // nearest, however far
    EXPECT_FLOAT_EQ(dx, -988.0f);
    EXPECT_FLOAT_EQ(dy, -987.0f);
}

TEST(Alignment, AnObjectsCornerSnapsToAPointAwayFromItOrKeepsTheLastOffset)
{
    CComPtr<IAnnotation4Base> box = MakeBox(RectF(100, 100, 50, 50));
    CAtlArray<PointF> points;
    points.Add(PointF(148, 147));  // inwards from the bottom-right corner
    points.Add(PointF(153, 152));  // outwards
    float dx = 0, dy = 0;
    SnapAnnotationToPoints(box, points, dx, dy, true, true);
    EXPECT_FLOAT_EQ(dx, 3.0f);
    EXPECT_FLOAT_EQ(dy, 2.0f);

    CAtlArray<PointF> inwards;
    inwards.Add(PointF(153, 152));
    inwards.Add(PointF(148, 147));
    SnapAnnotationToPoints(box, inwards, dx, dy, false, false);  // top-left corner: none qualifies
    EXPECT_FLOAT_EQ(dx, 0.0f);
    SnapAnnotationToPoints(box, inwards, dx, dy, true, true);
    EXPECT_FLOAT_EQ(dx, 3.0f);
    points.RemoveAll();
    points.Add(PointF(148, 147));
    SnapAnnotationToPoints(box, points, dx, dy, true, true);  // the last point's offset stays
    EXPECT_FLOAT_EQ(dx, -2.0f);
    EXPECT_FLOAT_EQ(dy, -3.0f);
}

} // namespace
