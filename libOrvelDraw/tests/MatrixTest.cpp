/*
 * Pins down the conventions of the matrix class: element order, the order in which operations
 * reach a point, and the results for singular or missing matrices. Most checks build a matrix step
 * by step, map a point through it and compare within a small tolerance.
 */
#include <gtest/gtest.h>

#include "SDMatrix.h"

namespace {

PointF Map(SDMatrix& m, PointF p)
{
    m.TransformPoints(&p, 1);
    return p;
}

void ExpectPoint(PointF const& p, float x, float y)
{
    EXPECT_NEAR(p.X, x, 1e-4f);
    EXPECT_NEAR(p.Y, y, 1e-4f);
}

// The array starts with -9 so that an element GetElements leaves unwritten shows up. A failed
// ASSERT leaves just this helper, not the calling test. The list may hold at most six values.
void ExpectElements(SDMatrix const& m, std::initializer_list<float> expected)
{
    float e[6] = {-9, -9, -9, -9, -9, -9};
    ASSERT_EQ(m.GetElements(e, 6), S_OK);
    int i = 0;
    for (float v : expected)
        EXPECT_NEAR(e[i++], v, 1e-5f) << "element " << i - 1;
}

} // namespace

TEST(Matrix, ElementsComeBackInGdiOrder)
{
    float e[6] = {1, 2, 3, 4, 5, 6};
    SDMatrix m(e);
    ExpectElements(m, {1, 2, 3, 4, 5, 6});
    // (x, y) -> (m11 x + m21 y + dx, m12 x + m22 y + dy)
    ExpectPoint(Map(m, PointF(1, 1)), 1 + 3 + 5, 2 + 4 + 6);
    ExpectElements(SDMatrix(), {1, 0, 0, 1, 0, 0});
}

TEST(Matrix, LaterOperationsActOnPointsFirst)
{
    SDMatrix m;
    m.Translate(10, 0);
    m.Scale(2, 2);
    // (1, 1) is scaled to (2, 2) and then moved to (12, 2); the opposite order would give (22, 2).
    ExpectPoint(Map(m, PointF(1, 1)), 12, 2);

    SDMatrix r;
    r.Rotate(90); // clockwise on screen
    ExpectPoint(Map(r, PointF(1, 0)), 0, 1);
}

TEST(Matrix, MultiplyAppliesThisMatrixBeforeTheOther)
{
    SDMatrix m;
    m.Scale(2, 2);
    boost::shared_ptr<SDMatrix> t(new SDMatrix);
    t->Translate(5, 5);
    EXPECT_EQ(m.Multiply(t), S_OK);
    // Scaling first gives (2, 2), then the shift gives (7, 7); the other order would end at (12,
    // 12).
    ExpectPoint(Map(m, PointF(1, 1)), 7, 7);

    boost::shared_ptr<SDMatrix> empty;
    // An empty pointer is refused and the matrix keeps its value, as the next check shows.
    EXPECT_EQ(m.Multiply(empty), E_INVALIDARG);
    ExpectPoint(Map(m, PointF(1, 1)), 7, 7);
}

TEST(Matrix, RotateAtTurnsAboutTheCentreThenAppliesTheExistingMatrix)
{
    SDMatrix m;
    m.RotateAt(90, PointF(10, 10));
    // The offset from the centre turns from (10, 0) to (0, 10), which gives (10, 20). With the
    // translation below, 100 is added after the turn.
    ExpectPoint(Map(m, PointF(20, 10)), 10, 20);
    ExpectPoint(Map(m, PointF(10, 10)), 10, 10);

    SDMatrix shifted;
    shifted.Translate(100, 0);
    shifted.RotateAt(90, PointF(10, 10));
    ExpectPoint(Map(shifted, PointF(20, 10)), 110, 20);
}

TEST(Matrix, InverseUndoesAndSingularGivesIdentity)
{
    SDMatrix m;
    m.Translate(3, -4);
    m.Rotate(30);
    m.Scale(2, 0.5f);
    SDMatrix inv;
    EXPECT_EQ(m.GetInverse(inv), S_OK);
    ExpectPoint(Map(inv, Map(m, PointF(7, 11))), 7, 11);

    float zeros[6] = {0, 0, 0, 0, 0, 0};
    SDMatrix singular(zeros);
    boost::shared_ptr<SDMatrix> out(new SDMatrix);
    // A start other than the identity proves that GetInverse writes the result. It returns S_OK
    // for a singular matrix too, so the code does not tell a caller that no inverse exists.
    out->Translate(1, 1);
    EXPECT_EQ(singular.GetInverse(out), S_OK);
    ExpectElements(*out, {1, 0, 0, 1, 0, 0});

    boost::shared_ptr<SDMatrix> none;
    EXPECT_EQ(m.GetInverse(none), E_INVALIDARG);
}

TEST(Matrix, CopiesAreIndependentAndResetGivesIdentity)
{
    SDMatrix m;
    m.Translate(4, 5);
    boost::shared_ptr<SDMatrix> clone = m.Clone();
    SDMatrix assigned;
    assigned = m;
    // Self-assignment must leave the elements intact.
    m = m;
    m.Scale(3, 3);
    ExpectElements(*clone, {1, 0, 0, 1, 4, 5});
    ExpectElements(assigned, {1, 0, 0, 1, 4, 5});
    // The translation stays at 4, 5 because the scale acts on points before it.
    ExpectElements(m, {3, 0, 0, 3, 4, 5});
    m.Reset();
    ExpectElements(m, {1, 0, 0, 1, 0, 0});
}

TEST(Matrix, TransformPointsMapsEveryPointInPlace)
{
    SDMatrix m;
    m.Translate(1, 2);
    PointF points[3] = {PointF(0, 0), PointF(1, 1), PointF(-1, 5)};
    EXPECT_EQ(m.TransformPoints(points, 3), S_OK);
    ExpectPoint(points[0], 1, 2);
    ExpectPoint(points[1], 2, 3);
    ExpectPoint(points[2], 0, 7);
}
