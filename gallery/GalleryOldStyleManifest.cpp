// The import of the earlier program's personal content: folders with an
// index "galleryindex.xml" each, converted into folders and items of an
// activity of the personal manifest.
#include "GalleryManifest.h"

#include "GalleryActivity.h"
#include "GalleryFile.h"
#include "GalleryLanguageStringCollection.h"
#include "GalleryMetadata.h"
#include "GalleryState.h"
#include "XMLHelper.h"
#include "tinyxml.h"

#include <boost/make_shared.hpp>

namespace {

// One record of an index: its item converted into the content folder and
// added to the parent. Every failure only skips the record.
void ImportRecord(CGalleryActivity* parent, const TiXmlElement* record, const COrvelDirectoryPath& contentFolder,
                  const COrvelDirectoryPath& itemsFolder, unsigned int& time)
{
    const char* file = record->Attribute("file");
    if (!file)
        return;
    const char* name = record->Attribute("name");
    const COrvelFilePath source = itemsFolder.CreateFilePath(CGallery::ConvertUTF8(file));
    if (!source.FileExists())
        return;
    const COrvelFilePath destination =
        contentFolder.CreateTempFileNameInDirectory(source.GetBaseFileName(), L".galleryitem");
    if (FAILED(CGallery::ConvertFile(source, destination)))
        return;
    CGalleryFile* item = nullptr;
    if (FAILED(CGalleryFile::CreateInstance(&item)))
        return;
    CGalleryMetadata* metadata = item->GetMetadata();
    HRESULT result = metadata->Load(destination);
    const CAtlString format(SUCCEEDED(result) ? metadata->GetFormat() : L"");
    if (SUCCEEDED(result)) {
        item->SetParent(parent);
        result = item->SetHref(destination.GetFileName());
    }
    if (SUCCEEDED(result)) {
        metadata->SetCreationDateTime(time++);
        result = metadata->SetVersion(parent->GetMetadata()->GetVersion());
    }
    if (SUCCEEDED(result))
        result = metadata->SetIdentifier(CGallery::NewIdentifier(
            parent->GetIdentifier(), CGallery::EncodeFileURI(item->GetHref(), L"", L'_')));
    if (SUCCEEDED(result)) {
        metadata->SetFormat(format);
        metadata->GetTitle()->RemoveAll();
        result = metadata->GetTitle()->Add(CGallery::DefaultLanguage, CGallery::ConvertUTF8(name ? name : ""));
    }
    if (SUCCEEDED(result))
        result = metadata->Write(destination, false);
    if (SUCCEEDED(result))
        result = parent->GetFiles()->Add(item);
    if (FAILED(result)) {
        item->Dispose();
        CGalleryFile::DeleteInstance(&item);
    }
}

HRESULT GetActivity(CGalleryActivity* parent, const COrvelDirectoryPath& folder,
                    const COrvelDirectoryPath& contentFolder, const COrvelDirectoryPath& itemsFolder,
                    const wchar_t* version, unsigned int& time, IGalleryManifestOpenObserver* observer)
{
    const COrvelFilePath index = folder.CreateFilePath(DEFAULT_GALLERYINDEX_FILENAME);
    if (index.FileExists() && index.GetFileSize() > 0) {
        const boost::shared_ptr<TiXmlDocument> document = boost::make_shared<TiXmlDocument>();
        HRESULT result = TiXmlHelper::InitializeTiXmlDocumentFromFile(document, index);
        if (FAILED(result))
            return result;
        if (observer) {
            result = observer->NotifyOpenProgress(0);
            if (FAILED(result))
                return result;
        }
        const TiXmlElement* root = document->RootElement();
        const TiXmlElement* items =
            root && root->ValueStr() == "content" ? root->FirstChildElement("items") : nullptr;
        for (const TiXmlElement* record = items ? items->FirstChildElement("record") : nullptr; record;
             record = record->NextSiblingElement("record"))
            ImportRecord(parent, record, contentFolder, itemsFolder, time);
    }
    COrvelDirectoryPathArray subfolders;
    folder.ListSubDirectories(L"*", subfolders, false);
    for (size_t i = 0; i < subfolders.GetCount(); ++i) {
        CGalleryActivity* activity = nullptr;
        HRESULT result = CGalleryActivity::CreateInstance(&activity);
        if (FAILED(result))
            return result;
        activity->SetParent(parent);
        activity->SetOrganization(parent->GetOrganization());
        CAtlString name = CGallery::Trim(subfolders[i].GetLastDirectoryName());
        if (name.IsEmpty())
            name = CGallery::UntitledForFilenames;
        CGalleryMetadata* metadata = activity->GetMetadata();
        result = metadata->SetIdentifier(CGallery::NewIdentifier(parent->GetIdentifier(), L""));
        if (SUCCEEDED(result))
            result = metadata->SetVersion(version);
        if (SUCCEEDED(result)) {
            metadata->SetCreationDateTime(time++);
            result = metadata->GetTitle()->Add(CGallery::DefaultLanguage, name);
        }
        if (SUCCEEDED(result))
            result = GetActivity(activity, subfolders[i], contentFolder, itemsFolder, version, time, observer);
        if (SUCCEEDED(result))
            result = parent->GetActivities()->Add(activity);
        if (FAILED(result)) {
            activity->Dispose();
            CGalleryActivity::DeleteInstance(&activity);
            return result;
        }
    }
    return S_OK;
}

} // namespace

HRESULT OpenOldStyleManifest(CGalleryActivity* target, const COrvelFilePath& indexFile,
                             const COrvelDirectoryPath& itemsFolder, IGalleryManifestOpenObserver* observer)
{
    if (!target || !target->GetManifest())
        return E_INVALIDARG;
    const CAtlString version = CGalleryMetadata::NewVersion(false);
    unsigned int time = CGalleryMetadata::NowDateTime();
    const HRESULT result = GetActivity(target, indexFile.GetDirectoryPath(),
                                       target->GetManifest()->GetContentDirectoryPath(), itemsFolder, version, time,
                                       observer);
    return SUCCEEDED(result) ? S_OK : result;
}
