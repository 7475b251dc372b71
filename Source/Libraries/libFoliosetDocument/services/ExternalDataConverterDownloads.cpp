// CExternalDataConverter: content-store items that arrive as a download
// address. The downloads run in the gallery; a placeholder stands on the
// page, and the downloaded preview and then the item take its place.
#include "ExternalDataConverter.h"

#include <algorithm>

#include "AnnProp.h"
#include "AutoUndoCommand.h"
#include "FoliosetNotifier.h"
#include "ICrossPlatformClipboard.h"
#include "IDocumentUIState.h"
#include "IFileConverter.h"
#include "IFoliosetDocument.h"
#include "INotePageController.h"
#include "INotePageModel.h"
#include "IPageListController.h"
#include "IPageListModel.h"
#include "ITempFileManager.h"
#include "UndoRedoManager.h"
#include "annotationhelper.h"
#include "FileManipulator.h"

namespace {

const tagUNDOREDOTYPE kDownloadedPagesUndo = tagUNDOREDOTYPE(48);
const float kPlaceholderSide = 200.0f;

IGalleryDownloads*& Registered()
{
    static IGalleryDownloads* downloads = nullptr;
    return downloads;
}

int CurrentPageIndex(IFoliosetDocument* document)
{
    boost::shared_ptr<IDocumentUIState> state = document->GetDocUIState();
    return state ? state->GetCurrentPageIndex() : 0;
}

// The page at the index of the whole document, with its controller.
boost::shared_ptr<INotePageController> PageAt(IFoliosetDocument* document, int index, PAGE_ID& page)
{
    boost::shared_ptr<IPageListModel> list = document->GetPageListModel();
    boost::shared_ptr<IPageListController> controllers = document->GetPageListController();
    boost::shared_ptr<INotePageModel> model =
        list && index >= 0 ? list->GetPageModel(static_cast<unsigned>(index)) : nullptr;
    if (!model || !controllers)
        return nullptr;
    page = model->GetUniquePageID();
    return controllers->GetPageController(page);
}

CComPtr<IAnnotation4Base> FindInDocument(IFoliosetDocument* document, ANNOTATION_ID id)
{
    boost::shared_ptr<IPageListModel> list = document->GetPageListModel();
    if (!list || id == -1)
        return nullptr;
    CAtlArray<PAGE_ID> pages;
    list->GetPageIDs(pages);
    for (size_t i = 0; i < pages.GetCount(); ++i)
        if (boost::shared_ptr<INotePageModel> model = list->GetPageModel(pages[i]))
            if (CComPtr<IAnnotation4Base> object = model->FindInMasterList(id))
                return object;
    return nullptr;
}

// Deletes the download and forgets it.
void Discard(IDocumentGalleryDownload*& download)
{
    delete download;
    download = nullptr;
}

void StartOrDiscard(IDocumentGalleryDownload*& download)
{
    if (download && FAILED(download->StartDownload()))
        Discard(download);
}

} // namespace

IGalleryDownloads* IGalleryDownloads::Get()
{
    return Registered();
}

void IGalleryDownloads::Register(IGalleryDownloads* downloads)
{
    Registered() = downloads;
}

void CExternalDataConverter::UseDocumentFiles(IFoliosetDocument* document)
{
    ITempFileManager* manager = document->GetTempFileManager();
    m_manager = manager ? boost::shared_ptr<ITempFileManager>(manager, [](ITempFileManager*) {})
                        : boost::shared_ptr<ITempFileManager>();
}

