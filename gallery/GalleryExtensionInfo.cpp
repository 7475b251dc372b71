#include "GalleryExtensionInfo.h"

#include "Gallery.h"
#include "GalleryActivity.h"
#include "GalleryFile.h"
#include "GalleryManifest.h"
#include "GalleryOrganization.h"
#include "GalleryRepository.h"
#include "GalleryState.h"
#include "Preference.h"
#include "extension.h"

#include <cwchar>
#include <cwctype>
#include <vector>

const CAtlString CGalleryExtensionInfo::TeamContentExtensionType(L"TeamContent");
const CAtlString CGalleryExtensionInfo::PersonalTeamContentExtensionType(L"PersonalTeamContent");
const CAtlString CGalleryExtensionInfo::ToolsMenuExtensionType(L"ToolsMenu");
const CAtlString CGalleryExtensionInfo::RepositoryShortcutMenuExtensionType(L"RepositoryShortcutMenu");
const CAtlString CGalleryExtensionInfo::ManifestShortcutMenuExtensionType(L"ManifestShortcutMenu");
const CAtlString CGalleryExtensionInfo::OrganizationShortcutMenuExtensionType(L"OrganizationShortcutMenu");
const CAtlString CGalleryExtensionInfo::ActivityShortcutMenuExtensionType(L"ActivityShortcutMenu");
const CAtlString CGalleryExtensionInfo::FileShortcutMenuExtensionType(L"FileShortcutMenu");
const CAtlString CGalleryExtensionInfo::SignOnProviderExtensionType(L"SignOnProviders");
const CAtlString CGalleryExtensionInfo::ImsManifestXmlPreference(L"ImsManifestXml");
const CAtlString CGalleryExtensionInfo::MetadataXmlPreference(L"MetadataXml");
const CAtlString CGalleryExtensionInfo::AppPathPreference(L"AppPath");
const CAtlString CGalleryExtensionInfo::ArgsPreference(L"Args");
const CAtlString CGalleryExtensionInfo::EnabledPreference(L"Enabled");
const CAtlString CGalleryExtensionInfo::LocalePreference(L"Locale");
const CAtlString CGalleryExtensionInfo::UpdateCheckIntervalPreference(L"UpdateCheckIntervalSeconds");

const GalleryUpdateCheckInterval CGalleryExtensionInfo::UpdateCheckInterval_LocalFilesystem = {35, 60, 7, 126000};
const GalleryUpdateCheckInterval CGalleryExtensionInfo::UpdateCheckInterval_RemoteFilesystem = {180, 2100, 60, 126000};

namespace {

const wchar_t kHttpPrefix[] = L"http://";

CAtlString KeyOf(const CAtlString& type, const CAtlString& identifier)
{
    return CAtlString(CGallery::PreferencesPath) + L"\\" + type + L"\\" + identifier;
}

CAtlString ReadString(int scope, const CAtlString& key, const CAtlString& name)
{
    unsigned long status = 0;
    return GetPreferenceString(scope, key, name, CAtlString(), &status, CGallery::PreferenceFile);
}

int ReadInt(int scope, const CAtlString& key, const CAtlString& name)
{
    unsigned long status = 0;
    return GetPreferenceInt(scope, key, name, 0, &status, CGallery::PreferenceFile);
}

// The placeholder domain of the identifiers the gallery makes itself.
CAtlString OwnDomain()
{
    CAtlString host(g_wszIdentifierHost);
    if (host.Find(kHttpPrefix) == 0)
        host = host.Mid(static_cast<int>(std::wcslen(kHttpPrefix)));
    const int slash = host.Find(L'/');
    return slash < 0 ? host : host.Left(slash);
}

bool IsWideWhiteSpace(UChar32 c)
{
    return std::iswspace(static_cast<wint_t>(c)) != 0;
}

} // namespace

CGalleryExtensionInfo::CGalleryExtensionInfo(const CGalleryExtensionInfo& other)
{
    *this = other;
}

CGalleryExtensionInfo& CGalleryExtensionInfo::operator=(const CGalleryExtensionInfo& other)
{
    if (this == &other)
        return *this;
    m_type = other.m_type;
    m_identifier = other.m_identifier;
    m_manifestPath = other.m_manifestPath;
    m_metadataPath = other.m_metadataPath;
    m_appPath = other.m_appPath;
    m_args = other.m_args;
    m_locales.RemoveAll();
    for (size_t i = 0; i < other.m_locales.GetCount(); ++i)
        m_locales.Add(other.m_locales[i]);
    m_enabled = other.m_enabled;
    m_updateCheckInterval = other.m_updateCheckInterval;
    return *this;
}

CAtlString CGalleryExtensionInfo::Key() const
{
    return KeyOf(m_type, m_identifier);
}

