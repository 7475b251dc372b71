/*
 * Checks how a page controller keeps track of what is selected, by whom, and in which numbered
 * set. The tests place objects on a page, select them through the controller or directly in its
 * registry, and read the result back by object, by set, by pointer or over all users. Ordinary
 * sets and marquees draw their ids from one counter, and a set disappears with its last object.
 * Sets that are being manipulated or belong to an open marquee survive the bulk deselecting calls.
 * A listener counts the selection announcements, since several changes may be reported as one.
 */
#include <gtest/gtest.h>

#include "DocumentTestSupport.h"
#include "FoliosetNotifier.h"
#include "NotePageController.h"
#include "NotePageModel.h"
#include "NotePageSelection.h"
#include "SelectionSets.h"

namespace {

class SelectionSetsTest : public ::testing::Test
{
protected:
    SelectionSetsTest()
    {
        EnsureDocumentTestEnvironment();
        document.GetNotifier()->SelectionChanged.addEventListener([this](PAGE_ID) { ++announced; },
                                                                  ListenerPriority::Normal);
    }

    // An object needs two steps: the master list gives it its id, and the foreground then takes
    // that id on top of the page. The objects vector holds a further reference for as long as the
    // fixture lives.
    ANNOTATION_ID Place()
    {
        CComPtr<CPageObject> object = MakeObject(ANNOTATION_SHAPE);
        objects.push_back(object);
        const ANNOTATION_ID id = controller->AddToMasterList(object, true);
        EXPECT_EQ(controller->AddToForeground(id, CNotePageModel::kOnTop, nullptr, POINTER_ID(-1)), S_OK);
        return id;
    }

    // The set is built outside the registry, so a test can hand it to selectAnnotation or store it
    // in m_Sets by itself.
    boost::shared_ptr<CNotePageSelection> NewSet(POINTER_ID pointer)
    {
        return boost::shared_ptr<CNotePageSelection>(
            new CNotePageSelection(&document, controller.get(), model, pointer, false, true));
    }

