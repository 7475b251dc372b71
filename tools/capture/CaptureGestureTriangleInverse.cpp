/*
 * Tells an inverted triangle by three extreme points of a stroke, and uses that test as a second
 * opinion when the main recogniser finds only an unnamed closed shape.
 */
#include "CaptureGestureTriangleInverse.h"

namespace capture {

CGestureTriangleInverse::CGestureTriangleInverse(CShapeRecognizer* recognizer) : m_pRecognizer(recognizer) {}

CGestureTriangleInverse::~CGestureTriangleInverse() {}

bool CGestureTriangleInverse::Recognize(const CAtlArray<PointF>& points)
{
    if (points.GetCount() < 2)
        return false;
    PointF left = points[0], right = points[0], lowest = points[0];
    for (size_t i = 1; i < points.GetCount(); ++i) {
        const PointF& p = points[i];
        if (p.X < left.X)
            left = p;
        if (p.X > right.X)
            right = p;
        if (p.Y > lowest.Y)
            lowest = p;
    }
    // The limits suit points within 0 to 1 with Y growing downwards: corners (0,0), (1,0), (0.5,1)
    // pass, while an upright triangle (0,1), (1,1), (0.5,0) has its lowest point at X 0 or 1 and
    // fails.
    return lowest.X > 0.3f && lowest.X < 0.7f && left.Y < 0.5f && right.Y < 0.5f;
}

unsigned RecognizeShape(CShapeRecognizer& recognizer)
{
    const unsigned code = recognizer.Recognize();
    // The main recogniser answers "another closed shape" only for a closed
    // stroke none of its closed-shape detectors claimed.
    if (code == SHAPE_RECOGNIZED_OTHER_CLOSED && CGestureTriangleInverse(&recognizer).Recognize(recognizer.ReturnShape()))
        return kShapeInvertedTriangle;
    return code;
}

} // namespace capture
