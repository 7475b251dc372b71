// What the page-group editor shows is what a save keeps: groups added,
// renamed and deleted and pages dragged between them through the editor's
// own widgets, then the lesson saved and opened again, group by group.
#include "PageGroupViewTestSupport.h"
#include "PageSorterTestSupport.h"

#include "FoliosetDocument.h"
#include "OVGroupView.h"
#include "PageGroupWnd.h"

#include <QAction>
#include <QApplication>
#include <QDrag>
#include <QLineEdit>
#include <QMenu>
#include <QMimeData>
#include <QMouseEvent>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTest>

#include <algorithm>
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <vector>

namespace {

// The groups as text: "[title: page page] [title: page]", each page by the
// label the test gave it.
typedef std::vector<std::string> GroupRow;

// The first entry of a row is its title, the second follows ": " and later ones a space, so
// {"Quiz", "new", "p2"} becomes "[Quiz: new p2]". A group without pages shows as "[Quiz]", and no
// groups at all give an empty string.
std::string Show(const std::vector<GroupRow>& groups)
{
    std::string out;
    for (const GroupRow& row : groups) {
        out += out.empty() ? "[" : " [";
        for (size_t i = 0; i < row.size(); ++i)
            out += (i == 0 ? "" : i == 1 ? ": " : " ") + row[i];
        out += "]";
    }
    return out;
}

// The steps and the readers of the result are public because the test's cases reach them through a
// PageGroupSaveTest&, which the class made by TEST_F could not use for protected members. Drags
// and menus run to their end inside the mouse events sent here, so dropPoint and menuChoice must
// be set before those events.
class PageGroupSaveTest : public ::testing::Test
{
public:
    // Four pages with ink, named p1 to p4, in one group "Lesson"; the
    // group editor showing them.
    void SetUp() override
    {
        AppTestEnvironment::clearSettings();
        RegisterBuiltInAnnotationKinds();
        ExternalDataFactory::InstallDocumentServices();
        // The test calls SetUp again for each case on the same fixture object, so labels and the
        // counter must start over, or a later case's first new page would not be called "new".
        labels.clear();
        added = 0;
        document = NewDocument(4);
        ASSERT_TRUE(document);
        document->GetGroupListController()->SetGroupTitle(CAtlString(L"Lesson"),
                                                          document->GetGroupListModel()->GetGroupFromIndex(0));
        for (unsigned i = 0; i < 4; ++i) {
            // Pages are looked up by their index over the whole document, which the default group
            // id stands for here.
            const PAGE_ID page = CGroupHelper::GetIDFromIndex(document.get(), tagGROUPID(), i);
            const std::string name = "p" + std::to_string(i + 1);
            // The page carries the same text as its name and as its label. The label is found by
            // page id and the name is read from the model, so labelOf can tell a wrong page from a
            // wrong name.
            EXPECT_EQ(document->GetPageListController()->GetPageController(page)->SetPageName(CAtlString(name.c_str())), S_OK);
            PlaceOnPage(document.get(), page, MakeInkStroke());
            labels[page.GetString()] = name;
        }
        panel.reset(new OVGroupView(nullptr));
        panel->resize(700, 900);
        panel->show();
        panel->onDocumentChanged(document);
        // The runners are static in CPageGroupWnd and these lambdas hold this, so TearDown has to
        // replace them before the fixture goes. The drag runner stands in for the drag loop and
        // makes the drop at once.
        CPageGroupWnd::setDragRunner([this](QDrag* drag) { dropAt(drag->mimeData()); });
        // Only an enabled action with exactly the wanted text is triggered. If the menu has none,
        // nothing is triggered, and the case fails later on the groups it shows.
        CPageGroupWnd::setMenuRunner([this](QMenu* menu, const QPoint&) {
            for (QAction* action : menu->actions())
                if (action->text() == QString::fromStdString(menuChoice) && action->isEnabled())
                    action->trigger();
        });
    }

