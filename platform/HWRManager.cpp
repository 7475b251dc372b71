// Recognition languages and engine paths.
#include "HWRManager.h"

#include "HWRCompatible.h"
#include "LinuxLanguageTools.h"
#include "Preference.h"

#include <cstdlib>

namespace
{

const DWORD kEnglishUS = 1033;

// Some ids (28, 47, 3) are bare primary ids with no regional part. They still work because the
// constructor matches these ids by primary language.
const DWORD kBoardLanguages[] = {1033, 1036, 1046, 3082, 1031, 1069, 1027, 1110, 1035,
                                 1040, 1053, 1044, 28,   47,   3,    2052, 1049};

// Strips the regional bits: 2052 (0x804) and 1028 (0x404) both give 4.
DWORD Primary(DWORD id)
{
    return id & 0x3FF;
}

} // namespace

CHWRManager* CHWRManager::m_instance = nullptr;
CAtlString CHWRManager::m_defaultInstallPath;
CAtlArray<DWORD> CHWRManager::m_defaultBoardLangArray;

CHWRManager::CHWRManager(const CAtlString& installFolder, const CAtlArray<DWORD>& boardLanguages)
    : m_pCompatible(new CHWRCompatible(installFolder))
{
    // The order matters: the CHWRCompatible constructor has already set the install folder, this
    // call finds out which languages are installed, and CalculateShow2User marks only installed
    // ones. A failed read is not reported here; it shows up as empty tables, for which
    // GetDefaultRecoLanguage answers 1033.
    m_pCompatible->ReadLanguagesXml(installFolder);
    m_pCompatible->CalculateShow2User(boardLanguages, true);
}

CHWRManager::~CHWRManager()
{
    delete m_pCompatible;
    // The constructor is public, so managers other than the shared one may exist; only the shared
    // one clears the pointer, after which GetInstance builds a new one.
    if (m_instance == this)
        m_instance = nullptr;
}

void CHWRManager::InitInstance(const CAtlArray<DWORD>& boardLanguages)
{
    CAtlString folder;
    GetInstallPath(folder);
    InitInstance(folder, boardLanguages);
}

void CHWRManager::InitInstance(const CAtlString& installFolder, const CAtlArray<DWORD>& boardLanguages)
{
    m_defaultInstallPath = installFolder;
    m_defaultBoardLangArray.Copy(boardLanguages);
}

CHWRManager* CHWRManager::GetInstance()
{
    // The first call reads both XML files using the defaults stored at that moment, so
    // InitInstance has to come before it.
    if (!m_instance)
        m_instance = new CHWRManager(m_defaultInstallPath, m_defaultBoardLangArray);
    return m_instance;
}

bool CHWRManager::IsInited()
{
    // Tells whether usable defaults are stored, not whether a manager has been built or its files
    // could be read.
    return !m_defaultInstallPath.IsEmpty() && !m_defaultBoardLangArray.IsEmpty();
}

bool CHWRManager::GetInstallPath(CAtlString& folder)
{
    unsigned long status = 0;
    // The folder is assigned whatever the status, so a false result does not mean that it was left
    // unchanged.
    folder = GetPreferenceString(0, L"Software\\Orvel Technologies\\MyScript", L"MyScriptPath",
                                 L"/opt/Orvel Technologies/MyScript/", &status);
    return status == 0;
}

bool CHWRManager::GetBoardInstallLanguage(CAtlArray<DWORD>& languages, const CAtlString& /*key*/,
                                          const CAtlString& /*valueName*/)
{
    return GetBoardInstallLanguage(languages, false);
}

bool CHWRManager::GetBoardInstallLanguage(CAtlArray<DWORD>& languages, bool /*flag*/)
{
    // Appends without clearing, so a caller that passes a filled array keeps its contents and may
    // get duplicates.
    for (DWORD id : kBoardLanguages)
        languages.Add(id);
    return true;
}

DWORD CHWRManager::GetDefaultRecoLanguage(DWORD langID)
{
    // Both XML files must have been read properly; otherwise the lookups below are skipped.
    if (!m_pCompatible || !m_pCompatible->IsLanguageTableValid() || !m_pCompatible->IsValid())
        return kEnglishUS;

    DWORD found = 0;
    CHWRLanguages::ITEM* language = nullptr;
    // First choice is the language itself or the one its compatibility entry names. If that one is
    // listed but not installed, the search goes on by primary language.
    if (m_pCompatible->Find(langID, found) && m_pCompatible->FindItem(found, language) && language->installed)
        return found;

    CHWRCompatible::ITEM compatible;
    // For 3084 without a compatibility entry the primary part is 12, so an installed 1036 would
    // serve. If several languages fit, the table's iteration order decides.
    const DWORD primary = m_pCompatible->FindCompatibleItem(langID, compatible) ? Primary(compatible.Compatibility)
                                                                                : Primary(langID);
    for (POSITION position = m_pCompatible->m_languages.GetStartPosition(); position;)
    {
        const CHWRLanguages::ITEM& candidate = m_pCompatible->m_languages.GetNextValue(position);
        if (candidate.installed && Primary(candidate.id) == primary)
            return candidate.id;
    }
    // The last resort is returned without checking that it is installed.
    return kEnglishUS;
}

DWORD CHWRManager::GetRecoLanguage(DWORD langID, const CAtlString& key)
{
    unsigned long status = 0;
    const int stored = GetPreferenceInt(1, key, L"HandwritingID", static_cast<int>(langID), &status);
    // A stored choice goes through the same resolution as a default, so a language that is no
    // longer installed is replaced by one that fits.
    return GetDefaultRecoLanguage(status == 0 ? static_cast<DWORD>(stored) : langID);
}

