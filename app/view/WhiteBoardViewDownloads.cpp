// The view as the helper of the document's download placeholders: progress,
// completion and failure of gallery downloads, and the questions asked
// before a running download is cancelled.
#include "WhiteBoardView.h"

#include <QCoreApplication>
#include <QMessageBox>
#include <QMimeData>
#include <QUrl>

#include "AnnProp.h"
#include "AutoUndoCommand.h"
#include "DocumentGalleryDownload.h"
#include "ExternalDataConverter.h"
#include "FileManipulator.h"
#include "FoliosetNotifier.h"
#include "IAnnotation4Base.h"
#include "IFoliosetDocument.h"
#include "INotePageController.h"
#include "INotePageModel.h"
#include "IWhiteBoardViewServices.h"
#include "IWhiteboardPage3.h"
#include "NotePageSelection.h"
#include "OVAppInfo.h"
#include "OVFileConvertor.h"
#include "OrvelDrawImageHelper.h"
#include "QMimeDataAdaptor.h"
#include "SDBitmap.h"
#include "SDImage.h"
#include "UndoRedoManager.h"
#include "UnixWinEmul.h"
#include "annotationhelper.h"

namespace {

// The undo type under which a placeholder's removal is recorded when the user confirms the
// cancellation.
const tagUNDOREDOTYPE kPlaceholderDeleteUndo = tagUNDOREDOTYPE(25);
// The property that carries the download tag on a placeholder. Searching a page for this property
// with a given tag finds the placeholders that wait for that download.
const PROPERTYID kDownloadTag = 89;
// Compared as 32-bit codes, whatever the width of the long they come in.
const uint32_t kCancelledByUser = 0x80100012u;
// A long may be 64 bits wide, so the same code can arrive as 0x8010006E or sign-extended as
// 0xFFFFFFFF8010006E. Cast to uint32_t both give 0x8010006E and match.
const uint32_t kCancelledBySystem = 0x8010006Eu;

// The caller owns the result and must allow for null. Without application info the sound and video
// capabilities are passed as 0.
CExternalDataConverter* NewConverter()
{
    OVAppInfo* info = OVAppInfo::applicationInfo();
    return CExternalDataConverter::Create(false, info ? info->GetSoundCapabilities() : 0,
                                          info ? info->GetVideoCapabilities() : 0);
}

// The text must contain %1, which receives the name, and must match the translation source
// exactly, since it serves as the lookup key.
QString Quoted(const char* text, const CAtlString& name)
{
    return QCoreApplication::translate("Online Marketplace", text).arg(QString(name));
}

} // namespace

// --- Progress and completion ------------------------------------------------------

void CWhiteBoardView::slotFileDownloadProgress(long tag, int percent)
{
    // Progress can be reported while the view has no document; it is then dropped.
    if (m_context && m_context->m_pDocument)
        m_context->m_pDocument->UpdateDownloadAnnotations(tag, percent);
}

