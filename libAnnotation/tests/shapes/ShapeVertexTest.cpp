/*
 * Picks vertices by hit test and drags them, checking which moves are taken and where the outline
 * ends up. The hit test records the outline and vertex being edited and `MoveVertex` then acts on
 * that record, so a hit must come before the first move, while later moves carry on with the same
 * vertex. A refused move reports nothing; it shows only as an unchanged position.
 */
#include <gtest/gtest.h>

#include <cmath>

#include "AnnotationShape.h"
#include "OrvelGeometry.h"
#include "ShapeTestSupport.h"

namespace {

typedef CComPtr<CoAnnotationShape> ShapePtr;

// `extra` replaces the default instead of adding to it. A caller that passes its own attributes
// has to repeat `showVertex`, or its moves will have no effect.
ShapePtr Polygon(const char* d, const char* extra = "showVertex=\"1\"")
{
    CAtlStringA xml;
    xml.Format("<path d=\"%s\" stroke=\"#000000\" stroke-width=\"2\" %s/>", d, extra);
    HRESULT hr = E_FAIL;
    ShapePtr shape = MakeObject<CoAnnotationShape>(xml.GetString(), &hr);
    EXPECT_EQ(hr, S_OK) << xml.GetString();
    return shape;
}

// Clockwise from the top left: vertex 0 at (100,100), 1 at (200,100), 2 at (200,200) and 3 at
// (100,200).
const char kSquare[] = "M100.00 100.00 L200.00 100.00 L200.00 200.00 L100.00 200.00 z";

// Every vertex where it stands on the page.
std::vector<PointF> PagePoints(CoAnnotationShape* shape)
{
    // Outlines follow one another in this list, so a position in it equals the vertex index only
    // for a shape with one outline.
    std::vector<PointF> points;
    for (size_t i = 0; i < shape->GetPolygonCount(); ++i)
        for (size_t j = 0; j < shape->GetPolygonPoints(i).GetCount(); ++j)
            points.push_back(shape->GetPoint(int(i), int(j), true, false));
    return points;
}

} // namespace

TEST(ShapeVertex, HitTestPicksAVertexWithinEightUnits)
{
    ShapePtr square = Polygon(kSquare);
    // The point is 5 off on both axes, about 7.1 units from vertex 2. The miss at (109,100) is 9
    // units from vertex 0. A miss leaves the earlier pick in place.
    EXPECT_EQ(square->HitTestAnnotationAgainstVertex(PointF(205, 195)).Bits(), 0x100000u);
    EXPECT_EQ(square->GetEditPolygon(), 0);
    EXPECT_EQ(square->GetEditVertex(), 2);
    EXPECT_EQ(square->HitTestAnnotationAgainstVertex(PointF(150, 150)).Bits(), HITTEST_NOTHING);
    EXPECT_EQ(square->GetEditVertex(), 2);
    EXPECT_EQ(square->HitTestAnnotationAgainstVertex(PointF(109, 100)).Bits(), HITTEST_NOTHING);

    // With vertices of two outlines in reach, the last outline's is kept.
    ShapePtr two = Polygon("M0.00 0.00 L50.00 0.00 L25.00 40.00 M54.00 0.00 L100.00 0.00 L75.00 40.00 z");
    EXPECT_EQ(two->HitTestAnnotationAgainstVertex(PointF(52, 0)).Bits(), 0x100000u);
    EXPECT_EQ(two->GetEditPolygon(), 1);
    EXPECT_EQ(two->GetEditVertex(), 0);

    ShapePtr ellipse = MakeObject<CoAnnotationShape>("<ellipse cx=\"5\" cy=\"5\" rx=\"5\" ry=\"5\" stroke-width=\"1\"/>");
    EXPECT_EQ(ellipse->HitTestAnnotationAgainstVertex(PointF(0, 5)).Bits(), HITTEST_NOTHING);
}

