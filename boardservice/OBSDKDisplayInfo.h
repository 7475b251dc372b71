// One display's orientation record: six values of the service, the
// display's name, the two dimensions of its orientation-point grid and up
// to 80 points (the first dimension A × dimension B are in use, the rest
// zero).
#pragma once

#include "OBSDKTypes.h"

struct OBSDK_DISPLAY_INFO_W
{
    OBSDK_DISPLAY_INFO_W(int& first, int& second, int& third, int& fourth, int& fifth, int& sixth,
                         const wchar_t* name, int& dimensionA, int& dimensionB, const tagOBSDK_ORIENT_PTS* points);
    OBSDK_DISPLAY_INFO_W(int first = 0, int sixth = 0);
    OBSDK_DISPLAY_INFO_W(const OBSDK_DISPLAY_INFO_W& other) = default;
    OBSDK_DISPLAY_INFO_W& operator=(const OBSDK_DISPLAY_INFO_W& other) = default;

    // The caller's name buffer holds 32 wide characters, its point array 80
    // points.
    void GetDisplayInfoParametersW(int& first, int& second, int& third, int& fourth, int& fifth, int& sixth,
                                   wchar_t* name, int& dimensionA, int& dimensionB,
                                   tagOBSDK_ORIENT_PTS* points) const;
    void GetDisplayNameW(wchar_t* name) const;
    // The number of points in use: A × B, at most 80, none when not positive.
    int UsedPointCount() const;
    static int UsedPointCount(int dimensionA, int dimensionB);

    int values[6] = {};
    wchar_t displayName[OBSDK_DISPLAY_NAME_LENGTH] = {};
    int dimensionA = 0;
    int dimensionB = 0;
    tagOBSDK_ORIENT_PTS points[OBSDK_MAX_ORIENT_POINTS] = {};
};

// Copies at most 31 characters of name and terminates; null gives an empty
// name.
void OBSDKCopyDisplayName(wchar_t* target, const wchar_t* name);
