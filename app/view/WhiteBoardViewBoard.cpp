// The board service's pens and fingers as page input: single-pointer events,
// multi-point contact lists, the pointers whose motion drives the X11 pointer
// during a desktop drag, the message pump, the survey of the attached boards
// and the board answers the page asks for.
#include "WhiteBoardView.h"

#include <QAccessible>
#include <QApplication>
#include <QMenu>
#include <QRegion>
#include <QTimer>
#include <QX11Info>

#include "GestureController.h"
#include "IBoardServiceFacades.h"
#include "IWhiteBoardViewServices.h"
#include "IWhiteboardPage3.h"
#include "OBSDKContactList.h"
#include "SDGraphicsContext.h"
#include "ToolManager.h"

// X last: its macros clash with Qt names.
#include <X11/Xlib.h>
#include <X11/extensions/XTest.h>

namespace {

const TOOL kSelectionTool = static_cast<TOOL>(0);
const int kNonProjectedEraserWidth = 15;
const unsigned kMoveFlags = 0x80;
const unsigned kNonProjectedMoveFlags = 0x8080;
const int kGestureBoardModel = 144;
const int kInputModeSetting = 46;
const int kTouchInputMode = 16;

CToolManager* Tools()
{
    return pGlobalToolManager_G.get();
}

PointF ToPointF(const QPoint& point)
{
    return PointF(static_cast<float>(point.x()), static_cast<float>(point.y()));
}

WhiteboardPage::ContactState MapState(OBSDK_CONTACT_STATE state)
{
    switch (static_cast<int>(state)) {
    case 1:
        return WhiteboardPage::ContactDown;
    case 2:
        return WhiteboardPage::ContactMove;
    case 3:
        return WhiteboardPage::ContactUp;
    default:
        return WhiteboardPage::ContactHover;
    }
}

// The input mode of a board model: 16 takes touch input, 0 does not; other
// models say so in their setting 46.
int InputModeOfModel(int model, IBoardServiceFacades& facades, int board)
{
    switch (model) {
    case 64:
    case 65:
    case 66:
    case 67:
    case 69:
    case 70:
    case 135:
        return kTouchInputMode;
    case 153:
    case 156:
    case 157:
        return 0;
    default:
        return facades.OBSDKGetBoardIntSetting(kInputModeSetting, board) != 0 ? 0 : kTouchInputMode;
    }
}

} // namespace

// --- Single-pointer events ---------------------------------------------------------

void CWhiteBoardView::OnXYDown(int x, int y, int, int pointer)
{
    boost::shared_ptr<IWhiteboardPage3> page = currentPage();
    if (!page)
        return;
    if (CToolManager* tools = Tools()) {
        const int board = m_boardFacades && m_boardFacades->HasVersion2()
                              ? m_boardFacades->OBSDKGetBoardNumberFromPointerID(pointer)
                              : (pointer & 0xFF);
        tools->SetIsEraserFromMetaContactTool(false, board);
    }
    setCursor(Qt::BlankCursor);
    page->OnLButtonDown(SDGraphicsContext::GetNullObject(), ToPointF(QPoint(x, y)), 0);
}

void CWhiteBoardView::OnXYMove(int x, int y, int, int pointer)
{
    boost::shared_ptr<IWhiteboardPage3> page = currentPage();
    if (!page || (Tools() && Tools()->GetCurrentTool(pointer) == kSelectionTool))
        return;
    page->OnMouseMove(SDGraphicsContext::GetNullObject(), ToPointF(controlDrawingBeyondPage(QPoint(x, y))), 0,
                      kMoveFlags);
}

// The pointer id itself goes as the flags argument.
void CWhiteBoardView::OnXYUp(int x, int y, int, int pointer)
{
    boost::shared_ptr<IWhiteboardPage3> page = currentPage();
    if (!page)
        return;
    page->OnLButtonUp(SDGraphicsContext::GetNullObject(), ToPointF(controlDrawingBeyondPage(QPoint(x, y))),
                      static_cast<unsigned>(pointer));
}

