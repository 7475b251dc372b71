// The menu button: entries made from the model with 401 as a separator,
// the menu kept on the desktop, and the chosen entry turned into a command.
#include "MenuButton.h"

#include "BaseController.h"
#include "LanguageTestSupport.h"
#include "MenuItemModel.h"
#include "MenuToolModel.h"

#include <gtest/gtest.h>

#include <QAction>
#include <QApplication>
#include <QGuiApplication>
#include <QLabel>
#include <QMenu>
#include <QMouseEvent>
#include <QScreen>
#include <QTimer>
#include <QVBoxLayout>

#include <memory>

namespace
{

// Stands in for the real controller and only counts three of its calls, so a test can tell which
// path a press or a chosen entry took, and how often, without the command's real work being done.
class MenuRecorder : public CBaseController
{
public:
    void UpdateMenuItems(CAtlArray<QAction*>*) override { ++updates; }
    void OnRotateOrientation() override { ++rotations; }
    void DoClearRestore() override { ++clearRestores; }
    int updates = 0;
    int rotations = 0;
    int clearRestores = 0;
};

// Builds a tool model of size 30 with one item per number, in the given order. The caller holds
// the model itself and has to keep it for as long as a button made from model.get() is in use.
std::unique_ptr<CMenuToolModel> MenuOf(std::initializer_list<int> numbers)
{
    auto* items = new CAtlArray<CMenuItemModel*>;
    for (int number : numbers)
        items->Add(new CMenuItemModel(number));
    return std::make_unique<CMenuToolModel>(30, true, items);
}

// A menu button in a shown tool window, as a panel and a panel level hold it.
CMenuButton* InShownToolWindow(QWidget& window, CMenuToolModel* model, CBaseController* controller)
{
    auto* panel = new QWidget(&window);
    auto* level = new QWidget(panel);
    auto* button = new CMenuButton(model, controller, 105);
    // The button gets its parent before the window is shown, because Qt leaves a child added to a
    // visible window hidden until it is shown itself. Through the parents the window owns the
    // button, so callers delete nothing.
    button->setParent(level);
    window.show();
    return button;
}

// Delivers one press or release straight to the widget. sendEvent returns after the event is
// handled, so the caller can check the outcome on the next line.
void Press(QWidget& button, Qt::MouseButton which, QEvent::Type type)
{
    QMouseEvent event(type, QPointF(2, 2), button.mapToGlobal(QPoint(2, 2)), which, which, Qt::NoModifier);
    QApplication::sendEvent(&button, &event);
}

TEST(MenuButton, EntriesAreMadeFromTheModelWithASeparatorFor401)
{
    EnsureApplication();
    MenuRecorder controller;
    auto model = MenuOf({130, 401, 940});
    CMenuButton button(model.get(), &controller, 105);
    // The array holds commands and the menu holds what is shown, so their indexes part after a
    // separator: with 130, 401, 940 the entry 940 is at 1 in the array but at 2 in the menu.
    ASSERT_EQ(button.GetActionArray()->GetCount(), 2u);
    EXPECT_EQ(button.GetActionArray()->GetAt(0)->data().toInt(), 130);
    EXPECT_EQ(button.GetActionArray()->GetAt(1)->data().toInt(), 940);
    const QList<QAction*> shown = button.GetButtonMenu()->actions();
    ASSERT_EQ(shown.size(), 3);
    EXPECT_FALSE(shown[0]->isSeparator());
    EXPECT_TRUE(shown[1]->isSeparator());
    EXPECT_EQ(shown[2]->text(), QString(controller.LoadStringFromID(940)));
    // The number given to the constructor selects the tooltip's string, apart from the numbers of
    // the entries.
    EXPECT_EQ(button.ToolTipText(), QString(controller.LoadStringFromID(105)));
    EXPECT_EQ(button.size(), QSize(30, 30));
}

TEST(MenuButton, RotateGoesToTheControllerAndNothingHappensWithoutOne)
{
    EnsureApplication();
    MenuRecorder controller;
    auto model = MenuOf({940});
    CMenuButton button(model.get(), &controller, 105);
    // trigger() runs the same signal path as a choice by the user, so the connection to the
    // controller is tested along with the command.
    button.GetButtonMenu()->actions()[0]->trigger();
    EXPECT_EQ(controller.rotations, 1);
    // A null action has to be ignored, so the count stays at 1.
    button.OnMenuTriggered(nullptr);
    EXPECT_EQ(controller.rotations, 1);

    CMenuButton orphan(model.get(), nullptr, 105);
    orphan.GetButtonMenu()->actions()[0]->trigger();
    // Without a controller a click does not even open the menu, although the model has an entry to
    // show.
    orphan.OnButtonClick();
    EXPECT_FALSE(orphan.GetButtonMenu()->isVisible());
}

TEST(MenuButton, ALeftPressLetsTheControllerUpdateFirstARightOneOnlyOpens)
{
    EnsureApplication();
    MenuRecorder controller;
    auto model = MenuOf({940, 941});
    QWidget window;
    // The window owns the button and is declared after the controller and the model, so the button
    // is destroyed before the two objects it was given.
    auto* button = new CMenuButton(model.get(), &controller, 105);
    button->setParent(&window);
    window.show();

    Press(*button, Qt::RightButton, QEvent::MouseButtonPress);
    EXPECT_TRUE(button->isDown());
    EXPECT_EQ(controller.updates, 0);
    Press(*button, Qt::RightButton, QEvent::MouseButtonRelease);
    EXPECT_FALSE(button->isDown());
    EXPECT_TRUE(button->GetButtonMenu()->isVisible());
    // The menu is closed between the two halves, or the visibility check after the left release
    // would pass on the menu left open here.
    button->GetButtonMenu()->hide();

    Press(*button, Qt::LeftButton, QEvent::MouseButtonPress);
    // The update is counted on the press, while the menu opens by the release, so the controller
    // has its chance to change the entries before they are seen.
    EXPECT_EQ(controller.updates, 1);
    Press(*button, Qt::LeftButton, QEvent::MouseButtonRelease);
    EXPECT_TRUE(button->GetButtonMenu()->isVisible());
    button->GetButtonMenu()->hide();
}

TEST(MenuButton, OpensBelowTheButtonOrLeftAndAboveNearTheDesktopsCorner)
{
    EnsureApplication();
    MenuRecorder controller;
    auto model = MenuOf({940, 941, 942});
    const QRect desktop = QGuiApplication::primaryScreen()->virtualGeometry();

    CMenuButton topLeft(model.get(), &controller, 105);
    topLeft.move(desktop.left() + 40, desktop.top() + 40);
    topLeft.show();
    topLeft.OnButtonClick();
    QMenu* menu = topLeft.GetButtonMenu();
    EXPECT_EQ(menu->pos(), topLeft.mapToGlobal(QPoint(0, 30)));
    menu->hide();

    // The button is 30 high, so about 10 pixels remain below it here, too few for three entries.
    CMenuButton corner(model.get(), &controller, 105);
    corner.move(desktop.right() - 40, desktop.bottom() - 40);
    corner.show();
    corner.OnButtonClick();
    menu = corner.GetButtonMenu();
    const QPoint below = corner.mapToGlobal(QPoint(0, 30));
    // The expected place starts from the same point below the button and goes back by the menu's
    // own contents size, which is read after opening.
    EXPECT_EQ(menu->pos(), below - QPoint(menu->contentsRect().width(), menu->contentsRect().height()));
    menu->hide();
}

TEST(MenuButton, TheAboutEntryHidesTheToolWindowWhileTheBoxIsOpen)
{
    EnsureApplication();
    MenuRecorder controller;
    auto model = MenuOf({407});
    QWidget window;
    CMenuButton* button = InShownToolWindow(window, model.get(), &controller);

    bool hiddenMeanwhile = false;
    QString title;
    // The timer is set before the trigger because the box is modal: trigger() returns once the box
    // is closed, and the lambda that closes it runs inside the box's event loop. Without it the
    // test would wait there.
    QTimer::singleShot(50, [&] {
        hiddenMeanwhile = !window.isVisible();
        if (QWidget* box = QApplication::activeModalWidget())
        {
            title = box->windowTitle();
            box->close();
        }
    });
    button->GetButtonMenu()->actions()[0]->trigger();
    EXPECT_TRUE(hiddenMeanwhile);
    EXPECT_EQ(title, "About Didad Ozarod...");
    EXPECT_TRUE(window.isVisible());
    // Entry 407 is dealt with by the button itself and must not reach the controller as a
    // rotation.
    EXPECT_EQ(controller.rotations, 0);
}

TEST(MenuButton, TheToolsAboutEntryHasItsOwnTextsAndOtherEntriesRunTheirCommand)
{
    EnsureApplication();
    MenuRecorder controller;
    auto model = MenuOf({130, 110});
    QWidget window;
    CMenuButton* button = InShownToolWindow(window, model.get(), &controller);

    QString title;
    QStringList texts;
    QTimer::singleShot(50, [&] {
        if (QWidget* box = QApplication::activeModalWidget())
        {
            title = box->windowTitle();
            // All label texts are gathered, so the check does not depend on the order of the
            // labels in the box.
            for (QLabel* label : box->findChildren<QLabel*>())
                texts << label->text();
            box->close();
        }
    });
    const QList<QAction*> entries = button->GetButtonMenu()->actions();
    ASSERT_EQ(entries.size(), 2);
    entries[0]->trigger();
    EXPECT_EQ(title, "About Voduvada Viziv...");
    EXPECT_TRUE(texts.contains("Orvel Board Voduvada Viziv")) << texts.join("|").toStdString();
    // Still zero after the first entry, so the later count of 1 comes from the second entry alone.
    EXPECT_EQ(controller.clearRestores, 0);

    // 110 is the framework's clear-and-restore command.
    entries[1]->trigger();
    EXPECT_EQ(controller.clearRestores, 1);
}

} // namespace
