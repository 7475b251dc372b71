/*
 * Tests how a whiteboard page hands out selections and tracks who is selecting. A page is built on
 * a test document and then given a controller through Initialize. With a recording controller, the
 * tests read back which operation a request reached and with which argument; with the real one,
 * they compare the returned selection pointers for identity. The last two tests cover state that
 * the page answers for itself: the map of selecting flags, and dual-write mode, which follows the
 * number of users in the document's view state.
 */
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "NotePageController.h"
#include "NotePageModel.h"
#include "NotePageSelection.h"
#include "WhiteboardPage.h"
#include "WhiteboardTestSupport.h"

namespace {

// The cast yields null for an empty pointer as well as for a selection of another class, so both
// read as "none" instead of crashing the comparison.
std::string TagOf(const boost::shared_ptr<INotePageSelection>& selection)
{
    CTaggedSelection* tagged = dynamic_cast<CTaggedSelection*>(selection.get());
    return tagged ? tagged->tag : "none";
}

class PageSelectionTest : public ::testing::Test
{
protected:
    // The member initialisers below have already run when this body starts, so the document exists
    // by the time the page is created on it.
    PageSelectionTest()
    {
        EnsureWhiteboardTestEnvironment();
        page = CreateWhiteboardPage(tagWBStrings(), document);
    }

    // A failed ASSERT leaves only this helper; the calling test carries on with its next line.
    void Initialize(const boost::shared_ptr<INotePageController>& controller)
    {
        ASSERT_EQ(page->Initialize(nullptr, {}, &parent, {}, model, controller, false), S_OK);
    }

    // Declaration order matters: the model is built from the document's raw pointer, and since
    // members are destroyed in reverse, the page goes before the parent, model and document that
    // it was given.
    boost::shared_ptr<CWhiteboardTestDocument> document{new CWhiteboardTestDocument()};
    boost::shared_ptr<CNotePageModel> model{new CNotePageModel(document.get(), L"page1.svg", L"Page 1")};
    CFakePageParent parent;
    boost::shared_ptr<CWhiteboardPage> page;
};

} // namespace

TEST_F(PageSelectionTest, EachRequestGoesToItsControllerOperationWithItsArgument)
{
    boost::shared_ptr<CRecordingPageController> controller(new CRecordingPageController());
    Initialize(controller);
    IWhiteboardPageLayerHost* host = page.get();
    EXPECT_EQ(TagOf(host->GetSelPtr(5)), "pointer 5");
    EXPECT_EQ(TagOf(host->GetSelPtrForAnnotation(12)), "annotation 12");
    EXPECT_EQ(TagOf(host->GetSelPtrForSet(3)), "set 3");
    // The tag prints the argument in decimal: 0x0207 is 519, and 0x0102 below is 258.
    EXPECT_EQ(TagOf(host->GetInputTypeSelPtr(0x0207)), "input type 519");
    EXPECT_EQ(TagOf(host->GetInputTypeSelPtrForInput(0x0102)), "input 258");
    EXPECT_EQ(TagOf(host->GetAllUsersSelPtr()), "all 0");
    // Asks through the page's other interface, which must lead to the same controller operation
    // and pass -1 on unchanged.
    EXPECT_EQ(TagOf(static_cast<IWhiteboardPage3*>(page.get())->GetSelPtr(-1)), "pointer -1");
    CAtlArray<ANNOTATION_ID> ids;
    EXPECT_TRUE(host->GetSelSet(44, ids));
    ASSERT_EQ(ids.GetCount(), 1u);
    EXPECT_EQ(ids[0], 44);
    // Nothing is cached: the same request asks again.
    host->GetSelPtr(5);
    // Seven selection requests, one GetSelSet and the repeated request make nine, so GetSelSet is
    // logged by the controller too.
    EXPECT_EQ(controller->asked.size(), 9u);
    EXPECT_EQ(controller->asked.back(), "pointer 5");
}

