// The side dock's tabs and widths, the properties panel floating in its
// own window in full-screen mode, the main toolbar's moves reaching the
// gallery search, and the user's toolbar file.
#include "AnnotationKinds.h"
#include "AppTestEnvironment.h"
#include "ConvertUtils.h"
#include "FoliosetSettings.h"
#include "FoliosetNotifier.h"
#include "FullScreenToolWidget.h"
#include "GroupHelper.h"
#include "IDocumentUIState.h"
#include "INotePageController.h"
#include "INotePageSelection.h"
#include "IPageListController.h"
#include "IPageListModel.h"
#include "IUndoRedoManager.h"
#include "MainToolBar.h"
#include "MainWindow.h"
#include "OVCommandArgs.h"
#include "OVGalleryTabWidget.h"
#include "OVSidePageDockWidget.h"
#include "OVPageSorterListView.h"
#include "OVPageSorterModel.h"
#include "OvlDocumentModel.h"
#include "OvlToolbarModel.h"
#include "PropertiesForm.h"
#include "PropertiesTabImpl.h"
#include "PropertiesTabView.h"
#include "TabBar.h"
#include "TextSpansLinux.h"
#include "ToolbarConstants.h"
#include "WhiteBoardView.h"
#include "orvelfileutils.h"
#include "xmlannotation.h"

#include <gtest/gtest.h>

#include <QAction>
#include <QComboBox>
#include <QLineEdit>
#include <QDir>
#include <QEventLoop>
#include <QFile>
#include <QFileInfo>
#include <QLayout>
#include <QMenu>
#include <QMenuBar>
#include <QSettings>
#include <QSplitter>
#include <QGuiApplication>
#include <QScreen>
#include <QTest>
#include <QMouseEvent>
#include <QApplication>
#include <QTimer>

#include <algorithm>
#include <functional>
#include <iterator>
#include <map>
#include <string>
#include <memory>

namespace {

// A zero timer posted before the loop starts quits it again, so events queued earlier, such as
// layout requests and window state changes, are delivered and the call returns without a fixed
// wait. Tests call this after a step whose effect on geometry or titles arrives through the event
// queue.
void runEventLoopOnce()
{
    QEventLoop loop;
    QTimer::singleShot(0, &loop, &QEventLoop::quit);
    loop.exec();
}

// Each test gets its own main window, built but not shown. Tests that measure widths or visibility
// call showWindow() first; the toolbar notice test depends on starting with a window that has not
// been shown.
class SideDockFullScreenTest : public ::testing::Test
{
protected:
    // The reset has to come before the constructor, so that the window starts from the reset state
    // and not from what an earlier test left behind.
    void SetUp() override
    {
        AppTestEnvironment::resetForNewWindow();
        window.reset(new CMainWindow(nullptr, args));
    }

    void TearDown() override { window.reset(); }

    // The fixed 1000 by 700 size gives the splitter the same room in each test, so expected dock
    // widths can be written as plain numbers. The event loop pass lets the first layout settle
    // before anything is measured.
    void showWindow()
    {
        window->resize(1000, 700);
        window->show();
        runEventLoopOnce();
    }

    // Looks the dock up by its index in the splitter, so the result does not depend on which side
    // of the page the dock stands.
    int dockWidth() const
    {
        const QList<int> sizes = window->splitter()->sizes();
        return sizes[window->splitter()->indexOf(window->sideDock())];
    }

    // The current tab's own width, unless its widgets need more to show
    // whole (as the gallery's search row does in large fonts).
    void expectTabWidth(int own)
    {
        // One handle's width is the tolerance. With a handle of 5 and an own width of 370, a dock
        // whose minimum is 340 must measure 365 to 375, while one whose minimum is 420 must come
        // out wider than 375.
        const int handle = window->splitter()->handleWidth();
        if (window->sideDock()->minimumSizeHint().width() <= own)
            EXPECT_NEAR(own, dockWidth(), handle);
        else
            EXPECT_GT(dockWidth(), own + handle);
    }

    // Compares the full visible text of the menu and of the entry, so a trailing "..." has to be
    // part of the argument. Only direct entries of a top-level menu are searched. An unknown name
    // gives null, which callers assert on before triggering.
    QAction* menuEntry(const QString& menuText, const QString& text)
    {
        for (QAction* menu : window->menuBar()->actions())
            if (menu->text() == menuText)
                for (QAction* entry : menu->menu()->actions())
                    if (entry->text() == text)
                        return entry;
        return nullptr;
    }
    QAction* viewMenuEntry(const QString& text) { return menuEntry("View", text); }

    void toggleFullScreen()
    {
        // The same action enters and leaves full screen, so calls must come in pairs for a test to
        // end in a normal window. The loop pass lets the change of window state take effect before
        // it is checked.
        window->getFullScreenAction()->trigger();
        runEventLoopOnce();
    }

    // Declared ahead of the window so that it is initialised before and destroyed after it.
    OVCommandArgs args = AppTestEnvironment::quietStartArguments();
    std::unique_ptr<CMainWindow> window;
};

} // namespace

TEST_F(SideDockFullScreenTest, EachTabKeepsItsOwnWidth)
{
    showWindow();
    OVGalleryTabWidget* tabs = window->sideDock()->getTabWidget();
    ASSERT_EQ(5, tabs->count());
    ASSERT_EQ(5, tabs->tabBar()->count()) << "the side tab strip offers every panel";
    const int handle = window->splitter()->handleWidth();

    window->SlotSwitchToGallery();
    EXPECT_EQ(1, window->sideDock()->getCurrentIndex());
    // 370 is the gallery's width before the user has dragged anything, and 186 is the page
    // sorter's; switching between the two must swap the widths.
    expectTabWidth(370);
    window->SlotSwitchToPageSorter();
    EXPECT_NEAR(186, dockWidth(), handle);

    // The user drags the handle of the dock on the right to 700.
    window->slotResizedDock(700, 1);
    // A handle at 700 in a window 1000 wide leaves 300 for the dock. It is kept under index 0
    // because the page sorter is the current tab at that moment.
    EXPECT_EQ(300, window->tabWidths()[0]);
    // Going to the gallery and back shows that the drag changed the sorter's entry alone: the
    // gallery still expects 370 and the sorter returns at 300.
    window->SlotSwitchToGallery();
    expectTabWidth(370);
    window->SlotSwitchToPageSorter();
    EXPECT_NEAR(300, dockWidth(), handle);
}

