/*
 * Installs, updates and removes gallery collections as a catalogue lists them. Open ties an
 * installation to the manifest of one content folder and obtains the catalogue, Reopen turns the
 * catalogue into items and mandatory removals, and Run carries out the action set on each item,
 * then applies language packs and saves or repairs the manifest. Files come from m_base, which is
 * either a web address or a local folder. Progress goes through m_metaObserver, and m_cancel is
 * tested between steps. The download credentials are shared by the whole process and have their
 * own mutex.
 */
#include "GalleryInstallation.h"

#include "ICrashRecovery.h"

#include <cstdio>
#include <cwchar>
#include <mutex>
#include <vector>

#include <boost/shared_ptr.hpp>
#include <zlib.h>

#include "Gallery.h"
#include "GalleryExtensionInfo.h"
#include "GalleryManifest.h"
#include "QtGalleryDownload.h"
#include "QtGalleryThreadBase.h"
#include "DirectoryManipulator.h"
#include "FileManipulator.h"
#include "GalleryI18N.h"
#include "GalleryInstallationItem.h"
#include "GalleryInstalledManifest.h"
#include "XMLHelper.h"
#include "tinyxml.h"

// --- Progress observer -------------------------------------------------------------

int32_t CGalleryInstallationMetaObserver::InstallationProgress(eGalleryInstallationProgress code,
                                                               CGalleryInstallationItem* item, const wchar_t* text,
                                                               int percent, int overall)
{
    if (!m_observer)
        return 0;
    // The transfer later reports byte counts only, so OnProgress needs the item, text and overall
    // share remembered here to build a full report. They are replaced only by a
    // GIP_DOWNLOADING_FILE report, while the code follows each report.
    m_currentCode = code;
    if (code == GIP_DOWNLOADING_FILE) {
        m_currentItem = item;
        m_currentText = text;
        m_currentPercent = percent;
        m_currentOverall = overall;
    }
    return m_observer->InstallationProgress(code, item, text, percent, overall);
}

HRESULT CGalleryInstallationMetaObserver::OnProgress(unsigned long received, unsigned long expected, unsigned long,
                                                     const wchar_t*)
{
    if (!m_observer)
        return S_OK;
    // An unknown size arrives as 0 and is shown as 0 percent, which also avoids dividing by zero.
    // 512 of 2048 bytes gives 25. Working in double keeps large counts from overflowing when
    // multiplied by 100.
    const int percent = expected == 0 ? 0 : int(double(received) / double(expected) * 100.0);
    m_observer->InstallationProgress(m_currentCode, m_currentItem, m_currentText, percent, m_currentOverall);
    return S_OK;
}

// --- Download helpers ----------------------------------------------------------------

namespace {

// Guards the two strings and the flag below, which all installations of the process share and
// which may be used from worker threads.
std::mutex g_credentialsLock;
wchar_t* g_downloadUser = nullptr;
wchar_t* g_downloadPassword = nullptr;
bool g_promptForCredentials = true;

// A catalogue's or store's name must name one file directly inside the
// folder: no separator, no "." or "..", nothing empty.
bool JoinPlainName(const COrvelDirectoryPath& folder, const wchar_t* name, COrvelFilePath& joined)
{
    const CAtlString text(name);
    if (text.IsEmpty() || text == L"." || text == L".." || text.FindOneOf(L"/\\") >= 0)
        return false;
    const COrvelFilePath candidate = folder.CreateFilePath(text);
    // The path class may split or change what it is given, so a name that does not come back
    // exactly as it went in is refused.
    if (candidate.GetFileName() != text)
        return false;
    // Written only on success, so a refused name leaves the caller's path alone.
    joined = candidate;
    return true;
}

} // namespace

// Fetches one address into one file, framed by reports of 0 and 100 percent. The closing 100 is
// sent after a failed transfer too, so callers must go by the result and not by the progress. The
// unnamed list is not used.
HRESULT CGalleryInstallation::Download(const CAtlString& url, const COrvelFilePath& path, const wchar_t* name,
                                       CGalleryInstallationMetaObserver* observer, CGalleryInstallationItem* item,
                                       int overall, CAtlArray<CAtlString>&)
{
    if (observer)
        observer->InstallationProgress(GIP_DOWNLOADING_FILE, item, name, 0, overall);
    const HRESULT result = QtGalleryDownload(url, path.GetFilePathString(), observer);
    if (observer)
        observer->InstallationProgress(GIP_DOWNLOADING_FILE, item, name, 100, overall);
    return result;
}

// Resolves one name against a base. With a web base the file is fetched into folder; with any
// other base, base itself is taken as a directory and path names the file inside it, without a
// copy and without a test that it exists. deleteAfter keeps the two cases apart: it is true only
// for a file that was really fetched, so that a caller cleaning up does not delete a local source.
HRESULT CGalleryInstallation::Download(const wchar_t* base, const wchar_t* name, const wchar_t* folder,
                                       COrvelFilePath& path, bool& deleteAfter,
                                       CGalleryInstallationMetaObserver* observer, CGalleryInstallationItem* item,
                                       int overall, CAtlArray<CAtlString>& list)
{
    if (!base || !name || !folder)
        return E_INVALIDARG;
    if (IsBaseUrl(base)) {
        if (!JoinPlainName(COrvelDirectoryPath(folder), name, path))
            return E_INVALIDARG;
        // Only the address gets the encoded name; the file on disk keeps the plain one that
        // JoinPlainName accepted.
        const CAtlString address = CAtlString(base) + L"/" + CGallery::EncodeFileURI(name, L"", L'%');
        const HRESULT result = Download(address, path, name, observer, item, overall, list);
        deleteAfter = SUCCEEDED(result);
        return result;
    }
    if (!JoinPlainName(COrvelDirectoryPath(base), name, path))
        return E_INVALIDARG;
    deleteAfter = false;
    return S_OK;
}

