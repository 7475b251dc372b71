/*
 * Checks the geometry, hit testing and return codes of SDGraphicsPath, SDRegion and SDRoundRect.
 * The path and round-rectangle tests build a shape and read the elements of the QPainterPath
 * behind GetRawPath, so start points, joins and subpath counts are compared directly instead of
 * through painted pixels. The region tests ask IsVisible and the bounds calls about single points
 * and boxes. One test paints into a QImage, because the width of a filled frame shows only in the
 * result. The warning list is the state kept outside the tests, and it must be cleared before a
 * test counts on it.
 */
#include <QPainterPath>
#include <QtGlobal>

#include <gtest/gtest.h>

#include "SDGraphicsPath.h"
#include "SDRegion.h"
#include "SDGraphicsContext.h"
#include "SDPen.h"
#include "SDRoundRect.h"
#include "SDSolidBrush.h"

#include <QImage>

namespace {

// The index counts raw elements, not corners: a cubic curve takes three of them, two control
// points and then its end point. It must be below elementCount().
QPointF At(SDGraphicsPath const& path, int index)
{
    QPainterPath::Element const e = path.GetRawPath()->elementAt(index);
    return QPointF(e.x, e.y);
}

// The path needs at least one element, as an empty one would ask for index -1. After an arc the
// last element is the curve's end point, not a control point.
QPointF Last(SDGraphicsPath const& path)
{
    return At(path, path.GetRawPath()->elementCount() - 1);
}

// Counts subpaths, since each moveTo element opens one: two separate lines give 2, two joined
// lines give 1.
int MoveCount(SDGraphicsPath const& path)
{
    int moves = 0;
    for (int i = 0; i < path.GetRawPath()->elementCount(); ++i)
        moves += path.GetRawPath()->elementAt(i).isMoveTo();
    return moves;
}

// Arc points come out of floating-point curve arithmetic, so they are compared to within a
// thousandth of a pixel.
void ExpectNear(QPointF const& p, double x, double y)
{
    EXPECT_NEAR(p.x(), x, 1e-3);
    EXPECT_NEAR(p.y(), y, 1e-3);
}

// A Qt message handler is a plain function pointer and cannot capture a test's local variable, so
// the texts are gathered here.
QStringList g_warnings;
void CollectWarnings(QtMsgType type, QMessageLogContext const&, QString const& text)
{
    if (type == QtWarningMsg)
        g_warnings << text;
}

} // namespace

TEST(GraphicsPath, FillModeChoosesRuleAndWarnsOnceForUnknownValues)
{
    SDGraphicsPath path;
    EXPECT_EQ(path.GetRawPath()->fillRule(), Qt::OddEvenFill);
    EXPECT_EQ(path.SetFillMode(SDFillModeWinding), S_OK);
    EXPECT_EQ(path.GetRawPath()->fillRule(), Qt::WindingFill);

    g_warnings.clear();
    QtMessageHandler old = qInstallMessageHandler(CollectWarnings);
    // An unknown value still succeeds. It is reported, and the rule falls back to odd-even,
    // replacing the winding rule set above.
    EXPECT_EQ(path.SetFillMode(eSDFillMode(2)), S_OK);
    // The old handler goes back before the ASSERT, which leaves the test on failure; otherwise
    // later tests would run with their messages swallowed.
    qInstallMessageHandler(old);
    ASSERT_EQ(g_warnings.size(), 1);
    // The whole text is compared, prefix included, so a change to the tag or to the wording fails
    // here.
    EXPECT_EQ(g_warnings[0],
              "[libOrvelDraw/release/QtImpl/SDGraphicsPath:158] SDGraphicsPath::SetFillMode: "
              "invalid fillMode=2, will choose 0 instead");
    EXPECT_EQ(path.GetRawPath()->fillRule(), Qt::OddEvenFill);
}