// The gallery's search box shows its whole prompt beside the row's buttons:
// the dock makes room when its own width leaves none.
TEST_F(SideDockFullScreenTest, TheGallerySearchBoxShowsItsWholePrompt)
{
    showWindow();
    // Room beside the page for the dock to take.
    window->resize(1600, 700);
    runEventLoopOnce();
    window->SlotSwitchToGallery();
    runEventLoopOnce();
    // The lookup goes by object name, so renaming the widget in the form makes it return null and
    // the assertion below stops the test.
    auto* box = window->sideDock()->findChild<QComboBox*>("SearchComboBox");
    ASSERT_TRUE(box && box->lineEdit());
    QLineEdit* edit = box->lineEdit();
    ASSERT_TRUE(edit->isVisible());
    // The prompt is the edit's actual text rather than a placeholder, which is why its width can
    // be measured from text() below.
    ASSERT_EQ("Type search terms here", edit->text().toStdString());
    // The line edit keeps two pixels each side of its text and one for the cursor.
    EXPECT_GE(edit->width(), edit->fontMetrics().horizontalAdvance(edit->text()) + 2 * 2 + 1);
    QWidget* search = window->sideDock()->findChild<QWidget*>("SearchToolButton");
    QWidget* options = window->sideDock()->findChild<QWidget*>("GalleryOptionsToolButton");
    ASSERT_TRUE(search && options);
    // geometry() is given in the parent's coordinates, so these comparisons take the box and both
    // buttons to be siblings in one row.
    EXPECT_LT(box->geometry().right(), search->geometry().left()) << "beside the search button, not under it";
    EXPECT_LT(search->geometry().right(), options->geometry().left());
    EXPECT_LE(options->geometry().right(), box->parentWidget()->width()) << "the whole row inside the gallery tab";

    // The page sorter keeps its own width.
    window->SlotSwitchToPageSorter();
    EXPECT_NEAR(186, dockWidth(), window->splitter()->handleWidth());
}

// Showing a panel again brings back what hiding it took away, and nothing
// that the panel keeps hidden itself: the gallery's recognition button stays
// out of the search row.
TEST_F(SideDockFullScreenTest, APanelsOwnHiddenWidgetsStayHiddenAsTabsChange)
{
    showWindow();
    QWidget* recognition = window->sideDock()->findChild<QWidget*>("RecognitionToolButton");
    QWidget* search = window->sideDock()->findChild<QWidget*>("SearchToolButton");
    ASSERT_TRUE(recognition && search);
    // The second round matters most: only then is the gallery shown again after having been
    // hidden, which is when a restore could wrongly reveal the button.
    for (int round = 0; round < 2; ++round) {
        window->SlotSwitchToGallery();
        EXPECT_TRUE(search->isVisible());
        // isHidden() is true only for a widget hidden in its own right, whereas isVisible() is
        // also false when just a parent is hidden. The search button is therefore checked with
        // isVisible() and the recognition button with isHidden().
        EXPECT_TRUE(recognition->isHidden());
        window->SlotSwitchToPageSorter();
        EXPECT_FALSE(search->isVisible()) << "the gallery's widgets hidden with it";
    }
    window->SlotSwitchToGallery();
    // Turning auto-hide on and off hides and restores the panel without a change of tab, a second
    // route to the same rule.
    window->slotSetAutoHide(true);
    window->slotSetAutoHide(false);
    EXPECT_TRUE(search->isVisible());
    EXPECT_TRUE(recognition->isHidden());
}

TEST_F(SideDockFullScreenTest, AutoHiddenDockShowsItsStripUntilAPanelIsChosen)
{
    showWindow();
    const int handle = window->splitter()->handleWidth();
    window->slotSetAutoHide(true);
    // With auto-hide on, the dock shrinks to its tab strip, well below the minimum width of a
    // panel.
    EXPECT_NEAR(window->sideTabStrip()->width(), dockWidth(), handle);

    QAction* gallery = viewMenuEntry("Gallery");
    ASSERT_TRUE(gallery);
    // Auto-hide stays on here. Choosing a panel from the View menu must open the dock to that
    // panel's width all the same.
    gallery->trigger();
    EXPECT_EQ(1, window->sideDock()->getTabWidget()->currentIndex());
    expectTabWidth(370);
}

TEST_F(SideDockFullScreenTest, PropertiesPanelFloatsInFullScreenAndItsWindowKeepsItsPlace)
{
    showWindow();
    OVPropertiesTabWindow* floating = window->sideDock()->propertiesTabWindow();
    ASSERT_TRUE(floating);
    QWidget* panel = floating->propertiesTabView();
    ASSERT_TRUE(panel);
    // Index 3 is the properties tab. Its page is the panel's home: the panel is moved out of it on
    // entering full screen and has to return to this same widget.
    QWidget* page = window->sideDock()->getTabWidget()->widget(3);
    ASSERT_EQ(page, panel->parentWidget());
    EXPECT_FALSE(floating->layout()) << "no layout until the panel floats";

    window->SlotSwitchToProperties();
    ASSERT_EQ(3, window->sideDock()->getCurrentIndex());
    // The properties tab must be current before this call, since the panel floats only in that
    // case; the next test covers the other one.
    toggleFullScreen();
    ASSERT_TRUE(window->IsFullScreen());
    // Placed by the window's full-screen frame.
    const QRect frame = window->frameGeometry();
    EXPECT_TRUE(floating->isVisible());
    EXPECT_EQ(floating, panel->parentWidget());
    EXPECT_TRUE(panel->isVisible());
    // QRect::right() is left plus width minus one, so for a frame 1920 wide starting at 0 the
    // window's x is 1919 - 300 = 1619. At 290 wide, it ends about 10 pixels short of the frame's
    // right edge.
    EXPECT_EQ(QPoint(frame.right() - 300, frame.top() + 25), floating->pos());
    EXPECT_EQ(QSize(290, 600), floating->size());
    ASSERT_TRUE(floating->layout());
    EXPECT_EQ(QMargins(2, 2, 2, 2), floating->layout()->contentsMargins());

    // Moved while floating, so that leaving full screen has a place to store which differs from
    // the computed first one.
    floating->move(40, 60);
    toggleFullScreen();
    ASSERT_FALSE(window->IsFullScreen());
    EXPECT_FALSE(floating->isVisible());
    EXPECT_EQ(page, panel->parentWidget());
    // Having the right parent is not enough: a widget can be a child of the page without being
    // managed by its layout, and indexOf() would then give -1.
    EXPECT_GE(page->layout()->indexOf(panel), 0);
    EXPECT_EQ(QPoint(40, 60), QSettings().value(FoliosetSettings::PropertiesTabWindowPosKey).toPoint());

    // The second entry must read the stored place instead of computing it from the frame again.
    toggleFullScreen();
    EXPECT_TRUE(floating->isVisible());
    EXPECT_EQ(QPoint(40, 60), floating->pos()) << "where the user left it";
    // The layout made at the first entry is still there, so a second entry must not add the panel
    // to it twice.
    EXPECT_EQ(1, floating->layout()->count()) << "the panel only, once";
    toggleFullScreen();
    EXPECT_EQ(page, panel->parentWidget());
}

