// The page-group editor panel: its form, adding a group as one undo step,
// following the document while hidden, and the ways back to the whiteboard.
#include "PageGroupViewTestSupport.h"

#include "IPageListController.h"
#include "MainWindow.h"
#include "OVGroupView.h"
#include "PageGroupWnd.h"

#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QScrollBar>
#include <QStackedWidget>
#include <QToolButton>

#include <memory>

namespace {

// Adds a hidden panel of 320 by 240 to the base fixture's document. The panel starts without a
// document: a test has to pass one to onDocumentChanged before Add Group has any effect.
class OVGroupViewTest : public PageGroupViewTest
{
protected:
    void SetUp() override
    {
        PageGroupViewTest::SetUp();
        panel.reset(new OVGroupView(nullptr));
        panel->resize(320, 240);
    }
    void TearDown() override
    {
        // The panel may still be following the document, so it goes before the base class takes
        // its state down.
        panel.reset();
        PageGroupViewTest::TearDown();
    }

    // Counts in the fixture's document, whichever document the panel is showing.
    unsigned groupCount() { return document->GetGroupListModel()->GetGroupCount(); }
    // A new group is appended, so the last index finds it. The count is unsigned and must not be 0
    // here.
    tagGROUPID lastGroup() { return document->GetGroupListModel()->GetGroupFromIndex(groupCount() - 1); }
    QString titleOf(const tagGROUPID& group)
    {
        return ConvertUtils::ConvertCAtlStringToQString(document->GetGroupListModel()->GetGroup(group)->GetTitle());
    }
    void pressAddGroup() { panel->form().AddGroupButton->click(); }

