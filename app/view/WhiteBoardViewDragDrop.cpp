// Drag and drop between the page and the desktop: data dragged in from
// other programs or from this view, drops that copy or move, drags of
// objects out of the page, and the board pen's path into such a drag.
#include "WhiteBoardView.h"

#include <QDrag>
#include <QDragEnterEvent>
#include <QMimeData>
#include <QScrollBar>
#include <QX11Info>

#include "AnnProp.h"
#include "AutoUndoCommand.h"
#include "ExternalDataConverter.h"
#include "FoliosetNotifier.h"
#include "Gallery.h"
#include "GalleryDisplayResources.h"
#include "GalleryDownload.h"
#include "IAnnotation4Base.h"
#include "IDocumentUIState.h"
#include "IFlashAnnotation.h"
#include "IFoliosetDocument.h"
#include "INotePageController.h"
#include "INotePageModel.h"
#include "IWhiteBoardViewServices.h"
#include "IWhiteboardPage3.h"
#include "NotePageSelection.h"
#include "OVAppInfo.h"
#include "OVFileConvertor.h"
#include "PageObjectProperties.h"
#include "QMimeDataAdaptor.h"
#include "QMimeDataUtils.h"
#include "UndoRedoManager.h"

// X last: its macros clash with Qt names.
#include <X11/Xlib.h>

namespace {

// The undo type for drops, used both for drops into a container and for newly created objects.
const tagUNDOREDOTYPE kDropUndo = tagUNDOREDOTYPE(38);
// The property under which a dropped add-on address is stored on each new object.
const PROPERTYID kAddonUrl = 173;

// Returns a new converter that the caller owns and must check for null. The unnamed namespace
// keeps this helper apart from the one of the same name used for downloads.
CExternalDataConverter* NewConverter()
{
    OVAppInfo* info = OVAppInfo::applicationInfo();
    return CExternalDataConverter::Create(false, info ? info->GetSoundCapabilities() : 0,
                                          info ? info->GetVideoCapabilities() : 0);
}

tagPOINT PointOf(const QPoint& p)
{
    return tagPOINT{p.x(), p.y()};
}

// The Flash objects among the page's foreground objects, in model order.
std::vector<CComPtr<IFlashAnnotation>> FlashObjects(INotePageModel* model)
{
    std::vector<CComPtr<IFlashAnnotation>> flashes;
    // A null model counts as having no objects, so callers may pass one without checking. The
    // query gives null for objects that are not Flash, which filters them out.
    for (unsigned i = 0, count = model ? model->GetForegroundAnnotationCount() : 0; i < count; ++i) {
        CComPtr<IAnnotation4Base> object = model->GetForegroundAnnotationByIndex(i);
        if (CComPtr<IFlashAnnotation> flash = PageObjects::Query<IFlashAnnotation>(object, UUID_IFlashAnnotation))
            flashes.push_back(flash);
    }
    return flashes;
}

// The fields a motion and a button event share, for a pointer at global.
template <class PointerEvent>
void FillPointerEvent(PointerEvent& event, int type, Display* display, Window top, const QPoint& global,
                      unsigned state)
{
    // The fields are set one by one because the motion and button structures are separate X types
    // that merely share these names. The template saves writing the list twice.
    event.type = type;
    event.send_event = True;
    event.display = display;
    event.window = top;
    event.root = QX11Info::appRootWindow();
    event.subwindow = None;
    event.time = QX11Info::appTime();
    event.x = event.x_root = global.x();
    event.y = event.y_root = global.y();
    event.state = state;
    event.same_screen = True;
}

// Any type other than MotionNotify is sent as a press of button 1. The top window is merely
// recorded in the event, while delivery goes to the window under the pointer.
void SendPointerEvent(Display* display, Window top, int type, const QPoint& global, unsigned state, bool propagate,
                      long mask)
{
    XEvent event = {};
    if (type == MotionNotify) {
        FillPointerEvent(event.xmotion, MotionNotify, display, top, global, state);
        event.xmotion.is_hint = NotifyNormal;
    } else {
        FillPointerEvent(event.xbutton, ButtonPress, display, top, global, state);
        event.xbutton.button = Button1;
    }
    // The mask selects which clients receive the event: those that asked for such events on the
    // target window. With propagation on, the X server tries the window's ancestors when no client
    // there has asked.
    XSendEvent(display, PointerWindow, propagate ? True : False, mask, &event);
}

} // namespace

