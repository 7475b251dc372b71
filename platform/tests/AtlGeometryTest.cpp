/*
 * Checks rounding division, the free rectangle functions and the point, size and rectangle classes
 * built on the same plain structures. Rectangles are half-open: left and top belong to them, right
 * and bottom do not, and the overlap and hit tests depend on that. Output rectangles are filled
 * with other numbers before several calls, so the tests can tell a result written as zeros from
 * one left untouched. Later checks in a test often continue with the rectangle an earlier step
 * changed, so the order of the statements matters.
 */
#include "AtlGeometry.h"

#include <gtest/gtest.h>

namespace {

::testing::AssertionResult Is(const RECT& r, int l, int t, int rt, int b)
{
    // Returning an AssertionResult instead of bool lets a failed check print the four actual
    // edges.
    if (r.left == l && r.top == t && r.right == rt && r.bottom == b)
        return ::testing::AssertionSuccess();
    return ::testing::AssertionFailure() << "(" << r.left << ", " << r.top << ", " << r.right
                                         << ", " << r.bottom << ")";
}

} // namespace

TEST(MulDivTest, RoundsHalfAwayFromZeroAndReportsOverflow)
{
    // Halves move away from zero: 7 * 5 / -2 is -17.5 and gives -18. A zero divisor or a result
    // that does not fit gives -1, and so does the smallest int, even when divided by 1.
    struct Case {
        int a, b, c, expected;
    } cases[] = {
        {1, 1, 2, 1},
        {-1, 1, 2, -1},
        {1, -1, 2, -1},
        {-1, -1, 2, 1},
        {5, 3, 0, -1},
        {7, 5, -2, -18},
        {-7, 5, -2, 18},
        {2147483647, 2, 1, -1},
        {-2147483647, 1, 1, -2147483647},
        {-2147483647 - 1, 1, 1, -1},
        {2147483647, 2147483647, 2147483647, 2147483647},
        {10, 3, 4, 8}, // 7.5 rounds to 8
        {100, 1, 3, 33},
    };
    // -1 is also a proper quotient, as the second row shows, so a caller cannot recognise failure
    // from it alone. The product needs more than 32 bits, as the row with three equal maxima
    // requires.
    for (const Case& c : cases)
        EXPECT_EQ(MulDiv(c.a, c.b, c.c), c.expected) << c.a << " * " << c.b << " / " << c.c;
}

TEST(RectFunctions, IntersectNeedsRealOverlap)
{
    RECT a = {0, 0, 10, 10};
    RECT touching = {10, 0, 20, 10};
    RECT out = {1, 2, 3, 4};
    // The two share only the edge x = 10, which belongs to the second rectangle alone, so nothing
    // overlaps and the output is zeroed.
    EXPECT_FALSE(IntersectRect(&out, &a, &touching));
    EXPECT_TRUE(Is(out, 0, 0, 0, 0));

    RECT overlap = {5, -5, 15, 5};
    EXPECT_TRUE(IntersectRect(&out, &a, &overlap));
    EXPECT_TRUE(Is(out, 5, 0, 10, 5));

    RECT empty = {3, 3, 3, 8};
    out = {1, 2, 3, 4};
    EXPECT_FALSE(IntersectRect(&out, &a, &empty));
    EXPECT_TRUE(Is(out, 0, 0, 0, 0));

    out = {1, 2, 3, 4};
    // A null input leaves the output as it was, unlike inputs that merely do not overlap.
    EXPECT_FALSE(IntersectRect(&out, &a, nullptr));
    EXPECT_TRUE(Is(out, 1, 2, 3, 4));

    // The result may be one of the inputs.
    EXPECT_TRUE(IntersectRect(&a, &a, &overlap));
    EXPECT_TRUE(Is(a, 5, 0, 10, 5));
}

TEST(RectFunctions, UnionSkipsEmptyInputs)
{
    RECT empty = {5, 5, 5, 9};
    RECT small = {1, 1, 2, 2};
    RECT out = {7, 7, 7, 7};
    EXPECT_TRUE(UnionRect(&out, &empty, &small));
    EXPECT_TRUE(Is(out, 1, 1, 2, 2));
    EXPECT_TRUE(UnionRect(&out, &small, &empty));
    EXPECT_TRUE(Is(out, 1, 1, 2, 2));
    // With nothing to join, the output is zeroed and the result is false.
    EXPECT_FALSE(UnionRect(&out, &empty, &empty));
    EXPECT_TRUE(Is(out, 0, 0, 0, 0));
    RECT far = {-3, 4, 0, 9};
    // The output is also an input, so the edges must be worked out from the old values: left
    // min(1, -3), top min(1, 4), right max(2, 0), bottom max(2, 9).
    EXPECT_TRUE(UnionRect(&small, &small, &far));
    EXPECT_TRUE(Is(small, -3, 1, 2, 9));
}

