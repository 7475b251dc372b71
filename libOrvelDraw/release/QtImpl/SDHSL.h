// A colour as hue, saturation and lightness, with conversions to and from RGB;
// fills use it to derive a gradient's second colour from its first.
#pragma once

#include "SDTypes.h"

class SDHSL
{
public:
    SDHSL() : hue(0.0), saturation(0.0), lightness(0.0) {}
    SDHSL(Color const& color);
    SDHSL& operator=(Color const& color);

    static void RGBtoHSL(unsigned char r, unsigned char g, unsigned char b,
                         double& h, double& s, double& l);
    static void RGBtoHSL(unsigned char r, unsigned char g, unsigned char b, SDHSL& out);
    // Alpha is not part of the model and is ignored.
    static void ColortoHSL(Color const& color, SDHSL& out);

    // One channel as a fraction 0 to 1.
    static double HuetoColorValue(double m1, double m2, double h);
    // Channels are truncated, not rounded.
    static void HSLtoRGB(double h, double s, double l,
                         unsigned char& r, unsigned char& g, unsigned char& b);
    static void HSLtoRGB(SDHSL const& hsl, unsigned char& r, unsigned char& g, unsigned char& b);
    // The colour comes out opaque: a colour derived this way must stay visible
    // when used as-is in a brush or written as a gradient stop.
    static void HSLtoColor(double h, double s, double l, Color& color);
    static void HSLtoColor(SDHSL const& hsl, Color& color);

    Color GetColor() const;

    // Fraction of the colour circle, 0 (red) up to 1; 1/3 green, 2/3 blue.
    double hue;
    double saturation;
    double lightness;
};
