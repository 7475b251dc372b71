// The right button on selected objects and the three object menus: the
// context menu of a selection, the menu of a locked selection and the menu
// of an infinite cloner. The layer never builds a menu: it tells the host
// what the selection allows, and carries out a command number the host
// answers (the main window's own actions do the work and answer 0).
#include "SelectedAnnotationLayer.h"

#include "AnnotationArray.h"
#include "AutoUndoCommand.h"
#include "CompressImageCommand.h"
#include "ContextMenuSettings.h"
#include "FoliosetNotifier.h"
#include "IDocumentUIState.h"
#include "IFlashPanel.h"
#include "INotePageModel.h"
#include "IORVELInkRecognizer.h"
#include "ITallixFSManager.h"
#include "IToolManager.h"
#include "NotePageController.h"
#include "NotePageModel.h"
#include "NotePageSelection.h"
#include "PageObjectProperties.h"
#include "SelectedAnnotationLayerCommandSupport.h"
#include "VOInkRecognizer.h"
#include "WinBase.h"
#include "annotationhelper.h"

using namespace SelectedLayerCommands;
using OrvelCompressImage::CCompressImageCommand;

namespace {

const ANNOTATION_TYPE kRasterImage = ANNOTATION_TYPE(6);
// What the foreground is searched for under a right button.
const unsigned long long kRightClickParts = (0x18ULL << 32) | 0x8584;
// Context-menu commands handled apart from the rest.
const HRESULT kShowAgain = 16;
// Commands 12 to 15 pick a recognition candidate by position: 12 is index 0 and 15 is index 3, so
// at most the first four candidates can be chosen.
const HRESULT kFirstCandidate = 12;
const HRESULT kLastCandidate = 15;

// Nothing, a table cell or a cell's content: the next layer's business.
bool LeftToTheNextLayer(unsigned long long code)
{
    // The whole code is compared, not single bits: 0x2000 alone is passed on, while 0x2002 would
    // stay with this layer.
    return code == 0x1 || code == 0x2000 || code == 0x4000;
}

// Most commands exist only on the concrete class, not on the interface. The answer is null for a
// null set or another implementation, so callers test it, and the pointer does not own the set.
CNotePageSelection* Concrete(const boost::shared_ptr<INotePageSelection>& set)
{
    return dynamic_cast<CNotePageSelection*>(set.get());
}

bool HoldsThemeText(const boost::shared_ptr<INotePageSelection>& set)
{
    CNotePageSelection* selection = Concrete(set);
    // No set at all answers false, so in OnRButtonDown a missing set does not hold the menu back.
    return selection && selection->HasThemeTextAnnotation();
}

bool Contains(const CAtlArray<ANNOTATION_ID>* ids, ANNOTATION_ID id)
{
    // A null list means that nothing is being dragged.
    if (!ids)
        return false;
    for (size_t i = 0; i < ids->GetCount(); ++i) {
        if ((*ids)[i] == id)
            return true;
    }
    return false;
}

// An animated GIF has the raster image type too and is told apart only by the second question.
// That one takes an index, so the index must belong to this same selection.
bool IsStillPicture(CNotePageSelection& selection, unsigned index)
{
    CComPtr<IAnnotation4Base> object = selection.GetAt(index);
    return object && object->GetAnnotationType() == kRasterImage && !selection.IsAnimatedGif(index);
}

// Whether every selected object already has the lock value: then a lock
// command has nothing to change.
bool AllHaveLockValue(CNotePageSelection& selection, LONG value)
{
    const unsigned count = selection.GetCount();
    for (unsigned i = 0; i < count; ++i) {
        CComPtr<IAnnotation4Base> object = selection.GetAt(i);
        CLongProp lock(kLock, 0);
        // An object that is missing or whose lock cannot be read counts as different, so the
        // command still runs. With locks 28 and 28 and the value 28 the answer is true; with 28
        // and 0 it is false.
        if (!object || FAILED(object->GetProperty(&lock)) || lock.m_value != value)
            return false;
    }
    // An empty selection passes the loop untouched and must not be taken for one that already has
    // the value.
    return count > 0;
}

} // namespace

