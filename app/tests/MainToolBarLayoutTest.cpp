// The main window's toolbar as the generated default main toolbar lays it
// out through the window's actions.
#include <gtest/gtest.h>

#include "AppTestEnvironment.h"
#include "DragableToolButton.h"
#include "DragableWidgetAction.h"
#include "MainToolBar.h"
#include "MainWindow.h"
#include "OvlSeparatorModel.h"
#include "OvlToolbarModel.h"
#include "ToolbarConstants.h"

#include <QAction>

#include <memory>

// Builds a main window and compares its toolbar with a freshly generated default model: widget ids
// are resolved to actions, which must stand on the toolbar in the model's order. It then turns
// customising on and off and checks that the pen button's draggable state follows.
TEST(MainToolBarLayoutTest, WindowShowsTheDefaultMainToolbarInOrderAndCustomisingMakesButtonsDraggable)
{
    AppTestEnvironment::resetForNewWindow();
    // Declared before the window, so it is destroyed after it.
    OVCommandArgs args = AppTestEnvironment::quietStartArguments();
    std::unique_ptr<CMainWindow> window(new CMainWindow(nullptr, args));
    MainToolBar* toolbar = window->mainToolBar();
    ASSERT_TRUE(toolbar);

    // The window's actions, in the model's order; separators between.
    QList<QAction*> expected;
    int separators = 0;
    const boost::shared_ptr<OvlToolbarModel> model = MainToolBar::GenerateDefaultMainToolbar();
    for (const auto& widget : *model->Widgets()) {
        // Separators are only counted; where they stand is not compared.
        if (boost::dynamic_pointer_cast<OvlSeparatorModel>(widget)) {
            ++separators;
            continue;
        }
        auto* action = qobject_cast<QAction*>(toolbar->toolbarObject(widget->GetId()));
        // A null action ends the test here, before it is used below, and the message names the
        // widget id.
        ASSERT_TRUE(action) << QString(widget->GetId()).toStdString();
        expected << action;
        // A drag of the button carries the XML of the widget it shows.
        if (auto* button = qobject_cast<DragableToolButton*>(toolbar->widgetForAction(action))) {
            EXPECT_TRUE(button->data().toString().contains(QString(widget->GetId())));
        }
    }
    EXPECT_EQ(2, separators);
    QList<QAction*> shown;
    // Actions outside the model are skipped: with A, B expected, a toolbar of A, separator, B
    // passes, while B, A or a lone A fails.
    for (QAction* action : toolbar->actions())
        if (expected.contains(action))
            shown << action;
    EXPECT_EQ(expected, shown);

    auto* pen = qobject_cast<DragableWidgetAction*>(toolbar->toolbarObject(ToolbarConstants::ID_PENTOOL_BUTTON));
    ASSERT_TRUE(pen);
    auto* penButton = qobject_cast<DragableToolButton*>(toolbar->widgetForAction(pen));
    ASSERT_TRUE(penButton);
    EXPECT_EQ(toolbar->iconSize(), penButton->iconSize());
    toolbar->setCustomizable(true);
    EXPECT_TRUE(penButton->isDragable());
    toolbar->setCustomizable(false);
    EXPECT_FALSE(penButton->isDragable());
}