CComPtr<IAnnotation4Base> CExternalDataConverter::PerformGalleryDownload(
    const boost::shared_ptr<IFoliosetDocument>& doc, const MarketplaceDownloadSpecifier& specifier,
    IDocumentGalleryDownload* preview, IDocumentGalleryDownload* full, IFileConverter* runner, CPoint point,
    bool createPlaceholder, IAnnotationDownloadHelper* helper)
{
    IGalleryDownloads* registry = IGalleryDownloads::Get();
    if (!registry || !doc || !full) {
        Discard(preview);
        Discard(full);
        return nullptr;
    }
    // Looking up, linking and starting are one step for the other threads
    // that consult the registry.
    const std::shared_ptr<void> lock = registry->LockRegistry();
    long tag = registry->FindDownloadInProgress(specifier.content, full);
    if (tag != -1) {
        // The item downloads already: the new object joins that download.
        Discard(preview);
        Discard(full);
        CAtlArray<CComPtr<IAnnotation4Base>> placed;
        CAtlArray<PAGE_ID> pages;
        doc->FindDownloadAnnotations(tag, placed, pages);
        if (!placed.IsEmpty()) {
            CComPtr<IAnnotation4Base> clone = CAnnotationManipulator::CloneAnnotation(placed[0], m_manager.get());
            if (clone) {
                CAnnotationManipulator::InitializeDownloadProperties(clone, tag, helper, true);
                float left = 0, top = 0, right = 0, bottom = 0;
                clone->get_RawPosition(&left, &top, &right, &bottom);
                const float x = static_cast<float>(point.x), y = static_cast<float>(point.y);
                clone->put_RawPosition(x, y, x + (right - left), y + (bottom - top), true);
                CAnnotationManipulator::CopyAnnotationProperties(placed[0], clone, false, false, true);
                return clone;
            }
        }
    } else {
        tag = full->GetDownloadID();
        bool reused = false;
        if (preview) {
            // A drag download of the same picture, or a preview of the same
            // item, becomes this request's preview.
            CAtlArray<IDocumentGalleryDownload*> existing;
            registry->GetExistingDownloads(specifier.preview, preview, existing);
            for (size_t i = 0; i < existing.GetCount() && !reused; ++i) {
                IDocumentGalleryDownload* other = existing[i];
                if (other->GetKind() != GalleryDownloadDrag &&
                    registry->GetUrl(other->GetLinkedDownloadID()) != specifier.content)
                    continue;
                other->SetLinkedDownloadID(tag);
                other->ChangeDownloadTypeToPreview();
                Discard(preview);
                reused = true;
            }
            if (!reused) {
                if (specifier.preview.IsEmpty()) {
                    Discard(preview);
                    StartOrDiscard(full);
                } else {
                    preview->SetLinkedDownloadID(tag);
                    if (preview->StartDownload() != S_OK) {
                        Discard(preview);
                        StartOrDiscard(full);
                    }
                }
            }
        } else {
            StartOrDiscard(full);
        }
        if (!preview && !reused && !full) {
            if (runner)
                runner->ShowUnableToDownloadDialog();
            return nullptr;
        }
    }
    if (!createPlaceholder)
        return nullptr;
    const float width = specifier.width == 0.0f ? kPlaceholderSide : specifier.width;
    const float height = specifier.height == 0.0f ? kPlaceholderSide : specifier.height;
    const float left = std::max(0.0f, static_cast<float>(point.x) - width / 2);
    const float top = std::max(0.0f, static_cast<float>(point.y) - height / 2);
    CComPtr<IAnnotation4Base> placeholder =
        CAnnotationManipulator::CreateDownloadAnnotation(m_manager.get(), left, top, width, height, CAtlString());
    if (placeholder)
        CAnnotationManipulator::InitializeDownloadProperties(placeholder, tag, helper, true);
    return placeholder;
}

bool CExternalDataConverter::PlaceDownload(const boost::shared_ptr<IFoliosetDocument>& doc, const CAtlString& url,
                                           CPoint point, int pageIndex, IFileConverter* runner,
                                           IAnnotationDownloadHelper* helper)
{
    IGalleryDownloads* registry = IGalleryDownloads::Get();
    if (!registry)
        return false;
    // Checked before anything starts: a page that cannot take the
    // placeholder gets no downloads either.
    PAGE_ID page;
    boost::shared_ptr<INotePageController> controller = PageAt(doc.get(), CurrentPageIndex(doc.get()), page);
    if (!controller)
        return false;
    MarketplaceDownloadSpecifier specifier;
    if (!registry->ParseStoreLink(url, specifier)) {
        // Content only comes from the store: the address is taken as a
        // download that cannot be made.
        if (runner)
            runner->ShowUnableToDownloadDialog();
        return true;
    }
    IDocumentGalleryDownload* preview =
        registry->MakeDownload(GalleryDownloadPreview, specifier.preview, doc, 0, 0, pageIndex, nullptr);
    IDocumentGalleryDownload* full = registry->MakeDownload(GalleryDownloadContent, specifier, doc, pageIndex, nullptr);
    CComPtr<IAnnotation4Base> object =
        PerformGalleryDownload(doc, specifier, preview, full, runner, point, true, helper);
    if (!object)
        return true;
    const ANNOTATION_ID id = controller->AddToMasterList(object, true);
    // A page without room refuses the item and says so: the drop is done.
    if (FAILED(controller->AddToForeground(id, 0xFFFFFFFFu, nullptr, m_pointer)))
        return true;
    controller->SetDirty(true);
    doc->SetDirty(true);
    return true;
}

bool CExternalDataConverter::HandleFileDownload(const boost::shared_ptr<IFoliosetDocument>& doc, CPoint point,
                                                ICrossPlatformClipboard* data, IFileConverter* runner,
                                                IAnnotationDownloadHelper* helper)
{
    if (!doc)
        return false;
    UseDocumentFiles(doc.get());
    CAtlString url;
    if (!data || !data->HasDownloadUrl() || FAILED(data->GetDownloadUrl(url)) || url.IsEmpty())
        return false;
    return PlaceDownload(doc, url, point, 0, runner, helper);
}