boost::shared_ptr<INotePageSelection> CSelectedAnnotationLayer::CurrentSelection() const
{
    return SetOf(GetSelectionID(m_currentPointerID));
}

// --- The right button ---------------------------------------------------------------------

HRESULT CSelectedAnnotationLayer::OnRButtonDown(POINTER_ID pointer, unsigned flags, PointF point)
{
    if (!m_host)
        return CPageLayer::OnRButtonDown(pointer, flags, point);
    // With no next layer this answers E_NOTIMPL, which the S_OK test near the end reads as "not
    // handled".
    auto passOn = [&]() { return m_nextLayer ? m_nextLayer->OnRButtonDown(pointer, flags, point) : E_NOTIMPL; };
    const CPoint at(LONG(point.X), LONG(point.Y));
    m_rightClickHitTest = true;
    // This has to be set before any menu opens: InvokeRightClickMenu takes no pointer and finds
    // its selection through this field.
    m_currentPointerID = pointer;

    HITTEST hit;
    CAtlArray<ANNOTATION_ID> ids;
    CheckForHitOnSelectedAnnotations(point, hit, pointer, ids, true);
    // The first of three chances for a menu: selected objects under the pointer, then a fully
    // locked selection wherever the click fell, then an unselected object that is selected on the
    // way.
    if (!LeftToTheNextLayer(hit.Bits()) && !ids.IsEmpty()) {
        // A theme's text takes no menu, yet the button is spent.
        if (!HoldsThemeText(m_host->GetSelPtrForAnnotation(ids[0])))
            InvokeRightClickMenu(at);
        return S_OK;
    }
    // This asks about the selections of all users together, while the menu that opens works on the
    // selection of the current pointer.
    boost::shared_ptr<INotePageSelection> everyone = m_host->GetAllUsersSelPtr();
    if (everyone && everyone->IsLockedSelection(kFullyLocked, false)) {
        InvokeRightClickMenu(at);
        return S_OK;
    }

    boost::shared_ptr<INotePageModel> model = m_host->GetNotePageModel();
    HITTEST found;
    CComPtr<IAnnotation4Base> object =
        model ? model->GetForegroundAnnotationByPoint(point, m_host->GetRawZoom(), kRightClickParts, &found, nullptr)
              : CComPtr<IAnnotation4Base>();
    // Empty page under the pointer: the click belongs to the next layer, and its answer is
    // returned as it is.
    if (!object)
        return passOn();
    const ANNOTATION_ID id = PageObjects::IdOf(object.p);
    // An object on its way through a drag keeps the selection it has.
    if (!Contains(m_host->GetIDsOfDraggedAnnotations(), id) && !(everyone && everyone->IsSelected(id))) {
        // The old selection is dropped before the object is added, so the menu speaks for the
        // clicked object and not for what was selected before. An object that any user has
        // selected already does not get here, and its selection stays whole.
        if (boost::shared_ptr<INotePageSelection> own = m_host->GetSelPtr(pointer)) {
            own->UnselectAll(true);
            own->AddSelection(object, -1);
        }
    }

    // The first test ran before the object was selected, so its answer is out of date. The list is
    // emptied and the test repeated against the selection as it is now.
    ids.RemoveAll();
    m_rightClickHitTest = true;
    CheckForHitOnSelectedAnnotations(point, hit, m_currentPointerID, ids, true);
    // Only S_OK from the next layer ends the click here. After any other answer the menu can still
    // open, provided the test found a selected object.
    if (LeftToTheNextLayer(hit.Bits()) && passOn() == S_OK)
        return S_OK;
    if (!ids.IsEmpty() && !HoldsThemeText(m_host->GetSelPtrForAnnotation(ids[0])))
        InvokeRightClickMenu(at);
    // The button counts as handled even when no menu was opened, for instance over a theme's text.
    return S_OK;
}

// --- The context menu ----------------------------------------------------------------------

