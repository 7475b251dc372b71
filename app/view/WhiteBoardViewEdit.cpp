// The edit commands on the current page's selection: clipboard, delete,
// group, lock, order, clone, mirror, select and clear, and the small page
// services around them. Each picks a selection, opens an undo command where
// the change needs one, and leaves the work to the page controller.
#include "WhiteBoardView.h"

#include <QApplication>
#include <QClipboard>
#include <QMimeData>
#include <QTextEdit>

#include "AnnProp.h"
#include "AutoUndoCommand.h"
#include "ConvertUtils.h"
#include "GroupHelper.h"
#include "IAnnotation4Base.h"
#include "IFlashAnnotation.h"
#include "IFoliosetDocument.h"
#include "INotePageController.h"
#include "INotePageModel.h"
#include "INotePageSelection.h"
#include "IWhiteBoardViewServices.h"
#include "IWhiteboardPage3.h"
#include "NotePageController.h"
#include "NotePageSelection.h"
#include "PageObjectProperties.h"
#include "PageSorterActionLinux.h"
#include "ToolManager.h"
#include "annotationhelper.h"

namespace {

// These numbers tell the undo command which kind of step it records. The two plain int constants
// further down go to the view services instead, which take the kind as a parameter of the paste
// calls.
const tagUNDOREDOTYPE kUnlockUndo = tagUNDOREDOTYPE(6);
const tagUNDOREDOTYPE kCloneUndo = tagUNDOREDOTYPE(22);
const tagUNDOREDOTYPE kOrderUndo = tagUNDOREDOTYPE(24);
const tagUNDOREDOTYPE kDeleteUndo = tagUNDOREDOTYPE(25);
const tagUNDOREDOTYPE kUngroupUndo = tagUNDOREDOTYPE(26);
const tagUNDOREDOTYPE kGroupUndo = tagUNDOREDOTYPE(27);
const tagUNDOREDOTYPE kClearPageUndo = tagUNDOREDOTYPE(50);
const tagUNDOREDOTYPE kCutUndo = tagUNDOREDOTYPE(62);
const int kPasteUndo = 17;
const int kAddClipboardUndo = 43;
// The key table in the input code tests the selection against this same 30, written there as a
// literal, so the two must change together.
const LONG kLockInPlace = 30;
const LONG kLockAllowMove = 28;
const LONG kLockAllowMoveAndRotate = 20;
const int32_t kMirrorHorizontal = 50;
const int32_t kMirrorVertical = 51;
const int kPropertiesTab = 3;
const int kHelpTopic = 6;

// Gives an empty pointer both for an empty selection and for one of another class, so callers test
// the result once. The returned pointer shares ownership with the one passed in.
boost::shared_ptr<CNotePageSelection> Concrete(const boost::shared_ptr<INotePageSelection>& selection)
{
    return boost::dynamic_pointer_cast<CNotePageSelection>(selection);
}

// False also when the selection is of another class, so such a selection is not held back by the
// theme text checks in copy, cut and delete.
bool HasThemeText(const boost::shared_ptr<INotePageSelection>& selection)
{
    boost::shared_ptr<CNotePageSelection> concrete = Concrete(selection);
    return concrete && concrete->HasThemeTextAnnotation();
}

// The list is filled anew at the call and is empty for an empty pointer, so callers need to test
// only the list.
CAtlArray<ANNOTATION_ID> SelectedIds(const boost::shared_ptr<INotePageSelection>& selection)
{
    CAtlArray<ANNOTATION_ID> ids;
    if (selection)
        selection->GetSelection(ids);
    return ids;
}

// The document's temporary files, lent for the call.
boost::shared_ptr<ITempFileManager> TempFiles(IFoliosetDocument* document)
{
    // The deleter does nothing because the document keeps the manager. A default deleter would
    // destroy it when the clone call lets go of the pointer. The pointer must not be kept beyond
    // the life of the document.
    return boost::shared_ptr<ITempFileManager>(document->GetTempFileManager(), [](ITempFileManager*) {});
}

} // namespace

