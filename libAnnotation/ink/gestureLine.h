// Detector of a straight line: every point keeps near one diagonal of the
// unit square, chosen by where the stroke starts.
#pragma once

#include "gesture.h"

class CGestureLine : public IShapeGesture
{
public:
    explicit CGestureLine(CShapeRecognizer* recognizer);
    bool Recognize(const CAtlArray<PointF>& points) override;
    static bool LineTest(const CAtlArray<PointF>& points);

private:
    [[maybe_unused]] CShapeRecognizer* m_pRecognizer;
};