void CSelectedAnnotationLayer::InvokeRightClickMenu(CPoint point)
{
    // The menu acts for the current pointer: its input stands in for the
    // last mouse input while the menu is open.
    POINTER_ID savedPointer = -1;
    // The -1 values stand for "no last mouse event". If the tool manager leaves the pointer at -1,
    // the step after the menu has nothing to give back and is skipped.
    INPUT_ID savedInput = -1;
    if (pGlobalToolManager) {
        pGlobalToolManager->GetLastMouseEventInfo(savedPointer, savedInput);
        pGlobalToolManager->UpdatePointerInputID(m_currentPointerID, pGlobalToolManager->GetInputID(m_currentPointerID),
                                                 true);
    }
    boost::shared_ptr<INotePageSelection> set = CurrentSelection();
    if (!set || set->GetCount() == 0 || !m_host)
        return;
    CAtlArray<ANNOTATION_ID> ids;
    set->GetSelection(ids);
    if (ids.IsEmpty())
        return;

    // The cloner question comes first, so a selection that is both a cloner and fully locked gets
    // the cloner menu, whose command clears the lock as well.
    if (set->IsClonerSelection()) {
        InvokeInfiniteClonerMenu(point);
    } else if (set->IsLockedSelection(kFullyLocked, false)) {
        InvokeUnlockMenu(point);
    } else {
        // This runs before the settings are filled, because they ask the selection about its table
        // and cells.
        if (CNotePageSelection* selection = Concrete(set))
            selection->EnsureTableSelection();
        tagCONTEXT_MENU_SETTINGS settings;
        FillContextMenuSettings(settings, set);
        if (set->GetCount() == 0)
            m_currentPointerID = -1;
        CComPtr<IAnnotation4Base> first = set->GetAt(0);
        if (!first)
            return;
        // Starting with the "show again" value makes the loop run at least once. Each further 16
        // from the host opens the menu again with the same settings object, which is not filled
        // anew in between.
        HRESULT command = kShowAgain;
        while (command == kShowAgain)
            command = m_host->ShowContextMenu(&settings, point, first->GetAnnotationType(),
                                              GetSelectionID(m_currentPointerID));
        // Only this branch has its command carried out here; the cloner and unlock menus deal with
        // their own answers.
        CarryOutContextCommand(command, settings, point, set);
    }

    // The pointer gives the last mouse input back; a pointer left with
    // another tool hands that input the selection tool, the menu having
    // been about selected objects.
    if (!pGlobalToolManager)
        return;
    if (savedPointer != -1)
        pGlobalToolManager->UpdatePointerInputID(savedPointer, pGlobalToolManager->GetInputID(savedPointer), true);
    if (m_toolManager && m_toolManager->GetCurrentTool(m_currentPointerID) != TOOL_SELECTION) {
        POINTER_ID lastPointer = -1;
        INPUT_ID lastInput = -1;
        pGlobalToolManager->GetLastMouseEventInfo(lastPointer, lastInput);
        pGlobalToolManager->PutToolForInput(pGlobalToolManager->CreateSelectionTool(), lastInput);
    }
}