// A board beside the screen runs 0..4095 across: its point is a point of a
// 800 x 600 page area, then a window point.
QPoint CWhiteBoardView::boardPointToDevice(int x, int y) const
{
    const CPoint document(x * 800 / 4096, y * 600 / 4096);
    const CPoint device = ConvertFromDocumentToDeviceCoordinates(document);
    return QPoint(device.x, device.y);
}

void CWhiteBoardView::OnXYNonProjectedDown(int x, int y, int, int pointer)
{
    boost::shared_ptr<IWhiteboardPage3> page = currentPage();
    if (!page)
        return;
    CToolManager* tools = Tools();
    if (tools && tools->GetCurrentTool() == kSelectionTool)
        tools->PutCurrentTool(pointer, tools->CreateEraserTool(kNonProjectedEraserWidth), true);
    page->OnLButtonDown(SDGraphicsContext::GetNullObject(), ToPointF(boardPointToDevice(x, y)), 0);
}

void CWhiteBoardView::OnXYNonProjectedMove(int x, int y, int, int)
{
    boost::shared_ptr<IWhiteboardPage3> page = currentPage();
    if (!page)
        return;
    page->OnMouseMove(SDGraphicsContext::GetNullObject(), ToPointF(controlDrawingBeyondPage(boardPointToDevice(x, y))),
                      0, kNonProjectedMoveFlags);
}

void CWhiteBoardView::OnXYNonProjectedUp(int x, int y, int, int pointer)
{
    boost::shared_ptr<IWhiteboardPage3> page = currentPage();
    if (!page)
        return;
    page->OnLButtonUp(SDGraphicsContext::GetNullObject(), ToPointF(boardPointToDevice(x, y)),
                      static_cast<unsigned>(pointer));
}

// --- Multi-point contacts ---------------------------------------------------------------

void CWhiteBoardView::OnMultiPointContact(COBSDKContactList& contacts)
{
    boost::shared_ptr<IWhiteboardPage3> page = currentPage();
    if (!page)
        return;
    COBSDKWnd window(static_cast<unsigned long>(m_viewport->winId()));
    const Qt::KeyboardModifiers modifiers = QApplication::keyboardModifiers();
    uint32_t flags = 1;
    if (modifiers & Qt::ShiftModifier)
        flags |= 4;
    if (modifiers & Qt::ControlModifier)
        flags |= 8;
    WhiteboardPage::ContactList list;
    std::vector<POINTER_ID> released;
    bool activate = false;
    CToolManager* tools = Tools();

    for (int i = 0; i < contacts.GetCount(); ++i) {
        COBSDKContact contact;
        contacts.GetAt(i, contact);
        OBSDK_CONTACT_STATE state = OBSDK_CONTACT_NONE;
        unsigned long time = 0;
        int id = 0;
        float x = 0, y = 0, e[8] = {};
        contact.GetContactData(window, state, time, id, x, y, e[0], e[1], e[2], e[3], e[4], e[5], e[6], e[7]);
        POINTER_ID pointer = id;
        if (tools)
            tools->CheckForPointerReassignment(pointer);
        const QPoint point(static_cast<int>(x), static_cast<int>(y));
        m_contactPositions.SetAt(pointer, CPoint(point.x(), point.y()));
        // The screen position only serves the X11 pointer and clicks: a
        // plain move of the pen does not ask the window system for it.
        if (state == OBSDK_CONTACT_MOVE && ShouldSendMouseEvents(pointer)) {
            warpX11Pointer(mapToGlobal(point), false);
            continue;
        }
        if (state == OBSDK_CONTACT_UP) {
            if (tools)
                tools->SetPointerContactState(pointer, OBSDK_CONTACT_UP);
            if (ShouldSendMouseEvents(pointer)) {
                sendX11ButtonRelease(mapToGlobal(point));
                SetShouldSendMouseEvents(pointer, false, "up");
                m_desktopDragActive = false;
            }
        } else if (state == OBSDK_CONTACT_DOWN) {
            clickForTouchDown(mapToGlobal(point));
            if (tools)
                tools->SetPointerContactState(pointer, OBSDK_CONTACT_DOWN);
            m_doubleSelectionPoint = CPoint(point.x(), point.y());
            if (!m_hadContact) {
                m_hadContact = true;
                activate = true;
            }
            SetShouldSendMouseEvents(pointer, false, "down");
            if (m_services->IsAutoHideOn() && !IsFullScreen())
                m_services->HideSideDock();
        }

        const WhiteboardPage::Contact mapped(x, y, pointer, flags, static_cast<uint32_t>(time), MapState(state));
        if (mapped.state == WhiteboardPage::ContactDown) {
            HandleContactDown(mapped);
            SetShouldSendMouseEvents(pointer, false, "down");
            list.Add(mapped);
        } else if (mapped.state == WhiteboardPage::ContactUp) {
            const int repeated = HandleContactUp(mapped);
            released.push_back(pointer);
            if (repeated == 0)
                list.Add(mapped);
        } else {
            list.Add(mapped);
        }
    }

    if (activate) {
        QApplication::setActiveWindow(this);
        setFocus(Qt::OtherFocusReason);
    }
    page = currentPage();
    if (page && list.GetCount() > 0) {
        LockWhiteboardChangePage();
        page->OnMultiPointContact(SDGraphicsContext::GetNullObject(), list);
        UnlockWhiteboardChangePage();
    }
    for (POINTER_ID pointer : released)
        ResetToolStateOnContactUp(pointer);
}