TEST(GraphicsPath, AddLineStartsFiguresAndAppendLineContinuesThem)
{
    SDGraphicsPath separate;
    separate.AddLine(0.0f, 0.0f, 10.0f, 0.0f);
    separate.AddLine(0, 5, 10, 5);
    EXPECT_EQ(MoveCount(separate), 2);

    SDGraphicsPath joined;
    joined.AddLine(0.0f, 0.0f, 10.0f, 0.0f);
    // The second line starts at (10, 5), away from the first one's end at (10, 0), so a connecting
    // line is inserted. The four elements are (0, 0), (10, 0), (10, 5) and (0, 5).
    joined.AppendLine(10, 5, 0, 5);
    EXPECT_EQ(MoveCount(joined), 1);
    EXPECT_EQ(joined.GetRawPath()->elementCount(), 4);
    EXPECT_EQ(Last(joined), QPointF(0, 5));
}

TEST(GraphicsPath, AddArcStartsAtTheArcOnlyOnAnEmptyPath)
{
    SDGraphicsPath fresh;
    // The box has its centre at (50, 50) and a radius of 50. Angle 0 is the rightmost point (100,
    // 50), and as y grows downwards, a sweep of +90 ends at the bottom, (50, 100).
    fresh.AddArc(0, 0, 100, 100, 0, 90);
    EXPECT_EQ(MoveCount(fresh), 1);
    ExpectNear(At(fresh, 0), 100, 50);
    ExpectNear(Last(fresh), 50, 100);

    SDGraphicsPath joined;
    joined.AddLine(-20.0f, 0.0f, 0.0f, 0.0f);
    // The path already has a current point, so the arc opens no subpath of its own: element 1
    // stays the line's end and element 2 is the arc's start.
    joined.AddArc(0, 0, 100, 100, 0, 90);
    EXPECT_EQ(MoveCount(joined), 1);
    ExpectNear(At(joined, 1), 0, 0);
    ExpectNear(At(joined, 2), 100, 50); // straight line to the arc's start
    ExpectNear(Last(joined), 50, 100);

    // Negative sweeps run counter-clockwise on screen: 0 to -90 ends at the top.
    SDGraphicsPath back;
    back.AddArc(0, 0, 100, 100, 0, -90);
    ExpectNear(Last(back), 50, 0);
}

TEST(GraphicsPath, AppendArcAlwaysJoinsTheCurrentPoint)
{
    SDGraphicsPath path;
    path.AddLine(0.0f, 0.0f, 0.0f, 10.0f);
    // Angle 180 is the leftmost point (0, 50), reached by a line from (0, 10); 90 degrees
    // clockwise from there is the top, (50, 0).
    path.AppendArc(0, 0, 100, 100, 180, 90);
    EXPECT_EQ(MoveCount(path), 1);
    ExpectNear(At(path, 2), 0, 50);
    ExpectNear(Last(path), 50, 0);
}

TEST(GraphicsPath, PolygonsAndLinesCheckArgumentsAndStayOpen)
{
    PointF const points[] = {PointF(0, 0), PointF(10, 0), PointF(10, 10)};
    SDGraphicsPath path;
    EXPECT_EQ(path.AddPolygon(nullptr, 3), E_INVALIDARG);
    EXPECT_EQ(path.AddPolygon(points, -1), E_INVALIDARG);
    EXPECT_EQ(path.AddLines(nullptr, 2), E_INVALIDARG);
    EXPECT_EQ(path.AddLines(points, -1), E_INVALIDARG);
    // A refused call must leave the path untouched, not half built.
    EXPECT_EQ(path.GetRawPath()->elementCount(), 0);

    EXPECT_EQ(path.AddPolygon(points, 3), S_OK);
    EXPECT_EQ(path.GetRawPath()->elementCount(), 3);
    EXPECT_EQ(Last(path), QPointF(10, 10)); // left open at the last point
    EXPECT_EQ(path.AddLines(points, 3), S_OK);
    EXPECT_EQ(MoveCount(path), 2);
    // A count of zero is valid, unlike a negative one, and adds nothing: the total stays at three
    // elements from each of the two calls above.
    EXPECT_EQ(path.AddLines(points, 0), S_OK);
    EXPECT_EQ(path.GetRawPath()->elementCount(), 6);
}