TEST_F(SideDockFullScreenTest, PropertiesPanelStaysInTheDockWhenAnotherTabIsCurrent)
{
    showWindow();
    window->SlotSwitchToGallery();
    OVPropertiesTabWindow* floating = window->sideDock()->propertiesTabWindow();
    toggleFullScreen();
    ASSERT_TRUE(window->IsFullScreen());
    EXPECT_FALSE(floating->isVisible());
    // The panel is still a child of its tab page, so the user finds it there when choosing the tab
    // in full screen.
    EXPECT_EQ(window->sideDock()->getTabWidget()->widget(3), floating->propertiesTabView()->parentWidget());
    toggleFullScreen();
    // Leaving full screen stores the floating window's place only if it was shown. Otherwise the
    // next entry would take a meaningless position for the user's choice instead of computing the
    // first one.
    EXPECT_FALSE(QSettings().contains(FoliosetSettings::PropertiesTabWindowPosKey))
        << "a window never shown keeps no place";
}

TEST_F(SideDockFullScreenTest, FullScreenToolbarIsRetitledOnEveryPageChange)
{
    showWindow();
    toggleFullScreen();
    ASSERT_TRUE(window->fullScreenToolWidget());
    EXPECT_EQ("1 of 1", window->fullScreenToolWidget()->windowTitle());
    auto* blank = qobject_cast<QAction*>(window->mainToolBar()->toolbarObject(ToolbarConstants::ID_ADDPAGE_BUTTON));
    ASSERT_TRUE(blank);
    // QAction ignores trigger() while disabled, so the actions are brought up to date before the
    // button is used.
    window->RefreshMenuActions();
    blank->trigger();
    runEventLoopOnce();
    // Both numbers change: the total because a page was added, and the first because the new page
    // becomes the current one.
    EXPECT_EQ("2 of 2", window->fullScreenToolWidget()->windowTitle());
    toggleFullScreen();
}

// Format, Background... shows the page's fill, whichever group of the
// properties tab was shown before.
TEST_F(SideDockFullScreenTest, BackgroundShowsThePropertiesOfThePagesFill)
{
    showWindow();
    PropertiesTabView* view = window->sideDock()->propertiesTabView();
    ASSERT_TRUE(view);
    Ui_PropertiesDialog* form = window->sideDock()->propertiesTabWindow()->form();
    ASSERT_TRUE(form);
    window->SlotSwitchToProperties();
    // The tab lays itself out for the page with nothing selected.
    window->currentDocument()->GetNotifier()->SelectionChanged(window->GetCurrentPage());
    runEventLoopOnce();
    const QString recording = "Page Recording";
    ASSERT_TRUE(view->propertyGroups().contains(recording));
    // Another group is chosen first, so the command has to change the group and cannot pass merely
    // because the fill group was already up.
    view->setSelectedPropertyGroup(recording);
    ASSERT_EQ(recording, view->selectedPropertyGroup());
    // Leaving the properties tab as well means the command must switch the tab and the group
    // together.
    window->SlotSwitchToGallery();

    QAction* background = menuEntry("Format", "Background...");
    ASSERT_TRUE(background);
    background->trigger();
    runEventLoopOnce();
    EXPECT_EQ(3, window->sideDock()->getTabWidget()->currentIndex()) << "the properties tab";
    EXPECT_EQ("Fill Effects", view->selectedPropertyGroup().toStdString());
    // Only the chosen group's widgets may be visible, so the recording button of the earlier group
    // has to be gone.
    EXPECT_TRUE(form->FillProperties->isVisible());
    EXPECT_FALSE(form->recordButton->isVisible());
}