TEST(RectFunctions, SubtractCutsOnlyWholeStrips)
{
    struct Case {
        RECT b;
        BOOL result;
        RECT expected;
    } cases[] = {
        {{0, 0, 5, 10}, TRUE, {5, 0, 10, 10}},    // left strip
        {{5, -1, 12, 11}, TRUE, {0, 0, 5, 10}},   // right strip
        {{-2, 0, 12, 3}, TRUE, {0, 3, 10, 10}},   // top strip
        {{0, 6, 10, 10}, TRUE, {0, 0, 10, 6}},    // bottom strip
        {{2, 2, 4, 4}, TRUE, {0, 0, 10, 10}},     // hole: unchanged
        {{20, 20, 30, 30}, TRUE, {0, 0, 10, 10}}, // apart
        {{-1, -1, 11, 11}, FALSE, {0, 0, 0, 0}},  // covers everything
    };
    // A cut is made only if b spans the full height or width, since the rest must still be one
    // rectangle. FALSE means that nothing remains, not that nothing was cut.
    for (const Case& c : cases) {
        RECT a = {0, 0, 10, 10};
        RECT out = {9, 9, 9, 9};
        EXPECT_EQ(SubtractRect(&out, &a, &c.b), c.result);
        EXPECT_TRUE(Is(out, c.expected.left, c.expected.top, c.expected.right, c.expected.bottom))
            << c.b.left << "," << c.b.top << "," << c.b.right << "," << c.b.bottom;
    }
    RECT empty = {0, 0, 0, 5};
    RECT b = {0, 0, 1, 1};
    RECT out = {1, 1, 1, 1};
    EXPECT_FALSE(SubtractRect(&out, &empty, &b));
    EXPECT_TRUE(Is(out, 0, 0, 0, 0));
    EXPECT_FALSE(SubtractRect(nullptr, &b, &b));
}

TEST(RectFunctions, PointsAndNullArguments)
{
    RECT r = {0, 0, 10, 10};
    EXPECT_FALSE(PtInRect(&r, POINT{10, 5}));
    EXPECT_FALSE(PtInRect(&r, POINT{5, 10}));
    EXPECT_TRUE(PtInRect(&r, POINT{0, 0}));
    EXPECT_TRUE(PtInRect(&r, POINT{9, 9}));
    EXPECT_FALSE(PtInRect(nullptr, POINT{0, 0}));

    EXPECT_TRUE(IsRectEmpty(nullptr));
    EXPECT_FALSE(SetRect(nullptr, 1, 2, 3, 4));
    EXPECT_FALSE(SetRectEmpty(nullptr));
    EXPECT_FALSE(CopyRect(nullptr, &r));
    EXPECT_FALSE(CopyRect(&r, nullptr));
    EXPECT_FALSE(EqualRect(&r, nullptr));
    EXPECT_FALSE(OffsetRect(nullptr, 1, 1));
    EXPECT_FALSE(InflateRect(nullptr, 1, 1));
    // The refused calls above must not have touched r, whose values the next steps build on.
    EXPECT_TRUE(Is(r, 0, 0, 10, 10));

    EXPECT_TRUE(InflateRect(&r, 2, -1));
    // Positive amounts push the edges outward and negative ones pull them in: x grows by 2 on both
    // sides, y shrinks by 1.
    EXPECT_TRUE(Is(r, -2, 1, 12, 9));
    EXPECT_TRUE(OffsetRect(&r, 2, -1));
    EXPECT_TRUE(Is(r, 0, 0, 14, 8));
}

