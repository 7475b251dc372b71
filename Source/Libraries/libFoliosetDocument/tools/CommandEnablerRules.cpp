// The flags of the selection and the page, the full update that turns them
// into command states, and the rules of single commands.
#include "CommandEnabler.h"

#include "AnnProp.h"
#include "FontInfoProp.h"
#include "GroupHelper.h"
#include "IDocumentUIState.h"
#include "IFoliosetDocument.h"
#include "IGroupListModel.h"
#include "IGroupModel.h"
#include "INotePageModel.h"
#include "INotePageSelection.h"
#include "IPageListModel.h"
#include "IToolManager.h"
#include "UndoRedoManager.h"
#include "annotationhelper.h"

namespace {

// Also the start value of each colour read, so a property that the call does not fill in still
// reads as no colour.
const ULONG kNoColor = 0xFFFFFFFEu;

// Lock masks and values of property 5.
const int kLockMoveMask = 16;
// Has two uses: the lock value that command 46 stands for, and the mask with which
// UpdateInfiniteClonerMenu tests the selection. In bits it is 16 + 8 + 4 + 2, so it includes
// kLockMoveMask.
const int kLockInPlace = 30;
// 62 is kLockInPlace plus 32. It is the value behind command 53 and the mask of the clone test.
const int kLockCloneMask = 62;

const ANNOTATION_TYPE kTextType = ANNOTATION_TYPE(1);
const ANNOTATION_TYPE kImageType = ANNOTATION_TYPE(6);

bool HasType(const CAtlArray<ANNOTATION_TYPE>& types, ANNOTATION_TYPE type)
{
    for (size_t i = 0; i < types.GetCount(); ++i)
        if (types[i] == type)
            return true;
    return false;
}

bool IsTextType(ANNOTATION_TYPE type)
{
    return type == kTextType || CAnnotationManipulator::IsTeacherEditableDecoratedTextAnnotation(type);
}

// Looser than SUCCEEDED: any failure other than E_NOTIMPL still counts as a property the selection
// supports.
bool IsSupported(HRESULT result)
{
    return result != E_NOTIMPL;
}

} // namespace

// --- Helpers ------------------------------------------------------------------------

bool CCommandEnabler::IsThemeDesignPage()
{
    return m_currentPageModel && m_currentPageModel->IsThemeDesignPage();
}

int CCommandEnabler::GlobalZoomRatio()
{
    boost::shared_ptr<IDocumentUIState> state = m_document ? m_document->GetDocUIState() : nullptr;
    // 0 stands for no UI state. It equals no preset, so no zoom entry is marked, and both zoom
    // directions stay enabled.
    return state ? state->GetGlobalZoomRatio() : 0;
}

TOOL CCommandEnabler::CurrentTool()
{
    // Without a tool manager the answer is tool 0, for which both EnableTransparency and
    // EnableLinePropertiesMenu say disabled.
    return m_toolManager ? m_toolManager->GetCurrentTool() : TOOL(0);
}

// Runs the query only when there is a selection, so the lambdas below need no null test. The
// template's body is visible only in this file, so the rules built on it have to stay here.
template <class Query>
ENABLETYPE CCommandEnabler::FromSelection(Query query)
{
    if (!m_currentSelection)
        return ENABLE_DISABLED;
    return GetEnabled(query(*m_currentSelection));
}

// Fills the property from the selection when one is present and otherwise from the current tool.
// E_NOTIMPL also stands for a missing source. The choice rests on m_selectionPresent, so the
// selection flags have to be up to date before this is called.
HRESULT CCommandEnabler::CheckProperty(CAnnProp* property)
{
    if (m_selectionPresent)
        return m_currentSelection ? m_currentSelection->GetSelectedItemsProperty(property) : E_NOTIMPL;
    return m_toolManager ? m_toolManager->GetCurrentToolProperty(property) : E_NOTIMPL;
}

// --- The selection flags ---------------------------------------------------------------

