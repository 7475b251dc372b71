// Detector of a triangle: the simplified stroke turns at exactly three
// well-separated corners.
#pragma once

#include "gesture.h"

class CGestureTriangle : public IShapeGesture
{
public:
    explicit CGestureTriangle(CShapeRecognizer* recognizer);
    ~CGestureTriangle() override;
    // Copies the corners found into the recognizer.
    bool Recognize(const CAtlArray<PointF>& points) override;
    void DetectCorners(const CAtlArray<PointF>& points);
    static float CalculateDistance(const PointF& a, const PointF& b);

private:
    CShapeRecognizer* m_pRecognizer;
    CAtlArray<PointF> m_arrCorners;
};
