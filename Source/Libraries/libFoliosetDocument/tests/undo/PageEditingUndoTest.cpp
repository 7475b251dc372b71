// Editing commands on a real document: each change made inside an undo
// command is taken back by undo and made again by redo.
#include <functional>
#include <string>

#include <gtest/gtest.h>

#include "AnnProp.h"
#include "AnnotationFactory.h"
#include "AutoUndoCommand.h"
#include "DocumentFixtures.h"
#include "DocumentTestSupport.h"
#include "IDocumentParent.h"
#include "IGroupListModel.h"
#include "IGroupModel.h"
#include "NotePageController.h"
#include "NotePageModel.h"
#include "PageListController.h"
#include "PageObjectProperties.h"
#include "RecoveryWriteTestSupport.h"
#include "UndoRedoManager.h"

namespace {

// Sets up a new document whose first page carries three shapes. The tests change it through the
// controller and step through the history with undo.
class PageEditingUndoTest : public TempRootFixture
{
protected:
    PageEditingUndoTest()
    {
        document = CreateFoliosetDocument(L"Untitled", &parent, L" ", L"", L"", -1);
        EXPECT_EQ(document->InitializeNewEmptyFolioset(), S_OK);
        boost::shared_ptr<IGroupListModel> groups = document->GetGroupListModel();
        const PAGE_ID first = groups->GetGroup(groups->GetGroupFromIndex(0))->GetIDFromIndex(0);
        // The cast gives access to the editing methods of the concrete page controller.
        controller = boost::dynamic_pointer_cast<CNotePageController>(
            document->GetRawPageListController()->GetPageController(first));
        undo = document->GetUndoRedoManager();
        for (int i = 0; i < 3; ++i) {
            // Three shapes side by side at x 0, 10 and 20, each 10 wide.
            CComPtr<IAnnotation4Base> object(MakeObject(ANNOTATION_SHAPE, RectF(10.0f * i, 0, 10, 10)).p);
            kept.push_back(object);
            // The master list hands out the id, and the foreground is then told which id to show,
            // so this call comes first.
            ids[i] = controller->AddToMasterList(object, true);
            EXPECT_EQ(controller->AddToForeground(ids[i], CNotePageModel::kAtToolBoundary, nullptr, POINTER_ID(-1)), S_OK);
        }
    }

    // What the page looks like, as far as these commands change it.
    std::string State()
    {
        // Lists the foreground order, then position, rotation and transparency of the three
        // fixture shapes, then the page name. Other objects show up by their id alone, so an edit
        // to their properties would go unseen.
        boost::shared_ptr<CNotePageModel> model = controller->GetModel();
        std::string text;
        CAtlArray<ANNOTATION_ID> order;
        model->GetAnnotationIDArray(order);
        for (size_t i = 0; i < order.GetCount(); ++i)
            text += std::to_string(order[i]) + " ";
        for (ANNOTATION_ID id : ids) {
            // Looked up in the master list and not in the foreground, so a shape that has been
            // taken into a group is still described. The id must name an object there.
            CComPtr<IAnnotation4Base> object = model->FindInMasterList(id);
            RectF r;
            object->get_RawPosition(&r);
            CLongProp transparency(PROPID_TRANSPARENCY);
            object->GetProperty(&transparency);
            char buffer[128];
            snprintf(buffer, sizeof buffer, "| %g %g %g %ld ", r.X, r.Y, object->get_Rotation(),
                     long(transparency.m_value));
            text += buffer;
        }
        return text + "| " + QString::fromWCharArray(model->GetPageName().GetString()).toStdString();
    }