void CCommandEnabler::ResetSelectionDependentStates()
{
    // Must cover each flag that RecalculateSelectionStates sets; one left out would carry the last
    // selection's value over into the state without a selection.
    m_selectionPresent = false;
    m_transparencyAvailable = false;
    m_copyAllowed = false;
    m_cutAllowed = false;
    m_deleteAllowed = false;
    m_editTextAllowed = false;
    m_groupAllowed = false;
    m_ungroupAllowed = false;
    m_flipAllowed = false;
    m_shapeRecognitionAllowed = false;
    m_cloneAllowed = false;
    m_imageCommandAllowed = false;
    m_linePropertiesAvailable = false;
    m_propertiesAllowed = false;
    m_lineColorKnown = false;
    m_fillColorKnown = false;
    m_lockStateKnown = false;
    // These two go back to true, unlike the other flags: the commands they feed (40, 41 and 73)
    // stay available with nothing selected, unless RecalculatePageStates withdraws them for a
    // theme design page.
    m_linkAllowed = true;
    m_plainSingleSelection = true;
    m_lineColor = kNoColor;
    m_fillColor = kNoColor;
    m_lockValue = 0;
}

void CCommandEnabler::RecalculateSelectionStates(const boost::shared_ptr<INotePageSelection>& selection)
{
    // A table selection goes on even when GetCount() is 0. It then counts as a selection, while
    // the tests on count further down keep properties, cloning and grouping off.
    if (!selection || (selection->GetCount() == 0 && !selection->IsTableSelection())) {
        ResetSelectionDependentStates();
        // Sent without comparing old and new flags. The map itself changes only in
        // UpdateCommandState, which the event handlers call after this method.
        NotifyCommandStateChange(true);
        return;
    }
    INotePageSelection& s = *selection;
    m_selectionPresent = true;
    // Taken once, because most flags below depend on it: a locked selection loses delete, copy,
    // flip, properties, transparency and the colours.
    const bool unlocked = !s.IsLockedSelection(kLockMoveMask, false);
    const bool deleteParts = s.CanDeleteQuestionParts();
    const bool duplicateParts = s.CanDuplicateQuestionParts();
    CAtlArray<ANNOTATION_TYPE> types;
    s.GetSelectedAnnotationTypes(types);
    const unsigned count = s.GetCount();
    const bool flashOrVideo = s.HasFlashOrVideoAnnotations();
    const bool learningObject = s.HasLearningObjectAnns();
    const bool download = s.HasDownloadAnns();
    const bool mathTool = s.HasMathToolAnnotation();
    const bool threeD = s.Has3DAnnotation();

    if (count > 1) {
        m_linkAllowed = false;
        m_plainSingleSelection = false;
        // Only a selection of several objects is asked whether it can be grouped; the else branch
        // sets the flag to false for one object or none.
        m_groupAllowed = s.CanGroup();
        m_ungroupAllowed = s.CanUngroup();
    } else {
        if (!unlocked) {
            m_linkAllowed = false;
            m_plainSingleSelection = false;
        } else {
            // A single unlocked video on an ordinary page, outside text editing, gives plain =
            // true. It can be linked, so m_linkAllowed is true, but m_plainSingleSelection becomes
            // false because of flashOrVideo.
            const bool plain = !m_textEditingOpen && !IsThemeDesignPage() && !learningObject && !download;
            m_linkAllowed = plain;
            m_plainSingleSelection = plain && !flashOrVideo;
        }
        m_groupAllowed = false;
        // One object may itself be a group, so ungrouping is still asked for a count of 1. A count
        // of 0, a table selection, gets false.
        m_ungroupAllowed = count == 1 ? s.CanUngroup() : false;
    }

    // Only a probe: the flag needs the read to succeed and the value is not used. For a locked
    // selection the read is skipped.
    CLongProp transparency(4);
    m_transparencyAvailable = unlocked && SUCCEEDED(s.GetSelectedItemsProperty(&transparency));
    m_editTextAllowed = types.GetCount() == 1 && IsTextType(types[0]) && deleteParts;

    bool copy = unlocked && duplicateParts;
    m_deleteAllowed = unlocked && deleteParts;
    // On a theme design page, a selection that contains text can be neither copied nor cut, and
    // the same test below stops cloning. Deleting is not affected.
    if (HasType(types, kTextType) && IsThemeDesignPage())
        copy = false;
    m_copyAllowed = copy;
    m_cutAllowed = copy;

    m_flipAllowed = unlocked && !flashOrVideo && !mathTool && !threeD;
    m_shapeRecognitionAllowed = s.CanRecognize();
    m_propertiesAllowed = count > 0 && !s.IsOnlyNoPropertyAnns() && unlocked;
    // Asks with mask 62, not with the 16 behind unlocked, so one selection may pass one test and
    // fail the other.
    m_cloneAllowed = count > 0 && !s.IsLockedSelection(kLockCloneMask, false) && duplicateParts;
    if (HasType(types, kTextType) && IsThemeDesignPage())
        m_cloneAllowed = false;

    if (unlocked) {
        // A failed read leaves the flag false.
        CBoolProp imageFlag(36, false);
        s.GetSelectedItemsProperty(&imageFlag);
        m_imageCommandAllowed = types.GetCount() == 1 && types[0] == kImageType && !imageFlag.m_value;
        // The start values do not matter; the flag asks only whether one of the four properties is
        // supported. If 21, 19 and 20 answer E_NOTIMPL but 3 does not, the flag is true. The reads
        // stop at the first supported property, so the objects must not be used for their values
        // afterwards.
        CDashStyleProp dash(21, eSDDashStyle(5));
        CLineCapProp start(19, eSDLineCap(255));
        CLineCapProp end(20, eSDLineCap(255));
        CLongProp line(3);
        m_linePropertiesAvailable = IsSupported(s.GetSelectedItemsProperty(&dash)) ||
                                    IsSupported(s.GetSelectedItemsProperty(&start)) ||
                                    IsSupported(s.GetSelectedItemsProperty(&end)) ||
                                    IsSupported(s.GetSelectedItemsProperty(&line));
        ReadSelectionColours(s);
    } else {
        // Written out because these members may still hold the values of the selection before; the
        // transition from one selection to another does not pass through the reset.
        m_imageCommandAllowed = false;
        m_linePropertiesAvailable = false;
        m_lineColorKnown = false;
        m_fillColorKnown = false;
        m_lineColor = kNoColor;
        m_fillColor = kNoColor;
    }
    // Outside the lock test on purpose: a locked selection must still show which lock is in force,
    // and its lock commands must stay usable so that the lock can be changed.
    ReadLockState(s);
    NotifyCommandStateChange(true);
}

