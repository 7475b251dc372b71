#include <gtest/gtest.h>

#include "DocumentTestSupport.h"
#include "FoliosetNotifier.h"
#include "NotePageController.h"
#include "NotePageModel.h"
#include "NotePageSelection.h"
#include "PageObjectProperties.h"

namespace {

class PageSelectionTest : public ::testing::Test
{
protected:
    PageSelectionTest()
    {
        EnsureDocumentTestEnvironment();
        document.GetNotifier()->SelectionChanged.addEventListener([this](PAGE_ID) { ++announced; },
                                                                  ListenerPriority::Normal);
    }

    ANNOTATION_ID Place(ANNOTATION_TYPE type = ANNOTATION_SHAPE, LONG lockFlags = 0)
    {
        CComPtr<CPageObject> object = MakeObject(type);
        objects.push_back(object);
        const ANNOTATION_ID id = controller->AddToMasterList(object, true);
        EXPECT_EQ(controller->AddToForeground(id, CNotePageModel::kOnTop, nullptr, POINTER_ID(-1)), S_OK);
        object->PutProperty(CLongProp(PROPID_LOCKFLAGS, lockFlags));
        return id;
    }

    CNotePageSelection& Mine() { return *boost::dynamic_pointer_cast<CNotePageSelection>(controller->GetPageSelection(1)); }
    CNotePageSelection& All()
    {
        return *boost::dynamic_pointer_cast<CNotePageSelection>(controller->GetAllUsersPageSelection());
    }

    CTestDocument document;
    boost::shared_ptr<CNotePageModel> model{new CNotePageModel(&document, L"page0.svg", L"Page 1")};
    boost::shared_ptr<CNotePageController> controller{new CNotePageController(&document, model)};
    std::vector<CComPtr<CPageObject>> objects;
    int announced = 0;
};

TEST_F(PageSelectionTest, SelectAllTakesUnlockedObjectsAndAnnouncesOnce)
{
    const ANNOTATION_ID a = Place(), locked = Place(ANNOTATION_SHAPE, 30), b = Place();
    announced = 0;
    EXPECT_TRUE(Mine().SelectAll());
    EXPECT_EQ(announced, 1);
    CAtlArray<ANNOTATION_ID> ids;
    Mine().GetSelection(ids);
    EXPECT_EQ(Ids(ids), (std::vector<ANNOTATION_ID>{a, b}));

    EXPECT_TRUE(Mine().SelectAllLocked());
    CAtlArray<ANNOTATION_ID> lockedOnly;
    Mine().GetSelection(lockedOnly);
    EXPECT_EQ(Ids(lockedOnly), (std::vector<ANNOTATION_ID>{locked}));
    EXPECT_TRUE(Mine().IsLockedSelection(30, true));
    EXPECT_TRUE(Mine().IsLockedSelection(2, false));
    EXPECT_FALSE(Mine().IsLockedSelection(1, false));

    Mine().SelectBackground();
    EXPECT_EQ(All().GetCount(), 0u);
}

TEST_F(PageSelectionTest, SelectAllOnAnEmptyPageAnnouncesOnlyWhenSomethingWasUnselected)
{
    announced = 0;
    EXPECT_FALSE(Mine().SelectAll());
    EXPECT_EQ(announced, 0);
    EXPECT_FALSE(Mine().UnselectAll());
    EXPECT_EQ(announced, 0);
}

TEST_F(PageSelectionTest, StackingQueriesLookAtTheSelectedPlaces)
{
    const ANNOTATION_ID a = Place(), b = Place(), c = Place();
    struct Case {
        std::vector<ANNOTATION_ID> selected;
        bool forward;
        bool backward;
    } cases[] = {
        {{}, false, false},
        {{c, b}, false, true},  // the top two, in any order
        {{a, b}, true, false},
        {{b}, true, true},
        {{a, b, c}, false, false},
    };
    for (const Case& c : cases) {
        All().UnselectAll();
        for (ANNOTATION_ID id : c.selected)
            controller->AddSelection(id, 1, -1, false);
        EXPECT_EQ(Mine().CanMoveForward(), c.forward) << c.selected.size();
        EXPECT_EQ(Mine().CanMoveBackward(), c.backward) << c.selected.size();
    }
}

TEST_F(PageSelectionTest, InertSelectionsStillRemove)
{
    const ANNOTATION_ID a = Place();
    controller->AddSelection(a, 1, -1, false);
    boost::shared_ptr<CNotePageSelection> inert = controller->GetPageSelectionOfSet(99);
    inert->RemoveSelection(model->FindInMasterList(a).p);
    EXPECT_FALSE(All().IsSelected(a));
}

TEST_F(PageSelectionTest, TypeAndLaunchQueries)
{
    const ANNOTATION_ID video = Place(ANNOTATION_VIDEO), shape = Place();
    objects.back()->PutProperty(CStringProp(PROPID_LINK, L"http://example.org/"));
    objects.back()->PutProperty(CLongProp(PROPID_LINKLAUNCH, 1));
    controller->AddSelection(video, 1, -1, false);
    EXPECT_TRUE(Mine().IsOnlyVideoAnns());
    EXPECT_FALSE(Mine().HasLinkAndObjectLaunchAnns());
    controller->AddSelection(shape, 1, -1, false);
    EXPECT_TRUE(Mine().HasVideoAnnotations());
    EXPECT_FALSE(Mine().IsOnlyVideoAnns());
    EXPECT_TRUE(Mine().HasLinkAndObjectLaunchAnns());
    CAtlArray<ANNOTATION_TYPE> types;
    Mine().GetSelectedAnnotationTypes(types);
    ASSERT_EQ(types.GetCount(), 2u);
    EXPECT_EQ(types[0], ANNOTATION_VIDEO);
    EXPECT_TRUE(Mine().IsSafeToCopy());
}

TEST_F(PageSelectionTest, TablesCountAsTextHoldersButNotAsText)
{
    const ANNOTATION_ID table = Place(ANNOTATION_TABLE), text = Place(ANNOTATION_TEXT), shape = Place();
    controller->AddSelection(table, 1, -1, false);
    controller->AddSelection(shape, 1, -1, false);
    CAtlArray<ANNOTATION_ID> ids;
    ids.Add(999);  // emptied first
    Mine().GetSelectedTextAnnotations(ids);
    EXPECT_EQ(Ids(ids), (std::vector<ANNOTATION_ID>{table}));
    EXPECT_FALSE(Mine().HasTextAnnotations());
    controller->AddSelection(text, 1, -1, false);
    EXPECT_TRUE(Mine().HasTextAnnotations());
    EXPECT_EQ(PageObjects::IdOf(Mine().GetFirstSelectedTextAnnotations()), text);
}

}  // namespace