// After each page command, and after its undo and redo, the page sorter
// highlights the page the board shows (and acts on it next), and in full
// screen the toolbar's title counts that page.
TEST_F(SideDockFullScreenTest, TheSorterAndTheFullScreenTitleFollowThePageShownAfterPageCommands)
{
    showWindow();
    IFoliosetDocumentPtr document = window->currentDocument();
    ASSERT_TRUE(document);
    // Five pages make rows 0 to 4 valid, which the table of cases below relies on.
    while (document->GetPageListModel()->GetNumberOfPages() < 5)
        document->GetPageListController()->AddPage(1);
    runEventLoopOnce();
    OVPageSorterListView* sorter = window->sideDock()->pageSorter();
    // Looks the page up at the time of the call, so the same row can give a different page before
    // and after a command.
    auto pageAt = [&](int row) { return CGroupHelper::GetIDFromIndex(document.get(), tagGROUPID(), unsigned(row)); };
    auto shown = [&] { return document->GetDocUIState()->GetCurrentPage(); };
    auto name = [](const PAGE_ID& page) { return ConvertUtils::ConvertCAtlStringToQString(page).toStdString(); };
    // Returns a closure for the table of cases. The entry is captured by value because the
    // argument is gone by the time the command runs.
    auto sorterMenu = [&](OVPageSorterListView::MenuEntry entry) {
        return [sorter, entry] { sorter->menuAction(entry)->trigger(); };
    };
    QAction* editDelete = menuEntry("Edit", "Delete Page");
    ASSERT_TRUE(editDelete);
    // The menu's state is refreshed first, since a disabled action would ignore trigger() and the
    // case would fail later with a less clear message. The assertion leaves only this lambda, not
    // the test.
    auto editMenuDelete = [&] {
        window->RefreshMenuActions();
        ASSERT_TRUE(editDelete->isEnabled());
        editDelete->trigger();
    };
    auto moveToTheEnd = [&] {
        // The source index passed below is invalid, so the call names no dragged row. The case
        // expects the page being shown to be the one that moves.
        const QModelIndex last = sorter->model()->index(sorter->model()->rowCount() - 1, 0);
        // On the lower part of the last row: after it.
        sorter->movePages(QModelIndex(), last, sorter->visualRect(last).bottomLeft() + QPoint(5, -1));
    };
    // The teacher presses the last thumbnail, which the view makes its
    // current row, and drags it onto the first: the drop comes before any
    // release.
    auto dragTheLastToTheTop = [&] {
        const QModelIndex last = sorter->model()->index(sorter->model()->rowCount() - 1, 0);
        // The press makes the last row current in the view while the document still shows the
        // second page. The sorter must not end up on the pressed row after the drop.
        QTest::mousePress(sorter->viewport(), Qt::LeftButton, Qt::NoModifier, sorter->visualRect(last).center());
        ASSERT_EQ(last, sorter->currentIndex());
        const QModelIndex first = sorter->model()->index(0, 0);
        sorter->movePages(last, first, sorter->visualRect(first).topLeft() + QPoint(5, 0));
    };
    // Compares the document's current page with the window's, with the sorter's highlighted row
    // and with the sorter's selection, and in full screen with the toolbar's title. Pages are
    // compared as strings so that a failure prints readable IDs.
    auto expectFollowed = [&](const char* when) {
        SCOPED_TRACE(when);
        runEventLoopOnce();
        const PAGE_ID page = shown();
        ASSERT_FALSE(page.IsEmpty());
        EXPECT_EQ(name(page), name(window->GetCurrentPage())) << "the board shows the document's page";
        EXPECT_EQ(name(page), name(sorter->sorterModel()->pageID(sorter->currentIndex()))) << "the sorter highlights it";
        CAtlArray<PAGE_ID> selected;
        sorter->GetSelectedPageIDs(selected);
        // Asserted rather than expected, because the next line reads element 0 and must not run on
        // an empty selection.
        ASSERT_EQ(1u, selected.GetCount()) << "and it alone is what its commands act on";
        EXPECT_EQ(name(page), name(selected[0]));
        if (window->IsFullScreen()) {
            ASSERT_TRUE(window->fullScreenToolWidget());
            // The index counts from zero and the title from one: the third of five pages has index
            // 2 and reads "3 of 5".
            const unsigned index = CGroupHelper::GetPageDisplayIndex(document.get(), tagGROUPID(), page);
            const unsigned count = document->GetPageListModel()->GetNumberOfPages();
            EXPECT_EQ(QString("%1 of %2").arg(index + 1).arg(count).toStdString(),
                      window->fullScreenToolWidget()->windowTitle().toStdString());
        }
    };

    // What the page shown afterwards is, beside its row.
    enum Shown { TheNextPage, ANewPage, TheMovedPage, TheSamePage };
    // The field from is the row shown before the command and shownRow the row shown after it. The
    // field shownPage says how the page at that row relates to the earlier one, since a row number
    // alone cannot tell a moved page from its neighbour.
    struct Case {
        const char* what;
        int from;
        std::function<void()> command;
        int shownRow;
        Shown shownPage;
    };
    // Take pages A B C D E. Deleting E at row 4 leaves rows 0 to 3, so D at row 3 is shown;
    // deleting C at row 2 moves D up into row 2. Inserting after B puts the new page at row 2.
    // Dragging E to the top gives E A B C D, so B, still shown, goes from row 1 to row 2.
    const Case cases[] = {
        {"Delete Page of the page menu on the last page", 4, sorterMenu(OVPageSorterListView::DeleteEntry), 3,
         TheNextPage},
        {"Delete Page of the page menu on a middle page", 2, sorterMenu(OVPageSorterListView::DeleteEntry), 2,
         TheNextPage},
        {"Edit, Delete Page on the last page", 4, editMenuDelete, 3, TheNextPage},
        {"Edit, Delete Page on a middle page", 1, editMenuDelete, 1, TheNextPage},
        {"Insert Blank Page", 1, sorterMenu(OVPageSorterListView::InsertEntry), 2, ANewPage},
        {"a page moved to the end", 1, moveToTheEnd, 4, TheMovedPage},
        {"the last page dragged to the top while the second shows", 1, dragTheLastToTheTop, 2, TheSamePage},
    };
    // The whole table runs first in the normal window and then in full screen, where the title is
    // checked as well.
    for (bool fullScreen : {false, true}) {
        if (fullScreen != window->IsFullScreen())
            toggleFullScreen();
        ASSERT_EQ(fullScreen, window->IsFullScreen());
        for (const Case& c : cases) {
            SCOPED_TRACE(std::string(c.what) + (fullScreen ? ", full screen" : ""));
            // Each case ends on an undo, so five pages in the original order are expected again
            // here. If a case fails to restore them, the test stops before the next one builds on
            // it.
            ASSERT_EQ(5u, document->GetPageListModel()->GetNumberOfPages());
            const PAGE_ID before[] = {pageAt(0), pageAt(1), pageAt(2), pageAt(3), pageAt(4)};
            document->GetDocUIState()->SetCurrentPage(pageAt(c.from), true, false);
            expectFollowed("on the page");
            // This is the page shown when the command starts. In the drag case it is not the page
            // that gets dragged, which is why it must still be the one shown afterwards.
            const PAGE_ID acted = pageAt(c.from);
            c.command();
            expectFollowed("after the command");
            EXPECT_EQ(name(pageAt(c.shownRow)), name(shown())) << "the page now at the row shown";
            // A new page is recognised by its ID being absent from the five noted before the
            // command.
            if (c.shownPage == ANewPage)
                EXPECT_EQ(std::end(before), std::find(std::begin(before), std::end(before), shown()))
                    << "the new blank page";
            else if (c.shownPage == TheMovedPage || c.shownPage == TheSamePage)
                EXPECT_EQ(name(acted), name(shown()));
            else
                EXPECT_NE(name(acted), name(shown())) << "the deleted page is gone";
            // Undo, redo and undo again checks both directions and leaves the document as the next
            // case needs it.
            document->GetUndoRedoManager()->Undo();
            expectFollowed("after the undo");
            document->GetUndoRedoManager()->Redo();
            expectFollowed("after the redo");
            document->GetUndoRedoManager()->Undo();
            expectFollowed("after the second undo");
        }
    }
    toggleFullScreen();
}

