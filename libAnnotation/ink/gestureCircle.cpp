#include "gestureCircle.h"

#include <cmath>

CGestureCircle::CGestureCircle(CShapeRecognizer* recognizer) : m_pRecognizer(recognizer) {}

bool CGestureCircle::Recognize(const CAtlArray<PointF>& points)
{
    return RadiusTest(points);
}

bool CGestureCircle::RadiusTest(const CAtlArray<PointF>& points)
{
    const PointF centre(0.5f, 0.5f);
    for (size_t i = 0; i < points.GetCount(); ++i) {
        if (std::fabs(CShapeRecognizer::Distance(points[i], centre) - 0.5f) > 0.15f)
            return false;
    }
    return true;
}
