/*
 * Keeps a working copy of an open document in a folder: one file per page, a manifest and a
 * metadata file. Pages are written one at a time through WriteRecoveryPageWhenSave, while
 * WriteOutDocumentFiles rewrites the manifest and metadata when the document marks them dirty or
 * the manifest is absent. The manifest only names the page files and does not write them. Both
 * sides get page paths from GetNameOfPageFile, so the names agree. The free functions choose the
 * base folder and create a fresh folder inside a given one. Failed page, manifest and metadata
 * writes are recorded in CGlobalFileSaveErrorInfo as well as returned.
 */
#include "CrashRecovery.h"

#include <cerrno>
#include <sys/stat.h>
#include <unistd.h>

#include "AtomicFileReplace.h"
#include "ComPtr.h"
#include "DirectoryManipulator.h"
#include "GalleryItemFileHelper.h"
#include "GlobalFileSaveErrorInfo.h"
#include "IFoliosetDocument.h"
#include "IAttachmentsModel.h"
#include "IFoliosetThemeController.h"
#include "IGroupListModel.h"
#include "IPublicAttachmentInfo.h"
#include "IGroupModel.h"
#include "INotePageController.h"
#include "INotePageModel.h"
#include "IPageListController.h"
#include "IPageListModel.h"
#include "createorvelxmlwriter.h"

namespace {

// A static inside a function is built on first use, so the path is ready even if it is set during
// program start-up. An empty path means that no base was chosen.
COrvelDirectoryPath& chosenCrashRecoveryBase()
{
    static COrvelDirectoryPath base;
    return base;
}

} // namespace

void SetCrashRecoveryBasePath(const COrvelDirectoryPath& base)
{
    chosenCrashRecoveryBase() = base;
}

COrvelDirectoryPath GetCrashRecoveryBasePath()
{
    // Works on a copy, so the default in the temporary directory is worked out on each call and
    // never stored as a choice.
    COrvelDirectoryPath base = chosenCrashRecoveryBase();
    if (base.IsEmptyPath()) {
        base = COrvelDirectoryPath::GetTempFileDirectoryPath();
        base.AddDirectoryToPath(L"FoliosetCrashRecovery");
    }
    // Working copies of open documents: for the owner only.
    ::mkdir(base.GetDirectoryPathStringA().GetString(), 0700);
    return base;
}

COrvelDirectoryPath CreateUniqueWorkingFolder(const COrvelDirectoryPath& base, const CAtlString& name)
{
    // Tries the plain name, then name1, name2 and so on. Creating the folder is itself the test
    // for a free name, so two processes cannot both be given the same one.
    for (int i = 0; i < 100000; ++i) {
        CAtlString leaf = name;
        if (i > 0)
            leaf.AppendFormat(L"%d", i);
        COrvelDirectoryPath candidate = base;
        candidate.AddDirectoryToPath(leaf);
        if (::mkdir(candidate.GetDirectoryPathStringA().GetString(), 0700) == 0)
            return candidate;
        // Only a name already in use is worth another try; an error such as a missing parent would
        // fail the same way each time.
        if (errno != EEXIST)
            break;
    }
    // An empty path tells the caller that no folder was made.
    return COrvelDirectoryPath();
}

// The document is held as a plain pointer and not owned, so it must outlive this object.
CCrashRecovery::CCrashRecovery(IFoliosetDocument* document, const COrvelDirectoryPath& folder)
    : m_pDocument(document), m_Folder(folder)
{
}

HRESULT CCrashRecovery::WriteRecoveryPage(PAGE_ID page)
{
    // Passing false selects XSAVE_NORMAL; true would select XSAVE_RECOVERY.
    return WriteRecoveryPageWhenSave(page, false);
}

