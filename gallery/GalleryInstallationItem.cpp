#include "GalleryInstallationItem.h"

#include <cstdio>
#include <cstdlib>
#include <cwchar>
#include <string>
#include <vector>

#include "Gallery.h"
#include "GalleryInstallation.h"
#include "GalleryInstalledManifest.h"
#include "GalleryLanguageStringCollection.h"
#include "tinyxml.h"

CAtlArray<CAtlString> CGalleryInstallationItem::m_TargetLanguagesList;

namespace {

void CopyVersions(const CGalleryStringVersionMap& from, CGalleryStringVersionMap& to)
{
    to.RemoveAll();
    for (POSITION pos = from.GetStartPosition(); pos;) {
        const CGalleryStringVersionMap::CPair* pair = from.GetNext(pos);
        to.SetAt(pair->m_key, pair->m_value);
    }
}

// A required attribute: E_INVALIDARG when missing, E_FAIL when empty.
HRESULT ReadAttribute(const TiXmlElement* element, const char* name, CAtlString& value)
{
    const char* text = element->Attribute(name);
    if (!text)
        return E_INVALIDARG;
    if (!*text)
        return E_FAIL;
    value = CGallery::ConvertUTF8(text);
    return S_OK;
}

// The element's text; E_FAIL when it has none.
HRESULT ReadText(const TiXmlElement* element, CAtlString& value)
{
    const char* text = element->GetText();
    if (!text)
        return E_FAIL;
    value = CGallery::ConvertUTF8(text);
    return S_OK;
}

int ReadNumber(const TiXmlElement* element, const char* name)
{
    int value = 0;
    if (const char* text = element->Attribute(name))
        std::sscanf(text, "%d", &value);
    return value;
}

} // namespace

// --- File records -----------------------------------------------------------------

CGalleryInstallationItemFile& CGalleryInstallationItemFile::operator=(const CGalleryInstallationItemFile& other)
{
    if (this == &other)
        return *this;
    m_fileName = other.m_fileName;
    m_identifier = other.m_identifier;
    m_filePath = other.m_filePath;
    m_installed = other.m_installed;
    m_updateAvailable = other.m_updateAvailable;
    m_installedVersion = other.m_installedVersion;
    m_updateVersion = other.m_updateVersion;
    CopyVersions(other.m_installedStringVersions, m_installedStringVersions);
    CopyVersions(other.m_updateStringVersions, m_updateStringVersions);
    return *this;
}

void CGalleryInstallationItemFile::SetInstalledStringVersions(const CGalleryStringVersionMap& versions)
{
    CopyVersions(versions, m_installedStringVersions);
}

void CGalleryInstallationItemFile::ParseStringVersions(const CAtlString& text, CGalleryStringVersionMap& versions)
{
    std::vector<std::wstring> pieces;
    std::wstring piece;
    for (const wchar_t* c = text.GetString(); *c; ++c) {
        if (*c == L':' || *c == L';') {
            if (!piece.empty())
                pieces.push_back(piece);
            piece.clear();
        } else {
            piece += *c;
        }
    }
    if (!piece.empty())
        pieces.push_back(piece);
    for (size_t i = 0; i + 1 < pieces.size(); i += 2)
        versions.SetAt(CAtlString(pieces[i].c_str()), CAtlString(pieces[i + 1].c_str()));
}

// --- Items ---------------------------------------------------------------------------

HRESULT CGalleryInstallationItem::CreateInstance(CGalleryInstallationItem** out)
{
    if (!out || *out)
        return E_INVALIDARG;
    CGalleryInstallationItem* item = new CGalleryInstallationItem;
    const HRESULT made = item->Initialize();
    if (FAILED(made)) {
        item->Finalize();
        delete item;
        *out = nullptr;
        return made;
    }
    *out = item;
    return S_OK;
}

void CGalleryInstallationItem::DeleteInstance(CGalleryInstallationItem** item)
{
    if (!item || !*item)
        return;
    (*item)->Finalize();
    delete *item;
    *item = nullptr;
}

HRESULT CGalleryInstallationItem::Initialize()
{
    m_finished = m_installed = m_updateAvailable = false;
    m_status = S_FALSE;
    m_action = GIA_NOTHING;
    m_itemCount = m_downloadSize = m_installedSize = 0;
    return CGalleryLanguageStringCollection::CreateInstance(&m_titles);
}

void CGalleryInstallationItem::Finalize()
{
    CGalleryLanguageStringCollection::DeleteInstance(&m_titles);
}

