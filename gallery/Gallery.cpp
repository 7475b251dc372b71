// CGallery's state, lock, observers, folders, preferences and language.
#include "Gallery.h"

#include "AppPathUtils.h"
#include "DirectoryManipulator.h"
#include "DocumentGalleryDownload.h"
#include "ExternalDataConverter.h"
#include "FileManipulator.h"
#include "GalleryActivity.h"
#include "GalleryDisplayResources.h"
#include "GalleryManifest.h"
#include "GalleryOnlinePortal.h"
#include "GalleryState.h"
#include "LinuxBoardSettingCache.h"
#include "Preference.h"
#include "utf8utils.h"

#include <QDir>

#include <pthread.h>

#include <cstdlib>
#include <mutex>
#include <vector>

// A macro rather than a constant, because the identifiers further down are made by joining
// adjacent literals at compile time, which works only with literal text.
#define GALLERY_IDENTIFIER_HOST L"http://gallery.folioset.invalid"
#define ORVEL_BOARD_SOFTWARE_PATH L"/usr/local/Orvel Board Software"

namespace {

// An array of its own rather than a literal: EmptyString is a pointer to non-const characters, and
// a wide literal does not convert to that.
wchar_t s_emptyString[1] = {0};

// Recursive, so a method that holds the lock may call another that takes it again. The static
// initializer makes it ready before any constructor runs, so code in static initialization can
// lock too.
pthread_mutex_t g_muxGalleryLock = PTHREAD_RECURSIVE_MUTEX_INITIALIZER_NP;

// The current language is read from every thread that shows or sorts a
// title while the user interface may change it: a lock of its own keeps a
// reader from copying a text that is being freed.
std::mutex s_languageLock;
// Null until SetCurrentLanguage first succeeds; GetCurrentLanguage answers DefaultLanguage till
// then. Read and replaced only under s_languageLock.
wchar_t* g_pwszCurrentLanguage = nullptr;

// Registration and sending may come from different threads.
std::mutex s_observerLock;
// Borrowed pointers in registration order, guarded by s_observerLock. Nothing here deletes an
// observer, so its owner has to unregister it before it goes away.
std::vector<IGalleryObserver*> g_pObservers;

// Collections dropped or pasted into a document go into the personal
// collection; the document services cannot link the gallery, so it hands
// them the way in.
[[maybe_unused]] const bool s_collectionInstallerRegistered = [] {
    // Runs during static initialization, before the gallery has loaded anything, so it may only
    // store the callback and must not touch gallery state itself.
    CExternalDataConverter::SetGalleryCollectionInstaller([](const COrvelFilePath& collection) {
        CAtlArray<COrvelFilePath> files;
        files.Add(collection);
        CAtlArray<COrvelFilePath> notAdded;
        // GetMyContent is asked at each call, since no activity exists yet at registration. The
        // downcast holds because GetMyContent returns g_pgaMyContentActivity, which is declared as
        // an activity. The caller gets the HRESULT only; the notAdded list ends with the call.
        return CGallery::AddFilePathsToGallery(static_cast<CGalleryActivity*>(CGallery::GetMyContent()), files,
                                               notAdded, true);
    });
    return true;
}();

// Store items dropped into a document download through the gallery's
// registry, which the document services reach through this.
[[maybe_unused]] const bool s_documentDownloadsRegistered = [] {
    // Static, because Register is given its address: a plain local would be gone as soon as the
    // lambda returned.
    static CDocumentGalleryDownloads downloads;
    IGalleryDownloads::Register(&downloads);
    return true;
}();

const CAtlString OrvelBoardSoftwarePath(ORVEL_BOARD_SOFTWARE_PATH);
const CAtlString OldPhysicalContentPath(ORVEL_BOARD_SOFTWARE_PATH L"/Content/Physical Content");
const CAtlString OldFoliosetContentPath(ORVEL_BOARD_SOFTWARE_PATH L"/Content/Folioset Content");

// The last resort of GetStockManifestXmlPath, which returns it without looking whether the file is
// there.
const wchar_t kStockManifestFallback[] = L"/opt/Orvel Technologies/Folioset Software/Gallery/imsmanifest.xml";

CAtlString ReadGalleryPreference(int scope, const wchar_t* name)
{
    // The call wants a place for a status, but it is not passed on: callers see a preference that
    // is missing or blank simply as an empty string and go on to their next source.
    unsigned long status = 0;
    return GetPreferenceString(scope, CGallery::PreferencesPath, name, CAtlString(), &status,
                               CGallery::PreferenceFile);
}

// Replaces each ${NAME} whose environment variable is set by its value;
// references to unset variables stay.
CAtlString ExpandEnvironmentReferences(const CAtlString& value)
{
    // The names are gathered from the original value before anything is replaced, so a name that
    // occurs only inside a variable's value is not expanded, and the second loop is bound to end.
    // With HOME=/home/u and X unset, "${HOME}/a/${X}" becomes "/home/u/a/${X}".
    CAtlArray<CAtlString> names;
    int start = 0;
    while ((start = value.Find(L"${", start)) >= 0) {
        const int end = value.Find(L'}', start + 2);
        // A "${" without a closing brace ends the scan; that text stays as it is, while the names
        // found before it are still replaced.
        if (end < 0)
            break;
        // For "${AB}/x", start is 0 and end is 4, so two characters from index 2 give "AB", and
        // the search goes on at 5, after the brace.
        names.Add(value.Mid(start + 2, end - start - 2));
        start = end + 1;
    }
    CAtlString result(value);
    for (size_t i = 0; i < names.GetCount(); ++i) {
        const char* variable = std::getenv(MakeUTF8StringFromUnicodeString(names[i]).GetString());
        // Only an unset variable is skipped. One that is set but empty is not null here, so its
        // reference is replaced by nothing.
        if (!variable)
            continue;
        CAtlString reference;
        reference.Format(L"${%s}", names[i].GetString());
        result.Replace(reference, CAtlString(variable));
    }
    return result;
}

// One row of the table in DecodeGalleryLanguageId, where the first row that matches wins.
struct LanguageRow {
    const wchar_t* language;
    const wchar_t* region; // null: any region
    uint32_t id;
};

} // namespace

