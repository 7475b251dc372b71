// Where the running program lives, what its file is called and which
// version it is.
#pragma once

#include "AtlString.h"
#include "WinTypes.h"

class CAppPathUtils
{
public:
    // The program's own file, as the system resolves it.
    static CAtlString GetAppPath();
    static CAtlString GetAppDirectory();
    static CAtlString GetAppName();
    static CAtlString GetAppNameMinusExtension();
    static void GetAppVersion(DWORD& high, DWORD& low);
    static CAtlString GetAppVersionString();

    // Reads "major.minor.build.revision" (missing numbers stay 0) into two
    // words: major and minor in high, build and revision in low.
    static void ParseVersionNumber(const char* text, DWORD& high, DWORD& low);
};
