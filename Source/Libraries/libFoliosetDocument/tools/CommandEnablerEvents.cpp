// What each notifier event recomputes. Handlers run inside the notifier's
// synchronous dispatch, before the listeners of normal priority.
#include "CommandEnabler.h"

#include <QAbstractEventDispatcher>
#include <QTimer>

#include "IDocumentUIState.h"
#include "IFoliosetDocument.h"
#include "INotePageController.h"
#include "INotePageModel.h"
#include "INotePageSelection.h"
#include "IPageListController.h"
#include "IPageListModel.h"
#include "TallixUtils.h"

namespace {

// The type that OnCommandStarting and OnCommandEnding compare with in order to keep
// m_textEditingOpen.
const tagUNDOREDOTYPE kTextEditing = tagUNDOREDOTYPE(15);

} // namespace

// False without a current model, so a caller that gets true may dereference m_currentPageModel.
bool CCommandEnabler::IsCurrentPage(const PAGE_ID& page)
{
    return m_currentPageModel && m_currentPageModel->GetUniquePageID() == page;
}

boost::shared_ptr<INotePageSelection> CCommandEnabler::AllUsersSelectionOf(const PAGE_ID& page)
{
    // The document, the page list controller and the page controller may each be missing; a null
    // at one step is carried through to the result, which callers treat as no selection.
    boost::shared_ptr<IPageListController> pages = m_document ? m_document->GetPageListController() : nullptr;
    boost::shared_ptr<INotePageController> controller = pages ? pages->GetPageController(page) : nullptr;
    return controller ? controller->GetAllUsersPageSelection() : nullptr;
}

void CCommandEnabler::OnPageStateChanged(PAGE_ID page)
{
    // A program without an event loop asks for its states itself.
    if (m_bPageStatesDue || !IsCurrentPage(page) || !QAbstractEventDispatcher::instance())
        return;
    // The first report sets the mark and later ones return at the test above. Ten reports during
    // one change therefore lead to a single recalculation.
    m_bPageStatesDue = true;
    // A zero timeout runs the lambda when control is back in the event loop, after the change that
    // is now in progress.
    QTimer::singleShot(0, m_pDeferral.get(), [this] {
        // Cleared before the work starts, so that a report raised during the recalculation
        // schedules another look and is not lost.
        m_bPageStatesDue = false;
        if (!m_currentPageModel)
            return;
        // Reads the model that is current now, which may be another page than the one that
        // reported.
        RecalculatePageStates(m_currentPageModel);
        UpdateCommandState();
    });
}

void CCommandEnabler::OnCurrentPageChanged(PAGE_ID, PAGE_ID next)
{
    // Dropped before the new model is looked up, so that answers kept for the previous page cannot
    // be given for the next one.
    m_linksOnShownPage.Forget();
    m_locksOnShownPage.Forget();
    boost::shared_ptr<IPageListModel> pages = m_document ? m_document->GetPageListModel() : nullptr;
    m_currentPageModel = pages ? pages->GetPageModel(next) : nullptr;
    if (!m_currentPageModel)
        return;
    m_currentSelection = AllUsersSelectionOf(next);
    // The selection comes before the page. With nothing selected this step sets m_linkAllowed to
    // true, and on a theme design page RecalculatePageStates then takes it back; in the other
    // order linking would stay enabled there.
    RecalculateSelectionStates(m_currentSelection);
    RecalculatePageStates(m_currentPageModel);
    UpdateCommandState();
}

void CCommandEnabler::OnSelectionChangedEvent(PAGE_ID page)
{
    if (!m_currentPageModel)
        return;
    // A changed selection and a changed table selection need the same work; this path only adds
    // the test for a current page.
    OnTableSelection(page);
}

void CCommandEnabler::OnTableSelection(PAGE_ID page)
{
    m_currentSelection = AllUsersSelectionOf(page);
    RecalculateSelectionStates(m_currentSelection);
    UpdateCommandState();
}

void CCommandEnabler::OnPropertyChanged(PAGE_ID page, ANNOTATION_ID, const CAnnProp*, const CAnnProp*)
{
    if (!m_currentPageModel)
        return;
    // Runs whatever page the event names, because colours, lock value and line properties of the
    // selection are themselves properties. The page flags follow only for the current page.
    RecalculateSelectionStates(m_currentSelection);
    if (IsCurrentPage(page))
        RecalculatePageStates(m_currentPageModel);
    UpdateCommandState();
}

void CCommandEnabler::OnAnnotationAdded(PAGE_ID page, ANNOTATION_ID, ULONG, bool)
{
    if (IsCurrentPage(page))
        RecalculatePageStates(m_currentPageModel);
    // Runs for other pages too, since states such as undo and redo do not depend on the page
    // shown.
    UpdateCommandState();
}