// Prefers the selection of the pointer that last sent a mouse event and falls back to everyone's
// when that one is missing or empty. With 0 objects in the pointer's own selection and 3 in
// everyone's, the command gets the 3. The result can still be empty, as it is without a
// controller, so callers test it.
boost::shared_ptr<INotePageSelection> GetSelectionPtrForSender(const boost::shared_ptr<INotePageController>& controller)
{
    if (!controller)
        return {};
    // Stays -1 when there is no tool manager, and the controller is then asked with that value.
    POINTER_ID pointer = -1;
    INPUT_ID input = -1;
    if (pGlobalToolManager_G)
        pGlobalToolManager_G->GetLastMouseEventInfo(pointer, input);
    boost::shared_ptr<INotePageSelection> own = controller->GetPageSelectionForInputType(pointer);
    if (!own || own->GetCount() == 0)
        return controller->GetAllUsersPageSelection();
    return own;
}

// --- Selection queries ------------------------------------------------------------

void CWhiteBoardView::UnSelectAnnotations()
{
    if (!m_context || !m_context->m_pPageController)
        return;
    // The concrete controller can leave out the sets that are being marqueed or manipulated, so a
    // gesture in progress keeps its objects. Another controller class has no such call here, and
    // everything is unselected.
    boost::shared_ptr<CNotePageController> controller =
        boost::dynamic_pointer_cast<CNotePageController>(m_context->m_pPageController);
    if (controller)
        controller->DeselectNonMarqueeingOrManipulatedSets(INPUT_ID(-1));
    else if (boost::shared_ptr<INotePageSelection> all = m_context->m_pPageController->GetAllUsersPageSelection())
        all->UnselectAll();
}

bool CWhiteBoardView::AreSelectedAnnotations()
{
    if (!currentPage() || !m_context->m_pPageController)
        return false;
    boost::shared_ptr<INotePageSelection> all = m_context->m_pPageController->GetAllUsersPageSelection();
    return all && all->GetCount() != 0;
}

// Unlike AreSelectedAnnotations, this also answers true for a table selection whose count is 0.
// The Ctrl+PageUp and Ctrl+PageDown keys ask this one.
bool CWhiteBoardView::AreThereAnnotationsSelected() const
{
    if (!currentPage() || !m_context->m_pPageController)
        return false;
    boost::shared_ptr<INotePageSelection> all = m_context->m_pPageController->GetAllUsersPageSelection();
    if (!all)
        return false;
    return all->GetCount() != 0 || all->IsTableSelection();
}

bool CWhiteBoardView::IsFlashAnnotationSelected() const
{
    if (!currentPage() || !m_context->m_pPageController || !m_context->m_pPageModel)
        return false;
    // The selection holds only ids, so each is looked up in the page model and asked for the flash
    // interface. The first object that has it ends the search.
    const CAtlArray<ANNOTATION_ID> ids = SelectedIds(m_context->m_pPageController->GetAllUsersPageSelection());
    for (size_t i = 0; i < ids.GetCount(); ++i) {
        CComPtr<IAnnotation4Base> object = m_context->m_pPageModel->FindInMasterList(ids[i]);
        if (PageObjects::Query<IFlashAnnotation>(object, UUID_IFlashAnnotation) != nullptr)
            return true;
    }
    return false;
}

// Runs after objects have been added from a clipboard or a drop. An empty list changes neither the
// selection nor the focus; otherwise the view takes the focus, so that the next keys act on the
// new objects.
void CWhiteBoardView::selectAddedAnnotations(CAtlArray<ANNOTATION_ID>& ids)
{
    if (ids.IsEmpty() || !m_context || !m_context->m_pPageController)
        return;
    if (boost::shared_ptr<INotePageSelection> all = m_context->m_pPageController->GetAllUsersPageSelection())
        all->AddSelection(ids, SELECTION_ID(-1), false);
    setFocus(Qt::OtherFocusReason);
}

// --- Clipboard -------------------------------------------------------------------------

void CWhiteBoardView::SlotOnCopy()
{
    if (!m_context || !m_context->m_pPageModel || !m_context->m_pDocument)
        return;
    boost::shared_ptr<INotePageSelection> sender = GetSelectionPtrForSender(m_context->m_pPageController);
    if (!sender || HasThemeText(sender))
        return;
    const CAtlArray<ANNOTATION_ID> ids = SelectedIds(sender);
    if (ids.IsEmpty())
        return;
    ITempFileManager* files = m_context->m_pDocument->GetTempFileManager();
    CAnnotationArray clones;
    // The clipboard is given clones, not the page's own objects. An id without an object, or an
    // object that yields no clone, is skipped and the rest are still copied.
    for (size_t i = 0; i < ids.GetCount(); ++i) {
        CComPtr<IAnnotation4Base> object = m_context->m_pPageModel->FindInMasterList(ids[i]);
        if (!object)
            continue;
        CComPtr<IAnnotation4Base> clone = CAnnotationManipulator::CloneAnnotation(object, files);
        if (clone)
            clones.Add(clone);
    }
    // With no clone made, the clipboard keeps what it held.
    if (!clones.IsEmpty())
        m_services->AddAnnotationDataToClipboard(clones);
}