HRESULT CGalleryInstallation::Download(const CAtlString& url, const COrvelFilePath& path, const wchar_t* name,
                                       IGalleryInstallationObserver* observer, CGalleryInstallationItem* item,
                                       int overall, CAtlArray<CAtlString>& list)
{
    // The wrapper lives only as long as this call, so it must not be used by a transfer after the
    // return.
    CGalleryInstallationMetaObserver meta(observer);
    return Download(url, path, name, &meta, item, overall, list);
}

HRESULT CGalleryInstallation::Download(const wchar_t* base, const wchar_t* name, const wchar_t* folder,
                                       COrvelFilePath& path, bool& deleteAfter,
                                       IGalleryInstallationObserver* observer, CGalleryInstallationItem* item,
                                       int overall, CAtlArray<CAtlString>& list)
{
    CGalleryInstallationMetaObserver meta(observer);
    return Download(base, name, folder, path, deleteAfter, &meta, item, overall, list);
}

HRESULT CGalleryInstallation::GalleryDownloadHttpPost(const CAtlString& url, unsigned long r, unsigned long l)
{
    return QtGalleryDownloadHttpPost(url, r, l);
}

bool CGalleryInstallation::IsBaseUrl(const wchar_t* text)
{
    if (!text)
        return true;
    static const wchar_t kSchemeCharacters[] =
        L"0123456789abcdefghijklmnopqrstuvwxyzABCDEFGHIJKLMNOPQRSTUVWXYZ+-.";
    const size_t scheme = std::wcsspn(text, kSchemeCharacters);
    return std::wcsncmp(text + scheme, L"://", 3) == 0;
}

HRESULT CGalleryInstallation::SetDownloadAuthenticationInformation(const wchar_t* user, const wchar_t* password)
{
    std::lock_guard<std::mutex> hold(g_credentialsLock);
    // Both strings are stored before either result is looked at; when both fail, the error of the
    // user name is returned.
    const HRESULT first = CGallery::AllocateString(user, &g_downloadUser);
    const HRESULT second = CGallery::AllocateString(password, &g_downloadPassword);
    return FAILED(first) ? first : FAILED(second) ? second : S_OK;
}

void CGalleryInstallation::GetDownloadAuthenticationInformation(CAtlString& user, CAtlString& password)
{
    std::lock_guard<std::mutex> hold(g_credentialsLock);
    // Copies are handed out, because another thread may replace or free the shared strings as soon
    // as the lock is released. A string that was not set comes back empty.
    user = g_downloadUser ? CAtlString(g_downloadUser) : CAtlString();
    password = g_downloadPassword ? CAtlString(g_downloadPassword) : CAtlString();
}

void CGalleryInstallation::ClearDownloadAuthenticationInformation()
{
    std::lock_guard<std::mutex> hold(g_credentialsLock);
    // A pointer to the shared CGallery::EmptyString is only dropped, since freeing it would harm
    // its other users. Both pointers end up null either way, which the getter reads as not set.
    for (wchar_t** text : {&g_downloadUser, &g_downloadPassword}) {
        if (*text && *text != CGallery::EmptyString)
            CGallery::FreeString(text);
        *text = nullptr;
    }
}

bool CGalleryInstallation::GetPromptForDownloadAuthenticationInformation()
{
    std::lock_guard<std::mutex> hold(g_credentialsLock);
    return g_promptForCredentials;
}

void CGalleryInstallation::SetPromptForDownloadAuthenticationInformation(bool prompt)
{
    std::lock_guard<std::mutex> hold(g_credentialsLock);
    g_promptForCredentials = prompt;
}

// A collection from a school's own domain goes into that school's team
// content: the team-content extension registered for that domain names its
// manifest, when that manifest is loaded; everything else goes into the
// personal collection.
CGalleryManifest* CGalleryInstallation::GetDefaultInstallationManifest(const wchar_t* identifier)
{
    // Each step that finds nothing ends in the personal collection: no identifier, no domain in
    // it, no extension for the domain, no team collections, or a team manifest that is not loaded.
    CAtlString domain;
    if (!identifier || !*identifier ||
        FAILED(CGalleryExtensionInfo::GetDomainFromIdentifier(CAtlString(identifier), domain)))
        return CGallery::GetMyContentManifest();
    CAtlArray<CGalleryExtensionInfo> extensions;
    CGalleryExtensionInfo::GetExtensions(CGalleryExtensionInfo::TeamContentExtensionType, extensions);
    const uint32_t found = CGalleryExtensionInfo::IndexOf(extensions, domain);
    CGalleryManifestCollection* team = CGallery::GetTeamContentManifests();
    if (found == CGallery::MaxIndex || !team)
        return CGallery::GetMyContentManifest();
    // Both sides are standardized before they are compared, so that different spellings of the
    // same path can match.
    const CAtlString wanted = CGallery::StandardizePath(COrvelFilePath(extensions[found].m_manifestPath));
    for (uint32_t i = 0; i < team->GetCount(); ++i) {
        CGalleryManifest* manifest = team->GetAt(i);
        if (manifest && manifest->GetXmlPath() &&
            CGallery::StandardizePath(COrvelFilePath(manifest->GetXmlPath())) == wanted)
            return manifest;
    }
    return CGallery::GetMyContentManifest();
}