    // Runs before each case as well as after the test, so it has to leave everything ready for
    // another SetUp. The panel goes before the document it shows.
    void TearDown() override
    {
        CPageGroupWnd::setDragRunner(CPageGroupWnd::DragRunner());
        CPageGroupWnd::setMenuRunner(CPageGroupWnd::MenuRunner());
        panel.reset();
        reopened.reset();
        document.reset();
        ExternalDataFactory::Set(boost::shared_ptr<IExternalDataFactory>());
    }

    // ---- What the teacher does ----------------------------------------

    // "Add Group", then the title typed into the editor it opens. Its new
    // page is labelled "new", then "new2" and so on.
    void addGroup(const std::string& title)
    {
        panel->form().AddGroupButton->click();
        ++added;
        // The label goes to whichever page is current after the click, so the click must already
        // have added the page and made it current. The count goes up first: the second group's
        // page gets "new2".
        labels[document->GetDocUIState()->GetCurrentPage().GetString()] =
            added == 1 ? "new" : "new" + std::to_string(added);
        typeTitle(title);
    }
    // A choice of the group's menu, opened with the right button on its
    // title bar.
    void groupMenu(const std::string& title, const std::string& choice)
    {
        // The group is found by its present title, so after renameGroup("Lesson", "Start") it
        // answers only to "Start". A failed ASSERT leaves just this helper; the caller's next step
        // still runs.
        boost::shared_ptr<GroupItem> bar = groupTitled(title);
        ASSERT_TRUE(bar) << title;
        const RectF& r = bar->titleBar;
        const QPoint at = onScreen(PointF(r.X + 30, r.Y + r.Height / 2));
        // The menu runner reads the choice while the two events below are being handled, so it is
        // set before them and cleared after, lest a later menu find it still set.
        menuChoice = choice;
        mouse(QEvent::MouseButtonPress, at, Qt::RightButton, Qt::RightButton);
        mouse(QEvent::MouseButtonRelease, at, Qt::RightButton, Qt::NoButton);
        menuChoice.clear();
    }
    void renameGroup(const std::string& title, const std::string& to)
    {
        // The menu action has already run when groupMenu returns, so the title editor should be
        // open for typeTitle, which checks that it is.
        groupMenu(title, "Rename Group");
        typeTitle(to);
    }
    // Drags a page onto another: its middle puts it before that page, its
    // right edge after it.
    void drag(const std::string& page, const std::string& onto, bool after)
    {
        boost::shared_ptr<PageItem> target = itemLabelled(onto);
        ASSERT_TRUE(target) << onto;
        const RectF& r = target->thumbnail;
        // The point is in the view's coordinates; dropAt turns it into the viewport's. For a
        // thumbnail at X 100 with width 88 it lies at 183 for after and at 144 otherwise.
        dropPoint = PointF(after ? r.X + r.Width - 5 : r.X + r.Width / 2, r.Y + r.Height / 2);
        dragFrom(page);
    }
    // Drags a page below the last row of a group: to its end.
    void dragToEnd(const std::string& page, const std::string& title)
    {
        boost::shared_ptr<GroupItem> bar = groupTitled(title);
        ASSERT_TRUE(bar) << title;
        // Starting from the title bar's lower edge gives a usable point even for a group that has
        // no page items.
        float bottom = bar->titleBar.Y + bar->titleBar.Height;
        for (size_t i = 0; i < view()->PageItems().GetCount(); ++i) {
            const PageItem& item = *view()->PageItems()[i];
            if (item.group == bar->group)
                bottom = std::max(bottom, item.ItemRect().Y + item.ItemRect().Height);
        }
        // Four units below the lowest item and near the viewport's right edge, the point lies on
        // no page of the group, which makes the drop mean the group's end.
        dropPoint = PointF(window()->viewport()->width() - 20.f, bottom + 4);
        dragFrom(page);
    }

    // ---- What the editor shows and the saved lesson holds -------------