void CWhiteBoardView::SlotOnCut()
{
    if (!m_context || !m_context->m_pDocument)
        return;
    boost::shared_ptr<INotePageSelection> sender = GetSelectionPtrForSender(m_context->m_pPageController);
    if (!sender || HasThemeText(sender))
        return;
    // Opened before both calls and closed when the function returns, so it spans the copy and the
    // delete. The tests above repeat those of the two calls, so that no step is opened for theme
    // text. The copy must come first, because it reads the objects that the delete removes.
    CAutoUndoCommand command(m_context->m_pDocument.get(), kCutUndo, POINTER_ID(-1), 0);
    SlotOnCopy();
    SlotOnDelete();
}

void CWhiteBoardView::SlotOnPaste()
{
    const QMimeData* data = m_services->ClipboardData();
    if (!m_services->IsSupportedMimeData(data))
        return;
    // While a text is edited, the paste belongs to it alone. HTML is preferred to plain text, and
    // data with neither is dropped rather than put on the page.
    if (QTextEdit* edit = editedTextControl()) {
        if (data->hasHtml())
            edit->insertHtml(data->html());
        else if (data->hasText())
            edit->insertPlainText(data->text());
        return;
    }
    if (data)
        addMimeDataToCurrentPage(data);
}

void CWhiteBoardView::addMimeDataToCurrentPage(const QMimeData* data)
{
    CAtlArray<ANNOTATION_ID> ids;
    // A negative result means that nothing was added; the paste point is then kept and the
    // selection stays as it was. On success the point is used up and goes back to (0, 0).
    if (m_services->AddMimeDataToCurrentPage(data, m_pastePoint, true, true, kPasteUndo, ids) >= 0) {
        m_pastePoint = QPoint(0, 0);
        selectAddedAnnotations(ids);
    }
    // Tried whatever the result above, since a theme item may be carried by data that adds no
    // object. In theme design mode no theme is applied.
    if (!m_services->IsThemeDesignMode())
        InsertThemeFromQMimeData(data);
}

// Differs from a paste in that it ignores the paste point and an open text edit, and empties the
// clipboard afterwards. The clearing has to stay last, because the theme step reads the clipboard
// again.
void CWhiteBoardView::SlotAddClipBoardDataToPage()
{
    CAtlArray<ANNOTATION_ID> ids;
    if (m_services->AddClipBoardDataToCurrentPage(QPoint(0, 0), false, true, kAddClipboardUndo, ids) >= 0)
        selectAddedAnnotations(ids);
    if (!m_services->IsThemeDesignMode())
        InsertThemeFromQMimeData(m_services->ClipboardData());
    QApplication::clipboard()->clear(QClipboard::Clipboard);
}

// Returns 0 on each path, so the value does not tell whether a theme was requested.
int CWhiteBoardView::InsertThemeFromQMimeData(const QMimeData* data)
{
    if (!data || !m_context || !m_context->m_pDocument)
        return 0;
    // Used as Use Theme uses it: the main window's theme controller asks for
    // the pages it goes on.
    const COrvelFilePath theme = m_services->ThemeGalleryItem(data);
    // Data without a theme, or a theme whose file is gone, is passed over silently.
    if (!theme.IsEmptyPath() && theme.FileExists())
        requestTheme(ViewThemeRequest::Use, theme, nullptr);
    return 0;
}

// --- Delete, group, lock, order ---------------------------------------------------------

void CWhiteBoardView::SlotOnDelete()
{
    if (!m_context || !m_context->m_pDocument)
        return;
    boost::shared_ptr<INotePageSelection> sender = GetSelectionPtrForSender(m_context->m_pPageController);
    if (!sender || HasThemeText(sender))
        return;
    const CAtlArray<ANNOTATION_ID> ids = SelectedIds(sender);
    if (ids.IsEmpty())
        return;
    // Editing ends before the delete's undo step is opened, so whatever closing the text does is
    // not recorded inside it. The ids were read earlier, and the command is given that list.
    FinishEditing();
    boost::shared_ptr<CNotePageSelection> concrete = Concrete(sender);
    // The step is recorded for the pointer that owns the selection, or for -1 when the selection
    // is of another class.
    const POINTER_ID pointer = concrete ? concrete->GetSelectionPointerID() : POINTER_ID(-1);
    CAutoUndoCommand command(m_context->m_pDocument.get(), kDeleteUndo, ids, pointer, 0);
    sender->DoDelete();
}