TEST_F(SideDockFullScreenTest, FirstToolbarMoveNoticeIsIgnoredThenTheGallerySearchFollowsTheToolbar)
{
    // Not shown yet: no move of the toolbar has been reported.
    MainToolBar* toolbar = window->mainToolBar();
    OVSidePageDockWidget* dock = window->sideDock();
    // Docked at the bottom without the dock being told, so the gallery search still stands at the
    // top although the toolbar does not.
    window->addToolBar(Qt::BottomToolBarArea, toolbar);
    ASSERT_TRUE(dock->gallerySearchAtTop());
    emit toolbar->toolbarMoved();
    EXPECT_TRUE(dock->gallerySearchAtTop()) << "the first notice comes from building the window";
    // From the second notice on, the dock takes the toolbar's actual area, here the bottom, and
    // moves the gallery search to match.
    emit toolbar->toolbarMoved();
    EXPECT_FALSE(dock->gallerySearchAtTop());
    EXPECT_EQ(Qt::BottomToolBarArea, window->mainToolBarArea());

    // Moved by the user's command, the toolbar reports its new place itself.
    showWindow();
    auto* move = qobject_cast<QAction*>(toolbar->toolbarObject(ToolbarConstants::ID_TOGGLETOOLBARPOSITION_BUTTON));
    ASSERT_TRUE(move);
    // The toolbar stands at the bottom, so the first trigger takes it to the top and the second
    // one back. No signal is emitted by hand here: the command itself has to lead to the notice.
    move->trigger();
    runEventLoopOnce();
    EXPECT_EQ(Qt::TopToolBarArea, window->toolBarArea(toolbar));
    EXPECT_TRUE(dock->gallerySearchAtTop());
    move->trigger();
    runEventLoopOnce();
    EXPECT_FALSE(dock->gallerySearchAtTop());
}

namespace {

// The default toolbar document with its main toolbar cut down to the
// selection and pen buttons.
boost::shared_ptr<OvlDocumentModel> selectAndPenDocument()
{
    boost::shared_ptr<OvlDocumentModel> document = MainToolBar::GenerateDefaultToolbarDocument();
    auto main = boost::dynamic_pointer_cast<OvlToolbarModel>(document->GetWidgetWithId(ToolbarConstants::ID_MAIN_TOOLBAR));
    // The kept widgets go into a new list, which then replaces the old one, so nothing is erased
    // from the list being walked. Compare() gives 0 for equal IDs.
    boost::shared_ptr<OvlWidgetList> kept(new OvlWidgetList);
    for (const auto& widget : *main->Widgets())
        if (widget->GetId().Compare(ToolbarConstants::ID_SELECTTOOL_BUTTON) == 0 ||
            widget->GetId().Compare(ToolbarConstants::ID_PENTOOL_BUTTON) == 0)
            kept->push_back(widget);
    // Only the main toolbar is changed. The contextual toolbars stay as generated, and without one
    // of them the file would be refused, as the test below shows.
    main->SetWidgets(kept);
    return document;
}

size_t mainToolbarButtons(const boost::shared_ptr<OvlDocumentModel>& document)
{
    auto main = boost::dynamic_pointer_cast<OvlToolbarModel>(document->GetWidgetWithId(ToolbarConstants::ID_MAIN_TOOLBAR));
    // A document without a main toolbar counts as 0 buttons, a number that none of the cases
    // expects.
    return main ? main->Widgets()->size() : 0;
}

} // namespace

TEST(MainToolBarFileTest, TheUsersLayoutLoadsUnlessTheFileIsUnusable)
{
    AppTestEnvironment::resetForNewWindow();
    const QString file = QString(MainToolBar::toolbarFilePath());
    EXPECT_TRUE(file.endsWith("/Toolbar.ovl"));
    EXPECT_EQ(QFileInfo(QSettings().fileName()).absolutePath(), QFileInfo(file).absolutePath());
    // QFile creates a file but not the folders above it, so the folder has to exist before the
    // cases write to it.
    QDir().mkpath(QFileInfo(file).absolutePath());
    const size_t defaultButtons = mainToolbarButtons(MainToolBar::GenerateDefaultToolbarDocument());
    // The default must have more than two buttons, or a loaded user layout could not be told from
    // a fallback to the default.
    ASSERT_GT(defaultButtons, 2u);

    struct Case {
        const char* name;
        std::function<void()> write;
        size_t buttons;
    };
    // The assertion returns only from this lambda; the test then goes on and compares the button
    // count.
    auto save = [file](const boost::shared_ptr<OvlDocumentModel>& document) {
        ASSERT_TRUE(document->SaveToFile(COrvelFilePath(CAtlString(file))));
    };
    // The cases share one path, each replacing what the one before left there. Every unusable file
    // must give the full default toolbar, not an empty or partly loaded one.
    const Case cases[] = {
        {"no file", [file] { QFile::remove(file); }, defaultButtons},
        {"the user's layout", [save] { save(selectAndPenDocument()); }, 2},
        {"not markup",
         [file] {
             // The file is closed when the lambda returns, so its bytes are on disk before the
             // toolbar reads it.
             QFile out(file);
             ASSERT_TRUE(out.open(QIODevice::WriteOnly));
             out.write("<OVLDocument><unclosed");
         },
         defaultButtons},
        {"a contextual toolbar missing",
         [save] {
             // The document itself is well formed and holds the user's two buttons. The missing
             // text toolbar alone must make the loader refuse it.
             auto document = selectAndPenDocument();
             document->Remove(ToolbarConstants::ID_TEXT_TOOLBAR);
             save(document);
         },
         defaultButtons},
        {"an older release",
         [save] {
             // Only the version information differs from the accepted layout above, so the
             // fallback can come from nothing else.
             auto document = selectAndPenDocument();
             document->SetInfo(ToolbarConstants::FS_OVL_TOOLBAR_DOCUMENT_INFO_VERSION_2);
             save(document);
         },
         defaultButtons},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        c.write();
        // A new toolbar for each case, so that no document loaded earlier can carry over into the
        // next result.
        MainToolBar toolbar(nullptr);
        toolbar.initFromDefaultFileOrDefaultModel();
        ASSERT_TRUE(toolbar.toolbarDocument());
        EXPECT_EQ(c.buttons, mainToolbarButtons(toolbar.toolbarDocument()));
    }
    // Removed so that a later window is not built from a file this test wrote.
    QFile::remove(file);
}