// --- Collection installation -----------------------------------------------------

const wchar_t* const CGalleryInstallation::GalleryCategoriesXml = L"gallery_categories.xml";

namespace {

const wchar_t kDataFolderName[] = L"Gallery Data Files";
// Where the maker publishes the Kelvora collection.
const wchar_t kKelvoraAddress[] = L"http://download.orveltech.com/software/KVA";

// Carries Run over to a worker thread. It holds a plain pointer and does not own the installation,
// which therefore has to live until the thread has ended.
class RunWorker : public CQtGalleryThreadBase
{
public:
    explicit RunWorker(CGalleryInstallation* installation) : m_installation(installation) {}

protected:
    int32_t ThreadProc() override { return m_installation ? m_installation->Run() : E_FAIL; }

private:
    CGalleryInstallation* m_installation;
};

// Does the same for Open. Folder and base are held as members of their own, because the caller's
// references may be gone by the time the thread runs; the installation itself is again only
// pointed to.
class OpenWorker : public CQtGalleryThreadBase
{
public:
    OpenWorker(CGalleryInstallation* installation, const COrvelDirectoryPath& folder, const CAtlString& base,
               bool force)
        : m_installation(installation), m_folder(folder), m_base(base), m_force(force)
    {}

protected:
    int32_t ThreadProc() override
    {
        return m_installation ? m_installation->Open(m_folder, m_base, m_force) : E_FAIL;
    }

private:
    CGalleryInstallation* m_installation;
    COrvelDirectoryPath m_folder;
    CAtlString m_base;
    bool m_force;
};

// The step count as a share of the total; a run with nothing to count is
// done (the total can be 0, for example for an item without files), and the
// language-pack steps beyond the files' total never pass 100.
int Overall(unsigned step, unsigned total)
{
    // This test also keeps the division below from meeting a zero. For other values the fraction
    // is cut off: step 3 of 8 gives 37.
    if (total == 0 || step >= total)
        return 100;
    return int(double(step) * 100.0 / double(total));
}

// Accepts null, so clean-up can call it whether or not the manifest was ever created. The caller's
// pointer is null afterwards, which makes a second call harmless.
void DisposeManifest(CGalleryManifest*& manifest)
{
    if (!manifest)
        return;
    manifest->Dispose();
    CGalleryManifest::DeleteInstance(&manifest);
    manifest = nullptr;
}

// The actions for which Run fetches packages and looks for language packs. Removal and GIA_NOTHING
// are left out and have branches of their own.
bool IsWantedAction(eGalleryInstallationAction action)
{
    return action == GIA_INSTALL || action == GIA_INSTALL_ALL || action == GIA_UPDATE;
}

} // namespace

CGalleryInstallation::CGalleryInstallation() = default;
CGalleryInstallation::~CGalleryInstallation() = default;

// The pointer behind out has to be null on entry, so that an installation already held there is
// not overwritten and lost. What is handed out must be given back through DeleteInstance, which
// runs Finalize before the delete.
HRESULT CGalleryInstallation::CreateInstance(CGalleryInstallation** out)
{
    if (!out || *out)
        return E_INVALIDARG;
    CGalleryInstallation* installation = new CGalleryInstallation;
    const HRESULT made = installation->Initialize();
    if (FAILED(made)) {
        installation->Finalize();
        delete installation;
        *out = nullptr;
        return made;
    }
    *out = installation;
    return S_OK;
}

void CGalleryInstallation::DeleteInstance(CGalleryInstallation** installation)
{
    if (!installation || !*installation)
        return;
    (*installation)->Finalize();
    delete *installation;
    *installation = nullptr;
}

// Sets the starting state: nothing opened, nothing cancelled, and each file fetched and installed
// in turn. The private download folder is made here and not in Open, so it is there for a download
// before any manifest is opened.
HRESULT CGalleryInstallation::Initialize()
{
    m_cancel = false;
    m_downloadOnly = false;
    m_repairNeeded = false;
    m_manifest = nullptr;
    m_sequencing = GIS_FILE_BY_FILE;
    // Made in one step: installations of two programs at once must never
    // share a download folder, which either one deletes when it ends.
    m_downloadFolder = CreateUniqueWorkingFolder(COrvelDirectoryPath::GetTempDirectoryPath(), L"gallery");
    return S_OK;
}

// The array owns its items, so each is deleted before the array is emptied. Pointers obtained from
// GetAt or GetByIdentifier are dead afterwards, and because Reopen calls this too, they must not
// be kept across it.
void CGalleryInstallation::DiscardItems()
{
    for (size_t i = 0; i < m_items.GetCount(); ++i)
        CGalleryInstallationItem::DeleteInstance(&m_items[i]);
    m_items.RemoveAll();
}

void CGalleryInstallation::Finalize()
{
    DiscardItems();
    if (!m_downloadOnly && m_downloadFolder.DirectoryExists())
        CDirectoryManipulator::RemoveDirectoryAndContents(m_downloadFolder);
    DisposeManifest(m_manifest);
}