TEST(GraphicsPath, BoundsAndResetKeepTheRawPathValid)
{
    SDGraphicsPath path;
    path.AddRectangle(RectF(1, 2, 30, 40));
    path.AddEllipse(-10, -10, 5, 5);
    // The union runs in x from -10 to 1 + 30 = 31, which is 41 wide, and in y from -10 to 2 + 40 =
    // 42, which is 52 high.
    RectF const bounds = path.GetBounds();
    EXPECT_FLOAT_EQ(bounds.X, -10);
    EXPECT_FLOAT_EQ(bounds.Y, -10);
    EXPECT_FLOAT_EQ(bounds.Width, 41);
    EXPECT_FLOAT_EQ(bounds.Height, 52);

    // Code may hold on to the raw pointer across Reset, so the same object has to be emptied, not
    // replaced. Reset also puts the fill rule back to odd-even.
    QPainterPath* raw = path.GetRawPath();
    path.SetFillMode(SDFillModeWinding);
    EXPECT_EQ(path.Reset(), S_OK);
    EXPECT_EQ(path.GetRawPath(), raw);
    EXPECT_TRUE(raw->isEmpty());
    EXPECT_EQ(raw->fillRule(), Qt::OddEvenFill);
}

TEST(GraphicsPath, CopyConstructorFromQtPathCopies)
{
    QPainterPath source;
    source.addRect(0, 0, 5, 5);
    SDGraphicsPath copy(&source);
    // Added after the copy was made; if the two shared data, the width below would be 105 instead
    // of 5.
    source.addRect(100, 100, 5, 5);
    EXPECT_EQ(copy.GetBounds().Width, 5.0f);
    SDGraphicsPath fromNull(nullptr);
    EXPECT_TRUE(fromNull.GetRawPath()->isEmpty());
}

TEST(Region, RectangleIsTruncatedAndBoundsCountBothEdges)
{
    // Fractions are cut off, not rounded: 1.9 becomes 1 and 10.9 becomes 10, where rounding would
    // give 2 and 11.
    SDRegion region(RectF(1.9f, 1.9f, 10.9f, 10.9f));
    // Starts with values the call cannot produce for this region, so an output left unwritten
    // would show.
    RectF bounds(-1, -1, -1, -1);
    EXPECT_EQ(region.GetBounds(&bounds, boost::shared_ptr<SDGraphicsContext const>()), S_OK);
    EXPECT_EQ(bounds.X, 1.0f);
    EXPECT_EQ(bounds.Y, 1.0f);
    EXPECT_EQ(bounds.Width, 10.0f);
    EXPECT_EQ(bounds.Height, 10.0f);
    EXPECT_EQ(region.GetBounds(nullptr, boost::shared_ptr<SDGraphicsContext const>()),
              E_INVALIDARG);
}

TEST(Region, VisibilityRoundsToPixelsForRectanglesAndTestsPathsExactly)
{
    SDRegion region(RectF(0, 0, 10, 10));
    EXPECT_TRUE(region.IsVisible(PointF(0, 0)));
    // 9.4 rounds to pixel 9, the last one inside a rectangle that covers pixels 0 to 9.
    EXPECT_TRUE(region.IsVisible(PointF(9.4f, 9.4f)));
    EXPECT_FALSE(region.IsVisible(PointF(9.5f, 5))); // rounds up to pixel 10
    EXPECT_TRUE(region.IsVisible(PointF(-0.5f, 5)));  // rounds up to pixel 0
    EXPECT_FALSE(region.IsVisible(PointF(-0.6f, 5)));

    SDGraphicsPath triangle;
    PointF const corners[] = {PointF(100, 100), PointF(200, 100), PointF(100, 200)};
    triangle.AddPolygon(corners, 3);
    // From here the path alone decides visibility. The slanted side is the line x + y = 300, so
    // (120, 120) lies inside and (190, 190) outside, although both are within the triangle's
    // bounding box.
    region.MakeRegionFromPath(&triangle);
    EXPECT_FALSE(region.IsVisible(PointF(5, 5))); // the rectangle no longer decides
    EXPECT_TRUE(region.IsVisible(PointF(120, 120)));
    EXPECT_FALSE(region.IsVisible(PointF(190, 190)));
    RectF bounds;
    region.GetBounds(&bounds, boost::shared_ptr<SDGraphicsContext const>());
    EXPECT_EQ(bounds.Width, 10.0f); // bounds come from the rectangle part only
}