    std::vector<GroupRow> shown()
    {
        // Order and grouping come from the view's own items and only titles and names from the
        // document. A view that missed a change therefore shows up as a difference from held().
        std::vector<GroupRow> out;
        for (size_t g = 0; g < view()->Groups().GetCount(); ++g) {
            const tagGROUPID id = view()->Groups()[g]->group;
            boost::shared_ptr<IGroupModel> model = document->GetGroupListModel()->GetGroup(id);
            // A group the view still lists though the document has dropped it appears as "(no
            // group)" instead of being skipped.
            GroupRow row{model ? Narrow(model->GetTitle()) : "(no group)"};
            for (size_t i = 0; i < view()->PageItems().GetCount(); ++i) {
                const PageItem& item = *view()->PageItems()[i];
                if (item.group == id)
                    row.push_back(labelOf(*document, item.page));
            }
            out.push_back(row);
        }
        return out;
    }
    // The groups of a document, and last the pages of its page list that
    // no group holds (a row titled "outside"; none when every page is in
    // a group).
    std::vector<GroupRow> held(IFoliosetDocument& lesson)
    {
        // Reads the models alone and no view, so it serves the edited document and the reopened
        // one alike.
        std::vector<GroupRow> out;
        boost::shared_ptr<IGroupListModel> groups = lesson.GetGroupListModel();
        CAtlArray<tagGROUPID> ids;
        groups->GetGroupIDs(ids);
        std::vector<std::wstring> inGroups;
        for (size_t g = 0; g < ids.GetCount(); ++g) {
            boost::shared_ptr<IGroupModel> group = groups->GetGroup(ids[g]);
            GroupRow row{Narrow(group->GetTitle())};
            CAtlArray<PAGE_ID> pages;
            group->GetPageIDs(pages);
            for (size_t i = 0; i < pages.GetCount(); ++i) {
                row.push_back(labelOf(lesson, pages[i]));
                inGroups.push_back(pages[i].GetString());
            }
            out.push_back(row);
        }
        CAtlArray<PAGE_ID> listed;
        lesson.GetPageListModel()->GetPageIDs(listed);
        // The row starts with its title, so a size above 1 means that at least one page is in no
        // group. Such a page adds "[outside: p2]" to the text and so breaks the match with what
        // the editor shows.
        GroupRow outside{"outside"};
        for (size_t i = 0; i < listed.GetCount(); ++i)
            if (std::find(inGroups.begin(), inGroups.end(), std::wstring(listed[i].GetString())) == inGroups.end())
                outside.push_back(labelOf(lesson, listed[i]));
        if (outside.size() > 1)
            out.push_back(outside);
        return out;
    }
    std::vector<GroupRow> savedAndReopened()
    {
        // The folder lives as long as the fixture, so each case saves to the same path.
        const CAtlString path((folder.path() + "/lesson.folioset").toStdWString().c_str());
        EXPECT_EQ(S_OK, document->SaveToFoliosetFile(COrvelFilePath(path), nullptr, true, false));
        // A new document is opened from the file, so what held() reads cannot come from the edited
        // one. It is kept in a member until TearDown.
        reopened = CreateFoliosetDocument(L"Untitled", nullptr, L" ", L"", L"", -1);
        EXPECT_EQ(S_OK, reopened->OpenFile(COrvelFilePath(path), nullptr, false));
        return held(*reopened);
    }

protected:
    CPageGroupWnd* window() { return panel->groupWindow(); }
    CPageGroupView* view() { return window()->view(); }
    // Layout rectangles are in the view's coordinates and mouse and drop events in the viewport's;
    // the window converts between them with regard to scrolling.
    QPoint onScreen(const PointF& p) { return window()->unScrolledPoint(p); }

