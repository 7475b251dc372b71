/*
 * Builds a toolbar window from a layout model, paints its optional cut-corner shape and links the
 * board service to the controller. The constructor makes the service facades and hands them to the
 * controller; CreateToolWindow then lays out leading caption, panel view and trailing caption in
 * that order. Showing the window attaches its native handle to the service, and closing it saves
 * position and layout before detaching. Service messages arrive through a signal, so that they are
 * processed on the window's own thread, and board events are passed straight to the controller.
 */
#include "OrvelToolWindow.h"

#include "BaseController.h"
#include "ButtonBase.h"
#include "CaptionModel.h"
#include "LayoutModel.h"
#include "ToolCaption.h"

#include "OBSDK2BoardSettings.h"
#include "OBSDKWnd.h"
#include "Preference.h"
#include "SDGraphicsContext.h"
#include "SDPen.h"

#include <QBoxLayout>
#include <QCloseEvent>
#include <QRegion>

#include <chrono>
#include <cstdlib>
#include <thread>

namespace
{

const wchar_t* const kPositionKey = L"WindowPosition";
// The caption thickness of a framework tool window.
constexpr int kCaptionThickness = 23;
// Captions: 2 leading, 3 trailing. Window buttons: 1 outermost, 2 next.
constexpr int kLeadingCaption = 2;
constexpr int kTrailingCaption = 3;
// The oldest layout version this program writes.
const wchar_t* const kLowestLayoutVersion = L"1.3";
// What the board service is asked to send of the mouse, for every board.
const OBSDK_MOUSE_EVENT_FLAG kToolbarMouseEvents = static_cast<OBSDK_MOUSE_EVENT_FLAG>(3);

// A version that is not a number reads as 0; a number with trailing text
// reads as its leading number.
double VersionNumber(const CAtlString& version)
{
    const QByteArray text = QString(version).toUtf8();
    return std::strtod(text.constData(), nullptr);
}

CToolCaption* MakeCaption(COrvelToolWindow* window, CCaptionModel* model, CBaseController* controller,
                          int position)
{
    auto* caption = new CToolCaption(kCaptionThickness, window, model, controller, nullptr);
    caption->SetPosition(position);
    return caption;
}

} // namespace

// The facades for advanced calls and board settings are built on m_sdk, so it has to exist first.
COrvelToolWindow::COrvelToolWindow(CBaseController* baseController, bool shaped)
    : QWidget(nullptr, Qt::WindowStaysOnTopHint), m_controller(baseController), m_shaped(shaped)
{
    // The connection is made before the service has a handler, so no early message is lost. An
    // automatic connection queues the slot when the signal is emitted on a thread other than the
    // window's.
    connect(this, &COrvelToolWindow::OBSDKProcessDataSignal, this, &COrvelToolWindow::OBSDKProcessDataSlot,
            Qt::AutoConnection);
    m_sdk = new COBSDK2(false);
    m_sdk->SetEventHandler(static_cast<COBSDK2EventHandler*>(this));
    m_sdkBoardSettings = new COBSDK2BoardSettings(m_sdk);
    m_sdkBoardSettings->SetEventHandler(static_cast<COBSDK2BoardSettingsEventHandler*>(this));
    m_sdkAdvanced = new COBSDK2Advanced(m_sdk);
    m_sdkAdvanced->SetEventHandler(static_cast<COBSDK2AdvancedEventHandler*>(this));
    if (m_controller)
        m_controller->SetBoardFacades(m_sdk, m_sdkAdvanced, m_sdkBoardSettings, nullptr);
}

COrvelToolWindow::~COrvelToolWindow()
{
    // The panel view is deleted here, while the window is still whole, instead of being left to
    // the base class.
    delete m_panelView;
    m_panelView = nullptr;
    // Only the pointers are dropped. Captions placed in the layout are children of the window, and
    // QWidget's destructor deletes them.
    m_captions.RemoveAll();
    // The controller owns the facades it was given; without one nobody else
    // would release them.
    if (!m_controller)
    {
        // The two dependent facades go before the one they were built on.
        delete m_sdkAdvanced;
        delete m_sdkBoardSettings;
        delete m_sdk;
    }
}

