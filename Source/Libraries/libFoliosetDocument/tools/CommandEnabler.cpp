/*
 * Keeps a map from command number to state and tells one observer when its contents may have
 * changed. The constructor puts the selection flags at their defaults and connects a handler to
 * each document event of interest; the handlers recompute flags, and the full update then turns
 * the flags into states through SetCommandState. The results of those writes are gathered, so that
 * one notification covers many of them. EnableCommand only reads the map and computes nothing, so
 * a state is as fresh as the last update that wrote it. Subscribe and Unsubscribe share the
 * listener indices and have to cover the same events.
 */
#include "CommandEnabler.h"

#include <QObject>

#include "FoliosetNotifier.h"
#include "ICommandEnablerStateChangedNotifier.h"
#include "IFoliosetDocument.h"
#include "OvlWidgetView.h"

ENABLETYPE GetEnabled(bool enabled)
{
    return enabled ? ENABLE_ENABLED : ENABLE_DISABLED;
}

// An entry that is not chosen stays enabled, since the user must still be able to pick it. A rule
// that wants the entry greyed has to return ENABLE_DISABLED before it gets here, as EnableLocking
// does.
ENABLETYPE GetRadioCheck(bool selected)
{
    return selected ? ENABLE_RADIOCHECK : ENABLE_ENABLED;
}

// False means an unchecked toggle, not a disabled one, so this helper alone can never grey a
// command.
ENABLETYPE GetChecked(bool checked)
{
    return checked ? ENABLE_CHECKED : ENABLE_ENABLED;
}

// m_pDeferral is an empty QObject that serves only as the context of the timer in
// OnPageStateChanged. Qt drops a pending callback when its context object dies, which matters
// because that callback captures this.
CCommandEnabler::CCommandEnabler(const boost::shared_ptr<IFoliosetDocument>& document,
                                 const boost::shared_ptr<IToolManager>& toolManager, unsigned long)
    : m_pDeferral(new QObject()), m_toolManager(toolManager), m_document(document)
{
    // The flags have their no-selection values before the first event can arrive. Nothing is
    // written to the map here, so EnableCommand answers disabled for all commands until an update
    // or a direct SetCommandState stores something.
    ResetSelectionDependentStates();
    Subscribe();
}

CCommandEnabler::~CCommandEnabler()
{
    // Comes first because the listeners capture this; an event that arrived later would work on
    // members already cleared.
    Unsubscribe();
    m_observer = nullptr;
    m_openCommandTypes.clear();
    m_commandStates.clear();
}