void CCommandEnabler::ReadSelectionColours(INotePageSelection& selection)
{
    CColorProp line(1, kNoColor);
    // Success and value are kept apart: the flag says whether the colour could be read, and the
    // value is copied in either case, starting from kNoColor.
    m_lineColorKnown = SUCCEEDED(selection.GetSelectedItemsProperty(&line));
    m_lineColor = line.m_value;
    CColorProp fill(2, kNoColor);
    m_fillColorKnown = SUCCEEDED(selection.GetSelectedItemsProperty(&fill));
    m_fillColor = fill.m_value;
}

// An infinite cloner keeps the last known lock value but shows none.
void CCommandEnabler::ReadLockState(INotePageSelection& selection)
{
    if (selection.IsClonerSelection()) {
        m_lockStateKnown = false;
        return;
    }
    CLongProp lock(5, 0);
    // After a failed read m_lockValue keeps its old content, but the cleared flag stops
    // EnableLocking from using it, and the five lock commands are disabled.
    if (SUCCEEDED(selection.GetSelectedItemsProperty(&lock))) {
        m_lockValue = static_cast<uint32_t>(lock.m_value);
        m_lockStateKnown = true;
    } else {
        m_lockStateKnown = false;
    }
}

// --- The page flags ----------------------------------------------------------------------

void CCommandEnabler::RecalculatePageStates(const boost::shared_ptr<INotePageModel>& page)
{
    if (!page)
        return;
    INotePageModel& m = *page;
    m_votingClosed = false;
    const unsigned objects = m.GetForegroundAnnotationCount();
    m_pageHasObjects = objects != 0;
    m_pageHasLockedObjects = m_locksOnShownPage.HasLocked(page);

    IFoliosetDocument* document = m_document.get();
    // Without a document the index is the largest 32-bit value, which the last-page test below
    // relies on.
    const unsigned index = document ? CGroupHelper::GetPageDisplayIndex(document, tagGROUPID(), m.GetUniquePageID())
                                    : 0xFFFFFFFFu;
    boost::shared_ptr<IGroupListModel> groups = document ? document->GetGroupListModel() : nullptr;
    boost::shared_ptr<IGroupModel> all = groups ? groups->GetAllGroups() : nullptr;
    const unsigned pages = all ? all->GetNumberOfPages() : 0;

    const bool design = m.IsThemeDesignPage();
    // Finds the last page: with 5 pages that is index 4. On it the next-page command needs a page
    // that is not empty, while on earlier pages it needs only an ordinary page. Without a document
    // 0xFFFFFFFF + 1 wraps to 0 and equals the page count of 0, so the page is treated as the last
    // one.
    if (index + 1 == pages)
        m_nextPageAllowed = !m.IsEmpty(true, false, true) && !design;
    else
        m_nextPageAllowed = !design;
    m_previousPageAllowed = index != 0 && !design;
    m_deletePageAllowed = !design;
    m_addPageAllowed = !design;
    m_notThemeDesignPage = !design;
    // This step only withdraws the two flags and never grants them. They come back when the
    // selection is recalculated, which is why OnCurrentPageChanged does that first on each switch.
    if (design) {
        m_linkAllowed = false;
        m_plainSingleSelection = false;
    }
    // Asks IsEmpty with other arguments than the last-page test, so commands 10 and 7 may judge
    // the same page differently.
    m_pageClearable = !m.IsEmpty(false, false, true);
    m_pageHasInk = m.IsInked() && !design;
    // Stays true from the first page read onwards, which keeps command 74 enabled.
    m_pageKnown = true;
    NotifyCommandStateChange(true);
}

