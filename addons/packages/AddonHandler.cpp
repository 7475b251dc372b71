#include "AddonHandler.h"

#include "AddonForDocument.h"
#include "AppPathUtils.h"
#include "DirectoryManipulator.h"
#include "FOMInterface.h"
#include "FSSDKAddons.h"
#include "FSSDKSettings.h"
#include "FileManipulator.h"
#include "FoliosetNotifier.h"
#include "IFoliosetDocument.h"
#include "Preference.h"
#include "ziphelper.h"

#include "message.h"
#include "url.h"

#include <boost/regex.hpp>
#include <boost/thread/lock_guard.hpp>

#include <algorithm>
#include <cstdio>
#include <cstdlib>

namespace {

typedef boost::lock_guard<boost::recursive_mutex> Hold;

const unsigned long AddonAccess = 0x8000;
const unsigned long RestrictedAccess = 0x8000000;

bool DeveloperMode()
{
    return FSSDK::Settings::GetBoolSetting(L"ExtensionDeveloperMode");
}

// A version's three numbers; 0.0.0 when it does not read as three.
void VersionNumbers(const CAtlString& version, long long numbers[3])
{
    int major = 0, minor = 0, patch = 0;
    if (std::sscanf(CAtlStringA(version).GetString(), "%d.%d.%d", &major, &minor, &patch) != 3)
        major = minor = patch = 0;
    numbers[0] = major;
    numbers[1] = minor;
    numbers[2] = patch;
}

bool IsNewerVersion(const CAtlString& candidate, const CAtlString& loaded)
{
    long long a[3], b[3];
    VersionNumbers(candidate, a);
    VersionNumbers(loaded, b);
    return std::lexicographical_compare(b, b + 3, a, a + 3);
}

// The whole entry as text; false when it cannot be extracted.
bool EntryText(const COrvelFilePath& package, const wchar_t* entry, std::string& text)
{
    BYTE* data = nullptr;
    DWORD size = 0;
    if (!CZipHelper::UnzipToMemory(package, entry, data, size))
        return false;
    text.assign(reinterpret_cast<const char*>(data), size);
    std::free(data);
    return true;
}

COrvelDirectoryPath DataFolderRoot()
{
    COrvelDirectoryPath folder = CFileManipulator::GetSpecialDirectory(26, L"Orvel Technologies");
    folder.AddDirectoryToPath(L"Folioset Software");
    folder.AddDirectoryToPath(L"Addon Data");
    return folder;
}

} // namespace

CAddonHandler::CAddonHandler(int port_, std::set<CAtlString> versions)
{
    port = port_;
    apiVersions = std::move(versions);
    getAddonsDirectories(addonFolders);
}

CAddonHandler::~CAddonHandler() {}

bool CAddonHandler::IsAddonRequest(boost::shared_ptr<Tallix::Message>& request)
{
    return IsGetUnder(request, "/addon/");
}

CAtlStringA CAddonHandler::GetExpressionForRequest()
{
    return CAtlStringA("/addon/[\\w\\.?]+/fs-([\\d]+\\.[\\d]+\\.[\\d]+).js");
}

COrvelFilePath CAddonHandler::ResolveRedirectUrl(const CAtlString& path)
{
    CAtlString id, part;
    if (!SplitServedPath(path, L"/addon/", id, part))
        return COrvelFilePath();
    const boost::shared_ptr<AddonDefinition> definition = getAddonDefinition(id);
    if (!definition || !IsInsidePath(part))
        return COrvelFilePath();
    return COrvelFilePath(definition->folder + L"/" + part);
}

bool CAddonHandler::IsValidAddonId(const CAtlString& id)
{
    static const boost::regex form("[A-Za-z0-9][A-Za-z0-9._-]*");
    const std::string text(CAtlStringA(id).GetString());
    return text.size() == static_cast<size_t>(id.GetLength()) && boost::regex_match(text, form) &&
           text.find("..") == std::string::npos;
}

bool CAddonHandler::CheckMandatoryTags(const boost::shared_ptr<WidgetDefinition>& definition, const CAtlString& name,
                                       bool needFiles)
{
    bool complete = true;
    if (definition->id.IsEmpty()) {
        log(name, L"Manifest incomplete: ID undefined");
        complete = false;
    } else if (!IsValidAddonId(definition->id)) {
        // The id names the add-on's data folder and its URL segment.
        log(name, L"Error in the manifest: ID is invalid");
        complete = false;
    }
    if (!CheckVersionTags(*definition, name))
        complete = false;
    if (definition->access == 0) {
        log(name, L"Manifest incomplete: Access level undefined");
        complete = false;
    }
    return CheckFileTags(*definition, name, needFiles) && complete;
}

