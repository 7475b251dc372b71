// Reads back what a test drew into an image: pixels with the alpha byte set,
// and how many pixels have (or lack) one colour.
#pragma once

#include <QImage>

inline QRgb OpaquePixel(QImage const& image, int x, int y)
{
    return image.pixel(x, y) | 0xFF000000u;
}

inline int CountPixels(QImage const& image, QRgb colour, bool equal = true)
{
    int count = 0;
    for (int y = 0; y < image.height(); ++y)
        for (int x = 0; x < image.width(); ++x)
            count += (OpaquePixel(image, x, y) == colour) == equal;
    return count;
}

// The pixels no longer of the background colour.
inline int CountPainted(QImage const& image, QRgb background)
{
    return CountPixels(image, background, false);
}
