// The view state of one open document: the current page (the one place
// where it changes) and its group, navigation, zoom, the visible part, full
// screen and the 3D scene, the number of users, guides and snapping, the
// student page frame and votes.
#pragma once

#include <boost/shared_ptr.hpp>

#include "AtlGeometry.h"
#include "AtlString.h"
#include "ComPtr.h"
#include "DocumentTypes.h"
#include "SDTypes.h"

class IFlashPanel;
class IPerformOnMainThread;
class IPerformOnMainThreadTarget;

// The observers of the view state, one operation each.
class IZoomChangedNotifier
{
public:
    virtual ~IZoomChangedNotifier() {}
    virtual void OnNotifyZoomChanged(int zoom) = 0;
};

class IVisiblePartOfDocumentChangedNotifier
{
public:
    virtual ~IVisiblePartOfDocumentChangedNotifier() {}
    virtual void OnVisiblePartOfDocumentChanged(CRect visible) = 0;
};

class IFullScreenChangedNotifier
{
public:
    virtual ~IFullScreenChangedNotifier() {}
    // The new full-screen state and whether a 3D scene was asked for.
    virtual void OnNotifyFullScreenChanged(bool fullScreen, bool scene) = 0;
};

class IWhiteboardActivatedObserver
{
public:
    virtual ~IWhiteboardActivatedObserver() {}
    // True when the point lies on the contextual toolbar, which keeps it.
    virtual bool OnWhiteboardActivated(int x, int y) = 0;
};

class INumberOfUsersChangedNotifier
{
public:
    virtual ~INumberOfUsersChangedNotifier() {}
    virtual void OnNotifyNumberOfUsersChanged(int users) = 0;
};

class ITransparentBackgroundChangedNotifier
{
public:
    virtual ~ITransparentBackgroundChangedNotifier() {}
    virtual void OnNotifyTransparentBackgroundChanged(bool transparent) = 0;
};

class IDocumentUIState
{
public:
    virtual ~IDocumentUIState() {}