    // A page by the label the test gave its id, and by its name, which the
    // save keeps: "p2 (named x)" when the two part.
    std::string labelOf(IFoliosetDocument& lesson, const PAGE_ID& page)
    {
        // The save must keep page ids for this to find a label: a page that came back under
        // another id shows as "?" and that id.
        const auto found = labels.find(page.GetString());
        std::string label = found != labels.end() ? found->second : "?" + Narrow(page);
        boost::shared_ptr<INotePageModel> model = lesson.GetPageListModel()->GetPageModel(page);
        if (!model)
            return label + " (no page)";
        const std::string name = Narrow(model->GetPageName());
        // The expected name is taken from the edited document, whichever lesson is being read. For
        // the edited document itself the two agree, so "(named ...)" can appear only for the
        // reopened one. A page the edited document lacks is expected to have an empty name.
        const std::string wanted = Narrow(document->GetPageListModel()->GetPageModel(page)
                                              ? document->GetPageListModel()->GetPageModel(page)->GetPageName()
                                              : CAtlString());
        return name == wanted ? label : label + " (named " + name + ")";
    }
    // Gives the first match, or an empty pointer, which the callers check with ASSERT_TRUE.
    boost::shared_ptr<PageItem> itemLabelled(const std::string& label)
    {
        for (size_t i = 0; i < view()->PageItems().GetCount(); ++i)
            if (labelOf(*document, view()->PageItems()[i]->page) == label)
                return view()->PageItems()[i];
        return boost::shared_ptr<PageItem>();
    }
    // With two groups of the same title the first in the view's order is taken, so the cases use
    // different titles.
    boost::shared_ptr<GroupItem> groupTitled(const std::string& title)
    {
        for (size_t i = 0; i < view()->Groups().GetCount(); ++i) {
            boost::shared_ptr<IGroupModel> model = document->GetGroupListModel()->GetGroup(view()->Groups()[i]->group);
            if (model && Narrow(model->GetTitle()) == title)
                return view()->Groups()[i];
        }
        return boost::shared_ptr<GroupItem>();
    }
    // The button is the one that changed and held those down after the event: a release passes
    // Qt::NoButton as held, a move passes it as button. sendEvent returns once the event has been
    // handled, so callers see its effect at once.
    void mouse(QEvent::Type type, const QPoint& at, Qt::MouseButton button, Qt::MouseButtons held)
    {
        QWidget* target = window()->viewport();
        QMouseEvent event(type, at, target->mapToGlobal(at), button, held, Qt::NoModifier);
        QApplication::sendEvent(target, &event);
    }
    void typeTitle(const std::string& title)
    {
        ASSERT_TRUE(window()->titleEditor() && window()->titleEditor()->isVisible());
        // setText replaces what the editor holds, so an old title need not be erased before Return
        // is pressed.
        window()->titleEditor()->setText(QString::fromStdString(title));
        QTest::keyClick(window()->titleEditor(), Qt::Key_Return);
    }
    // A press on the page and a move past the drag distance start the
    // window's drag; the drag loop is dropAt.
    void dragFrom(const std::string& page)
    {
        boost::shared_ptr<PageItem> item = itemLabelled(page);
        ASSERT_TRUE(item) << page;
        const RectF& r = item->thumbnail;
        const QPoint press = onScreen(PointF(r.X + r.Width / 2, r.Y + r.Height / 2));
        mouse(QEvent::MouseButtonPress, press, Qt::LeftButton, Qt::LeftButton);
        // Five pixels beyond the start distance make the move count as a drag. The drag runner is
        // called within this event, so dropPoint must be set by now and the drop is over when the
        // line returns.
        mouse(QEvent::MouseMove, press + QPoint(QApplication::startDragDistance() + 5, 0), Qt::NoButton,
              Qt::LeftButton);
        mouse(QEvent::MouseButtonRelease, press, Qt::LeftButton, Qt::NoButton);
    }
    // What the drag loop does over the window: enter, move, drop.
    void dropAt(const QMimeData* data)
    {
        const QPoint at = onScreen(dropPoint);
        // The events carry the mime data the window itself made for the drag. Whether one was
        // accepted is not looked at, so the drop is sent in any case.
        QDragEnterEvent enter(at, Qt::MoveAction, data, Qt::LeftButton, Qt::NoModifier);
        QApplication::sendEvent(window()->viewport(), &enter);
        QDragMoveEvent move(at, Qt::MoveAction, data, Qt::LeftButton, Qt::NoModifier);
        QApplication::sendEvent(window()->viewport(), &move);
        QDropEvent drop(at, Qt::MoveAction, data, Qt::LeftButton, Qt::NoModifier);
        QApplication::sendEvent(window()->viewport(), &drop);
    }

