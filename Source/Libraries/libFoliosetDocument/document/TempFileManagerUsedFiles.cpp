// Which files and folders of the working folder the document's pages still
// use; the save and the crash recovery keep only these.
#include "TempFileManager.h"

#include <cerrno>
#include <dirent.h>
#include <string>
#include <unordered_set>

#include "AnnotationKeptElement.h"
#include "INotePageModel.h"
#include "IPageListModel.h"
#include "NormalizeUnicodeString.h"
#include "PageObjectProperties.h"
#include "TemplateInfo.h"
#include "annotationhelper.h"
#include "brushconfig.h"

namespace {

const PROPERTYID kWebContentToken = static_cast<PROPERTYID>(169);
const PROPERTYID kResourceTokens = static_cast<PROPERTYID>(162);
const PROPERTYID k3DFolderName = static_cast<PROPERTYID>(160);
const PROPERTYID kMainFileToken = static_cast<PROPERTYID>(37);
const PROPERTYID kSoundToken = static_cast<PROPERTYID>(12);
const PROPERTYID kMetadataPath = static_cast<PROPERTYID>(75);
const PROPERTYID kFillImagePath = static_cast<PROPERTYID>(82);
const PROPERTYID kCellFillImagePaths = static_cast<PROPERTYID>(86);
const PROPERTYID kGuid = static_cast<PROPERTYID>(71);
const ANNOTATION_TYPE k3DObjectType = static_cast<ANNOTATION_TYPE>(39);

bool ReadList(IAnnotation4Base* object, PROPERTYID id, CAtlArray<CAtlString>& values)
{
    CStringArrayProp property(id, &values);
    return SUCCEEDED(object->GetProperty(&property));
}

bool SamePath(const COrvelFilePath& a, const COrvelFilePath& b)
{
    // Linux names differ by case alone; both files are kept.
    return a.GetFilePathString() == b.GetFilePathString();
}

bool SamePath(const COrvelDirectoryPath& a, const COrvelDirectoryPath& b)
{
    return a.GetDirectoryPathString() == b.GetDirectoryPathString();
}

template <class Path>
void RemoveLaterDuplicates(CAtlArray<Path>& paths)
{
    for (size_t i = 0; i < paths.GetCount(); ++i) {
        for (size_t j = paths.GetCount(); j-- > i + 1;) {
            if (SamePath(paths[i], paths[j]))
                paths.RemoveAt(j);
        }
    }
}

void AddAllFilesBelow(const COrvelDirectoryPath& folder, COrvelFilePathArray& files)
{
    COrvelDirectoryPathArray subFolders;
    folder.ListSubDirectories(L"*", subFolders, true);
    for (size_t i = 0; i < subFolders.GetCount(); ++i)
        subFolders[i].FindFilesInDirectory(L"*", files);
    folder.FindFilesInDirectory(L"*", files);
}

} // namespace

// Most objects have no side file, and asking the file system about each one
// would be most of a pass over a large document: the folder is read once
// instead. A name found is still checked on the file system.
class CTempFileManager::SideFileNames
{
public:
    // In place for the manager's pass while this lives.
    explicit SideFileNames(CTempFileManager& manager)
        : m_manager(manager), m_previous(manager.m_pSideFileNames), m_folder(manager.m_AnnotationMetadataFolder)
    {
        m_manager.m_pSideFileNames = this;
    }
    ~SideFileNames() { m_manager.m_pSideFileNames = m_previous; }
    SideFileNames(const SideFileNames&) = delete;
    SideFileNames& operator=(const SideFileNames&) = delete;

    // False only when no file of that name can be in the folder.
    bool MayExist(const CAtlString& guid)
    {
        if (!m_read)
            Read();
        if (!m_listed)
            return true;
        std::string name;
        name.reserve(size_t(guid.GetLength()) + 4);
        for (int i = 0; i < guid.GetLength(); ++i) {
            const wchar_t c = guid[i];
            // Only plain names are looked up here; the file system answers
            // for the rest.
            if (c < 0x20 || c >= 0x7F || c == L'\\')
                return true;
            name += char(c);
        }
        name += ".xml";
        return m_names.count(name) > 0;
    }

private:
    void Read()
    {
        m_read = true;
        if (m_folder.IsEmptyPath())
            return;
        DIR* folder = ::opendir(m_folder.GetDirectoryPathStringA().GetString());
        if (!folder) {
            // No folder: no side file either.
            m_listed = errno == ENOENT || errno == ENOTDIR;
            return;
        }
        errno = 0;
        while (const dirent* entry = ::readdir(folder))
            m_names.insert(entry->d_name);
        m_listed = errno == 0;
        ::closedir(folder);
    }