    std::unique_ptr<OVGroupView> panel;
};

TEST_F(OVGroupViewTest, TheFormHoldsTheButtonsTheHintAndTheWindow)
{
    const Ui_GroupView& ui = panel->form();
    EXPECT_EQ(QStringLiteral("GroupView"), panel->objectName());
    EXPECT_EQ(QStringLiteral("Add Group"), ui.AddGroupButton->text());
    EXPECT_EQ(QStringLiteral("Hint: Edit your groups by using drag and drop"), ui.label->text());
    EXPECT_EQ(Qt::AlignCenter, ui.label->alignment() & Qt::AlignCenter);
    EXPECT_TRUE(ui.CloseToolButton->autoRaise());
    EXPECT_EQ(QSize(24, 24), ui.CloseToolButton->iconSize());
    EXPECT_FALSE(ui.CloseToolButton->icon().isNull());
    EXPECT_EQ(ui.PageGroupWnd, panel->findChild<CPageGroupWnd*>(QStringLiteral("PageGroupWnd")));
    EXPECT_EQ(ui.PageGroupWnd, panel->groupWindow());
}

TEST_F(OVGroupViewTest, AddGroupTwiceGivesTwoUntitledGroupsEachOneUndoStep)
{
    panel->onDocumentChanged(document);
    std::vector<int> started;
    // Records the type of each command as it starts. The listener refers to a local vector, so it
    // is removed before the test ends.
    const int watch = document->GetNotifier()->CommandStarting.addEventListener(
        [&](tagUNDOREDOTYPE type) { started.push_back(int(type)); }, ListenerPriority::Normal);
    const unsigned groups = groupCount();
    // An empty group id asks for the pages of the whole document.
    const unsigned pages = CGroupHelper::GetNumberOfPages(document.get(), tagGROUPID());
    const unsigned undos = undo()->GetUndoCount();

    pressAddGroup();
    // Taken before the second press, after which the last index belongs to another group.
    const tagGROUPID first = lastGroup();
    pressAddGroup();
    const tagGROUPID second = lastGroup();
    document->GetNotifier()->CommandStarting.removeEventListener(watch);

    ASSERT_EQ(groups + 2, groupCount());
    EXPECT_NE(first, second);
    for (const tagGROUPID& group : {first, second}) {
        EXPECT_EQ(QStringLiteral("Untitled"), titleOf(group));
        EXPECT_EQ(1u, CGroupHelper::GetNumberOfPages(document.get(), group));
    }
    EXPECT_EQ(pages + 2, CGroupHelper::GetNumberOfPages(document.get(), tagGROUPID()));
    // Each press starts a single command, although it adds both a group and a page. That is why
    // the undo count grows by two and not by four.
    EXPECT_EQ((std::vector<int>{82, 82}), started);
    EXPECT_EQ(undos + 2, undo()->GetUndoCount());
    EXPECT_EQ(tagUNDOREDOTYPE(82), undo()->GetUndoType());

    // One undo takes back the group and its page together.
    undo()->Undo();
    EXPECT_EQ(groups + 1, groupCount());
    // The second group is gone and the first is last again, so the undo took back one press and no
    // more.
    EXPECT_EQ(first, lastGroup());
    EXPECT_EQ(pages + 1, CGroupHelper::GetNumberOfPages(document.get(), tagGROUPID()));
}

TEST_F(OVGroupViewTest, TheNewGroupIsScrolledToWithItsTitleOpenAndItsPageCurrent)
{
    // The panel is shown because the test checks that the title editor is visible, which it can't
    // be in a hidden window.
    panel->show();
    panel->onDocumentChanged(document);
    CPageGroupWnd* window = panel->groupWindow();
    ASSERT_EQ(0, window->verticalScrollBar()->value());

    pressAddGroup();
    const tagGROUPID group = lastGroup();
    const PAGE_ID page = CGroupHelper::GetIDFromIndex(document.get(), group, 0);
    EXPECT_EQ(page, document->GetDocUIState()->GetCurrentPage());
    // Below two groups of pages in a window 240 high: scrolled down to it.
    EXPECT_GT(window->verticalScrollBar()->value(), 0);
    ASSERT_TRUE(window->titleEditor());
    EXPECT_TRUE(window->titleEditor()->isVisible());
    EXPECT_EQ(QStringLiteral("Untitled"), window->titleEditor()->text());
    // The editor need not be wholly in view; some overlap with the viewport is enough.
    EXPECT_TRUE(window->viewport()->rect().intersects(window->titleEditor()->geometry()));
}

TEST_F(OVGroupViewTest, WithoutADocumentAddGroupDoesNothing)
{
    // onDocumentChanged has not been called, so the panel has no document. The count comes from
    // the fixture's own.
    const unsigned groups = groupCount();
    pressAddGroup();
    EXPECT_EQ(groups, groupCount());
    EXPECT_FALSE(panel->document());
}

TEST_F(OVGroupViewTest, ADocumentChangeWhileHiddenReachesTheWindowAtOnce)
{
    ASSERT_FALSE(panel->isVisible());
    panel->onDocumentChanged(document);
    EXPECT_EQ(document, panel->groupWindow()->document());
    IFoliosetDocumentPtr other = NewDocument(2);
    panel->onDocumentChanged(other);
    EXPECT_EQ(other, panel->document());
    EXPECT_EQ(other, panel->groupWindow()->document());
    ASSERT_TRUE(panel->groupWindow()->view());
    // Exactly the two pages of the new document: the items of the earlier one have been replaced,
    // not added to.
    EXPECT_EQ(2u, panel->groupWindow()->view()->PageItems().GetCount());

    // The new group goes into the document now shown.
    const unsigned groups = groupCount();
    pressAddGroup();
    // groupCount() still looks at the first document, which must not change. The other one goes
    // from one group to two.
    EXPECT_EQ(groups, groupCount());
    EXPECT_EQ(2u, other->GetGroupListModel()->GetGroupCount());
}

// Uses the panel that the main window itself holds, since the way back to the whiteboard is a
// switch of the window's central stack.
class GroupViewInMainWindowTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        AppTestEnvironment::resetForNewWindow();
        window.reset(new CMainWindow(nullptr, AppTestEnvironment::quietStartArguments()));
    }
    QWidget* current() { return window->centralStack()->currentWidget(); }

    std::unique_ptr<CMainWindow> window;
};

TEST_F(GroupViewInMainWindowTest, TheCloseButtonAndTheWindowsRequestReturnToTheWhiteboard)
{
    OVGroupView* panel = window->groupView();
    window->showEditGroupView();
    // The cast gives both sides of the comparison the same pointer type.
    ASSERT_EQ(static_cast<QWidget*>(panel), current());
    panel->form().CloseToolButton->click();
    EXPECT_EQ(static_cast<QWidget*>(window->whiteboardView()), current());

    window->showEditGroupView();
    ASSERT_EQ(static_cast<QWidget*>(panel), current());
    // The second way back: the group window asks to be closed, without the button. The panel was
    // shown again first because the button had already left it.
    panel->groupWindow()->NotifyCloseView();
    EXPECT_EQ(static_cast<QWidget*>(window->whiteboardView()), current());
}

} // namespace