void COrvelToolWindow::CreateToolWindow(CLayoutModel* model)
{
    // Without a controller there is nothing for the captions and tools to report to, so the window
    // stays as it was.
    if (!model || !m_controller)
        return;
    CAtlArray<CCaptionModel*>* captions = model->GetCaptions();
    // Only the first caption model counts: it sets the direction of the whole window and serves
    // both the leading and the trailing caption. Without one, the panels run left to right with no
    // caption at all.
    CCaptionModel* firstCaption = captions && !captions->IsEmpty() ? (*captions)[0] : nullptr;
    auto* box = new QBoxLayout(firstCaption && firstCaption->vertical ? QBoxLayout::TopToBottom
                                                                      : QBoxLayout::LeftToRight);
    box->setSpacing(1);
    box->setContentsMargins(0, 0, 0, 0);
    // QWidget::setLayout does not replace an existing layout, so the old one has to go first.
    // Deleting a layout leaves its widgets alive.
    delete layout();
    // The layout must be set before InitToolPanelView runs, because that method adds the panel
    // view to whatever layout() returns.
    setLayout(box);

    if (firstCaption)
    {
        CToolCaption* leading = MakeCaption(this, firstCaption, m_controller, kLeadingCaption);
        box->addWidget(leading);
        leading->EnableCloseButton(1);
        leading->EnableMinimizeButton(2);
        AddCaption(leading);
    }
    CAtlArray<CPanelModel*>* panels = model->GetPanels();
    if (panels && !panels->IsEmpty())
        InitToolPanelView(panels);
    if (firstCaption)
    {
        CToolCaption* trailing = MakeCaption(this, firstCaption, m_controller, kTrailingCaption);
        box->addWidget(trailing);
        AddCaption(trailing);
    }
}

// The new view is appended to the end of the current layout, so its place depends on when the call
// is made. CreateToolWindow calls this between adding the two captions.
void COrvelToolWindow::InitToolPanelView(CAtlArray<CPanelModel*>* panels)
{
    delete m_panelView;
    m_panelView = new CPanelView(this);
    m_panelView->Create(panels, m_controller);
    if (layout())
        layout()->addWidget(m_panelView);
}

void COrvelToolWindow::AddCaption(CToolCaption* caption)
{
    if (caption)
        m_captions.Add(caption);
}

// Unlike the destructor, this deletes the captions, since the window lives on. Qt takes a deleted
// widget out of its parent and its layout by itself.
void COrvelToolWindow::RemoveCaptions()
{
    for (size_t i = 0; i < m_captions.GetCount(); ++i)
        delete m_captions[i];
    m_captions.RemoveAll();
}

void COrvelToolWindow::RemoveAllViews()
{
    RemoveCaptions();
    delete m_panelView;
    m_panelView = nullptr;
}

// The lists are a member of the panel view, so the pointer is good only until that view is
// replaced or removed.
ToolViewLists* COrvelToolWindow::GetToolList()
{
    return m_panelView ? m_panelView->GetToolViewLists() : nullptr;
}

QPoint COrvelToolWindow::LoadWindowPosition(int defaultX, int defaultY)
{
    const int x = GetPreferenceInt(PREFERENCE_SCOPE_USER, kPositionKey, L"X", defaultX, nullptr);
    const int y = GetPreferenceInt(PREFERENCE_SCOPE_USER, kPositionKey, L"Y", defaultY, nullptr);
    // A position saved on a display that is gone would open the window out
    // of the user's reach. A window not yet shown takes the size its first
    // showing would give it, not the toolkit's default.
    if (!isVisible() && !testAttribute(Qt::WA_Resized))
        adjustSize();
    // Both results start from the wanted position, so they hold a usable value even if the helper
    // leaves them alone.
    int insideX = x;
    int insideY = y;
    HandleWindowBoundaries(static_cast<const QWidget*>(this), x, y, insideX, insideY);
    return QPoint(insideX, insideY);
}

void COrvelToolWindow::SaveWindowPosition()
{
    // The saved point is the corner of the contents area in screen coordinates, without any frame
    // the system draws around it.
    const QPoint corner = mapToGlobal(contentsRect().topLeft());
    WritePreferenceInt(PREFERENCE_SCOPE_USER, kPositionKey, L"X", corner.x());
    WritePreferenceInt(PREFERENCE_SCOPE_USER, kPositionKey, L"Y", corner.y());
}

void COrvelToolWindow::DrawBorder(const boost::shared_ptr<SDGraphicsContext>& context, QRect* rect)
{
    if (!context || !rect)
        return;
    // QRect::right() is the last pixel inside, so these are one less than the size: a rectangle
    // 100 wide at 0 gives w = 99. The inner frame then spans 1 to 98, which is w - 1.
    const int w = rect->right() - rect->left();
    const int h = rect->bottom() - rect->top();
    SDPen black(Color(255, 0, 0, 0), 1.0f);
    context->DrawRectangle(&black, rect->left(), rect->top(), w, h);
    context->DrawRectangle(&black, rect->left() + 1, rect->top() + 1, w - 2, h - 2);
    // The inner frame turns grey but for four pixels at each corner.
    SDPen grey(Color(255, 169, 169, 169), 1.0f);
    // These lines use fixed coordinates and so expect a rectangle that starts at (0, 0). With w =
    // h = 99 they run from 4 to 95 along x = 1, x = 98, y = 1 and y = 98.
    context->DrawLine(&grey, 1, 4, 1, h - 4);
    context->DrawLine(&grey, w - 1, 4, w - 1, h - 4);
    context->DrawLine(&grey, 4, 1, w - 4, 1);
    context->DrawLine(&grey, 4, h - 1, w - 4, h - 1);
}