bool CExternalDataConverter::HandleFileDownload(const boost::shared_ptr<IFoliosetDocument>& doc, CPoint point,
                                                COrvelFilePathArray& files, IFileConverter* runner,
                                                IAnnotationDownloadHelper* helper)
{
    IGalleryDownloads* registry = IGalleryDownloads::Get();
    if (!doc || !registry)
        return false;
    size_t found = files.GetCount();
    for (size_t i = 0; i < files.GetCount() && found == files.GetCount(); ++i)
        if (registry->IsDownloadRequired(files[i]))
            found = i;
    // Looked for first: files without a shortcut leave the converter as it
    // was.
    if (found == files.GetCount())
        return false;
    UseDocumentFiles(doc.get());
    if (!m_manager)
        return false;
    UseWorkFolder(COrvelDirectoryPath(m_manager->GetStagingAreaPath()));
    const COrvelFilePath copy = COrvelDirectoryPath::CreateTempFileNameInDirectory(
        m_workFolder, files[found].GetBaseFileName(), files[found].GetFileExtension());
    CFileManipulator::CopyFile(files[found], copy, false);
    m_files.Add(copy);
    const CAtlString url = registry->GetUrlFromFile(files[found]);
    if (url.IsEmpty())
        return false;
    return PlaceDownload(doc, url, point, CurrentPageIndex(doc.get()), runner, helper);
}

void CExternalDataConverter::HandleDragForDownload(const boost::shared_ptr<IFoliosetDocument>& doc,
                                                   const CAtlString& url)
{
    IGalleryDownloads* registry = IGalleryDownloads::Get();
    MarketplaceDownloadSpecifier specifier;
    if (!doc || !registry || url.IsEmpty() || !registry->ParseStoreLink(url, specifier) ||
        specifier.preview.IsEmpty())
        return;
    const std::shared_ptr<void> lock = registry->LockRegistry();
    CAtlArray<IDocumentGalleryDownload*> existing;
    registry->GetExistingDownloads(specifier.preview, nullptr, existing);
    for (size_t i = 0; i < existing.GetCount(); ++i)
        if (existing[i]->GetKind() == GalleryDownloadDrag)
            return;
    IDocumentGalleryDownload* drag = registry->MakeDownload(GalleryDownloadDrag, specifier.preview, doc,
                                                            specifier.width, specifier.height, 0, nullptr);
    StartOrDiscard(drag);
}

int CExternalDataConverter::HandleGalleryDownload(const boost::shared_ptr<IFoliosetDocument>& doc,
                                                  ICrossPlatformClipboard* data, IFileConverter* runner,
                                                  void* userData)
{
    IGalleryDownloads* registry = IGalleryDownloads::Get();
    CAtlString url;
    if (!doc || !registry || !data || !data->HasDownloadUrl() || FAILED(data->GetDownloadUrl(url)) || url.IsEmpty())
        return 0;
    MarketplaceDownloadSpecifier specifier;
    if (!registry->ParseStoreLink(url, specifier))
        return 0;
    IDocumentGalleryDownload* preview =
        registry->MakeDownload(GalleryDownloadRequestPreview, specifier.preview, doc, 0, 0, 0, userData);
    IDocumentGalleryDownload* full =
        registry->MakeDownload(GalleryDownloadRequestContent, specifier, doc, 0, userData);
    PerformGalleryDownload(doc, specifier, preview, full, runner, CPoint(0, 0), false, nullptr);
    return 1;
}

bool CExternalDataConverter::RestartFileDownload(const boost::shared_ptr<IFoliosetDocument>& doc,
                                                 CComPtr<IAnnotation4Base>& placeholder, IFileConverter* runner,
                                                 IAnnotationDownloadHelper* helper)
{
    IGalleryDownloads* registry = IGalleryDownloads::Get();
    if (!doc || !registry || !placeholder)
        return false;
    const long tag = CAnnotationManipulator::GetDownloadTag(placeholder);
    MarketplaceDownloadSpecifier specifier;
    if (!registry->GetCancelledDownloadSpec(tag, specifier))
        return false;
    const int index = CurrentPageIndex(doc.get());
    IDocumentGalleryDownload* preview =
        registry->MakeDownload(GalleryDownloadPreview, specifier.preview, doc, 0, 0, index, nullptr);
    IDocumentGalleryDownload* full = registry->MakeDownload(GalleryDownloadContent, specifier, doc, index, nullptr);
    const long renewed = full ? full->GetDownloadID() : -1;
    PerformGalleryDownload(doc, specifier, preview, full, runner, CPoint(0, 0), false, helper);
    CAnnotationManipulator::InitializeDownloadProperties(placeholder, renewed, helper, true);
    CAtlArray<CComPtr<IAnnotation4Base>> others;
    CAtlArray<PAGE_ID> pages;
    doc->FindDownloadAnnotations(tag, others, pages);
    for (size_t i = 0; i < others.GetCount(); ++i)
        CAnnotationManipulator::InitializeDownloadProperties(others[i], renewed, helper, false);
    return true;
}