void CWhiteBoardView::SlotOnGroup()
{
    // Grouping takes everyone's selection, not just the last pointer's. A non-empty result also
    // vouches for the context and the document, which the next lines use without a test of their
    // own.
    boost::shared_ptr<CNotePageSelection> all = allUsersSelection();
    if (!all)
        return;
    CAutoUndoCommand command(m_context->m_pDocument.get(), kGroupUndo, POINTER_ID(-1), 0);
    all->DoGroup();
}

void CWhiteBoardView::SlotOnUngroup()
{
    boost::shared_ptr<CNotePageSelection> all = allUsersSelection();
    if (!all)
        return;
    CAutoUndoCommand command(m_context->m_pDocument.get(), kUngroupUndo, POINTER_ID(-1), 0);
    all->DoUngroup();
}

// Nothing changes when some selected object has the level already; else
// every selected object gets it, and the locked objects then leave the
// selection.
void CWhiteBoardView::lockSelection(LONG level)
{
    boost::shared_ptr<CNotePageSelection> all = allUsersSelection();
    if (!all || all->IsLockedSelection(level, true))
        return;
    // The property must be put before the objects are unselected, since it goes to whatever is
    // selected at that moment.
    all->DoPutSelectedItemsProperty(CLongProp(PROPID_LOCKFLAGS, level), POINTER_ID(-1));
    all->UnselectAll(true);
}

void CWhiteBoardView::SlotOnLockInPlace()
{
    lockSelection(kLockInPlace);
}

void CWhiteBoardView::SlotOnLockAllowMove()
{
    lockSelection(kLockAllowMove);
}

void CWhiteBoardView::SlotOnLockAllowMoveAndRotate()
{
    lockSelection(kLockAllowMoveAndRotate);
}

void CWhiteBoardView::SlotOnUnlock()
{
    boost::shared_ptr<CNotePageSelection> all = allUsersSelection();
    // Level 0 stands for no lock, so a selection that is unlocked already opens no undo step. The
    // objects stay selected afterwards, unlike after locking.
    if (!all || all->IsLockedSelection(0, true))
        return;
    CAutoUndoCommand command(m_context->m_pDocument.get(), kUnlockUndo, POINTER_ID(-1), 0);
    all->DoPutSelectedItemsProperty(CLongProp(PROPID_LOCKFLAGS, 0), POINTER_ID(-1));
}

// The menus' and keys' order commands are a step of their own, as the
// object menu's are: Undo then gives the order back rather than undoing
// the step before. The page tells the new order as the last pointer's.
void CWhiteBoardView::orderUndoably(const std::function<void()>& move)
{
    // Callers must have got a selection from allUsersSelection first, as the context is used here
    // without a test. The move runs before this function returns, which is why the callers'
    // lambdas may capture their local pointer by reference.
    const POINTER_ID pointer = pGlobalToolManager ? pGlobalToolManager->GetLastReceivedPointerID() : POINTER_ID(-1);
    CAutoUndoCommand command(m_context->m_pDocument.get(), kOrderUndo, pointer, 0);
    move();
}

void CWhiteBoardView::SlotOnOrderBringAnnotationToFront()
{
    if (boost::shared_ptr<CNotePageSelection> all = allUsersSelection())
        orderUndoably([&all] { all->DoMoveToFront(); });
}

void CWhiteBoardView::SlotOnOrderSendAnnotationToBack()
{
    if (boost::shared_ptr<CNotePageSelection> all = allUsersSelection())
        orderUndoably([&all] { all->DoMoveToBack(); });
}

void CWhiteBoardView::SlotOnOrderBringForward()
{
    if (boost::shared_ptr<CNotePageSelection> all = allUsersSelection())
        orderUndoably([&all] { all->DoMoveForward(); });
}

void CWhiteBoardView::SlotOnOrderSendBackward()
{
    if (boost::shared_ptr<CNotePageSelection> all = allUsersSelection())
        orderUndoably([&all] { all->DoMoveBackward(); });
}

