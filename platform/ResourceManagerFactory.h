// Owner of the process-wide resource manager of translated texts.
#pragma once

#include "AtlString.h"
#include "IOrvelResourceManager.h"
#include "orvelfileutils.h"
#include "WinTypes.h"

class CResourceManagerLinux;

class CResourceManagerFactory
{
public:
    // Loads <languagesFolder>/<code>/<product>.strings; a new language id
    // replaces the manager, the same id merges into it. True when the
    // language's folder exists.
    static bool Initialize(DWORD langID, const COrvelDirectoryPath& languagesFolder, const CAtlString& product);
    // Never null: an empty manager is made when there is none.
    static IOrvelResourceManager* GetResourceManager();
    static void FreeResourceManager();

private:
    static CResourceManagerLinux* m_pResourceManager;
    static DWORD m_GlobalLanguageID;
    static COrvelDirectoryPath m_csLanguageFilesPath;
    static CAtlString m_csProductName;
};
