// Drag and drop on the page: reports of outside drags go down the whole
// chain, drag starts pass the pointer bookkeeping, and the layers' drag
// services are answered here or by the view.
#include "WhiteboardPage.h"

#include "BrowserLayer.h"
#include "DragDropLayer.h"
#include "IDocumentUIState.h"
#include "IFoliosetDocument.h"
#include "INotePageModel.h"
#include "IPageParent.h"
#include "PageLayer.h"
#include "UndoRedoManager.h"

namespace {

const tagUNDOREDOTYPE kBrowserDragUndoType = tagUNDOREDOTYPE(38);

// Closes the undo record however the drag ends, a throw included.
class CUndoRecordGuard
{
public:
    // A null manager is allowed and turns both ends into no-ops, so the caller needs no branch of
    // its own. The status starts at 0 and keeps that value when no command is started.
    CUndoRecordGuard(CUndoRedoManager* undo, POINTER_ID pointer) : m_undo(undo), m_pointer(pointer), m_status(0)
    {
        // The status and the pointer are kept because FinishCommand needs the same pair. If
        // another pointer becomes the most recent one during the drag, the record is still closed
        // for the pointer that opened it.
        if (m_undo)
            m_status = m_undo->StartCommand(kBrowserDragUndoType, m_pointer, 0, CAtlString());
    }
    ~CUndoRecordGuard()
    {
        // Runs during stack unwinding too. A destructor is noexcept by default, so an exception
        // that left FinishCommand here would end the program.
        if (m_undo)
            m_undo->FinishCommand(m_status, m_pointer);
    }
    // Two guards with the same status would finish one command twice.
    CUndoRecordGuard(const CUndoRecordGuard&) = delete;
    CUndoRecordGuard& operator=(const CUndoRecordGuard&) = delete;

private:
    // Not owned: the undo manager has to outlive the guard, and so the whole drag.
    CUndoRedoManager* m_undo;
    POINTER_ID m_pointer;
    int m_status;
};

} // namespace

// --- Reports of an outside drag ---------------------------------------------------

void CWhiteboardPage::OnDragEnter(FSK_DRAG_TYPE type, const boost::shared_ptr<SDImage>& image, bool flag,
                                  tagPOINT point)
{
    if (m_topLayer)
        m_topLayer->OnDragEnter(type, image, flag, point, false);
}

bool CWhiteboardPage::OnDragOver(FSK_DRAG_TYPE type, bool flag, tagPOINT point)
{
    return m_topLayer ? m_topLayer->OnDragOver(type, flag, point) : false;
}

void CWhiteboardPage::OnDragLeave()
{
    if (m_topLayer)
        m_topLayer->OnDragLeave(true);
}

CPoint CWhiteboardPage::RemoveDragDropFeedback(tagPOINT point)
{
    // Without a chain the caller gets its own point back, so (120, 80) stays (120, 80) and can be
    // used without a test.
    return m_topLayer ? m_topLayer->RemoveDragDropFeedback(point) : CPoint(point.x, point.y);
}

bool CWhiteboardPage::IsDropOnContainer(FSK_DRAG_TYPE type, tagPOINT point)
{
    return m_topLayer ? m_topLayer->IsDropOnContainer(type, point) : false;
}

HRESULT CWhiteboardPage::HandleDropOnContainer(FSK_DRAG_TYPE type, tagPOINT point, const COrvelFilePathArray& files,
                                               bool flag, POINTER_ID pointer)
{
    return m_topLayer ? m_topLayer->HandleDropOnContainer(type, point, files, flag, pointer) : E_FAIL;
}

bool CWhiteboardPage::OnDropMoveMyAnnotations(tagPOINT point)
{
    return m_topLayer ? m_topLayer->OnDropMoveMyAnnotations(point) : false;
}

bool CWhiteboardPage::DidFlashOriginateDragAndDrop()
{
    return m_topLayer ? m_topLayer->DidFlashOriginateDragAndDrop() : false;
}

// --- Starts of a drag -------------------------------------------------------------------

// -1 (all pointers) stands for the pointer that acted last.
bool CWhiteboardPage::WantDragStart(tagPOINT point, POINTER_ID pointer)
{
    // Comes before the test for -1, so that a real pointer is recorded first. Pointer 3 becomes
    // the most recent and is passed on as 3; a later -1 leaves the record alone and is replaced by
    // 3.
    TrackPointer(pointer);
    if (pointer == -1)
        pointer = m_mostRecentPointer;
    // The activation is reported before the layers are asked, so it happens even when the answer
    // turns out to be false.
    if (IDocumentUIState* state = UIState())
        state->OnWhiteboardActivated(point.x, point.y);
    return m_topLayer ? m_topLayer->WantDragStart(point, pointer) : false;
}