// --- Constants and state ---------------------------------------------------

wchar_t* const CGallery::EmptyString = s_emptyString;
// These pointers to literals are constant-initialized, so static initializers elsewhere can read
// them whatever order they run in. That is not so for the CAtlString constants above, which need a
// constructor call.
const wchar_t* const CGalleryProgramVersions::Folioset = L"x-orveltech-folioset";
const wchar_t* const CGallery::EmptyXmlString = L"\uFEFF";
const wchar_t* const CGallery::UntitledForFilenames = L"Untitled";
const wchar_t* const CGallery::DefaultLanguage = L"en";
const wchar_t* const CGallery::ImsManifestXml = L"imsmanifest.xml";
const wchar_t* const CGallery::WhitespaceChars =
    L"\u0008\u0009\u000A\u000B\u000C\u000D\u0020\u00A0\u00A5"
    L"\u2000\u2001\u2002\u2003\u2004\u2005\u2006\u2007\u2008\u2009\u200A\u200B"
    L"\u202F\u205F\u3000\uFEFF";
const wchar_t* const CGallery::PreferenceFile = L"Gallery";
const wchar_t* const CGallery::PreferencesPath = L"Software\\Orvel Technologies\\Gallery";

CGalleryInitializeThread* CGallery::InitializeThread = nullptr;
boost::shared_ptr<CGalleryDisplayResources> CGallery::DisplayResources;
bool CGallery::EnableContentCreatorTools = false;
bool CGallery::BrowseChunking = false;
bool CGallery::DidUrlDownloadAskForAuthentication = false;

const wchar_t* const g_wszIdentifierHost = GALLERY_IDENTIFIER_HOST;
// The space stays written as %20: GetExistingObject compares identifiers exactly, so another
// spelling would be another identifier.
const wchar_t* const MYCONTENT_MANIFEST_IDENTIFIER = GALLERY_IDENTIFIER_HOST L"/default?manifest=My%20Content";
const wchar_t* const MYCONTENT_ORGANIZATION_IDENTIFIER =
    GALLERY_IDENTIFIER_HOST L"/default?organization=My%20Content";