    CTempFileManager& m_manager;
    SideFileNames* m_previous;
    const COrvelDirectoryPath m_folder;
    std::unordered_set<std::string> m_names;
    bool m_read = false;
    bool m_listed = false;
};

COrvelFilePath CTempFileManager::SideFileOf(const CAtlString& guid)
{
    if (guid.Find(L'/') >= 0 || guid == L"..")
        return COrvelFilePath();
    if (m_pSideFileNames && !m_pSideFileNames->MayExist(guid))
        return COrvelFilePath();
    COrvelFilePath sideFile = m_AnnotationMetadataFolder.CreateFilePath(guid + L".xml");
    return sideFile.FileExists() ? sideFile : COrvelFilePath();
}

void CTempFileManager::CalculateUsedFiles(const boost::shared_ptr<IPageListModel>& pages, COrvelFilePathArray& files,
                                          COrvelDirectoryPathArray& flashFolders,
                                          COrvelDirectoryPathArray& folders3D)
{
    if (pages) {
        SideFileNames sideFiles(*this);
        CAtlArray<PAGE_ID> ids;
        pages->GetPageIDs(ids);
        for (size_t i = 0; i < ids.GetCount(); ++i)
            CalculateUsedFilesOnPage(pages->GetPageModel(ids[i]), files, flashFolders, folders3D);
    }
    RemoveLaterDuplicates(files);
    RemoveLaterDuplicates(folders3D);
}

void CTempFileManager::CalculateNon3DUsedFiles(const boost::shared_ptr<IPageListModel>& pages,
                                               COrvelFilePathArray& files, COrvelDirectoryPathArray& flashFolders)
{
    if (pages) {
        SideFileNames sideFiles(*this);
        CAtlArray<PAGE_ID> ids;
        pages->GetPageIDs(ids);
        for (size_t i = 0; i < ids.GetCount(); ++i)
            CalculateNon3DUsedFilesOnPage(pages->GetPageModel(ids[i]), files, flashFolders);
    }
    RemoveLaterDuplicates(files);
}

void CTempFileManager::CalculateUsedFilesOnPage(const boost::shared_ptr<INotePageModel>& page,
                                                COrvelFilePathArray& files, COrvelDirectoryPathArray& flashFolders,
                                                COrvelDirectoryPathArray& folders3D)
{
    CalculateUsedFilesOnPage(page, files, flashFolders, folders3D, true);
}

void CTempFileManager::CalculateNon3DUsedFilesOnPage(const boost::shared_ptr<INotePageModel>& page,
                                                     COrvelFilePathArray& files,
                                                     COrvelDirectoryPathArray& flashFolders)
{
    COrvelDirectoryPathArray ignored3D;
    CalculateUsedFilesOnPage(page, files, flashFolders, ignored3D, false);
}

void CTempFileManager::CalculateUsedFilesOnPage(const boost::shared_ptr<INotePageModel>& page,
                                                COrvelFilePathArray& files, COrvelDirectoryPathArray& flashFolders,
                                                COrvelDirectoryPathArray& folders3D, bool with3D)
{
    if (!page)
        return;
    const unsigned count = page->GetForegroundAnnotationCount();
    for (unsigned i = 0; i < count; ++i) {
        CComPtr<IAnnotation4Base> object = page->GetForegroundAnnotationByIndex(i);
        if (!with3D && object && object->GetAnnotationType() == k3DObjectType)
            continue;
        CalculateUsedFilesInAnnotation(object, files, flashFolders, folders3D);
    }
    CalculateUsedFilesInAnnotation(page->GetProtectedNonRepeatingPattern(), files, flashFolders, folders3D);
    CalculateUsedFilesInAnnotation(page->GetProtectedRepeatingPattern(), files, flashFolders, folders3D);

    SDBrushConfigure& background = page->GetBackgroundBrush();
    if (background.GetActiveBrushType() == SDBrushTypeTextureFill)
        files.Add(background.m_TextureBrush.GetPathToTempFile());

    AddFilesOfPageScript(page, files);
}

void CTempFileManager::AddFilesOfPageScript(const boost::shared_ptr<INotePageModel>& page, COrvelFilePathArray& files)
{
    boost::shared_ptr<CTemplateInfo> form;
    if (FAILED(page->GetTemplateInfoFromPage(&form)) || !form)
        return;
    const CAtlString& script = form->m_strPageScript;
    const wchar_t* const marker = L"value='images";
    int position = script.Find(marker);
    while (position >= 0) {
        const int open = position + 6; // the apostrophe
        const int close = script.Find(L'\'', open + 1);
        if (close < 0)
            break;
        files.Add(GetPathNameForToken(script.Mid(open + 1, close - open - 1)));
        position = script.Find(marker, close + 1);
    }
}