TEST(MainToolBarFileTest, SavingTheWindowsSettingsWritesTheLayoutItWasBuiltFrom)
{
    AppTestEnvironment::resetForNewWindow();
    const CAtlString file = MainToolBar::toolbarFilePath();
    QDir().mkpath(QFileInfo(QString(file)).absolutePath());
    // Written before the window exists, because the window takes its layout while it is being
    // constructed.
    ASSERT_TRUE(selectAndPenDocument()->SaveToFile(COrvelFilePath(file)));
    OVCommandArgs args = AppTestEnvironment::quietStartArguments();
    {
        // The inner scope destroys the window before the file is read back, so anything it writes
        // while closing is checked too.
        std::unique_ptr<CMainWindow> window(new CMainWindow(nullptr, args));
        // A first run: not even the settings folder exists yet.
        QDir(QFileInfo(QString(file)).absolutePath()).removeRecursively();
        // The file was deleted a moment ago, so the layout has to come from the window's memory,
        // and saving has to create the folder again.
        window->saveSettings();
    }
    boost::shared_ptr<OvlDocumentModel> written(new OvlDocumentModel);
    ASSERT_TRUE(written->InitializeFromFile(COrvelFilePath(file)));
    // Two buttons show that the user's layout was written; the default has more.
    EXPECT_EQ(2u, mainToolbarButtons(written));
    QFile::remove(QString(file));
}

// The user drags the splitter's handle by dx with the left button held, as
// the handle receives it.
void dragHandle(QSplitter* splitter, int dx)
{
    // In a QSplitter, handle(1) is the one between the first and second widget; handle(0) is
    // always hidden.
    QWidget* handle = splitter->handle(1);
    const QPoint start = handle->rect().center();
    QTest::mousePress(handle, Qt::LeftButton, Qt::NoModifier, start);
    // Multiplying before dividing keeps the integer steps: with dx at 600 the offsets are 60, 120
    // and so on up to 600, whereas step / 10 alone would be 0 until the last.
    for (int step = 1; step <= 10; ++step) {
        const QPoint at = start + QPoint(dx * step / 10, 0);
        // In a move event no button is the cause, but the left one must be listed as held, because
        // the splitter's handle ignores moves without it.
        QMouseEvent move(QEvent::MouseMove, at, handle->mapToGlobal(at), Qt::NoButton, Qt::LeftButton, Qt::NoModifier);
        QApplication::sendEvent(handle, &move);
    }
    QTest::mouseRelease(handle, Qt::LeftButton, Qt::NoModifier, start + QPoint(dx, 0));
}

// A panel dragged narrow keeps the width that shows it whole: its labels
// and buttons are never cut. Only auto-hide folds the dock to its strip.
TEST_F(SideDockFullScreenTest, DraggingTheSplitterNeverCutsAPanel)
{
    showWindow();
    const int handle = window->splitter()->handleWidth();
    const struct {
        const char* name;
        void (CMainWindow::*show)();
    } panels[] = {{"page sorter", &CMainWindow::SlotSwitchToPageSorter},
                  {"gallery", &CMainWindow::SlotSwitchToGallery},
                  {"properties", &CMainWindow::SlotSwitchToProperties}};
    for (const auto& panel : panels) {
        SCOPED_TRACE(panel.name);
        (window.get()->*panel.show)();
        runEventLoopOnce();
        // Read after the event loop pass, as the dock's minimum depends on the panel now shown.
        const int whole = window->sideDock()->minimumSizeHint().width();
        // Makes the width check below meaningful: a dock folded to its strip would clearly fail
        // it.
        ASSERT_GT(whole, window->sideTabStrip()->width() + 50) << "the panel needs more than the strip";
        // The dock is on the right: dragging its handle right narrows it.
        dragHandle(window->splitter(), 600);
        runEventLoopOnce();
        EXPECT_GE(dockWidth(), whole);
        // What is stored must be the width at which the dock stopped, not the place the mouse
        // reached; otherwise the panel would come back narrower than it was shown.
        EXPECT_NEAR(dockWidth(), window->tabWidths()[window->sideDock()->getCurrentIndex()], handle)
            << "the width kept is the width shown";
    }
    window->slotSetAutoHide(true);
    EXPECT_NEAR(window->sideTabStrip()->width(), dockWidth(), handle) << "auto-hide still folds it";
    window->slotSetAutoHide(false);
    // Ending auto-hide must give the panel at least its minimum width back.
    EXPECT_GE(dockWidth(), window->sideDock()->minimumSizeHint().width());
}

// Leaving full screen brings the window back as it was: the dock keeps the
// width the current panel had, and so the page keeps its zoom.
TEST_F(SideDockFullScreenTest, LeavingFullScreenKeepsTheDocksWidth)
{
    showWindow();
    // Room for the widest panel beside the page.
    window->resize(1300, 700);
    runEventLoopOnce();
    // The field dragged is the offset given to the handle. The dock is on the right, so a negative
    // value moves the handle left and widens it; 0 leaves the panel's own width.
    const struct {
        const char* name;
        void (CMainWindow::*show)();
        int dragged;
    } panels[] = {{"page sorter", &CMainWindow::SlotSwitchToPageSorter, 0},
                  {"page sorter made wider", &CMainWindow::SlotSwitchToPageSorter, -150},
                  {"gallery", &CMainWindow::SlotSwitchToGallery, 0},
                  {"attachments", &CMainWindow::SlotSwitchToAttachments, 0},
                  {"properties", &CMainWindow::SlotSwitchToProperties, 0}};
    for (const auto& panel : panels) {
        SCOPED_TRACE(panel.name);
        (window.get()->*panel.show)();
        if (panel.dragged)
            dragHandle(window->splitter(), panel.dragged);
        runEventLoopOnce();
        // Taken once the drag and the layout have settled. Both the sizes and the geometry are
        // later compared exactly, with no tolerance.
        const QList<int> before = window->splitter()->sizes();
        const QRect geometry = window->geometry();
        // The second round starts from what the first restored, so a small drift that adds up with
        // each visit shows as well.
        for (int round = 0; round < 2; ++round) {
            toggleFullScreen();
            ASSERT_TRUE(window->IsFullScreen());
            toggleFullScreen();
            ASSERT_FALSE(window->IsFullScreen());
            runEventLoopOnce();
            EXPECT_EQ(geometry, window->geometry());
            EXPECT_EQ(before, window->splitter()->sizes()) << "round " << round;
        }
    }
}

