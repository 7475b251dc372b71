/*
 * Pins down the value conversions between the drawing types and their Qt counterparts, and the
 * small vector helpers used for line caps. Colours are compared as packed ARGB numbers, so a lost
 * or swapped channel shows up as a different value. Point arrays are pre-filled with marker values
 * to reveal writes outside the requested count. The cap geometry tests fix direction and length,
 * including the zero vector, which yields no usable result.
 */
#include <cmath>

#include <gtest/gtest.h>

#include "SDCapGeometry.h"
#include "SDTypeConversion.h"

TEST(TypeConversion, ColorRoundTripKeepsEveryChannelIncludingZeroAlpha)
{
    // 0x00FF1493 is the telling case: it is fully transparent yet must keep its red, green and
    // blue, which a premultiplied colour would lose.
    uint32_t const values[] = {0x00000000u, 0xFFFFFFFFu, 0xFFFF1493u, 0x00FF1493u,
                               0x80010203u, 0x7FFEFDFCu, 0x01000000u};
    for (uint32_t value : values) {
        Color const color(value);
        QColor const qcolor = ConvertColorToQColor(color);
        EXPECT_EQ(ConvertQColorToColor(qcolor).GetValue(), value) << std::hex << value;
    }
}

TEST(TypeConversion, ColorChannelsLandInTheirQtComponents)
{
    // Four different channel values make any swap visible; equal ones would hide it.
    QColor const q = ConvertColorToQColor(Color(0x80, 0x11, 0x22, 0x33));
    EXPECT_EQ(q.alpha(), 0x80);
    EXPECT_EQ(q.red(), 0x11);
    EXPECT_EQ(q.green(), 0x22);
    EXPECT_EQ(q.blue(), 0x33);
    EXPECT_EQ(Color(0x80, 0x11, 0x22, 0x33).GetValue(), 0x80112233u);
    // QColor takes red, green, blue, alpha, so the last argument, 4, ends up in the top byte.
    EXPECT_EQ(ConvertQColorToColor(QColor(1, 2, 3, 4)).GetValue(), 0x04010203u);
}

TEST(TypeConversion, PointArraysCopyAndReportTheirCount)
{
    PointF const in[] = {PointF(1.5f, -2.25f), PointF(1e6f, 0.1f)};
    // The third slot stays at 7 to show that a count of 2 writes two points only.
    QPointF out[3] = {QPointF(7, 7), QPointF(7, 7), QPointF(7, 7)};
    EXPECT_EQ(ConvertPointFtoQPointF(in, 2, out), 2);
    EXPECT_EQ(out[0], QPointF(1.5, -2.25));
    // 0.1f widened to double is not 0.1, so the expected value is widened the same way.
    EXPECT_DOUBLE_EQ(out[1].y(), double(0.1f));
    EXPECT_EQ(out[2], QPointF(7, 7));

    PointF back[2];
    EXPECT_EQ(ConvertQPointFtoPointF(out, 2, back), 2);
    EXPECT_EQ(back[1].X, 1e6f);
    EXPECT_EQ(back[1].Y, 0.1f);
}

TEST(TypeConversion, NonPositiveCountWritesNothing)
{
    PointF const in[] = {PointF(1, 2)};
    QPointF out[1] = {QPointF(9, 9)};
    EXPECT_EQ(ConvertPointFtoQPointF(in, 0, out), 0);
    // A negative count is reported as 0 points written, not handed back as -3.
    EXPECT_EQ(ConvertPointFtoQPointF(in, -3, out), 0);
    EXPECT_EQ(out[0], QPointF(9, 9));
    PointF back[1] = {PointF(9, 9)};
    EXPECT_EQ(ConvertQPointFtoPointF(out, 0, back), 0);
    EXPECT_EQ(back[0].X, 9.0f);
}

TEST(TypeConversion, LineCapsMapToQtCapsAndAnchorsGiveFlat)
{
    struct Case {
        int cap;
        Qt::PenCapStyle expected;
    } const cases[] = {
        {0, Qt::FlatCap},  {1, Qt::SquareCap}, {2, Qt::RoundCap}, {17, Qt::FlatCap},
        {18, Qt::FlatCap}, {19, Qt::FlatCap},  {20, Qt::FlatCap}, {-1, Qt::FlatCap},
    };
    for (Case const& c : cases)
        EXPECT_EQ(ConverteSDLineCaptoQtPenCapStyle(eSDLineCap(c.cap)), c.expected) << c.cap;
}

TEST(CapGeometry, PerpendicularVectorIsUnitAndNeverPointsLeft)
{
    EXPECT_EQ(perpendicularVector(QPointF(5, 0)), QPointF(0, 1));
    // An almost level vector is expected to give the same answer as a level one.
    EXPECT_EQ(perpendicularVector(QPointF(-5, 0.000001)), QPointF(0, 1));
    QPointF const p = perpendicularVector(QPointF(0, 3));
    EXPECT_DOUBLE_EQ(p.x(), 1.0);
    EXPECT_DOUBLE_EQ(p.y(), 0.0);
    QPointF const d = perpendicularVector(QPointF(1, 1));
    // Of the two perpendiculars to (1, 1), the one with positive x is expected.
    EXPECT_NEAR(d.x(), 0.70710678, 1e-6);
    EXPECT_NEAR(d.y(), -0.70710678, 1e-6);
    QPointF const e = perpendicularVector(QPointF(-2, -1));
    EXPECT_GE(e.x(), 0.0);
    // A zero dot product proves the right angle without fixing the exact components.
    EXPECT_NEAR(e.x() * -2 + e.y() * -1, 0.0, 1e-6);
}

TEST(CapGeometry, UnitVectorOfZeroIsNotFinite)
{
    QPointF const u = unitVector(QPointF(3, 4));
    EXPECT_NEAR(u.x(), 0.6, 1e-7);
    EXPECT_NEAR(u.y(), 0.8, 1e-7);
    QPointF const z = unitVector(QPointF(0, 0));
    // A zero vector has no direction and the result is not finite, so callers must rule out zero
    // length beforehand.
    EXPECT_FALSE(std::isfinite(z.x()));
    EXPECT_FALSE(std::isfinite(z.y()));
}

TEST(TypeConversion, ColorFromColorRefSwapsRedAndBlueAndHoldsAlpha)
{
    // A COLORREF holds blue, green, red from high to low byte, so 0x00332211 becomes 0xFF112233.
    // Alpha is held to 0..255: -1 gives 0 and 256 gives 255.
    struct Case {
        COLORREF colour;
        long alpha;
        uint32_t argb;
    } const cases[] = {
        {0x00332211u, 255, 0xFF112233u},
        {0x000000FFu, 128, 0x80FF0000u},
        {0x00FF0000u, -1, 0x000000FFu},
        {0x0000FF00u, 256, 0xFF00FF00u},
        {0xFFFFFFFFu, 255, 0xFFFFFFFFu},
    };
    for (const Case& c : cases)
        EXPECT_EQ(c.argb, Color::FromCOLORREF(c.colour, c.alpha).GetValue()) << std::hex << c.colour;
    // With no alpha argument the colour is opaque.
    EXPECT_EQ(0xFF112233u, Color::FromCOLORREF(0x00332211u).GetValue());
}
