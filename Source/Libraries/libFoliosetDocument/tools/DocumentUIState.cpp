#include "DocumentUIState.h"

#include <cmath>

#include "AutoUndoCommand.h"
#include "FoliosetNotifier.h"
#include "GroupHelper.h"
#include "IFlashPanel.h"
#include "IFoliosetDocument.h"
#include "IGroupListModel.h"
#include "INotePageModel.h"
#include "IPageListController.h"
#include "IPageListModel.h"
#include "ITallixFSManager.h"
#include "Preference.h"

namespace {

const tagUNDOREDOTYPE kUndoAddPage = static_cast<tagUNDOREDOTYPE>(48);
// The manager's state query whose 0 answer means a vote runs.
const int kVotingStateQuery = 5;

} // namespace

CDocumentUIState::CDocumentUIState(IFoliosetDocument* document, int zoom)
    : m_pDocument(document), m_bAntiAliased(true), m_bAllowRecognition(false), m_bFullScreen(false), m_nUsers(1),
      m_bTransparentBackground(false), m_VisiblePart(0, 0, 0, 0), m_nCurrentPageLocks(0),
      m_bDebugSnapHints(false), m_nZoom(zoom), m_bAlignmentGuides(false), m_bCenterVertGuide(false),
      m_bCenterHorzGuide(false), m_bGuides(false), m_bAlignCenter(false), m_bAlignEdges(false), m_bSnap(false),
      m_GuideColor(0), m_bMetric(true), m_bExpandTransparentTB(false), m_nPageChangingLocks(0),
      m_bStudentPageBorder(false), m_nStudentPageHeight(600), m_nStudentPageWidth(1024),
      m_pPerformOnMainThread(nullptr), m_b3DScene(false), m_bFullScreenKept(false), m_pZoomObserver(nullptr),
      m_pVisiblePartObserver(nullptr), m_pFullScreenObserver(nullptr), m_pActivatedObserver(nullptr),
      m_pUsersObserver(nullptr), m_pTransparentObserver(nullptr), m_SwipePoint(0, 0), m_LastSwipeCenter(-1, -1)
{
    LoadDrawingAntiAliasedSetting(true);
}

CDocumentUIState::~CDocumentUIState() = default;

void CDocumentUIState::LoadDrawingAntiAliasedSetting(bool fallback)
{
    unsigned long status = 0;
    m_bAntiAliased = GetPreferenceInt(PREFERENCE_SCOPE_USER,
                                      CAtlString(L"Software\\Orvel Technologies\\Orvel Board Drivers\\Orvel Folioset"),
                                      CAtlString(L"DrawAntiAlias"), fallback ? 1 : 0, &status) != 0;
}

// --- Zoom and the visible part -------------------------------------------------

void CDocumentUIState::SetGlobalZoomRatio(int zoom)
{
    m_nZoom = zoom;
    if (m_pZoomObserver != nullptr)
        m_pZoomObserver->OnNotifyZoomChanged(zoom);
}

void CDocumentUIState::SetVisiblePartOfDocument(CRect visible)
{
    m_VisiblePart = visible;
    if (m_pVisiblePartObserver != nullptr)
        m_pVisiblePartObserver->OnVisiblePartOfDocumentChanged(visible);
}

void CDocumentUIState::SetStudentPageSize(int width, int height)
{
    m_nStudentPageWidth = width;
    m_nStudentPageHeight = height;
}

// --- The current page ------------------------------------------------------------

unsigned CDocumentUIState::PageCount()
{
    return CGroupHelper::GetNumberOfPages(m_pDocument, tagGROUPID());
}

PAGE_ID CDocumentUIState::PageAt(unsigned index)
{
    return CGroupHelper::GetIDFromIndex(m_pDocument, tagGROUPID(), index);
}

int CDocumentUIState::FindPage(const PAGE_ID& page)
{
    if (page.IsEmpty())
        return -1;
    const unsigned count = PageCount();
    for (unsigned i = 0; i < count; ++i)
        if (PageAt(i) == page)
            return static_cast<int>(i);
    return -1;
}

void CDocumentUIState::ViewCurrentPage(PAGE_ID previous)
{
    m_pDocument->GetNotifier()->CurrentPageChanged(previous, m_CurrentPage);
}

void CDocumentUIState::SetCurrentPage(PAGE_ID page, bool show, bool)
{
    if (m_nCurrentPageLocks > 0 || FindPage(page) < 0 || page == m_CurrentPage)
        return;
    const PAGE_ID previous = m_CurrentPage;
    m_pDocument->GetNotifier()->CurrentPageChanging(previous, page, false);
    m_CurrentPage = page;
    boost::shared_ptr<IGroupListModel> groups = m_pDocument->GetGroupListModel();
    if (groups)
        groups->PageBelongtoGroup(m_CurrentPage, m_CurrentGroup);
    if (show)
        ViewCurrentPage(previous);
}