// The full-screen toolbar comes back where it was left, round after round,
// and a stored place off every screen is brought back onto one.
TEST_F(SideDockFullScreenTest, TheFullScreenToolbarComesBackWhereItWasAndOnAScreen)
{
    showWindow();
    const QRect screen = QGuiApplication::primaryScreen()->geometry();
    toggleFullScreen();
    ASSERT_TRUE(window->fullScreenToolWidget());
    EXPECT_EQ(QPoint(50, 30), window->fullScreenToolWidget()->geometry().topLeft()) << "the first place";
    window->fullScreenToolWidget()->move(120, 80);
    // Read back instead of assumed: move() places the window's frame, while geometry() describes
    // the area inside it. The rounds below then compare like with like.
    const QPoint left = window->fullScreenToolWidget()->geometry().topLeft();
    toggleFullScreen();
    // If a frame's offset were added at each save or restore, the toolbar would creep a little
    // every time; several rounds make that visible.
    for (int round = 0; round < 3; ++round) {
        toggleFullScreen();
        ASSERT_TRUE(window->fullScreenToolWidget());
        EXPECT_EQ(left, window->fullScreenToolWidget()->geometry().topLeft()) << "round " << round;
        toggleFullScreen();
    }

    // Each point puts the toolbar partly or wholly outside. At right() - 10, for example, only 11
    // columns of the screen remain for it.
    const struct {
        const char* name;
        QPoint stored;
    } offScreen[] = {{"above the screen", QPoint(38, -57)},
                     {"left of it", QPoint(-400, 200)},
                     {"past its right edge", QPoint(screen.right() - 10, 200)},
                     {"far below", QPoint(200, screen.bottom() + 500)}};
    for (const auto& c : offScreen) {
        SCOPED_TRACE(c.name);
        // Stored while out of full screen, because the place is read on entering; the toggle at
        // the end of the round before has already been through.
        QSettings().setValue(FoliosetSettings::FullScreenToolBarPosKey, c.stored);
        toggleFullScreen();
        ASSERT_TRUE(window->fullScreenToolWidget());
        // QRect::contains() with a rectangle needs all of it inside, so a toolbar with just a
        // corner on the screen fails.
        EXPECT_TRUE(screen.contains(window->fullScreenToolWidget()->geometry()))
            << "at " << window->fullScreenToolWidget()->geometry().x() << ", "
            << window->fullScreenToolWidget()->geometry().y();
        toggleFullScreen();
    }
}

// At the first start the properties tab shows the page's properties, as it
// does once the page has been clicked.
TEST_F(SideDockFullScreenTest, ThePropertiesTabShowsThePageFromTheFirstStart)
{
    showWindow();
    PropertiesTabView* view = window->sideDock()->propertiesTabView();
    ASSERT_TRUE(view);
    window->SlotSwitchToProperties();
    runEventLoopOnce();
    // Nothing is clicked and no selection notice is sent here, unlike in the Background test, so
    // the groups must come from opening the tab alone.
    EXPECT_TRUE(view->propertyGroups().contains("Fill Effects"));
    EXPECT_TRUE(view->propertyGroups().contains("Page Recording"));
    EXPECT_TRUE(window->sideDock()->propertiesTabWindow()->form()->FillProperties->isVisible());
}

namespace {

// The widgets of a group that do not lie wholly, across, inside every
// widget they sit in up to the side dock, each with the one that cuts it.
std::string cutControls(QWidget* group, QWidget* dock)
{
    QStringList cut;
    for (QWidget* control : group->findChildren<QWidget*>()) {
        // Controls hidden inside the dock are passed over, since they need no room. Asking
        // relative to the dock ignores whether the window itself is on screen.
        if (!control->isVisibleTo(dock))
            continue;
        // Every widget on the way out is checked and not the dock alone, because one in between,
        // such as a scrolling area, can cut a control although the dock is wide enough.
        for (QWidget* around = control->parentWidget(); around; around = around->parentWidget()) {
            const int left = control->mapTo(around, QPoint(0, 0)).x();
            // Only the horizontal extent counts. A control 40 wide at x 280 inside a widget 300
            // wide ends at 320 and is reported as cut by 20 pixels.
            if (left < 0 || left + control->width() > around->width()) {
                cut << QStringLiteral("%1 (%2) by %3 (%4 px)")
                           .arg(control->objectName(), control->metaObject()->className(), around->objectName())
                           .arg(left + control->width() - around->width());
                // One entry for each control, naming the innermost widget that cuts it.
                break;
            }
            // Tested after the comparison, so the dock itself still counts as a limit and nothing
            // beyond it does.
            if (around == dock)
                break;
        }
    }
    // An empty string means nothing is cut. Returning text rather than a flag lets a failed
    // comparison print the controls concerned.
    return cut.join("; ").toStdString();
}

// The page's own square, as a saved lesson would hold it.
CComPtr<IAnnotation4Base> placeSquare(CMainWindow& window)
{
    CComPtr<IAnnotation4Base> square;
    EXPECT_EQ(S_OK, CXMLAnnotationHelper::CreateAnnotationFromXMLText(
                        "<rect x=\"60\" y=\"60\" width=\"150\" height=\"150\" stroke=\"#000000\" fill=\"#3366CC\"/>",
                        nullptr, &square, false));
    auto* view = static_cast<CWhiteBoardView*>(window.whiteboardView());
    const boost::shared_ptr<INotePageController> controller = view->currentContext()->m_pPageController;
    // The master list comes first because it hands out the ID by which the square is then put in
    // the foreground.
    const ANNOTATION_ID id = controller->AddToMasterList(square, true);
    EXPECT_EQ(S_OK, controller->AddToForeground(id, 0, nullptr, 0));
    // The caller gets the annotation itself, which it later needs in order to select it.
    return square;
}

} // namespace