// --- Clone, cloner, mirror, select ----------------------------------------------------------

void CWhiteBoardView::SlotOnClone()
{
    boost::shared_ptr<CNotePageSelection> all = allUsersSelection();
    if (!all || all->HasThemeTextAnnotation())
        return;
    // As in delete, the text edit is closed before the step opens, so the step covers the cloning
    // alone.
    FinishEditing();
    CAutoUndoCommand command(m_context->m_pDocument.get(), kCloneUndo, POINTER_ID(-1), 0);
    all->DoClone(TempFiles(m_context->m_pDocument.get()));
}

void CWhiteBoardView::SlotClonePage()
{
    if (!uiState())
        return;
    FinishEditing();
    const PAGE_ID page = uiState()->GetCurrentPage();
    // The services want the page's place in the display order, not its id, so the id is translated
    // first.
    const unsigned index = CGroupHelper::GetPageDisplayIndex(m_context->m_pDocument.get(), tagGROUPID(), page);
    m_services->CloneCurrentPage(static_cast<int>(index));
}

// Switches by the present state. If the selection is no cloner, the flag becomes true, the lock
// level 30, and the objects leave the selection. If it is one, the flag becomes false, the level
// 0, and they stay selected.
void CWhiteBoardView::SlotOnInfiniteCloner()
{
    boost::shared_ptr<CNotePageSelection> all = allUsersSelection();
    if (!all)
        return;
    const bool cloner = all->IsClonerSelection();
    // Switching the cloner on also locks the objects in place; off unlocks.
    // The objects keep the flag as a boolean and refuse a number for it.
    CBoolProp clonerFlag(PROPID_CLONER, !cloner);
    CLongProp lockLevel(PROPID_LOCKFLAGS, cloner ? 0 : kLockInPlace);
    // The list holds addresses of the two locals above and owns nothing, so the properties are
    // valid only until this function returns. Passing both in one call changes flag and lock
    // together.
    CAtlArray<CAnnProp*> values;
    values.Add(&clonerFlag);
    values.Add(&lockLevel);
    all->DoPutSelectedItemsProperties(values, POINTER_ID(-1));
    if (!cloner)
        all->UnselectAll(true);
}

void CWhiteBoardView::SlotOnMirrorHorizontal()
{
    if (!m_context || !m_context->m_pPageController)
        return;
    // Mirroring is done by the controller on a list of ids, so this needs no concrete selection
    // class. An empty list is passed on as it is.
    CAtlArray<ANNOTATION_ID> ids = SelectedIds(m_context->m_pPageController->GetAllUsersPageSelection());
    m_context->m_pPageController->MirrorAnnotations(ids, kMirrorHorizontal, POINTER_ID(-1));
}

void CWhiteBoardView::SlotOnMirrorVertical()
{
    if (!m_context || !m_context->m_pPageController)
        return;
    CAtlArray<ANNOTATION_ID> ids = SelectedIds(m_context->m_pPageController->GetAllUsersPageSelection());
    m_context->m_pPageController->MirrorAnnotations(ids, kMirrorVertical, POINTER_ID(-1));
}

void CWhiteBoardView::SlotOnSelectAll()
{
    if (boost::shared_ptr<CNotePageSelection> all = allUsersSelection())
        all->SelectAll();
}

void CWhiteBoardView::SlotOnSelectAllLocked()
{
    if (boost::shared_ptr<CNotePageSelection> all = allUsersSelection())
        all->SelectAllLocked();
}

// --- Clear ---------------------------------------------------------------------------------------

void CWhiteBoardView::SlotOnClearPage()
{
    if (m_services->IsThemeDesignMode() || !m_context || !m_context->m_pPageController || !m_context->m_pDocument)
        return;
    // The step is opened first, so it covers the unselecting, the finishing of the writing and the
    // clear. Writing still being grouped is finished before the clear, so that the clear meets
    // complete objects. Template and locked objects stay.
    CAutoUndoCommand command(m_context->m_pDocument.get(), kClearPageUndo, POINTER_ID(-1), 0);
    UnSelectAnnotations();
    m_context->m_pPageController->ForceGroupableWritingFinish(POINTER_ID(0));
    m_context->m_pPageController->ClearAllExceptTemplateAndLocked();
}

void CWhiteBoardView::OnClear(int)
{
    SlotOnClearPage();
}

