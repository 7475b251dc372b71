// Detector of a circle or ellipse: every point keeps near the unit
// square's inscribed circle.
#pragma once

#include "gesture.h"

class CGestureCircle : public IShapeGesture
{
public:
    explicit CGestureCircle(CShapeRecognizer* recognizer);
    bool Recognize(const CAtlArray<PointF>& points) override;
    static bool RadiusTest(const CAtlArray<PointF>& points);

private:
    [[maybe_unused]] CShapeRecognizer* m_pRecognizer;
};
