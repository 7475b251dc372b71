// Principal-component analysis of point sets in the plane.
#pragma once

#include "GSPoint2.h"

#include <vector>

// A 2-by-2 matrix of floats.
struct Matrix2D
{
    float m00 = 0.0f;
    float m01 = 0.0f;
    float m10 = 0.0f;
    float m11 = 0.0f;
};

class PCA
{
public:
    // The points expressed in the principal axes of `m` (the larger
    // eigenvalue's axis first), centred on the points' mean, in input order.
    static std::vector<CGSVector2> GetTransformedPoints(const std::vector<CGSVector2>& points, Matrix2D m);
};