// Works in layers, and later steps overwrite earlier ones: first the answers of the selection as a
// whole, then those of a table's cells, last the cuts for two writers. A field set after the step
// meant to correct it would lose that correction. A set that is not a CNotePageSelection leaves
// the settings as they came in.
void CSelectedAnnotationLayer::FillContextMenuSettings(tagCONTEXT_MENU_SETTINGS& s,
                                                       boost::shared_ptr<INotePageSelection> const& set)
{
    CNotePageSelection* selection = Concrete(set);
    if (!selection)
        return;
    boost::shared_ptr<INotePageModel> model = m_host->GetNotePageModel();
    IFoliosetDocument* document = DocumentOf(m_host);
    const unsigned count = selection->GetCount();
    const bool one = count == 1;
    const bool media = selection->HasFlashOrVideoAnnotations();

    s.generalEnabled = true;
    s.groupAllowed = selection->CanGroup();
    s.ungroupAllowed = selection->HasGroupedItems();
    s.hasText = selection->HasTextAnnotations();
    s.singleStillPicture = one && IsStillPicture(*selection, 0);
    s.canBringToFront = selection->CanMoveToFront();
    s.canSendToBack = selection->CanMoveToBack();
    // Without a page model the page is taken not to be a theme design page, so the flag then rests
    // on the selection alone.
    s.singlePlainObject = one && !(model && model->IsThemeDesignPage()) && !selection->HasLearningObjectAnns() &&
                          !selection->HasDownloadAnns();
    s.singlePlainObjectWithoutMedia = s.singlePlainObject && !media;
    s.ordinaryContent = count > 0 && !media && !selection->Has3DAnnotation() && !selection->HasMathToolAnnotation() &&
                        !selection->HasTableAnnotation();
    s.flashOnly = selection->IsOnlyFlashAnns();
    s.flashHasHelp = FlashHasHelp();
    s.flashHasAbout = FlashHasAbout();
    s.flashPlaying = FlashPlaying();
    s.flashLooping = FlashLooping();
    s.videoOnly = selection->IsOnlyVideoAnns();
    s.propertiesAvailable = !selection->IsOnlyNoPropertyAnns();
    s.recognizerExists = pInkRecognizer_G != nullptr;
    // The recognizer is a global that may be null, so it is tested before it is asked.
    s.recognitionEnabled = pInkRecognizer_G && pInkRecognizer_G->IsInkRecognitionEnabled();
    s.canRecognize = selection->CanRecognize();
    s.canRecognizeTable = selection->CanRecognizeTable();
    s.editableContent = count > 0 && !media && !selection->HasQuestionPartAnns();
    s.questionsSelected = SelectionContainsQuestionAnnotations();
    s.safeToCopy = selection->IsSafeToCopy();
    s.polygonSelected = selection->IsPolygonShapeSelected(-1);
    s.vertexDisplayAllowed = selection->IsVertexDisplayAllowed();
    s.polygonSelectedAgain = selection->IsPolygonShapeSelected(-1);
    s.shapeDivisionAllowed = one && selection->IsShapeDivisionAllowed();

    s.recognitionCandidates.RemoveAll();
    // The list can hold entries only when all three conditions are met. Otherwise it stays empty,
    // and commands 12 to 15 find no candidate to act on.
    if (s.recognizerExists && s.recognitionEnabled && s.canRecognize) {
        // For several objects no recognition is run while the menu is prepared; a single "***"
        // takes the place of the results. It is still an ordinary entry: command 12 hands that
        // text to DoRecognize.
        if (!one) {
            s.recognitionCandidates.Add(CAtlString(L"***"));
        } else if (CComPtr<IAnnotation4Base> ink = selection->GetAt(0)) {
            // Size is checked before recognition, so large ink gets the entry "!!!" instead of
            // being recognized before the menu can open.
            if (CAnnotationManipulator::IsLargeAnnotationForTextRecognition(ink))
                s.recognitionCandidates.Add(CAtlString(L"!!!"));
            else
                CAnnotationManipulator::DoTextRecognitionOnAnnotation(ink, pInkRecognizer_G, s.recognitionCandidates);
        }
    }

    s.notDualWrite = true;
    s.dualWrite = false;
    s.canDuplicateQuestionParts = selection->CanDuplicateQuestionParts();
    s.canDeleteQuestionParts = selection->CanDeleteQuestionParts();
    ITallixFSManager* responses = document ? document->GetFSTallixManager() : nullptr;
    if (responses && s.questionsSelected) {
        s.responseActionA = responses->IsResponseInstalled();
        s.responseActionB = responses->IsPageInVote(PageId(), CAtlStringA());
    }
    // Stops at the first still picture, since one is enough.
    for (unsigned i = 0; i < count && !s.hasStillPicture; ++i)
        s.hasStillPicture = IsStillPicture(*selection, i);
    // The files are looked at only when there is a still picture, and only until one of them
    // proves compressible. A path must exist before its image is examined.
    if (s.hasStillPicture) {
        ITempFileManager* folder = document ? document->GetTempFileManager() : nullptr;
        for (unsigned i = 0; i < count && !s.pictureCompressible; ++i) {
            const COrvelFilePath path = CCompressImageCommand::GetManagedFilePath(selection->GetAt(i), folder);
            if (PathFileExists(path.GetFilePathString()))
                s.pictureCompressible = CCompressImageCommand::ImageIsCompressible(path);
        }
    }
    boost::shared_ptr<IDocumentUIState> view = document ? document->GetDocUIState() : nullptr;
    // A transparent background or dual page mode switches off the 3D and disguise fields below,
    // whatever is selected. Without a view only the dual page mode counts.
    const bool flat = (view && view->IsTransparentBackground()) || m_host->IsInDualPageMode();
    s.only3D = !flat && selection->IsOnly3DAnns();
    s.onlyAnimatable3D = !flat && selection->IsOnlyAnimatable3DAnn();
    s.disguised = !flat && selection->IsDisguisedSelection();

    // A table's own state comes last and speaks for its cells' Flash content.
    tagCONTEXT_MENU_TABLESHOW_SETTINGS shade = CONTEXT_MENU_NO_TABLE;
    // The state starts as "no table", and the block for tables below is entered only if the query
    // changes it.
    selection->QueryTableShowState(shade);
    s.tableShadeState = shade;
    s.sameHeightAllowed = false;
    s.sameWidthAllowed = false;
    if (shade != CONTEXT_MENU_NO_TABLE) {
        // The cells answer for the three Flash fields in their order.
        bool flash = false, playing = false, looping = false;
        const bool answered = selection->QuerySelectedCellsFlashContentState(flash, playing, looping);
        // For a table the Flash fields filled earlier are replaced by what its selected cells
        // report. If the cells give no answer, the table does not count as Flash only.
        s.flashOnly = answered && flash;
        s.flashPlaying = playing;
        s.flashLooping = looping;
        s.videoOnly = false;
        bool height = false, width = false;
        // Equal height and width were set to false above and are taken over only from a successful
        // query, so a table that cannot answer offers neither.
        if (selection->QueryTableAdjustableState(height, width)) {
            s.sameHeightAllowed = height;
            s.sameWidthAllowed = width;
        }
    }
    s.canBecomeGraphOrTable = selection->CanRecognizeContent2GraphTable();

    // With two writers the board is split: only what both may use stays on.
    if (m_host->IsInDualWriteMode()) {
        s.safeToCopy = selection->IsSafeToCopy();
        // The list names the fields that are cleared; a field left out keeps its value, as
        // canRecognize, questionsSelected and the table fields do. A new field that must be off
        // with two writers has to be added here. The array holds uint8_t pointers, so such a field
        // must have that type.
        uint8_t* cleared[] = {&s.generalEnabled, &s.groupAllowed, &s.ungroupAllowed, &s.hasText,
                              &s.singleStillPicture, &s.canBringToFront, &s.canSendToBack, &s.singlePlainObject,
                              &s.singlePlainObjectWithoutMedia, &s.ordinaryContent, &s.flashOnly, &s.flashHasHelp,
                              &s.flashHasAbout, &s.flashPlaying, &s.flashLooping, &s.videoOnly,
                              &s.propertiesAvailable, &s.editableContent, &s.hasStillPicture};
        for (uint8_t* field : cleared)
            *field = false;
        s.notDualWrite = false;
        s.dualWrite = true;
    }
}