void CCommandEnabler::OnAnnotationReplaced(PAGE_ID page, ANNOTATION_ID, ANNOTATION_ID, ANNOTATION_ID)
{
    // The zeros are fillers: OnAnnotationAdded looks only at the page.
    OnAnnotationAdded(page, 0, 0, false);
}

void CCommandEnabler::OnTableAnnotationReplaced(PAGE_ID page, int, bool, ANNOTATION_ID, ANNOTATION_ID, ANNOTATION_ID)
{
    OnAnnotationAdded(page, 0, 0, false);
}

void CCommandEnabler::OnPageDeleted(tagGROUPID, PAGE_ID page, unsigned)
{
    OnAnnotationAdded(page, 0, 0, false);
}

void CCommandEnabler::OnAnnotationDeleted(PAGE_ID page, ANNOTATION_ID, ULONG, bool)
{
    // The one difference from OnAnnotationAdded: without a current page not even the full update
    // runs.
    if (!m_currentPageModel)
        return;
    if (IsCurrentPage(page))
        RecalculatePageStates(m_currentPageModel);
    UpdateCommandState();
}

// A change of order can bring objects back (an ungroup, an undone group).
void CCommandEnabler::OnAnnotationShuffled(PAGE_ID page)
{
    OnAnnotationDeleted(page, 0, 0, false);
}

// Only the page flags: the stored states follow at the next full update.
void CCommandEnabler::OnAnnotationErased(PAGE_ID)
{
    if (m_currentPageModel)
        RecalculatePageStates(m_currentPageModel);
}

void CCommandEnabler::OnPagesReordered(PAGE_ID, tagGROUPID, unsigned, tagGROUPID, unsigned)
{
    // The page's place in the document decides the next and previous commands, so the current page
    // is looked at again whichever page moved.
    if (m_currentPageModel)
        RecalculatePageStates(m_currentPageModel);
    UpdateCommandState();
}

void CCommandEnabler::OnReorderPageGroup(tagGROUPID, int, int)
{
    OnPagesReordered(PAGE_ID(), tagGROUPID(), 0, tagGROUPID(), 0);
}

void CCommandEnabler::OnMoveMultiplePages()
{
    OnPagesReordered(PAGE_ID(), tagGROUPID(), 0, tagGROUPID(), 0);
}

void CCommandEnabler::OnDeleteMultiplePages()
{
    UpdateCommandState();
}

void CCommandEnabler::OnCommandEnded()
{
    UpdateCommandState();
}

void CCommandEnabler::OnViewSwitchedEvent(bool value)
{
    // Feeds commands 109 to 112.
    m_viewSwitchState = value;
    UpdateCommandState();
}

// The flag is set after the update, so the spelling entries follow at the
// next full update.
void CCommandEnabler::OnCommandStarting(tagUNDOREDOTYPE type)
{
    // The list works as a stack: when command B starts while A is open, B is at the front and the
    // next ending removes B, leaving A.
    m_openCommandTypes.push_front(type);
    UpdateCommandState();
    if (type == kTextEditing)
        m_textEditingOpen = true;
}

void CCommandEnabler::OnCommandEnding()
{
    // An ending without a recorded start is ignored; front() on an empty list is undefined.
    if (m_openCommandTypes.empty())
        return;
    // The type has to be read before the pop. No states are stored here; OnCommandEnded brings the
    // full update.
    if (m_openCommandTypes.front() == kTextEditing)
        m_textEditingOpen = false;
    m_openCommandTypes.pop_front();
}

void CCommandEnabler::OnFinishVoting(ITallixFSManager*, const CAtlStringA&, const PAGE_ID&)
{
    // Turns command 64 on and 65 off; OnAddCurrentVote does the reverse.
    m_votingClosed = true;
    m_votingOpen = false;
    UpdateCommandState();
}

void CCommandEnabler::OnAddCurrentVote(ITallixFSManager*, const CAtlStringA&, const PAGE_ID&)
{
    m_votingClosed = false;
    m_voteResultsExist = false;
    m_votingOpen = true;
    UpdateCommandState();
}

void CCommandEnabler::OnClearVoteResults(const CAtlString&, const CAtlString&)
{
    m_votingClosed = true;
    m_votingOpen = false;
    boost::shared_ptr<IDocumentUIState> state = m_document ? m_document->GetDocUIState() : nullptr;
    // Whether results remain is asked of the document for the page the UI state names; without a
    // UI state the answer is false and command 63 is disabled.
    m_voteResultsExist = state && CTallixUtils::DocumentHasResults(m_document, state->GetCurrentPage());
    UpdateCommandState();
}