bool CAddonHandler::getAccessFromString(const CAtlStringA& text, const CAtlString& name, unsigned long& access)
{
    if (text == "restricted") {
        access = RestrictedAccess;
        return true;
    }
    if (text == "addon") {
        access = AddonAccess;
        return true;
    }
    log(name, L"Unrecognized access level");
    return false;
}

void CAddonHandler::getAddonsDirectories(CAtlArray<COrvelDirectoryPath>& folders)
{
    COrvelDirectoryPath user = CFileManipulator::GetSpecialDirectory(26, L"Orvel Technologies");
    user.AddDirectoryToPath(L"Folioset Software");
    user.AddDirectoryToPath(L"Addons");
    const CAtlString defaults = user.GetDirectoryPathString() + L";" + CAppPathUtils::GetAppDirectory() + L"/Addons";
    const CAtlString value =
        GetPreferenceString(PREFERENCE_SCOPE_USER, L"Software\\Orvel Technologies\\Folioset Software\\Orvel Folioset\\Settings",
                            L"PathAddons", defaults, nullptr);
    int from = 0;
    while (from <= value.GetLength()) {
        int end = value.Find(L';', from);
        if (end < 0)
            end = value.GetLength();
        const COrvelDirectoryPath folder(value.Mid(from, end - from));
        if (!folder.IsEmptyPath() && folder.DirectoryExists())
            folders.Add(folder);
        from = end + 1;
    }
}

bool CAddonHandler::loadAddonsForNewDocument()
{
    {
        Hold hold(lock);
        const CAtlString document = CAddonForDocument::GetDocumentId();
        if (document.IsEmpty() || documents.count(document))
            return false;
        documents[document].reset(new CAddonForDocument());
    }
    for (size_t i = 0; i < addonFolders.GetCount(); ++i)
        scanAndLoadAddonsFromDirectory(addonFolders[i]);
    return true;
}

bool CAddonHandler::scanAndLoadAddonsFromDirectory(const COrvelDirectoryPath& folder)
{
    boost::shared_ptr<CAddonForDocument> set;
    if (!getAddonForDocument(set))
        return false;
    COrvelFilePathArray packages;
    folder.FindFilesInDirectory(L"*.addon", packages);
    for (size_t i = 0; i < packages.GetCount(); ++i)
        loadAddonFromPackage(packages[i]);
    if (DeveloperMode()) {
        COrvelDirectoryPathArray folders;
        folder.ListSubDirectories(L"*", folders, false);
        COrvelDirectoryPath::SortPaths(folders);
        for (size_t i = 0; i < folders.GetCount(); ++i)
            loadAddonFromDirectory(folders[i]);
    }
    Hold hold(lock);
    set->setDefaultAddon();
    return true;
}

bool CAddonHandler::loadAddonFromPackage(const COrvelFilePath& package)
{
    std::string manifest;
    if (!EntryText(package, L"manifest.xml", manifest)) {
        log(CAtlString(), L"Unable to unzip the manifest");
        return false;
    }
    std::string signature;
    if (EntryText(package, L"manifest.sig", signature)) {
        if (!crypto.VerifySignature(reinterpret_cast<const unsigned char*>(signature.data()),
                                    static_cast<int>(signature.size()), manifest)) {
            log(CAtlString(), L"Signature of the manifest is wrong");
            return false;
        }
        return loadAddon(package, L"Signed addon - " + package.GetFileName(), manifest, true);
    }
    if (!DeveloperMode()) {
        log(CAtlString(), L"Unable to unzip the signature");
        return false;
    }
    return loadAddon(package, L"Unsigned addon - " + package.GetFileName(), manifest, false);
}

bool CAddonHandler::loadAddonFromDirectory(const COrvelDirectoryPath& folder)
{
    if (!DeveloperMode())
        return false;
    const CAtlString name = L"Unsigned addon - " + folder.GetLastDirectoryName();
    const COrvelFilePath manifestFile = folder.CreateFilePath(L"manifest.xml");
    if (!manifestFile.FileExists()) {
        log(name, L"Manifest is missing");
        return false;
    }
    std::string manifest;
    if (!CFileManipulator::ReadRegularFile(manifestFile.GetFilePathStringA_UTF8().GetString(), manifest)) {
        log(name, L"Unable to read the manifest");
        return false;
    }
    return loadAddon(COrvelFilePath(folder.GetDirectoryPathString()), name, manifest, false);
}

