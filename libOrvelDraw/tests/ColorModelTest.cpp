/*
 * Checks the HSL colour conversions, the shared 5x5 colour matrix and the image attribute setters
 * that refuse. Hue, saturation and lightness are fractions of one, so pure blue has hue 2/3. The
 * way back to bytes truncates, so expected bytes are written out instead of being taken from the
 * input. The matrix tests hold on to the shared pointer that the object hands out, and no test
 * shares state with another.
 */
#include <gtest/gtest.h>

#include "SDColorMatrix.h"
#include "SDHSL.h"
#include "SDImageAttributes.h"

namespace {

struct RoundTrip
{
    // The input bytes; the back fields are what the return trip gives, which can differ from them.
    unsigned char r, g, b;
    double h, s, l;
    unsigned char backR, backG, backB;
};

} // namespace

TEST(ColorModel, RgbToHslAndBack)
{
    const RoundTrip cases[] = {
        {255, 0, 0, 0.0, 1.0, 0.5, 255, 0, 0},
        {0, 0, 255, 2.0 / 3.0, 1.0, 0.5, 0, 0, 255},
        {0, 255, 0, 1.0 / 3.0, 1.0, 0.5, 0, 255, 0},
        // Grey: lightness 128/255 times 255 lies just below 128.
        {128, 128, 128, 0.0, 0.0, 128.0 / 255.0, 127, 127, 127},
        {0, 0, 0, 0.0, 0.0, 0.0, 0, 0, 0},
    };
    for (auto const& c : cases) {
        SCOPED_TRACE(testing::Message() << int(c.r) << "," << int(c.g) << "," << int(c.b));
        SDHSL hsl;
        SDHSL::RGBtoHSL(c.r, c.g, c.b, hsl);
        EXPECT_NEAR(hsl.hue, c.h, 1e-12);
        EXPECT_NEAR(hsl.saturation, c.s, 1e-12);
        EXPECT_NEAR(hsl.lightness, c.l, 1e-12);
        // Start at 1, a value no case expects, so an output left unwritten fails the comparison.
        unsigned char r = 1, g = 1, b = 1;
        SDHSL::HSLtoRGB(hsl, r, g, b);
        EXPECT_EQ(r, c.backR);
        EXPECT_EQ(g, c.backG);
        EXPECT_EQ(b, c.backB);
    }
}

TEST(ColorModel, TieWithRedTakesRedFormula)
{
    // Red and green share the maximum: (G - B) / d / 6, not (B - R) / d + 2.
    double h, s, l;
    SDHSL::RGBtoHSL(255, 255, 0, h, s, l);
    EXPECT_NEAR(h, 1.0 / 6.0, 1e-12);
    // Red and blue tie: (0 - 255) / 255 / 6 is -1/6, and a negative hue is wrapped by adding one,
    // giving 5/6.
    SDHSL::RGBtoHSL(255, 0, 255, h, s, l);
    EXPECT_NEAR(h, 5.0 / 6.0, 1e-12);
}

TEST(ColorModel, GreyLevelsAreTruncatedNotRounded)
{
    // Whether a level survives depends on how its fraction rounds in binary, so both kinds are
    // listed: 100 comes back as 99, 127 as 127.
    const struct { unsigned char in, out; } greys[] = {
        {1, 0}, {2, 1}, {3, 2}, {100, 99}, {128, 127}, {200, 199},
        {51, 51}, {127, 127}, {254, 254}, {255, 255},
    };
    for (auto const& grey : greys) {
        double h, s, l;
        SDHSL::RGBtoHSL(grey.in, grey.in, grey.in, h, s, l);
        EXPECT_EQ(l, double(grey.in) / 255.0) << int(grey.in);
        unsigned char r, g, b;
        SDHSL::HSLtoRGB(h, s, l, r, g, b);
        EXPECT_EQ(r, grey.out) << int(grey.in);
        EXPECT_EQ(g, grey.out);
        EXPECT_EQ(b, grey.out);
    }
}