// --- Drags entering the view ----------------------------------------------------------

void CWhiteBoardView::dragEnterEvent(QDragEnterEvent* e)
{
    INotePageModel* model = m_context ? m_context->m_pPageModel.get() : nullptr;
    boost::shared_ptr<CNotePageSelection> all = allUsersSelection();
    const float zoom = float(GetRawZoomForCurrentPage());
    // Flash objects show a still bitmap during the drag, drawn at the current zoom and with their
    // selection state. Leaving and dropping both end this through hideFlashBitmaps.
    for (CComPtr<IFlashAnnotation>& flash : FlashObjects(model)) {
        CComPtr<IAnnotation4Base> object = PageObjects::Query<IAnnotation4Base>(flash, UUID_IAnnotation4Base);
        LONG id = -1;
        // The id must be read successfully before it is used. If the object, its id or the
        // selection is missing, the object counts as unselected.
        const bool selected = all && object && SUCCEEDED(PageObjects::ReadLong(object, 7, id)) && all->IsSelected(id);
        flash->DisplayBitmap(zoom, selected);
    }
    const QMimeData* data = e->mimeData();
    // Pages of this program are dragged to the page sorter, not here.
    if (!MimeUtils::isSupportedMimeData(data) || (MimeUtils::isPageModelData(data) && dragSource(e)))
        return;
    // Remembered for the rest of the drag: the move and drop handlers use this type and do not
    // examine the data again.
    m_dragType = MimeUtils::mimeDataToDragType(data);
    const tagPOINT p = PointOf(e->pos());
    boost::shared_ptr<IWhiteboardPage3> page = currentPage();
    if (MimeUtils::isDownloadUrl(data)) {
        CAtlString url;
        MimeUtils::getDownloadUrl(data, url);
        // The preview's id is what showDraggedDownload later compares with a finished download to
        // find out whether it belongs to this drag.
        m_dragText = CGalleryDownload::ParseMarketplaceUrl(url).preview;
        if (page)
            page->OnDragEnter(m_dragType, boost::shared_ptr<SDImage>(), false, p);
        // Starts fetching the item while it is still being dragged. Until a picture arrives, the
        // page shows its feedback with the empty image passed above.
        std::unique_ptr<CExternalDataConverter> converter(NewConverter());
        if (converter && m_context && m_context->m_pDocument)
            converter->HandleDragForDownload(m_context->m_pDocument, url);
        m_dragFlag = true;
    } else {
        m_dragFlag = false;
        // The second argument is true when the drag did not start in this view, which includes
        // drags from other programs, where the source is null.
        const boost::shared_ptr<SDImage> preview = MimeUtils::getPreviewImage(data, dragSource(e) != this);
        // Control asks for a copy, and a selection of cloner objects is copied even without the
        // key.
        const bool copy = (e->keyboardModifiers() & Qt::ControlModifier) || (all && all->IsClonerSelection());
        if (page)
            page->OnDragEnter(m_dragType, preview, copy, p);
    }
    e->acceptProposedAction();
}

void CWhiteBoardView::dragMoveEvent(QDragMoveEvent* e)
{
    boost::shared_ptr<CNotePageSelection> all = allUsersSelection();
    // Worked out afresh on every move, because the user can press or release Control in the middle
    // of a drag.
    const bool copy = (e->keyboardModifiers() & Qt::ControlModifier) || (all && all->IsClonerSelection());
    if (boost::shared_ptr<IWhiteboardPage3> page = currentPage())
        page->OnDragOver(m_dragType, copy, PointOf(e->pos()));
}

// The counterpart of the bitmap display in dragEnterEvent. It is harmless without a page, since
// the list of Flash objects is then empty.
void CWhiteBoardView::hideFlashBitmaps()
{
    for (CComPtr<IFlashAnnotation>& flash : FlashObjects(m_context ? m_context->m_pPageModel.get() : nullptr))
        flash->HideBitmap();
}