TEST_F(PageSelectionTest, WithTheRealControllerEachPointerKeepsItsOwnSelection)
{
    boost::shared_ptr<CNotePageController> controller(new CNotePageController(document.get(), model));
    Initialize(controller);
    boost::shared_ptr<INotePageSelection> all = page->GetAllUsersSelPtr();
    ASSERT_TRUE(all);
    // Pointer -1 stands for all users, in the lookup by pointer and in the one by input type.
    EXPECT_EQ(page->GetSelPtr(-1), all);
    EXPECT_EQ(page->GetInputTypeSelPtr(-1), all);

    // The zoom is set before pointer 7 is first asked for. Its selection is a separate object, yet
    // must report the same 1.5.
    boost::dynamic_pointer_cast<CNotePageSelection>(all)->SetCurrentZoom(1.5f);
    boost::shared_ptr<INotePageSelection> mine = page->GetSelPtr(7);
    ASSERT_TRUE(mine);
    EXPECT_NE(mine, all);
    EXPECT_EQ(page->GetSelPtr(7), mine);
    EXPECT_EQ(boost::dynamic_pointer_cast<CNotePageSelection>(mine)->GetCurrentZoom(), 1.5f);

    boost::shared_ptr<INotePageSelection> byInput = page->GetInputTypeSelPtr(7);
    ASSERT_TRUE(byInput);
    EXPECT_EQ(page->GetInputTypeSelPtr(7), byInput);
    // The input id that the controller gives for pointer 7 must lead back to the selection found
    // by the pointer itself.
    EXPECT_EQ(page->GetInputTypeSelPtrForInput(controller->GetInputId(7)), byInput);
    boost::shared_ptr<INotePageSelection> otherInput = page->GetInputTypeSelPtrForInput(0x0309);
    ASSERT_TRUE(otherInput);
    EXPECT_NE(otherInput, byInput);
    EXPECT_EQ(page->GetInputTypeSelPtrForInput(0x0309), otherInput);
}

TEST_F(PageSelectionTest, AnObjectInNoSelectionHasNoSetAndANewSelectionNotKept)
{
    boost::shared_ptr<CNotePageController> controller(new CNotePageController(document.get(), model));
    Initialize(controller);
    CAtlArray<ANNOTATION_ID> ids;
    // The 99 is a marker: a lookup that finds nothing must return false and leave the caller's
    // array as it was, neither emptied nor extended.
    ids.Add(99);
    EXPECT_FALSE(page->GetSelSet(1234, ids));
    EXPECT_FALSE(page->GetSelSet(-1, ids));
    ASSERT_EQ(ids.GetCount(), 1u);
    EXPECT_EQ(ids[0], 99);
    boost::shared_ptr<INotePageSelection> loose = page->GetSelPtrForAnnotation(1234);
    ASSERT_TRUE(loose);
    // The first selection is still held in loose, so its address can't be reused and different
    // pointers do prove different objects.
    EXPECT_NE(page->GetSelPtrForAnnotation(1234), loose);
    EXPECT_NE(loose, page->GetAllUsersSelPtr());
}

TEST_F(PageSelectionTest, TheSelectingFlagsLiveInOneSharedMapThatNeverShrinks)
{
    // Usable before Initialize.
    page->setMultiUserIsSelecting(3, true);
    boost::shared_ptr<MultiUserSelectingMap> early = page->getMultiUserIsSelecting();
    EXPECT_EQ(early->GetCount(), 1u);

    Initialize(boost::shared_ptr<INotePageController>(new CRecordingPageController()));
    boost::shared_ptr<MultiUserSelectingMap> map = page->getMultiUserIsSelecting();
    // Initialize puts a new, empty map in place, so a handle taken earlier no longer follows the
    // page. Here early still has its one entry for pointer 3.
    EXPECT_NE(map, early);
    EXPECT_EQ(map->GetCount(), 0u);

    page->setMultiUserIsSelecting(4, true);
    page->setMultiUserIsSelecting(4, false);
    // Clearing a flag stores false under the pointer and keeps the entry, hence a count of 1 and a
    // Lookup that succeeds.
    ASSERT_EQ(map->GetCount(), 1u);
    bool selecting = true;
    EXPECT_TRUE(map->Lookup(4, selecting));
    EXPECT_FALSE(selecting);

    // Written through the handle, not the page: the page must then update this same entry, which
    // leaves two keys, 4 and 9.
    map->SetAt(9, true);
    page->setMultiUserIsSelecting(9, false);
    EXPECT_EQ(page->getMultiUserIsSelecting()->GetCount(), 2u);
    EXPECT_TRUE(map->Lookup(9, selecting));
    EXPECT_FALSE(selecting);

    page.reset();
    // The handle shares ownership, so the map and its entries outlive the page.
    EXPECT_EQ(map->GetCount(), 2u);
}

TEST_F(PageSelectionTest, DualWriteMeansExactlyTwoUsers)
{
    Initialize(boost::shared_ptr<INotePageController>(new CRecordingPageController()));
    const struct {
        int users;
        bool dual;
    } cases[] = {{0, false}, {1, false}, {2, true}, {3, false}, {4, false}};
    for (const auto& c : cases) {
        // The count changes between calls with no new Initialize, so the page has to read it
        // afresh for each answer.
        document->uiState->users = c.users;
        EXPECT_EQ(page->IsInDualWriteMode(), c.dual) << c.users;
    }
}