    // The order of these members matters: model and controller take the document's address and are
    // therefore built after it and destroyed before it.
    CTestDocument document;
    boost::shared_ptr<CNotePageModel> model{new CNotePageModel(&document, L"page0.svg", L"Page 1")};
    boost::shared_ptr<CNotePageController> controller{new CNotePageController(&document, model)};
    std::vector<CComPtr<CPageObject>> objects;
    int announced = 0;
};

// Of the pointer 0x1234 the low byte 0x34 is kept and the type goes in the byte above it, which
// gives 0x0234 for a pen. The pointers 0 and -1 come back unchanged, without a type.
TEST(SelectionSetsInputIds, InputIdsCarryThePointersLowByteAndTheType)
{
    struct Case {
        POINTER_ID pointer;
        InputType::Enumeration type;
        INPUT_ID expected;
    } cases[] = {
        {0, InputType::Pen, 0},
        {-1, InputType::Finger, -1},
        {0x1234, InputType::Pen, 0x0234},
        {0x1234, InputType::Undefined, 0},  // no tool manager to ask
    };
    for (const Case& c : cases)
        EXPECT_EQ(CSelectionSets::getInputId(c.pointer, c.type), c.expected) << c.pointer << " " << c.type;
}

// A missing set or the annotation id -1 is ignored and uses up no id. The marquee then draws 0, so
// the first real set gets 1. It survives the removal of a because b is still in it, and goes with
// b, together with its pointer and input entries.
TEST_F(SelectionSetsTest, RegistryDrawsIdsOnceAndDropsEmptiedSets)
{
    const ANNOTATION_ID a = Place(), b = Place();
    CSelectionSets& sets = *controller->GetSelectionSets();
    sets.selectAnnotation(boost::shared_ptr<CNotePageSelection>(), a, 3, -1);
    sets.selectAnnotation(NewSet(3), -1, 3, -1);
    EXPECT_EQ(sets.m_LastId, -1);  // nothing drawn

    EXPECT_EQ(controller->MarqueeSelectBegin(), 0);
    boost::shared_ptr<CNotePageSelection> set = NewSet(3);
    sets.selectAnnotation(set, a, 3, -1);
    sets.selectAnnotation(set, b, 3, 1);
    EXPECT_EQ(sets.m_Objects[a], 1);  // shares the marquee's counter
    EXPECT_EQ(set->GetCount(), 2u);

    sets.removeSelection(a);
    EXPECT_EQ(sets.m_Sets.count(1), 1u);
    EXPECT_EQ(sets.m_Pointers.count(3), 1u);
    sets.removeSelection(b);
    EXPECT_EQ(sets.m_Sets.count(1), 0u);
    EXPECT_EQ(sets.m_Pointers.count(3), 0u);
    EXPECT_EQ(sets.m_Inputs.count(0), 0u);

    sets.removeSelectionSet(42);  // unknown: nothing
    // The next id is 2 although set 1 is gone: ids are not handed out again, so an old id can't
    // come to mean a new set.
    EXPECT_EQ(controller->MarqueeSelectBegin(), 2);
}

// Two inputs and two pointers are registered for set 5. Removing the set drops the entry of input
// 0x0101 and the walk ends there, so input 0x0102 and pointer 2 keep their entries. Code that
// looks up a set through these maps must expect an id whose set no longer exists.
TEST_F(SelectionSetsTest, RemovalWalksStopAtTheFirstEmptiedEntry)
{
    CSelectionSets& sets = *controller->GetSelectionSets();
    sets.m_Sets[5] = NewSet(1);
    sets.updateSelectionSetMaps(-1, 0x0101, 1, 5);
    sets.updateSelectionSetMaps(-1, 0x0102, 2, 5);
    sets.removeSelectionSet(5);
    EXPECT_EQ(sets.m_Inputs.count(0x0101), 0u);
    EXPECT_EQ(sets.m_Inputs.count(0x0102), 1u);  // kept on purpose
    EXPECT_EQ(sets.m_Pointers.count(2), 1u);
}

TEST_F(SelectionSetsTest, EachAddAndRemoveAnnouncesOnce)
{
    const ANNOTATION_ID a = Place(), b = Place(), c = Place();
    announced = 0;
    CAtlArray<ANNOTATION_ID> ids;
    ids.Add(a);
    ids.Add(b);
    // Two objects added in one call share a set and cause one announcement, not two.
    controller->AddSelection(ids, 4, -1, false);
    EXPECT_EQ(announced, 1);
    EXPECT_EQ(controller->FindSelectionSetID(a), controller->FindSelectionSetID(b));
    EXPECT_EQ(controller->FindSelectionPointerID(a), 4);

    controller->AddSelection(a, 5, -1, false);  // already held by pointer 4
    EXPECT_EQ(announced, 1);

    controller->RemoveSelectionInTheSameSet(ids);
    EXPECT_EQ(announced, 2);
    EXPECT_EQ(controller->GetAllUsersPageSelection()->IsSelected(a), false);
    EXPECT_EQ(controller->GetPerSelectionSetBinCount(), 0u);
    EXPECT_EQ(controller->GetPerPointerSelectionBinCount(), 0u);

    {
        // The announcement is held back while the batch object lives. Adding and removing c leaves
        // the count at 2, and the end of the block brings a single announcement for both changes,
        // so the braces are part of the check.
        CFoliosetNotifier::CAutoBatchSelectionChangedEvents batch(document.GetNotifier());
        controller->AddSelection(c, 4, -1, false);
        controller->RemoveSelection(c, -1);
        EXPECT_EQ(announced, 2);
    }
    EXPECT_EQ(announced, 3);
}

// The set of a counts as first because it was the first one made. The set of c does so because of
// the true in its call, although two sets were there before it.
TEST_F(SelectionSetsTest, OnlyTheFirstOrOnlySetIsMarkedFirst)
{
    const ANNOTATION_ID a = Place(), b = Place(), c = Place();
    controller->AddSelection(a, 1, -1, false);
    controller->AddSelection(b, 2, -1, false);
    controller->AddSelection(c, 3, -1, true);
    EXPECT_TRUE(controller->GetPageSelectionOfAnnotation(a)->IsFirstSetInSelectionSets());
    EXPECT_FALSE(controller->GetPageSelectionOfAnnotation(b)->IsFirstSetInSelectionSets());
    EXPECT_TRUE(controller->GetPageSelectionOfAnnotation(c)->IsFirstSetInSelectionSets());
}

// The marquee id exists as soon as the marquee begins, before anything is selected. Asking for a
// position past the last marquee gives -1, and so does the search for a best selection once the
// empty marquee has ended.
TEST_F(SelectionSetsTest, AMarqueeThatSelectedNothingLeavesNoSet)
{
    EXPECT_FALSE(controller->IsMarqueeSelecting(-1));
    const SELECTION_ID marquee = controller->MarqueeSelectBegin();
    EXPECT_TRUE(controller->IsMarqueeSelecting(-1));
    EXPECT_EQ(controller->GetMarqueeSelectionIDAt(0), marquee);
    EXPECT_EQ(controller->GetMarqueeSelectionIDAt(1), -1);
    controller->MarqueeSelectEnd(marquee);
    EXPECT_FALSE(controller->IsMarqueeSelecting(-1));
    EXPECT_EQ(controller->GetPerSelectionSetBinCount(), 0u);
    EXPECT_EQ(controller->FindBestPossibleSelectionId(1), -1);
}

// The earlier record wins. After set 1 is tied to pointer 7, neither set 2 with pointer 7 nor set
// 1 with pointer 8 is recorded.
TEST_F(SelectionSetsTest, ManipulationRecordsAreOneToOne)
{
    controller->SetSelectionBeingManipulated(1, 7);
    controller->SetSelectionBeingManipulated(2, 7);  // pointer 7 is busy
    controller->SetSelectionBeingManipulated(1, 8);  // set 1 is taken
    EXPECT_EQ(controller->GetSelectionIDManipulatedBy(7), 1);
    EXPECT_EQ(controller->GetPointerIDManipulating(2), -1);
    EXPECT_EQ(controller->GetSelectionIDManipulatedBy(8), -1);
    controller->ClearSelectionBeingManipulated(1);
    EXPECT_FALSE(controller->SelectionIsBeingManipulated(1));

    const ANNOTATION_ID a = Place(), b = Place();
    CComPtr<IAnnotation4Base> first = model->FindInMasterList(a), second = model->FindInMasterList(b);
    controller->SetAnnotationIsBeingManipulated(7, first);
    controller->SetAnnotationIsBeingManipulated(8, second);
    // Asking for an object held by another pointer still costs pointer 8 its own: second is
    // released, first stays with 7, and 8 ends up with nothing.
    controller->SetAnnotationIsBeingManipulated(8, first);  // held by 7: 8 lets go, records nothing
    EXPECT_EQ(controller->GetPointerManipulatingAnnotation(first), 7);
    EXPECT_FALSE(controller->AnnotationIsBeingManipulated(second));
    EXPECT_TRUE(controller->PointerIDIsManipulating(8) == nullptr);
    controller->SetAnnotationIsBeingManipulated(-1, second);
    EXPECT_FALSE(controller->AnnotationIsBeingManipulated(second));
    controller->ResetManipulationMaps();
    EXPECT_FALSE(controller->AnnotationIsBeingManipulated(first));
}

// The two calls name no set, so a and b land in separate sets of pointer 3. That is why b can stay
// selected while a is dropped.
TEST_F(SelectionSetsTest, DeselectingByInputSparesManipulatedSets)
{
    const ANNOTATION_ID a = Place(), b = Place();
    controller->AddSelection(a, 3, -1, false);
    controller->AddSelection(b, 3, -1, false);
    controller->SetSelectionBeingManipulated(controller->FindSelectionSetID(b), 9);
    controller->RemoveSelectionByInputType(3);
    EXPECT_FALSE(controller->GetAllUsersPageSelection()->IsSelected(a));
    EXPECT_TRUE(controller->GetAllUsersPageSelection()->IsSelected(b));
}

}  // namespace

