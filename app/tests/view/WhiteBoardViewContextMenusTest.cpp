// The context menus the main window fills. Kept apart from the other view
// tests: the selection menu's record is only complete here.
#include "AppTestEnvironment.h"
#include "ContextMenuSettings.h"
#include "WhiteBoardView.h"
#include "WhiteBoardViewTestSupport.h"

#include <gtest/gtest.h>

#include <QMenu>

namespace {

// Stands in for the view so that no menu really opens, which would wait for a user. Each showing
// overwrites the last one's point and texts, so a check speaks of the latest menu.
class CMenuView : public CWhiteBoardView
{
public:
    using CWhiteBoardView::CWhiteBoardView;
    void execMenu(QMenu* menu, const QPoint& global) override
    {
        shownAt = global;
        // Cleared before filling, so an empty list after a second menu means that menu had no
        // actions and not that execMenu was skipped.
        entries.clear();
        for (QAction* action : menu->actions())
            entries.push_back(action->text().toStdString());
    }
    std::vector<std::string> entries;
    QPoint shownAt;
};

TEST(WhiteBoardViewContextMenus, MainWindowFillsEachMenuWhichIsShownAtTheConvertedPoint)
{
    AppTestEnvironment::clearSettings();
    CMenuView view(nullptr, std::make_shared<CFakeViewServices>());
    std::vector<std::string> asked;
    CONTEXT_MENU_SETTINGS settings;
    QObject::connect(&view, &CWhiteBoardView::populateSelectionContextMenu,
                     [&](QMenu& menu, CONTEXT_MENU_SETTINGS* given) {
                         // Comparing addresses shows that the caller's own settings object reaches
                         // the listener, not a copy of it.
                         asked.push_back(given == &settings ? "selection" : "selection, other settings");
                         menu.addAction(QStringLiteral("Cut"));
                     });
    QObject::connect(&view, &CWhiteBoardView::populateInfiniteClonerContextMenu,
                     [&](QMenu&) { asked.push_back("cloner"); });
    QObject::connect(&view, &CWhiteBoardView::populateBackgroundContextMenu,
                     [&](QMenu&) { asked.push_back("background"); });
    QObject::connect(&view, &CWhiteBoardView::populateUnlockContextMenu,
                     [&](QMenu&, bool flag) { asked.push_back(flag ? "unlock on" : "unlock off"); });

    EXPECT_EQ(0, view.ShowContextMenu(&settings, tagPOINT{30, 40}, ANNOTATION_TYPE(1), SELECTION_ID(-1)));
    EXPECT_EQ(std::vector<std::string>({"Cut"}), view.entries);
    // The expected point is worked out with the view's own conversion, then mapped to the screen,
    // so the check holds whatever zoom or offset the view starts with.
    const CPoint device = view.ConvertFromDocumentToDeviceCoordinates(CPoint(30, 40));
    EXPECT_EQ(view.mapToGlobal(QPoint(device.x, device.y)), view.shownAt);
    // A menu the window leaves empty is still shown.
    EXPECT_EQ(0, view.ShowClonerMenu(tagPOINT{0, 0}));
    // The list held "Cut" from the selection menu, so finding it empty proves execMenu ran again
    // for the menu without entries.
    EXPECT_TRUE(view.entries.empty());
    EXPECT_EQ(0, view.ShowBackgroundContextMenu(tagPOINT{0, 0}));
    EXPECT_EQ(0, view.ShowUnlockMenu(tagPOINT{0, 0}, true));
    // One entry per call, in call order: no menu asks twice or triggers another menu's signal, and
    // "unlock on" shows the flag was passed on as true.
    EXPECT_EQ(std::vector<std::string>({"selection", "cloner", "background", "unlock on"}), asked);
}

} // namespace