const wchar_t* const MYCONTENT_ACTIVITY_IDENTIFIER = GALLERY_IDENTIFIER_HOST L"/My%20Content";
const wchar_t* const ESSENTIALS_ACTIVITY_IDENTIFIER = GALLERY_IDENTIFIER_HOST L"/Essentials";
const wchar_t* const KELVORA_ACTIVITY_IDENTIFIER = GALLERY_IDENTIFIER_HOST L"/Kelvora";
const wchar_t* const MOSTRELLE_ACTIVITY_IDENTIFIER = GALLERY_IDENTIFIER_HOST L"/Mostrelle";
const wchar_t* const GALLERY1_ACTIVITY_IDENTIFIER =
    L"http://collections.folioset.invalid/5f0c2a9e4b7d41c3a8e6d2b1f9c07e34/Gallery1";
const wchar_t* const DEFAULT_GALLERYINDEX_FILENAME = L"galleryindex.xml";

int32_t g_iInitCount = 0;
// This and the raw pointers below start null, and the accessors return them as they are. Callers
// have to expect null, as GetTopLevelManifests does.
CGalleryKeyedStringCollection* g_pProgramVersions = nullptr;
CGalleryManifest* g_pgmPersonalManifest = nullptr;
CGalleryOrganization* g_pgoMyContentOrganization = nullptr;
CGalleryActivity* g_pgaMyContentActivity = nullptr;
CGalleryManifest* g_pgmStockManifest = nullptr;
CGalleryManifestCollection* g_pgmcCollections = nullptr;
CGalleryRepositoryCollection* g_pgrcRepositories = nullptr;
CGalleryOnlineResources* g_pgoOnlineResources = nullptr;
CGalleryOnlineMarketplace* g_pgoOnlineMarketplace = nullptr;
CGallerySearchResults* g_pgsrSearchResults = nullptr;
boost::shared_ptr<CGallerySearchHistory> g_pgshSearchHistory;
CGalleryThemeVirtualFolder* g_pGalleryThemeVirtualFolder = nullptr;
CGalleryMultiproc* g_pMultiproc = nullptr;
CGalleryBrowseThread* g_pBrowseThread = nullptr;
CGalleryObject* g_pLastInstalledObject = nullptr;
CGalleryOldFoliosetContent* g_pgoncOldFoliosetContent = nullptr;
// While this is empty, GetApplicationDirectoryPath asks CAppPathUtils; any text here takes
// precedence.
CAtlString g_strApplicationDirectory;

// --- Lock ------------------------------------------------------------------

HRESULT CGallery::Lock()
{
    // Waits until the lock is free. After E_FAIL the lock is not held, so no Unlock may follow.
    return pthread_mutex_lock(&g_muxGalleryLock) == 0 ? S_OK : E_FAIL;
}

void CGallery::Unlock()
{
    // Undoes one Lock of the same thread. Other threads get in only when every nested Lock has had
    // its Unlock.
    pthread_mutex_unlock(&g_muxGalleryLock);
}

// --- Accessors -------------------------------------------------------------

CGalleryManifest* CGallery::GetMyContentManifest() { return g_pgmPersonalManifest; }
CGalleryOrganization* CGallery::GetMyContentOrganization() { return g_pgoMyContentOrganization; }
CGalleryObject* CGallery::GetMyContent() { return g_pgaMyContentActivity; }
CGalleryManifest* CGallery::GetStockManifest() { return g_pgmStockManifest; }
CGalleryManifestCollection* CGallery::GetTeamContentManifests() { return g_pgmcCollections; }
CGalleryRepositoryCollection* CGallery::GetRepositories() { return g_pgrcRepositories; }

