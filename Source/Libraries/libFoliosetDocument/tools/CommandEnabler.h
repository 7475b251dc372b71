// The states of the application's commands for one open document: whether
// each command is enabled, checked, the chosen entry of a radio group or
// disabled. The enabler follows the document's notifier, the current page,
// the selection and the current tool, and tells its one observer (the
// whiteboard view) when states changed. Menus and toolbars ask by number.
#pragma once

#include <cstdint>
#include <list>
#include <map>
#include <memory>

#include <boost/shared_ptr.hpp>

#include "AtlContainers.h"
#include "AtlString.h"
#include "DocumentTypes.h"
#include "PageLinksAnswer.h"
#include "PageLocksAnswer.h"
#include "ToolTypes.h"

class CAnnProp;
class QObject;
class ICommandEnablerStateChangedNotifier;
class IFoliosetDocument;
class INotePageModel;
class INotePageSelection;
class ITallixFSManager;
class IToolManager;
class OvlWidgetView;
struct MoveMultiplePageRecord;
struct PageDeleteRecord;

// A command's number: the only identity that binds menus and toolbars.
typedef uint32_t FSK_COMMAND;

// The state of one command.
enum ENABLETYPE : uint32_t {
    ENABLE_ENABLED = 0,
    ENABLE_CHECKED = 1,
    // The entry of a radio group already in force.
    ENABLE_RADIOCHECK = 2,
    ENABLE_DISABLED = 3
};

ENABLETYPE GetEnabled(bool enabled);
ENABLETYPE GetRadioCheck(bool selected);
ENABLETYPE GetChecked(bool checked);

class CCommandEnabler
{
public:
    // The third argument is not used.
    CCommandEnabler(const boost::shared_ptr<IFoliosetDocument>& document,
                    const boost::shared_ptr<IToolManager>& toolManager, unsigned long unused);
    ~CCommandEnabler();
    CCommandEnabler(const CCommandEnabler&) = delete;
    CCommandEnabler& operator=(const CCommandEnabler&) = delete;

    // --- Store, queries and the observer --------------------------------------
    // Replaces the one observer (not owned); null removes it.
    void SetObservers(ICommandEnablerStateChangedNotifier* observer);
    // Disabled for a command never stored.
    ENABLETYPE EnableCommand(FSK_COMMAND command);
    // Mirrors enabled (0) and disabled (3) onto the widget view.
    void EnableOVLUI(FSK_COMMAND command, boost::shared_ptr<OvlWidgetView>& view);
    // True when the stored state changed (or the command was new).
    bool SetCommandState(FSK_COMMAND command, ENABLETYPE state);
    void NotifyCommandStateChange(bool changed);
    // Takes effect at the next full update.
    void SetEnableSave(bool enable);
    void SetZoomForCurrentPage(float zoom);
    float GetZoomForCurrentPage() const { return m_zoomForCurrentPage; }
    void UpdatePasteStatus();

    // --- Recalculations ---------------------------------------------------------
    void ResetSelectionDependentStates();
    void RecalculateSelectionStates(const boost::shared_ptr<INotePageSelection>& selection);
    // Never run on an empty page model.
    void RecalculatePageStates(const boost::shared_ptr<INotePageModel>& page);
    void UpdatePageStates(const boost::shared_ptr<INotePageModel>& page);
    void UpdateCommandState();
    // True when the current tool differs from the one of the last update.
    bool UpdateSelectionState();
    HRESULT CheckProperty(CAnnProp* property);

