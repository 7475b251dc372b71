// The page-group window: coordinates, mouse and drag starts, the title
// editor, the document's events, the timers, the menus and their commands.
#include "PageGroupViewTestSupport.h"
#include "PageSorterTestSupport.h"

#include "INotePageController.h"
#include "OVGroupView.h"
#include "PageGroupWnd.h"
#include "QMimeDataUtils.h"
#include "UncopyableFileTestSupport.h"
#include "UnixWinEmul.h"

#include <QAction>
#include <QApplication>
#include <QDrag>
#include <QLineEdit>
#include <QMenu>
#include <QMessageBox>
#include <QTemporaryDir>
#include <QUrl>
#include <QCoreApplication>
#include <QMimeData>
#include <QMouseEvent>
#include <QScrollBar>
#include <QTest>
#include <QTimer>

#include <functional>
#include <map>

namespace {

// What a menu offered, copied so that a test can still read it once the menu is gone. The texts
// keep the menu's order without separators. The maps go by text, so two entries with the same text
// would share one place.
struct MenuSnapshot {
    std::vector<std::string> texts;
    std::map<std::string, bool> enabled;
    std::map<std::string, bool> checked;
};

// Adds a real window to the base fixture's document. That window has a view of its own, apart from
// the inherited one, so tests reach it through wview() and read its items from there.
class PageGroupWndTest : public PageGroupViewTest
{
protected:
    void SetUp() override
    {
        // Comes first because it makes the document that is handed to the window below.
        PageGroupViewTest::SetUp();
        window.reset(new CPageGroupWnd(nullptr));
        window->resize(320, 240);
        window->show();
        window->currentDocumentChanged(document);
        // The runners are static and stand in for running a real drag or menu, which would wait
        // for the user. They catch this fixture, so TearDown() has to take them out again.
        CPageGroupWnd::setDragRunner([this](QDrag*) { ++drags; });
        CPageGroupWnd::setMenuRunner([this](QMenu* menu, const QPoint&) {
            menus.push_back(MenuSnapshot());
            for (QAction* action : menu->actions()) {
                if (action->isSeparator())
                    continue;
                const std::string text = action->text().toStdString();
                menus.back().texts.push_back(text);
                menus.back().enabled[text] = action->isEnabled();
                menus.back().checked[text] = action->isChecked();
            }
            // Runs after the snapshot is taken, so the recorded checked and enabled states are
            // those from before an entry was triggered.
            if (onMenu)
                onMenu(menu);
        });
    }

    void TearDown() override
    {
        // Empty runners replace the ones that hold this fixture, which is about to go.
        CPageGroupWnd::setDragRunner(CPageGroupWnd::DragRunner());
        CPageGroupWnd::setMenuRunner(CPageGroupWnd::MenuRunner());
        // The window listens to the document, so it goes before the base fixture is taken down.
        // For tests that have already destroyed it, this does nothing.
        window.reset();
        PageGroupViewTest::TearDown();
    }

    CPageGroupView* wview() { return window->view(); }
    // The i-th page item of the window's own view, in content coordinates.
    PointF wthumb(unsigned i)
    {
        const RectF& r = wview()->PageItems()[i]->thumbnail;
        // The middle of a thumbnail that is 88 wide and 68 high.
        return PointF(r.X + 44, r.Y + 34);
    }
    QPoint onScreen(const PointF& p) { return window->unScrolledPoint(p); }
    // button is the one that changed and held are those still down, so a move passes NoButton and
    // tells a drag by held alone. The event is handled before the call returns.
    void mouse(QEvent::Type type, const QPoint& at, Qt::MouseButton button, Qt::MouseButtons held)
    {
        QMouseEvent event(type, at, window->viewport()->mapToGlobal(at), button, held, Qt::NoModifier);
        QApplication::sendEvent(window->viewport(), &event);
    }
    // Straight to the window.
    void key(Qt::Key k, Qt::KeyboardModifiers modifiers)
    {
        QKeyEvent event(QEvent::KeyPress, k, modifiers);
        QApplication::sendEvent(window.get(), &event);
        // A key press sets the application's modifier state, which other
        // tests read: a plain press elsewhere lets Ctrl go.
        QWidget elsewhere;
        QKeyEvent plain(QEvent::KeyPress, Qt::Key_Shift, Qt::NoModifier);
        QApplication::sendEvent(&elsewhere, &plain);
    }
    void selectInWindow(std::initializer_list<unsigned> items)
    {
        // Starts from an empty selection and adds the items in the order given.
        wview()->DeSelectAll();
        for (unsigned i : items)
            wview()->SelectPage(wview()->PageItems()[i]);
    }
    void trigger(const char* text)
    {
        // Stays in place for later menus too, until it is replaced. It keeps the pointer and not a
        // copy, so pass a literal. If no entry has the text nothing happens, so tests must check
        // the effect.
        onMenu = [text](QMenu* menu) {
            for (QAction* action : menu->actions())
                if (action->text() == QLatin1String(text))
                    action->trigger();
        };
    }

