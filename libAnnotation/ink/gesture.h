// Classifies one hand-drawn stroke as a basic shape (circle, square,
// triangle, line, arc or another closed shape). The recognizer trims an
// overshooting end, measures the stroke and scales it into the unit square;
// one detector per shape then tests the scaled points.
#pragma once

#include "AtlContainers.h"
#include "PenPointF.h"
#include "SDTypes.h"

class CGestureTriangle;

// Results of CShapeRecognizer::Recognize.
enum SHAPE_RECOGNITION_RESULT : unsigned {
    SHAPE_RECOGNIZED_NOTHING = 0,
    SHAPE_RECOGNIZED_CIRCLE = 1,
    SHAPE_RECOGNIZED_SQUARE = 2,
    SHAPE_RECOGNIZED_LINE = 3,
    SHAPE_RECOGNIZED_OTHER_CLOSED = 4,
    SHAPE_RECOGNIZED_TRIANGLE = 5,
    SHAPE_RECOGNIZED_ARC_CONVEX = 7,
    SHAPE_RECOGNIZED_ARC_CONCAVE = 8,
    SHAPE_RECOGNIZED_ARC_RIGHT = 9,
    SHAPE_RECOGNIZED_ARC_LEFT = 10
};

class CShapeRecognizer
{
public:
    explicit CShapeRecognizer(const CAtlArray<tagPenPointF>& points);
    ~CShapeRecognizer();
    CShapeRecognizer(const CShapeRecognizer&) = delete;
    CShapeRecognizer& operator=(const CShapeRecognizer&) = delete;

    unsigned Recognize();

    // The bounding rectangle of the trimmed stroke in page units.
    RectF GetRawSize() const;
    // The trimmed stroke in unit coordinates.
    const CAtlArray<PointF>& ReturnShape() const;
    // The corners of the last triangle test, unit coordinates; three after a
    // Recognize that answered a triangle.
    const CAtlArray<PointF>& GetCorners() const;

    bool IsEnclosed() const;
    bool IsMinuscule() const;
    RectF CalculateSize() const;
    static float Distance(const PointF& a, const PointF& b);

private:
    friend class CGestureTriangle;

    void Close();
    void Unitize();

    CAtlArray<PointF> m_arrCorners;
    CAtlArray<PointF> m_arrShape;
    RectF m_rcRaw;
};

// The test for one shape over the recognizer's unit points.
class IShapeGesture
{
public:
    virtual ~IShapeGesture() {}
    virtual bool Recognize(const CAtlArray<PointF>& points) = 0;
};
