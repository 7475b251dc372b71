#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "AnnotationFactory.h"
#include "DocumentTestSupport.h"
#include "FoliosetNotifier.h"
#include "NotePageController.h"
#include "NotePageModel.h"
#include "NotePageSelection.h"
#include "PageListModel.h"
#include "TableObjectTestSupport.h"
#include "UndoRedoManager.h"
#include "PageObjectProperties.h"

namespace {

const unsigned kTop = CNotePageModel::kOnTop;

// A page with its controller, recording the events it announces as text.
class PageControllerTest : public ::testing::Test
{
protected:
    PageControllerTest()
    {
        EnsureDocumentTestEnvironment();
        CFoliosetNotifier* notifier = document.GetNotifier();
        notifier->AnnotationAdding.addEventListener(
            [this](PAGE_ID, ANNOTATION_ID id) { events.push_back("adding " + std::to_string(id)); },
            ListenerPriority::Normal);
        notifier->AnnotationAdded.addEventListener(
            [this](PAGE_ID, ANNOTATION_ID id, ULONG at, bool undoable, const POINTER_ID& pointer, bool) {
                events.push_back("added " + Describe(id, at, undoable, pointer));
            },
            ListenerPriority::Normal);
        notifier->AnnotationDeleted.addEventListener(
            [this](PAGE_ID, ANNOTATION_ID id, ULONG at, bool undoable, const POINTER_ID& pointer, bool) {
                events.push_back("deleted " + Describe(id, at, undoable, pointer));
            },
            ListenerPriority::Normal);
        notifier->AnnotationReplaced.addEventListener(
            [this](PAGE_ID, ANNOTATION_ID from, ANNOTATION_ID to, ANNOTATION_ID parent, const POINTER_ID&) {
                events.push_back("replaced " + std::to_string(from) + ">" + std::to_string(to) + " in " +
                                 std::to_string(parent));
            },
            ListenerPriority::Normal);
        notifier->SelectionChanged.addEventListener([this](PAGE_ID) { ++selectionChanges; },
                                                    ListenerPriority::Normal);
    }

    static std::string Describe(ANNOTATION_ID id, ULONG at, bool undoable, POINTER_ID pointer)
    {
        return std::to_string(id) + " at " + std::to_string(at) + (undoable ? " undoable" : "") + " by " +
               std::to_string(pointer);
    }

    CComPtr<CPageObject> Make(ANNOTATION_TYPE type = ANNOTATION_SHAPE, RectF bounds = RectF(0, 0, 10, 10))
    {
        CComPtr<CPageObject> object = MakeObject(type, bounds);
        objects.push_back(object);
        return object;
    }

    ANNOTATION_ID Place(ANNOTATION_TYPE type = ANNOTATION_SHAPE)
    {
        const ANNOTATION_ID id = controller->AddToMasterList(Make(type), true);
        EXPECT_EQ(controller->AddToForeground(id, kTop, nullptr, POINTER_ID(-1)), S_OK);
        return id;
    }

    CComPtr<IAnnotation4Base> MakeGroup(const std::vector<CComPtr<CPageObject>>& members)
    {
        CComPtr<IAnnotation4List> list = CreateCollectionObject(nullptr);
        for (const CComPtr<CPageObject>& member : members)
            list->InsertAnnotation2(member.p, -1);
        list->RecalculateBoundingRect(false);
        return PageObjects::Query<IAnnotation4Base>(list, UUID_IAnnotation4Base);
    }