int CGalleryExtensionInfo::Scope() const
{
    return IsPersonal() ? PREFERENCE_SCOPE_USER : PREFERENCE_SCOPE_SYSTEM;
}

bool CGalleryExtensionInfo::GetPreferences(const CAtlString& type, const CAtlString& identifier)
{
    m_type = type;
    m_identifier = identifier;
    const CAtlString key = Key();
    const int scope = Scope();
    m_locales.RemoveAll();
    ListPreferences(scope, key + L"\\" + LocalePreference, m_locales, CGallery::PreferenceFile);
    m_manifestPath = ReadString(scope, key, ImsManifestXmlPreference);
    m_metadataPath = ReadString(scope, key, MetadataXmlPreference);
    m_appPath = ReadString(scope, key, AppPathPreference);
    m_args = ReadString(scope, key, ArgsPreference);
    m_enabled = ReadInt(scope, key, EnabledPreference) != 0;

    const GalleryUpdateCheckInterval& limits = CGallery::IsRemoteFilesystem(m_manifestPath)
                                                   ? UpdateCheckInterval_RemoteFilesystem
                                                   : UpdateCheckInterval_LocalFilesystem;
    int32_t interval = ReadInt(scope, key, UpdateCheckIntervalPreference);
    if (interval < 0)
        interval = 0;
    else if (interval > 0 && interval < limits.minimum)
        interval = limits.minimum;
    else if (interval > limits.maximum)
        interval = limits.maximum;
    m_updateCheckInterval = interval;

    return m_manifestPath.IsEmpty() && (m_metadataPath.IsEmpty() || m_appPath.IsEmpty());
}

int CGalleryExtensionInfo::SetPreferences() const
{
    const CAtlString key = Key();
    const int scope = Scope();
    const CAtlString locales = key + L"\\" + LocalePreference;
    RecursivePreferenceDelete(scope, locales, CGallery::PreferenceFile);
    for (size_t i = 0; i < m_locales.GetCount(); ++i)
        WritePreferenceString(scope, locales + L"\\" + m_locales[i], CAtlString(), CAtlString(),
                              CGallery::PreferenceFile);
    WritePreferenceString(scope, key, ImsManifestXmlPreference, m_manifestPath, CGallery::PreferenceFile);
    WritePreferenceString(scope, key, MetadataXmlPreference, m_metadataPath, CGallery::PreferenceFile);
    WritePreferenceString(scope, key, AppPathPreference, m_appPath, CGallery::PreferenceFile);
    WritePreferenceString(scope, key, ArgsPreference, m_args, CGallery::PreferenceFile);
    WritePreferenceInt(scope, key, EnabledPreference, m_enabled ? 1 : 0, CGallery::PreferenceFile);
    if (m_updateCheckInterval > 0)
        WritePreferenceInt(scope, key, UpdateCheckIntervalPreference, m_updateCheckInterval, CGallery::PreferenceFile);
    return 0;
}

int CGalleryExtensionInfo::DeletePreferences() const
{
    const CAtlString key = Key();
    RecursivePreferenceDelete(Scope(), key, CGallery::PreferenceFile);
    RecursivePreferenceDelete(PREFERENCE_SCOPE_USER, key, CGallery::PreferenceFile);
    return 0;
}

bool CGalleryExtensionInfo::GetExtensions(const CAtlString& type, CAtlArray<CGalleryExtensionInfo>& out)
{
    const int scope = IsPersonal(type) ? PREFERENCE_SCOPE_USER : PREFERENCE_SCOPE_SYSTEM;
    CAtlArray<CAtlString> names;
    ListPreferences(scope, CAtlString(CGallery::PreferencesPath) + L"\\" + type, names, CGallery::PreferenceFile);
    for (size_t i = 0; i < names.GetCount(); ++i) {
        CGalleryExtensionInfo extension;
        if (!extension.GetPreferences(type, names[i]))
            out.Add(extension);
    }
    return out.GetCount() == 0;
}

uint32_t CGalleryExtensionInfo::IndexOf(const CAtlArray<CGalleryExtensionInfo>& extensions,
                                        const COrvelFilePath& manifestPath)
{
    const CAtlString wanted = CGallery::StandardizePath(manifestPath);
    for (size_t i = 0; i < extensions.GetCount(); ++i) {
        if (CGallery::StandardizePath(COrvelFilePath(extensions[i].m_manifestPath)) == wanted)
            return static_cast<uint32_t>(i);
    }
    return CGallery::MaxIndex;
}

uint32_t CGalleryExtensionInfo::IndexOf(const CAtlArray<CGalleryExtensionInfo>& extensions,
                                        const CAtlString& identifier)
{
    for (size_t i = 0; i < extensions.GetCount(); ++i) {
        if (extensions[i].m_identifier.CompareNoCase(identifier) == 0)
            return static_cast<uint32_t>(i);
    }
    return CGallery::MaxIndex;
}

