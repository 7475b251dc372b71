// The view state of one open document: the current page and its group,
// navigation, zoom, the visible part, full screen and the 3D scene, users,
// guides and votes. The document owns it; the main window and the view
// observe it.
#pragma once

#include <boost/enable_shared_from_this.hpp>

#include "IDocumentUIState.h"
#include "IPerformOnMainThread.h"

class IFoliosetDocument;

class CDocumentUIState : public boost::enable_shared_from_this<CDocumentUIState>,
                         public IDocumentUIState,
                         public IPerformOnMainThreadTarget
{
public:
    CDocumentUIState(IFoliosetDocument* document, int zoom);
    ~CDocumentUIState() override;

    bool IsSetCurrentPageLocked() const { return m_nCurrentPageLocks > 0; }
    // Reads "DrawAntiAlias"; the default when it is absent.
    void LoadDrawingAntiAliasedSetting(bool fallback);
    void SetCurrentVoteTitlePage(PAGE_ID) {}

    void SetGlobalZoomRatio(int zoom) override;
    int GetGlobalZoomRatio() override { return m_nZoom; }
    void ViewCurrentPage(PAGE_ID previous) override;
    CRect GetVisiblePartOfDocument() override { return m_VisiblePart; }
    void SetVisiblePartOfDocument(CRect visible) override;
    bool AllowRecognition() override { return m_bAllowRecognition; }
    bool IsDrawingAntiAliased() override { return m_bAntiAliased; }
    void SetCurrentPageForDualPageMode(PAGE_ID page) override;
    void SetCurrentPage(PAGE_ID page, bool show, bool unused) override;
    int LockSetCurrentPage() override { return ++m_nCurrentPageLocks; }
    int UnlockSetCurrentPage() override { return --m_nCurrentPageLocks; }
    void ViewNextPage() override;
    void ViewPreviousPage() override;
    void ViewFirstPage() override;
    void ViewLastPage() override;
    PAGE_ID GetCurrentPage() override { return m_CurrentPage; }
    PAGE_ID GetCurrentPage(tagGROUPID& group) override;
    int GetCurrentPageIndex() override;
    void SetFullScreen(bool fullScreen, bool scene) override;
    bool IsFullScreen() override { return m_bFullScreen; }
    void SetNumberOfUsers(int users) override;
    int NumberOfUsers() override { return m_nUsers; }
    void SetTransparentBackground(bool transparent) override;
    bool IsTransparentBackground() override { return m_bTransparentBackground; }
    void SetShowAlignmentGuides(bool show) override { m_bAlignmentGuides = show; }
    bool AreAlignmentGuidesShown() override { return m_bAlignmentGuides; }
    bool ShowCenterVertGuide() override { return m_nUsers <= 1 && m_bCenterVertGuide; }
    bool ShowCenterHorzGuide() override { return m_nUsers <= 1 && m_bCenterHorzGuide; }
    void SetShowCenterVertGuide(bool show) override { m_bCenterVertGuide = show; }
    void SetShowCenterHorzGuide(bool show) override { m_bCenterHorzGuide = show; }
    void SetShowGuides(bool show) override { m_bGuides = show; }
    bool ShowGuides() override { return m_nUsers <= 1 && m_bGuides; }
    void SetAlignCenter(bool align) override { m_bAlignCenter = align; }
    bool AlignCenter() override { return m_bAlignCenter; }
    void SetAlignEdges(bool align) override { m_bAlignEdges = align; }
    bool AlignEdges() override { return m_bAlignEdges; }
    void SetSnap(bool snap) override { m_bSnap = snap; }
    // Snapping needs visible guides.
    bool Snap() override { return m_bSnap && ShowGuides(); }
    void SetGuideColor(unsigned long colour) override { m_GuideColor = colour; }
    unsigned long GuideColor() override { return m_GuideColor; }
    bool ShowStudentPageBorder() override { return m_bStudentPageBorder; }
    int StudentPageWidth() override { return m_nStudentPageWidth; }
    int StudentPageHeight() override { return m_nStudentPageHeight; }
    void SetShowStudentPageBorder(bool show) override { m_bStudentPageBorder = show; }
    void SetStudentPageSize(int width, int height) override;
    bool ShouldShowDebugSnapHints() override { return m_bDebugSnapHints; }
    void SetAllowRecognition(bool allow) override { m_bAllowRecognition = allow; }
    void SetObservers(IZoomChangedNotifier* zoom, IVisiblePartOfDocumentChangedNotifier* visible,
                      IFullScreenChangedNotifier* fullScreen, IWhiteboardActivatedObserver* activated,
                      INumberOfUsersChangedNotifier* users, ITransparentBackgroundChangedNotifier* transparent,
                      bool unused) override;
    void SetPerformOnMainThread(IPerformOnMainThread* channel) override { m_pPerformOnMainThread = channel; }
    IPerformOnMainThread* GetPerformOnMainThread() override { return m_pPerformOnMainThread; }
    void AddVote(const CAtlStringA& vote, const PAGE_ID& page) override;
    void FinishVoting(const CAtlStringA& vote, const PAGE_ID& page) override;
    bool IsVoting(const PAGE_ID& page) override;
    bool IsVoting() override;
    CComPtr<IFlashPanel> GetCurrentVote(unsigned) override;
    PAGE_ID GetCurrentVotePage(unsigned) override { return PAGE_ID(); }
    unsigned GetCurrentVoteCount() override;
    PAGE_ID GetCurrentVoteTitlePage() override { return PAGE_ID(); }
    bool OnWhiteboardActivated(int x, int y) override;
    void ToggleShowSnapHints() override { m_bDebugSnapHints = !m_bDebugSnapHints; }
    void SetMetric(bool metric) override { m_bMetric = metric; }
    bool Metric() override { return m_bMetric; }
    void SetExpandTransparentTB(bool expand) override { m_bExpandTransparentTB = expand; }
    bool ExpandTransparentTB() override { return m_bExpandTransparentTB; }
    boost::shared_ptr<IPerformOnMainThreadTarget> getPerformOnMainThreadTarget() override;
    bool LockAllPageChanging() override { return ++m_nPageChangingLocks == 1; }
    bool UnlockAllPageChanging() override { return --m_nPageChangingLocks == 0; }
    void OnSwipeViewNextPage(PointF point) override;
    void OnSwipeViewPreviousPage(PointF point) override;
    PointF GetSwipeCenterPoint() override;
    void ResetSwipeCenterPoint() override { m_SwipePoint = PointF(0, 0); }
    bool CanViewNextPage(bool add) override;
    bool CanViewPreviousPage() override;
    void Set3DSceneMode(bool scene) override { m_b3DScene = scene; }
    bool Get3DSceneMode() override { return m_b3DScene; }

private:
    // The index of the page in the whole document; -1 when it is not there.
    int FindPage(const PAGE_ID& page);
    PAGE_ID PageAt(unsigned index);
    unsigned PageCount();

    IFoliosetDocument* m_pDocument;
    bool m_bAntiAliased;
    bool m_bAllowRecognition;
    bool m_bFullScreen;
    int m_nUsers;
    bool m_bTransparentBackground;
    CRect m_VisiblePart;
    PAGE_ID m_CurrentPage;
    int m_nCurrentPageLocks;
    bool m_bDebugSnapHints;
    int m_nZoom;
    tagGROUPID m_CurrentGroup;
    bool m_bAlignmentGuides;
    bool m_bCenterVertGuide;
    bool m_bCenterHorzGuide;
    bool m_bGuides;
    bool m_bAlignCenter;
    bool m_bAlignEdges;
    bool m_bSnap;
    unsigned long m_GuideColor;
    bool m_bMetric;
    bool m_bExpandTransparentTB;
    int m_nPageChangingLocks;
    bool m_bStudentPageBorder;
    int m_nStudentPageHeight;
    int m_nStudentPageWidth;
    IPerformOnMainThread* m_pPerformOnMainThread;
    bool m_b3DScene;
    bool m_bFullScreenKept;
    IZoomChangedNotifier* m_pZoomObserver;
    IVisiblePartOfDocumentChangedNotifier* m_pVisiblePartObserver;
    IFullScreenChangedNotifier* m_pFullScreenObserver;
    IWhiteboardActivatedObserver* m_pActivatedObserver;
    INumberOfUsersChangedNotifier* m_pUsersObserver;
    ITransparentBackgroundChangedNotifier* m_pTransparentObserver;
    CAtlStringA m_CurrentVote;
    PointF m_SwipePoint;
    PointF m_LastSwipeCenter;
};