    CTestDocument document;
    boost::shared_ptr<CNotePageModel> model{new CNotePageModel(&document, L"page0.svg", L"Page 1")};
    boost::shared_ptr<CNotePageController> controller{new CNotePageController(&document, model)};
    std::vector<CComPtr<CPageObject>> objects;
    std::vector<std::string> events;
    int selectionChanges = 0;
};

TEST_F(PageControllerTest, EnteringKeepsOrAssignsIds)
{
    CComPtr<CPageObject> kept = Make();
    PageObjects::PutId(kept, 500);
    EXPECT_EQ(controller->AddToMasterList(kept, false), 500);
    CComPtr<CPageObject> renumbered = Make();
    PageObjects::PutId(renumbered, 500);
    const ANNOTATION_ID fresh = controller->AddToMasterList(renumbered, true);
    EXPECT_NE(fresh, 500);
    EXPECT_EQ(IdOf(renumbered), fresh);
    EXPECT_TRUE(controller->IsDirty());
}

TEST_F(PageControllerTest, AddingAnUnknownIdFailsWithoutAnyEffect)
{
    controller->ClearDirty();
    EXPECT_EQ(controller->AddToForeground(4242, kTop, nullptr, POINTER_ID(3)), E_FAIL);
    EXPECT_TRUE(events.empty());
    EXPECT_FALSE(controller->IsDirty());
}

TEST_F(PageControllerTest, AGroupAndItsMembersAreAnnouncedWithTheGroupsIndex)
{
    Place();
    CComPtr<CPageObject> a = Make(), b = Make();
    CComPtr<IAnnotation4Base> group = MakeGroup({a, b});
    const ANNOTATION_ID id = controller->AddToMasterList(group, true);
    const std::string A = std::to_string(IdOf(a)), B = std::to_string(IdOf(b)), G = std::to_string(id);
    events.clear();

    ASSERT_EQ(controller->AddToForeground(id, 1, nullptr, POINTER_ID(7)), S_OK);
    EXPECT_EQ(events, (std::vector<std::string>{"adding " + G, "adding " + A, "adding " + B,
                                                "added " + G + " at 1 undoable by 7", "added " + A + " at 1 by 7",
                                                "added " + B + " at 1 by 7"}));

    events.clear();
    controller->RemoveFromForeground(id, POINTER_ID(7));
    EXPECT_EQ(events, (std::vector<std::string>{"deleted " + G + " at 1 undoable by 7", "deleted " + A + " at 1 by 7",
                                                "deleted " + B + " at 1 by 7"}));
    EXPECT_FALSE(model->IsInForegroundList(id));
    EXPECT_TRUE(model->FindInMasterList(id) != nullptr);  // undo can put it back
}

// The objects in a table's cells are announced beside the table, and their
// ids go with it.
TEST_F(PageControllerTest, ATablesCellObjectsAreAnnouncedWithTheTable)
{
    Place();
    CComPtr<CPageObject> a = Make(), b = Make();
    CComPtr<CCellsTable> table;
    table.Attach(new CCellsTable({a, b}));
    const ANNOTATION_ID id = controller->AddToMasterList(table.p, true);
    const std::string A = std::to_string(IdOf(a)), B = std::to_string(IdOf(b)), T = std::to_string(id);
    events.clear();

    ASSERT_EQ(controller->AddToForeground(id, 1, nullptr, POINTER_ID(7)), S_OK);
    EXPECT_EQ(events, (std::vector<std::string>{"adding " + T, "adding " + A, "adding " + B,
                                                "added " + T + " at 1 undoable by 7", "added " + A + " at 1 by 7",
                                                "added " + B + " at 1 by 7"}));

    events.clear();
    controller->RemoveFromForeground(id, POINTER_ID(7));
    EXPECT_EQ(events, (std::vector<std::string>{"deleted " + T + " at 1 undoable by 7", "deleted " + A + " at 1 by 7",
                                                "deleted " + B + " at 1 by 7"}));
}

// A replaced object comes back with Undo and goes again with Redo, the page's
// own controller answering for the selection that holds it.
TEST_F(PageControllerTest, AReplacementIsUndoneAndRedoneThroughThePagesController)
{
    document.pageModels->pages[L"page0.svg"] = model;
    document.pageList->perPage[L"page0.svg"] = controller;
    CUndoRedoManager& undo = *document.GetUndoRedoManager();
    const ANNOTATION_ID old = Place();
    const ANNOTATION_ID made = controller->AddToMasterList(Make(), true);
    const int command = undo.StartCommand(tagUNDOREDOTYPE(28), POINTER_ID(-1), 0, CAtlString(L""));
    EXPECT_EQ(controller->ReplaceAnnotation(old, made, -1, true, POINTER_ID(-1)), S_OK);
    undo.FinishCommand(command, POINTER_ID(-1));
    ASSERT_TRUE(model->IsInForegroundList(made));
    ASSERT_FALSE(model->IsInForegroundList(old));
    ASSERT_TRUE(undo.CanUndo());

    undo.Undo();
    EXPECT_TRUE(model->IsInForegroundList(old));
    EXPECT_FALSE(model->IsInForegroundList(made));
    EXPECT_FALSE(undo.CanUndo()) << "the step stayed to undo";

    undo.Redo();
    EXPECT_TRUE(model->IsInForegroundList(made));
    EXPECT_FALSE(model->IsInForegroundList(old));
}

TEST_F(PageControllerTest, RemovingWhatIsNotOnThePageOnlyMarksItDirty)
{
    const ANNOTATION_ID id = controller->AddToMasterList(Make(), true);
    controller->ClearDirty();
    events.clear();
    controller->RemoveFromForeground(id, POINTER_ID(1));
    EXPECT_TRUE(events.empty());
    EXPECT_TRUE(controller->IsDirty());
}

TEST_F(PageControllerTest, QuestionsTurnThePageIntoAQuestionPageAndBack)
{
    const ANNOTATION_ID question = Place(ANNOTATION_QUESTION);
    EXPECT_EQ(model->GetTallixPageAttr()->m_nKind, CTallixPageAttr::QuestionPage);
    controller->RemoveFromForeground(question, POINTER_ID(-1));
    EXPECT_EQ(model->GetTallixPageAttr()->m_nKind, CTallixPageAttr::OrdinaryPage);
}

TEST_F(PageControllerTest, ThePageGrowsToALowObjectButNeverPastItsLimit)
{
    const ANNOTATION_ID id = controller->AddToMasterList(Make(ANNOTATION_SHAPE, RectF(0, 5980, 10, 10)), true);
    EXPECT_EQ(controller->AddToForeground(id, kTop, nullptr, POINTER_ID(-1)), S_OK);
    EXPECT_EQ(model->GetPageHeight(), 6000);
}

TEST_F(PageControllerTest, ReplacingPutsTheNewObjectInTheOldOnesPlace)
{
    const ANNOTATION_ID below = Place(), old = Place(), above = Place();
    const ANNOTATION_ID replacement = controller->AddToMasterList(Make(), true);
    events.clear();
    EXPECT_EQ(controller->ReplaceAnnotation(old, replacement, -1, false, POINTER_ID(2)), S_OK);
    EXPECT_EQ(StackOf(*model), (std::vector<ANNOTATION_ID>{below, replacement, above}));
    EXPECT_EQ(events, (std::vector<std::string>{"replaced " + std::to_string(old) + ">" +
                                                std::to_string(replacement) + " in -1"}));
}

TEST_F(PageControllerTest, ReplacingATextByAPlacedTextKeepsTheNewTextsPosition)
{
    const ANNOTATION_ID old = Place(ANNOTATION_TEXT), middle = Place(), text = Place(ANNOTATION_TEXT);
    EXPECT_EQ(controller->ReplaceAnnotation(old, text, -1, false, POINTER_ID(-1)), S_OK);
    EXPECT_EQ(StackOf(*model), (std::vector<ANNOTATION_ID>{middle, text}));
}

TEST_F(PageControllerTest, AReplacementThatIsNotEnteredLeavesThePageAlone)
{
    // Without the look-up first the old object vanished from the page.
    const ANNOTATION_ID old = Place();
    events.clear();
    EXPECT_EQ(controller->ReplaceAnnotation(old, 9999, -1, false, POINTER_ID(-1)), E_INVALIDARG);
    EXPECT_EQ(StackOf(*model), (std::vector<ANNOTATION_ID>{old}));
    EXPECT_TRUE(events.empty());

    // An old object off the page is not replaced either.
    const ANNOTATION_ID offPage = controller->AddToMasterList(Make(), true);
    const ANNOTATION_ID replacement = controller->AddToMasterList(Make(), true);
    EXPECT_EQ(controller->ReplaceAnnotation(offPage, replacement, -1, false, POINTER_ID(-1)), S_FALSE);
    EXPECT_TRUE(events.empty());
}

TEST_F(PageControllerTest, SubstitutingAnnouncesOnlyForPlacedObjects)
{
    const ANNOTATION_ID offPage = controller->AddToMasterList(Make(), true);
    CComPtr<CPageObject> other = Make();
    events.clear();
    EXPECT_EQ(controller->SubstituteAnnotation(offPage, AsBase(other)), S_OK);
    EXPECT_TRUE(events.empty());
    EXPECT_EQ(model->FindInMasterList(offPage), AsBase(other));

    const ANNOTATION_ID placed = Place();
    CComPtr<CPageObject> third = Make();
    events.clear();
    EXPECT_EQ(controller->SubstituteAnnotation(placed, AsBase(third)), S_OK);
    const std::string P = std::to_string(placed);
    EXPECT_EQ(events, (std::vector<std::string>{"deleted " + P + " at 0 by -1", "added " + P + " at 0 by -1"}));
    EXPECT_EQ(IdOf(third), placed);
}

TEST_F(PageControllerTest, RemovedIdsExpandGroupsParentsFirst)
{
    CComPtr<CPageObject> a = Make(), b = Make();
    const ANNOTATION_ID group = controller->AddToMasterList(MakeGroup({a, b}), true);
    const ANNOTATION_ID single = controller->AddToMasterList(Make(), true);
    CAtlArray<ANNOTATION_ID> before, after, removed;
    before.Add(single);
    before.Add(group);
    before.Add(31337);  // unknown ids are skipped

    ListRemovedIDs(model.get(), before, before, removed);
    EXPECT_TRUE(removed.IsEmpty());

    ListRemovedIDs(model.get(), before, after, removed);
    EXPECT_EQ(Ids(removed), (std::vector<ANNOTATION_ID>{single, group, IdOf(a), IdOf(b)}));

    CAtlArray<ANNOTATION_ID> fewer;
    after.Add(single);
    ListRemovedIDs(model.get(), before, after, fewer);
    EXPECT_EQ(Ids(fewer), (std::vector<ANNOTATION_ID>{group, IdOf(a), IdOf(b)}));
}

TEST_F(PageControllerTest, PropertiesCarryOverToAReplacement)
{
    CComPtr<CPageObject> from = Make(), to = Make();
    from->PutProperty(CStringProp(PROPID_LINK, L"http://example.org/"));
    from->PutProperty(CStringProp(PROPID_SOUND, L"bell.wav"));
    from->put_Rotation(30.0f, nullptr);
    CNotePageController::PreserveAnnotationPropertiesAfterReplacement(AsBase(from), AsBase(to));
    EXPECT_EQ(Narrow(PageObjects::StringOf(to, PROPID_LINK)), "http://example.org/");
    EXPECT_EQ(Narrow(PageObjects::StringOf(to, PROPID_SOUND)), "bell.wav");
    EXPECT_FLOAT_EQ(to->get_Rotation(), 30.0f);
}

TEST_F(PageControllerTest, DocumentPagesGetARealController)
{
    // The document wires its page list to make this controller.
    CFoliosetDocument real;
    boost::shared_ptr<CPageListModel> list = boost::dynamic_pointer_cast<CPageListModel>(real.GetPageListModel());
    ASSERT_TRUE(list != nullptr);
    const PAGE_ID page = list->AddPage(CPageListModel::kEnd);
    EXPECT_TRUE(boost::dynamic_pointer_cast<CNotePageController>(list->GetPageController(page)) != nullptr);
}

// --- Selections ---------------------------------------------------------------

TEST_F(PageControllerTest, SelectionsKeepStackingOrderAndNeverTakeAnotherPointersObject)
{
    const ANNOTATION_ID a = Place(), b = Place(), c = Place();
    controller->AddSelection(c, POINTER_ID(1), 0, false);
    controller->AddSelection(a, POINTER_ID(1), 0, false);
    controller->AddSelection(b, POINTER_ID(2), 1, false);
    controller->AddSelection(a, POINTER_ID(2), 1, false);  // pointer 1 holds it

    boost::shared_ptr<INotePageSelection> all = controller->GetAllUsersPageSelection();
    CAtlArray<ANNOTATION_ID> everything, first, second;
    all->GetSelection(everything);
    controller->GetPageSelection(1)->GetSelection(first);
    controller->GetPageSelection(2)->GetSelection(second);
    EXPECT_EQ(Ids(everything), (std::vector<ANNOTATION_ID>{a, b, c}));
    EXPECT_EQ(Ids(first), (std::vector<ANNOTATION_ID>{a, c}));
    EXPECT_EQ(Ids(second), (std::vector<ANNOTATION_ID>{b}));

    controller->RemoveSelection(a, -1);
    EXPECT_FALSE(all->IsSelected(a));
    EXPECT_FALSE(controller->GetPageSelection(1)->IsSelected(a));
}

TEST_F(PageControllerTest, OnlyPlacedObjectsCanBeSelected)
{
    const ANNOTATION_ID offPage = controller->AddToMasterList(Make(), true);
    controller->AddSelection(offPage, POINTER_ID(1), 0, false);
    controller->AddSelection(-1, POINTER_ID(1), 0, false);
    CAtlArray<ANNOTATION_ID> ids;
    controller->GetAllUsersPageSelection()->GetSelection(ids);
    EXPECT_TRUE(ids.IsEmpty());
}

TEST_F(PageControllerTest, FailedLookupsHandOutInertSetsThatAreNotKept)
{
    const ANNOTATION_ID a = Place();
    boost::shared_ptr<CNotePageSelection> inert = controller->GetPageSelectionOfAnnotation(a);
    ASSERT_TRUE(inert != nullptr);
    inert->AddSelection(a, 0);
    EXPECT_FALSE(controller->GetAllUsersPageSelection()->IsSelected(a));
    EXPECT_TRUE(inert != controller->GetPageSelectionOfAnnotation(a));
    EXPECT_TRUE(controller->GetPageSelectionOfSet(77) != controller->GetPageSelectionOfSet(77));

    // A pointer's own set is made on first use and kept.
    boost::shared_ptr<INotePageSelection> own = controller->GetPageSelection(9);
    EXPECT_TRUE(own == controller->GetPageSelection(9));
    own->AddSelection(model->FindInMasterList(a), -1);
    EXPECT_TRUE(controller->GetAllUsersPageSelection()->IsSelected(a));
    EXPECT_NE(controller->FindSelectionSetID(a), -1);
}

TEST_F(PageControllerTest, RemovingAnnouncesEvenWhenNothingWasSelected)
{
    const ANNOTATION_ID a = Place();
    selectionChanges = 0;
    controller->RemoveSelection(a, -1);
    EXPECT_EQ(selectionChanges, 1);
}

TEST_F(PageControllerTest, UnselectAllEmptiesEverySelectionAndAnnouncesOnce)
{
    const ANNOTATION_ID a = Place(), b = Place();
    controller->AddSelection(a, POINTER_ID(1), 0, false);
    controller->AddSelection(b, POINTER_ID(2), 1, false);
    boost::shared_ptr<CNotePageSelection> all =
        boost::dynamic_pointer_cast<CNotePageSelection>(controller->GetAllUsersPageSelection());
    selectionChanges = 0;
    EXPECT_TRUE(all->UnselectAll());
    EXPECT_EQ(all->GetCount(), 0u);
    EXPECT_EQ(controller->GetPageSelection(2)->IsSelected(b), false);
    EXPECT_FALSE(all->UnselectAll());
}

TEST_F(PageControllerTest, IndexedAccessSeesOnlyBelongingItems)
{
    const ANNOTATION_ID a = Place(), b = Place();
    controller->AddSelection(a, POINTER_ID(1), 0, false);
    controller->AddSelection(b, POINTER_ID(2), 1, false);
    boost::shared_ptr<CNotePageSelection> second =
        boost::dynamic_pointer_cast<CNotePageSelection>(controller->GetPageSelection(2));
    ASSERT_TRUE(second != nullptr);
    EXPECT_EQ(second->GetCount(), 1u);
    EXPECT_EQ(second->GetIDAt(0), b);
    EXPECT_EQ(second->GetIDAt(1), -1);
    EXPECT_TRUE(second->GetAt(1) == nullptr);
    EXPECT_EQ(second->GetSelectedItemSelectorPointerID(0), 2);
    EXPECT_EQ(second->GetSelectedItemSelectorPointerID(5), 0);

    // The all-users set answers by every item, whoever selected it.
    boost::shared_ptr<CNotePageSelection> all =
        boost::dynamic_pointer_cast<CNotePageSelection>(controller->GetAllUsersPageSelection());
    CAtlArray<ANNOTATION_ID> both, one;
    both.Add(b);
    both.Add(a);
    one.Add(a);
    EXPECT_TRUE(all->AreAnnotationsAlreadySelected(both));
    EXPECT_FALSE(all->AreAnnotationsAlreadySelected(one));
}

TEST_F(PageControllerTest, SelectionSetIdsAreNeverReused)
{
    const SELECTION_ID first = controller->MarqueeSelectBegin();
    controller->MarqueeSelectEnd(first);
    EXPECT_EQ(first, 0);
    EXPECT_EQ(controller->MarqueeSelectBegin(), 1);
}

}  // namespace