void CDocumentUIState::SetCurrentPageForDualPageMode(PAGE_ID page)
{
    if (m_nCurrentPageLocks > 0 || FindPage(page) < 0 || page == m_CurrentPage)
        return;
    const PAGE_ID previous = m_CurrentPage;
    m_pDocument->GetNotifier()->CurrentPageChanging(previous, page, true);
    m_CurrentPage = page;
    m_pDocument->GetNotifier()->CurrentPageChanged(previous, m_CurrentPage);
}

PAGE_ID CDocumentUIState::GetCurrentPage(tagGROUPID& group)
{
    boost::shared_ptr<IGroupListModel> groups = m_pDocument->GetGroupListModel();
    if (groups && !m_CurrentPage.IsEmpty())
        groups->PageBelongtoGroup(m_CurrentPage, m_CurrentGroup);
    group = m_CurrentGroup;
    return m_CurrentPage;
}

int CDocumentUIState::GetCurrentPageIndex()
{
    if (m_CurrentPage.IsEmpty())
        return -1;
    const unsigned index = CGroupHelper::GetPageDisplayIndex(m_pDocument, tagGROUPID(), m_CurrentPage);
    return index == 0xFFFFFFFFu ? -1 : static_cast<int>(index);
}

// --- Navigation ------------------------------------------------------------------

void CDocumentUIState::ViewFirstPage()
{
    SetCurrentPage(PageAt(0), true, false);
}

void CDocumentUIState::ViewLastPage()
{
    const unsigned count = PageCount();
    if (count > 0)
        SetCurrentPage(PageAt(count - 1), true, false);
}

bool CDocumentUIState::CanViewPreviousPage()
{
    return m_nPageChangingLocks <= 0 && GetCurrentPageIndex() > 0;
}

void CDocumentUIState::ViewPreviousPage()
{
    const int index = GetCurrentPageIndex();
    if (CanViewPreviousPage() && index > 0)
        SetCurrentPage(PageAt(static_cast<unsigned>(index - 1)), true, false);
}

bool CDocumentUIState::CanViewNextPage(bool add)
{
    if (m_nPageChangingLocks > 0)
        return false;
    const unsigned next = static_cast<unsigned>(GetCurrentPageIndex() + 1);
    if (next != PageCount())
        return true;
    boost::shared_ptr<IPageListModel> pages = m_pDocument->GetPageListModel();
    boost::shared_ptr<INotePageModel> last = pages ? pages->GetPageModel(m_CurrentPage) : nullptr;
    // No page is added after an empty last page.
    if (!last || last->IsEmpty(true, true, true))
        return false;
    if (add) {
        boost::shared_ptr<IPageListController> controller = m_pDocument->GetPageListController();
        if (controller) {
            CAutoUndoCommand command(m_pDocument, kUndoAddPage, POINTER_ID(-1), 0);
            controller->AddPageWithGroup(tagGROUPID(), next, false);
        }
    }
    return true;
}

void CDocumentUIState::ViewNextPage()
{
    if (CanViewNextPage(true))
        SetCurrentPage(PageAt(static_cast<unsigned>(GetCurrentPageIndex() + 1)), true, false);
}

void CDocumentUIState::OnSwipeViewNextPage(PointF point)
{
    m_SwipePoint = point;
    ViewNextPage();
}

void CDocumentUIState::OnSwipeViewPreviousPage(PointF point)
{
    m_SwipePoint = point;
    ViewPreviousPage();
}

PointF CDocumentUIState::GetSwipeCenterPoint()
{
    if (std::fabs(m_SwipePoint.X) <= 0.0001f && std::fabs(m_SwipePoint.Y) <= 0.0001f)
        return m_SwipePoint;
    const bool first = m_LastSwipeCenter.X == -1.0f && m_LastSwipeCenter.Y == -1.0f;
    const bool near = std::fabs(m_SwipePoint.X - m_LastSwipeCenter.X) <= 50.0f &&
                      std::fabs(m_SwipePoint.Y - m_LastSwipeCenter.Y) <= 30.0f;
    if (!first && near)
        return m_LastSwipeCenter;
    m_LastSwipeCenter = m_SwipePoint;
    return m_LastSwipeCenter;
}

// --- Observers -------------------------------------------------------------------