TEST(ShapeVertex, MovesTooCloseToAnotherVertexOrFlatAreRefused)
{
    ShapePtr square = Polygon(kSquare, "showVertex=\"1\" shapeDivisionLabel=\"4\"");
    square->HitTestAnnotationAgainstVertex(PointF(200, 200));
    // One unit from vertex 1 is too close; three units, below, is accepted. Only the accepted move
    // clears the division label.
    square->MoveVertex(PointF(200, 101), false);
    ExpectNear(square->GetPoint(0, 2, true, false), 200.0f, 200.0f);
    EXPECT_EQ(Str(square->GetDivisionLabel()), "4");

    square->MoveVertex(PointF(200, 103), false);
    ExpectNear(square->GetPoint(0, 2, true, false), 200.0f, 103.0f);
    EXPECT_EQ(Str(square->GetDivisionLabel()), "");

    ShapePtr triangle = Polygon("M0.00 0.00 L100.00 0.00 L50.00 80.00 z");
    triangle->HitTestAnnotationAgainstVertex(PointF(50, 80));
    // This point is 50 units from the nearest vertex but on the line through the other two, so it
    // is the missing area that refuses it.
    triangle->MoveVertex(PointF(150, 0), false);
    ExpectNear(triangle->GetPoint(0, 2, true, false), 50.0f, 80.0f);
    // An outline thinner than two units is refused too.
    triangle->MoveVertex(PointF(50, 1.5f), false);
    ExpectNear(triangle->GetPoint(0, 2, true, false), 50.0f, 80.0f);
}

TEST(ShapeVertex, AVertexDraggedAcrossStaysInHandAndTheOutlineClockwise)
{
    ShapePtr rect = Polygon(kSquare, "showVertex=\"1\" shapename=\"9\"");
    ASSERT_EQ(rect->HitTestAnnotationAgainstVertex(PointF(100, 200)).Bits(), 0x100000u);
    ASSERT_EQ(rect->GetEditVertex(), 3);
    // Over to the far side: the outline would run counter-clockwise.
    rect->MoveVertex(PointF(300, 50), false);
    CAtlArray<PointF> outline;
    outline.Copy(rect->GetPolygonPoints(0));
    EXPECT_TRUE(COrvelGeometry::IsPolygonClockwise(&outline));
    // Stored the other way round, the moved vertex has a new index.
    EXPECT_EQ(rect->GetEditVertex(), 0);
    ExpectNear(rect->GetPoint(0, 0, true, false), 300.0f, 50.0f);
    rect->MoveVertex(PointF(310, 40), false);
    EXPECT_EQ(rect->GetEditVertex(), 0);
    ExpectNear(rect->GetPoint(0, 0, true, false), 310.0f, 40.0f);
    ExpectNear(BoxOf(rect), 100.0f, 40.0f, 210.0f, 160.0f);
    // A regular polygon with a moved vertex is still of its kind.
    EXPECT_EQ(rect->GetShapeName(), SHAPENAME_REGULARPOLYGON);
}

TEST(ShapeVertex, OnARotatedShapeOnlyTheDraggedVertexMoves)
{
    ShapePtr square = Polygon(kSquare, "showVertex=\"1\" transform=\"rotate(30.00,150.00,150.00)\"");
    const std::vector<PointF> before = PagePoints(square);
    ASSERT_EQ(square->HitTestAnnotationAgainstVertex(before[1]).Bits(), 0x100000u);
    ASSERT_EQ(square->GetEditVertex(), 1);
    const PointF target(before[1].X + 30.0f, before[1].Y - 20.0f);
    square->MoveVertex(target, false);
    const std::vector<PointF> after = PagePoints(square);
    ASSERT_EQ(after.size(), 4u);
    // The index is asked for after the move, as a move can renumber the vertices. The tolerance
    // leaves room for rounding in the rotation.
    ExpectNear(after[size_t(square->GetEditVertex())], target.X, target.Y, 1e-2f);
    for (size_t i : {0u, 2u, 3u})
        ExpectNear(after[i], before[i].X, before[i].Y, 1e-2f);
    EXPECT_FLOAT_EQ(square->get_Rotation(), 30.0f);
}

TEST(ShapeVertex, NothingMovesWhileTheVertexDisplayIsOff)
{
    ShapePtr square = Polygon(kSquare, "");
    // The pick itself still succeeds with the display off; only the move is ignored.
    ASSERT_EQ(square->HitTestAnnotationAgainstVertex(PointF(200, 200)).Bits(), 0x100000u);
    square->MoveVertex(PointF(250, 250), false);
    ExpectNear(square->GetPoint(0, 2, true, false), 200.0f, 200.0f);
    ExpectNear(BoxOf(square), 100.0f, 100.0f, 100.0f, 100.0f);
}