HRESULT CCrashRecovery::WriteRecoveryPageWhenSave(PAGE_ID page, bool mode)
{
    boost::shared_ptr<IPageListModel> pages = m_pDocument->GetPageListModel();
    boost::shared_ptr<INotePageModel> model = pages ? pages->GetPageModel(page) : boost::shared_ptr<INotePageModel>();
    if (!model) {
        CGlobalFileSaveErrorInfo::noteErrorOccurred(__FILE__, __LINE__, E_POINTER,
                                                    CAtlString(L"No page to write: ") + page);
        return E_POINTER;
    }
    IORVELXMLWriter* raw = nullptr;
    const COrvelFilePath file = GetNameOfPageFile(page);
    HRESULT result = IORVELXMLWriter::CreateORVELXMLWriter(&raw, file);
    if (FAILED(result) || !raw) {
        CGlobalFileSaveErrorInfo::noteErrorOccurred(__FILE__, __LINE__, E_FAIL,
                                                    CAtlString(L"Cannot create page file: ") + file.GetFilePathString());
        // A creation that reports success but yields no writer still has to come back as a
        // failure.
        return FAILED(result) ? result : E_FAIL;
    }
    CComPtr<IORVELXMLWriter> writer;
    // Attach takes over the reference that the creation handed out, without adding another, so the
    // writer is released on return.
    writer.Attach(raw);
    // The page writes its own declaration in both modes; a second one would
    // make the file ill-formed.
    result = model->WritePageToXML(writer, mode ? XSAVE_RECOVERY : XSAVE_NORMAL, 0);
    // The writer is closed even after a failed write. A failure to close turns success into
    // failure, but does not replace an earlier error from the page.
    const HRESULT closed = writer->Close();
    if (SUCCEEDED(result) && FAILED(closed))
        result = closed;
    if (FAILED(result))
        CGlobalFileSaveErrorInfo::noteErrorOccurred(__FILE__, __LINE__, result,
                                                    CAtlString(L"Failed to write page: ") + file.GetFilePathString());
    return result;
}

namespace {

// The document's attachments as the manifest lists them: a copy by its file
// in the attachments folder, a shortcut by its target, a link by its address.
void CollectAttachments(IFoliosetDocument* document, CStringList& refs, CStringList& descriptions)
{
    boost::shared_ptr<IAttachmentsModel> model = document->GetAttachmentsModel();
    if (!model)
        return;
    CAtlArray<tagATTACHMENT_ID> ids;
    model->GetAttachmentIDs(ids);
    for (size_t i = 0; i < ids.GetCount(); ++i) {
        boost::shared_ptr<IPublicAttachmentInfo> info;
        // An attachment without info is skipped before anything is added, so refs and descriptions
        // keep matching positions.
        if (FAILED(model->GetAttachmentInfo(ids[i], &info)) || !info)
            continue;
        switch (info->GetAttachmentType()) {
        case ATTACHMENT_SHORTCUT:
            refs.Add(L"file://" + info->GetHREF());
            break;
        case ATTACHMENT_URL:
            refs.Add(info->GetHREF());
            break;
        default:
            // Only the file name is kept: a copy at /tmp/x/plan.pdf is listed as
            // attachments/plan.pdf.
            refs.Add(L"attachments/" + COrvelFilePath(info->GetHREF()).GetFileName());
            break;
        }
        descriptions.Add(info->GetDisplayName());
    }
}

} // namespace

