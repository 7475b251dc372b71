// The document's event hub: one typed event per kind of change to an open
// document, its pages, objects, groups, attachments, themes, votes and undo
// commands. Code that changes the document fires the member for the change;
// code that reacts subscribes to it (see Delegate.h). Listeners run
// synchronously on the firing thread. The notifier also batches
// selection-changed announcements per page while a batch guard is open.
//
// A member object of the document: never copied or moved.
#pragma once

#include <set>

#include <boost/shared_ptr.hpp>

#include "AtlContainers.h"
#include "AtlGeometry.h"
#include "AtlString.h"
#include "ComPtr.h"
#include "Delegate.h"
#include "DocumentTypes.h"
#include "IAnnotation4Base.h"
#include "SDTypes.h"
#include "orvelfileutils.h"

class CAnnProp;
class SDBrushConfigure;
class CQuestionAttributes;
class CUndoRedoThemeInfo;
class ITallixFSManager;
struct MoveMultiplePageRecord;
struct PageDeleteRecord;
namespace Tallix {
class StringList;
}

#include "FoliosetNotifierEvents.h"

#define FOLIOSET_EXTERN_EVENT(...) extern template class CDelegate<__VA_ARGS__>;
FOLIOSET_NOTIFIER_EVENTS_1(FOLIOSET_EXTERN_EVENT)
FOLIOSET_NOTIFIER_EVENTS_2(FOLIOSET_EXTERN_EVENT)
FOLIOSET_NOTIFIER_EVENTS_3(FOLIOSET_EXTERN_EVENT)
FOLIOSET_NOTIFIER_EVENTS_4(FOLIOSET_EXTERN_EVENT)
FOLIOSET_NOTIFIER_EVENTS_5(FOLIOSET_EXTERN_EVENT)
FOLIOSET_NOTIFIER_EVENTS_6(FOLIOSET_EXTERN_EVENT)
#undef FOLIOSET_EXTERN_EVENT

class CFoliosetNotifier
{
public:
    CFoliosetNotifier();
    // Pending selection changes are dropped unannounced.
    ~CFoliosetNotifier();

    CFoliosetNotifier(const CFoliosetNotifier&) = delete;
    CFoliosetNotifier& operator=(const CFoliosetNotifier&) = delete;

    // Opens a selection batch for its lifetime; the guard that brings the
    // depth back to 0 announces every page reported since, each once, in
    // text order of the page ids. A null notifier makes it do nothing.
    class CAutoBatchSelectionChangedEvents
    {
    public:
        explicit CAutoBatchSelectionChangedEvents(CFoliosetNotifier* notifier);
        ~CAutoBatchSelectionChangedEvents();
        // Closes this guard's batch early; the destructor then does nothing.
        void dispatch();

    private:
        CAutoBatchSelectionChangedEvents(const CAutoBatchSelectionChangedEvents&) = delete;
        CAutoBatchSelectionChangedEvents& operator=(const CAutoBatchSelectionChangedEvents&) = delete;

        CFoliosetNotifier* m_pNotifier;
    };

    // Records that the selection on the page changed; announced at once
    // when no batch is open.
    void NotifySelectionChanged(PAGE_ID page);
    // Announces the recorded pages unless a batch is open.
    void DispatchBatchedSelectionChanges();