int CWhiteBoardView::HandleContactDown(const WhiteboardPage::Contact& contact)
{
    if (CToolManager* tools = Tools()) {
        const int board = m_boardFacades && m_boardFacades->HasVersion2()
                              ? m_boardFacades->OBSDKGetBoardNumberFromPointerID(contact.pointerId)
                              : (contact.pointerId & 0xFF);
        tools->SetIsEraserFromMetaContactTool(false, board);
    }
    setCursor(Qt::BlankCursor);
    m_buttonsDown.SetButtonDownStatusByPointerID(contact.pointerId, true);
    if (CToolManager* tools = Tools())
        tools->PutToolStateForPointer(contact.pointerId, true);
    return 0;
}

int CWhiteBoardView::HandleContactUp(const WhiteboardPage::Contact& contact)
{
    boost::shared_ptr<COBDStatus> entry = m_buttonsDown.Find(contact.pointerId);
    if (entry && !entry->down)
        return 1;
    m_buttonsDown.SetButtonDownStatusByPointerID(contact.pointerId, false);
    return 0;
}

void CWhiteBoardView::SetShouldSendMouseEvents(POINTER_ID pointer, bool on, const char*)
{
    if (on)
        m_mouseEventPointers.insert(pointer);
    else
        m_mouseEventPointers.erase(pointer);
}

bool CWhiteBoardView::ShouldSendMouseEvents(POINTER_ID pointer) const
{
    return m_mouseEventPointers.count(pointer) != 0;
}

// --- X11 for desktop drags and touch-downs ------------------------------------------------

void CWhiteBoardView::warpX11Pointer(const QPoint& global, bool onAppScreen)
{
    Display* display = static_cast<Display*>(m_display ? m_display : nullptr);
    if (!display && QX11Info::isPlatformX11())
        display = QX11Info::display();
    if (!display)
        return;
    Window root = DefaultRootWindow(display);
    if (onAppScreen) {
        // Without Xinerama the contact mode names the screen; a display
        // without that screen takes the application's.
        const int screen = m_xineramaActive || m_contactMode >= ScreenCount(display) ? QX11Info::appScreen()
                                                                                      : m_contactMode;
        root = RootWindow(display, screen);
    }
    XWarpPointer(display, None, root, 0, 0, 0, 0, global.x(), global.y());
    XFlush(display);
}