// A page hands a region eraser only the objects near the box that holds
// every point the region accepts, whichever part accepts it.
TEST(Region, HitBoundsHoldEveryPointTheRegionAccepts)
{
    SDGraphicsPath triangle;
    // The fractional corners matter: a hit box rounded down to whole numbers would lose accepted
    // points near 35.5 or 33.25.
    PointF const corners[] = {PointF(20, 20), PointF(35.5f, 20), PointF(20, 33.25f)};
    triangle.AddPolygon(corners, 3);
    SDRegion rectangle(RectF(1.9f, 1.9f, 10.9f, 10.9f));
    SDRegion path(triangle);
    // The rectangle part lies well away from the triangle, so a box taken from the wrong part
    // would miss the accepted points.
    SDRegion both(RectF(-4, -4, 3, 3));
    both.MakeRegionFromPath(&triangle);
    struct {
        char const* region;
        SDRegion const& shape;
    } const cases[] = {{"rectangle", rectangle}, {"path", path}, {"path over a rectangle", both}};
    for (auto const& c : cases) {
        SCOPED_TRACE(c.region);
        RectF const box = c.shape.GetHitBounds();
        int accepted = 0;
        // The grid reaches past all three shapes on every side. Steps of 0.25 are exact in a
        // float, so no rounding error builds up along the way.
        for (float x = -8; x < 40; x += 0.25f) {
            for (float y = -8; y < 40; y += 0.25f) {
                if (!c.shape.IsVisible(PointF(x, y)))
                    continue;
                ++accepted;
                EXPECT_TRUE(x >= box.X && x <= box.X + box.Width && y >= box.Y && y <= box.Y + box.Height)
                    << x << "," << y;
            }
        }
        // Without this, a region that accepted no point at all would pass the loop unnoticed.
        EXPECT_GT(accepted, 0);
    }
    EXPECT_EQ(SDRegion().GetHitBounds().Width, 0.0f);
}

TEST(Region, EmptinessNeedsBothPartsEmpty)
{
    boost::shared_ptr<SDGraphicsContext> none;
    EXPECT_TRUE(SDRegion().IsEmpty(none));
    EXPECT_FALSE(SDRegion(RectF(0, 0, 2, 2)).IsEmpty(none));

    SDGraphicsPath lone;
    // A path holding nothing but a moveTo has one element, yet counts as empty.
    lone.GetRawPath()->moveTo(5, 5);
    EXPECT_TRUE(SDRegion(lone).IsEmpty(none));
    SDGraphicsPath line;
    // A line encloses no area but still makes the region non-empty.
    line.AddLine(0.0f, 0.0f, 5.0f, 5.0f);
    SDRegion fromPath(line);
    EXPECT_FALSE(fromPath.IsEmpty(none));

    // The copy must own its path, since the original is emptied right after.
    SDRegion copy(fromPath);
    fromPath.MakeEmpty();
    EXPECT_TRUE(fromPath.IsEmpty(none));
    EXPECT_FALSE(copy.IsEmpty(none));
}

TEST(RoundRect, RoundBottomLimitsBothRadiiToHalfTheSmallerSide)
{
    // Stored rectangle (1, 1, 98, 38); 38 <= 60, so both radii become 19.
    SDRoundRect rr(RectF(0, 0, 100, 40), 30, true);
    // The start is at y = 20, where the top corner's arc also ends: two radii of 19 use up the
    // full height of 38 and leave the left edge no straight part.
    ExpectNear(At(rr, 0), 1, 1 + 38 - 19);
    EXPECT_EQ(MoveCount(rr), 1);
    ExpectNear(Last(rr), 1, 20); // closes where the left edge began
    RectF const bounds = rr.GetBounds();
    EXPECT_NEAR(bounds.X, 1, 1e-4);
    EXPECT_NEAR(bounds.Y, 1, 1e-4);
    EXPECT_NEAR(bounds.Width, 98, 1e-4);
    EXPECT_NEAR(bounds.Height, 38, 1e-4);
}

