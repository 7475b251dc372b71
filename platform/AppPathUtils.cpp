/*
 * Finds the running program through the /proc/self/exe link and cuts that path into directory,
 * file name and bare name, while the version calls pack four numbers into two words and print them
 * again. Nothing is cached: each path call reads the link anew, and a failed read turns into empty
 * strings.
 */
#include "AppPathUtils.h"
#include "BuildVersion.h"

#include <cstdio>

#include <unistd.h>

CAtlString CAppPathUtils::GetAppPath()
{
    // The kernel's link names the executable itself; the command line shown
    // by the process table would also carry the arguments.
    char buffer[4096];
    // readlink adds no terminator, so one byte is held back for it.
    const ssize_t length = ::readlink("/proc/self/exe", buffer, sizeof buffer - 1);
    if (length <= 0)
        return CAtlString();
    buffer[length] = 0;
    return CAtlString(buffer);
}

CAtlString CAppPathUtils::GetAppDirectory()
{
    const CAtlString path = GetAppPath();
    const int slash = path.ReverseFind(L'/');
    // "/opt/app/tool" gives "/opt/app" without a closing slash; "/tool" gives an empty string.
    return slash < 0 ? CAtlString() : path.Left(slash);
}

CAtlString CAppPathUtils::GetAppName()
{
    const CAtlString path = GetAppPath();
    // Without a slash ReverseFind returns -1, so Mid starts at 0 and keeps the whole text.
    return path.Mid(path.ReverseFind(L'/') + 1);
}

CAtlString CAppPathUtils::GetAppNameMinusExtension()
{
    const CAtlString name = GetAppName();
    const int dot = name.ReverseFind(L'.');
    // Only the last dot counts: "tool.tar.gz" becomes "tool.tar".
    return dot < 0 ? name : name.Left(dot);
}

void CAppPathUtils::ParseVersionNumber(const char* text, DWORD& high, DWORD& low)
{
    high = 0;
    low = 0;
    if (!text)
        return;
    int major = 0, minor = 0, build = 0, revision = 0;
    // Scanning stops at the first mismatch, so "3.7" gives high 0x00030007 and low 0.
    std::sscanf(text, "%d.%d.%d.%d", &major, &minor, &build, &revision);
    high = (static_cast<DWORD>(major) << 16) | (static_cast<DWORD>(minor) & 0xFFFF);
    low = (static_cast<DWORD>(build) << 16) | (static_cast<DWORD>(revision) & 0xFFFF);
}

void CAppPathUtils::GetAppVersion(DWORD& high, DWORD& low)
{
    ParseVersionNumber(buildVersionNumber(), high, low);
}

CAtlString CAppPathUtils::GetAppVersionString()
{
    DWORD high = 0, low = 0;
    GetAppVersion(high, low);
    CAtlString text;
    text.Format(L"%d.%d.%d.%d", static_cast<int>(high >> 16), static_cast<int>(high & 0xFFFF),
                static_cast<int>(low >> 16), static_cast<int>(low & 0xFFFF));
    return text;
}