HRESULT CGalleryInstallationItem::Load(TiXmlElement* element, const CGalleryInstalledManifestMap& installed)
{
    if (!element)
        return E_INVALIDARG;
    HRESULT result = ReadAttribute(element, "id", m_identifier);
    if (SUCCEEDED(result))
        result = ReadAttribute(element, "version", m_updateVersion);
    if (FAILED(result))
        return result;
    m_downloadSize = ReadNumber(element, "size");
    m_itemCount = ReadNumber(element, "count");
    m_installedSize = ReadNumber(element, "disksize");

    TiXmlElement* titles = element->FirstChildElement("title");
    if (!titles)
        return E_FAIL;
    for (TiXmlElement* child = titles->FirstChildElement(); child; child = child->NextSiblingElement()) {
        CAtlString text, language;
        if (FAILED(result = ReadText(child, text)) || FAILED(result = ReadAttribute(child, "language", language)) ||
            FAILED(result = m_titles->Add(language, text)))
            return result;
    }

    TiXmlElement* files = element->FirstChildElement("files");
    if (!files)
        return E_FAIL;
    for (TiXmlElement* child = files->FirstChildElement(); child; child = child->NextSiblingElement()) {
        CGalleryInstallationItemFile file;
        CAtlString name, identifier, version;
        if (FAILED(result = ReadText(child, name)) || FAILED(result = ReadAttribute(child, "id", identifier)) ||
            FAILED(result = ReadAttribute(child, "version", version)))
            return result;
        file.SetFileName(name);
        file.SetIdentifier(identifier);
        file.SetUpdateVersion(version);
        file.SetIsUpdateAvailable(true);
        if (const char* strings = child->Attribute("strings"))
            CGalleryInstallationItemFile::ParseStringVersions(CGallery::ConvertUTF8(strings),
                                                              file.GetUpdateStringVersions());
        if (CGalleryInstalledManifest* record = const_cast<CGalleryInstalledManifest*>(installed[identifier])) {
            file.SetIsInstalled(true);
            file.SetFilePath(record->GetFilePath());
            file.SetInstalledStringVersions(record->GetStringVersions());
            file.SetInstalledVersion(record->GetVersion());
            file.SetIsUpdateAvailable(CGalleryInstallation::CompareVersions(file.GetInstalledVersion(),
                                                                            file.GetUpdateVersion()) < 0);
            if (CGalleryInstallation::CompareVersions(file.GetInstalledVersion(), m_installedVersion) >= 0)
                m_installedVersion = file.GetInstalledVersion();
            if (!file.GetIsUpdateAvailable()) {
                const CGalleryStringVersionMap& offered = file.GetUpdateStringVersions();
                for (POSITION pos = offered.GetStartPosition(); pos;) {
                    const CGalleryStringVersionMap::CPair* pair = offered.GetNext(pos);
                    const CGalleryStringVersionMap::CPair* had = file.GetInstalledStringVersions().Lookup(pair->m_key);
                    if (had && CGalleryInstallation::CompareVersions(had->m_value, pair->m_value) < 0)
                        m_updatedLanguages.Add(pair->m_key);
                }
            }
        }
        m_files.Add(file);
    }
    for (size_t i = 0; i < m_files.GetCount(); ++i) {
        m_installed = m_installed || m_files[i].GetIsInstalled();
        m_updateAvailable = m_updateAvailable || m_files[i].GetIsUpdateAvailable();
    }

    if (TiXmlElement* strings = element->FirstChildElement("strings")) {
        for (TiXmlElement* child = strings->FirstChildElement(); child; child = child->NextSiblingElement()) {
            CAtlString name, language;
            if (FAILED(result = ReadText(child, name)) || FAILED(result = ReadAttribute(child, "language", language)))
                return result;
            m_languagePacks.SetAt(language, name);
        }
    }
    return S_OK;
}

CGalleryInstallationItemFile* CGalleryInstallationItem::GetFile(unsigned index)
{
    return index < m_files.GetCount() ? &m_files[index] : nullptr;
}

const wchar_t* CGalleryInstallationItem::GetTitle(const wchar_t* language) const
{
    if (!m_titles)
        return L"";
    const wchar_t* title = m_titles->GetString(language);
    return title ? title : L"";
}

void CGalleryInstallationItem::GetFileNames(CAtlArray<const wchar_t*>& names, bool updateOnly) const
{
    for (size_t i = 0; i < m_files.GetCount(); ++i) {
        const CGalleryInstallationItemFile& file = m_files[i];
        if (updateOnly && file.GetIsInstalled() && !file.GetIsUpdateAvailable())
            continue;
        names.Add(file.GetFileName().GetString());
    }
}

void CGalleryInstallationItem::GetFilePaths(CAtlArray<COrvelFilePath>& paths) const
{
    for (size_t i = 0; i < m_files.GetCount(); ++i)
        if (m_files[i].GetIsInstalled())
            paths.Add(m_files[i].GetFilePath());
}