namespace {

// The set keeps its id when pointer 2 adds c, but it changes hands as a whole: a and b now appear
// in pointer 2's selection and a is gone from that of pointer 1. Code that remembers a pointer for
// a set must look it up again after such a call.
TEST_F(SelectionSetsTest, ASetChangesOwnerWhenAnotherPointerAddsToIt)
{
    const ANNOTATION_ID a = Place(), b = Place(), c = Place();
    CAtlArray<ANNOTATION_ID> ids;
    ids.Add(a);
    ids.Add(b);
    controller->AddSelection(ids, 1, -1, false);
    SELECTION_ID set = controller->FindSelectionSetID(a);
    controller->AddToExistingSelectionSet(set, 2, c);
    EXPECT_EQ(controller->FindSelectionSetID(a), set);
    EXPECT_EQ(controller->FindSelectionSetID(c), set);
    EXPECT_EQ(controller->FindSelectionPointerIDOfSet(set), 2);
    CAtlArray<ANNOTATION_ID> second;
    controller->GetPageSelection(2)->GetSelection(second);
    EXPECT_EQ(Ids(second), (std::vector<ANNOTATION_ID>{a, b, c}));
    EXPECT_EQ(controller->GetPageSelection(1)->IsSelected(a), false);
}

// The set of a is idle and goes. The set of b stays because pointer 2 is manipulating it, and that
// of c because its marquee was begun and not yet ended.
TEST_F(SelectionSetsTest, DeselectingSparesSetsInUse)
{
    const ANNOTATION_ID a = Place(), b = Place(), c = Place();
    controller->AddSelection(a, 1, -1, false);
    controller->AddSelection(b, 2, -1, false);
    const SELECTION_ID marquee = controller->MarqueeSelectBegin();
    controller->AddSelection(c, 3, marquee, false);
    controller->SetSelectionBeingManipulated(controller->FindSelectionSetID(b), 2);
    controller->DeselectNonMarqueeingOrManipulatedSets(-1);
    boost::shared_ptr<INotePageSelection> all = controller->GetAllUsersPageSelection();
    EXPECT_FALSE(all->IsSelected(a));
    EXPECT_TRUE(all->IsSelected(b));
    EXPECT_TRUE(all->IsSelected(c));
}

}  // namespace