void CDocumentUIState::SetObservers(IZoomChangedNotifier* zoom, IVisiblePartOfDocumentChangedNotifier* visible,
                                    IFullScreenChangedNotifier* fullScreen,
                                    IWhiteboardActivatedObserver* activated, INumberOfUsersChangedNotifier* users,
                                    ITransparentBackgroundChangedNotifier* transparent, bool unused)
{
    m_pZoomObserver = zoom;
    m_pVisiblePartObserver = visible;
    m_pFullScreenObserver = fullScreen;
    m_pActivatedObserver = activated;
    m_pUsersObserver = users;
    m_pTransparentObserver = transparent;
    if (!m_CurrentPage.IsEmpty())
        SetCurrentPage(m_CurrentPage, true, unused);
    else
        SetCurrentPage(PageAt(0), true, unused);
}

bool CDocumentUIState::OnWhiteboardActivated(int x, int y)
{
    return m_pActivatedObserver != nullptr && m_pActivatedObserver->OnWhiteboardActivated(x, y);
}

boost::shared_ptr<IPerformOnMainThreadTarget> CDocumentUIState::getPerformOnMainThreadTarget()
{
    return shared_from_this();
}

// --- Full screen, the 3D scene and users ----------------------------------------------

void CDocumentUIState::SetFullScreen(bool fullScreen, bool scene)
{
    if (fullScreen == m_bFullScreen && !scene)
        return;
    // While a 3D scene runs, leaving full screen needs the scene flag.
    if (!fullScreen && !scene && m_b3DScene)
        return;
    bool backToOneUser = false;
    if (fullScreen) {
        m_bFullScreenKept = m_bFullScreen && scene;
        m_bFullScreen = true;
        m_b3DScene = scene;
    } else if (!m_bFullScreen) {
        m_b3DScene = false;
        m_bFullScreenKept = false;
        backToOneUser = true;
    } else {
        // A scene started in full screen ends in full screen.
        const bool kept = m_bFullScreenKept;
        m_bFullScreen = kept;
        m_b3DScene = false;
        m_bFullScreenKept = false;
        backToOneUser = !kept;
    }
    if (backToOneUser && m_nUsers != 1)
        SetNumberOfUsers(1);
    if (m_pFullScreenObserver != nullptr)
        m_pFullScreenObserver->OnNotifyFullScreenChanged(m_bFullScreen, fullScreen && scene);
}

void CDocumentUIState::SetNumberOfUsers(int users)
{
    m_nUsers = users;
    if (m_pUsersObserver != nullptr)
        m_pUsersObserver->OnNotifyNumberOfUsersChanged(users);
    if (m_nUsers == 2 && !m_bFullScreen)
        SetFullScreen(true, false);
    else if (m_nUsers == 1 && m_bFullScreen)
        SetFullScreen(false, false);
}

void CDocumentUIState::SetTransparentBackground(bool transparent)
{
    if (transparent == m_bTransparentBackground)
        return;
    m_bTransparentBackground = transparent;
    if (!transparent && m_nUsers != 1)
        SetNumberOfUsers(1);
    if (m_pTransparentObserver != nullptr)
        m_pTransparentObserver->OnNotifyTransparentBackgroundChanged(transparent);
}

// --- Votes -----------------------------------------------------------------------

void CDocumentUIState::AddVote(const CAtlStringA& vote, const PAGE_ID& page)
{
    m_CurrentVote = vote;
    m_pDocument->GetNotifier()->AddCurrentVote(m_pDocument->GetFSTallixManager(), vote, page);
}

void CDocumentUIState::FinishVoting(const CAtlStringA& vote, const PAGE_ID& page)
{
    m_pDocument->GetNotifier()->FinishVoting(m_pDocument->GetFSTallixManager(), vote, page);
    m_CurrentVote.Empty();
}

bool CDocumentUIState::IsVoting()
{
    ITallixFSManager* manager = m_pDocument->GetFSTallixManager();
    return manager != nullptr && manager->GetVotingState(kVotingStateQuery) == 0;
}

bool CDocumentUIState::IsVoting(const PAGE_ID& page)
{
    ITallixFSManager* manager = m_pDocument->GetFSTallixManager();
    if (m_CurrentVote.IsEmpty() || manager == nullptr)
        return false;
    return manager->IsPageInVote(page, m_CurrentVote);
}

unsigned CDocumentUIState::GetCurrentVoteCount()
{
    ITallixFSManager* manager = m_pDocument->GetFSTallixManager();
    if (m_CurrentVote.IsEmpty() || manager == nullptr)
        return 0;
    return manager->GetVotingState(kVotingStateQuery) == 0 ? 1 : 0;
}

CComPtr<IFlashPanel> CDocumentUIState::GetCurrentVote(unsigned)
{
    return CComPtr<IFlashPanel>();
}
