// The process-wide view of the installed handwriting-recognition engine:
// its languages, the language to use for an interface language, and the
// paths of the engine and its resource files.
#pragma once

#include "AtlContainers.h"
#include "AtlString.h"
#include "WinTypes.h"

class CHWRCompatible;

class CHWRManager
{
public:
    CHWRManager(const CAtlString& installFolder, const CAtlArray<DWORD>& boardLanguages);
    ~CHWRManager();
    CHWRManager(const CHWRManager&) = delete;
    CHWRManager& operator=(const CHWRManager&) = delete;

    // Store the defaults from which GetInstance builds the manager.
    static void InitInstance(const CAtlArray<DWORD>& boardLanguages);
    static void InitInstance(const CAtlString& installFolder, const CAtlArray<DWORD>& boardLanguages);
    // Built on first call; later InitInstance calls do not rebuild it.
    static CHWRManager* GetInstance();
    static bool IsInited();

    static bool GetInstallPath(CAtlString& folder);
    static bool GetBoardInstallLanguage(CAtlArray<DWORD>& languages, const CAtlString& key,
                                        const CAtlString& valueName);
    static bool GetBoardInstallLanguage(CAtlArray<DWORD>& languages, bool flag);

    DWORD GetDefaultRecoLanguage(DWORD langID);
    DWORD GetRecoLanguage(DWORD langID, const CAtlString& key);
    int GetRecoLanguageList(CAtlArray<DWORD>* languages, bool showOnly);

    bool GetEngine(CAtlString& folder);
    bool GetEngine(bool recogniser, CAtlString& library);
    bool GetCharSetPath(CAtlString& folder);
    bool GetCharSetName(DWORD langID, CAtlString& file);
    bool GetResourcePath(const CAtlString& code, CAtlString& folder);
    bool GetResourceName(DWORD langID, int kind, CAtlString& file);
    bool GetResourceName(const CAtlString& code, const CAtlString& fileName, CAtlString& file);
    bool GetPackage(CAtlString& file, const CAtlString& name);
    bool CreateResourceDir(const CAtlString& folder);

    CHWRCompatible* GetCompatible() const { return m_pCompatible; }

    // For qsort: primary language first, then the whole 16-bit id.
    static int ComparatorLangID(const void* first, const void* second);

private:
    static void SortArray(CAtlArray<DWORD>& languages);
    CAtlString InstallFolder() const;

    CHWRCompatible* m_pCompatible;

    static CHWRManager* m_instance;
    static CAtlString m_defaultInstallPath;
    static CAtlArray<DWORD> m_defaultBoardLangArray;
};
