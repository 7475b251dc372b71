/*
 * Builds the capture toolbar from a layout model and keeps two user options, small view and
 * capture to new page, in step between the check box, the caption menu and the stored settings.
 * CreateToolWindow makes the caption menu before the check box, so code that touches either one
 * tests it for null. Menu choices arrive in OnMenuTrigger by the number each action carries.
 * Closing the window saves both options and then ends the event loop, at once or, in a
 * command-line run, after a delay.
 */
#include "CaptureToolWnd.h"

#include "CaptionModel.h"
#include "CaptureController.h"
#include "LayoutModel.h"
#include "Preference.h"
#include "ToolCaption.h"

#include <QAction>
#include <QBoxLayout>
#include <QCheckBox>
#include <QCloseEvent>
#include <QCoreApplication>
#include <QIcon>
#include <QMenu>
#include <QTimer>

namespace
{
const wchar_t* const kSmallViewKey = L"SmallView";
const int kCaptionSize = 18;
// A command-line run ends this long after its toolbar closed.
const int kCommandLineEndMs = 3000;

QString Text(const char* text)
{
    return QCoreApplication::translate("QObject", text);
}
} // namespace

CCaptureToolWnd::CCaptureToolWnd(CCaptureController* controller)
    : COrvelToolWindow(controller, true), m_captureController(controller)
{
    setWindowFlags(Qt::WindowStaysOnTopHint | Qt::FramelessWindowHint);
    // Just the flag is read here; CreateToolWindow applies it once the menu and the check box
    // exist. With no stored value the default 0 gives the full view.
    m_smallView = GetPreferenceInt(PREFERENCE_SCOPE_USER, kSmallViewKey, L"iValue", 0, nullptr) != 0;
    setWindowTitle(QCoreApplication::translate("CCaptureToolWnd", "Screen Snapper"));
}

CCaptureToolWnd::~CCaptureToolWnd()
{
    // The menu is created without a parent, so no widget deletes it; its actions go with it.
    delete m_captionMenu;
}

void CCaptureToolWnd::CreateToolWindow(CLayoutModel* model)
{
    if (!model || !Controller())
        return;
    CAtlArray<CCaptionModel*>* captions = model->GetCaptions();
    CCaptionModel* caption = captions && !captions->IsEmpty() ? (*captions)[0] : nullptr;
    auto* box = new QBoxLayout(caption && caption->vertical ? QBoxLayout::TopToBottom : QBoxLayout::LeftToRight);
    box->setSpacing(1);
    box->setContentsMargins(3, 3, 3, 3);
    // QWidget::setLayout does not replace a layout that is already installed, so the old one has
    // to go first.
    delete layout();
    setLayout(box);

    if (caption)
    {
        QString title = windowTitle();
        auto* bar = new CToolCaption(kCaptionSize, this, caption, Controller(), &title);
        box->addWidget(bar);
        AddCaption(bar);
        bar->EnableMinimizeButton(2);
        bar->EnableCloseButton(1);
        bar->EnableCaptionButton(CreateCaptionMenu(), new QIcon(QStringLiteral(":CaptureIcon")));
        bar->SetCaptionTitle(Text("Capture"));
    }
    CAtlArray<CPanelModel*>* panels = model->GetPanels();
    if (panels && !panels->IsEmpty())
        InitToolPanelView(panels);

    m_newPageCheck = new QCheckBox(QCoreApplication::translate("CCaptureToolWnd", "Capture to new page"), this);
    box->addWidget(m_newPageCheck);
    connect(m_newPageCheck, SIGNAL(toggled(bool)), this, SLOT(SetIsCaptureToNewPage(bool)));
    // Comes last because it hides the check box, which must exist by then, when small view was
    // stored.
    SetSmallView(m_smallView);
}

