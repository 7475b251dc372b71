// Detectors of open arcs: bulging upwards (convex), downwards (concave), to
// the left and to the right. The side arcs must be drawn from top to bottom.
#pragma once

#include "gesture.h"

// Indices of the extreme points of a stroke; on equal values the earliest
// point keeps the index.
struct ArcExtremes {
    size_t left;
    size_t right;
    size_t top;
    size_t bottom;
};
ArcExtremes FindArcExtremes(const CAtlArray<PointF>& points);

class CGestureArcConvex : public IShapeGesture
{
public:
    explicit CGestureArcConvex(CShapeRecognizer* recognizer);
    bool Recognize(const CAtlArray<PointF>& points) override;

private:
    [[maybe_unused]] CShapeRecognizer* m_pRecognizer;
};

class CGestureArcConcave : public IShapeGesture
{
public:
    explicit CGestureArcConcave(CShapeRecognizer* recognizer);
    bool Recognize(const CAtlArray<PointF>& points) override;

private:
    [[maybe_unused]] CShapeRecognizer* m_pRecognizer;
};

class CGestureArcLeft : public IShapeGesture
{
public:
    explicit CGestureArcLeft(CShapeRecognizer* recognizer);
    bool Recognize(const CAtlArray<PointF>& points) override;

private:
    [[maybe_unused]] CShapeRecognizer* m_pRecognizer;
};

class CGestureArcRight : public IShapeGesture
{
public:
    explicit CGestureArcRight(CShapeRecognizer* recognizer);
    bool Recognize(const CAtlArray<PointF>& points) override;

private:
    [[maybe_unused]] CShapeRecognizer* m_pRecognizer;
};