CGalleryInstallationItem* CGalleryInstallation::GetAt(unsigned index) const
{
    return index < m_items.GetCount() ? m_items[index] : nullptr;
}

// Compares exactly, case included. A null or unknown identifier gives null, and a found item still
// belongs to the installation.
CGalleryInstallationItem* CGalleryInstallation::GetByIdentifier(const wchar_t* identifier) const
{
    for (size_t i = 0; i < m_items.GetCount(); ++i)
        if (identifier && std::wcscmp(m_items[i]->GetIdentifier(), identifier) == 0)
            return m_items[i];
    return nullptr;
}

void CGalleryInstallation::SetDownloadOnly(COrvelDirectoryPath folder)
{
    m_downloadOnly = true;
    m_downloadFolder = folder;
}

void CGalleryInstallation::ClearDownloadOnly(const CAtlString& base)
{
    m_downloadOnly = false;
    m_base = base;
}

int32_t CGalleryInstallation::NotifyObserver(eGalleryInstallationProgress code, CGalleryInstallationItem* item,
                                             const wchar_t* text, int percent, int overall)
{
    return m_metaObserver.InstallationProgress(code, item, text, percent, overall);
}

// The worker is only made, not started. It points back to this installation, so DeleteInstance
// must wait until the worker has ended.
HRESULT CGalleryInstallation::CreateRunInBackgroundThread(CQtGalleryThreadBase** worker)
{
    *worker = new RunWorker(this);
    return S_OK;
}

HRESULT CGalleryInstallation::CreateOpenInBackgroundThread(const COrvelDirectoryPath& contentFolder,
                                                           const CAtlString& base, bool forceDownload,
                                                           CQtGalleryThreadBase** worker)
{
    *worker = new OpenWorker(this, contentFolder, base, forceDownload);
    return S_OK;
}

// Supplies the installation's own base, download folder and observer. With a local base the
// download folder is not used, and path leads straight to the source file.
HRESULT CGalleryInstallation::Download(const wchar_t* name, COrvelFilePath& path, bool& deleteAfter,
                                       CGalleryInstallationItem* item, int overall, CAtlArray<CAtlString>& list)
{
    return Download(m_base, name, m_downloadFolder.GetDirectoryPathString(), path, deleteAfter, &m_metaObserver,
                    item, overall, list);
}

// Orders versions as plain text, with null counting as empty. Negative means a comes before b,
// zero means they are equal: "1.1" against "1.2" is negative.
int CGalleryInstallation::CompareVersions(const wchar_t* a, const wchar_t* b)
{
    return std::wcscmp(a ? a : L"", b ? b : L"");
}

// Shows one decimal below ten units and whole numbers, cut off and not rounded, above that: 1023
// gives "1023 bytes", 1536 gives "1.5 KB", 20000 gives "19 KB" and 3221225472 gives "3.0 GB". Each
// limit is tested in rising order, so a branch can rely on the earlier ones having failed.
CAtlString CGalleryInstallation::GetSizeString(unsigned int bytes)
{
    const double kilo = 1024.0, mega = 1048576.0, giga = 1073741824.0;
    CAtlString text;
    if (bytes < 1024u)
        text.Format(L"%d bytes", int(bytes));
    else if (bytes < 10240u)
        text.Format(L"%0.1lf KB", bytes / kilo);
    else if (bytes < 1048576u)
        text.Format(L"%d KB", int(bytes / 1024u));
    else if (bytes < 10485760u)
        text.Format(L"%0.1lf MB", bytes / mega);
    else if (bytes < 1073741824u)
        text.Format(L"%d MB", int(bytes / 1048576u));
    else
        text.Format(L"%0.1f GB", bytes / giga);
    return text;
}

// Kind 1 is the data folder beside the application, kind 2 the web address and kind 3 the bare
// folder name, which is relative. Any other value chooses by itself: the local folder when it
// holds a catalogue, the web address otherwise. Either kind of answer can be given to Open as its
// base, where IsBaseUrl tells them apart.
CAtlString CGalleryInstallation::GetDefaultBase(int kind)
{
    COrvelDirectoryPath local = CGallery::GetApplicationDirectoryPath();
    local.AddDirectoryToPath(kDataFolderName);
    switch (kind) {
    case 3:
        return kDataFolderName;
    case 1:
        return local.GetDirectoryPathString();
    case 2:
        return kKelvoraAddress;
    default:
        return local.CreateFilePath(GalleryCategoriesXml).FileExists() ? local.GetDirectoryPathString()
                                                                       : CAtlString(kKelvoraAddress);
    }
}

HRESULT CGalleryInstallation::RemoveOnReboot(const CAtlString&) { return E_NOTIMPL; }
HRESULT CGalleryInstallation::RemoveOnReboot(const COrvelFilePath&) { return E_NOTIMPL; }
HRESULT CGalleryInstallation::RemoveOnReboot(const COrvelDirectoryPath&) { return E_NOTIMPL; }
HRESULT CGalleryInstallation::UndoRemoveOnReboot(const CAtlString&) { return E_NOTIMPL; }
HRESULT CGalleryInstallation::UndoRemoveOnReboot(const COrvelFilePath&) { return E_NOTIMPL; }
HRESULT CGalleryInstallation::UndoRemoveOnReboot(const COrvelDirectoryPath&) { return E_NOTIMPL; }