void CWhiteBoardView::sendX11ButtonRelease(const QPoint& global)
{
    Display* display = QX11Info::isPlatformX11() ? QX11Info::display() : nullptr;
    if (!display)
        return;
    const Window top = static_cast<Window>(window()->winId());
    XEvent event = {};
    event.xbutton.type = ButtonRelease;
    event.xbutton.send_event = 1;
    event.xbutton.display = display;
    event.xbutton.window = top;
    event.xbutton.root = QX11Info::appRootWindow();
    event.xbutton.subwindow = None;
    event.xbutton.time = QX11Info::appTime();
    event.xbutton.x = event.xbutton.x_root = global.x();
    event.xbutton.y = event.xbutton.y_root = global.y();
    event.xbutton.state = Button1Mask;
    event.xbutton.button = Button1;
    event.xbutton.same_screen = True;
    XSendEvent(display, top, True, ButtonPressMask | ButtonReleaseMask, &event);
    XFlush(display);
}

// A touch-down closes the program's open menus, or, when another window has
// the focus, clicks where the finger is so that the program gets it.
void CWhiteBoardView::clickForTouchDown(const QPoint& global)
{
    Initialize();
    if (!m_xTestAvailable || !m_display)
        return;
    Display* display = static_cast<Display*>(m_display);
    Window focus = None;
    int revert = 0;
    XGetInputFocus(display, &focus, &revert);
    QWidget* mainWindow = window();
    if (focus == static_cast<Window>(mainWindow->winId())) {
        for (QMenu* menu : mainWindow->findChildren<QMenu*>())
            menu->setVisible(false);
        return;
    }
    warpX11Pointer(global, true);
    XTestFakeButtonEvent(display, 1, True, 0);
    XTestFakeButtonEvent(display, 1, False, 0);
    XFlush(display);
}

// --- Message pump --------------------------------------------------------------------------

// On the board client's thread: only hand over to the GUI thread.
bool CWhiteBoardView::OnOBSDK2MessageReceived()
{
    emit OBSDKProcessDataSignal();
    return true;
}

void CWhiteBoardView::OnMessageReceived()
{
    emit OBSDKProcessDataSignal();
}

void CWhiteBoardView::OBSDKProcessDataSlot()
{
    if (!m_boardFacades)
        return;
    // While the window is busy (a lesson being read, whose progress turns
    // the event loop) the pens' contacts wait in the board client, in their
    // order, for the page shown next: taken now, they would be drawn on the
    // lesson that is going.
    if (!isEnabled()) {
        m_boardDataWaiting = true;
        return;
    }
    m_boardDataWaiting = false;
    if (m_boardFacades->HasVersion2())
        m_boardFacades->OBSDKProcessData();
    if (m_boardFacades->HasVersion3())
        m_boardFacades->OBSDKProcessData3(-1);
}

void CWhiteBoardView::changeEvent(QEvent* e)
{
    if (e->type() == QEvent::EnabledChange) {
        // The page looks the same either way: only what lies around it is
        // drawn again, not the whole page each time the window turns busy
        // (a lesson read) and back.
        update(QRegion(rect()) - QRegion(m_viewport->geometry()));
#ifndef QT_NO_ACCESSIBILITY
        QAccessible::State state;
        state.disabled = true;
        QAccessibleStateChangeEvent changed(this, state);
        QAccessible::updateAccessibility(&changed);
#endif
    } else {
        QScrollArea::changeEvent(e);
    }
    // Taken once the work that made the window busy has returned, so that
    // they reach the page it leaves shown.
    if (e->type() == QEvent::EnabledChange && isEnabled() && m_boardDataWaiting)
        QTimer::singleShot(0, this, &CWhiteBoardView::OBSDKProcessDataSlot);
}