// The personal manifest, the stock manifest, then each team-content manifest
// in its collection's order; repositories are not top-level manifests.
void CGallery::GetTopLevelManifests(CAtlArray<CGalleryManifest*>& out)
{
    if (g_pgmPersonalManifest)
        out.Add(g_pgmPersonalManifest);
    if (g_pgmStockManifest)
        out.Add(g_pgmStockManifest);
    // The null test in the condition skips the loop when there is no collection. Missing manifests
    // leave no gap: with a personal manifest, no stock manifest and two team manifests, three
    // entries are added, so a position in the list does not tell the kind.
    for (uint32_t i = 0; g_pgmcCollections && i < g_pgmcCollections->GetCount(); ++i)
        out.Add(g_pgmcCollections->GetAt(i));
}
CGalleryOnlineResources* CGallery::GetOnlineResources() { return g_pgoOnlineResources; }
CGalleryOnlineMarketplace* CGallery::GetOnlineMarketplace() { return g_pgoOnlineMarketplace; }
CGallerySearchResults* CGallery::GetSearchResults() { return g_pgsrSearchResults; }
// Returns a shared pointer by value, so the caller's copy keeps the history alive even if the
// global one is reset meanwhile.
boost::shared_ptr<CGallerySearchHistory> CGallery::GetSearchHistory() { return g_pgshSearchHistory; }
CGalleryThemeVirtualFolder* CGallery::GetGalleryThemeVirtualFolder() { return g_pGalleryThemeVirtualFolder; }
CGalleryBrowseThread* CGallery::GetBrowseThread() { return g_pBrowseThread; }
CGalleryObject* CGallery::GetLastInstalledObject() { return g_pLastInstalledObject; }
CGalleryOldFoliosetContent* CGallery::GetOldFoliosetContent() { return g_pgoncOldFoliosetContent; }
CGalleryKeyedStringCollection* CGallery::GetProgramVersions() { return g_pProgramVersions; }

// --- Observers -------------------------------------------------------------

void CGallery::RegisterObserver(IGalleryObserver* observer)
{
    std::lock_guard<std::mutex> guard(s_observerLock);
    g_pObservers.push_back(observer);
}

void CGallery::UnregisterObserver(IGalleryObserver* observer)
{
    std::lock_guard<std::mutex> guard(s_observerLock);
    for (auto it = g_pObservers.begin(); it != g_pObservers.end(); ++it) {
        if (*it == observer) {
            // The erase invalidates the iterator, so the method has to leave here rather than step
            // on. An observer that is not in the list changes nothing.
            g_pObservers.erase(it);
            return;
        }
    }
}

void CGallery::NotifyObservers(eGalleryNotificationType type, CAtlArray<CGalleryObject*>& objects)
{
    // The live list by index, its count read again at every step: an
    // observer registered during the walk is told in it. The list's lock is
    // not held while an observer runs, so it may register or unregister.
    for (size_t i = 0;; ++i) {
        IGalleryObserver* observer = nullptr;
        {
            // The inner scope ends this guard before GalleryNotify runs. The mutex is not
            // recursive: an observer that registered another while it was held would block on its
            // own thread.
            std::lock_guard<std::mutex> guard(s_observerLock);
            // Tested under the same hold as the read below, so the index is valid even if the list
            // shrank since the last step.
            if (i >= g_pObservers.size())
                return;
            observer = g_pObservers[i];
        }
        if (observer)
            observer->GalleryNotify(type, objects);
    }
}

void CGallery::NotifyObservers(eGalleryNotificationType type, CGalleryObject* object)
{
    // The list lives only for this call; an observer that needs the objects later has to copy them
    // out of it.
    CAtlArray<CGalleryObject*> objects;
    if (object)
        objects.Add(object);
    NotifyObservers(type, objects);
}

// --- Folders and files -----------------------------------------------------

COrvelDirectoryPath CGallery::GetCacheFolderPath()
{
    // Only puts the path together; the folder is not created here.
    return COrvelDirectoryPath(CAtlString(QDir::homePath()) +
                               L"/.Orvel Technologies Inc/Orvel Board Software/Gallery");
}

COrvelFilePath CGallery::GetDefaultMyContentManifestXmlPath()
{
    // A copy that is extended in place, giving ".../Gallery/My Content/imsmanifest.xml" below the
    // cache folder.
    COrvelDirectoryPath folder = GetCacheFolderPath();
    folder.AddDirectoryToPath(L"My Content");
    return folder.CreateFilePath(ImsManifestXml);
}

COrvelFilePath CGallery::GetMyContentManifestXmlPath()
{
    COrvelFilePath path = GetDefaultMyContentManifestXmlPath();
    CAtlString value = ReadGalleryPreference(PREFERENCE_SCOPE_USER, L"DefaultManifest");
    if (IsEmptyString(value))
        value = ReadGalleryPreference(PREFERENCE_SCOPE_SYSTEM, L"DefaultManifest");
    if (!IsEmptyString(value))
        path = COrvelFilePath(ExpandEnvironmentReferences(value));
    // The default and a configured path both pass through StandardizePath, so callers get one form
    // whichever source was used.
    return COrvelFilePath(StandardizePath(path));
}