namespace {

// Only the files the manifest lists, each matching its digest.
bool ExtractListedFiles(const COrvelFilePath& package, const AddonDefinition& definition,
                        const COrvelDirectoryPath& copy, const CAtlString& name)
{
    for (size_t i = 0; i < definition.files.GetCount(); ++i) {
        const WidgetFile& file = definition.files[i];
        const CAtlString path(file.path);
        const COrvelFilePath target(copy.GetDirectoryPathString() + L"/" + path);
        if (!CWidgetHandler::IsInsidePath(path) || !CDirectoryManipulator::CreateDirectory(target.GetDirectoryPath()) ||
            !CZipHelper::GetSingleFileFromZip(package, path, target, false)) {
            CWidgetHandler::log(name, L"Unable to unzip the file \"%s\" to the destination folder", file.path.GetString());
            return false;
        }
        // The signature covers the manifest only; its digests cover the files.
        if (!CryptoInterface::VerifyHash(target, file.hash)) {
            CWidgetHandler::log(name, L"Hash of the file \"%s\" does not match", file.path.GetString());
            return false;
        }
    }
    return true;
}

} // namespace

bool CAddonHandler::loadAddon(const COrvelFilePath& source, const CAtlString& name, const std::string& manifest,
                              bool isSigned)
{
    boost::shared_ptr<CAddonForDocument> set;
    if (!getAddonForDocument(set))
        return false;
    boost::shared_ptr<WidgetDefinition> read(new AddonDefinition());
    if (!loadManifest(manifest, read, name, isSigned))
        return false;
    boost::shared_ptr<AddonDefinition> definition = boost::static_pointer_cast<AddonDefinition>(read);
    // Only a signed package may claim more than the add-on level.
    if (!isSigned && definition->access > AddonAccess)
        definition->access = AddonAccess;

    CAtlString replaced;
    {
        Hold hold(lock);
        const auto loaded = set->getAddons().find(definition->id);
        if (loaded != set->getAddons().end()) {
            const CAtlString file = COrvelFilePath(loaded->second->packagePath).GetFileName();
            if (!IsNewerVersion(definition->version, loaded->second->version)) {
                log(name, L"The addon has the same Id or is an older version of the addon \"%s\"",
                    CAtlStringA(file).GetString());
                return false;
            }
            log(name, L"The addon has the same Id and is a newer version of the addon \"%s\". The old addon will be unloaded",
                CAtlStringA(file).GetString());
            replaced = definition->id;
        }
    }

    // The newer copy is made before the older one goes, so a failed copy
    // leaves the older add-on in place.
    const COrvelDirectoryPath copy = set->GetFolder().CreateUniqueSubDirectoryPath(source.GetBaseFileName());
    if (source.IsDirectory()) {
        if (FAILED(CDirectoryManipulator::RecursivelyCopyDirectory(COrvelDirectoryPath(source.GetFilePathString()), copy,
                                                                   false))) {
            log(name, L"Unable to copy the content of the addon to the destination folder");
            return false;
        }
    } else {
        CDirectoryManipulator::CreateDirectory(copy);
        // An entry skipped (unsafe or damaged) leaves the add-on incomplete:
        // it is refused as a package that does not unzip.
        CZipEntryFailures skipped;
        const bool filled = isSigned ? ExtractListedFiles(source, *definition, copy, name)
                                     : CZipHelper::UnzipToFolder(source, copy, &skipped) && skipped.empty();
        for (const CZipEntryFailure& entry : skipped)
            log(name, L"Unable to unzip the file \"%s\" to the destination folder",
                CAtlStringA(entry.name).GetString());
        if (!filled) {
            if (!isSigned)
                log(name, L"Unable to unzip the addon to the destination folder");
            CDirectoryManipulator::RemoveDirectoryAndContents(copy);
            return false;
        }
    }

    definition->packagePath = source.GetFilePathString();
    definition->folder = copy.GetDirectoryPathString();
    bool isFolder = false;
    const CAtlString start = GetFileToServe(COrvelFilePath(definition->folder), isFolder);
    std::string file;
    Tallix::StringBuffer encoded =
        Tallix::Url::Encode(reinterpret_cast<const unsigned short*>(Tallix::StringBuffer(start).getTerminatedBuffer()));
    encoded.toUTF8String(file);
    definition->url.Format(L"http://127.0.0.1:%d/addon/%s/%s", port, definition->id.GetString(),
                           CAtlString(file.c_str()).GetString());
    COrvelFilePathArray icons;
    copy.FindFilesInDirectory(L"icon.png", icons);
    if (icons.GetCount() == 1 && icons[0].GetFileName() == L"icon.png")
        definition->icon = icons[0].GetFilePathString();
    log(name, L"%s", CAtlStringA(definition->url).GetString());

    Hold hold(lock);
    boost::shared_ptr<AddonDefinition> previous;
    const auto loaded = replaced.IsEmpty() ? set->getAddons().end() : set->getAddons().find(replaced);
    if (loaded != set->getAddons().end()) {
        previous = loaded->second;
        set->removeAddon(replaced);
    }
    set->insertAddon(definition);
    // A selection that named the older add-on follows to the newer one.
    if (previous && set->selected == previous)
        set->selected = definition;
    loadedIds.insert(definition->id);
    return true;
}