bool CWhiteBoardView::viewportEvent(QEvent* e)
{
    // As for the view itself: the page is not drawn again for it.
    if (e->type() == QEvent::EnabledChange)
        return true;
    return QScrollArea::viewportEvent(e);
}

// --- Board survey ------------------------------------------------------------------------------

void CWhiteBoardView::OnOBSDKBoardStatusChange()
{
    emit checkBoards();
}

void CWhiteBoardView::SlotCheckForBoards()
{
    CheckForBoards();
}

void CWhiteBoardView::CheckForBoards()
{
    if (!m_boardFacades || !m_boardFacades->HasVersion2() || !m_boardFacades->HasVersion2Advanced())
        return;
    COBSDKWnd window(static_cast<unsigned long>(m_viewport->winId()));
    m_boardsInfo.acceptableInputModes.clear();
    if (m_boardsInfo.version2 && m_boardsInfo.advanced) {
        IBoardServiceFacades& facades = *m_boardFacades;
        const int count = facades.OBSDKGetBoardCount();
        for (int board = 1; board <= count; ++board) {
            if (facades.OBSDKGetBoardStatus(board) != 0)
                continue;
            if (m_boardsInfo.capabilities.find(board) == m_boardsInfo.capabilities.end())
                facades.OBSDKGetBoardCapabilities(board, 0);
            const int model = facades.OBSDKGetBoardModelNumber(board) & 0xFF;
            if (InputModeOfModel(model, facades, board) == kTouchInputMode)
                m_boardsInfo.acceptableInputModes[board] = kTouchInputMode;
            if (model == kGestureBoardModel)
                facades.OBSDKSendGestures(window, 1, board);
        }
    }
    if (CToolManager* tools = Tools())
        tools->SetAcceptableBoardInputModes(m_boardsInfo.acceptableInputModes);
}

bool CWhiteBoardView::IsOrvelBoardAttached()
{
    return m_boardFacades && m_boardFacades->HasVersion2() && m_boardFacades->OBSDKIsABoardConnected();
}

// A board is active when its display rectangle overlaps the main window.
void CWhiteBoardView::GetActiveBoardIds(std::set<int>& boards)
{
    boards.clear();
    if (!m_boardFacades || !m_boardFacades->HasVersion2())
        return;
    const QRect frame = window()->geometry();
    const int x1 = frame.left(), y1 = frame.top(), x2 = frame.right(), y2 = frame.bottom();
    IBoardServiceFacades& facades = *m_boardFacades;
    const int count = facades.OBSDKGetBoardCount();
    for (int board = 1; board <= count; ++board) {
        if (!facades.HasVersion2Advanced() || facades.OBSDKGetBoardStatus(board) != 0)
            continue;
        int top = 0, left = 0, height = 0, width = 0;
        facades.OBSDKGetBoardDisplayRectangle(board, &top, &left, &height, &width);
        if (left < x2 && x1 < left + width - 1 && top < y2 && y1 < top + height - 1)
            boards.insert(board);
    }
}

int CWhiteBoardView::GetActiveBoardDoubleClickZone()
{
    std::set<int> boards;
    GetActiveBoardIds(boards);
    if (boards.empty())
        return 0;
    return m_boardFacades->OBSDKGetBoardDoubleClickZoneSize(*boards.begin());
}

unsigned CWhiteBoardView::GetDoubleClickTime()
{
    return static_cast<unsigned>(QApplication::doubleClickInterval());
}

// Made on the first request for a key and kept for the view's life.
std::shared_ptr<IGestureController> CWhiteBoardView::GetGestureController(int board)
{
    auto found = m_gestureControllers.find(board);
    if (found != m_gestureControllers.end())
        return found->second;
    std::shared_ptr<IGestureController> controller = IGestureController::Create();
    m_gestureControllers[board] = controller;
    return controller;
}