HRESULT CGalleryExtensionInfo::GetDomainFromIdentifier(const CAtlString& identifier, CAtlString& domain)
{
    const int prefix = static_cast<int>(std::wcslen(kHttpPrefix));
    if (identifier.IsEmpty() || identifier.Left(prefix) != kHttpPrefix)
        return E_FAIL;
    const int slash = identifier.Find(L'/', prefix);
    if (slash <= prefix)
        return E_FAIL;
    const CAtlString found = identifier.Mid(prefix, slash - prefix);
    // Compared over the domain's length, so a leading piece of the
    // placeholder is refused too.
    if (std::wcsncmp(found, OwnDomain(), static_cast<size_t>(found.GetLength())) == 0)
        return E_FAIL;
    domain = found;
    return S_OK;
}

const CAtlString& CGalleryExtensionInfo::GetExtensionType(const CGalleryObject* object)
{
    static const CAtlString none;
    switch (object ? object->GetType() : GOT_None) {
    case GOT_File:
        return FileShortcutMenuExtensionType;
    case GOT_Activity:
        return ActivityShortcutMenuExtensionType;
    case GOT_Organization:
        return OrganizationShortcutMenuExtensionType;
    case GOT_Manifest:
        return ManifestShortcutMenuExtensionType;
    case GOT_Repository:
        return RepositoryShortcutMenuExtensionType;
    default:
        return none;
    }
}

void CGalleryExtensionInfo::FillMacros(const CGalleryObject* object, CAtlString& text) const
{
    const CGalleryObject* at = object;
    if (at && at->GetType() == GOT_File) {
        const CGalleryFile* file = static_cast<const CGalleryFile*>(at);
        text.Replace(L"%FILEID%", file->GetIdentifier());
        text.Replace(L"%HREFFILEPATH%", file->GetHrefFilePath().GetFilePathString());
        text.Replace(L"%HREF%", file->GetHref());
        at = file->GetParent();
    }
    if (at && at->GetType() == GOT_Activity) {
        const CGalleryActivity* activity = static_cast<const CGalleryActivity*>(at);
        text.Replace(L"%ACTIVITYID%", activity->GetIdentifier());
        at = activity->GetOrganization();
    }
    if (at && at->GetType() == GOT_Organization) {
        const CGalleryOrganization* organization = static_cast<const CGalleryOrganization*>(at);
        text.Replace(L"%ORGANIZATIONID%", organization->GetIdentifier());
        at = organization->GetManifest();
    }
    if (at && at->GetType() == GOT_Manifest) {
        const CGalleryManifest* manifest = static_cast<const CGalleryManifest*>(at);
        text.Replace(L"%MANIFESTID%", manifest->GetIdentifier());
        text.Replace(L"%IMSMANIFESTXML%", manifest->GetXmlPath());
        text.Replace(L"%CONTENTDIR%", manifest->GetContentDirectoryPath().GetDirectoryPathString());
    } else if (object && object->GetType() == GOT_Repository) {
        text.Replace(L"%CONTENTDIR%",
                     static_cast<const CGalleryRepository*>(object)->GetDirectoryPath().GetDirectoryPathString());
    }
    if (!object) {
        const COrvelFilePath manifestPath(m_manifestPath);
        text.Replace(L"%IMSMANIFESTXML%", m_manifestPath);
        text.Replace(L"%CONTENTDIR%", manifestPath.GetDirectoryPath().GetDirectoryPathString());
    }
    text.Replace(L"%LANG%", CGallery::GetCurrentLanguage());
    text.Replace(L"%METADATAXML%", m_metadataPath);
    text.Replace(L"%VER%", CGallery::GetExecutingProgramVersion());
}

CAtlString CGalleryExtensionInfo::ReplaceArguments(const CGalleryObject* object) const
{
    CAtlString text(m_args);
    FillMacros(object, text);
    return text;
}

void CGalleryExtensionInfo::ReplaceArgumentList(const CGalleryObject* object, CAtlArray<CAtlString>& arguments) const
{
    CAtlArray<CAtlString> split;
    SplitArguments(m_args, split);
    for (size_t i = 0; i < split.GetCount(); ++i) {
        CAtlString argument(split[i]);
        FillMacros(object, argument);
        arguments.Add(argument);
    }
}

void CGalleryExtensionInfo::SplitArguments(const CAtlString& line, CAtlArray<CAtlString>& arguments)
{
    Tallix::Extension::SplitRules rules;
    rules.openingQuoteBeginsArgument = true;
    rules.isWhiteSpace = &IsWideWhiteSpace;
    std::vector<Tallix::StringBuffer> split;
    Tallix::Extension::SplitArguments(Tallix::StringBuffer(line), split, rules);
    for (const Tallix::StringBuffer& argument : split)
        arguments.Add(argument.CreateCAtlString());
}