TEST(PointAndSize, PackedValuesAndArithmetic)
{
    // The low word is x and the high word is y, each read as a signed 16-bit number, so 0xFFFF
    // becomes -1.
    CPoint p(DWORD(0xFFFF0001u));
    EXPECT_EQ(p.x, 1);
    EXPECT_EQ(p.y, -1);
    CSize s(DWORD(0x0002FFFEu));
    EXPECT_EQ(s.cx, -2);
    EXPECT_EQ(s.cy, 2);

    CPoint a(3, 4);
    CPoint b(1, 1);
    CSize d = a - b;
    EXPECT_EQ(d, CSize(2, 3));
    EXPECT_EQ(a + CSize(1, 1), CPoint(4, 5));
    EXPECT_EQ(a - CSize(1, 1), CPoint(2, 3));
    EXPECT_EQ(a + b, CPoint(4, 5));
    EXPECT_EQ(-a, CPoint(-3, -4));
    EXPECT_EQ(CSize(1, 2) + CPoint(3, 3), CPoint(4, 5));
    EXPECT_EQ(CSize(1, 2) - CPoint(3, 3), CPoint(-2, -1));
    EXPECT_EQ(-CSize(1, 2), CSize(-1, -2));
    a += CSize(1, 0);
    a -= CPoint(0, 1);
    EXPECT_EQ(a, CPoint(4, 3));

    CRect r(0, 0, 10, 10);
    // Adding a rectangle pointer to a point yields the rectangle moved by that point; subtracting
    // moves it the other way.
    EXPECT_EQ(a + &r, CRect(4, 3, 14, 13));
    EXPECT_EQ(a - &r, CRect(-4, -3, 6, 7));
    EXPECT_EQ(CSize(1, 1) + &r, CRect(1, 1, 11, 11));
}

TEST(CRectMembers, ShapeQueriesAndMoves)
{
    CRect r(-3, -3, 0, 0);
    // The middle is -1.5 and is cut toward zero to -1; an arithmetic right shift would give -2.
    EXPECT_EQ(r.CenterPoint(), CPoint(-1, -1));
    EXPECT_EQ(r.Width(), 3);
    EXPECT_EQ(r.Size(), CSize(3, 3));
    // TopLeft and BottomRight return references into the rectangle, so writing through them moves
    // its edges.
    r.TopLeft() = CPoint(-5, -6);
    r.BottomRight().Offset(1, 1);
    EXPECT_TRUE(Is(r, -5, -6, 1, 1));

    CRect flipped(10, 20, 0, 5);
    EXPECT_TRUE(flipped.IsRectEmpty());
    flipped.NormalizeRect();
    EXPECT_TRUE(Is(flipped, 0, 5, 10, 20));
    // Moving keeps the size, 10 by 15, so right and bottom follow the new corner.
    flipped.MoveToXY(100, 200);
    EXPECT_TRUE(Is(flipped, 100, 200, 110, 215));
    CRect::SwapLeftRight(&flipped);
    EXPECT_TRUE(Is(flipped, 110, 200, 100, 215));

    EXPECT_TRUE(CRect(0, 0, 0, 0).IsRectNull());
    // Null means that all four edges are 0. This rectangle has no width and so is empty, but it is
    // not null.
    EXPECT_FALSE(CRect(0, 0, 0, 1).IsRectNull());
    EXPECT_EQ(CRect(CPoint(1, 2), CSize(3, 4)), CRect(1, 2, 4, 6));
    EXPECT_EQ(CRect(CPoint(1, 2), CPoint(3, 4)), CRect(1, 2, 3, 4));
    RECT raw = {1, 2, 3, 4};
    EXPECT_EQ(CRect(&raw), CRect(raw));
}

TEST(CRectMembers, InflateDeflateAndOperators)
{
    CRect r(10, 10, 20, 20);
    r.InflateRect(1, 2);
    EXPECT_TRUE(Is(r, 9, 8, 21, 22));
    r.DeflateRect(CSize(1, 2));
    EXPECT_TRUE(Is(r, 10, 10, 20, 20));
    r.InflateRect(1, 2, 3, 4);
    EXPECT_TRUE(Is(r, 9, 8, 23, 24));
    RECT amounts = {1, 2, 3, 4};
    r.DeflateRect(&amounts);
    EXPECT_TRUE(Is(r, 10, 10, 20, 20));
    // With a rectangle pointer += inflates, edge by edge; with a point or size it moves the whole
    // rectangle.
    r += &amounts;
    EXPECT_TRUE(Is(r, 9, 8, 23, 24));
    r -= &amounts;
    r += CPoint(5, 5);
    EXPECT_TRUE(Is(r, 15, 15, 25, 25));
    EXPECT_EQ(r - CSize(5, 5), CRect(10, 10, 20, 20));

    CRect other(20, 0, 40, 18);
    EXPECT_EQ(r & other, CRect(20, 15, 25, 18));
    EXPECT_EQ(r | other, CRect(15, 0, 40, 25));
    CRect both = r;
    both &= CRect(100, 100, 101, 101);
    EXPECT_TRUE(both.IsRectNull());
    // The null rectangle adds nothing to a union, so the result is the other operand.
    both |= other;
    EXPECT_EQ(both, other);

    // Each edge is scaled and rounded on its own: 1.5 to 2, -1.5 to -2, 4.5 to 5 and 7.5 to 8.
    EXPECT_EQ(CRect(1, -1, 3, 5).MulDiv(3, 2), CRect(2, -2, 5, 8));
}