// --- Commands the host answers ----------------------------------------------------------------

void CSelectedAnnotationLayer::PutLockValue(LONG value, POINTER_ID propertyPointer)
{
    // The objects come from the current pointer's selection. The propertyPointer argument does not
    // choose them; it is only handed on with the property.
    boost::shared_ptr<INotePageSelection> set = CurrentSelection();
    CNotePageSelection* selection = Concrete(set);
    // Nothing to change, so no undo step either. Objects that differ all
    // take the value, also when another selected object has it already.
    if (!selection || AllHaveLockValue(*selection, value))
        return;
    CAtlArray<ANNOTATION_ID> ids;
    selection->GetSelection(ids);
    // The record must exist before the lock is written. It is made only after the test above, so a
    // command that changes nothing leaves no empty step in the history.
    CAutoUndoCommand undo(DocumentOf(m_host), kUndoLocking, ids, m_currentPointerID, 0);
    selection->DoPutSelectedItemsProperty(CLongProp(kLock, value), propertyPointer);
}

// Runs the command number from the context menu. The candidate numbers are dealt with first, the
// rest go through the switch. Most cases that change objects use the small helpers below to wrap
// the work in an undo record; the others call a method directly, and no record is opened for them
// here.
void CSelectedAnnotationLayer::CarryOutContextCommand(HRESULT command, tagCONTEXT_MENU_SETTINGS& settings,
                                                      CPoint /*point*/,
                                                      boost::shared_ptr<INotePageSelection> const& set)
{
    CNotePageSelection* selection = Concrete(set);
    // Zero means that the host has done the work. HRESULT is signed and failure codes are
    // negative, so the same test drops a failed menu call.
    if (command <= 0 || !selection)
        return;
    CAtlArray<ANNOTATION_ID> ids;
    // The ids are read once, before any work, so the record names the objects that were selected
    // when the command was given, even if the command then groups or deletes them.
    selection->GetSelection(ids);
    IFoliosetDocument* document = DocumentOf(m_host);
    const POINTER_ID pointer = m_currentPointerID;
    // The record is created before the work and lives until the work has returned. The lambdas
    // capture by reference, which holds because they are called before this method ends.
    auto recorded = [&](tagUNDOREDOTYPE type, POINTER_ID owner, const boost::function<void()>& work) {
        CAutoUndoCommand undo(document, type, ids, owner, 0);
        work();
    };
    auto undoable = [&](tagUNDOREDOTYPE type, const boost::function<void()>& work) { recorded(type, pointer, work); };
    // The controller aligns for every pointer at once, so its moves are
    // recorded only in a record of all pointers.
    auto align = [&](const boost::function<void()>& work) { recorded(kUndoAlign, POINTER_ID(-1), work); };
    // The order matters: PutLockValue looks up the current selection itself, so unselecting first
    // would leave it nothing to lock. The selection is dropped even when every object had the
    // value already.
    auto lock = [&](LONG value) {
        PutLockValue(value, pointer);
        selection->UnselectAll(true);
    };

    if (command >= kFirstCandidate && command <= kLastCandidate) {
        // Only a number that names one of the offered candidates is acted on.
        const size_t candidate = size_t(command - kFirstCandidate);
        // With two candidates offered, command 13 gives index 1 and is recognized, while 14 gives
        // index 2 and is ignored.
        if (candidate < settings.recognitionCandidates.GetCount())
            DoRecognize(0, settings.recognitionCandidates[candidate]);
        return;
    }
    switch (command) {
    case 1: lock(kLockedInPlace); break;
    case 2: lock(0); break;
    case 3: lock(28); break;
    case 4: lock(20); break;
    case 6: ModifyImageBackgroundTransparency(); break;
    case 7: undoable(kUndoGroup, [&] { selection->DoGroup(); }); break;
    case 8: undoable(kUndoUngroup, [&] { selection->DoUngroup(); }); break;
    case 9: undoable(kUndoClone, [&] { selection->DoClone(WorkingFolderOf(m_host)); }); break;
    case 10: MirrorSelectedItems(PROPERTYID(50)); break;
    case 11: MirrorSelectedItems(PROPERTYID(51)); break;
    case 17: undoable(kUndoOrder, [&] { selection->DoMoveToFront(); }); break;
    case 18: undoable(kUndoOrder, [&] { selection->DoMoveToBack(); }); break;
    case 19: undoable(kUndoOrder, [&] { selection->DoMoveBackward(); }); break;
    case 20: undoable(kUndoOrder, [&] { selection->DoMoveForward(); }); break;
    case 21: InvokePropertyDlg(); break;
    case 22: OnCheckSpelling(); break;
    case 23:
        // A theme's text is removed outside the undo history.
        if (selection->HasThemeTextAnnotation())
            selection->DoDelete();
        else
            undoable(kUndoDelete, [&] { selection->DoDelete(); });
        break;
    case 24: DoRecognize(); break;
    case 25: DoShapeRecognition(); break;
    case 28:
        if (m_host->IsInDualWriteMode())
            UnselectAllSelections(-1);
        break;
    case 29:
    case 34: DoFlashPlay(); break;
    case 30: OnHyperlink(); break;
    case 31: OnSound(); break;
    case 32: ShowFlashHelp(); break;
    case 35: DoFlashRewind(); break;
    case 36: DoFlashStepForward(); break;
    case 37: DoFlashStepBack(); break;
    case 38: DoFlashLoop(); break;
    case 39: DoInfiniteClone(); break;
    case 42: SelectQuestionParts(selection); break;
    case 43:
        // The conversion is done only while there is a page controller, and without one the
        // command has no effect.
        if (Editing())
            selection->DoConvertToQuestionChoice();
        break;
    case 44: align([&] { selection->DoVerticalAlignLeft(); }); break;
    case 45: align([&] { selection->DoVerticalAlignRight(); }); break;
    case 46: align([&] { selection->DoVerticalAlignCenter(); }); break;
    case 47: align([&] { selection->DoHorizontalAlignTop(); }); break;
    case 48: align([&] { selection->DoHorizontalAlignCenter(); }); break;
    case 49: align([&] { selection->DoHorizontalAlignBottom(); }); break;
    case 50: align([&] { selection->DoHorizontalDistribution(); }); break;
    case 51: align([&] { selection->DoVerticalDistribution(); }); break;
    case 52:
    case 53:
    case 54: {
        // The three cell commands share one undo type and, like the align commands, a record of
        // all pointers. The inner test then picks height, width or both.
        CAutoUndoCommand undo(document, kUndoAdjustCells, ids, POINTER_ID(-1), 0);
        if (command == 52)
            selection->MakeAllCellsSameHeight();
        else if (command == 53)
            selection->MakeAllCellsSameWidth();
        else
            selection->MakeAllCellsSameSize();
        break;
    }
    case 55: selection->SetTableShow(true); break;
    case 56: selection->SetTableShow(false); break;
    case 57: DoTableRecognition(); break;
    case 58: DoGraphTableContentRecognition(); break;
    case 59: {
        // The flag is captured by reference to carry the result out of the recorded work. The
        // dialog is shown only after the record's scope has ended, so the record does not stay
        // open while the user reads it.
        bool recognized = true;
        undoable(kUndoMath, [&] { recognized = SUCCEEDED(selection->RecognizeMathInk(true)); });
        if (!recognized)
            m_host->ShowUnableToRecognizeInkDialog();
        break;
    }
    // The action number is the command less 59: 60 becomes 1 and 64 becomes 5.
    case 60: case 61: case 62: case 63: case 64: selection->PerformMathAction(int(command - 59)); break;
    case 65: undoable(kUndoGraph, [&] { selection->DoGenerateGraph(); }); break;
    case 66: undoable(kUndoTable, [&] { selection->DoGenerateTable(); }); break;
    case 67: undoable(kUndoDisconnect, [&] { selection->DoDisconnect(); }); break;
    case 68: undoable(kUndoConnect, [&] { selection->DoConnect(); }); break;
    case 69: DoToggleInteriorAngleDisplay(); break;
    case 70: DoToggleSideLengthsDisplay(); break;
    case 71: OnShapeDivision(); break;
    case 72: case 73: case 74: case 75:
        // Command 72 is axis 0 and 75 is axis 3, so these four commands have to stay in the order
        // of the Axis values.
        undoable(kUndoReflect,
                 [&] { selection->DoReflectShape(INotePageSelection::Axis(int32_t(command - 72))); });
        break;
    case 76: DoToggleVertexDisplay(); break;
    case 77: DoToggleVertexPointDisplay(); break;
    case 78: ModifyCompressImage(); break;
    case 84:
    case 85:
    case 86: ChangeDisguise(command, settings, selection); break;
    case 87: selection->DoPlayPauseAnimation(); break;
    case 88: selection->DoResetAnimation(); break;
    case 89: selection->DoDeveloperAction(CAtlString(L"chrome")); break;
    // Numbers without a case, such as 5 or 33, do nothing.
    default: break;
    }
}

