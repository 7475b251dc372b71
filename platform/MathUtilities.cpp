/*
 * Turns numbers into ints and text, and tests whether text is a number. The rounding methods widen
 * to long double and finish in saturatedInt, which keeps the cast to int defined. Locale text
 * comes from ICU and drops back to the printf route of NumberToString when ICU gives no formatter.
 * IsNumericalString and GetPrecision take their separators from the same two getters, so they have
 * to agree on them.
 */
#include "MathUtilities.h"

#include "layoutmanager.h"

#include <climits>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <cwchar>
#include <cwctype>
#include <memory>
#include <string>

#include <unicode/locid.h>
#include <unicode/numfmt.h>
#include <unicode/unistr.h>

namespace {

const int kMaxNumberText = 999;

CAtlString fromUnicode(const icu::UnicodeString& text)
{
    std::string utf8;
    text.toUTF8String(utf8);
    return CAtlString(utf8.c_str());
}

// The first character of a separator; 0 (never in text) for an empty one.
wchar_t firstChar(const CAtlString& separator)
{
    return separator.IsEmpty() ? L'\0' : separator[0];
}

// A whole number as an int: NaN gives 0, one beyond the range its nearest end.
int saturatedInt(long double whole)
{
    // NaN compares false with both bounds and would reach the cast, which is undefined for it, so
    // it goes first.
    if (std::isnan(whole))
        return 0;
    if (whole <= INT_MIN)
        return INT_MIN;
    if (whole >= INT_MAX)
        return INT_MAX;
    return static_cast<int>(whole);
}

} // namespace

int CMathUtilities::Round(float x)
{
    return Round(static_cast<double>(x));
}

int CMathUtilities::Round(double x)
{
    // Extended precision keeps the largest value below one half from
    // summing up to one.
    long double wide = x;
    // 2.5 gives floor(3.0) = 3 and -2.5 gives ceil(-3.0) = -3.
    return saturatedInt(wide < 0 ? std::ceil(wide - 0.5L) : std::floor(wide + 0.5L));
}

int CMathUtilities::Truncate(float x)
{
    return saturatedInt(std::trunc(static_cast<long double>(x)));
}

bool CMathUtilities::StringToFloats(const char* text, float* values, int capacity)
{
    if (!values || !text)
        return false;
    int read = 0;
    const char* piece = text;
    for (const char* comma = std::strchr(text, ','); comma; comma = std::strchr(comma + 1, ',')) {
        if (read < capacity) {
            // The copy ends before the comma, so strtod cannot run on into the next number where
            // the C locale writes decimals with a comma.
            std::string part(piece, comma);
            values[read++] = static_cast<float>(std::strtod(part.c_str(), nullptr));
        }
        piece = comma + 1;
    }
    bool enough = read >= capacity - 1;
    // The last piece is stored only when it fills the last slot. With capacity 3, "1,2,3" fills
    // all three, "1,2" stores just the 1 and returns false, and a fourth number is ignored.
    if (read == capacity - 1)
        values[read] = static_cast<float>(std::strtod(piece, nullptr));
    return enough;
}

CAtlString CMathUtilities::GetCurrentDecimalSeparatorSymbol()
{
    return CAtlString();
}

CAtlString CMathUtilities::GetCurrentGroupingSeparatorSymbol()
{
    return CAtlString();
}

CAtlString CMathUtilities::NumberToStringBasedOnLocale(double x, const CAtlString& localeName)
{
    CAtlStringA name(localeName.GetString());
    UErrorCode error = U_ZERO_ERROR;
    std::unique_ptr<icu::NumberFormat> format(
        icu::NumberFormat::createInstance(icu::Locale(name.GetString()), error));
    if (U_FAILURE(error) || !format)
        return NumberToString(x, 3, true);
    icu::UnicodeString text;
    format->format(x, text);
    return fromUnicode(text);
}