// The end of a download, whatever its outcome. The pointer must really be a
// CDocumentGalleryDownload, since the cast from void is unchecked. Unless the download is marked
// to be kept, this method takes ownership and destroys it, so the sender must not touch it
// afterwards.
void CWhiteBoardView::slotFileDownloadComplete(long result, void* information)
{
    CDocumentGalleryDownload* download = static_cast<CDocumentGalleryDownload*>(information);
    if (!download)
        return;
    // The value -1 stands for no failure to report. It remains so after a success, a cancellation,
    // a failed drag preview, and a failed preview whose content download could still be started.
    long failed = -1;
    QString failedName;
    IFoliosetDocumentPtr document;
    bool keep = false;
    {
        // The bookkeeping runs under the registry's lock; the warning below
        // is shown after it is released, so that no download thread waits
        // for the user.
        CGalleryDownload::CCriticalSection lock;
        // The document and the keep flag are copied out under the lock, so that the steps after
        // the block do not read these shared fields again.
        document = download->m_document;
        keep = download->m_keep;
        if (result == 0) {
            downloadSucceeded(*download);
        } else if (uint32_t(result) == kCancelledByUser || uint32_t(result) == kCancelledBySystem) {
            ATLTRACE("Gallery download exited due to cancellation by the user or the system.\n");
        } else {
            ATLTRACE("Gallery download ended abnormally, error code 0x%x.\n", unsigned(result));
            // A failed content download is reported under its own id. A failed preview is not yet
            // fatal: the content is requested directly, and only if that request fails too is the
            // content's id reported.
            if (download->m_kind == GalleryDownloadContent)
                failed = download->GetID();
            else if (download->m_kind == GalleryDownloadPreview &&
                     FAILED(CGalleryDownload::Download(download->m_contentId)))
                failed = download->m_contentId;
            failedName = QString(download->GetTargetFilePath().GetFileName());
        }
    }
    if (failed != -1 && document) {
        m_services->ShowWarning(this,
                                QCoreApplication::translate("Online Marketplace",
                                                            "The \"%1\" download stopped. Orvel Technologies will "
                                                            "not bill you for the transaction.")
                                    .arg(failedName),
                                QMessageBox::Ok);
        // The undo records and the placeholders are cleaned up with the same id, so that neither
        // list is left referring to the download that stopped.
        if (CUndoRedoManager* undo = document->GetUndoRedoManager())
            undo->PopUndoRedoRecordsForDownload(failed);
        document->CleanUpDownloadAnnotations(failed);
    }
    // A kept download stays with its other holder and must not be deleted here.
    if (!keep) {
        // Its worker may still be on its way out after the completion.
        download->Cancel();
        // The worker must have ended before the object it runs on is deleted. Waiting takes place
        // after the lock is released, because a worker that needed the lock to finish would
        // otherwise block this thread for good.
        download->Join();
        delete download;
    }
}

// Called with the registry's lock held, so it must not wait for the user. A dragged item only
// updates the drag picture, a preview replaces the placeholder's look and starts the content, and
// other kinds put the final content in place.
void CWhiteBoardView::downloadSucceeded(CDocumentGalleryDownload& download)
{
    if (download.m_kind == GalleryDownloadDrag) {
        showDraggedDownload(download);
        return;
    }
    IFoliosetDocumentPtr document = download.m_document;
    if (!document)
        return;
    std::unique_ptr<CExternalDataConverter> converter(NewConverter());
    // Declared outside the block because the ids are needed after the conversion. The array stays
    // empty when no converter could be created.
    CAtlArray<ANNOTATION_ID> ids;
    if (converter) {
        // The finished file is wrapped as a file URL in MIME data, so it passes through the same
        // converter as a file dropped from the desktop. The converter receives pointers to these
        // locals, so both of its calls must stay inside this block.
        QMimeData data;
        data.setUrls(QList<QUrl>{QUrl::fromLocalFile(QString(download.GetTargetFilePath().GetFilePathString()))});
        QMimeDataAdaptor adaptor(&data, false);
        OVFileConvertor runner;
        CAnnotationArray objects;
        converter->InitializeToTempFileManager(document->GetTempFileManager(), &adaptor, &runner, this, objects,
                                               false);
        converter->ReplaceAnnotations(&download, ids);
    }
    // A preview is an intermediate stage: its file is left in place, the document is not marked as
    // changed, and the real content is requested next.
    if (download.m_kind == GalleryDownloadPreview) {
        CGalleryDownload::Download(download.m_contentId);
    } else {
        // The downloaded file may go only now, after the converter has read it.
        CFileManipulator::DeleteFile(download.GetTargetFilePath());
        // The first replaced object is recorded on the download. The test guards the index, since
        // the conversion may have yielded no objects.
        if (!ids.IsEmpty())
            download.SetAnnotation(ids[0]);
        if (m_context && m_context->m_pDocument)
            m_context->m_pDocument->SetDirty(true);
    }
    firePageUpdated();
}

// The picture of the item still dragged over the view replaces the drag's
// feedback.
void CWhiteBoardView::showDraggedDownload(CDocumentGalleryDownload& download)
{
    // dragEnterEvent sets the flag and the id, and leaving or dropping clears the flag. A preview
    // that arrives after the drag has ended, or that belongs to an earlier item, is therefore
    // ignored.
    if (!m_dragFlag || download.m_marketplaceId != m_dragText)
        return;
    boost::shared_ptr<SDImage> image = SDImage::FromFile(download.GetTargetFilePath().GetFilePathString());
    if (!image)
        return;
    // Scaling needs both dimensions, and zero in either means the picture is used at its own size.
    // The casts cut off fractions, so 120.9 becomes 120. If scaling fails, the unscaled picture is
    // kept.
    if (download.m_width != 0.0f && download.m_height != 0.0f)
        if (boost::shared_ptr<SDBitmap> scaled =
                OrvelDrawImageHelper::ScaleImage(int(download.m_width), int(download.m_height), image))
            image = scaled;
    // The pointer has probably moved since the download began, so the picture is placed at its
    // present position and not where the drag entered.
    if (boost::shared_ptr<IWhiteboardPage3> page = currentPage())
        page->ReplaceFeedbackImage(getVisibleMousePos(), image);
    m_viewport->update();
}

