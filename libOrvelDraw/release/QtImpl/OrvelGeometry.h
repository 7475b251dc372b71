// Plane geometry for page objects: hit tests against lines, circles, ellipses
// and polygons, intersections, rotations, nearest points and polygon shape
// tests. Page coordinates, y growing downwards; no state.
#pragma once

#include "AtlContainers.h"
#include "SDTypes.h"

class COrvelGeometry
{
public:
    // In the band of total width `width` around the segment a-b.
    static bool PointOnLine(PointF p, PointF a, PointF b, int width);
    // p relative to the ellipse's centre; the boundary counts as inside.
    static bool PointInEllipse(PointF p, float width, float height);
    static bool PointInCircle(PointF p, PointF centre, float radius);
    static bool DoesCircleTouchHorzOrVertLineSegment(PointF a, PointF b, PointF centre,
                                                     float radius);
    // On or left of a->b with y taken as growing upwards.
    static bool IsToTheLeft(PointF a, PointF b, PointF p);
    static bool PointOfLineSegmentIntersection(PointF a1, PointF a2, PointF b1, PointF b2,
                                               PointF& out);
    static bool PointOfLineIntersection(SizeF d1, PointF p1, SizeF d2, PointF p2, PointF& out);
    static bool PointOfLineIntersection(PointF a1, PointF a2, PointF b1, PointF b2,
                                        PointF& out);
    // p continues the line from a through b.
    static bool AreColinear(PointF a, PointF b, PointF p, float tolerance);
    static bool IsBetween(PointF p, PointF a, PointF b);
    static void RotatePointAroundPoint(PointF& p, PointF centre, float cos, float sin);
    static void CalculateCosAndSin(float degrees, float& cos, float& sin);
    // A positive angle turns clockwise on screen.
    static void RotatePointAroundPoint(PointF& p, PointF centre, float degrees);
    static void RotatePointsAroundPoint(CAtlArray<PointF>& points, PointF centre,
                                        float degrees);
    static PointF ConstrainPointToLineSegment(PointF p, PointF a, PointF b);
    static bool IsTinyPolygon(CAtlArray<PointF>* points, float tolerance);
    static void ReplacePolygonWithDot(CAtlArray<PointF>* points);
    static void ReplacePolygonWithEndPoints(CAtlArray<PointF>* points);
    static bool IsPolygonInline(CAtlArray<PointF>* points);
    static bool IsPolygonClockwise(CAtlArray<PointF>* points);
    static bool IsPointOnPolygonEdge(CAtlArray<PointF>* points, PointF p);
    static bool IsPointInPolygon(CAtlArray<PointF>* points, PointF p, bool includeEdge);
    // Inside the convex four-cornered polygon, whichever way its corners run.
    static bool IsInPolygon(PointF c1, PointF c2, PointF c3, PointF c4, PointF p,
                            bool includeEdge);
    // 0 no crossing; 1 s1 inside, leaving at out1; 2 entering at out1 (or
    // touching once from outside); 3 both ends inside; 4 passing through,
    // entering at out1 and leaving at out2.
    static int IntersectPolygon(PointF c1, PointF c2, PointF c3, PointF c4, PointF s1, PointF s2,
                                PointF& out1, PointF& out2);

private:
    static double OrientationSum(CAtlArray<PointF> const& points);
};