// Replaces the selection with the question on the page: the question object, its parts and the
// Flash panel, each added for the current pointer.
void CSelectedAnnotationLayer::SelectQuestionParts(CNotePageSelection* selection)
{
    CNotePageModel* model = dynamic_cast<CNotePageModel*>(m_host->GetNotePageModel().get());
    CNotePageController* controller = Editing();
    // This return comes before anything is unselected, so the user keeps the old selection when
    // the page cannot be edited.
    if (!model || !controller)
        return;
    CComPtr<IFlashPanel> panel;
    CComPtr<IAnnotation4Base> question;
    CAnnotationArray parts;
    // The parts are fetched before the old selection is dropped.
    model->GetQuestionParts(panel, question, parts);
    selection->UnselectAll(true);
    auto add = [&](IAnnotation4Base* object) {
        // The question or the panel may be null; such an entry is skipped and the others are still
        // selected.
        if (!object)
            return;
        AddSelection(object, m_currentPointerID);
        // The set can be looked up only after the object has been added. The entry is written anew
        // for each object, so the set of the last one added is what remains for the pointer.
        m_selectionIdByPointer[m_currentPointerID] = controller->FindSelectionSetID(PageObjects::IdOf(object));
    };
    add(question);
    for (size_t i = 0; i < parts.GetCount(); ++i)
        add(parts[i]);
    add(PageObjects::Query<IAnnotation4Base>(panel, UUID_IAnnotation4Base));
}