    QTemporaryDir folder;
    IFoliosetDocumentPtr document;
    boost::shared_ptr<CFoliosetDocument> reopened;
    std::unique_ptr<OVGroupView> panel;
    // Keyed by page id, so a page keeps its label when it moves to another group.
    std::map<std::wstring, std::string> labels;
    int added = 0;
    std::string menuChoice;
    PointF dropPoint;
};

TEST_F(PageGroupSaveTest, TheLessonSavedHoldsThePagesShownGroupByGroup)
{
    struct Case {
        const char* what;
        // The steps get the fixture as an argument, so the lambdas need no capture and the table
        // can be built before any case is set up.
        std::function<void(PageGroupSaveTest&)> steps;
        // What the editor shows afterwards.
        const char* shown;
    };
    const std::vector<Case> cases = {
        {"a new group, named, with a page dragged to its end",
         [](PageGroupSaveTest& t) {
             t.addGroup("Quiz");
             t.dragToEnd("p2", "Quiz");
         },
         "[Lesson: p1 p3 p4] [Quiz: new p2]"},
        {"a page dropped on the new group's page goes before it",
         [](PageGroupSaveTest& t) {
             t.addGroup("Quiz");
             t.drag("p2", "new", false);
         },
         "[Lesson: p1 p3 p4] [Quiz: p2 new]"},
        {"pages moved between two new groups and back, the first group renamed",
         [](PageGroupSaveTest& t) {
             t.addGroup("Quiz");
             t.addGroup("Test");
             // Quiz becomes "new p4" and Test "new2 p1", leaving "p2 p3" in Lesson. Dropping p4
             // after p2 then gives "p2 p4 p3" and leaves Quiz with "new" alone.
             t.dragToEnd("p4", "Quiz");
             t.dragToEnd("p1", "Test");
             t.drag("p4", "p2", true);
             t.renameGroup("Lesson", "Start");
         },
         "[Start: p2 p4 p3] [Quiz: new] [Test: new2 p1]"},
        {"a new group deleted with its page",
         [](PageGroupSaveTest& t) {
             t.addGroup("Quiz");
             t.addGroup("Test");
             t.dragToEnd("p3", "Quiz");
             // Test holds only its own page new2, which is expected to go with it.
             t.groupMenu("Test", "Delete Group");
         },
         "[Lesson: p1 p2 p4] [Quiz: new p3]"},
        {"the first group deleted after a page left it",
         [](PageGroupSaveTest& t) {
             t.addGroup("Quiz");
             t.dragToEnd("p1", "Quiz");
             // Lesson still holds p2, p3 and p4 and takes them along; p1 stays because it had
             // moved to Quiz.
             t.groupMenu("Lesson", "Delete Group");
         },
         "[Quiz: new p1]"},
        {"a group whose only page is dragged out goes",
         [](PageGroupSaveTest& t) {
             t.addGroup("Quiz");
             // Nothing deletes Quiz here: it is expected to vanish because its last page left it.
             t.drag("new", "p1", false);
         },
         "[Lesson: new p1 p2 p3 p4]"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // The framework has already run SetUp once, so its lesson is taken down first and each
        // case starts from four fresh pages.
        TearDown();
        SetUp();
        c.steps(*this);
        const std::string before = Show(shown());
        // A mismatch here ends the whole test, as comparing the document and the file with a wrong
        // picture would say little. The two checks below let the later cases run.
        ASSERT_EQ(c.shown, before);
        EXPECT_EQ(before, Show(held(*document))) << "the document holds what the editor shows";
        EXPECT_EQ(before, Show(savedAndReopened())) << "the saved lesson holds what the editor showed";
    }
}

} // namespace
