#include "OBSDKDisplayInfo.h"

#include <cstring>

void OBSDKCopyDisplayName(wchar_t* target, const wchar_t* name)
{
    int length = 0;
    for (; name && length < OBSDK_DISPLAY_NAME_LENGTH - 1 && name[length]; ++length)
        target[length] = name[length];
    for (; length < OBSDK_DISPLAY_NAME_LENGTH; ++length)
        target[length] = L'\0';
}

int OBSDK_DISPLAY_INFO_W::UsedPointCount(int dimensionA, int dimensionB)
{
    const long long product = static_cast<long long>(dimensionA) * dimensionB;
    if (product <= 0)
        return 0;
    return product < OBSDK_MAX_ORIENT_POINTS ? static_cast<int>(product) : OBSDK_MAX_ORIENT_POINTS;
}

int OBSDK_DISPLAY_INFO_W::UsedPointCount() const
{
    return UsedPointCount(dimensionA, dimensionB);
}

OBSDK_DISPLAY_INFO_W::OBSDK_DISPLAY_INFO_W(int& first, int& second, int& third, int& fourth, int& fifth,
                                           int& sixth, const wchar_t* name, int& a, int& b,
                                           const tagOBSDK_ORIENT_PTS* from)
    : values{first, second, third, fourth, fifth, sixth}, dimensionA(a), dimensionB(b)
{
    OBSDKCopyDisplayName(displayName, name);
    const int used = UsedPointCount();
    if (from && used > 0)
        memcpy(points, from, sizeof(tagOBSDK_ORIENT_PTS) * static_cast<size_t>(used));
}

OBSDK_DISPLAY_INFO_W::OBSDK_DISPLAY_INFO_W(int first, int sixth) : values{first, 0, 0, 0, 0, sixth} {}

void OBSDK_DISPLAY_INFO_W::GetDisplayInfoParametersW(int& first, int& second, int& third, int& fourth, int& fifth,
                                                     int& sixth, wchar_t* name, int& a, int& b,
                                                     tagOBSDK_ORIENT_PTS* to) const
{
    first = values[0];
    second = values[1];
    third = values[2];
    fourth = values[3];
    fifth = values[4];
    sixth = values[5];
    GetDisplayNameW(name);
    a = dimensionA;
    b = dimensionB;
    if (to)
        memcpy(to, points, sizeof points);
}

void OBSDK_DISPLAY_INFO_W::GetDisplayNameW(wchar_t* name) const
{
    if (name)
        memcpy(name, displayName, sizeof displayName);
}
