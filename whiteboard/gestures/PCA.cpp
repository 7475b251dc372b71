/*
 * Projects a point set onto the eigenvectors of a 2-by-2 matrix that the caller supplies.
 * GetTransformedPoints finds the mean, solves for the two eigenvalues, has Eigenvector turn each
 * into an axis, and projects every centred point on both.
 */
#include "PCA.h"

#include <cmath>

namespace {

// Below this an off-diagonal entry counts as zero.
const float kOffDiagonalEpsilon = 2e-11f;

// Solves (m - lambda I)e = 0 from a row with a usable off-diagonal entry. With 2 on the diagonal,
// 1 off it and lambda 3, e is (3 - 2, 1), scaled to about (0.707, 0.707). A diagonal matrix offers
// no such row and takes diagonalAxis.
CGSVector2 Eigenvector(const Matrix2D& m, float lambda, const CGSVector2& diagonalAxis)
{
    CGSVector2 e;
    if (std::fabs(m.m10) > kOffDiagonalEpsilon)
        e = CGSVector2(lambda - m.m11, m.m10);
    else if (std::fabs(m.m01) > kOffDiagonalEpsilon)
        e = CGSVector2(m.m01, lambda - m.m00);
    else
        e = diagonalAxis;
    const float length = GSLength(e);
    if (length > 0.0001f)
        e = CGSVector2(e.x / length, e.y / length);
    return e;
}

} // namespace

std::vector<CGSVector2> PCA::GetTransformedPoints(const std::vector<CGSVector2>& points, Matrix2D m)
{
    std::vector<CGSVector2> result;
    if (points.empty())
        return result;
    float sumX = 0.0f, sumY = 0.0f;
    for (const CGSVector2& p : points) {
        sumX += p.x;
        sumY += p.y;
    }
    // Cannot be zero, because an empty set has already returned.
    const float count = static_cast<float>(points.size());
    const float meanX = sumX / count, meanY = sumY / count;

    const float t = m.m00 + m.m11;
    const float det = m.m00 * m.m11 - m.m10 * m.m01;
    // A symmetric matrix has real eigenvalues; rounding must not make the
    // root of a tiny negative number.
    float discriminant = t * t / 4.0f - det;
    if (discriminant < 0.0f)
        discriminant = 0.0f;
    const float root = std::sqrt(discriminant);
    const CGSVector2 e1 = Eigenvector(m, t / 2.0f + root, CGSVector2(1.0f, 0.0f));
    const CGSVector2 e2 = Eigenvector(m, t / 2.0f - root, CGSVector2(0.0f, 1.0f));

    result.reserve(points.size());
    for (const CGSVector2& p : points) {
        const float qx = p.x - meanX, qy = p.y - meanY;
        result.emplace_back(qx * e1.x + qy * e1.y, qx * e2.x + qy * e2.y);
    }
    return result;
}
