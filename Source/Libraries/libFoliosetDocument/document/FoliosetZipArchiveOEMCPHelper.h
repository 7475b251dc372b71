// Lets the zip layer read entry names stored in an unknown 8-bit code page:
// while an object lives, the code page of each such name is the one under
// which it becomes a name listed in the package's own manifest. Objects nest
// last in, first out, on one thread (the installed lookup is per thread).
// The manifest is read only when a name needs it: most containers store
// their names as UTF-8 or ASCII and never ask.
#pragma once

#include "WinTypes.h"
#include "ZipPlatform_icu.h"
#include "orvelfileutils.h"

class CFoliosetZipArchiveOEMCPHelper
{
public:
    explicit CFoliosetZipArchiveOEMCPHelper(const COrvelFilePath& zip);
    ~CFoliosetZipArchiveOEMCPHelper();

    CFoliosetZipArchiveOEMCPHelper(const CFoliosetZipArchiveOEMCPHelper&) = delete;
    CFoliosetZipArchiveOEMCPHelper& operator=(const CFoliosetZipArchiveOEMCPHelper&) = delete;

    // The installed lookup: context is the helper.
    static void LookupProc(void* context, const char* bytes, int count, UINT& codePage);
    // The system default becomes the platform's OEM code page, the
    // application default the given one. Both are 0 until this is called.
    static void SetApplicationDefaultOEMCP(int codePage);

    int GetNameCount();
    const wchar_t* GetName(int index);

private:
    // Reads the manifest's names once, with the lookup that was installed
    // before this object, as the zip layer reads the manifest's own entry.
    void ReadNames();

    ZipPlatform::OEMCPLookupProc m_pLookupProc;
    void* m_pLookupContext;
    wchar_t** m_pNames;
    int m_nNames;
    COrvelFilePath m_Zip;
    bool m_bNamesRead = false;
};