// Marks the current page's thumbnail as out of date. Without a document or page model there is no
// page to name, and nothing happens.
void CWhiteBoardView::firePageUpdated()
{
    if (m_context && m_context->m_pDocument && m_context->m_pPageModel)
        m_context->m_pDocument->GetNotifier()->InvalidateThumbnail(m_context->m_pPageModel->GetUniquePageID());
}

// --- Placeholders ----------------------------------------------------------------------

void CWhiteBoardView::ConfirmAnnotationDelete(ANNOTATION_ID id)
{
    emit confirmAnnotationDelete(id);
}

// Placeholders of one download share a reference count. With a count of 2, deleting one lowers it
// to 1 and removes just that placeholder, without a question. With a count of 1 it falls to 0, and
// the user is asked whether the download itself should be cancelled.
void CWhiteBoardView::slotConfirmAnnotationDelete(ANNOTATION_ID id)
{
    if (!m_context || !m_context->m_pPageModel || !m_context->m_pPageController || !m_context->m_pDocument)
        return;
    // The id may no longer be in the model when this slot runs, so a missing object simply ends
    // the request.
    CComPtr<IAnnotation4Base> placeholder = m_context->m_pPageModel->FindInMasterList(id);
    if (!placeholder)
        return;
    const long tag = CAnnotationManipulator::GetDownloadTag(placeholder);
    // The share is given up before the question is asked; a false result means there was none to
    // give up, and the method stops.
    if (!CAnnotationManipulator::DecrementDownloadRefCount(placeholder))
        return;
    boost::shared_ptr<INotePageSelection> all = m_context->m_pPageController->GetAllUsersPageSelection();
    if (CAnnotationManipulator::GetDownloadRefCount(placeholder) != 0) {
        // Other placeholders still wait for the download.
        m_context->m_pPageController->RemoveFromForeground(id, POINTER_ID(-1));
        // The selection is a separate list of ids, so the removed placeholder has to be taken out
        // of it as well.
        if (all)
            all->RemoveSelection(id, SELECTION_ID(-1));
        firePageUpdated();
        return;
    }
    const CAtlString name = CGalleryDownload::GetFileName(tag);
    const QString question =
        name.IsEmpty()
            ? QCoreApplication::translate("Online Marketplace", "Are you sure you want to cancel the download?")
            : Quoted("Are you sure you want to cancel the \"%1\" download?", name);
    const int answer = m_services->ShowWarning(this, question, QMessageBox::Yes | QMessageBox::No);
    // The download can go on while the question is open. The placeholders are therefore searched
    // for again by their tag, instead of relying on the object found earlier.
    CAtlArray<ANNOTATION_ID> ids;
    if (name.IsEmpty() || !m_context->m_pPageController->FindAnnotationsWithProperty(CLongProp(kDownloadTag, tag), ids)) {
        // The download has finished meanwhile.
        if (answer == QMessageBox::Yes)
            m_services->ShowWarning(this,
                                    QCoreApplication::translate("Online Marketplace",
                                                                "Folioset software is unable to cancel the \"%s\" "
                                                                "download, because it has finished downloading.")
                                        .replace(QLatin1String("%s"), QString(name)),
                                    QMessageBox::Yes);
        return;
    }
    // Takes the first placeholder with this tag that is also selected, which need not be the one
    // whose id was passed in. If none is selected, no further step is taken.
    ANNOTATION_ID chosen = -1;
    for (size_t i = 0; i < ids.GetCount() && chosen == -1; ++i)
        if (all && all->IsSelected(ids[i]))
            chosen = ids[i];
    if (chosen == -1)
        return;
    CComPtr<IAnnotation4Base> selected = m_context->m_pPageModel->FindInMasterList(chosen);
    if (answer == QMessageBox::Yes) {
        CGalleryDownload::Cancel(CAnnotationManipulator::GetDownloadTag(selected));
        // The undo command lasts to the end of this branch, so the removal and the thumbnail
        // update fall within it. Cancelling the download comes before it and is not part of the
        // recorded step.
        CAutoUndoCommand command(m_context->m_pDocument.get(), kPlaceholderDeleteUndo, POINTER_ID(-1), 0);
        m_context->m_pPageController->RemoveFromForeground(chosen, POINTER_ID(-1));
        firePageUpdated();
    } else {
        // The placeholder keeps its share and stays.
        CAnnotationManipulator::IncrementDownloadRefCount(selected);
    }
    // The selection cannot be null here, because an id is chosen only if the selection contains
    // it. The placeholder is deselected after either answer.
    all->RemoveSelection(chosen, SELECTION_ID(-1));
}

