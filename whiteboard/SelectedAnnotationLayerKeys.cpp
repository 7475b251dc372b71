// Keys on selected objects: a single selected interactive object (a table,
// a measuring tool) gets every key first; the arrow keys nudge the selection
// by one page unit when they are released, each nudge one undo record.
#include "SelectedAnnotationLayer.h"

#include <Qt>

#include "IAnnotation4ActiveContent.h"
#include "IFoliosetDocument.h"
#include "IWhiteboardPageLayerHost.h"
#include "NotePageSelection.h"
#include "PageObjectProperties.h"
#include "UndoRedoManager.h"

namespace {

const tagUNDOREDOTYPE kUndoMove = tagUNDOREDOTYPE(32);

// The one selected object when it edits its own content; null otherwise.
CComPtr<IAnnotation4ActiveContent> SoleInteractiveObject(const boost::shared_ptr<INotePageSelection>& selection)
{
    // A missing selection counts as no object, so both key handlers may call this with the null
    // pointer they use when there is no host. With two or more objects no single one owns the
    // keys.
    if (!selection || selection->GetCount() != 1)
        return CComPtr<IAnnotation4ActiveContent>();
    CComPtr<IAnnotation4ActiveContent> active =
        PageObjects::Query<IAnnotation4ActiveContent>(selection->GetAt(0), UUID_IAnnotation4ActiveContent);
    // Offering the interface is not enough: the object must also say that it can be edited
    // interactively, or the arrow keys go on to nudge it like any other object.
    if (!active || !active->CanInteractiveEdit())
        return CComPtr<IAnnotation4ActiveContent>();
    return active;
}

// Turns an arrow key into a step of one unit on one axis, with y growing downwards: Up gives (0,
// -1). Both outputs are zeroed first, so any other key yields (0, 0) and false.
bool ArrowStep(unsigned key, int& dx, int& dy)
{
    dx = 0;
    dy = 0;
    switch (key) {
    case Qt::Key_Left:
        dx = -1;
        return true;
    case Qt::Key_Up:
        dy = -1;
        return true;
    case Qt::Key_Right:
        dx = 1;
        return true;
    case Qt::Key_Down:
        dy = 1;
        return true;
    default:
        return false;
    }
}

} // namespace

HRESULT CSelectedAnnotationLayer::OnKeyDown(unsigned key, unsigned repeat, unsigned flags, unsigned modifiers)
{
    boost::shared_ptr<INotePageSelection> selection =
        m_host ? m_host->GetSelPtr(m_currentPointerID) : boost::shared_ptr<INotePageSelection>();
    if (CComPtr<IAnnotation4ActiveContent> active = SoleInteractiveObject(selection)) {
        // A key the object does not accept goes on to the base layer. Nothing is nudged on a
        // press; that waits for OnKeyUp, so a key that repeats while held moves the selection
        // once.
        if (active->OnKeyDown(key, repeat, flags, modifiers))
            return S_OK;
    }
    return CPageLayer::OnKeyDown(key, repeat, flags, modifiers);
}

HRESULT CSelectedAnnotationLayer::OnKeyUp(unsigned key, unsigned flags)
{
    boost::shared_ptr<INotePageSelection> selection =
        m_host ? m_host->GetSelPtr(m_currentPointerID) : boost::shared_ptr<INotePageSelection>();
    if (!selection || selection->GetCount() == 0)
        return CPageLayer::OnKeyUp(key, flags);
    if (CComPtr<IAnnotation4ActiveContent> active = SoleInteractiveObject(selection)) {
        if (active->OnKeyUp(key, flags))
            return S_OK;
    }
    int dx = 0;
    int dy = 0;
    CNotePageSelection* concrete = dynamic_cast<CNotePageSelection*>(selection.get());
    if (!ArrowStep(key, dx, dy) || !concrete)
        return CPageLayer::OnKeyUp(key, flags);
    // m_host needs no test here, because a non-null selection can only have come from it.
    boost::shared_ptr<IFoliosetDocument> document = m_host->GetDocument();
    IUndoRedoManager* undo = document ? document->GetUndoRedoManager() : nullptr;
    // Without an undo manager the nudge still happens, only unrecorded; the 0 is then never used.
    const int status = undo ? undo->StartCommand(kUndoMove, POINTER_ID(-1), 0, CAtlString()) : 0;
    const HRESULT result = concrete->DoTinyMoveWithArrowKeys(dx, dy);
    // The record is closed before the result is looked at, so a failed move does not leave it
    // open.
    if (undo)
        undo->FinishCommand(status, POINTER_ID(-1));
    return result;
}