COrvelFilePath CGallery::GetStockManifestXmlPath()
{
    // Only the user's scope is read, and the value is taken as written: ${NAME} references are not
    // expanded and the file need not exist.
    const CAtlString value = ReadGalleryPreference(PREFERENCE_SCOPE_USER, L"MostrelleManifest");
    if (!IsEmptyString(value))
        return COrvelFilePath(value);
    COrvelDirectoryPath folder = GetApplicationDirectoryPath();
    folder.AddDirectoryToPath(L"Gallery");
    const COrvelFilePath installed = folder.CreateFilePath(ImsManifestXml);
    // The copy below the application directory counts only if it is there; otherwise the fixed
    // path is returned.
    if (installed.FileExists())
        return installed;
    return COrvelFilePath(kStockManifestFallback);
}

COrvelDirectoryPath CGallery::GetApplicationDirectoryPath()
{
    if (!g_strApplicationDirectory.IsEmpty())
        return COrvelDirectoryPath(g_strApplicationDirectory);
    return COrvelDirectoryPath(CAppPathUtils::GetAppDirectory());
}

COrvelDirectoryPath CGallery::GetDefaultApplicationDirectoryPath()
{
    return COrvelDirectoryPath(OrvelBoardSoftwarePath);
}

COrvelDirectoryPath CGallery::GetOldMyContentFolderPath()
{
    // A device and not a folder: no file can lie below it, so a search for old content there finds
    // nothing.
    return COrvelDirectoryPath(L"/dev/null");
}

COrvelDirectoryPath CGallery::GetOldMyContentCachePath()
{
    return COrvelDirectoryPath(L"/dev/null");
}

COrvelDirectoryPath CGallery::GetOldFoliosetContentPath()
{
    return COrvelDirectoryPath(OldFoliosetContentPath);
}

COrvelDirectoryPath CGallery::GetOldPhysicalContentPath()
{
    return COrvelDirectoryPath(OldPhysicalContentPath);
}

COrvelFilePath CGallery::GetCachePath(const COrvelFilePath& manifestXmlPath)
{
    // The hash covers the whole standardized path, which keeps apart manifests whose folders share
    // a name. For a folder "My Content" and a hash of 0x12ABCD the file is "my
    // content_0012abcd.cache". A change to the hash or the format means that caches already on
    // disk are no longer found.
    const CAtlString text = StandardizePath(manifestXmlPath);
    const uint32_t hash = static_cast<uint32_t>(GetHashFromString(text));
    const CAtlString folder = manifestXmlPath.GetDirectoryPath().GetLastDirectoryName();
    CAtlString name;
    name.Format(L"%s_%08x.cache", folder.GetString(), hash);
    name.MakeLower();
    return GetCacheFolderPath().CreateFilePath(name);
}

bool CGallery::CurrentUserCanWriteFile(const COrvelFilePath& file)
{
    // An existing file is only asked about; the write below is kept for missing ones, as it would
    // destroy contents.
    if (file.FileExists())
        return file.CanFileBeWrittenTo();
    CDirectoryManipulator::CreateDirectory(file.GetDirectoryPath());
    CFileManipulator::WriteAsciiStringToFile(file, "\r\n", 2);
    // Has to be taken before the deletion, after which the file would be missing in either case.
    const bool written = file.FileExists();
    CFileManipulator::DeleteFile(file);
    return written;
}

bool CGallery::IsRemoteFilesystem(const wchar_t*)
{
    return false;
}

// --- Language --------------------------------------------------------------

CAtlString CGallery::GetCurrentLanguage()
{
    // The returned copy is built before the guard is released, so the text cannot be replaced
    // halfway. Only this lock is taken, so readers do not wait for the gallery lock.
    std::lock_guard<std::mutex> guard(s_languageLock);
    return IsEmptyString(g_pwszCurrentLanguage) ? CAtlString(DefaultLanguage) : CAtlString(g_pwszCurrentLanguage);
}