// Gives up one share without asking the user. The download is cancelled only when that was the
// last one, so other placeholders keep theirs running.
void CWhiteBoardView::PerformAnnotationDelete(CComPtr<IAnnotation4Base> placeholder)
{
    if (CAnnotationManipulator::DecrementDownloadRefCount(placeholder) &&
        CAnnotationManipulator::GetDownloadRefCount(placeholder) == 0)
        CGalleryDownload::Cancel(CAnnotationManipulator::GetDownloadTag(placeholder));
}

// True means the deletion may proceed, false that the user wants to keep the download. With a
// count of 2 the result is true without a question. With a count of 1 it falls to 0 and the user
// is asked; refusing raises it back to 1 and returns false.
bool CWhiteBoardView::ConfirmDownloadCancellation(CComPtr<IAnnotation4Base> placeholder)
{
    if (!CAnnotationManipulator::DecrementDownloadRefCount(placeholder) ||
        CAnnotationManipulator::GetDownloadRefCount(placeholder) != 0)
        return true;
    const long tag = CAnnotationManipulator::GetDownloadTag(placeholder);
    const CAtlString name = CGalleryDownload::GetFileName(tag);
    // This text marks the name with %s and not %1, so the name is put in by replace. A translation
    // must keep the %s, or the name will not appear.
    const QString question =
        name.IsEmpty()
            ? QCoreApplication::translate("Online Marketplace", "Are you sure you want to cancel the download?")
            : QCoreApplication::translate("Online Marketplace", "Are you sure you want to cancel the \"%s\" download?")
                  .replace(QLatin1String("%s"), QString(name));
    if (m_services->ShowWarning(this, question, QMessageBox::Yes | QMessageBox::No) == QMessageBox::Yes) {
        CGalleryDownload::Cancel(tag);
        return true;
    }
    // The share is given back.
    CAnnotationManipulator::IncrementDownloadRefCount(placeholder);
    return false;
}

// One question for the whole page, so the placeholder is not used and no count is changed here.
// Every answer but No counts as consent, whereas ConfirmDownloadCancellation requires an explicit
// Yes.
bool CWhiteBoardView::ConfirmDownloadCancellationForPage(CComPtr<IAnnotation4Base>)
{
    return m_services->ShowWarning(this,
                                   QCoreApplication::translate("Online Marketplace",
                                                               "There is a pending download on this page that will "
                                                               "be cancelled. Are you sure you want to delete it?"),
                                   QMessageBox::Yes | QMessageBox::No) != QMessageBox::No;
}

bool CWhiteBoardView::HandleRedoDownload(CComPtr<IAnnotation4Base> placeholder)
{
    // A count above zero means other placeholders still hold the download, so the redone one
    // merely joins them. At zero the download has to be started again.
    if (CAnnotationManipulator::GetDownloadRefCount(placeholder) != 0) {
        CAnnotationManipulator::IncrementDownloadRefCount(placeholder);
        return true;
    }
    if (!m_context || !m_context->m_pDocument)
        return true;
    std::unique_ptr<CExternalDataConverter> converter(NewConverter());
    if (converter) {
        OVFileConvertor runner;
        converter->RestartFileDownload(m_context->m_pDocument, placeholder, &runner, this);
    }
    // True is returned on every path, so the result does not tell whether a download was in fact
    // restarted.
    return true;
}