// Loads the manifest of the content folder, makes sure a catalogue is at hand and reads it through
// Reopen. The base is remembered for the later downloads in Run, so the files come from the same
// place as the catalogue.
HRESULT CGalleryInstallation::Open(const COrvelDirectoryPath& contentFolder, const CAtlString& base,
                                   bool forceDownload)
{
    // One installation serves one content folder; a second Open is refused, so the manifest
    // already held is not replaced under the items built from it.
    if (m_manifest)
        return E_FAIL;
    HRESULT result = CGalleryManifest::CreateInstance(&m_manifest);
    if (FAILED(result))
        return result;
    result = m_manifest->Open(contentFolder.CreateFilePath(CGallery::ImsManifestXml).GetFilePathString(), nullptr,
                              false);
    if (FAILED(result))
        return result;
    m_base = base;
    // The catalogue is kept beside the manifest's uninstall records, so a later Open of the same
    // folder finds it there and fetches again only when forced.
    m_cataloguePath = m_manifest->GetUninstallDirectoryPath().CreateFilePath(GalleryCategoriesXml);

    if (forceDownload || !m_cataloguePath.FileExists()) {
        COrvelFilePath fetched;
        bool deleteAfter = false;
        CAtlArray<CAtlString> unused;
        const HRESULT got = Download(GalleryCategoriesXml, fetched, deleteAfter, nullptr, 0, unused);
        if (SUCCEEDED(got)) {
            CDirectoryManipulator::CreateDirectory(m_cataloguePath.GetDirectoryPath());
            // With a local base the resolved file can be the kept catalogue itself. Deleting the
            // target and then copying would destroy the only copy, so equal paths skip both.
            if (CGallery::StandardizePath(fetched) != CGallery::StandardizePath(m_cataloguePath)) {
                CFileManipulator::DeleteFile(m_cataloguePath);
                CFileManipulator::CopyFileTo(fetched, m_cataloguePath, false);
            }
            // When the copy did not arrive, the fetched file itself serves as the catalogue and
            // has to stay. Only when the copy is in place may a downloaded original go.
            if (!m_cataloguePath.FileExists())
                m_cataloguePath = fetched;
            else if (deleteAfter)
                CFileManipulator::DeleteFile(fetched);
        } else if (!m_cataloguePath.FileExists()) {
            return got;
        }
    }
    return Reopen();
}

// Rebuilds the items and the removal list from the catalogue file. It can be called again after a
// run, since old items are dropped first and the installed manifests are collected anew. Actions
// set on the former items are lost with them. After an error the items read so far remain, and the
// closing report of 100 percent is not sent.
HRESULT CGalleryInstallation::Reopen()
{
    NotifyObserver(GIP_READING_CATALOGUE, nullptr, GalleryCategoriesXml, 0, 0);
    m_cancel = false;
    DiscardItems();
    m_removals.RemoveAll();
    CGalleryInstalledManifestMap installed;
    if (m_manifest)
        m_manifest->GetInstalledManifests(installed);

    boost::shared_ptr<TiXmlDocument> document(new TiXmlDocument);
    HRESULT result = TiXmlHelper::InitializeTiXmlDocumentFromFile(document, m_cataloguePath);
    if (FAILED(result))
        return result;
    TiXmlElement* root = document->RootElement();
    TiXmlElement* categories = root ? root->FirstChildElement("categories") : nullptr;
    if (!categories)
        return E_FAIL;
    for (TiXmlElement* entry = categories->FirstChildElement(); entry; entry = entry->NextSiblingElement()) {
        CGalleryInstallationItem* item = nullptr;
        if (FAILED(result = CGalleryInstallationItem::CreateInstance(&item)))
            return result;
        // Added before it is loaded, so that the list owns the item and DiscardItems deletes it
        // even when Load fails.
        m_items.Add(item);
        if (FAILED(result = item->Load(entry, installed)))
            return result;
    }
    // This part of the catalogue is optional, and an entry without an id is passed over. Only the
    // identifiers are gathered here; Run deletes the matching records.
    if (TiXmlElement* mandatory = root->FirstChildElement("mandatory"))
        if (TiXmlElement* removals = mandatory->FirstChildElement("removals"))
            for (TiXmlElement* entry = removals->FirstChildElement(); entry; entry = entry->NextSiblingElement())
                if (const char* id = entry->Attribute("id"))
                    m_removals.Add(CGallery::ConvertUTF8(id));
    NotifyObserver(GIP_READING_CATALOGUE, nullptr, GalleryCategoriesXml, 100, 0);
    return S_OK;
}

// Writes the manifest only when something marked it as updated, so a run that changed nothing
// leaves the file alone.
void CGalleryInstallation::SaveTarget()
{
    if (!m_manifest || !m_manifest->GetUpdated())
        return;
    m_manifest->SaveAs(m_manifest->GetXmlPath(), false);
    // Comes after SaveAs, because the compressed copy is made from the file on disk.
    dogzip(COrvelFilePath(m_manifest->GetXmlPath()));
    m_manifest->SetUpdated(false);
}