void CWhiteBoardView::SlotOnClearInk()
{
    if (!m_context || !m_context->m_pPageController || !m_context->m_pDocument)
        return;
    boost::shared_ptr<CPageSorterActionLinux> action(new CPageSorterActionLinux(m_context->m_pDocument));
    // Unfinished writing is closed first, so that the action finds it on the page as ink. The
    // action takes a list of pages; here it is given just the current one.
    m_context->m_pPageController->ForceGroupableWritingFinish(POINTER_ID(-1));
    CAtlArray<PAGE_ID> pages;
    pages.Add(m_context->m_pPageController->GetUniquePageID());
    action->clearInkFromPage(pages);
}

// --- Properties, colour, help, print, zoom ----------------------------------------------------

void CWhiteBoardView::SlotOnBackgroundColorChanged()
{
    // The background has to be selected before the properties are shown, because the page opens
    // them for what is selected.
    if (boost::shared_ptr<CNotePageSelection> all = allUsersSelection())
        all->SelectBackground();
    SlotDisplayPropertiesTab();
    // The background's properties are its fill, whatever group was shown.
    m_services->ShowFillProperties();
}

void CWhiteBoardView::SlotDisplayPropertiesTab()
{
    if (boost::shared_ptr<IWhiteboardPage3> page = currentPage())
        page->InvokePropertyDlgOnSelectedAnnotations();
}

// The objects passed in are not used; the call only brings the properties into view. It returns 1
// whichever way they are shown.
HRESULT CWhiteBoardView::InvokePropertiesDialog(CAnnotationArray&)
{
    if (m_services->IsMainWindowFullScreen()) {
        m_services->ShowFullScreenPropertiesWindow();
        return 1;
    }
    // The tab is switched by the first operand, so it must stay first: the later tests decide only
    // whether the hidden side tab is also brought out.
    if (m_services->SetSidePanelTab(kPropertiesTab) && m_services->IsAutoHideOn() && !IsFullScreen())
        m_services->AutoHideSideTab(0);
    return 1;
}

HRESULT CWhiteBoardView::PromptForAColor(bool, unsigned long initial, unsigned long& chosen)
{
    const QColor colour = m_services->PromptForColor(this, ConvertUtils::convertRGBToQColor(initial));
    // An invalid colour means that none was picked. The function then returns 0 and leaves the
    // output untouched, so a caller reads it only after a 1.
    if (!colour.isValid())
        return 0;
    chosen = ConvertUtils::convertQColorToRGB(colour);
    return 1;
}

void CWhiteBoardView::slotOpenExternalBrowser()
{
    if (!m_context)
        return;
    // The command is sent as a text to the sender's selection; without a concrete selection
    // nothing happens.
    if (boost::shared_ptr<CNotePageSelection> sender = Concrete(GetSelectionPtrForSender(m_context->m_pPageController)))
        sender->DoDeveloperAction(CAtlString(L"launchExternalWidget"));
}

void CWhiteBoardView::slotShowChrome()
{
    if (!m_context)
        return;
    if (boost::shared_ptr<CNotePageSelection> sender = Concrete(GetSelectionPtrForSender(m_context->m_pPageController)))
        sender->DoDeveloperAction(CAtlString(L"chrome"));
}

void CWhiteBoardView::SlotDocumentZoomChanged(int zoom)
{
    if (boost::shared_ptr<IWhiteboardPage3> page = currentPage())
        page->OnGlobalZoomChanged(zoom);
    // repaint() draws at once instead of queueing, so the page must have been told the new zoom
    // before it.
    viewport()->repaint();
}

void CWhiteBoardView::slotLaunchHelp()
{
    m_services->DisplayHelpTopic(kHelpTopic);
}

void CWhiteBoardView::OnPrint(int)
{
    emit printDocument();
}

void CWhiteBoardView::SlotSetDropOnSelf()
{
    m_dropOnSelf = true;
}

// --- Helpers ----------------------------------------------------------------------------------------

boost::shared_ptr<CNotePageSelection> CWhiteBoardView::allUsersSelection() const
{
    // A non-empty result promises that the context, controller and document exist, and the
    // commands rely on that. It does not promise that anything is selected.
    if (!m_context || !m_context->m_pPageController || !m_context->m_pDocument)
        return {};
    return Concrete(m_context->m_pPageController->GetAllUsersPageSelection());
}