// Each corner loses eight pixels: seven in the two runs, which share the corner pixel, and one
// more from the square. The mask is built from the current size and has to be made again after a
// resize, which painting does.
void COrvelToolWindow::DrawMask()
{
    const int w = width();
    const int h = height();
    QRegion cut;
    // Each corner loses a run of four along each edge and the 2 x 2 square.
    const QRect corners[] = {
        {0, 0, 4, 1},     {0, 0, 2, 2},     {0, 0, 1, 4},     {w - 4, 0, 4, 1},
        {w - 2, 0, 2, 2}, {w - 1, 0, 1, 4}, {0, h - 1, 4, 1}, {0, h - 2, 2, 2},
        {0, h - 4, 1, 4}, {w - 4, h - 1, 4, 1}, {w - 2, h - 2, 2, 2}, {w - 1, h - 4, 1, 4},
    };
    for (const QRect& corner : corners)
        cut = cut.united(corner);
    setMask(QRegion(0, 0, w, h).subtracted(cut));
}

void COrvelToolWindow::paintEvent(QPaintEvent* event)
{
    QWidget::paintEvent(event);
    PaintButtonFrame(this, [this](const boost::shared_ptr<SDGraphicsContext>& context, QRect* rect) {
        if (!m_shaped)
            return;
        DrawBorder(context, rect);
        DrawMask();
    });
}

void COrvelToolWindow::showEvent(QShowEvent* event)
{
    QWidget::showEvent(event);
    COBSDKWnd handle(static_cast<unsigned long>(winId()));
    if (m_sdk)
    {
        // The handle is attached before mouse events are asked for on it. This runs on every
        // showing, not just the first.
        m_sdk->OBSDKAttach(handle, false);
        m_sdk->OBSDKSendMouseEvents(handle, kToolbarMouseEvents, -1);
    }
}

void COrvelToolWindow::closeEvent(QCloseEvent* event)
{
    SaveWindowPosition();
    if (m_controller)
    {
        if (CLayoutModel* model = m_controller->GetActiveLayoutModel())
        {
            // A version of "1.2" is raised to "1.3", while "1.3" and "2.0" are kept. The model is
            // changed before it is written, so the saved layout carries the raised version.
            if (VersionNumber(model->version) < 1.3)
                model->version = CAtlString(kLowestLayoutVersion);
            m_controller->OutputToFile(model);
        }
    }
    COBSDKWnd handle(static_cast<unsigned long>(winId()));
    if (m_sdk)
        m_sdk->OBSDKDetachWnd(handle);
    // Give the service time to take the detach before the window goes.
    std::this_thread::sleep_for(std::chrono::seconds(1));
    event->accept();
}

// This and the four handlers below pass the event on unchanged, and drop it when there is no
// controller.
void COrvelToolWindow::OnOBSDKBoardStatusChange()
{
    if (m_controller)
        m_controller->OnBoardStatusChange();
}

void COrvelToolWindow::OnRightClickBubble(int board, int pointer)
{
    if (m_controller)
        m_controller->OnRightClickBubble(board, pointer);
}

void COrvelToolWindow::OnWendraMute(int board, bool mute)
{
    if (m_controller)
        m_controller->OnWendraMute(board, mute);
}

void COrvelToolWindow::OnBoardMute(int board, bool mute)
{
    if (m_controller)
        m_controller->OnBoardMute(board, mute);
}

void COrvelToolWindow::OnBubbleNotification(int board, _OBSDK_BUBBLE_NOTIFICATION_TYPE type, int x, int y)
{
    if (m_controller)
        m_controller->OnBubbleNotification(board, type, x, y);
}

bool COrvelToolWindow::OnOBSDK2MessageReceived()
{
    // Nothing is processed here; the receiving thread just wakes the slot below.
    emit OBSDKProcessDataSignal();
    return true;
}

void COrvelToolWindow::OBSDKProcessDataSlot()
{
    if (m_sdk)
        m_sdk->OBSDKProcessData();
}
