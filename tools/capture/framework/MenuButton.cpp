#include "MenuButton.h"

#include "AboutBoxDialog.h"
#include "BaseController.h"
#include "MenuItemModel.h"
#include "MenuToolModel.h"

#include <QAction>
#include <QIcon>
#include <QMenu>
#include <QMouseEvent>

namespace
{

constexpr int kSeparatorNumber = 401;
constexpr int kMoreStringNumber = 105;
constexpr int kAboutLauncherNumber = 407;
constexpr int kAboutToolsNumber = 130;
constexpr int kRotateNumber = 940;

} // namespace

CMenuButton::CMenuButton(CMenuToolModel* menuModel, CBaseController* baseController, int iconNumber)
    : m_menuController(baseController), m_iconNumber(iconNumber)
{
    QIcon* buttonIcon = MakeResourceIcon(m_iconNumber);
    m_actions = new CAtlArray<QAction*>;
    CreateMenuFromModel(menuModel);
    CreateButton(menuModel, baseController, buttonIcon);
    if (baseController)
        SetToolTip(QString(baseController->LoadStringFromID(kMoreStringNumber)));
}

CMenuButton::~CMenuButton()
{
    delete m_menu;
    for (size_t i = 0; i < m_actions->GetCount(); ++i)
        delete m_actions->GetAt(i);
    delete m_actions;
}

void CMenuButton::CreateMenuFromModel(CMenuToolModel* menuModel)
{
    m_menu = new QMenu(this);
    if (menuModel && menuModel->items)
    {
        for (size_t i = 0; i < menuModel->items->GetCount(); ++i)
        {
            const CMenuItemModel* item = menuModel->items->GetAt(i);
            const int number = item ? item->StringID : -1;
            if (number == kSeparatorNumber)
            {
                m_menu->addSeparator();
                continue;
            }
            const QString text =
                m_menuController ? QString(m_menuController->LoadStringFromID(number)) : QString();
            auto* action = new QAction(text, nullptr);
            action->setData(QVariant(number));
            m_actions->Add(action);
            m_menu->addAction(action);
        }
    }
    connect(m_menu, &QMenu::triggered, this, &CMenuButton::OnMenuTriggered);
}

void CMenuButton::mousePressEvent(QMouseEvent* event)
{
    if (!event || (event->button() != Qt::LeftButton && event->button() != Qt::RightButton))
        return;
    setDown(true);
    if (controller && event->button() == Qt::LeftButton)
        controller->UpdateMenuItems(m_actions);
}

void CMenuButton::mouseReleaseEvent(QMouseEvent* event)
{
    if (!event || (event->button() != Qt::LeftButton && event->button() != Qt::RightButton))
        return;
    OnButtonClick();
    setDown(false);
}

void CMenuButton::OnButtonClick()
{
    if (!controller || !m_menu)
        return;
    // Just below the button's lower-left corner, unless the menu would
    // pass the desktop's right or bottom edge.
    const QRect contents = contentsRect();
    QPoint at = mapToGlobal(QPoint(contents.left(), contents.bottom() + 1));
    const QRect desktop = VirtualDesktopGeometry();
    m_menu->adjustSize();
    const QRect menuContents = m_menu->contentsRect();
    if (desktop.width() - at.x() <= menuContents.width() - 1)
        at.setX(at.x() - menuContents.width());
    if (desktop.height() - at.y() <= menuContents.height() - 1)
        at.setY(at.y() - menuContents.height());
    m_menu->popup(at);
}

void CMenuButton::OnMenuTriggered(QAction* action)
{
    if (!action || !controller)
        return;
    const int number = action->data().toInt();
    switch (number)
    {
    case kAboutLauncherNumber:
        ShowAboutBox(tr("About Didad Ozarod..."), tr("Orvel Board Didad Ozarod"),
                     tr("This application enables you to launch several Orvel Board software tools."));
        break;
    case kAboutToolsNumber:
        ShowAboutBox(tr("About Voduvada Viziv..."), tr("Orvel Board Voduvada Viziv"),
                     tr("This application enables you to select all tools of OrvelBoard software."));
        break;
    case kRotateNumber:
        controller->OnRotateOrientation();
        break;
    default:
        controller->StartApplication(number);
        break;
    }
}

void CMenuButton::ShowAboutBox(const QString& windowTitle, const QString& appTitle, const QString& description)
{
    // The tool window: the button sits in a panel level, a panel and then
    // the window.
    QWidget* window = parentWidget();
    for (int level = 1; window && level < 3; ++level)
        window = window->parentWidget();
    if (window)
        window->hide();
    CAboutBoxQt::LaunchAboutBox(window, windowTitle, appTitle, description, QString());
    if (window)
        window->show();
}