// Works in phases: count the steps, delete the records of mandatory removals, fetch everything
// first if so set, act on each item, read the language packs, apply them to the installed records,
// and finally save or repair. Installing and removing go through m_manifest, so Open has to come
// before. A cancel lets the current step end, skips the remaining loops and still reaches the
// common clean-up.
HRESULT CGalleryInstallation::Run()
{
    const bool web = IsBaseUrl(m_base);
    // A file from the web counts two steps, fetching and installing; a local file has nothing to
    // fetch and counts one.
    const unsigned perFile = web ? 2 : 1;
    unsigned step = 0, total = 0;
    bool succeeded = false, failed = false;
    CAtlArray<CAtlString> unused;

    // Adds up the steps before any work starts, so that the overall share is meaningful from the
    // first report. Installing 3 files from the web and removing 2 gives 2 * 3 + 2 = 8.
    for (size_t i = 0; i < m_items.GetCount(); ++i) {
        CGalleryInstallationItem* item = m_items[i];
        switch (item->GetAction()) {
        case GIA_REMOVE:
            total += item->GetFileCount();
            break;
        case GIA_UPDATE:
            // An update without a newer version still counts one step, so the item is not missing
            // from the total.
            total += item->GetIsUpdateAvailable() ? perFile * item->GetFileCount() : 1;
            break;
        case GIA_INSTALL:
        case GIA_INSTALL_ALL:
            total += perFile * item->GetFileCount();
            break;
        default:
            break;
        }
    }

    if (m_manifest) {
        for (size_t i = 0; i < m_removals.GetCount(); ++i) {
            const COrvelFilePath record =
                CGalleryManifest::GetUninstallFilePath(m_removals[i], m_manifest->GetContentDirectoryPath());
            // Only a record that is really there needs a repair afterwards; an identifier that was
            // never installed here changes nothing.
            if (record.FileExists()) {
                m_repairNeeded = true;
                CFileManipulator::DeleteFile(record);
            }
        }
    }

    // Name → fetched file, when everything is fetched first.
    CAtlMap<CAtlString, CAtlString> fetched;
    bool preDownloaded = false;
    // Fetching ahead makes sense only for a web base, since a local file is already in reach. A
    // local base falls through to the file-by-file way even with this setting.
    if (m_sequencing == GIS_DOWNLOAD_FIRST && web && !m_cancel) {
        for (size_t i = 0; i < m_items.GetCount() && !m_cancel; ++i) {
            CGalleryInstallationItem* item = m_items[i];
            if (!IsWantedAction(item->GetAction()))
                continue;
            CAtlArray<const wchar_t*> names;
            item->GetFileNames(names, item->GetAction() == GIA_UPDATE);
            item->GetLanguagePacks(names, item->GetAction() == GIA_UPDATE);
            const unsigned before = step;
            for (size_t n = 0; n < names.GetCount() && !m_cancel; ++n) {
                // Counted from the item's starting value, one step per name. With 3 packages from
                // the web the total is 6: this phase takes steps 1 to 3, and installing takes 4 to
                // 6.
                step = before + unsigned(n) + 1;
                NotifyObserver(GIP_DOWNLOADING_FILE, item, names[n], 0, Overall(step, total));
                COrvelFilePath path;
                bool deleteAfter = false;
                if (SUCCEEDED(Download(names[n], path, deleteAfter, item, Overall(step, total), unused))) {
                    NotifyObserver(GIP_DOWNLOADING_FILE, item, names[n], 100, Overall(step, total));
                    // Only fetched files are entered. A failed download is not reported as a
                    // failure here; the later phase notices the missing entry and fails that file.
                    fetched.SetAt(names[n], path.GetFilePathString());
                }
            }
        }
        // A phase that was cut short is not marked as complete. The loops after it then end at
        // once, because they test m_cancel too.
        preDownloaded = !m_cancel;
    }

    for (size_t i = 0; i < m_items.GetCount() && !m_cancel; ++i) {
        CGalleryInstallationItem* item = m_items[i];
        const eGalleryInstallationAction action = item->GetAction();
        if (action == GIA_NOTHING) {
            // S_FALSE marks an item for which nothing was to be done, as opposed to one that was
            // carried out.
            item->SetStatus(S_FALSE);
            item->SetFinished(true);
        } else if (action == GIA_REMOVE) {
            CAtlArray<COrvelFilePath> records;
            item->GetFilePaths(records);
            succeeded = true;
            for (size_t r = 0; r < records.GetCount() && !m_cancel; ++r) {
                CAtlString text;
                CGalleryManifest* record = nullptr;
                ++step;
                HRESULT result = E_ABORT;
                if (!m_cancel) {
                    NotifyObserver(GIP_REMOVING_COLLECTION, item, records[r].GetFilePathString(), 0,
                                   Overall(step, total));
                    result = CGalleryManifest::CreateInstance(&record);
                    if (SUCCEEDED(result))
                        result = record->Open(records[r].GetFilePathString(), nullptr, false);
                    if (SUCCEEDED(result)) {
                        // Copied now, because the last report for this record is sent after the
                        // record has been disposed.
                        text = record->GetIdentifier();
                        NotifyObserver(GIP_REMOVING_COLLECTION, item, text, 0, Overall(step, total));
                        result = m_cancel ? E_ABORT : m_manifest->Uninstall(&record);
                        m_manifest->SetUpdated(true);
                    }
                }
                if (FAILED(result))
                    succeeded = false;
                item->SetStatus(result);
                item->SetFinished(true);
                DisposeManifest(record);
                NotifyObserver(FAILED(result) ? GIP_ACTION_FAILED : GIP_REMOVING_COLLECTION, item, text, 100,
                               Overall(step, total));
            }
            if (records.GetCount() == 0)
                item->SetFinished(true);
        } else {
            CAtlArray<const wchar_t*> names;
            item->GetFileNames(names, action == GIA_UPDATE);
            for (size_t n = 0; n < names.GetCount() && !m_cancel; ++n) {
                unsigned fileStep = step + 1;
                NotifyObserver(GIP_DOWNLOADING_FILE, item, names[n], 0, Overall(fileStep, total));
                COrvelFilePath path;
                bool deleteAfter = false;
                HRESULT result = S_OK;
                CGalleryManifest* package = nullptr;
                // After fetching ahead nothing is downloaded here: the name is looked up, and a
                // missing entry or a vanished file fails this file only, so the loop goes on with
                // the next one. The files lie in the download folder, so they are deleted once
                // used.
                if (preDownloaded) {
                    const CAtlMap<CAtlString, CAtlString>::CPair* known = fetched.Lookup(CAtlString(names[n]));
                    path = COrvelFilePath(known ? known->m_value : CAtlString());
                    deleteAfter = true;
                    if (!known || !path.FileExists())
                        result = E_FAIL;
                } else {
                    result = Download(names[n], path, deleteAfter, item, Overall(fileStep, total), unused);
                    // Moves on to the installing step of the pair. In the branch above the fetch
                    // was counted earlier, so one step is enough there.
                    if (web)
                        fileStep = step + 2;
                }
                if (SUCCEEDED(result)) {
                    NotifyObserver(GIP_DOWNLOADING_FILE, item, names[n], 100, Overall(fileStep, total));
                    // The fetched file is the result the caller wants, so it must survive the
                    // clean-up below. No package is opened and the manifest stays as it is.
                    if (m_downloadOnly) {
                        deleteAfter = false;
                    } else if (m_cancel) {
                        result = E_ABORT;
                    } else {
                        NotifyObserver(GIP_INSTALLING_FILE, item, names[n], 0, Overall(fileStep, total));
                        result = CGalleryManifest::CreateInstance(&package);
                        if (SUCCEEDED(result))
                            result = m_cancel ? E_ABORT : package->Open(path.GetFilePathString(), nullptr, false);
                        if (SUCCEEDED(result)) {
                            CGalleryActivity* first = nullptr;
                            result = m_cancel ? E_ABORT : m_manifest->Install(&package, &first, nullptr);
                            // This answer is not a failure, so the file counts as installed; it
                            // only adds a Repair at the end of the run.
                            if (result == 4)
                                m_repairNeeded = true;
                            m_manifest->SetUpdated(true);
                        }
                    }
                }
                item->SetStatus(result);
                item->SetFinished(true);
                // The existence test covers a fetch that left no file and a name that was not
                // found among the fetched ones.
                if (deleteAfter && path.FileExists())
                    CFileManipulator::DeleteFile(path);
                // package is still null when the download failed or only downloading was asked
                // for; DisposeManifest accepts that.
                DisposeManifest(package);
                if (FAILED(result)) {
                    NotifyObserver(GIP_ACTION_FAILED, item, names[n], 100, Overall(fileStep, total));
                    failed = true;
                } else {
                    NotifyObserver(GIP_INSTALLING_FILE, item, names[n], 100, Overall(fileStep, total));
                    succeeded = true;
                }
                // Advanced for a failed file as well, so the overall share keeps in line with the
                // total that was counted at the start.
                step = fileStep;
            }
            // Without files the loop above did not run, so the item has to be marked finished
            // here, or a later cancel would set it to E_ABORT.
            if (names.GetCount() == 0)
                item->SetFinished(true);
        }
    }

    // Language packs of every installed or updated item.
    CAtlArray<boost::shared_ptr<CGalleryI18N>> packs;
    for (size_t i = 0; i < m_items.GetCount() && !m_cancel; ++i) {
        CGalleryInstallationItem* item = m_items[i];
        if (!IsWantedAction(item->GetAction()))
            continue;
        // These steps were not counted in the total, so step may pass it; Overall then answers
        // 100.
        ++step;
        NotifyObserver(GIP_LANGUAGE_PACKS, item, L"", 100, Overall(step, total));
        CAtlArray<const wchar_t*> names;
        item->GetLanguagePacks(names, false);
        if (names.GetCount() && !m_downloadOnly)
            m_repairNeeded = true;
        for (size_t n = 0; n < names.GetCount() && !m_cancel; ++n) {
            COrvelFilePath path;
            bool deleteAfter = false;
            HRESULT result = S_OK;
            // As with the packages, a file fetched ahead is looked up by name and deleted after
            // use.
            if (preDownloaded) {
                const CAtlMap<CAtlString, CAtlString>::CPair* known = fetched.Lookup(CAtlString(names[n]));
                path = COrvelFilePath(known ? known->m_value : CAtlString());
                deleteAfter = true;
                result = known && path.FileExists() ? S_OK : E_FAIL;
            } else {
                result = Download(names[n], path, deleteAfter, item, 0, unused);
            }
            // Leaves before the pack is read and before the file is deleted, because in this mode
            // the file is to be kept.
            if (m_downloadOnly)
                continue;
            if (SUCCEEDED(result) && path.FileExists()) {
                boost::shared_ptr<CGalleryI18N> pack(new CGalleryI18N);
                // A pack that cannot be read is left out without a report and without changing the
                // run's result; the collections were installed before and stay so.
                if (SUCCEEDED(pack->Read(path)))
                    packs.Add(pack);
            }
            if (deleteAfter && path.FileExists())
                CFileManipulator::DeleteFile(path);
        }
    }

    // The new strings reach every installed collection's record.
    if (!m_downloadOnly && packs.GetCount() && m_manifest) {
        COrvelFilePathArray records;
        m_manifest->GetUninstallDirectoryPath().FindFilesInDirectory(L"imsmanifest*.xml", records);
        // This phase counts its own share, one step for each pair of pack and record. With 2 packs
        // and 5 records the work is 10, and the third update shows 30 percent.
        const unsigned work = unsigned(packs.GetCount() * records.GetCount());
        unsigned counter = 0;
        for (size_t r = 0; r < records.GetCount() && !m_cancel; ++r) {
            CGalleryManifest* record = nullptr;
            if (FAILED(CGalleryManifest::CreateInstance(&record)))
                continue;
            record->Open(records[r].GetFilePathString(), nullptr, false);
            bool changed = false, broken = false;
            for (size_t p = 0; p < packs.GetCount() && !broken; ++p) {
                // A negative answer gives up on this record, which is then not saved, so a
                // half-applied pack does not reach the disk. S_OK marks a change, and S_FALSE
                // means that the pack does not name this collection.
                const HRESULT updated = packs[p]->Update(record);
                if (updated < 0) {
                    broken = true;
                    break;
                }
                changed = changed || updated == 0;
                ++counter;
                NotifyObserver(GIP_STRINGS_UPDATED, nullptr, record->GetIdentifier(), 100, Overall(counter, work));
                // Ends the packs for this record only; what was changed so far is still saved
                // below, and the outer loop then stops.
                if (m_cancel)
                    break;
            }
            // Records that no pack touched are not rewritten. The compressed copy is renewed
            // together with the file, so the two keep the same content.
            if (!broken && changed) {
                record->SaveAs(records[r].GetFilePathString(), false);
                dogzip(records[r]);
            }
            DisposeManifest(record);
        }
    }

    // What was installed or removed before the cancel is kept and saved, but no repair is started.
    // Items that were not reached get E_ABORT, so that after a cancel an item with an action does
    // not look as if it were still waiting; finished ones keep their own status.
    if (m_cancel) {
        SaveTarget();
        for (size_t i = 0; i < m_items.GetCount(); ++i) {
            if (m_items[i]->GetAction() != GIA_NOTHING && !m_items[i]->GetFinished()) {
                m_items[i]->SetStatus(E_ABORT);
                m_items[i]->SetFinished(true);
            }
        }
        return E_ABORT;
    }
    // Repair and SaveTarget are alternatives: a run that deleted records, found language packs or
    // was asked by Install for a repair goes through Repair, any other saves only if the manifest
    // was updated.
    if (m_repairNeeded && m_manifest) {
        NotifyObserver(GIP_REPAIRING_MANIFEST, nullptr, L"", 0, 0);
        m_manifest->Repair();
    } else {
        SaveTarget();
    }
    // With failed set, S_FALSE stands for a partial success and E_FAIL for none. Without it, S_OK
    // needs the succeeded flag, so a run in which all items have GIA_NOTHING answers S_FALSE.
    if (failed)
        return succeeded ? S_FALSE : E_FAIL;
    return succeeded ? S_OK : S_FALSE;
}