    // --- Rules --------------------------------------------------------------------
    ENABLETYPE EnableTransparency();
    ENABLETYPE EnableLinePropertiesMenu();
    ENABLETYPE CanPaste();
    ENABLETYPE UpdateSpellingMenu(FSK_COMMAND command);
    ENABLETYPE EnableLocking(int lockValue);
    ENABLETYPE GetUndoState();
    ENABLETYPE GetRedoState();
    ENABLETYPE CheckCanMoveToFront();
    ENABLETYPE CheckCanMoveToBack();
    ENABLETYPE CheckCanMoveForward();
    ENABLETYPE CheckCanMoveBackward();
    ENABLETYPE CanRecognizeTable();
    ENABLETYPE CanRecognizeContent2GraphTable();
    ENABLETYPE CanRecognizeMathInk();
    ENABLETYPE CanGenerateTable();
    ENABLETYPE CanGenerateGraph();
    ENABLETYPE CanConnect();
    ENABLETYPE CanDisconnect();
    ENABLETYPE CanDoDeveloperAction(const CAtlString& name);
    ENABLETYPE CanDoMathAction(int action);
    ENABLETYPE CanDivideShape();
    ENABLETYPE CheckEnableExportOptimizedFile();
    ENABLETYPE CheckEnableInteriorAngleDisplay();
    ENABLETYPE CheckEnableSideLengthDisplay();
    ENABLETYPE CheckEnableQuizPrint(unsigned kind);
    ENABLETYPE CheckZoom(int ratio);
    ENABLETYPE EnableZoomIn();
    ENABLETYPE EnableZoomOut();
    ENABLETYPE EnableScreenCurtain();
    ENABLETYPE EnableShowAllLinks();
    ENABLETYPE UpdateFontFormatMenu(FSK_COMMAND command);
    ENABLETYPE UpdateInfiniteClonerMenu();
    // Colours are 32-bit values; 0xFFFFFFFE means no colour.
    ENABLETYPE GetColorButtonState(ULONG* first, ULONG* second);
    ENABLETYPE GetFillColorState(ULONG* color);

    // --- Notifier events ------------------------------------------------------------
    void OnSelectionChangedEvent(PAGE_ID page);
    void OnTableSelection(PAGE_ID page);
    void OnCurrentPageChanged(PAGE_ID previous, PAGE_ID next);
    // The page changed, as it told itself: its states follow once the
    // change is done, whether or not any event announced it.
    void OnPageStateChanged(PAGE_ID page);
    void OnViewSwitchedEvent(bool value);
    void OnAnnotationAdded(PAGE_ID page, ANNOTATION_ID id, ULONG position, bool flag);
    void OnAnnotationDeleted(PAGE_ID page, ANNOTATION_ID id, ULONG position, bool flag);
    void OnAnnotationShuffled(PAGE_ID page);
    void OnPropertyChanged(PAGE_ID page, ANNOTATION_ID id, const CAnnProp* before, const CAnnProp* after);
    void OnAnnotationReplaced(PAGE_ID page, ANNOTATION_ID first, ANNOTATION_ID second, ANNOTATION_ID third);
    void OnTableAnnotationReplaced(PAGE_ID page, int cell, bool flag, ANNOTATION_ID first, ANNOTATION_ID second,
                                   ANNOTATION_ID third);
    void OnAnnotationErased(PAGE_ID page);
    void OnPagesReordered(PAGE_ID page, tagGROUPID fromGroup, unsigned from, tagGROUPID toGroup, unsigned to);
    void OnReorderPageGroup(tagGROUPID group, int from, int to);
    void OnMoveMultiplePages();
    void OnPageDeleted(tagGROUPID group, PAGE_ID page, unsigned index);
    void OnFinishVoting(ITallixFSManager* manager, const CAtlStringA& assessment, const PAGE_ID& page);
    void OnAddCurrentVote(ITallixFSManager* manager, const CAtlStringA& assessment, const PAGE_ID& page);
    void OnClearVoteResults(const CAtlString& first, const CAtlString& second);
    void OnCommandStarting(tagUNDOREDOTYPE type);
    void OnCommandEnding();
    void OnCommandEnded();
    void OnDeleteMultiplePages();

private:
    void Subscribe();
    void Unsubscribe();
    // The current page model exists and is the page of the event.
    bool IsCurrentPage(const PAGE_ID& page);
    bool IsThemeDesignPage();
    // The all-users selection of the page's controller; empty when none.
    boost::shared_ptr<INotePageSelection> AllUsersSelectionOf(const PAGE_ID& page);
    // The model of the page shown now, found by its display index.
    boost::shared_ptr<INotePageModel> ShownPageModel();
    // 3 without a selection; else from the selection's answer.
    template <class Query>
    ENABLETYPE FromSelection(Query query);
    int GlobalZoomRatio();
    TOOL CurrentTool();
    void UpdateSelectionCommands(bool& changed);
    void UpdateFileCommands(bool& changed, bool themeDesignPage);
    void UpdateQueriedCommands(bool& changed);
    void ReadSelectionColours(INotePageSelection& selection);
    void ReadLockState(INotePageSelection& selection);