void CExternalDataConverter::HandleDownloadAnnotationInsertion(CAnnotationArray& objects,
                                                               const boost::shared_ptr<IFoliosetDocument>& doc)
{
    IGalleryDownloads* registry = IGalleryDownloads::Get();
    for (size_t i = 0; i < objects.GetCount();) {
        IAnnotation4Base* object = objects[i];
        const long tag = CAnnotationManipulator::GetDownloadTag(object);
        if (tag == -1) {
            ++i;
            continue;
        }
        if (registry && registry->IsDownloadInProgress(tag)) {
            CAnnotationManipulator::IncrementDownloadRefCount(object);
            ++i;
            continue;
        }
        if (registry && doc && registry->IsDownloadCompleted(tag)) {
            // What the download produced stands in for the pasted placeholder.
            CComPtr<IAnnotation4Base> produced = FindInDocument(doc.get(), registry->GetAnnotation(tag));
            CComPtr<IAnnotation4Base> clone =
                produced ? CAnnotationManipulator::CloneAnnotation(produced, m_manager.get()) : nullptr;
            if (clone) {
                CAnnotationManipulator::CopyAnnotationProperties(objects[i], clone, true, false, true);
                objects[i] = clone;
                ++i;
                continue;
            }
        }
        // A cancelled or forgotten download: its placeholder would wait for
        // ever.
        objects.RemoveAt(i);
    }
}

HRESULT CExternalDataConverter::ReplaceAnnotations(IDocumentGalleryDownload* download, CAtlArray<ANNOTATION_ID>& ids)
{
    boost::shared_ptr<IFoliosetDocument> doc = download ? download->GetDocument() : nullptr;
    if (!doc || !m_manager || m_files.IsEmpty())
        return E_FAIL;
    const COrvelFilePath file = m_files[0];
    const GalleryDownloadType kind = download->GetKind();
    long tag = download->GetDownloadID();
    CComPtr<IAnnotation4Base> object;
    if (kind == GalleryDownloadPreview) {
        object = m_manager->HandleStagingAreaDownloadPreview(file);
        tag = download->GetLinkedDownloadID();
    } else {
        CAtlString name;
        if (m_manager->IsLearningObject(file, name)) {
            object = m_manager->HandleStagingAreaLearningObject(file, name);
        } else {
            m_manager->HandleStagingAreaDownloadContent(file, download->GetDownloadedMetadataFile(), &object);
            if (!object) {
                // The file held pages: they follow the current page (the
                // page list inserts before the page at the index).
                {
                    CAutoUndoCommand command(doc.get(), kDownloadedPagesUndo, m_pointer, 0);
                    AddPages(doc, CurrentPageIndex(doc.get()) + 1, CAtlString(), false, true);
                }
                if (CUndoRedoManager* undo = doc->GetUndoRedoManager())
                    undo->PopUndoRedoRecordsForDownload(tag);
                doc->CleanUpDownloadAnnotations(tag);
                return S_OK;
            }
        }
    }
    if (!object && kind == GalleryDownloadContent) {
        doc->CleanUpDownloadAnnotations(tag);
        CAnnotationArray made;
        m_manager->CreateAnnotationsOnFilesInStagingArea(m_files, made);
        if (!made.IsEmpty())
            object = made[0];
    }
    if (!object)
        return E_FAIL;
    // The working folder may have taken the file in.
    if (!file.FileExists())
        m_files.RemoveAt(0);
    CAtlArray<CComPtr<IAnnotation4Base>> placeholders;
    CAtlArray<PAGE_ID> pages;
    if (doc->FindDownloadAnnotations(tag, placeholders, pages) > 0) {
        // A page without room for what came keeps its placeholder (told).
        doc->ReplaceDownloadAnnotations(tag, kind == GalleryDownloadPreview, object, ids);
    } else if (kind == GalleryDownloadContent) {
        // Every placeholder is gone: the item goes on the page it was asked
        // for.
        PAGE_ID page;
        if (boost::shared_ptr<INotePageController> controller =
                PageAt(doc.get(), download->GetPageIndex(), page)) {
            // Adding it to the foreground announces it (event 13) once; a
            // page without room for it refuses it, and says so.
            const ANNOTATION_ID id = controller->AddToMasterList(object, true);
            if (SUCCEEDED(controller->AddToForeground(id, 0xFFFFFFFFu, nullptr, POINTER_ID(-1))))
                ids.Add(id);
        }
    }
    return S_OK;
}