void CTempFileManager::CalculateUsedFilesInAnnotation(IAnnotation4Base* object, COrvelFilePathArray& files,
                                                      COrvelDirectoryPathArray& flashFolders,
                                                      COrvelDirectoryPathArray& folders3D)
{
    if (!object)
        return;
    if (CoAnnotationKeptElement::IsKeptElement(object)) {
        // Content kept as read keeps the files it names, as they were read.
        const CAtlArray<CAtlString>& named = static_cast<CoAnnotationKeptElement*>(object)->GetNamedFiles();
        for (size_t i = 0; i < named.GetCount(); ++i) {
            const COrvelFilePath path = PathInsideWorkingFolder(named[i]);
            if (path.IsEmptyPath())
                continue;
            if (path.IsDirectory())
                AddAllFilesBelow(COrvelDirectoryPath(path.GetFilePathString()), files);
            else
                files.Add(path);
        }
        return;
    }
    const bool table = CAnnotationManipulator::IsTableAnnotation(object);
    CComPtr<IAnnotation4List> children;
    if (table)
        CAnnotationManipulator::GetSubAnnotationInTable(object, children);
    else
        children = PageObjects::ListOf(object);

    CAtlString text;
    if (!children) {
        if (PageObjects::ReadString(object, kWebContentToken, text)) {
            COrvelFilePath resolved = GetPathNameForToken(text);
            if (!resolved.IsEmptyPath() && resolved.IsDirectory())
                AddAllFilesBelow(COrvelDirectoryPath(resolved.GetFilePathString()), files);
            else
                files.Add(resolved);
        }

        bool found3D = false;
        CAtlArray<CAtlString> resources;
        if (ReadList(object, kResourceTokens, resources)) {
            for (size_t i = 0; i < resources.GetCount(); ++i) {
                if (resources[i].IsEmpty())
                    continue;
                const CAtlString token = NormalizeUnicodeString(resources[i]);
                COrvelFilePath path;
                if (m_3DResources.Lookup(token, path)) {
                    folders3D.Add(path.GetDirectoryPath());
                    found3D = true;
                } else if (m_FlashAnd3DFiles.Lookup(token, path)) {
                    flashFolders.Add(path.GetDirectoryPath());
                } else {
                    path = GetPathNameForToken(token);
                    if (!path.IsEmptyPath())
                        files.Add(path);
                }
            }
        }

        if (object->GetAnnotationType() == k3DObjectType && !found3D &&
            PageObjects::ReadString(object, k3DFolderName, text) && !text.IsEmpty()) {
            // A bare folder name of "collada"; anything else names no folder
            // of this document.
            COrvelFilePath folder = PathInsideWorkingFolder(CAtlString(L"collada/") + text);
            if (!folder.IsEmptyPath() && text.Find(L'/') < 0)
                folders3D.Add(COrvelDirectoryPath(folder.GetFilePathString()));
        }

        if (PageObjects::ReadString(object, kMainFileToken, text)) {
            const CAtlString token = NormalizeUnicodeString(text);
            COrvelFilePath path;
            if (m_FlashAnd3DFiles.Lookup(token, path)) {
                flashFolders.Add(path.GetDirectoryPath());
            } else {
                path = GetPathNameForToken(token);
                if (!path.IsEmptyPath())
                    files.Add(path);
            }
        }
    }

    if (PageObjects::ReadString(object, kSoundToken, text) && !text.IsEmpty())
        files.Add(GetPathNameForToken(text));
    if (PageObjects::ReadString(object, kMetadataPath, text) && !text.IsEmpty())
        files.Add(COrvelFilePath(text));
    if (PageObjects::ReadString(object, kFillImagePath, text) && !text.IsEmpty())
        files.Add(COrvelFilePath(text));
    if (table) {
        CAtlArray<CAtlString> cellImages;
        if (ReadList(object, kCellFillImagePaths, cellImages))
            for (size_t i = 0; i < cellImages.GetCount(); ++i)
                files.Add(COrvelFilePath(cellImages[i]));
    }
    if (PageObjects::ReadString(object, kGuid, text)) {
        const COrvelFilePath sideFile = SideFileOf(text);
        if (!sideFile.IsEmptyPath())
            files.Add(sideFile);
    }

    if (children) {
        const unsigned count = children->GetCount();
        for (unsigned i = 0; i < count; ++i)
            CalculateUsedFilesInAnnotation(children->GetSubAnnotationByIndex(i), files, flashFolders, folders3D);
    }
}