    std::unique_ptr<CPageGroupWnd> window;
    int drags = 0;
    std::vector<MenuSnapshot> menus;
    std::function<void(QMenu*)> onMenu;
};

TEST_F(PageGroupWndTest, ConversionsFollowTheScrollPosition)
{
    // The range comes first, because a scroll bar cuts its value to the range it has.
    window->verticalScrollBar()->setRange(0, 1000);
    window->verticalScrollBar()->setValue(100);
    // Scrolled by 100, the area covers pixels 10 to 29 across and 50 to 69 down. A margin of 3 on
    // each side makes that 7 to 32 and 47 to 72, as a QRect made from two points includes both
    // corners.
    const QRect repaint = window->invalidatedRect(RectF(10, 150, 20, 20));
    EXPECT_EQ(QRect(QPoint(7, 47), QPoint(32, 72)), repaint);
    // Fractions are cut, not rounded: 125.9 - 100 = 25.9 becomes 25, and 12.7 becomes 12.
    EXPECT_EQ(QPoint(12, 25), window->unScrolledPoint(PointF(12.7f, 125.9f)));
    // The way back adds the scroll position: 30 + 100 = 130.
    EXPECT_FLOAT_EQ(130.f, window->offsetPoint(QPoint(5, 30)).Y);
    // The same area as above without the repaint margin: 20 pixels from 10 to 29.
    EXPECT_EQ(QRect(QPoint(10, 50), QPoint(29, 69)), window->unScrolledRect(RectF(10, 150, 20, 20)));
    EXPECT_FLOAT_EQ(100.f, window->VisibleDisplayArea().Y);
}

TEST_F(PageGroupWndTest, OnlyALeftButtonMovePastTheDragDistanceStartsOneDrag)
{
    const QPoint press = onScreen(wthumb(1));
    // Taken from the application, since it is a setting. If it is 10, the moves below go 9 (too
    // short), 50 with no button held, and then 14, which starts the drag. The two moves after it
    // must not start another.
    const int distance = QApplication::startDragDistance();
    mouse(QEvent::MouseButtonPress, press, Qt::LeftButton, Qt::LeftButton);
    mouse(QEvent::MouseMove, press + QPoint(distance - 1, 0), Qt::NoButton, Qt::LeftButton);
    EXPECT_EQ(0, drags);
    mouse(QEvent::MouseMove, press + QPoint(distance + 40, 0), Qt::NoButton, Qt::NoButton);
    EXPECT_EQ(0, drags);
    mouse(QEvent::MouseMove, press + QPoint(distance + 4, 0), Qt::NoButton, Qt::LeftButton);
    mouse(QEvent::MouseMove, press + QPoint(distance + 30, 0), Qt::NoButton, Qt::LeftButton);
    mouse(QEvent::MouseMove, press + QPoint(distance + 60, 0), Qt::NoButton, Qt::LeftButton);
    EXPECT_EQ(1, drags);
    // The drag runner returns at once and ends nothing, so the release is sent by hand.
    mouse(QEvent::MouseButtonRelease, press, Qt::LeftButton, Qt::NoButton);
    // A new press may start a new drag.
    mouse(QEvent::MouseButtonPress, press, Qt::LeftButton, Qt::LeftButton);
    mouse(QEvent::MouseMove, press + QPoint(distance + 4, 0), Qt::NoButton, Qt::LeftButton);
    EXPECT_EQ(2, drags);
}

TEST_F(PageGroupWndTest, ReturnInTheEditorRenamesOnceAndAnEmptyGroupTitleBecomesABlank)
{
    wview()->EditGroupTitle(groupA);
    ASSERT_TRUE(window->titleEditor()->isVisible());
    EXPECT_EQ(QString("A"), window->titleEditor()->text());
    window->titleEditor()->setText("Fractions");
    // Counted after the editor is open, so the difference is the renaming alone. Hiding the editor
    // on Return can also take its focus away, and a second renaming from that would show up as two
    // steps.
    const unsigned undos = undo()->GetUndoCount();
    QTest::keyClick(window->titleEditor(), Qt::Key_Return);
    EXPECT_FALSE(window->titleEditor()->isVisible());
    EXPECT_EQ(QString("Fractions"),
              ConvertUtils::ConvertCAtlStringToQString(document->GetGroupListModel()->GetGroup(groupA)->GetTitle()));
    EXPECT_EQ(undos + 1, undo()->GetUndoCount());
    EXPECT_EQ(tagUNDOREDOTYPE(86), undo()->GetUndoType());

    wview()->EditGroupTitle(groupA);
    window->titleEditor()->clear();
    // The keypad's Enter works like Return. A cleared title is stored as one blank, not as an
    // empty string.
    QTest::keyClick(window->titleEditor(), Qt::Key_Enter);
    EXPECT_EQ(QString(" "),
              ConvertUtils::ConvertCAtlStringToQString(document->GetGroupListModel()->GetGroup(groupA)->GetTitle()));
}

TEST_F(PageGroupWndTest, EscapeAndAnUnchangedNameLeaveNoUndoStep)
{
    // Covers both ways out below: Return on the same text and Escape after a change must together
    // leave the count as it is.
    const unsigned undos = undo()->GetUndoCount();
    wview()->EditPageTitle(pageAt(2));
    EXPECT_EQ(QString("a2"), window->titleEditor()->text());
    QTest::keyClick(window->titleEditor(), Qt::Key_Return);
    wview()->EditPageTitle(pageAt(2));
    window->titleEditor()->setText("changed");
    QTest::keyClick(window->titleEditor(), Qt::Key_Escape);
    EXPECT_FALSE(window->titleEditor()->isVisible());
    EXPECT_EQ("a2", nameOf(pageAt(2)));
    EXPECT_EQ(undos, undo()->GetUndoCount());

    wview()->EditPageTitle(pageAt(2));
    window->titleEditor()->setText("renamed");
    // The Down key also takes over the new name, as Return does.
    QTest::keyClick(window->titleEditor(), Qt::Key_Down);
    EXPECT_EQ("renamed", nameOf(pageAt(2)));
    EXPECT_EQ(tagUNDOREDOTYPE(37), undo()->GetUndoType());
}

// In an active window the editor really has the focus, and hiding it on
// Escape takes the focus away: that focus change must not rename.
TEST_F(PageGroupWndTest, EscapeInAnActiveWindowKeepsTheOldNameAndTitle)
{
    window->activateWindow();
    QApplication::setActiveWindow(window.get());
    // Without an active window the editor would not get the focus, and the checks below would say
    // nothing about losing it.
    ASSERT_TRUE(QTest::qWaitForWindowActive(window.get()));
    const unsigned undos = undo()->GetUndoCount();

    wview()->EditPageTitle(pageAt(2));
    ASSERT_TRUE(window->titleEditor()->hasFocus());
    window->titleEditor()->selectAll();
    QTest::keyClicks(window->titleEditor(), "typed");
    ASSERT_EQ(QString("typed"), window->titleEditor()->text());
    QTest::keyClick(window->titleEditor(), Qt::Key_Escape);
    EXPECT_FALSE(window->titleEditor()->isVisible());
    // The focus goes back to the window, so its keys work again after the editor closes.
    EXPECT_TRUE(window->hasFocus());
    EXPECT_EQ("a2", nameOf(pageAt(2)));
    EXPECT_EQ(undos, undo()->GetUndoCount());

    wview()->EditGroupTitle(groupA);
    ASSERT_TRUE(window->titleEditor()->hasFocus());
    QTest::keyClicks(window->titleEditor(), "Typed");
    QTest::keyClick(window->titleEditor(), Qt::Key_Escape);
    EXPECT_EQ(QString("A"),
              ConvertUtils::ConvertCAtlStringToQString(document->GetGroupListModel()->GetGroup(groupA)->GetTitle()));
    EXPECT_EQ(undos, undo()->GetUndoCount());

    // The focus leaving an open editor still renames, once.
    wview()->EditPageTitle(pageAt(2));
    // The name ends up as just "moved", so what is typed replaces the old name when the editor has
    // just been opened.
    QTest::keyClicks(window->titleEditor(), "moved");
    window->setFocus(Qt::OtherFocusReason);
    EXPECT_FALSE(window->titleEditor()->isVisible());
    EXPECT_EQ("moved", nameOf(pageAt(2)));
    // Counted from the start of the test, so it also shows that neither Escape added a step.
    EXPECT_EQ(undos + 1, undo()->GetUndoCount());
}

// Each event rebuilds the view, which drops its selection; once the window
// has moved on to another document, the old one's events reach nothing.
TEST_F(PageGroupWndTest, EveryPageAndGroupEventRefreshesUntilTheDocumentChanges)
{
    // The old document's notifier. The events are fired straight from it without changing the
    // document, so the pages and groups they name still exist and an empty record list is enough.
    CFoliosetNotifier* n = document->GetNotifier();
    const CAtlArray<boost::shared_ptr<MoveMultiplePageRecord>> moves;
    const CAtlArray<boost::shared_ptr<PageDeleteRecord>> deletions;
    const std::vector<std::pair<const char*, std::function<void()>>> events = {
        {"page deleted", [&] { n->PageDeleted(groupA, pageAt(0), 0u); }},
        {"page renamed", [&] { n->PageRenamed(pageAt(0), CAtlString(), CAtlString()); }},
        {"page added", [&] { n->PageAdded(pageAt(0), 0u); }},
        {"pages reordered", [&] { n->PagesReordered(pageAt(0), groupA, 0u, groupA, 1u); }},
        {"group added", [&] { n->PageGroupAdded(groupA, 0); }},
        {"group deleted", [&] { n->PageGroupDeleted(groupA, 0); }},
        {"group reordered", [&] { n->PageGroupReordered(groupA, 0, 1); }},
        {"pages moved", [&] { n->MultiplePagesMoved(moves); }},
        {"pages deleted", [&] { n->MultiplePagesDeleted(deletions); }},
        {"group renamed", [&] { n->GroupRenamed(groupA, CAtlString(), CAtlString()); }},
    };
    for (const auto& event : events) {
        // Selected anew in each round, because the event before it dropped the selection. Having
        // none left afterwards is the sign that the view was rebuilt.
        selectInWindow({1});
        event.second();
        EXPECT_EQ(0u, wview()->NumberOfSelectedPages()) << event.first;
    }

    // Needs two pages, since the second loop selects item 1 in the new document's view.
    IFoliosetDocumentPtr other = NewDocument(2);
    window->currentDocumentChanged(other);
    EXPECT_TRUE(window->isListening());
    for (const auto& event : events) {
        selectInWindow({1});
        event.second();
        // The selection surviving the old document's event shows that no rebuild took place.
        EXPECT_EQ(1u, wview()->NumberOfSelectedPages()) << event.first;
    }
    window->unRegisterListeners();
    // A second call must be harmless, as must destroying the window once its listeners are gone.
    window->unRegisterListeners();
    EXPECT_FALSE(window->isListening());
    window.reset();
}

TEST_F(PageGroupWndTest, ADestroyedWindowLeavesNoListenerBehind)
{
    // Destroys the window while the document lives on, so the changes below send their events with
    // the window gone.
    window.reset();
    // Rebuilds would reach a window that is gone.
    document->GetPageListController()->AddPageWithGroup(groupB, 0, false);
    document->GetGroupListController()->SetGroupTitle(CAtlString(L"gone"), groupB);
    // The default group ID counts the pages of both groups: the seven at the start and the one
    // just added.
    EXPECT_EQ(8u, CGroupHelper::GetNumberOfPages(document.get(), tagGROUPID()));
}

TEST_F(PageGroupWndTest, TheAutoScrollTimerStopsOnRequest)
{
    window->StartAutoScrollTimer();
    EXPECT_TRUE(window->autoScrollTimer()->isActive());
    // In milliseconds, so about ten ticks a second while the timer runs.
    EXPECT_EQ(100, window->autoScrollTimer()->interval());
    window->StopAutoScrollTimer();
    EXPECT_FALSE(window->autoScrollTimer()->isActive());
}

TEST_F(PageGroupWndTest, CtrlLClearsTheCurrentPageAsOneStep)
{
    // The page needs ink first, or the check after the key press would pass even if nothing had
    // been cleared.
    PlaceOnPage(document.get(), pageAt(0), MakeInkStroke());
    ASSERT_FALSE(wview()->IsPageEmpty(pageAt(0)));
    key(Qt::Key_L, Qt::ControlModifier);
    EXPECT_TRUE(wview()->IsPageEmpty(pageAt(0)));
    EXPECT_EQ(tagUNDOREDOTYPE(14), undo()->GetUndoType());
}

TEST_F(PageGroupWndTest, GroupMenuDisablesWhatCannotHappen)
{
    struct Case {
        int groups;
        unsigned index;
        bool canDelete, canUp, canDown;
    };
    // Deleting needs a second group, the first group cannot go up and the last cannot go down, so
    // a lone group can only be renamed. That case comes last because it gives the window another
    // document for the rest of the test.
    for (const Case& c : {Case{2, 0, true, false, true}, Case{2, 1, true, true, false}, Case{1, 0, false, false, false}}) {
        if (c.groups == 1) {
            window->currentDocumentChanged(NewDocument(1));
        }
        // Asked from the window, as the fixture's document is no longer the one shown in the last
        // case.
        IFoliosetDocumentPtr doc = window->document();
        const tagGROUPID group = doc->GetGroupListModel()->GetGroupFromIndex(c.index);
        menus.clear();
        window->InvokeGroupRightClickMenu(PointF(10, 10), group);
        ASSERT_EQ(1u, menus.size());
        const MenuSnapshot& m = menus[0];
        EXPECT_EQ((std::vector<std::string>{"Delete Group", "Move Up", "Move Down", "Rename Group"}), m.texts);
        EXPECT_EQ(c.canDelete, m.enabled.at("Delete Group")) << c.groups << " " << c.index;
        EXPECT_EQ(c.canUp, m.enabled.at("Move Up")) << c.groups << " " << c.index;
        EXPECT_EQ(c.canDown, m.enabled.at("Move Down")) << c.groups << " " << c.index;
        EXPECT_TRUE(m.enabled.at("Rename Group"));
    }
}

TEST_F(PageGroupWndTest, GroupMenuMovesTheGroupItWasOpenedOn)
{
    // Set before the menu is opened, because the entry is triggered while
    // InvokeGroupRightClickMenu is still running.
    trigger("Move Down");
    window->InvokeGroupRightClickMenu(PointF(10, 10), groupA);
    EXPECT_EQ(groupB, document->GetGroupListModel()->GetGroupFromIndex(0));
    EXPECT_EQ(2u, wview()->Groups().GetCount());
    // The window's view must show the new order as well, which it does only if the move's event
    // rebuilt it.
    EXPECT_EQ(groupB, wview()->Groups()[0]->group);
}

TEST_F(PageGroupWndTest, PageMenuFollowsTheSelection)
{
    // Pages 1 and 2 get ink and page 3 stays empty. The three menus recorded below are thus for
    // two pages, one empty page and one inked page, in that order.
    PlaceOnPage(document.get(), pageAt(1), MakeInkStroke());
    PlaceOnPage(document.get(), pageAt(2), MakeInkStroke());
    selectInWindow({1, 2});
    window->InvokePageRightClickMenu(PointF(10, 10), pageAt(1));
    selectInWindow({3});
    window->InvokePageRightClickMenu(PointF(10, 10), pageAt(3));
    selectInWindow({1});
    window->InvokePageRightClickMenu(PointF(10, 10), pageAt(1));
    ASSERT_EQ(3u, menus.size());
    EXPECT_EQ((std::vector<std::string>{"Delete Page", "Clear Page", "Clear Ink from Page", "Insert Blank Page",
                                        "Clone Page", "Rename Page", "Create New Group", "Screen Shade",
                                        "Add Page to Gallery"}),
              menus[0].texts);
    struct Row {
        const char* text;
        bool twoSelected, oneEmpty, oneInked;
    };
    // Cloning and the gallery need a single page with ink: false for two pages, false for page 3,
    // true for page 1. Renaming and inserting need a single page, empty or not. A new group needs
    // more than one page, while deleting and clearing are offered in all three cases, even for the
    // empty page.
    for (const Row& r : {Row{"Clone Page", false, false, true}, Row{"Add Page to Gallery", false, false, true},
                         Row{"Rename Page", false, true, true}, Row{"Insert Blank Page", false, true, true},
                         Row{"Create New Group", true, false, false}, Row{"Delete Page", true, true, true},
                         Row{"Clear Page", true, true, true}, Row{"Clear Ink from Page", true, true, true}}) {
        EXPECT_EQ(r.twoSelected, menus[0].enabled.at(r.text)) << r.text;
        EXPECT_EQ(r.oneEmpty, menus[1].enabled.at(r.text)) << r.text;
        EXPECT_EQ(r.oneInked, menus[2].enabled.at(r.text)) << r.text;
    }
}

TEST_F(PageGroupWndTest, CloneAndInsertNeedExactlyOnePage)
{
    PlaceOnPage(document.get(), pageAt(1), MakeInkStroke());
    selectInWindow({0, 1});
    // With two pages selected both shortcuts must leave the group as it was.
    key(Qt::Key_D, Qt::ControlModifier);
    key(Qt::Key_M, Qt::ControlModifier);
    EXPECT_EQ("a0 a1 a2 a3 a4", order(groupA));

    selectInWindow({1});
    key(Qt::Key_D, Qt::ControlModifier);
    EXPECT_EQ(6u, CGroupHelper::GetNumberOfPages(document.get(), groupA));
    EXPECT_EQ(tagUNDOREDOTYPE(22), undo()->GetUndoType());
    // The clone carries the page's ink.
    EXPECT_FALSE(wview()->IsPageEmpty(CGroupHelper::GetIDFromIndex(document.get(), groupA, 1)));
    // The ink was on index 1 alone, and index 2 held the blank a2. Ink at both places shows that
    // the clone stands right after its page.
    EXPECT_FALSE(wview()->IsPageEmpty(CGroupHelper::GetIDFromIndex(document.get(), groupA, 2)));
}

TEST_F(PageGroupWndTest, InsertOnTheLastPageOfAGroupAddsAtThatGroupsEnd)
{
    selectInWindow({4});
    // Opened once with no entry chosen, which must add nothing. The call after trigger() does the
    // inserting.
    window->InvokePageRightClickMenu(PointF(10, 10), pageAt(4));
    trigger("Insert Blank Page");
    window->InvokePageRightClickMenu(PointF(10, 10), pageAt(4));
    EXPECT_EQ(6u, CGroupHelper::GetNumberOfPages(document.get(), groupA));
    EXPECT_EQ(2u, CGroupHelper::GetNumberOfPages(document.get(), groupB));
    // The five old names with their four blanks make 14 characters. The new page comes after them,
    // and its name is left open. Group B keeping two pages shows that the new page did not land at
    // B's start.
    EXPECT_EQ("a0 a1 a2 a3 a4", order(groupA).substr(0, 14));
    EXPECT_EQ(tagUNDOREDOTYPE(48), undo()->GetUndoType());
}

TEST_F(PageGroupWndTest, ScreenShadeShowsAndHidesOnTheCurrentPage)
{
    const PAGE_ID page = document->GetDocUIState()->GetCurrentPage();
    boost::shared_ptr<INotePageModel> model = document->GetPageListModel()->GetPageModel(page);
    // Stays set for both menus below, so the first one shows the shade and the second one hides
    // it.
    trigger("Screen Shade");
    window->InvokePageRightClickMenu(PointF(10, 10), page);
    CRect shade;
    EXPECT_NE(0u, model->GetScreenCurtain(shade));
    // The shade starts at full size: 800 wide and as high as the page.
    EXPECT_EQ(CRect(0, 0, 800, model->GetPageHeight()), shade);
    EXPECT_EQ(tagUNDOREDOTYPE(59), undo()->GetUndoType());
    window->InvokePageRightClickMenu(PointF(10, 10), page);
    // The snapshot is taken before the entry is triggered, so it still shows the shade as on,
    // while the model on the next line already has it off.
    EXPECT_TRUE(menus.back().checked.at("Screen Shade"));
    EXPECT_EQ(0u, model->GetScreenCurtain(shade));
    EXPECT_EQ(tagUNDOREDOTYPE(60), undo()->GetUndoType());
}

TEST_F(PageGroupWndTest, APageDroppedFromOutsideJoinsTheGroupUnderTheDropAsOneStep)
{
    IFoliosetDocumentPtr other = NewDocument(1);
    const PAGE_ID outside = other->GetPageListModel()->GetIDFromIndex(0);
    // A name that no page of the target document has, so the page can be found after the drop.
    EXPECT_EQ(other->GetPageListController()->GetPageController(outside)->SetPageName(CAtlString(L"visitor")), S_OK);
    QMimeData data;
    MimeUtils::fillMimeDataWithPageModelData(&data, other->GetPageListModel()->GetPageModel(outside));
    std::vector<int> started;
    // Collects the command types in the order they are announced. The listener holds a reference
    // to started, so it is removed before the list goes away.
    const int watch = document->GetNotifier()->CommandStarting.addEventListener(
        [&](tagUNDOREDOTYPE type) { started.push_back(int(type)); }, ListenerPriority::Normal);
    const unsigned undos = undo()->GetUndoCount();
    // The middle of b1, so the drop belongs to group B, and A must keep its five pages.
    const QPoint at = onScreen(wthumb(6));
    // A drop reaches only the widget that took the drag's entry.
    QDragEnterEvent enter(at, Qt::CopyAction, &data, Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(window->viewport(), &enter);
    ASSERT_TRUE(enter.isAccepted());
    QDropEvent drop(at, Qt::CopyAction, &data, Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(window->viewport(), &drop);
    document->GetNotifier()->CommandStarting.removeEventListener(watch);
    EXPECT_EQ(3u, CGroupHelper::GetNumberOfPages(document.get(), groupB));
    EXPECT_NE(std::string::npos, order(groupB).find("visitor"));
    EXPECT_EQ(5u, CGroupHelper::GetNumberOfPages(document.get(), groupA));
    EXPECT_EQ(undos + 1, undo()->GetUndoCount());
    // front() on an empty list is undefined, so the test stops here if no command was announced.
    // Just the first type is checked, so further commands may follow it.
    ASSERT_FALSE(started.empty());
    EXPECT_EQ(32, started.front());
}

// Two lessons dropped on a group, one unreadable: the other's page comes
// in, and the one left out is named.
TEST_F(PageGroupWndTest, AFileThatCannotBeCopiedIsNamedAndTheOthersComeIn)
{
    QTemporaryDir folder;
    const QString good = folder.path() + "/good.folioset", bad = folder.path() + "/bad.folioset";
    IFoliosetDocumentPtr lesson = NewDocument(1);
    // Saved as a real file, because the drop passes on paths and not a document in memory.
    ASSERT_EQ(S_OK, lesson->SaveToFoliosetFile(COrvelFilePath(CAtlString(good)), nullptr, true, false));
    ASSERT_TRUE(MakeUncopyableFile(bad));
    QStringList shown;
    // Catches the message boxes and keeps their texts, so the test can tell when one came and what
    // it said.
    SetAfxMessageBoxHook([&shown](QMessageBox& box) { shown << box.text(); });
    const unsigned before = document->GetPageListModel()->GetNumberOfPages();
    QMimeData data;
    data.setUrls({QUrl::fromLocalFile(good), QUrl::fromLocalFile(bad)});
    const QPoint at = onScreen(wthumb(6));
    QDragEnterEvent enter(at, Qt::CopyAction, &data, Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(window->viewport(), &enter);
    QDropEvent drop(at, Qt::CopyAction, &data, Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(window->viewport(), &drop);
    EXPECT_TRUE(shown.isEmpty()) << "told once the drop has ended";
    // The message waits in the event queue until the drop has returned. Running the queue here
    // brings it out.
    QCoreApplication::processEvents();
    // The hook refers to the local list shown, so it is taken out before the ASSERT below, which
    // could leave the test early.
    SetAfxMessageBoxHook(AfxMessageBoxHook());
    EXPECT_EQ(before + 1, document->GetPageListModel()->GetNumberOfPages()) << "the lesson that copied is in";
    ASSERT_EQ(1, shown.size());
    // The message ends with the bare file name, without the folder.
    EXPECT_TRUE(shown[0].endsWith(QStringLiteral(": bad.folioset."))) << shown[0].toStdString();
}

TEST_F(PageGroupWndTest, TheMainWindowsGroupViewHostsTheWindow)
{
    // Has a group window of its own, apart from the fixture's, and both then show the same
    // document.
    OVGroupView panel(nullptr);
    int closes = 0;
    QObject::connect(&panel, &OVGroupView::closeView, [&] { ++closes; });
    panel.onDocumentChanged(document);
    ASSERT_TRUE(panel.groupWindow()->view());
    EXPECT_EQ(document, panel.groupWindow()->document());
    // The request to close goes from the group window out through the panel's closeView signal,
    // and must arrive once.
    panel.groupWindow()->NotifyCloseView();
    EXPECT_EQ(1, closes);
}

} // namespace
