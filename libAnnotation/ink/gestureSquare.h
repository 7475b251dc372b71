// Detector of a square or rectangle: the stroke keeps to the border of the
// unit square and never enters its inner box.
#pragma once

#include "gesture.h"

class CGestureSquare : public IShapeGesture
{
public:
    explicit CGestureSquare(CShapeRecognizer* recognizer);
    bool Recognize(const CAtlArray<PointF>& points) override;
    static bool ShrinkTest(const CAtlArray<PointF>& points);

private:
    [[maybe_unused]] CShapeRecognizer* m_pRecognizer;
};