    // Makes one more shape and puts it on the page. With no command open this adds no undo step,
    // which the step counts further down rely on.
    ANNOTATION_ID Place()
    {
        CComPtr<IAnnotation4Base> object(MakeObject(ANNOTATION_SHAPE, RectF(300, 300, 10, 10)).p);
        kept.push_back(object);
        const ANNOTATION_ID id = controller->AddToMasterList(object, true);
        EXPECT_EQ(controller->AddToForeground(id, CNotePageModel::kAtToolBoundary, nullptr, POINTER_ID(-1)), S_OK);
        return id;
    }
    // The step, made inside one command, after what it needs is placed.
    void Step(const std::function<void()>& change)
    {
        // The command lasts as long as this object, so what the change does before the function
        // returns becomes one step.
        CAutoUndoCommand command(document.get(), tagUNDOREDOTYPE(25), 0);
        change();
    }
    // The two grouped, as a step when a command is open: the group's id.
    ANNOTATION_ID Group(ANNOTATION_ID first, ANNOTATION_ID second)
    {
        CAtlArray<ANNOTATION_ID> list, refused;
        list.Add(first);
        list.Add(second);
        // Starts at -1, so a DoGroup that fails leaves an id that stands for no group.
        ANNOTATION_ID group = -1;
        EXPECT_EQ(controller->DoGroup(list, refused, POINTER_ID(-1), group), S_OK);
        return group;
    }
    // One pass of the eraser at the point, lifted there.
    void EraseAt(const PointF& at)
    {
        EXPECT_EQ(controller->DoEraseCircleInForegroundList(at, 4), S_OK);
        controller->CleanupEraserMess(1.0f);
    }
    // Every id of the foreground, also one that names no object.
    std::vector<ANNOTATION_ID> Foreground()
    {
        CAtlArray<ANNOTATION_ID> order;
        controller->GetModel()->GetAnnotationIDArray(order);
        // An empty array gives an empty range and so an empty vector.
        return std::vector<ANNOTATION_ID>(order.GetData(), order.GetData() + order.GetCount());
    }

    // A step made on the page, then what a page script does to the page.
    struct ScriptCase {
        const char* what;
        // Makes the step; true when the step is undone, to be redone.
        std::function<bool()> make;
        // What the page script does afterwards.
        std::function<void()> script;
    };
    // Undoing (or redoing) the step once the script ran changes nothing,
    // tells nothing and spends the step; every older step is still reached.
    void ExpectSpentAndNothingChanged(const ScriptCase& c)
    {
        // Adds the case's name to the failure messages of the checks below, which are shared by
        // all cases.
        SCOPED_TRACE(c.what);
        boost::shared_ptr<CNotePageModel> model = controller->GetModel();
        const CAtlString name = model->GetPageName();
        // The cases of a test share one document, so the page is emptied and given three new
        // shapes each time.
        model->EmptyModel();
        // The loop writes to the fixture's own array through the reference. The case lambdas read
        // ids when they run and so see the new ones.
        for (ANNOTATION_ID& id : ids)
            id = Place();
        // Clears the steps of earlier cases, so the counts below start at zero.
        undo->EmptyUndoRedoHistory(0);
        {
            // The inner braces close this command before the case makes its step, which keeps the
            // two apart in the history.
            CAutoUndoCommand older(document.get(), tagUNDOREDOTYPE(37), 0);
            ASSERT_EQ(controller->SetPageName(CAtlString(L"Older")), S_OK);
        }
        const bool redo = c.make();
        // Two steps are waiting, the rename and the case's own. If the case has already undone its
        // step, the rename alone is left. A failure here leaves this helper, and the caller goes
        // on with its next case.
        ASSERT_EQ(undo->GetUndoCount(), redo ? 1u : 2u);
        c.script();
        // Taken after the script has run, so the comparison shows what the undo or redo did and
        // not what the script did.
        const std::vector<ANNOTATION_ID> left = Foreground();
        const unsigned undos = undo->GetUndoCount();
        if (redo)
            undo->Redo();
        else
            undo->Undo();
        // A spent step still moves through the history: a redo takes the count from 1 to 2, an
        // undo from 2 to 1.
        EXPECT_EQ(undo->GetUndoCount(), redo ? undos + 1 : undos - 1) << "the step is spent";
        EXPECT_EQ(Foreground(), left) << "nothing changed";
        EXPECT_EQ(parent.pageFull, 0);
        EXPECT_TRUE(parent.keptAsStoredTold.empty());

        // At most two steps are left. The limit keeps a step that stays on top from looping for
        // ever and lets the check below report it.
        for (int i = 0; i < 4 && undo->CanUndo(); ++i)
            undo->Undo();
        EXPECT_FALSE(undo->CanUndo());
        // The old name is back, so the rename beneath the spent step was reached and undone.
        EXPECT_EQ(std::wstring(model->GetPageName().GetString()), std::wstring(name.GetString()));
        EXPECT_TRUE(model->SetPageName(name));
    }

