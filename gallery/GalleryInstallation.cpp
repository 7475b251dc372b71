#include "GalleryInstallation.h"

#include <cwchar>
#include <mutex>

#include "Gallery.h"
#include "GalleryExtensionInfo.h"
#include "GalleryManifest.h"
#include "QtGalleryDownload.h"

// --- Progress observer -------------------------------------------------------------

int32_t CGalleryInstallationMetaObserver::InstallationProgress(eGalleryInstallationProgress code,
                                                               CGalleryInstallationItem* item, const wchar_t* text,
                                                               int percent, int overall)
{
    if (!m_observer)
        return 0;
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
    const int percent = expected == 0 ? 0 : int(double(received) / double(expected) * 100.0);
    m_observer->InstallationProgress(m_currentCode, m_currentItem, m_currentText, percent, m_currentOverall);
    return S_OK;
}

// --- Download helpers ----------------------------------------------------------------

namespace {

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
    if (candidate.GetFileName() != text)
        return false;
    joined = candidate;
    return true;
}

} // namespace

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
    const HRESULT first = CGallery::AllocateString(user, &g_downloadUser);
    const HRESULT second = CGallery::AllocateString(password, &g_downloadPassword);
    return FAILED(first) ? first : FAILED(second) ? second : S_OK;
}

void CGalleryInstallation::GetDownloadAuthenticationInformation(CAtlString& user, CAtlString& password)
{
    std::lock_guard<std::mutex> hold(g_credentialsLock);
    user = g_downloadUser ? CAtlString(g_downloadUser) : CAtlString();
    password = g_downloadPassword ? CAtlString(g_downloadPassword) : CAtlString();
}

void CGalleryInstallation::ClearDownloadAuthenticationInformation()
{
    std::lock_guard<std::mutex> hold(g_credentialsLock);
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
// content, when a loaded team-content package has an identifier of that
// domain; everything else into the personal collection.
CGalleryManifest* CGalleryInstallation::GetDefaultInstallationManifest(const wchar_t* identifier)
{
    CGalleryManifestCollection* team = CGallery::GetTeamContentManifests();
    CAtlString domain;
    if (!team || !identifier ||
        FAILED(CGalleryExtensionInfo::GetDomainFromIdentifier(CAtlString(identifier), domain)))
        return CGallery::GetMyContentManifest();
    for (uint32_t i = 0; i < team->GetCount(); ++i) {
        CGalleryManifest* manifest = team->GetAt(i);
        CAtlString own;
        if (manifest && manifest->GetType() == GOT_Manifest &&
            SUCCEEDED(CGalleryExtensionInfo::GetDomainFromIdentifier(CAtlString(manifest->GetIdentifier()), own)) &&
            own.CompareNoCase(domain) == 0)
            return manifest;
    }
    return CGallery::GetMyContentManifest();
}