// At the splitter's narrowest stop the properties panel shows every control
// of the group it shows whole, with a shape selected as with nothing. The
// stop is that of the group shown now: it follows when another group is
// shown, by the user or by a change of the selection, and a dock narrower
// than the new stop widens to it.
TEST_F(SideDockFullScreenTest, AtTheNarrowestStopEveryControlOfTheShownGroupIsWhole)
{
    // Done before placeSquare() builds an annotation from its markup.
    RegisterBuiltInAnnotationKinds();
    showWindow();
    CComPtr<IAnnotation4Base> square = placeSquare(*window);
    const boost::shared_ptr<CFoliosetContext> context =
        static_cast<CWhiteBoardView*>(window->whiteboardView())->currentContext();
    const boost::shared_ptr<INotePageSelection> selection = context->m_pPageController->GetAllUsersPageSelection();
    CFoliosetNotifier* notifier = context->m_pDocument->GetNotifier();
    PropertiesTabView* panel = window->sideDock()->propertiesTabView();
    // The pass of the event loop is part of showing a group, since the dock's new minimum takes
    // effect with the layout that follows.
    auto show = [&](const QString& title) {
        panel->setSelectedPropertyGroup(title);
        runEventLoopOnce();
    };
    // Drags far enough right to run into the stop from any width the dock has here, then returns
    // the width at which it was held.
    auto toNarrowest = [&] {
        dragHandle(window->splitter(), 600);
        runEventLoopOnce();
        return dockWidth();
    };
    // The group is looked up anew on each call because the set of groups changes with the
    // selection. The title must be one of the current groups, since the widget found is used
    // without a check for null.
    auto cut = [&](const QString& title) { return cutControls(panel->propertyGroups().value(title), window->sideDock()); };
    // Each group at its narrowest stop, every control of it whole: the stops.
    auto stopsOfEachGroup = [&] {
        std::map<QString, int> stops;
        // keys() returns its own list, so showing a group inside the loop cannot disturb the
        // iteration.
        for (const QString& title : panel->propertyGroups().keys()) {
            SCOPED_TRACE(title.toStdString());
            show(title);
            stops[title] = toNarrowest();
            EXPECT_TRUE(panel->propertyGroups().value(title)->isVisible());
            EXPECT_EQ("", cut(title));
        }
        return stops;
    };
    // Compares the widths and returns the title. Of groups with equal stops, the first in title
    // order wins. The map must not be empty.
    auto narrowestOf = [](const std::map<QString, int>& stops) {
        return std::min_element(stops.begin(), stops.end(), [](const auto& a, const auto& b) {
                   return a.second < b.second;
               })->first;
    };

    // A text being edited shows its Text Style, a narrow group, when the
    // panel is opened; then the square is selected.
    CFontInfo font(CAtlString(L"Times New Roman"), 0, 12.0f, false, false, false, 0);
    CComPtr<IAnnotation4Base> text = CTextHelper::CreateTextAnnotation(
        CAtlString(L"Words"), &font, context->m_pDocument->GetTempFileManager(), 300, 60, false);
    EXPECT_EQ(context->m_pPageController->AddToForeground(context->m_pPageController->AddToMasterList(text, true), 1, nullptr,
                                                0), S_OK);
    notifier->TextEditingStarted(text);
    ASSERT_TRUE(panel->propertyGroups().contains("Text Style"));
    // Chosen before the panel is opened, so the first stop measured is that of the text's group.
    panel->setSelectedPropertyGroup("Text Style");
    window->SlotSwitchToProperties();
    runEventLoopOnce();
    const int textStop = toNarrowest();
    EXPECT_EQ("", cut("Text Style"));
    // Editing ends with the dock still at the text group's stop. Nothing drags it before the
    // square is selected, so any widening must come from the change of selection.
    notifier->TextEditingEnded();
    selection->AddSelection(square.p, SELECTION_ID(-1));
    runEventLoopOnce();
    ASSERT_TRUE(panel->propertyGroups().contains("Line Style"));
    ASSERT_TRUE(panel->propertyGroups().contains("Object Animation"));
    const QString chosen = panel->selectedPropertyGroup();
    {
        SCOPED_TRACE(chosen.toStdString() + " shown by the selection");
        EXPECT_EQ("", cut(chosen));
    }
    // Noted now because stopsOfEachGroup() drags the dock and would lose the width the selection
    // gave it.
    const int chosenWidth = dockWidth();

    std::map<QString, int> squareStops;
    {
        SCOPED_TRACE("a square selected");
        squareStops = stopsOfEachGroup();
    }
    // A precondition for the next check: if the text's group were not the narrower one, the dock
    // would already be wide enough and nothing would have to widen.
    EXPECT_LT(textStop, squareStops[chosen]) << "the text's group is the narrower";
    EXPECT_GE(chosenWidth, squareStops[chosen]) << "the selection widened the dock to its group's stop";

    // From the narrowest group's stop, each other group shown widens the
    // dock to its own stop.
    for (const auto& group : squareStops) {
        SCOPED_TRACE(group.first.toStdString() + " shown after the narrowest group");
        // The dock goes back to the smallest stop before each group. If that is 200 and the
        // group's own is 260, showing the group must take the dock from 200 to at least 260
        // without a drag.
        show(narrowestOf(squareStops));
        toNarrowest();
        show(group.first);
        EXPECT_GE(dockWidth(), group.second);
        EXPECT_EQ("", cut(group.first));
    }

    // The selection gone, the page's own groups, each whole at its stop.
    selection->UnselectAll(true);
    runEventLoopOnce();
    // Confirms that the square's groups are gone, so the last pass measures the page's own groups.
    ASSERT_FALSE(panel->propertyGroups().contains("Line Style"));
    SCOPED_TRACE("nothing selected");
    // The returned stops are not needed; the checks made inside for each group are the point of
    // the call.
    stopsOfEachGroup();
}