void CCommandEnabler::UpdatePageStates(const boost::shared_ptr<INotePageModel>& page)
{
    // Flags first: the full update copies them into the map and does not recompute them.
    RecalculatePageStates(page);
    UpdateCommandState();
}

// --- The full update ------------------------------------------------------------------------

void CCommandEnabler::UpdateCommandState()
{
    const bool design = IsThemeDesignPage();
    // Gathers the results of all three steps, so that a full update sends at most one notification
    // however many states differ.
    bool changed = false;
    UpdateSelectionCommands(changed);
    UpdateFileCommands(changed, design);
    UpdateQueriedCommands(changed);
    // Called on its own line and not inside the || below, which would skip it whenever a state had
    // changed. The new tool would then go unrecorded and be reported again by the next update.
    const bool toolChanged = UpdateSelectionState();
    NotifyCommandStateChange(changed || toolChanged);
}

void CCommandEnabler::UpdateSelectionCommands(bool& changed)
{
    // Each pair copies one flag to one command, in no particular order. A command must not be
    // listed twice: with differing flags the later pair would win, and both writes would count as
    // changes on every update, so the observer would be told each time.
    const std::pair<FSK_COMMAND, bool> flags[] = {
        {109, m_viewSwitchState},        {110, m_viewSwitchState},     {111, m_viewSwitchState},
        {112, m_viewSwitchState},        {2, m_copyAllowed},           {3, m_cloneAllowed},
        {1, m_cutAllowed},               {4, m_deleteAllowed},         {40, m_linkAllowed},
        {41, m_plainSingleSelection},    {6, m_shapeRecognitionAllowed}, {5, m_pageHasObjects},
        {59, m_selectionPresent},        {52, m_pageHasLockedObjects}, {7, m_nextPageAllowed},
        {8, m_previousPageAllowed},      {14, m_imageCommandAllowed},  {25, m_propertiesAllowed},
        {10, m_pageClearable},           {106, m_pageHasInk},          {12, m_deletePageAllowed},
        {35, m_groupAllowed},            {36, m_ungroupAllowed},       {30, m_editTextAllowed},
        {63, m_voteResultsExist},        {65, m_votingOpen},           {64, m_votingClosed},
        {68, false},                     {66, false},                  {67, false},
        {71, m_addPageAllowed},          {72, m_notThemeDesignPage},   {73, m_plainSingleSelection},
        {74, m_pageKnown},               {50, m_flipAllowed},          {51, m_flipAllowed}};
    // |= evaluates its right side each time. With || the loop would stop storing states after the
    // first change.
    for (const std::pair<FSK_COMMAND, bool>& flag : flags)
        changed |= SetCommandState(flag.first, GetEnabled(flag.second));
}

// Saving needs the permission and an ordinary page; the rest of the file
// group only an ordinary page.
void CCommandEnabler::UpdateFileCommands(bool& changed, bool themeDesignPage)
{
    const ENABLETYPE save = GetEnabled(m_saveEnabled && !themeDesignPage);
    changed |= SetCommandState(75, save);
    changed |= SetCommandState(76, save);
    changed |= SetCommandState(77, save);
    const ENABLETYPE file = GetEnabled(!themeDesignPage);
    // The gaps are deliberate for a range loop to respect: 92 to 97 get their states from
    // selection queries in UpdateQueriedCommands, and 79 is not written by the full update.
    const FSK_COMMAND fileCommands[] = {78, 80, 81, 82, 83, 84, 85, 86, 87, 88, 89, 90, 91, 98, 99, 100};
    for (FSK_COMMAND command : fileCommands)
        changed |= SetCommandState(command, file);
}