HRESULT CCrashRecovery::WriteManifest()
{
    boost::shared_ptr<IPageListModel> pages = m_pDocument->GetPageListModel();
    boost::shared_ptr<IGroupListModel> groups = m_pDocument->GetGroupListModel();
    // The second array stays empty and fills the manifest lists that have no entries here.
    COrvelFilePathArray pageFiles, none;
    CStringList groupIds, groupTitles, attachmentRefs, attachmentDescriptions;
    CStringToStringMap groupThemes, pageThemes;
    boost::shared_ptr<IFoliosetThemeController> themes = m_pDocument->GetThemeController();
    if (themes)
        themes->GetThemeSaveInfoToWriteInManifest(groupThemes, pageThemes);
    CFilePathArrayList groupPages;
    if (pages) {
        for (unsigned i = 0; i < pages->GetNumberOfPages(); ++i)
            pageFiles.Add(GetNameOfPageFile(pages->GetIDFromIndex(i)));
    }
    if (groups) {
        for (unsigned g = 0; g < groups->GetGroupCount(); ++g) {
            const tagGROUPID id = groups->GetGroupFromIndex(g);
            boost::shared_ptr<IGroupModel> group = groups->GetGroup(id);
            // Skipping here, before the three additions below, keeps ids, titles and page lists at
            // the same index for each group.
            if (!group)
                continue;
            boost::shared_ptr<COrvelFilePathArray> files(new COrvelFilePathArray());
            for (unsigned i = 0; i < group->GetNumberOfPages(); ++i)
                files->Add(GetNameOfPageFile(group->GetIDFromIndex(i)));
            groupIds.Add(id);
            groupTitles.Add(group->GetTitle());
            groupPages.Add(files);
        }
    }
    CollectAttachments(m_pDocument, attachmentRefs, attachmentDescriptions);
    // Written beside the real one and renamed over it, so a crash leaves
    // the old manifest or the new one, never half of one.
    const COrvelFilePath manifest = m_Folder.CreateFilePath(L"imsmanifest.xml");
    const COrvelFilePath staged = m_Folder.CreateFilePath(L"imsmanifest.xml.new");
    // One left by a crash is not written through.
    ::unlink(staged.GetFilePathStringA_UTF8().GetString());
    // The move is tried only if the staged file was written. If either step fails, the staged file
    // is removed and the manifest already in place remains.
    if (!CGalleryItemFileHelper::WriteManifestXml(staged, pageFiles, none, none, attachmentRefs, attachmentDescriptions,
                                                  none, none, none, none, none, none, groupThemes, pageThemes, groupIds,
                                                  groupTitles, groupPages) ||
        !AtomicFileReplace::MoveOver(staged.GetFilePathStringA_UTF8().GetString(),
                                     manifest.GetFilePathStringA_UTF8().GetString())) {
        ::unlink(staged.GetFilePathStringA_UTF8().GetString());
        CGlobalFileSaveErrorInfo::noteErrorOccurred(__FILE__, __LINE__, E_FAIL,
                                                    CAtlString(L"Failed to write manifest: ") +
                                                        manifest.GetFilePathString());
        return E_FAIL;
    }
    // Metadata follows the manifest, so a failure here returns E_FAIL with the new manifest
    // already in place; the caller then does not clear the dirty flag.
    const COrvelFilePath metadata = m_Folder.CreateFilePath(L"metadata.xml");
    if (FAILED(CGalleryItemFileHelper::WriteMetadataXml(metadata, L"application/x-folioset", m_pDocument->GetFoliosetName()))) {
        CGlobalFileSaveErrorInfo::noteErrorOccurred(__FILE__, __LINE__, E_FAIL,
                                                    CAtlString(L"Failed to write metadata: ") +
                                                        metadata.GetFilePathString());
        return E_FAIL;
    }
    return S_OK;
}

HRESULT CCrashRecovery::WriteOutDocumentFiles()
{
    // Both conditions are needed: an unchanged document whose folder has no manifest yet must
    // still get one.
    if (!m_pDocument->IsManifestDirty() && m_Folder.CreateFilePath(L"imsmanifest.xml").FileExists())
        return S_OK;
    const HRESULT result = WriteManifest();
    // Cleared only after success, so a dirty document stays dirty after a failed write and the
    // next call tries again.
    if (SUCCEEDED(result))
        m_pDocument->SetManifestDirty(false);
    return result;
}

bool CCrashRecovery::removeCrashRecoveryFolder()
{
    return CDirectoryManipulator::RemoveDirectoryAndContents(m_Folder);
}

PAGE_ID CCrashRecovery::SuggestUniquePageID()
{
    // Returns the first free name: with page0.svg and page1.svg present, page2.svg. Nothing is
    // reserved, so a second call gives the same name until that file exists.
    for (int i = 0; i < 100000; ++i) {
        PAGE_ID page;
        page.Format(L"page%i.svg", i);
        if (!GetNameOfPageFile(page).FileExists())
            return page;
    }
    // With all 100000 names taken, the id comes back empty.
    return PAGE_ID();
}

COrvelFilePath CCrashRecovery::GetNameOfPageFile(PAGE_ID page)
{
    // The page id is itself the file name inside the folder, which is why the suggested ids end in
    // .svg.
    return m_Folder.CreateFilePath(page);
}