QMenu* CCaptureToolWnd::CreateCaptionMenu()
{
    if (m_captionMenu)
        return m_captionMenu;
    m_captionMenu = new QMenu;
    m_captionMenu->addAction(Text("Minimize"))->setData(MENU_MINIMIZE);
    m_captionMenu->addAction(Text("Close"))->setData(MENU_CLOSE);
    m_captionMenu->addSeparator();
    m_smallViewAction = m_captionMenu->addAction(Text("Small View"));
    m_smallViewAction->setData(MENU_SMALL_VIEW);
    m_smallViewAction->setCheckable(true);
    m_smallViewAction->setChecked(m_smallView);
    m_newPageAction = m_captionMenu->addAction(Text("Save Pictures to New Page"));
    m_newPageAction->setData(MENU_NEW_PAGE);
    m_newPageAction->setCheckable(true);
    // While CreateToolWindow runs there is no check box yet, so the entry starts unchecked;
    // SetIsCaptureToNewPage later sets both together.
    m_newPageAction->setChecked(m_newPageCheck && m_newPageCheck->isChecked());
    m_captionMenu->addAction(Text("About Screen Snapper..."))->setData(MENU_ABOUT);
    connect(m_captionMenu, SIGNAL(triggered(QAction*)), this, SLOT(OnMenuTrigger(QAction*)));
    return m_captionMenu;
}

void CCaptureToolWnd::OnMenuTrigger(QAction* action)
{
    if (!action)
        return;
    switch (action->data().toInt())
    {
    case MENU_MINIMIZE:
        showMinimized();
        break;
    case MENU_CLOSE:
        close();
        break;
    case MENU_SMALL_VIEW:
        // A checkable action has already flipped when triggered arrives, so isChecked is the
        // user's new choice.
        SetSmallView(action->isChecked());
        // Hidden and shown again so that the window takes its new size.
        hide();
        show();
        break;
    case MENU_NEW_PAGE:
        SetIsCaptureToNewPage(action->isChecked());
        break;
    case MENU_ABOUT:
        if (m_captureController)
            m_captureController->OnAboutBox();
        break;
    default:
        break;
    }
}

// Without a caption menu just the flag changes, and the check box stays visible.
void CCaptureToolWnd::SetSmallView(bool small)
{
    m_smallView = small;
    if (!m_smallViewAction)
        return;
    m_smallViewAction->setChecked(small);
    if (m_newPageCheck)
        m_newPageCheck->setVisible(!small);
}

// Checking the box emits toggled, which calls this slot again; the nested call finds the box
// already at that value, so no further signal follows. QAction::setChecked does not emit
// triggered, so the menu does not call back either.
void CCaptureToolWnd::SetIsCaptureToNewPage(bool on)
{
    if (m_newPageCheck)
        m_newPageCheck->setChecked(on);
    if (m_newPageAction)
        m_newPageAction->setChecked(on);
}

bool CCaptureToolWnd::IsCaptureToNewPage() const
{
    return m_newPageCheck && m_newPageCheck->isChecked();
}

void CCaptureToolWnd::ResizeLayout()
{
    if (!layout())
        return;
    const QSize least = layout()->minimumSize();
    resize(least);
    // Equal minimum and maximum fix the size. Setting them anew also lifts the limits of an
    // earlier call, which would otherwise hold back the resize when the view changes.
    setMinimumSize(least);
    setMaximumSize(least);
    update();
}

void CCaptureToolWnd::showEvent(QShowEvent* event)
{
    // The capture toolbar is not attached to the board service.
    QWidget::showEvent(event);
    ResizeLayout();
}

void CCaptureToolWnd::closeEvent(QCloseEvent* event)
{
    COrvelToolWindow::closeEvent(event);
    WritePreferenceInt(PREFERENCE_SCOPE_USER, kSmallViewKey, L"iValue", m_smallView ? 1 : 0);
    if (!m_captureController)
        return;
    m_captureController->SaveIsCaptureToNewPage(IsCaptureToNewPage());
    if (m_captureController->IsCommandMode())
    {
        // The event loop keeps running for these 3 seconds after the window has closed, so the
        // window object, which owns the timer, must stay alive until OnTimeout.
        auto* timer = new QTimer(this);
        timer->setSingleShot(true);
        timer->setInterval(kCommandLineEndMs);
        connect(timer, SIGNAL(timeout()), this, SLOT(OnTimeout()));
        timer->start();
    }
    else
    {
        QCoreApplication::exit(0);
    }
}

void CCaptureToolWnd::OnTimeout()
{
    QCoreApplication::exit(0);
}
