// The small geometry values of shapes: one polygon outline, the arc or sector
// of an ellipse, the angle at a vertex and a side with the labels they draw,
// the hit area of a side-length label, and the transform that turns text
// upright about its centre.
#pragma once

#include <boost/shared_ptr.hpp>

#include "AtlContainers.h"
#include "AtlString.h"
#include "ComPtr.h"
#include "SDTypes.h"

class IAnnotation4Graph2D;
class SDGraphicsContext;

// One outline of a shape: its vertices in the shape's stored frame, without
// a repeated closing point.
class CMyPolygon
{
public:
    CMyPolygon() {}
    explicit CMyPolygon(const CAtlArray<PointF>& points) { m_points.Copy(points); }

    // Drops each point equal to the one before it (within 0.0001); of three
    // equal points in a row one repeat stays. Then a last point equal to
    // the first goes.
    void RemoveDuplicates();

    CAtlArray<PointF> m_points;
    // Kept empty; released with the outline.
    CAtlArray<PointF> m_spare;
};

// The arc or sector of an ellipse. Angles are degrees from +x, growing
// clockwise on the screen, and pick points by their direction from the
// centre.
class CPie
{
public:
    CPie(RectF ellipse, float start, float sweep);

    PointF getEllipseCenter() const;
    PointF getPointOnEllipse(float angle) const;
    void generatePieBoundingRectangle();
    void offsetPie(float dx, float dy);
    // Scales the ellipse so that the bounding rectangle takes r's width and
    // moves it onto r's top-left corner.
    void updatePieWithConstrain(RectF r);
    // 2 on the body, 8 inside the hollow of an outline (with bInside), 1 no hit.
    unsigned long long hitTestBody(PointF point, bool bInside, float tolerance, bool bRadii) const;
    // New angles; the derived points and the bounding rectangle follow.
    void SetAngles(float start, float sweep);

    RectF m_rcEllipse;
    float m_fStartAngle;
    float m_fSweepAngle;
    float m_fRatio;
    PointF m_ptCenter;
    PointF m_ptStart;
    PointF m_ptEnd;
    RectF m_rcBounds;
};

// The angle at vertex O between the arms towards A (the previous vertex) and
// B (the next one).
class CMyAngle
{
public:
    CMyAngle(PointF a, PointF o, PointF b);

    void calculateVectorsAOandBO();
    void calculateInteriorAngle();
    void calculateStartAngleAndSweepAngleForArc();
    // In the graph's own coordinates when there is a graph.
    float getInteriorAngle(const CComPtr<IAnnotation4Graph2D>& graph) const;

    // The arc or right-angle mark; nothing when w + 30 exceeds the smaller
    // side of the box.
    void showAngleArc(const boost::shared_ptr<SDGraphicsContext>& gc, float w, RectF box) const;
    // The value in degrees, upright on the page.
    void showAngleMeasurement(const boost::shared_ptr<SDGraphicsContext>& gc, float rot, bool mirX, bool mirY,
                              float w, RectF box, const CComPtr<IAnnotation4Graph2D>& graph) const;
    // The vertex's graph coordinates outside the polygon.
    void showGraphPoint(const boost::shared_ptr<SDGraphicsContext>& gc, float rot, bool mirX, bool mirY, float w,
                        RectF box, const CComPtr<IAnnotation4Graph2D>& graph, bool bWithAngles) const;

    // The text of the angle value.
    CAtlString MeasurementText(const CComPtr<IAnnotation4Graph2D>& graph) const;
    // The anchor of a label at distance r on the bisector turned by the angle.
    PointF LabelAnchor(float r, float turn) const;
    bool IsRightAngle() const;

    PointF m_ptA;
    PointF m_ptO;
    PointF m_ptB;
    PointF m_vAO;
    PointF m_vBO;
    float m_fInteriorAngle;
    float m_fStartAngle;
    float m_fSweepAngle;
};

// One side of a polygon.
class CLine
{
public:
    CLine(PointF a, PointF b);

    float calculateSideLength(IAnnotation4Graph2D* graph) const;
    PointF getLineMidPoint() const;
    PointF getTextCenter(float k) const;
    // The label anchor: the text centre turned a quarter about the midpoint.
    PointF LabelAnchor(float k) const;
    // The length label in green, upright on the page.
    void showLineLength(const boost::shared_ptr<SDGraphicsContext>& gc, float rot, bool mirX, bool mirY,
                        IAnnotation4Graph2D* graph, float k);

    PointF m_ptA;
    PointF m_ptB;
    float m_fLength;
};

// The hit area of one side-length label.
struct SideLengthHighLight
{
    SideLengthHighLight() : m_fSideLength(0.0f) {}

    RectF m_rcLabel;
    PointF m_ptLabelCentre;
    PointF m_ptSideMid;
    CAtlString m_strLength;
    float m_fSideLength;
};

// The text of a side length at the scale: one decimal, cut after the
// locale's decimal separator.
CAtlString SideLengthText(float length, float scale);

// Mirrors about c (for each flag), turns by the angle and scales about c, so
// that text drawn at c reads upright. Callers save and restore the transform.
void TransformGraphicsOnTextCenter(const boost::shared_ptr<SDGraphicsContext>& gc, PointF c, float angle,
                                   bool mirX, bool mirY, float sx, float sy);