void CWhiteBoardView::dragLeaveEvent(QDragLeaveEvent*)
{
    hideFlashBitmaps();
    // From here on, a preview that finishes late no longer changes the picture on the page.
    m_dragFlag = false;
    if (boost::shared_ptr<IWhiteboardPage3> page = currentPage())
        page->OnDragLeave();
}

// --- Drops ---------------------------------------------------------------------------------

void CWhiteBoardView::dropEvent(QDropEvent* e)
{
    // The drag's display state is ended before any early return, so a refused drop also leaves it
    // cleared. After that a drop takes one of three ways: into a container on the page, as a move
    // of this view's objects, or as a copy.
    hideFlashBitmaps();
    m_dragFlag = false;
    const tagPOINT p = PointOf(e->pos());
    boost::shared_ptr<IWhiteboardPage3> page = currentPage();
    if (!page || !m_context || !m_context->m_pDocument)
        return;
    const QMimeData* data = e->mimeData();
    // A theme being edited takes no themes and no documents.
    if (m_services->IsThemeDesignMode() &&
        (m_dragType == FSK_DRAG_THEME || MimeUtils::HasFoliosetFileInMimeType(data))) {
        // A refused drop must still take the drag picture off the page, since no later step would
        // do so.
        page->RemoveDragDropFeedback(p);
        return;
    }
    // Control forces a copy. Otherwise objects from this view are moved, except for cloner or
    // copyable table selections, and data from elsewhere is copied because this view has no
    // originals to move.
    bool copy = (e->keyboardModifiers() & Qt::ControlModifier) != 0;
    if (!copy) {
        if (dragSource(e) == this) {
            boost::shared_ptr<CNotePageSelection> all = allUsersSelection();
            copy = all && (all->IsClonerSelection() || all->IsTableSelectionCopyable());
        } else {
            copy = true;
        }
    }
    // Removes the drag picture and returns the point at which new objects are placed. The
    // container and move steps below use the raw drop point instead.
    const CPoint d = page->RemoveDragDropFeedback(p);
    IFoliosetDocument* document = m_context->m_pDocument.get();

    if (page->IsDropOnContainer(m_dragType, p)) {
        COrvelDirectoryPath folder = COrvelDirectoryPath::GetORVELDirectoryPath();
        // Files meant for a container are prepared in this folder, whereas dropCopy uses the
        // document's own temporary file manager.
        folder.AddDirectoryToPath(CAtlString(L"FSKScratch"));
        COrvelFilePathArray files;
        std::unique_ptr<CExternalDataConverter> converter(NewConverter());
        if (converter) {
            QMimeDataAdaptor adaptor(data, m_dropOnSelf);
            OVFileConvertor runner;
            CAnnotationArray objects;
            const boost::shared_ptr<SDImage> image =
                CGallery::DisplayResources ? CGallery::DisplayResources->m_converterImage : boost::shared_ptr<SDImage>();
            converter->InitializeToFolder(folder, &adaptor, &runner, image, this, objects);
            // Media cannot go into a container: the drop then lands on the
            // page as a whole rather than in part on the container.
            if (FAILED(converter->GetGalleryFiles(files)))
                files.RemoveAll();
        }
        const bool isObjects = MimeUtils::isAnnotationData(data) || MimeUtils::isPageTemplateData(data) ||
                               MimeUtils::isPageTemplateBgData(data);
        // Starts as a failure code. As with any HRESULT, zero or above is success, which is what
        // the test after the block relies on.
        HRESULT taken = E_FAIL;
        {
            // The inner block closes the undo command before the fallback below starts, so a move
            // onto the page is not recorded inside the container drop.
            CAutoUndoCommand command(document, kDropUndo, POINTER_ID(0), 0);
            taken = page->HandleDropOnContainer(m_dragType, p, files, isObjects, POINTER_ID(0));
        }
        if (taken >= 0) {
            // When the drag began in this view, this action is what runDrag returns to
            // InvokeDragAndDrop, which then clears m_dropOnSelf.
            e->setDropAction(Qt::MoveAction);
            e->accept();
            return;
        }
        // The container did not take the drop. A move then goes to the page and the view scrolls
        // to the bottom, while a copy continues to dropCopy below.
        if (!copy) {
            page->OnDropMoveMyAnnotations(p);
            // The scroll range has to be brought up to date first, or the next line would scroll
            // to the old maximum.
            page->RecalculateScrollBarsAndZoom(true);
            verticalScrollBar()->triggerAction(QAbstractSlider::SliderToMaximum);
            e->setDropAction(Qt::MoveAction);
            e->accept();
            return;
        }
    } else if (!copy) {
        page->OnDropMoveMyAnnotations(p);
        e->setDropAction(Qt::MoveAction);
        e->accept();
        return;
    }
    // The event is accepted only if objects were placed. When dropCopy returns false, for instance
    // because a download took over, no copy is reported.
    if (dropCopy(data, d)) {
        // The source is told of the copy, or it would take the drop as
        // ignored.
        e->setDropAction(Qt::CopyAction);
        e->accept();
    }
}