void CCommandEnabler::UpdateQueriedCommands(bool& changed)
{
    changed |= SetCommandState(108, ENABLE_ENABLED);
    changed |= SetCommandState(37, CheckEnableInteriorAngleDisplay());
    changed |= SetCommandState(38, CheckEnableSideLengthDisplay());
    changed |= SetCommandState(42, ENABLE_DISABLED);
    changed |= SetCommandState(43, EnableZoomIn());
    changed |= SetCommandState(44, EnableZoomOut());
    changed |= SetCommandState(39, EnableTransparency());
    changed |= SetCommandState(31, EnableLinePropertiesMenu());
    changed |= SetCommandState(45, EnableScreenCurtain());
    changed |= SetCommandState(54, GetUndoState());
    changed |= SetCommandState(55, GetRedoState());
    changed |= SetCommandState(60, UpdateInfiniteClonerMenu());
    changed |= SetCommandState(24, EnableShowAllLinks());
    changed |= SetCommandState(92, CanRecognizeTable());
    changed |= SetCommandState(93, CanRecognizeMathInk());
    changed |= SetCommandState(94, CanGenerateTable());
    changed |= SetCommandState(95, CanGenerateGraph());
    changed |= SetCommandState(96, CanConnect());
    changed |= SetCommandState(97, CanDisconnect());
    changed |= SetCommandState(26, CheckCanMoveToFront());
    changed |= SetCommandState(27, CheckCanMoveToBack());
    changed |= SetCommandState(28, CheckCanMoveForward());
    changed |= SetCommandState(29, CheckCanMoveBackward());

    // The order ties presets to commands 15 to 23, so an inserted value would shift the ones after
    // it. Index 4 is preset 100 and command 19: at a ratio of 100, command 19 becomes
    // ENABLE_RADIOCHECK and the other eight ENABLE_ENABLED.
    const int zoomPresets[] = {-2, -1, 50, 75, 100, 125, 150, 200, 300};
    for (FSK_COMMAND i = 0; i < 9; ++i)
        changed |= SetCommandState(15 + i, CheckZoom(zoomPresets[i]));

    changed |= SetCommandState(34, UpdateFontFormatMenu(34));
    changed |= SetCommandState(32, UpdateFontFormatMenu(32));
    changed |= SetCommandState(33, UpdateFontFormatMenu(33));

    // These five act as one radio group over m_lockValue. A value of 28 marks command 48 and
    // leaves the other four enabled; a value that is not among the five marks none of them.
    changed |= SetCommandState(46, EnableLocking(kLockInPlace));
    changed |= SetCommandState(47, EnableLocking(0));
    changed |= SetCommandState(48, EnableLocking(28));
    changed |= SetCommandState(49, EnableLocking(20));
    changed |= SetCommandState(53, EnableLocking(kLockCloneMask));

    for (FSK_COMMAND command = 56; command <= 58; ++command)
        changed |= SetCommandState(command, UpdateSpellingMenu(command));
    // Actions 1 to 5 become commands 101 to 105. Command 100 itself belongs to the file group, so
    // the actions must not start at 0.
    for (int action = 1; action <= 5; ++action)
        changed |= SetCommandState(100 + action, CanDoMathAction(action));

    changed |= SetCommandState(70, CheckEnableQuizPrint(11));
    changed |= SetCommandState(69, CheckEnableQuizPrint(10));
    changed |= SetCommandState(107, ENABLE_DISABLED);
    changed |= SetCommandState(61, ENABLE_ENABLED);
    changed |= SetCommandState(62, ENABLE_DISABLED);
    changed |= SetCommandState(113, CanDoDeveloperAction(CAtlString(L"chrome")));
}

bool CCommandEnabler::UpdateSelectionState()
{
    const TOOL current = CurrentTool();
    // A new tool is reported even when no stored state differs, so that the observer can follow
    // it. The remembered tool starts as 0, so a first update with tool 0 reports no change.
    if (current == m_lastCurrentTool)
        return false;
    m_lastCurrentTool = current;
    return true;
}