// Command 84 switches the disguise on or off, while 85 and 86 change an existing one, passing true
// for 85 and false for 86. None of them opens an undo record here.
void CSelectedAnnotationLayer::ChangeDisguise(HRESULT command, tagCONTEXT_MENU_SETTINGS& settings,
                                              CNotePageSelection* selection)
{
    if (command == 84) {
        // The new state is the opposite of what the selection reports now, not of the value in the
        // settings, which may date from when the menu was filled. The settings are then brought
        // into line.
        const bool disguise = !selection->IsDisguisedSelection();
        selection->DoAnnotationDisguise(disguise);
        settings.disguised = disguise;
    } else {
        selection->DoAnnotationChangeDisguise(command == 85, false);
    }
    CFoliosetNotifier* notifier = Notifier();
    // By now the disguise has been changed; without a notifier only the screen and thumbnail
    // updates are left out.
    if (!notifier)
        return;
    notifier->RefreshScreen(PageId(), CRect(0, 0, 800, 6000));
    // Only showing or hiding a disguise changes the page's thumbnail.
    if (command == 84)
        notifier->InvalidateThumbnail(PageId());
}

// --- The menus of locked selections and of infinite cloners -------------------------------------

void CSelectedAnnotationLayer::InvokeUnlockMenu(CPoint point)
{
    boost::shared_ptr<INotePageSelection> set = CurrentSelection();
    // The host is tested here as well, so the method does not rely on its caller for that.
    if (!set || !m_host)
        return;
    const HRESULT command = m_host->ShowUnlockMenu(point, set->IsTableSelection());
    // The command number less one is the index: 1 takes the lock off with 0, 2 gives
    // kLockedInPlace and 5 gives kFullyLocked. The order has to match the numbers the host's menu
    // returns.
    static const LONG values[] = {0, kLockedInPlace, 28, 20, kFullyLocked};
    // The range test keeps the index inside the table, and a closed menu or a failure changes
    // nothing. Choosing the value that all objects already have ends in PutLockValue without an
    // undo step.
    if (command >= 1 && command <= 5)
        PutLockValue(values[command - 1], POINTER_ID(-1));
}

HRESULT CSelectedAnnotationLayer::InvokeInfiniteClonerMenu(CPoint point)
{
    if (!m_host)
        return S_OK;
    const HRESULT command = m_host->ShowClonerMenu(point);
    // Only command 1 is carried out here. Any other answer goes back to the caller unchanged, and
    // InvokeRightClickMenu does not look at it.
    if (command != 1)
        return command;
    // Turning the cloner off frees the object as well.
    CNotePageSelection* selection = Concrete(CurrentSelection());
    if (!selection)
        return S_OK;
    // Both properties are written in a single call inside one record, so one undo brings back the
    // cloner and its lock together.
    CAutoUndoCommand undo(DocumentOf(m_host), kUndoPropertyChanges, m_currentPointerID, 0);
    CBoolProp cloner(kCloner, false);
    CLongProp lock(kLock, 0);
    // The array holds pointers to the two local properties and does not own them, so they must
    // outlive the call that reads them.
    CAtlArray<CAnnProp*> values;
    values.Add(&cloner);
    values.Add(&lock);
    return selection->DoPutSelectedItemsProperties(values, m_currentPointerID);
}