void CGalleryInstallationItem::GetLanguageList(CAtlArray<CAtlString>& languages, bool updatedOnly) const
{
    if (!updatedOnly) {
        for (POSITION pos = m_languagePacks.GetStartPosition(); pos;)
            languages.Add(m_languagePacks.GetNextKey(pos));
        return;
    }
    CAtlArray<CAtlString> list;
    for (size_t i = 0; i < m_files.GetCount(); ++i) {
        const CGalleryInstallationItemFile& file = m_files[i];
        const CGalleryStringVersionMap& offered = file.GetUpdateStringVersions();
        for (POSITION pos = offered.GetStartPosition(); pos;) {
            const CGalleryStringVersionMap::CPair* pair = offered.GetNext(pos);
            bool newer = false;
            const CGalleryStringVersionMap& had = file.GetInstalledStringVersions();
            for (POSITION at = had.GetStartPosition(); at && !newer;) {
                const CGalleryStringVersionMap::CPair* installed = had.GetNext(at);
                newer = CGallery::MatchLanguages(installed->m_key, pair->m_key) > 1 &&
                        CGalleryInstallation::CompareVersions(installed->m_value, pair->m_value) > 0;
            }
            if (!newer)
                list.Add(pair->m_key);
        }
    }
    // No repeats, and a plain language wins over its regional forms.
    for (size_t j = 0; j < list.GetCount(); ++j) {
        for (size_t k = list.GetCount() - 1; k > j; --k) {
            const int match = CGallery::MatchLanguages(list[j], list[k]);
            if (match == 2 && list[j].FindOneOf(L"-_") >= 0)
                list[j] = list[k];
            if (match == 2 || match == 3)
                list.RemoveAt(k);
        }
    }
    for (size_t i = 0; i < list.GetCount(); ++i) {
        bool mapped = false;
        for (POSITION pos = m_languagePacks.GetStartPosition(); pos && !mapped;) {
            const CAtlString& key = m_languagePacks.GetNextKey(pos);
            if (CGallery::MatchLanguages(key, list[i]) > 1) {
                languages.Add(key);
                mapped = true;
            }
        }
    }
}

void CGalleryInstallationItem::StripToTarget(const CAtlArray<CAtlString>& target, CAtlArray<CAtlString>& languages)
{
    for (size_t i = languages.GetCount(); i-- > 0;) {
        bool wanted = false;
        for (size_t t = 0; t < target.GetCount() && !wanted; ++t)
            wanted = CGallery::MatchLanguages(target[t], languages[i]) > 1;
        if (!wanted)
            languages.RemoveAt(i);
    }
}

void CGalleryInstallationItem::GetUpdatedLanguageList(CAtlArray<CAtlString>& languages, bool stripToTarget) const
{
    CAtlArray<CAtlString> list;
    list.Copy(m_updatedLanguages);
    if (stripToTarget)
        StripToTarget(m_TargetLanguagesList, list);
    languages.Append(list);
}

void CGalleryInstallationItem::GetLanguagePacks(CAtlArray<const wchar_t*>& packs, bool updatedOnly)
{
    CAtlArray<CAtlString> list;
    GetLanguageList(list, updatedOnly);
    StripToTarget(m_TargetLanguagesList, list);
    for (size_t i = 0; i < list.GetCount(); ++i)
        packs.Add(m_languagePacks[list[i]].GetString());
}

int CGalleryInstallationItem::sortproc(const void* a, const void* b)
{
    const CGalleryInstallationItem* first = *static_cast<CGalleryInstallationItem* const*>(a);
    const CGalleryInstallationItem* second = *static_cast<CGalleryInstallationItem* const*>(b);
    const bool firstUpdatable = first->m_installed && first->m_updateAvailable;
    const bool secondUpdatable = second->m_installed && second->m_updateAvailable;
    if (firstUpdatable != secondUpdatable)
        return firstUpdatable ? -1 : 1;
    return std::wcscoll(first->GetTitle(nullptr), second->GetTitle(nullptr));
}

void CGalleryInstallationItem::Sort(CAtlArray<CGalleryInstallationItem*>& items)
{
    if (items.GetCount() > 1)
        std::qsort(items.GetData(), items.GetCount(), sizeof(CGalleryInstallationItem*), sortproc);
}

void CGalleryInstallationItem::SetTargetLanguageList(const CAtlArray<CAtlString>& languages)
{
    m_TargetLanguagesList.Copy(languages);
}

void CGalleryInstallationItem::GetTargetLanguageList(CAtlArray<CAtlString>& languages)
{
    languages.Copy(m_TargetLanguagesList);
}