    // Listener indices, in the order of subscription.
    int m_currentPageChangedId = -1;
    int m_selectionChangedId = -1;
    int m_tableSelectionId = -1;
    int m_annotationAddedId = -1;
    int m_annotationDeletedId = -1;
    int m_annotationsShuffledId = -1;
    int m_propertyChangedId = -1;
    int m_annotationReplacedId = -1;
    int m_tableAnnotationReplacedId = -1;
    int m_pageDeletedId = -1;
    int m_addCurrentVoteId = -1;
    int m_finishVotingId = -1;
    int m_clearVoteResultsId = -1;
    int m_commandStartingId = -1;
    int m_commandEndingId = -1;
    int m_commandEndedId = -1;
    int m_annotationsErasedId = -1;
    int m_pagesReorderedId = -1;
    int m_pageGroupReorderedId = -1;
    int m_multiplePagesMovedId = -1;
    int m_viewSwitchedId = -1;
    int m_multiplePagesDeletedId = -1;
    int m_pageStateChangedId = -1;
    // The page's states are to be looked at again after the current change.
    bool m_bPageStatesDue = false;
    // What the deferred look runs under: gone with the enabler.
    std::unique_ptr<QObject> m_pDeferral;

    bool m_lockStateKnown = false;
    uint32_t m_lockValue = 0;
    boost::shared_ptr<INotePageSelection> m_currentSelection;
    boost::shared_ptr<INotePageModel> m_currentPageModel;
    ICommandEnablerStateChangedNotifier* m_observer = nullptr;
    boost::shared_ptr<IToolManager> m_toolManager;
    boost::shared_ptr<IFoliosetDocument> m_document;
    bool m_lineColorKnown = false;
    bool m_fillColorKnown = false;
    ULONG m_lineColor = 0xFFFFFFFEu;
    ULONG m_fillColor = 0xFFFFFFFEu;
    float m_zoomForCurrentPage = 1.0f;
    CPageLinksAnswer m_linksOnShownPage;
    CPageLocksAnswer m_locksOnShownPage;
    std::map<FSK_COMMAND, ENABLETYPE> m_commandStates;
    TOOL m_lastCurrentTool = TOOL(0);
    // Most recently started first.
    std::list<tagUNDOREDOTYPE> m_openCommandTypes;

    bool m_linkAllowed = true;
    bool m_plainSingleSelection = true;
    bool m_groupAllowed = false;
    bool m_ungroupAllowed = false;
    bool m_selectionPresent = false;
    bool m_deleteAllowed = false;
    bool m_flipAllowed = false;
    bool m_shapeRecognitionAllowed = false;
    bool m_propertiesAllowed = false;
    bool m_transparencyAvailable = false;
    bool m_editTextAllowed = false;
    bool m_textEditingOpen = false;
    bool m_cloneAllowed = false;
    bool m_imageCommandAllowed = false;
    bool m_linePropertiesAvailable = false;
    bool m_copyAllowed = false;
    bool m_cutAllowed = false;
    bool m_voteResultsExist = false;
    bool m_votingClosed = false;
    bool m_votingOpen = true;
    bool m_nextPageAllowed = false;
    bool m_previousPageAllowed = false;
    bool m_deletePageAllowed = false;
    bool m_addPageAllowed = false;
    bool m_pageHasObjects = false;
    bool m_pageHasLockedObjects = false;
    bool m_pageClearable = false;
    bool m_pageHasInk = false;
    bool m_pageKnown = false;
    bool m_notThemeDesignPage = false;
    bool m_saveEnabled = true;
    bool m_viewSwitchState = true;
};