// Writes a gzip copy beside the file, under the same name with ".gz" added, and leaves the source
// as it is. True means that the copy is complete; on an error while writing, the unfinished copy
// is removed, so a reader does not find half a file.
bool dogzip(const COrvelFilePath& path)
{
    if (!path.FileExists())
        return false;
    FILE* source = std::fopen(path.GetFilePathStringA_UTF8(), "rb");
    if (!source)
        return false;
    const COrvelFilePath target(path.GetFilePathString() + L".gz");
    // An old copy that cannot be removed ends the attempt before anything is written. The source
    // is open by now and has to be closed on this way out and on the next one.
    if (target.FileExists() && !CFileManipulator::DeleteFile(target)) {
        std::fclose(source);
        return false;
    }
    gzFile zipped = gzopen(target.GetFilePathStringA_UTF8(), "w");
    if (!zipped) {
        std::fclose(source);
        return false;
    }
    bool error = false;
    std::vector<char> block(16384);
    // Copies in blocks of up to 16384 bytes: a file of 40000 bytes takes 16384, 16384 and 7232,
    // and the next read answers 0 and ends the loop.
    for (;;) {
        const size_t got = std::fread(block.data(), 1, block.size(), source);
        // gzwrite answers the number of bytes it took, so anything other than got is an error. The
        // test for got keeps an empty block from being written at the end.
        if (got > 0 && gzwrite(zipped, block.data(), unsigned(got)) != int(got)) {
            error = true;
            break;
        }
        // A read of 0 bytes can mean the end of the file or a read error; ferror tells which.
        if (got == 0) {
            error = std::ferror(source) != 0;
            break;
        }
    }
    std::fclose(source);
    // gzclose writes out what zlib still holds back, so a full disk may show only here. Without
    // this test a cut-off copy could pass as complete.
    if (gzclose(zipped) != Z_OK)
        error = true;
    // Deleted only after gzclose, when the file is no longer open.
    if (error)
        CFileManipulator::DeleteFile(target);
    return !error;
}