    // The events, in construction order.
    CDelegate2<PAGE_ID, tagRECT> RefreshScreen;
    CDelegate1<PAGE_ID> InvalidateThumbnail;
    // Fired by a page for every change of its state, at the place the change
    // is made, whichever route made it (announced or not): for what is kept
    // about a page and must follow it (PageChanges.h).
    CDelegate1<PAGE_ID> PageStateChanged;
    CDelegate1<unsigned long> SpareULongEvent;
    CDelegate1<CRect> VisiblePartOfDocumentChanged;
    CDelegate1<bool> SpareBoolEvent;
    CDelegate0 SpareEvent;
    CDelegate1<float> SpareFloatEvent;
    CDelegate2<PAGE_ID, CAtlArray<ANNOTATION_ID>&> AnnotationsRemoved;
    CDelegate4<CAtlString, CAtlString, CAtlString, CAtlString> AnnotationGuidChanged;
    CDelegate4<CAtlString, CAtlString, CAtlString, CAtlString> AnnotationCloned;
    CDelegate1<CComPtr<IAnnotation4Base>&> TextResized;
    CDelegate1<bool> ViewSwitched;
    // Positions and colours are 32-bit, as stored records and peers expect.
    CDelegate6<PAGE_ID, ANNOTATION_ID, ULONG, bool, const POINTER_ID&, bool> AnnotationDeleted;
    CDelegate6<PAGE_ID, ANNOTATION_ID, ULONG, bool, const POINTER_ID&, bool> AnnotationAdded;
    CDelegate2<PAGE_ID, ANNOTATION_ID> AnnotationAdding;
    CDelegate5<PAGE_ID, ANNOTATION_ID, RectF, RectF, const POINTER_ID&> AnnotationMoved;
    CDelegate6<PAGE_ID, ANNOTATION_ID, float, float, const POINTER_ID&, PointF*> AnnotationRotated;
    CDelegate5<PAGE_ID, ANNOTATION_ID, const CAtlStringA&, const CAtlStringA&, const POINTER_ID&>
        Annotation3DRotate;
    CDelegate4<PAGE_ID, ANNOTATION_ID, PointF, PointF> AnnotationRotationPointMoved;
    CDelegate5<PAGE_ID, const POINTER_ID&, const ANNOTATION_ID&, const CAtlString&, int> WidgetActionAdded;
    CDelegate7<PAGE_ID, const CAtlArray<ANNOTATION_ID>&, const CAtlArray<ANNOTATION_ID>&,
               const CAtlArray<ANNOTATION_ID>&, const CAtlArray<ANNOTATION_ID>&,
               const CAtlArray<ANNOTATION_ID>&, const POINTER_ID&>
        AnnotationsShuffled;
    CDelegate5<PAGE_ID, const CAtlArray<ANNOTATION_ID>&, const CAtlArray<ANNOTATION_ID>&,
               const CAtlArray<tagErasedAnnotationInfo>&, const CAtlArray<tagErasedAnnotationInfo>&>
        AnnotationsErased;
    CDelegate5<PAGE_ID, ANNOTATION_ID, const CAnnProp*, const CAnnProp*, const POINTER_ID&> PropertyChanged;
    CDelegate5<PAGE_ID, ANNOTATION_ID, ANNOTATION_ID, ANNOTATION_ID, const POINTER_ID&> AnnotationReplaced;
    CDelegate2<tagATTACHMENT_ID, const POINTER_ID&> AttachmentAdded;
    CDelegate2<tagATTACHMENT_ID, const POINTER_ID&> AttachmentDeleted;
    CDelegate1<CAtlString> AddonSelectionChanged;
    CDelegate5<PAGE_ID, ANNOTATION_ID, int, ULONG, ULONG> TableCellColorChanged;
    CDelegate5<PAGE_ID, ANNOTATION_ID, IUnknown*, IUnknown*, const POINTER_ID&> TableCellLayoutChanged;
    CDelegate7<PAGE_ID, int, bool, ANNOTATION_ID, ANNOTATION_ID, ANNOTATION_ID, const POINTER_ID&>
        TableAnnotationReplaced;
    CDelegate4<PAGE_ID, const POINTER_ID&, const CPoint&, const CAtlArray<ANNOTATION_ID>&> DndStart;
    CDelegate4<PAGE_ID, const POINTER_ID&, const CPoint&, const CAtlArray<ANNOTATION_ID>&> DndDrag;
    CDelegate5<PAGE_ID, const POINTER_ID&, const CPoint&, const CAtlArray<ANNOTATION_ID>&, bool> DndDrop;
    CDelegate3<PAGE_ID, const POINTER_ID&, const CAtlArray<ANNOTATION_ID>&> DndAbort;
    CDelegate4<PAGE_ID, ANNOTATION_ID, const float, const float> AnnotationMoving;
    CDelegate2<PAGE_ID, ANNOTATION_ID> AnnotationClicked;
    CDelegate3<PAGE_ID, ANNOTATION_ID, const float> AnnotationRotating;
    CDelegate4<PAGE_ID, ANNOTATION_ID, const float, const float> AnnotationResizing;
    CDelegate4<PAGE_ID, const float, const float, const CAtlString&> Inking;
    CDelegate2<PAGE_ID, ANNOTATION_ID> UserAnnotationCreated;
    CDelegate2<PAGE_ID, ANNOTATION_ID> UserAnnotationDeleted;
    CDelegate1<PAGE_RECORDING_ACTION> PageRecordingAction;
    CDelegate1<bool> PageRecorderPlaying;
    CDelegate1<const CAtlString&> AnnotationFinishedAnimating;
    CDelegate4<const CPoint&, const CAtlStringA&, const CAtlArray<COrvelFilePath>&, const CAtlStringA&>
        DndAddonDrop;
    CDelegate4<const CPoint&, const CAtlStringA&, const CAtlArray<COrvelFilePath>&, const CAtlStringA&>
        DndAddonDragEnter;
    CDelegate1<const CPoint&> DndAddonDragOver;
    CDelegate0 DndAddonDragLeave;
    CDelegate3<PAGE_ID, PAGE_ID, bool> CurrentPageChanging;
    CDelegate2<PAGE_ID, PAGE_ID> CurrentPageChanged;
    CDelegate2<PAGE_ID, unsigned int> PageAdded;
    CDelegate3<tagGROUPID, PAGE_ID, unsigned int> PageDeleted;
    CDelegate5<PAGE_ID, tagGROUPID, unsigned int, tagGROUPID, unsigned int> PagesReordered;
    CDelegate3<PAGE_ID, const CAtlString&, const CAtlString&> PageRenamed;
    CDelegate5<PAGE_ID, tagRECT, ULONG, tagRECT, ULONG> ScreenCurtainChanged;
    CDelegate3<PAGE_ID, ULONG, ULONG> PageBackgroundChanged;
    CDelegate3<PAGE_ID, CAtlString, CAtlString> PageRecordingChanged;
    CDelegate1<PAGE_ID> PageCleared;
    CDelegate1<PAGE_ID> CurrentPageSaving;
    CDelegate1<PAGE_ID> PageRdfDeleted;
    CDelegate1<PAGE_ID> PageRdfAdded;
    CDelegate1<PAGE_ID> SelectionChanged;
    CDelegate2<PAGE_ID, const CAtlArray<int>&> TableSelectionChanged;
    CDelegate1<tagUNDOREDOTYPE> ResponseDataUndoRedo;
    CDelegate3<ITallixFSManager*, const CAtlStringA&, const PAGE_ID&> AddCurrentVote;
    CDelegate3<ITallixFSManager*, const CAtlStringA&, const PAGE_ID&> FinishVoting;
    CDelegate2<const CAtlString&, const CAtlString&> ClearVoteResults;
    CDelegate4<int, const unsigned short* const&, const Tallix::StringList&, const Tallix::StringList&>
        FSRdfUpdated;
    CDelegate5<PAGE_ID, ANNOTATION_ID, const CAtlString&, const CAtlString&, const CAtlString&>
        PanelVariableChanged;
    CDelegate4<PAGE_ID, ANNOTATION_ID, const boost::shared_ptr<const CQuestionAttributes>&,
               const boost::shared_ptr<const CQuestionAttributes>&>
        ResponseQuestionPropertyChanged;
    CDelegate4<PAGE_ID, const SDBrushConfigure&, const SDBrushConfigure&, const POINTER_ID&>
        BackgroundBrushChanged;
    CDelegate3<PAGE_ID, CComPtr<IAnnotation4Base>, CComPtr<IAnnotation4Base>> BackgroundAdded;
    CDelegate1<CUndoRedoThemeInfo&> FoliosetThemeApplied;
    CDelegate1<CUndoRedoThemeInfo&> FoliosetThemeDeleted;
    CDelegate1<tagUNDOREDOTYPE> CommandStarting;
    CDelegate0 CommandEnding;
    CDelegate0 CommandEnded;
    CDelegate1<CMD_CANCEL_REASON> CommandCancelled;
    CDelegate1<CComPtr<IAnnotation4Base>&> TextEditingStarted;
    CDelegate0 TextEditingEnded;
    CDelegate2<PAGE_ID, CComPtr<IAnnotation4Base>&> TextEditingFinished;
    CDelegate2<tagGROUPID, int> PageGroupAdded;
    CDelegate2<tagGROUPID, int> PageGroupDeleted;
    CDelegate3<tagGROUPID, int, int> PageGroupReordered;
    CDelegate1<const CAtlArray<boost::shared_ptr<MoveMultiplePageRecord>>&> MultiplePagesMoved;
    CDelegate1<const CAtlArray<boost::shared_ptr<PageDeleteRecord>>&> MultiplePagesDeleted;
    CDelegate3<tagGROUPID, const CAtlString&, const CAtlString&> GroupRenamed;
    CDelegate4<PAGE_ID, ANNOTATION_ID, ANNOTATION_ID, ANNOTATION_ID> AnnotationSnapped;
    CDelegate2<PAGE_ID, ANNOTATION_ID> SpareAnnotationEvent;
    CDelegate0 LanguageChanged;
    CDelegate2<RectF, unsigned long> SpareRectEvent;
    CDelegate0 SpareEvent2;
    CDelegate1<PAGE_ID> SparePageEvent;
    CDelegate2<long, void*> FileDownloadComplete;
    CDelegate2<long, int> FileDownloadProgress;
    CDelegate2<long, void*> OtherDownloadComplete;
    CDelegate2<PAGE_ID, CRect*> PageRectInvalidated;
    CDelegate1<PAGE_ID> CreationMoveOnPage;
    CDelegate2<const CAtlString&, int> WidgetActionUndone;
    CDelegate2<const CAtlString&, int> WidgetActionRedone;
    CDelegate2<const POINTER_ID, int> RedoCleared;

private:
    // Page ids in ordinal, case-sensitive text order.
    struct PageIdLess {
        bool operator()(const PAGE_ID& a, const PAGE_ID& b) const { return a.Compare(b) < 0; }
    };

    int m_nBatchDepth;
    std::set<PAGE_ID, PageIdLess> m_PendingSelectionPages;
};