// Every handler runs before the listeners of normal priority, so that they
// already see the new states.
void CCommandEnabler::Subscribe()
{
    // Without a document or a notifier the indices stay at -1, which Unsubscribe takes as never
    // subscribed.
    CFoliosetNotifier* notifier = m_document ? m_document->GetNotifier() : nullptr;
    if (notifier == nullptr)
        return;
    const ListenerPriority::PriorityValue high = ListenerPriority::High;
    CFoliosetNotifier& n = *notifier;
    m_selectionChangedId =
        n.SelectionChanged.addEventListener([this](PAGE_ID page) { OnSelectionChangedEvent(page); }, high);
    // The int array is dropped: OnTableSelection fetches the whole selection again from the page's
    // controller.
    m_tableSelectionId = n.TableSelectionChanged.addEventListener(
        [this](PAGE_ID page, const CAtlArray<int>&) { OnTableSelection(page); }, high);
    m_currentPageChangedId = n.CurrentPageChanged.addEventListener(
        [this](PAGE_ID previous, PAGE_ID next) { OnCurrentPageChanged(previous, next); }, high);
    m_viewSwitchedId = n.ViewSwitched.addEventListener([this](bool value) { OnViewSwitchedEvent(value); }, high);
    m_annotationAddedId = n.AnnotationAdded.addEventListener(
        [this](PAGE_ID page, ANNOTATION_ID id, ULONG position, bool flag, const POINTER_ID&, bool) {
            OnAnnotationAdded(page, id, position, flag);
        },
        high);
    m_annotationDeletedId = n.AnnotationDeleted.addEventListener(
        [this](PAGE_ID page, ANNOTATION_ID id, ULONG position, bool flag, const POINTER_ID&, bool) {
            OnAnnotationDeleted(page, id, position, flag);
        },
        high);
    m_annotationsShuffledId = n.AnnotationsShuffled.addEventListener(
        [this](PAGE_ID page, const CAtlArray<ANNOTATION_ID>&, const CAtlArray<ANNOTATION_ID>&,
               const CAtlArray<ANNOTATION_ID>&, const CAtlArray<ANNOTATION_ID>&, const CAtlArray<ANNOTATION_ID>&,
               const POINTER_ID&) { OnAnnotationShuffled(page); },
        high);
    m_propertyChangedId = n.PropertyChanged.addEventListener(
        [this](PAGE_ID page, ANNOTATION_ID id, const CAnnProp* before, const CAnnProp* after, const POINTER_ID&) {
            OnPropertyChanged(page, id, before, after);
        },
        high);
    m_annotationReplacedId = n.AnnotationReplaced.addEventListener(
        [this](PAGE_ID page, ANNOTATION_ID a, ANNOTATION_ID b, ANNOTATION_ID c, const POINTER_ID&) {
            OnAnnotationReplaced(page, a, b, c);
        },
        high);
    m_tableAnnotationReplacedId = n.TableAnnotationReplaced.addEventListener(
        [this](PAGE_ID page, int cell, bool flag, ANNOTATION_ID a, ANNOTATION_ID b, ANNOTATION_ID c,
               const POINTER_ID&) { OnTableAnnotationReplaced(page, cell, flag, a, b, c); },
        high);
    // None of the four arrays is needed, because the handler reads the page flags anew from the
    // page model.
    m_annotationsErasedId = n.AnnotationsErased.addEventListener(
        [this](PAGE_ID page, const CAtlArray<ANNOTATION_ID>&, const CAtlArray<ANNOTATION_ID>&,
               const CAtlArray<tagErasedAnnotationInfo>&,
               const CAtlArray<tagErasedAnnotationInfo>&) { OnAnnotationErased(page); },
        high);
    m_pagesReorderedId = n.PagesReordered.addEventListener(
        [this](PAGE_ID page, tagGROUPID fromGroup, unsigned from, tagGROUPID toGroup, unsigned to) {
            OnPagesReordered(page, fromGroup, from, toGroup, to);
        },
        high);
    m_pageGroupReorderedId = n.PageGroupReordered.addEventListener(
        [this](tagGROUPID group, int from, int to) { OnReorderPageGroup(group, from, to); }, high);
    m_multiplePagesMovedId = n.MultiplePagesMoved.addEventListener(
        [this](const CAtlArray<boost::shared_ptr<MoveMultiplePageRecord>>&) { OnMoveMultiplePages(); }, high);
    m_pageDeletedId = n.PageDeleted.addEventListener(
        [this](tagGROUPID group, PAGE_ID page, unsigned index) { OnPageDeleted(group, page, index); }, high);
    m_finishVotingId = n.FinishVoting.addEventListener(
        [this](ITallixFSManager* manager, const CAtlStringA& assessment, const PAGE_ID& page) {
            OnFinishVoting(manager, assessment, page);
        },
        high);
    m_addCurrentVoteId = n.AddCurrentVote.addEventListener(
        [this](ITallixFSManager* manager, const CAtlStringA& assessment, const PAGE_ID& page) {
            OnAddCurrentVote(manager, assessment, page);
        },
        high);
    m_clearVoteResultsId = n.ClearVoteResults.addEventListener(
        [this](const CAtlString& a, const CAtlString& b) { OnClearVoteResults(a, b); }, high);
    m_commandStartingId =
        n.CommandStarting.addEventListener([this](tagUNDOREDOTYPE type) { OnCommandStarting(type); }, high);
    m_commandEndingId = n.CommandEnding.addEventListener([this]() { OnCommandEnding(); }, high);
    m_commandEndedId = n.CommandEnded.addEventListener([this]() { OnCommandEnded(); }, high);
    m_multiplePagesDeletedId = n.MultiplePagesDeleted.addEventListener(
        [this](const CAtlArray<boost::shared_ptr<PageDeleteRecord>>&) { OnDeleteMultiplePages(); }, high);
    // The handler only leaves a mark and defers the work, so a page may report often during one
    // change at little cost.
    m_pageStateChangedId =
        n.PageStateChanged.addEventListener([this](PAGE_ID page) { OnPageStateChanged(page); }, high);
}