// --- Rules of single commands ----------------------------------------------------------------

ENABLETYPE CCommandEnabler::EnableTransparency()
{
    // A selection decides alone and the tool is not asked. With tool 3 in hand and an unlocked
    // object whose property 4 can be read, the command is enabled; once nothing is selected, tool
    // 3 disables it.
    if (m_selectionPresent)
        return GetEnabled(m_transparencyAvailable);
    const TOOL tool = CurrentTool();
    return GetEnabled(tool != 0 && tool != 3 && tool != 4 && tool != 11);
}

ENABLETYPE CCommandEnabler::EnableLinePropertiesMenu()
{
    if (m_selectionPresent)
        return GetEnabled(m_linePropertiesAvailable);
    // Not the same list as in EnableTransparency: tools 3 and 4 offer line properties but no
    // transparency. A tool that is not listed gets a disabled menu.
    switch (CurrentTool()) {
    case 1: case 2: case 3: case 4: case 6: case 8: case 9: case 10:
        return ENABLE_ENABLED;
    default:
        return ENABLE_DISABLED;
    }
}

ENABLETYPE CCommandEnabler::CanPaste()
{
    return ENABLE_DISABLED;
}

ENABLETYPE CCommandEnabler::UpdateSpellingMenu(FSK_COMMAND command)
{
    if (!m_textEditingOpen)
        return ENABLE_DISABLED;
    CBoolProp spelling(32, false);
    // The result is not tested: if the read fills nothing in, the value stays false and command 58
    // shows as unchecked. Commands 56 and 57 depend only on open text editing.
    CheckProperty(&spelling);
    if (command == 56 || command == 57)
        return ENABLE_ENABLED;
    if (command == 58)
        return GetChecked(spelling.m_value);
    return ENABLE_DISABLED;
}

ENABLETYPE CCommandEnabler::EnableLocking(int lockValue)
{
    // An unknown lock state greys the entry, while a known state with another value leaves it
    // enabled, so that the user can switch to it.
    if (!m_lockStateKnown)
        return ENABLE_DISABLED;
    return GetRadioCheck(m_lockValue == static_cast<uint32_t>(lockValue));
}

ENABLETYPE CCommandEnabler::GetUndoState()
{
    IUndoRedoManager* undo = m_document ? m_document->GetUndoRedoManager() : nullptr;
    // Asked anew at each full update and not kept in a flag; without a manager the command is
    // disabled.
    return GetEnabled(undo != nullptr && undo->CanUndo());
}

ENABLETYPE CCommandEnabler::GetRedoState()
{
    IUndoRedoManager* undo = m_document ? m_document->GetUndoRedoManager() : nullptr;
    return GetEnabled(undo != nullptr && undo->CanRedo());
}

namespace {

// The order commands: nothing for an empty or locked selection.
template <class Query>
bool CanReorder(INotePageSelection* selection, Query query)
{
    // The null test has to come first, since the others use the pointer. The four queries can
    // therefore count on a selection that has objects and is unlocked for mask 16.
    if (selection == nullptr || selection->GetCount() == 0 || selection->IsLockedSelection(kLockMoveMask, false))
        return false;
    return query(*selection);
}

} // namespace

ENABLETYPE CCommandEnabler::CheckCanMoveToFront()
{
    return GetEnabled(CanReorder(m_currentSelection.get(), [](INotePageSelection& s) { return s.CanMoveToFront(); }));
}

ENABLETYPE CCommandEnabler::CheckCanMoveToBack()
{
    return GetEnabled(CanReorder(m_currentSelection.get(), [](INotePageSelection& s) { return s.CanMoveToBack(); }));
}

ENABLETYPE CCommandEnabler::CheckCanMoveForward()
{
    return GetEnabled(CanReorder(m_currentSelection.get(), [](INotePageSelection& s) { return s.CanMoveForward(); }));
}

ENABLETYPE CCommandEnabler::CheckCanMoveBackward()
{
    return GetEnabled(
        CanReorder(m_currentSelection.get(), [](INotePageSelection& s) { return s.CanMoveBackward(); }));
}

ENABLETYPE CCommandEnabler::CanRecognizeTable()
{
    return FromSelection([](INotePageSelection& s) { return s.CanRecognizeTable(); });
}