HRESULT CWhiteboardPage::OnLButtonDragStart(POINTER_ID pointer, const Context& context, unsigned flags,
                                            tagPOINT point)
{
    TrackPointer(pointer);
    if (pointer == -1)
        pointer = m_mostRecentPointer;
    return m_topLayer ? m_topLayer->OnLButtonDragStart(pointer, context, flags, point) : E_FAIL;
}

void CWhiteboardPage::StartBrowserDragAndDrop(CAnnotationArray& objects, CPoint point)
{
    // The guard must be a named local: it closes the record when the method returns, after the
    // drag. An unnamed temporary would close it at the end of this line, before the drag began.
    CUndoRecordGuard record(m_document ? m_document->GetUndoRedoManager() : nullptr, m_mostRecentPointer);
    if (m_browserLayer)
        m_browserLayer->StartDragAndDrop(objects, point);
}

void CWhiteboardPage::ReplaceFeedbackImage(CPoint point, const boost::shared_ptr<SDImage>& image)
{
    if (m_dragDropLayer)
        m_dragDropLayer->ReplaceFeedbackImage(point, image);
}

CAtlArray<ANNOTATION_ID>* CWhiteboardPage::GetIDsOfDraggedAnnotations()
{
    return m_dragDropLayer ? m_dragDropLayer->GetIDsOfDraggedAnnotations() : nullptr;
}

// --- The layers' drag services -------------------------------------------------------------

DRAGANDDROPACTION CWhiteboardPage::InvokeDragAndDrop(CAnnotationArray& objects, POINTER_ID pointer)
{
    return m_pageParent ? m_pageParent->InvokeDragAndDrop(objects, pointer) : DRAGANDDROPACTION_NONE;
}

HRESULT CWhiteboardPage::ConvertAnnotationsToOrvelFileArray(const CAnnotationArray& objects, POINTER_ID pointer,
                                                            COrvelFilePathArray& files,
                                                            boost::shared_ptr<CExternalDataConverter>& converter)
{
    // On this path files and converter are left as the caller passed them, so check the result
    // before using either.
    if (!m_pageParent)
        return E_FAIL;
    return m_pageParent->ConvertAnnotationsToOrvelFileArray(objects, pointer, files, converter);
}

FSK_DRAG_TYPE CWhiteboardPage::GetDragTypeOfAnnotations(const CAnnotationArray& objects)
{
    return m_pageParent ? m_pageParent->GetDragTypeOfAnnotations(objects) : FSK_DRAG_TYPE(0);
}

bool CWhiteboardPage::GetDropOnSelf() const
{
    return m_pageParent ? m_pageParent->GetDropOnSelf() : false;
}

void CWhiteboardPage::SetDropOnSelf(bool onSelf)
{
    if (m_pageParent)
        m_pageParent->SetDropOnSelf(onSelf);
}

// A pen or finger may not start a system drag while the mouse drags
// objects; the mouse itself goes straight to the view.
bool CWhiteboardPage::CanInitiateDragAndDrop(POINTER_ID pointer, CPoint point)
{
    // The mouse is exempt because its own drag is what makes CanHandleOSDrag false; without the
    // exemption it would block itself. During a mouse drag, pointer 3 is refused here without
    // asking the view, while pointer 0 goes on to the view's decision.
    if (pointer != 0 && !CanHandleOSDrag())
        return false;
    return m_pageParent ? m_pageParent->CanInitiateDragAndDrop(pointer, point) : false;
}

bool CWhiteboardPage::PageWantsDragForPointer(PAGE_ID page, POINTER_ID pointer, CPoint point,
                                              CAtlArray<ANNOTATION_ID>* ids)
{
    return m_pageParent ? m_pageParent->PageWantsDragForPointer(page, pointer, point, ids) : false;
}

bool CWhiteboardPage::CanHandleOSDrag()
{
    // A page without the layer has no mouse drag to protect, so the answer is true. With the
    // layer, it is true only while no mouse drag is in progress.
    return !(m_dragDropLayer && m_dragDropLayer->IsMouseDragInProgress());
}
