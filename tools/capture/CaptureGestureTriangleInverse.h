// Detector of a triangle standing on its tip, the shape the capture tool's
// recogniser adds to the main program's ones.
#pragma once

#include "gesture.h"

namespace capture {

// The inverted-triangle shape code; the main recogniser never answers it.
const unsigned kShapeInvertedTriangle = 6;

class CGestureTriangleInverse : public IShapeGesture
{
public:
    explicit CGestureTriangleInverse(CShapeRecognizer* recognizer);
    ~CGestureTriangleInverse() override;
    // On unit points (y downwards): the lowest point lies strictly between
    // 0.3 and 0.7 across, the leftmost and rightmost points in the upper half.
    bool Recognize(const CAtlArray<PointF>& points) override;

private:
    [[maybe_unused]] CShapeRecognizer* m_pRecognizer;
};

// The recogniser's answer with the inverted triangle asked of a closed
// stroke after the circle, square and upright triangle, before it falls
// back to another closed shape.
unsigned RecognizeShape(CShapeRecognizer& recognizer);

} // namespace capture
