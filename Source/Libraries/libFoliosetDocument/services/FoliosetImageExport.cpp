/*
 * Saves the pages of a document as numbered image files in two steps. The first call builds the
 * list of target paths and reports whether one of them exists; the second draws the pages into
 * that list. Both take the page ids from the group of all pages, so path and page match by
 * position, provided the pages are not changed between the calls.
 */
#include "FoliosetImageExport.h"

#include "IFoliosetDocument.h"
#include "IGroupListModel.h"
#include "IGroupModel.h"
#include "INotePageModel.h"
#include "IPageListModel.h"

#include <QDir>
#include <QString>

namespace {

const HRESULT kFailed = static_cast<HRESULT>(0x80004005L);
const int kPageWidth = 800;

// The page ids of the whole document in display order.
void allPages(IFoliosetDocument& document, CAtlArray<PAGE_ID>& pages)
{
    boost::shared_ptr<IGroupListModel> groups = document.GetGroupListModel();
    boost::shared_ptr<IGroupModel> all = groups ? groups->GetAllGroups() : boost::shared_ptr<IGroupModel>();
    if (all)
        all->GetPageIDs(pages);
}

QString toQString(const CAtlString& text)
{
    return QString::fromWCharArray(text.GetString(), text.GetLength());
}

} // namespace

HRESULT CalcSaveFoliosetToImageFilesList(const boost::shared_ptr<IFoliosetDocument>& document,
                                         const CAtlString& extension, const COrvelDirectoryPath& folder,
                                         COrvelFilePathArray& files, bool& anyFileExists, const CAtlString& baseName)
{
    if (!document)
        return kFailed;
    // An empty base name falls back to the document's own name.
    const CAtlString name = baseName.IsEmpty() ? document->GetFoliosetName() : baseName;
    const QString path = toQString(folder.GetDirectoryPathString());
    if (path.isEmpty())
        return kFailed;
    if (!folder.DirectoryExists())
        QDir().mkpath(path);
    // Checked again after mkpath, whose result is not used, and before the loop, so a failure adds
    // no paths.
    if (!folder.DirectoryExists() || !folder.CanDirectoryBeWrittenTo())
        return kFailed;

    CAtlArray<PAGE_ID> pages;
    allPages(*document, pages);
    for (size_t n = 1; n <= pages.GetCount(); ++n) {
        CAtlString file;
        // Base name "Lesson" and extension ".png" give "Lesson_1.png" for the first page.
        file.Format(L"%ls_%i%ls", name.GetString(), static_cast<int>(n), extension.GetString());
        const COrvelFilePath target = folder.CreateFilePath(file);
        files.Add(target);
        // Once one existing file is found, or the caller passes true, no further files are looked
        // up.
        if (!anyFileExists)
            anyFileExists = target.FileExists();
    }
    return S_OK;
}

HRESULT DoSaveFoliosetToImageFiles(const boost::shared_ptr<IFoliosetDocument>& document,
                                   const COrvelFilePathArray& files, int width)
{
    if (!document)
        return kFailed;
    boost::shared_ptr<IPageListModel> pageList = document->GetPageListModel();
    CAtlArray<PAGE_ID> pages;
    allPages(*document, pages);
    // Refuses a list that is too short before any page is drawn; extra paths are ignored.
    if (!pageList || files.GetCount() < pages.GetCount())
        return kFailed;
    for (size_t i = 0; i < pages.GetCount(); ++i) {
        boost::shared_ptr<INotePageModel> page = pageList->GetPageModel(pages[i]);
        if (!page)
            return kFailed;
        // A width of 1024 and a page height of 600 give 1024 * 600 / 800 = 768.
        const int height = width * page->GetPageHeight() / kPageWidth;
        const HRESULT result = page->SaveToImage(files[i], width, height, false);
        if (FAILED(result))
            return result;
    }
    return S_OK;
}
