// A pen or fill colour as the bridge sends it to a movie: red, green and
// blue, each 0 to 255, written as the elements "r", "g", "b".
#pragma once

#include <cstdint>

class CRGBColour {
public:
    CRGBColour() = default;
    CRGBColour(int32_t red, int32_t green, int32_t blue) : r(red), g(green), b(blue) {}

    int32_t r = 0;
    int32_t g = 0;
    int32_t b = 0;
};