// New objects from the data at the point. False while the data downloads.
bool CWhiteBoardView::dropCopy(const QMimeData* data, const CPoint& at)
{
    // Relies on dropEvent having checked the context and the document; neither is tested again
    // here.
    IFoliosetDocument* document = m_context->m_pDocument.get();
    std::unique_ptr<CExternalDataConverter> converter(NewConverter());
    if (!converter || !uiState())
        return false;
    QMimeDataAdaptor adaptor(data, m_dropOnSelf);
    OVFileConvertor runner;
    CAnnotationArray objects;
    converter->InitializeToTempFileManager(document->GetTempFileManager(), &adaptor, &runner, this, objects, false);
    CAtlArray<ANNOTATION_ID> ids;
    {
        // Creating the objects and writing their add-on address share one undo command, so they
        // are undone together. The block ends before the selection and theme steps.
        CAutoUndoCommand command(document, kDropUndo, POINTER_ID(-1), 0);
        // If the data is a download, the converter deals with it here and the rest is skipped:
        // there are no finished objects yet to select or report.
        if (converter->HandleFileDownload(m_context->m_pDocument, at, &adaptor, &runner, this))
            return false;
        converter->AddExternalDataToPage(PointF(float(at.x), float(at.y)), m_context->m_pDocument,
                                         uiState()->GetCurrentPageIndex(), false, false, ids, CAtlString(), false,
                                         false, true, false);
        // Remains empty unless the data holds an add-on address, in which case the prefix test
        // below fails and no property is written.
        CAtlString addon;
        if (data->hasUrls() && MimeUtils::isFSSDKUrl(data))
            MimeUtils::getFSSDKUrl(data, addon);
        // The address came from another program: it stays data on the
        // objects. Nothing here loads or runs the add-on; the add-on
        // server checks it before it does.
        if (QString(addon).startsWith(QLatin1String("fssdk://")) && m_context->m_pPageModel) {
            // An id that is no longer in the model is passed over, and the remaining objects still
            // receive the address.
            for (size_t i = 0; i < ids.GetCount(); ++i)
                if (CComPtr<IAnnotation4Base> object = m_context->m_pPageModel->FindInMasterList(ids[i]))
                    object->PutProperty(CStringProp(kAddonUrl, addon));
            document->GetNotifier()->DndDrop(m_context->m_pPageModel->GetUniquePageID(), POINTER_ID(0), at, ids,
                                             false);
        }
    }
    // While text is being edited the selection is left alone, so the new objects do not interfere
    // with the open editor.
    if (!CurrentlyEditing())
        selectAddedAnnotations(ids);
    InsertThemeFromQMimeData(data);
    // The files that could be copied are on the page; the others are named.
    adaptor.TellFilesLeftOut(this);
    return true;
}

// --- Drags leaving the view ------------------------------------------------------------------

QObject* CWhiteBoardView::dragSource(const QDropEvent* e) const
{
    // Qt returns the widget that started the drag, or null when the drag came from another
    // program. Callers use both cases to tell where data comes from.
    return e->source();
}

// Runs the drag to its end and returns the action the drop target set, so a drop onto this same
// view is handled before this call returns.
Qt::DropAction CWhiteBoardView::runDrag(QDrag* drag)
{
    return drag->exec(Qt::CopyAction | Qt::MoveAction);
}