ENABLETYPE CCommandEnabler::CanRecognizeContent2GraphTable()
{
    return FromSelection([](INotePageSelection& s) { return s.CanRecognizeContent2GraphTable(); });
}

ENABLETYPE CCommandEnabler::CanRecognizeMathInk()
{
    return FromSelection([](INotePageSelection& s) { return s.CanRecognizeMathInk(); });
}

ENABLETYPE CCommandEnabler::CanGenerateTable()
{
    return FromSelection([](INotePageSelection& s) { return s.CanGenerateTable(); });
}

ENABLETYPE CCommandEnabler::CanGenerateGraph()
{
    return FromSelection([](INotePageSelection& s) { return s.CanGenerateGraph(); });
}

ENABLETYPE CCommandEnabler::CanConnect()
{
    return FromSelection([](INotePageSelection& s) { return s.CanConnect(); });
}

ENABLETYPE CCommandEnabler::CanDisconnect()
{
    return FromSelection([](INotePageSelection& s) { return s.CanDisconnect(); });
}

ENABLETYPE CCommandEnabler::CanDoDeveloperAction(const CAtlString& name)
{
    // Capturing name by reference works because FromSelection calls the query before it returns
    // and does not keep it.
    return FromSelection([&name](INotePageSelection& s) { return s.CanDoDeveloperAction(name); });
}

ENABLETYPE CCommandEnabler::CanDoMathAction(int action)
{
    return FromSelection([action](INotePageSelection& s) { return s.CanDoMathAction(action); });
}

ENABLETYPE CCommandEnabler::CanDivideShape()
{
    return ENABLE_DISABLED;
}

ENABLETYPE CCommandEnabler::CheckEnableExportOptimizedFile()
{
    return ENABLE_DISABLED;
}

ENABLETYPE CCommandEnabler::CheckEnableInteriorAngleDisplay()
{
    return FromSelection([](INotePageSelection& s) { return s.IsPolygonShapeSelected(-1); });
}

ENABLETYPE CCommandEnabler::CheckEnableSideLengthDisplay()
{
    // The same question as for the interior angles, so commands 37 and 38 are enabled and disabled
    // together.
    return FromSelection([](INotePageSelection& s) { return s.IsPolygonShapeSelected(-1); });
}

ENABLETYPE CCommandEnabler::CheckEnableQuizPrint(unsigned)
{
    return ENABLE_DISABLED;
}

ENABLETYPE CCommandEnabler::CheckZoom(int ratio)
{
    return GetRadioCheck(GlobalZoomRatio() == ratio);
}

// The fit modes (-2, -1) leave both directions open.
ENABLETYPE CCommandEnabler::EnableZoomIn()
{
    // 300 is the largest preset and 50 the smallest, so each direction is closed only at its own
    // end. At 300 zooming in is disabled and zooming out stays enabled.
    return GetEnabled(GlobalZoomRatio() != 300);
}

ENABLETYPE CCommandEnabler::EnableZoomOut()
{
    return GetEnabled(GlobalZoomRatio() != 50);
}

boost::shared_ptr<INotePageModel> CCommandEnabler::ShownPageModel()
{
    IFoliosetDocument* document = m_document.get();
    // Ends early for a document without pages, where there is no index to look up.
    if (document == nullptr || CGroupHelper::GetNumberOfPages(document, tagGROUPID()) == 0)
        return nullptr;
    boost::shared_ptr<IDocumentUIState> state = document->GetDocUIState();
    boost::shared_ptr<IPageListModel> pages = document->GetPageListModel();
    if (!state || !pages)
        return nullptr;
    // Goes from the display index to the page's id and from there to its model. It relies on the
    // UI state and not on m_currentPageModel, which is set only by the page change event, so it
    // also answers before the first such event.
    const PAGE_ID page =
        CGroupHelper::GetIDFromIndex(document, tagGROUPID(), static_cast<unsigned>(state->GetCurrentPageIndex()));
    return page.IsEmpty() ? nullptr : pages->GetPageModel(page);
}

ENABLETYPE CCommandEnabler::EnableScreenCurtain()
{
    boost::shared_ptr<INotePageModel> page = ShownPageModel();
    // No page gives an unchecked toggle and not a disabled one.
    if (!page)
        return ENABLE_ENABLED;
    // Filled by the call but not used; only the returned value decides the check mark.
    CRect shade;
    return GetChecked(page->GetScreenCurtain(shade) != 0);
}