HRESULT CGallery::SetCurrentLanguage(const wchar_t* code, bool notify)
{
    // The gallery lock comes first, then the language lock; code that needs both has to keep this
    // order to avoid a deadlock.
    Lock();
    HRESULT result;
    {
        // Held for the replacement alone. The code that follows may then call GetCurrentLanguage,
        // which takes this non-recursive lock itself.
        std::lock_guard<std::mutex> guard(s_languageLock);
        result = AllocateString(code, &g_pwszCurrentLanguage);
    }
    // On failure nothing is renamed and no observer is told.
    if (FAILED(result)) {
        Unlock();
        return result;
    }
    // These two objects store their names as text, so a change of language reaches them only by
    // setting the names again. Either may not exist yet.
    if (DisplayResources) {
        if (g_pgoOnlineResources)
            g_pgoOnlineResources->SetName(DisplayResources->GetString(GS_ONLINE_RESOURCES));
        if (g_pgoOnlineMarketplace)
            g_pgoOnlineMarketplace->SetName(DisplayResources->GetString(GS_MARKETPLACE));
    }
    // Released before the observers run, so this method's hold does not keep other threads out
    // meanwhile. A caller that holds the lock itself still holds it during the notification.
    Unlock();
    // The new code is not compared with the old one, so setting the same language again also
    // notifies.
    if (notify)
        NotifyObservers(GN_LanguageChange, static_cast<CGalleryObject*>(nullptr));
    return S_OK;
}

CAtlString CGallery::GetBoardLanguage()
{
    // Stays "en" when there is no settings cache to ask.
    CAtlString code(L"en");
    if (CORVELLanguageSettingsCache* cache = CORVELLanguageSettingsCache::GetInstance(CAtlString(L"Folioset")))
        code = cache->GetCurrentUserLanguageLocaleCode();
    return code;
}

uint32_t CGallery::DecodeGalleryLanguageId(const wchar_t* code)
{
    // A row with a region has to stand before the row of the same language without one, which
    // matches any region and would hide it. "zh-TW" stops at 1028, while "zh-CN" fails on TW and
    // goes on to 2052.
    static const LanguageRow theLanguagesWeSupport[] = {
        {L"ar", nullptr, 1025}, {L"eu", nullptr, 1069}, {L"ca", nullptr, 1027}, {L"zh", L"TW", 1028},
        {L"zh", nullptr, 2052}, {L"cs", nullptr, 1029}, {L"da", nullptr, 1030}, {L"nl", nullptr, 1043},
        {L"de", nullptr, 1031}, {L"en", L"US", 1033},   {L"en", nullptr, 2057}, {L"et", nullptr, 1061},
        {L"fi", nullptr, 1035}, {L"fr", nullptr, 1036}, {L"gl", nullptr, 1110}, {L"hu", nullptr, 1038},
        {L"ga", nullptr, 2108}, {L"it", nullptr, 1040}, {L"ja", nullptr, 1041}, {L"ko", nullptr, 1042},
        {L"lt", nullptr, 1063}, {L"no", nullptr, 1044}, {L"pt", L"PT", 2070},   {L"pt", nullptr, 1046},
        {L"ro", nullptr, 1048}, {L"es", L"ES", 3082},   {L"es", nullptr, 2058}, {L"sv", nullptr, 1053},
        {L"tr", nullptr, 1055}, {L"ru", nullptr, 1049}, {L"uk", nullptr, 1058}, {L"cy", nullptr, 1106},
        {L"gd", nullptr, 1084}, {L"el", nullptr, 1032}, {L"pl", nullptr, 1045},
    };
    if (IsEmptyString(code))
        return DefaultLanguageCode;
    CAtlArray<CAtlString> pieces;
    Split(code, pieces, L"-_");
    // Text made up of separators alone may leave no pieces, and pieces[0] is read below.
    if (pieces.GetCount() == 0)
        return DefaultLanguageCode;
    for (const LanguageRow& row : theLanguagesWeSupport) {
        if (pieces[0].CompareNoCase(row.language) != 0)
            continue;
        if (!row.region)
            return row.id;
        // Each piece after the language is tried, so "zh-Hant-TW" also finds TW. Plain "en" has no
        // further piece, passes the US row and gets 2057; "en_us" gets 1033, since case does not
        // count.
        for (size_t i = 1; i < pieces.GetCount(); ++i) {
            if (pieces[i].CompareNoCase(row.region) == 0)
                return row.id;
        }
    }
    // Reached for a language that is not in the table; the answer is the same as for "en" without
    // a region.
    return DefaultLanguageCode;
}

CAtlString CGallery::GetGalleryLanguageId(uint32_t)
{
    return CAtlString(DefaultLanguage);
}