DRAGANDDROPACTION CWhiteBoardView::InvokeDragAndDrop(CAnnotationArray& objects, POINTER_ID)
{
    // Neither object is deleted here: the drag takes ownership of the MIME data, and Qt disposes
    // of the drag once it is over.
    QDrag* drag = new QDrag(this);
    QMimeData* data = new QMimeData();
    // Must be set before the drag runs, because a drop on this view happens during runDrag and
    // dropCopy hands the flag to its data adaptor.
    m_dropOnSelf = true;
    MimeUtils::fillMimeDataWithAnnotationData(data, objects);
    drag->setMimeData(data);
    const Qt::DropAction ended = runDrag(drag);
    // A cancelled drag, or a copy of ordinary objects, leaves the flag set.
    boost::shared_ptr<CNotePageSelection> all = allUsersSelection();
    if (ended == Qt::MoveAction || (ended == Qt::CopyAction && all && all->IsTableSelectionCopyable()))
        m_dropOnSelf = false;
    // The caller gets this value however the drag ended; the real outcome is used only to update
    // m_dropOnSelf.
    return DRAGANDDROPACTION_NONE;
}

// Turns a pointer's drag on the page into a desktop drag by sending X events that imitate a mouse
// press and movement. The point is in document coordinates and is converted to window and then to
// screen coordinates.
bool CWhiteBoardView::CanInitiateDragAndDrop(POINTER_ID pointer, CPoint point)
{
    // A second desktop drag is refused while one is marked as active. SetInOSDrag with false
    // clears the mark.
    if (m_desktopDragActive)
        return false;
    SetShouldSendMouseEvents(pointer, true, "desktop drag");
    // Pointer 0 does not set the mark, so its drags do not block a later one through this flag.
    if (pointer != 0)
        m_desktopDragActive = true;
    m_dragStartPoint = ConvertFromDocumentToWindowCoordinates(PointF(float(point.x), float(point.y)));
    const QPoint start = mapToGlobal(QPoint(m_dragStartPoint.x, m_dragStartPoint.y));
    // A pointer with no contact seen yet is where the drag starts.
    CPoint contact(m_dragStartPoint.x, m_dragStartPoint.y);
    m_contactPositions.Lookup(pointer, contact);
    const QPoint current = mapToGlobal(QPoint(contact.x, contact.y));
    // Outside X11 there is no display and no events are sent, yet the method still returns true
    // and the drag is allowed.
    Display* display = QX11Info::isPlatformX11() ? QX11Info::display() : nullptr;
    if (display) {
        const Window top = Window(window()->winId());
        // The order matters: the pointer first moves to the start with no button held, is pressed
        // there, and then moves to the current position with button 1 down. A toolkit recognises a
        // drag by movement that follows a press.
        SendPointerEvent(display, top, MotionNotify, start, 0, true, PointerMotionMask);
        // The press goes to the clients that follow button-1 drags, the
        // toolkit's drag among them.
        SendPointerEvent(display, top, ButtonPress, start, Button1Mask, false, Button1MotionMask);
        SendPointerEvent(display, top, MotionNotify, current, Button1Mask, false, PointerMotionMask);
        // Xlib buffers outgoing requests. Flushing sends the three events at once without waiting
        // for the server to answer.
        XFlush(display);
    }
    return true;
}

// True when the pointer has left its page. For a drag that began on page 3, a point over page 3
// gives false, and a point over page 4 or outside the pages gives true. Without a current page the
// answer is also true.
bool CWhiteBoardView::PageWantsDragForPointer(PAGE_ID page, POINTER_ID, CPoint point, CAtlArray<ANNOTATION_ID>*)
{
    boost::shared_ptr<IWhiteboardPage3> surface = currentPage();
    if (!surface)
        return true;
    int index = -1;
    PAGE_ID found;
    if (!surface->GetPageAtPoint(point, page, index, found))
        return true;
    return found != page;
}

// Sets or clears the mark that CanInitiateDragAndDrop tests. The text argument is not used.
void CWhiteBoardView::SetInOSDrag(bool on, const char*)
{
    m_desktopDragActive = on;
}