bool CAddonHandler::getAddonForDocument(boost::shared_ptr<CAddonForDocument>& set)
{
    const CAtlString document = CAddonForDocument::GetDocumentId();
    Hold hold(lock);
    const auto found = documents.find(document);
    if (document.IsEmpty() || found == documents.end())
        return false;
    set = found->second;
    return true;
}

boost::shared_ptr<AddonDefinition> CAddonHandler::getAddonDefinition(const CAtlString& id)
{
    boost::shared_ptr<CAddonForDocument> set;
    if (!getAddonForDocument(set))
        return boost::shared_ptr<AddonDefinition>();
    Hold hold(lock);
    const auto found = set->getAddons().find(id);
    return found == set->getAddons().end() ? boost::shared_ptr<AddonDefinition>() : found->second;
}

bool CAddonHandler::getAddonsList(std::set<CAtlString>& ids)
{
    boost::shared_ptr<CAddonForDocument> set;
    if (!getAddonForDocument(set))
        return false;
    Hold hold(lock);
    ids = set->getAddonsList();
    return true;
}

bool CAddonHandler::hasAddon(const CAtlString& id)
{
    Hold hold(lock);
    return loadedIds.count(id) != 0;
}

bool CAddonHandler::getAddonIcon(const CAtlString& id, COrvelFilePath& icon)
{
    const boost::shared_ptr<AddonDefinition> definition = getAddonDefinition(id);
    if (!definition)
        return false;
    icon = COrvelFilePath(definition->icon);
    return true;
}

bool CAddonHandler::getAddonUrl(const CAtlString& id, CAtlString& url)
{
    const boost::shared_ptr<AddonDefinition> definition = getAddonDefinition(id);
    if (!definition)
        return false;
    url = definition->url + HostKeyQuery(definition->id);
    return true;
}

COrvelDirectoryPath CAddonHandler::GetAddonDataFolder(const CAtlString& id)
{
    if (!getAddonDefinition(id))
        return COrvelDirectoryPath();
    COrvelDirectoryPath folder = DataFolderRoot();
    folder.AddDirectoryToPath(id);
    if (!folder.DirectoryExists())
        CDirectoryManipulator::CreateDirectory(folder);
    return folder;
}

bool CAddonHandler::setSelectedAddonId(const CAtlString& id)
{
    const boost::shared_ptr<AddonDefinition> definition = getAddonDefinition(id);
    boost::shared_ptr<CAddonForDocument> set;
    if (!definition || !getAddonForDocument(set))
        return false;
    Hold hold(lock);
    set->selected = definition;
    return true;
}

bool CAddonHandler::selectAddon(const CAtlString& id)
{
    if (!setSelectedAddonId(id))
        return false;
    CAtlString galix;
    FSSDK::Addons::GetGalixAddonId(galix);
    IFoliosetDocument* document = FOMInterface::getCurrentDocument();
    if (id.CompareNoCase(galix) != 0 && document && document->GetNotifier())
        document->GetNotifier()->AddonSelectionChanged(id);
    return true;
}

CAtlString CAddonHandler::getSelectedAddonId()
{
    boost::shared_ptr<CAddonForDocument> set;
    if (!getAddonForDocument(set))
        return CAtlString();
    Hold hold(lock);
    return set->selected ? set->selected->id : CAtlString();
}

void CAddonHandler::SetDropState(const CAtlString& id, int state)
{
    const boost::shared_ptr<AddonDefinition> definition = getAddonDefinition(id);
    if (!definition)
        return;
    {
        Hold hold(lock);
        definition->dropState = state;
    }
    dropStateChanged(id);
}

bool CAddonHandler::GetDropState(const CAtlString& id, int& state)
{
    const boost::shared_ptr<AddonDefinition> definition = getAddonDefinition(id);
    if (!definition)
        return false;
    Hold hold(lock);
    state = definition->dropState;
    return true;
}

bool CAddonHandler::GetGalixAddonId(CAtlString&)
{
    return true;
}

boost::signals2::connection CAddonHandler::ListenOnDropStateChanged(const DropStateSignal::slot_type& slot)
{
    if (slot.expired())
        return boost::signals2::connection();
    return dropStateChanged.connect(slot);
}

bool CAddonHandler::getAccessLevel(const std::string& id, unsigned long& level)
{
    const boost::shared_ptr<AddonDefinition> definition = getAddonDefinition(CAtlString(id.c_str()));
    if (!definition)
        return false;
    level = definition->access;
    return true;
}

COrvelDirectoryPath CAddonHandler::getHostFolder(const std::string& id, bool installFolder)
{
    const CAtlString name(id.c_str());
    if (!installFolder)
        return GetAddonDataFolder(name);
    const boost::shared_ptr<AddonDefinition> definition = getAddonDefinition(name);
    return definition ? COrvelDirectoryPath(definition->folder) : COrvelDirectoryPath();
}