    // Declared before the document, which is given its address, and therefore destroyed after it.
    CAgreeingParent parent;
    boost::shared_ptr<CFoliosetDocument> document;
    boost::shared_ptr<CNotePageController> controller;
    // Belongs to the document and is not released here.
    CUndoRedoManager* undo = nullptr;
    std::vector<CComPtr<IAnnotation4Base>> kept;
    ANNOTATION_ID ids[3];
};

// Runs all edits on the same page. Each case ends with its redo, so the next one starts from the
// changed page and the order of the table matters.
TEST_F(PageEditingUndoTest, EachEditingCommandIsUndoneAndRedone)
{
    const struct {
        const char* name;
        std::function<void(CNotePageController&, ANNOTATION_ID*)> edit;
    } cases[] = {
        {"place", [](CNotePageController& c, ANNOTATION_ID* ids) {
             c.PutPosition(ids[0], RectF(200, 300, 10, 10), POINTER_ID(-1));
         }},
        {"align", [](CNotePageController& c, ANNOTATION_ID* ids) {
             CAtlArray<ANNOTATION_ID> list;
             list.Add(ids[0]);
             list.Add(ids[2]);
             // The first case left ids[0] at x 200 while ids[2] still stands at 20, so the
             // alignment has something to move.
             c.DoVerticalAlignRight(list);
         }},
        {"rotate", [](CNotePageController& c, ANNOTATION_ID* ids) { c.PutRotation(ids[1], 45, POINTER_ID(-1), nullptr); }},
        {"property", [](CNotePageController& c, ANNOTATION_ID* ids) {
             c.PutAnnotationProperty(ids[2], CLongProp(PROPID_TRANSPARENCY, 99), nullptr, POINTER_ID(-1));
         }},
        {"order", [](CNotePageController& c, ANNOTATION_ID* ids) {
             CAtlArray<ANNOTATION_ID> list;
             list.Add(ids[0]);
             // Shows up in the id list at the start of State, since the move changes neither
             // positions nor properties.
             c.DoMoveToFront(list);
         }},
        {"name", [](CNotePageController& c, ANNOTATION_ID*) { EXPECT_EQ(c.SetPageName(CAtlString(L"Renamed")), S_OK); }},
        {"group", [](CNotePageController& c, ANNOTATION_ID* ids) {
             CAtlArray<ANNOTATION_ID> list, refused;
             list.Add(ids[2]);
             list.Add(ids[1]);
             ANNOTATION_ID group = -1;
             EXPECT_EQ(c.DoGroup(list, refused, POINTER_ID(-1), group), S_OK);
         }},
    };
    for (const auto& c : cases) {
        const std::string before = State();
        {
            CAutoUndoCommand command(document.get(), tagUNDOREDOTYPE(32), 0);
            c.edit(*controller, ids);
        }
        const std::string after = State();
        // An edit that changed nothing would make the undo and redo checks pass without proving
        // anything, so the test stops here.
        ASSERT_NE(after, before) << c.name;
        undo->Undo();
        EXPECT_EQ(State(), before) << c.name;
        undo->Redo();
        EXPECT_EQ(State(), after) << c.name;
    }
}

// A page script may empty the page (clear_page!) or put back a backup
// older than a step's object (restore_page): the object is listed by no
// page any more. Undoing or redoing that step changes nothing, tells
// nothing, and spends the step, so the older steps stay reachable; what
// the step would have taken off in its place stays where it stands.
TEST_F(PageEditingUndoTest, AStepWhoseObjectNoPageListsIsSpentAndTheOlderStepsStayReachable)
{
    boost::shared_ptr<CNotePageModel> model = controller->GetModel();
    // The lambdas capture by reference and run later, inside ExpectSpentAndNothingChanged, on the
    // page it has prepared.
    const ScriptCase cases[] = {
        {"a delete, then clear_page!",
         [&] {
             Step([&] { controller->RemoveFromForeground(ids[1], POINTER_ID(-1)); });
             return false;
         },
         [&] { model->EmptyModel(); }},
        {"a delete, then restore_page to a backup older than the object",
         [&] {
             // The backup is made before the object is placed, so restoring it brings back a page
             // that does not know the object.
             model->BackupModel();
             const ANNOTATION_ID later = Place();
             Step([&] { controller->RemoveFromForeground(later, POINTER_ID(-1)); });
             return false;
         },
         [&] { EXPECT_EQ(model->RestoreModel(), S_OK); }},
        {"an object put on the page, undone, then clear_page!",
         [&] {
             Step([&] { Place(); });
             undo->Undo();
             return true;
         },
         [&] { model->EmptyModel(); }},
        {"an object put in another's place, then clear_page!",
         [&] {
             CComPtr<IAnnotation4Base> other(MakeObject(ANNOTATION_SHAPE, RectF(0, 200, 10, 10)).p);
             kept.push_back(other);
             // Registered in the master list but not put on the page. The replacement inside the
             // step is what brings it there.
             const ANNOTATION_ID id = controller->AddToMasterList(other, true);
             Step([&] { EXPECT_EQ(controller->ReplaceAnnotation(ids[0], id, -1, false, POINTER_ID(-1)), S_OK); });
             return false;
         },
         [&] { model->EmptyModel(); }},
        {"a cell's content, then clear_page!",
         [&] {
             CComPtr<IAnnotation4Base> table;
             // Attach takes over the reference that comes with the new table, without adding
             // another.
             table.Attach(CAnnotationFactory::MakeTable(document->GetTempFileManager(), 2, 2));
             kept.push_back(table);
             const ANNOTATION_ID id = controller->AddToMasterList(table, true);
             // The table is on the page before the step begins, so the step covers the cell's
             // content and nothing else.
             EXPECT_EQ(controller->AddToForeground(id, CNotePageModel::kAtToolBoundary, nullptr, POINTER_ID(-1)),
                       S_OK);
             Step([&] { EXPECT_EQ(controller->ReplaceTableContent(id, ids[2], 1, true, POINTER_ID(-1)), S_OK); });
             return false;
         },
         [&] { model->EmptyModel(); }},
        {"a group, then clear_page!",
         [&] {
             Step([&] { Group(ids[0], ids[1]); });
             return false;
         },
         [&] { model->EmptyModel(); }},
        {"a group, undone, then clear_page!",
         [&] {
             Step([&] { Group(ids[0], ids[1]); });
             undo->Undo();
             return true;
         },
         [&] { model->EmptyModel(); }},
        // The group's members stand on the page again by themselves.
        {"an ungroup, then restore_page to a backup older than the group",
         [&] {
             model->BackupModel();
             // Grouped outside a step, so the history holds the ungrouping alone. The backup made
             // just before knows the shapes but not the group.
             const ANNOTATION_ID group = Group(ids[0], ids[1]);
             CAtlArray<ANNOTATION_ID> members;
             Step([&] { EXPECT_EQ(controller->UngroupForegroundAnnotation(group, members, POINTER_ID(-1)), S_OK); });
             return false;
         },
         [&] { EXPECT_EQ(model->RestoreModel(), S_OK); }},
        {"a group, undone, then restore_page to a backup older than the group",
         [&] {
             model->BackupModel();
             Step([&] { Group(ids[0], ids[1]); });
             undo->Undo();
             return true;
         },
         [&] { EXPECT_EQ(model->RestoreModel(), S_OK); }},
        {"an eraser pass through a stroke, then clear_page!",
         [&] {
             EXPECT_EQ(DrawStrokeOn(*controller), S_OK);
             // The point lies on the stroke drawn above, so the pass cuts it.
             Step([&] { EraseAt(PointF(155, 105)); });
             return false;
         },
         [&] { model->EmptyModel(); }},
        // The stroke stands on the page again, whole.
        {"an eraser pass, undone, then restore_page to a backup older than the pass",
         [&] {
             EXPECT_EQ(DrawStrokeOn(*controller), S_OK);
             // Made after the stroke and before the pass, so the backup holds the whole stroke and
             // none of what the pass left.
             model->BackupModel();
             Step([&] { EraseAt(PointF(155, 105)); });
             undo->Undo();
             return true;
         },
         [&] { EXPECT_EQ(model->RestoreModel(), S_OK); }},
    };
    for (const ScriptCase& c : cases)
        ExpectSpentAndNothingChanged(c);
}

// A page script gave back a backup that still holds the step's object, on
// the page by itself or inside a group: undoing its delete, or redoing its
// addition, leaves it where it stands, once, and spends the step.
TEST_F(PageEditingUndoTest, AnObjectAPageScriptGaveBackStaysOnThePageOnce)
{
    boost::shared_ptr<CNotePageModel> model = controller->GetModel();
    // Shared by all cases here. They differ in when the backup is made, and that decides what the
    // restored page holds.
    auto restore = [&] { EXPECT_EQ(model->RestoreModel(), S_OK); };
    const ScriptCase cases[] = {
        {"a delete, then restore_page to a backup holding the object",
         [&] {
             model->BackupModel();
             Step([&] { controller->RemoveFromForeground(ids[1], POINTER_ID(-1)); });
             return false;
         },
         restore},
        {"an object put on the page, undone, then restore_page to a backup holding it",
         [&] {
             Step([&] { Place(); });
             // Made while the object is on the page. One made after the undo would no longer list
             // it.
             model->BackupModel();
             undo->Undo();
             return true;
         },
         restore},
        {"a delete of a group's member, then restore_page to a backup holding the group",
         [&] {
             const ANNOTATION_ID group = Group(ids[0], ids[1]);
             model->BackupModel();
             CAtlArray<ANNOTATION_ID> members;
             // Ungrouping outside the step lets the delete act on a free member. After the restore
             // that shape is inside the group again, so undoing the delete must not put it on the
             // page a second time.
             EXPECT_EQ(controller->UngroupForegroundAnnotation(group, members, POINTER_ID(-1)), S_OK);
             Step([&] { controller->RemoveFromForeground(ids[0], POINTER_ID(-1)); });
             return false;
         },
         restore},
        {"Clear Ink of strokes and a group of them, then restore_page to a backup holding them",
         [&] {
             for (int i = 0; i < 3; ++i)
                 EXPECT_EQ(DrawStrokeOn(*controller), S_OK);
             const std::vector<ANNOTATION_ID> strokes = Foreground();
             // Groups the last two of the three strokes, so ClearInk meets both a stroke on its
             // own and strokes inside a group.
             Group(strokes[strokes.size() - 2], strokes.back());
             model->BackupModel();
             // Not wrapped in Step: ClearInk makes its own undo step, as the expected count of two
             // shows.
             controller->ClearInk();
             return false;
         },
         restore},
    };
    for (const ScriptCase& c : cases)
        ExpectSpentAndNothingChanged(c);
}

// A step that a page refuses for good (it is kept as stored, told once)
// leaves the history at its undo or its redo instead of standing on top of
// it for ever: the steps beyond it are undone and redone as before.
TEST_F(PageEditingUndoTest, AStepAPageRefusesForGoodLeavesTheHistory)
{
    const tagGROUPID group = document->GetGroupListModel()->GetGroupFromIndex(0);
    auto page = [&](const PAGE_ID& id) {
        return boost::dynamic_pointer_cast<CNotePageController>(
            document->GetRawPageListController()->GetPageController(id));
    };
    // The pages are added before the history is emptied, so the counted steps are the renames
    // alone.
    boost::shared_ptr<CNotePageController> second =
        page(document->GetPageListController()->AddPageWithGroup(group, 0xFFFFFFFFu, false));
    boost::shared_ptr<CNotePageController> third =
        page(document->GetPageListController()->AddPageWithGroup(group, 0xFFFFFFFFu, false));
    ASSERT_TRUE(second && third);
    // Each rename is one step, closed when the lambda returns.
    auto rename = [&](CNotePageController& on, const wchar_t* name) {
        CAutoUndoCommand command(document.get(), tagUNDOREDOTYPE(37), 0);
        EXPECT_EQ(on.SetPageName(CAtlString(name)), S_OK);
    };
    // The three page names in a fixed order, each followed by a bar, so one comparison covers all
    // pages.
    auto names = [&] {
        std::string text;
        for (CNotePageController* on : {controller.get(), second.get(), third.get()})
            text += QString::fromWCharArray(on->GetModel()->GetPageName().GetString()).toStdString() + "|";
        return text;
    };
    undo->EmptyUndoRedoHistory(0);
    const std::string first = names();
    // Four steps in order: Older on the second page, Newer and Later on the first, Latest on the
    // third. The page that will refuse thus has a step on either side of the point reached by two
    // undos.
    rename(*second, L"Older");
    rename(*controller, L"Newer");
    const std::string newer = names();
    rename(*controller, L"Later");
    rename(*third, L"Latest");
    undo->Undo();
    undo->Undo();
    ASSERT_EQ(names(), newer);
    // From here on the first page refuses changes, with Newer waiting to be undone and Later
    // waiting to be redone.
    controller->GetModel()->KeepAsStored();

    undo->Redo();
    EXPECT_EQ(names(), newer) << "refused";
    // Later has left the history, so this redo reaches Latest on the third page.
    undo->Redo();
    const std::string latest = names();
    EXPECT_NE(latest, newer) << "the step beyond it is redone";
    EXPECT_FALSE(undo->CanRedo());
    undo->Undo();
    EXPECT_EQ(names(), newer);
    // Newer belongs to the refusing page: the name stays, but the step is gone and the next undo
    // reaches Older.
    undo->Undo();
    EXPECT_EQ(names(), newer) << "refused";
    undo->Undo();
    // The first page keeps Newer. From its first bar on, the text is as it was at the start,
    // because the other two pages have their old names back.
    EXPECT_EQ(names(), "Newer" + first.substr(first.find('|'))) << "the step before it is undone";
    EXPECT_FALSE(undo->CanUndo());
    // One redo and one undo were refused, yet the parent was told a single time.
    EXPECT_EQ(parent.keptAsStoredTold.size(), 1u) << "told once";
}

}  // namespace