ENABLETYPE CCommandEnabler::EnableShowAllLinks()
{
    return GetEnabled(m_linksOnShownPage.HasLinks(ShownPageModel(), m_zoomForCurrentPage));
}

ENABLETYPE CCommandEnabler::UpdateFontFormatMenu(FSK_COMMAND command)
{
    if (!m_currentSelection)
        return ENABLE_DISABLED;
    CFontInfoProp font(28);
    HRESULT result;
    // The selection's font is shown only if it has objects and is unlocked. Otherwise, as for a
    // locked text, the check marks show the font of the current tool.
    if (!m_currentSelection->IsLockedSelection(kLockMoveMask, false) && m_currentSelection->GetCount() != 0)
        result = CheckProperty(&font);
    else
        result = m_toolManager ? m_toolManager->GetCurrentToolProperty(POINTER_ID(0), &font) : E_NOTIMPL;
    // Only E_NOTIMPL disables the three entries; after any other result the font is used as it
    // stands.
    if (result == E_NOTIMPL)
        return ENABLE_DISABLED;
    switch (command) {
    case 33:
        return GetChecked(font.m_value.m_bUnderline);
    case 34:
        return GetChecked(font.m_value.m_bItalic);
    case 32:
        return GetChecked(font.m_value.m_bBold);
    default:
        return ENABLE_DISABLED;
    }
}

ENABLETYPE CCommandEnabler::UpdateInfiniteClonerMenu()
{
    if (!m_currentSelection)
        return ENABLE_DISABLED;
    INotePageSelection& s = *m_currentSelection;
    CAtlArray<ANNOTATION_TYPE> types;
    s.GetSelectedAnnotationTypes(types);
    // The same exception as for m_cloneAllowed: text on a theme design page cannot be cloned.
    if (HasType(types, kTextType) && IsThemeDesignPage())
        return ENABLE_DISABLED;
    // A cloner is let through even when it tests as locked, so that the entry can still show its
    // check mark.
    if (s.IsLockedSelection(kLockInPlace, false) && !s.IsClonerSelection())
        return ENABLE_DISABLED;
    if (s.GetCount() == 0 || s.HasFlashOrVideoAnnotations())
        return ENABLE_DISABLED;
    CBoolProp cloner(6, false);
    // E_NOTIMPL means the selection has no such property. After any other result the value decides
    // between checked and unchecked, starting from false.
    if (s.GetSelectedItemsProperty(&cloner) == E_NOTIMPL)
        return ENABLE_DISABLED;
    return GetChecked(cloner.m_value);
}

// Both pointers are optional. When the answer comes from the early return for tool 4 or a missing
// tool manager, nothing is written through them, so a caller has to give its variables a value
// beforehand.
ENABLETYPE CCommandEnabler::GetColorButtonState(ULONG* first, ULONG* second)
{
    if (m_selectionPresent) {
        if (first != nullptr)
            *first = m_lineColor;
        if (second != nullptr)
            *second = m_fillColor;
        // One readable colour is enough; the other may still be returned as no colour.
        return GetEnabled(m_lineColorKnown || m_fillColorKnown);
    }
    // The creative pen draws with its own textures, not a colour.
    if (CurrentTool() == 4 || !m_toolManager)
        return ENABLE_DISABLED;
    // The results of the two reads are not tested, because kNoColor as the start value already
    // marks a colour the tool does not have. A line colour of 255 without a fill gives enabled,
    // with 255 in first and 0xFFFFFFFE in second.
    CColorProp line(1, kNoColor);
    m_toolManager->GetCurrentToolProperty(&line);
    CColorProp fill(2, kNoColor);
    m_toolManager->GetCurrentToolProperty(&fill);
    if (first != nullptr)
        *first = line.m_value;
    if (second != nullptr)
        *second = fill.m_value;
    return GetEnabled(!(line.m_value == kNoColor && fill.m_value == kNoColor));
}

ENABLETYPE CCommandEnabler::GetFillColorState(ULONG* color)
{
    // Always asks tool 12, whatever the selection or the current tool. Without a tool manager the
    // value stays kNoColor, so the command is disabled, but color is still written.
    CColorProp fill(2, kNoColor);
    if (m_toolManager)
        m_toolManager->GetToolProperty(&fill, TOOL(12));
    if (color != nullptr)
        *color = fill.m_value;
    return GetEnabled(fill.m_value != kNoColor);
}
