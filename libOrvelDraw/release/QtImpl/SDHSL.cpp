/*
 * Converts colours between 8-bit RGB and hue, saturation and lightness held as fractions, hue
 * being a fraction of a full turn instead of degrees. The constructor, assignment and Color
 * overloads all lead to one numeric routine per direction. Alpha is not carried: it is dropped
 * going in, and colours coming out are opaque.
 */
#include "SDHSL.h"

#include <algorithm>

namespace {

// The arithmetic runs in extended precision, as the stored values were made:
// a grey's lightness times 255 can then lie just below the integer.
typedef long double Real;

// Gives one channel as a ramp between m1 (low) and m2 (high) around the hue circle. The hue is
// wrapped by one turn at most, enough for the third of a turn HSLtoRGB adds or subtracts. At h =
// 1/12 the channel is halfway up.
Real HueToChannel(Real m1, Real m2, Real h)
{
    if (h < 0)
        h += 1;
    if (h > 1)
        h -= 1;
    if (6 * h < 1)
        return m1 + (m2 - m1) * 6 * h;
    if (2 * h < 1)
        return m2;
    if (3 * h < 2)
        return m1 + (m2 - m1) * (Real(2) / 3 - h) * 6;
    return m1;
}

// Nothing is rounded or clamped: 0.5 gives 127, and 1.01 gives 257, which wraps to 1.
unsigned char TruncatedChannel(Real fraction)
{
    // Low 8 bits of the value truncated toward zero.
    return static_cast<unsigned char>(static_cast<long long>(fraction * 255) & 0xFF);
}

} // namespace

SDHSL::SDHSL(Color const& color) : SDHSL()
{
    ColortoHSL(color, *this);
}

SDHSL& SDHSL::operator=(Color const& color)
{
    ColortoHSL(color, *this);
    return *this;
}

void SDHSL::RGBtoHSL(unsigned char r, unsigned char g, unsigned char b,
                     double& h, double& s, double& l)
{
    Real R = r / Real(255), G = g / Real(255), B = b / Real(255);
    Real max = std::max(R, std::max(G, B));
    Real min = std::min(R, std::min(G, B));
    Real light = (max + min) * Real(0.5);
    l = double(light);
    // A grey has no hue, and going on would divide by a zero difference.
    if (max == min) {
        s = 0.0;
        h = 0.0;
        return;
    }
    Real d = max - min;
    s = double(light < Real(0.5) ? d / (max + min) : d / (Real(2) - max - min));
    // Red is tested first, so a tie with red takes red's formula.
    Real hue;
    if (R == max)
        hue = (G - B) / d;
    else if (G == max)
        hue = (B - R) / d + 2;
    else
        hue = (R - G) / d + 4;
    hue /= 6;
    // Happens when red leads and blue exceeds green: (255, 0, 255) gives -1/6, stored as 5/6.
    if (hue < 0)
        hue += 1;
    h = double(hue);
}

void SDHSL::RGBtoHSL(unsigned char r, unsigned char g, unsigned char b, SDHSL& out)
{
    RGBtoHSL(r, g, b, out.hue, out.saturation, out.lightness);
}

void SDHSL::ColortoHSL(Color const& color, SDHSL& out)
{
    RGBtoHSL(color.GetR(), color.GetG(), color.GetB(), out);
}

double SDHSL::HuetoColorValue(double m1, double m2, double h)
{
    return double(HueToChannel(m1, m2, h));
}

void SDHSL::HSLtoRGB(double h, double s, double l,
                     unsigned char& r, unsigned char& g, unsigned char& b)
{
    if (s == 0) {
        r = g = b = TruncatedChannel(l);
        return;
    }
    Real L = l, S = s, H = h;
    // m1 and m2 lie equally far from L. For L = 0.5 and S = 1 they are 0 and 1, so hue 0 yields
    // (255, 0, 0).
    Real m2 = L <= Real(0.5) ? L * (1 + S) : (L + S) - S * L;
    Real m1 = 2 * L - m2;
    r = TruncatedChannel(HueToChannel(m1, m2, H + Real(1) / 3));
    g = TruncatedChannel(HueToChannel(m1, m2, H));
    b = TruncatedChannel(HueToChannel(m1, m2, H - Real(1) / 3));
}

void SDHSL::HSLtoRGB(SDHSL const& hsl, unsigned char& r, unsigned char& g, unsigned char& b)
{
    HSLtoRGB(hsl.hue, hsl.saturation, hsl.lightness, r, g, b);
}

void SDHSL::HSLtoColor(double h, double s, double l, Color& color)
{
    unsigned char r, g, b;
    HSLtoRGB(h, s, l, r, g, b);
    color = Color(0xFF, r, g, b);
}

void SDHSL::HSLtoColor(SDHSL const& hsl, Color& color)
{
    HSLtoColor(hsl.hue, hsl.saturation, hsl.lightness, color);
}

Color SDHSL::GetColor() const
{
    Color color;
    HSLtoColor(*this, color);
    return color;
}