CAtlString CMathUtilities::NumberToStringBasedOnLocale(double x)
{
    // The language object is dereferenced right after this, so it has to exist by then.
    if (!CBasicLayoutManager::m_pGUILang)
        CBasicLayoutManager::InitLayoutManager();
    return NumberToStringBasedOnLocale(x, CBasicLayoutManager::m_pGUILang->GetCurrentUserLanguageLocaleID4ICU());
}

CAtlString CMathUtilities::NumberToString(double x, int decimals, bool trimZeros)
{
    char text[kMaxNumberText + 1];
    if (decimals < 1) {
        std::snprintf(text, sizeof text, "%d", Round(static_cast<float>(x)));
    } else {
        char format[32];
        std::snprintf(format, sizeof format, "%s.%d%s", "%", decimals, "f");
        std::snprintf(text, sizeof text, format, x);
    }
    std::string result(text);
    // Zeros go only when there is a separator, or "100" would shrink to "1". "2.500" becomes "2.5"
    // and "3.000" becomes "3".
    if (trimZeros && result.find_first_of(".,") != std::string::npos) {
        while (!result.empty() && result.back() == '0')
            result.pop_back();
        if (!result.empty() && (result.back() == '.' || result.back() == ','))
            result.pop_back();
    }
    return CAtlString(result.c_str());
}

void CMathUtilities::RemoveSignForZero(CAtlString& text)
{
    // wcstof also gives 0 for text that does not start with a number, so such text becomes "0"
    // too.
    if (std::wcstof(text.GetString(), nullptr) == 0.0f)
        text = L"0";
}

bool CMathUtilities::IsNumericalString(const CAtlString& input)
{
    CAtlString text(input);
    text.Remove(L' ');
    wchar_t decimal = firstChar(GetCurrentDecimalSeparatorSymbol());
    wchar_t grouping = firstChar(GetCurrentGroupingSeparatorSymbol());
    int length = text.GetLength();
    if (length > 1 && text[0] == L'0' && text[1] != decimal)
        return false;
    int decimals = 0;
    int lastGroup = -1;
    for (int i = 0; i < length; ++i) {
        wchar_t c = text[i];
        if (c == L'-') {
            if (i != 0)
                return false;
        } else if (decimal != L'\0' && c == decimal) {
            if (decimals > 0 || (lastGroup >= 0 && i - lastGroup != 4))
                return false;
            ++decimals;
        } else if (grouping != L'\0' && c == grouping) {
            // The first grouping symbol may stand at index 1 to 3, each later one exactly four
            // places after the one before.
            bool placed = lastGroup < 0 ? i < 4 : i - lastGroup == 4;
            if (i == 0 || decimals > 0 || !placed)
                return false;
            lastGroup = i;
        } else if (c < L'0' || c > L'9') {
            return false;
        }
    }
    // Without decimals the last group needs three digits: with ',' as the symbol, "1,234" has 5 -
    // 1 = 4 and passes, "12,34" has 5 - 2 = 3 and fails.
    return decimals > 0 || lastGroup < 0 || length - lastGroup == 4;
}

// Gives -1 for text that is not a number and 0 without a separator. With '.' as the separator,
// "12.345" gives 6 - 2 - 1 = 3.
int CMathUtilities::GetPrecision(const CAtlString& input)
{
    CAtlString text(input);
    text.Trim();
    if (!IsNumericalString(text))
        return -1;
    CAtlString separator = GetCurrentDecimalSeparatorSymbol();
    int position = separator.IsEmpty() ? -1 : text.Find(separator.GetString());
    if (position < 0)
        return 0;
    if (text.GetLength() == 1)
        return -1;
    return text.GetLength() - position - separator.GetLength();
}

bool CMathUtilities::IsNumericalChar(wchar_t c)
{
    return (c >= L'0' && c <= L'9') || c == L'.' || c == L',' || c == L'-' || std::iswspace(c);
}

bool CMathUtilities::StringToNumberBasedOnLocale(const CAtlString&, double&)
{
    return false;
}

bool CMathUtilities::StringToNumberBasedOnLocale(const CAtlString&, double&, const CAtlString&)
{
    return false;
}