    // Always tells the zoom observer, also of an unchanged ratio.
    virtual void SetGlobalZoomRatio(int zoom) = 0;
    virtual int GetGlobalZoomRatio() = 0;
    // Announces the current page as changed from the given one.
    virtual void ViewCurrentPage(PAGE_ID previous) = 0;
    virtual CRect GetVisiblePartOfDocument() = 0;
    // Always tells the observer, also of an unchanged rectangle.
    virtual void SetVisiblePartOfDocument(CRect visible) = 0;
    virtual bool AllowRecognition() = 0;
    virtual bool IsDrawingAntiAliased() = 0;
    virtual void SetCurrentPageForDualPageMode(PAGE_ID page) = 0;
    // Ignored while locked, for a page the document does not hold and for
    // the current page; show also announces the change as done.
    virtual void SetCurrentPage(PAGE_ID page, bool show, bool unused) = 0;
    virtual int LockSetCurrentPage() = 0;
    virtual int UnlockSetCurrentPage() = 0;
    // Adds a page after a last page that is not empty.
    virtual void ViewNextPage() = 0;
    virtual void ViewPreviousPage() = 0;
    virtual void ViewFirstPage() = 0;
    virtual void ViewLastPage() = 0;
    virtual PAGE_ID GetCurrentPage() = 0;
    // Also writes the current page's group.
    virtual PAGE_ID GetCurrentPage(tagGROUPID& group) = 0;
    // The current page's place in the whole document; -1 when there is none.
    virtual int GetCurrentPageIndex() = 0;
    virtual void SetFullScreen(bool fullScreen, bool scene) = 0;
    virtual bool IsFullScreen() = 0;
    // Two users turn full screen on, one turns it off.
    virtual void SetNumberOfUsers(int users) = 0;
    virtual int NumberOfUsers() = 0;
    virtual void SetTransparentBackground(bool transparent) = 0;
    virtual bool IsTransparentBackground() = 0;
    virtual void SetShowAlignmentGuides(bool show) = 0;
    virtual bool AreAlignmentGuidesShown() = 0;
    // The guides read as hidden, and snapping as off, with more than one user.
    virtual bool ShowCenterVertGuide() = 0;
    virtual bool ShowCenterHorzGuide() = 0;
    virtual void SetShowCenterVertGuide(bool show) = 0;
    virtual void SetShowCenterHorzGuide(bool show) = 0;
    virtual void SetShowGuides(bool show) = 0;
    virtual bool ShowGuides() = 0;
    virtual void SetAlignCenter(bool align) = 0;
    virtual bool AlignCenter() = 0;
    virtual void SetAlignEdges(bool align) = 0;
    virtual bool AlignEdges() = 0;
    virtual void SetSnap(bool snap) = 0;
    virtual bool Snap() = 0;
    virtual void SetGuideColor(unsigned long colour) = 0;
    virtual unsigned long GuideColor() = 0;
    virtual bool ShowStudentPageBorder() = 0;
    virtual int StudentPageWidth() = 0;
    virtual int StudentPageHeight() = 0;
    virtual void SetShowStudentPageBorder(bool show) = 0;
    virtual void SetStudentPageSize(int width, int height) = 0;
    virtual bool ShouldShowDebugSnapHints() = 0;
    virtual void SetAllowRecognition(bool allow) = 0;
    // Stores the observers and settles the current page (the first page
    // when none is current).
    virtual void SetObservers(IZoomChangedNotifier* zoom, IVisiblePartOfDocumentChangedNotifier* visible,
                              IFullScreenChangedNotifier* fullScreen, IWhiteboardActivatedObserver* activated,
                              INumberOfUsersChangedNotifier* users,
                              ITransparentBackgroundChangedNotifier* transparent, bool unused) = 0;
    virtual void SetPerformOnMainThread(IPerformOnMainThread* channel) = 0;
    virtual IPerformOnMainThread* GetPerformOnMainThread() = 0;
    virtual void AddVote(const CAtlStringA& vote, const PAGE_ID& page) = 0;
    virtual void FinishVoting(const CAtlStringA& vote, const PAGE_ID& page) = 0;
    virtual bool IsVoting(const PAGE_ID& page) = 0;
    virtual bool IsVoting() = 0;
    virtual CComPtr<IFlashPanel> GetCurrentVote(unsigned index) = 0;
    virtual PAGE_ID GetCurrentVotePage(unsigned index) = 0;
    virtual unsigned GetCurrentVoteCount() = 0;
    virtual PAGE_ID GetCurrentVoteTitlePage() = 0;
    // The observer's answer; false without one.
    virtual bool OnWhiteboardActivated(int x, int y) = 0;
    virtual void ToggleShowSnapHints() = 0;
    virtual void SetMetric(bool metric) = 0;
    virtual bool Metric() = 0;
    virtual void SetExpandTransparentTB(bool expand) = 0;
    virtual bool ExpandTransparentTB() = 0;
    // Raises boost::bad_weak_ptr when no shared pointer owns the state.
    virtual boost::shared_ptr<IPerformOnMainThreadTarget> getPerformOnMainThreadTarget() = 0;
    // True when this call took the first lock.
    virtual bool LockAllPageChanging() = 0;
    // True when this call released the last lock.
    virtual bool UnlockAllPageChanging() = 0;
    virtual void OnSwipeViewNextPage(PointF point) = 0;
    virtual void OnSwipeViewPreviousPage(PointF point) = 0;
    // Nearby swipes share one centre.
    virtual PointF GetSwipeCenterPoint() = 0;
    virtual void ResetSwipeCenterPoint() = 0;
    // add: a page is added after a last page that is not empty.
    virtual bool CanViewNextPage(bool add) = 0;
    virtual bool CanViewPreviousPage() = 0;
    virtual void Set3DSceneMode(bool scene) = 0;
    virtual bool Get3DSceneMode() = 0;
};