int CHWRManager::GetRecoLanguageList(CAtlArray<DWORD>* languages, bool showOnly)
{
    if (languages)
        languages->RemoveAll();
    int count = 0;
    if (!m_pCompatible)
        return 0;
    for (POSITION position = m_pCompatible->m_languages.GetStartPosition(); position;)
    {
        const CHWRLanguages::ITEM& language = m_pCompatible->m_languages.GetNextValue(position);
        // CalculateShow2User marks only installed languages, so showOnly narrows the list. With a
        // null array the languages are just counted.
        if (showOnly ? language.showToUser : language.installed)
        {
            ++count;
            if (languages)
                languages->Add(language.id);
        }
    }
    // The map yields its entries in no useful order, so sorting gives callers a stable list.
    if (languages)
        SortArray(*languages);
    return count;
}

CAtlString CHWRManager::InstallFolder() const
{
    return m_pCompatible ? m_pCompatible->m_installFolder : CAtlString();
}

bool CHWRManager::GetEngine(CAtlString& folder)
{
    // The install path may already end in a slash, as the built-in default does; the doubled slash
    // is folded on the next line.
    folder = InstallFolder() + L"/engine/";
    CHWRLanguages::StandardPath(folder);
    return true;
}

bool CHWRManager::GetEngine(bool recogniser, CAtlString& library)
{
    GetEngine(library);
    // Relies on the folder from the other overload ending in a slash.
    library += recogniser ? L"libMyScriptHWR.so" : L"libMyScriptEngine.so";
    return true;
}

bool CHWRManager::GetCharSetPath(CAtlString& folder)
{
    folder = InstallFolder() + L"/resources/";
    CHWRLanguages::StandardPath(folder);
    return true;
}

bool CHWRManager::GetCharSetName(DWORD langID, CAtlString& file)
{
    CHWRLanguages::ITEM* language = nullptr;
    if (!m_pCompatible || !m_pCompatible->FindItem(langID, language))
        return false;
    // The language's own character set wins; the table-wide one from the root element fills in
    // when it is empty.
    CAtlString name = language->CharacterSetResource;
    if (name.IsEmpty())
        name = m_pCompatible->m_characterSetRes;
    if (name.IsEmpty())
        return false;
    // Character sets lie directly in the resources folder, not in a folder per language. This call
    // overwrites file, which until here is unchanged.
    GetCharSetPath(file);
    file += name;
    return true;
}

bool CHWRManager::GetResourcePath(const CAtlString& code, CAtlString& folder)
{
    // A code names a folder only when it is one plain token.
    if (!CLanguageTools::IsPlainLocaleCode(code))
        return false;
    folder = InstallFolder() + L"/resources/" + code + L"/";
    CHWRLanguages::StandardPath(folder);
    return true;
}

bool CHWRManager::GetResourceName(DWORD langID, int kind, CAtlString& file)
{
    CHWRLanguages::ITEM* language = nullptr;
    if (!m_pCompatible || !m_pCompatible->FindItem(langID, language))
        return false;
    CAtlString name;
    switch (kind)
    {
    case 0:
        name = language->AlphabetKnowledgeRes;
        break;
    case 2:
        name = language->LinguisticKnowledgeRes;
        break;
    case 3:
        name = language->SubsetKnowledgeRes;
        break;
    case 4:
        name = language->LinguisticFreeRes;
        break;
    default:
        return false;  // the character set has GetCharSetName
    }
    // An empty name means the language lists no such resource. On this and the other failures file
    // keeps its old value.
    if (name.IsEmpty())
        return false;
    CAtlString folder;
    if (!GetResourcePath(language->Code, folder))
        return false;
    file = folder + name;
    return true;
}

bool CHWRManager::GetResourceName(const CAtlString& code, const CAtlString& fileName, CAtlString& file)
{
    CAtlString folder;
    if (!GetResourcePath(code, folder))
        return false;
    // Needs no table entry for the code, and does not test whether the file exists.
    file = folder + fileName;
    CHWRLanguages::StandardPath(file);
    return true;
}

bool CHWRManager::GetPackage(CAtlString& file, const CAtlString& name)
{
    file = InstallFolder() + L"/";
    // Done before the name is added, so the name itself is kept exactly as given.
    CHWRLanguages::StandardPath(file);
    file += name;
    return true;
}

bool CHWRManager::CreateResourceDir(const CAtlString& /*folder*/)
{
    return false;
}

int CHWRManager::ComparatorLangID(const void* first, const void* second)
{
    // Only the low 16 bits take part. Grouping by primary part puts 2055 (0x807) right after 1031
    // (0x407) and before 1033 (0x409), although 2055 is the largest number.
    const DWORD a = *static_cast<const DWORD*>(first) & 0xFFFF;
    const DWORD b = *static_cast<const DWORD*>(second) & 0xFFFF;
    if (Primary(a) != Primary(b))
        return Primary(a) < Primary(b) ? -1 : 1;
    if (a != b)
        return a < b ? -1 : 1;
    return 0;
}

void CHWRManager::SortArray(CAtlArray<DWORD>& languages)
{
    if (languages.GetCount() > 1)
        qsort(languages.GetData(), languages.GetCount(), sizeof(DWORD), ComparatorLangID);
}