TEST(RoundRect, SquareBottomKeepsTheTopRadius)
{
    // With a square bottom the radius of 30 is not cut to 19 as above, because it fits into the
    // height of 38 on its own.
    SDRoundRect rr(RectF(0, 0, 100, 40), 30, false);
    ExpectNear(At(rr, 0), 1, 39);
    ExpectNear(At(rr, 1), 1, 31);          // left edge up to the 30-pixel corner
    ExpectNear(Last(rr), 1, 39);           // bottom edge ends at the bottom-left
    // The corner arc has its centre at (31, 31). The point (3, 3) is about 39.6 away, beyond the
    // radius of 30, while (3, 37) lies in the square bottom corner.
    EXPECT_FALSE(rr.GetRawPath()->contains(QPointF(3, 3)));
    EXPECT_TRUE(rr.GetRawPath()->contains(QPointF(3, 37)));

    // A number as third argument is a bottom radius of its own, not the round-bottom flag: taken
    // as true, it would start the path at y = 64 instead of 59.
    SDRoundRect topAndBottom(RectF(10, 10, 60, 60), 5, 10);
    ExpectNear(At(topAndBottom, 0), 11, 11 + 58 - 10);
    ExpectNear(At(topAndBottom, 1), 11, 16);
    ExpectNear(Last(topAndBottom), 11, 59);
}

TEST(RoundRect, FramePathShiftsCornersInwardsWithoutLimitingRadii)
{
    SDRoundRect rr(RectF(0, 0, 100, 100), 10, true);
    rr.CreateFramePath();
    ExpectNear(At(rr, 0), 1, 89);
    // The top-left arc's square starts at (2, 2): its start lies on x = 2.
    ExpectNear(At(rr, 2), 2, 12);
    EXPECT_EQ(MoveCount(rr), 1);
    // Building again must replace the frame path, not append to it; otherwise element 2 would
    // still be the joining line to (2, 12) and not a curve.
    rr.CreatePath();
    // Without the shift the arc starts where the left edge ends: no joining line.
    ExpectNear(At(rr, 1), 1, 11);
    EXPECT_TRUE(rr.GetRawPath()->elementAt(2).isCurveTo());
}

TEST(RoundRect, FillAndFrameLeavesATwoPixelFrameInTheOuterBrush)
{
    QImage image(60, 60, QImage::Format_ARGB32);
    image.fill(Qt::white);
    {
        boost::shared_ptr<SDGraphicsContext> context = SDGraphicsContext::FromHDC(&image);
        boost::shared_ptr<SDBrush> red(new SDSolidBrush(Color(255, 255, 0, 0)));
        boost::shared_ptr<SDBrush> blue(new SDSolidBrush(Color(255, 0, 0, 255)));
        SDRoundRect rr(RectF(0, 0, 60, 60), 0, false);
        rr.FillAndFrameIt(context, red, blue);
    }
    // Stored rectangle (1,1,58,58); outer fill from (2,2), inner from (4,4).
    EXPECT_EQ(qRgb(255, 255, 255), image.pixel(0, 0));
    // Columns 2 and 3 are the frame and the inner fill begins at column 4. The radius of 0 keeps
    // rounded corners out of the picture.
    EXPECT_EQ(qRgb(255, 0, 0), image.pixel(2, 30));
    EXPECT_EQ(qRgb(255, 0, 0), image.pixel(3, 30));
    EXPECT_EQ(qRgb(0, 0, 255), image.pixel(5, 30));
    EXPECT_EQ(qRgb(0, 0, 255), image.pixel(30, 30));
}

TEST(RoundRect, FillRebuildsThePathAndAnEmptyContextDrawsNothing)
{
    SDRoundRect rr(RectF(0, 0, 40, 40), 5, true);
    boost::shared_ptr<SDBrush> red(new SDSolidBrush(Color(255, 255, 0, 0)));
    boost::shared_ptr<SDPen> pen(new SDPen(Color(255, 0, 0, 0), 1.0f));
    rr.Reset();
    EXPECT_EQ(0, rr.GetRawPath()->elementCount());
    // Framing with false does not bring back the path that Reset removed, whereas FillIt below
    // rebuilds it even though there is no context to draw on.
    rr.FrameIt(boost::shared_ptr<SDGraphicsContext>(), pen, false);
    EXPECT_EQ(0, rr.GetRawPath()->elementCount());
    rr.FillIt(boost::shared_ptr<SDGraphicsContext>(), red);
    EXPECT_GT(rr.GetRawPath()->elementCount(), 0);
    // Nothing is compared here; the call only has to return with an empty context.
    rr.FillAndFrameIt(boost::shared_ptr<SDGraphicsContext>(), red, red);
}
