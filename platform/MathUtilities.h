// Rounding, number text for labels (zoom, measurements, angles, graph
// tables) and the test whether a table cell's text is a number.
#pragma once

#include "AtlString.h"
#include "WinTypes.h"

class CMathUtilities {
public:
    // Half away from zero.
    static int Round(float x);
    static int Round(double x);
    // Toward zero, as a cast does, but defined for every value: NaN gives 0
    // and values beyond the int range the nearest end.
    static int Truncate(float x);

    // Reads comma-separated numbers into values; true when at least
    // capacity - 1 of them were read before the last piece.
    static bool StringToFloats(const char* text, float* values, int capacity);

    // The locale's separators are not looked up: both are empty.
    static CAtlString GetCurrentDecimalSeparatorSymbol();
    static CAtlString GetCurrentGroupingSeparatorSymbol();

    // ICU's default decimal format of the locale (grouping, at most three
    // decimals); without a locale name, that of the interface language.
    static CAtlString NumberToStringBasedOnLocale(double x, const CAtlString& localeName);
    static CAtlString NumberToStringBasedOnLocale(double x);

    // printf text with the given decimals (rounded to an integer below 1);
    // trimZeros drops trailing zeros and a trailing separator.
    static CAtlString NumberToString(double x, int decimals, bool trimZeros);
    // Any text that reads as zero becomes "0" (no "-0").
    static void RemoveSignForZero(CAtlString& text);

    static bool IsNumericalString(const CAtlString& text);
    static int GetPrecision(const CAtlString& text);
    static bool IsNumericalChar(wchar_t c);

    // Not provided on this platform: always false, number untouched.
    static bool StringToNumberBasedOnLocale(const CAtlString& text, double& number);
    static bool StringToNumberBasedOnLocale(const CAtlString& text, double& number,
                                            const CAtlString& localeName);
};