// The notifier keeps disconnected entries, so the kept indices still name
// this enabler's connections.
void CCommandEnabler::Unsubscribe()
{
    CFoliosetNotifier* notifier = m_document ? m_document->GetNotifier() : nullptr;
    // m_selectionChangedId stands for the whole set: Subscribe assigns it first and the others in
    // the same run, so a negative value means there is nothing to remove.
    if (notifier == nullptr || m_selectionChangedId < 0)
        return;
    // An event added to Subscribe needs its line here as well; a listener left connected would
    // call into a destroyed enabler. The order of the removals does not matter.
    CFoliosetNotifier& n = *notifier;
    n.CurrentPageChanged.removeEventListener(m_currentPageChangedId);
    n.SelectionChanged.removeEventListener(m_selectionChangedId);
    n.TableSelectionChanged.removeEventListener(m_tableSelectionId);
    n.AnnotationAdded.removeEventListener(m_annotationAddedId);
    n.AnnotationDeleted.removeEventListener(m_annotationDeletedId);
    n.AnnotationsShuffled.removeEventListener(m_annotationsShuffledId);
    n.PropertyChanged.removeEventListener(m_propertyChangedId);
    n.AnnotationReplaced.removeEventListener(m_annotationReplacedId);
    n.TableAnnotationReplaced.removeEventListener(m_tableAnnotationReplacedId);
    n.PageDeleted.removeEventListener(m_pageDeletedId);
    n.AddCurrentVote.removeEventListener(m_addCurrentVoteId);
    n.FinishVoting.removeEventListener(m_finishVotingId);
    n.ClearVoteResults.removeEventListener(m_clearVoteResultsId);
    n.CommandStarting.removeEventListener(m_commandStartingId);
    n.CommandEnding.removeEventListener(m_commandEndingId);
    n.CommandEnded.removeEventListener(m_commandEndedId);
    n.AnnotationsErased.removeEventListener(m_annotationsErasedId);
    n.PagesReordered.removeEventListener(m_pagesReorderedId);
    n.PageGroupReordered.removeEventListener(m_pageGroupReorderedId);
    n.MultiplePagesMoved.removeEventListener(m_multiplePagesMovedId);
    n.ViewSwitched.removeEventListener(m_viewSwitchedId);
    n.MultiplePagesDeleted.removeEventListener(m_multiplePagesDeletedId);
    n.PageStateChanged.removeEventListener(m_pageStateChangedId);
}

void CCommandEnabler::SetObservers(ICommandEnablerStateChangedNotifier* observer)
{
    m_observer = observer;
}

ENABLETYPE CCommandEnabler::EnableCommand(FSK_COMMAND command)
{
    // Uses find and not operator[], which would insert a missing command with value 0, and 0 is
    // ENABLE_ENABLED. Asking for an unknown command must neither add it nor enable it.
    std::map<FSK_COMMAND, ENABLETYPE>::const_iterator found = m_commandStates.find(command);
    return found == m_commandStates.end() ? ENABLE_DISABLED : found->second;
}

void CCommandEnabler::EnableOVLUI(FSK_COMMAND command, boost::shared_ptr<OvlWidgetView>& view)
{
    if (!view)
        return;
    // The widget is touched only when it disagrees with the state, which avoids needless
    // SetEnabled calls. The checked and radio states match neither branch and leave the widget as
    // it is.
    const ENABLETYPE state = EnableCommand(command);
    if (state == ENABLE_ENABLED && !view->IsEnabled())
        view->SetEnabled(true);
    else if (state == ENABLE_DISABLED && view->IsEnabled())
        view->SetEnabled(false);
}

bool CCommandEnabler::SetCommandState(FSK_COMMAND command, ENABLETYPE state)
{
    std::map<FSK_COMMAND, ENABLETYPE>::iterator found = m_commandStates.find(command);
    // The first store of a command counts as a change even when the state is ENABLE_DISABLED, the
    // answer EnableCommand already gave for the missing entry.
    if (found != m_commandStates.end() && found->second == state)
        return false;
    m_commandStates[command] = state;
    return true;
}

void CCommandEnabler::NotifyCommandStateChange(bool changed)
{
    // The observer is not told which command changed, so it has to ask again for the ones it
    // shows. Callers can pass a gathered result straight in, since false does nothing.
    if (changed && m_observer != nullptr)
        m_observer->OnNotifyCommandEnablerStateChanged();
}

void CCommandEnabler::SetEnableSave(bool enable)
{
    m_saveEnabled = enable;
}

void CCommandEnabler::SetZoomForCurrentPage(float zoom)
{
    m_zoomForCurrentPage = zoom;
    // The zoom is an argument of the link query behind command 24, so a new value calls for a full
    // update at once.
    UpdateCommandState();
}

void CCommandEnabler::UpdatePasteStatus()
{
    // The full update does not write command 13, so its state changes through this call and not
    // with the other commands.
    NotifyCommandStateChange(SetCommandState(13, CanPaste()));
}