TEST(ColorModel, ColourConversionsIgnoreInputAlphaAndGiveOpaque)
{
    SDHSL fromColour(Color(0x00FF0000));
    EXPECT_NEAR(fromColour.hue, 0.0, 1e-12);
    EXPECT_NEAR(fromColour.lightness, 0.5, 1e-12);

    SDHSL assigned;
    assigned = Color(0x800000FF);
    EXPECT_NEAR(assigned.hue, 2.0 / 3.0, 1e-12);

    // A converted colour must not vanish when drawn or written as a stop.
    EXPECT_EQ(assigned.GetColor().GetValue(), 0xFF0000FFu);
    // Starts with alpha 0x12, so 0xFF in the result shows that alpha is overwritten, not kept.
    Color out(0x12345678);
    SDHSL::HSLtoColor(1.0 / 3.0, 1.0, 0.5, out);
    EXPECT_EQ(out.GetValue(), 0xFF00FF00u);
}

TEST(ColorModel, HueToColorValueWrapsHue)
{
    // -0.25 is read as 0.75, past the last window: m1.
    EXPECT_DOUBLE_EQ(SDHSL::HuetoColorValue(0, 1, -0.25), 0.0);
    // Read as 0.1, on the rising ramp: 6 * 0.1 = 0.6. The subtraction is not exact, hence the
    // tolerance.
    EXPECT_NEAR(SDHSL::HuetoColorValue(0, 1, 1.1), 0.6, 1e-12);
    EXPECT_DOUBLE_EQ(SDHSL::HuetoColorValue(0, 1, 0.1), 0.6);
    EXPECT_DOUBLE_EQ(SDHSL::HuetoColorValue(0, 1, 0.4), 1.0);
    // On the falling ramp: (2/3 - 0.6) * 6 = 0.4.
    EXPECT_NEAR(SDHSL::HuetoColorValue(0, 1, 0.6), 0.4, 1e-12);
}

TEST(ColorModel, LighterColourKeepsHue)
{
    SDHSL hsl(Color(0xFF336699));
    // Lightness is (51 + 153) / 2 / 255 = 0.4, so this gives 0.9. The checks below leave room for
    // the loss in whole bytes.
    hsl.lightness = std::min(1.0, hsl.lightness + 0.5);
    SDHSL back(hsl.GetColor());
    EXPECT_NEAR(back.hue, SDHSL(Color(0xFF336699)).hue, 0.01);
    EXPECT_GT(back.lightness, 0.85);
}

TEST(ColorMatrix, IdentityAndSharedAccess)
{
    SDColorMatrix matrix;
    matrix.SetToIdentity();
    boost::shared_ptr<ColorMatrix> raw = matrix.GetRawMatrix();
    for (int row = 0; row < 5; ++row)
        for (int col = 0; col < 5; ++col)
            EXPECT_EQ(raw->m[row][col], row == col ? 1.0f : 0.0f) << row << "," << col;

    matrix.GetMutableRawMatrix()->m[3][3] = 0.5f;
    EXPECT_EQ(matrix.GetRawMatrix()->m[3][3], 0.5f);
    EXPECT_EQ(raw.get(), matrix.GetRawMatrix().get());
}

TEST(ColorMatrix, MatrixOutlivesItsObject)
{
    boost::shared_ptr<ColorMatrix> kept;
    {
        SDColorMatrix matrix;
        matrix.SetToIdentity();
        kept = matrix.GetRawMatrix();
    }
    EXPECT_EQ(kept->m[4][4], 1.0f);
}

TEST(ImageAttributes, SettersRefuseAndStoreNothing)
{
    SDImageAttributes attributes;
    SDColorMatrix matrix;
    EXPECT_EQ(attributes.SetColorMatrix(nullptr), E_INVALIDARG);
    EXPECT_EQ(attributes.SetColorMatrix(&matrix), E_FAIL);
    EXPECT_EQ(attributes.SetColorKey(Color(0), Color(0xFFFFFFFF), SDColorAdjustTypeBitmap), E_FAIL);
    EXPECT_EQ(attributes.SetWrapMode(SDWrapModeClamp), E_FAIL);
}
