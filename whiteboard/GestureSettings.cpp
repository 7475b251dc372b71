#include "GestureSettings.h"

#include <cmath>

#include "Preference.h"
#include "format.h"
#include "stringbuffer.h"

namespace GestureSettings {

const wchar_t* const kKeyPath = L"Software\\Orvel Technologies\\Folioset Software\\Gesture";

CAtlString ReadString(const CAtlString& name, const CAtlString& defaultValue)
{
    unsigned long status = 0;
    CAtlString value = GetPreferenceString(1, kKeyPath, name, defaultValue, &status);
    if (status != 0)
        value = GetPreferenceString(0, kKeyPath, name, defaultValue, &status);
    return value;
}

int ReadInt(const CAtlString& name, int defaultValue)
{
    unsigned long status = 0;
    int value = GetPreferenceInt(1, kKeyPath, name, defaultValue, &status);
    if (status != 0)
        value = GetPreferenceInt(0, kKeyPath, name, defaultValue, &status);
    return value;
}

double ParseDouble(const CAtlString& text)
{
    const Tallix::StringBuffer buffer(text);
    return Tallix::ParseDouble(buffer);
}

int ParseInteger(const CAtlString& text)
{
    const Tallix::StringBuffer buffer(text);
    return Tallix::ParseInteger(buffer);
}

double ReadDouble(const CAtlString& name, const CAtlString& defaultValue)
{
    return ParseDouble(ReadString(name, defaultValue));
}

double ReadFiniteDouble(const CAtlString& name, const CAtlString& defaultValue)
{
    const double value = ReadDouble(name, defaultValue);
    return std::isfinite(value) ? value : ParseDouble(defaultValue);
}

IGestureProperties::ContactRange ContactRangeFromText(const CAtlString& text)
{
    IGestureProperties::ContactRange range;
    if (text.Compare(L"1,1") == 0) {
        range.min = 1;
        range.max = 1;
    } else if (text.Compare(L"2,2") == 0) {
        range.min = 2;
        range.max = 2;
    } else {
        range.min = 1;
        range.max = 2;
    }
    return range;
}

} // namespace GestureSettings
