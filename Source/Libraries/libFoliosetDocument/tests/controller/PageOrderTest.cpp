/*
 * Checks the stacking order of a page's foreground: moving objects to the front, to the back or by
 * one step, putting a whole order, grouping and ungrouping. The fixture places four objects and
 * keeps their ids, and the tests compare the foreground list, bottom first, with the expected ids.
 * They also compare the "shuffled" event, whose text gives the order before and after, the ids
 * removed and added, the ids given and the pointer. Calls without a pointer argument are announced
 * with the tool manager's last pointer, 6.
 */
#include "AnnotationFactory.h"
#include "IAnnotation4List.h"
#include "PageEditingTestSupport.h"
#include "ToolTestSupport.h"

namespace {

// An object that says it may not be grouped.
class CUngroupableObject : public CPageObject
{
public:
    CUngroupableObject() : CPageObject(ANNOTATION_SHAPE) {}
    HRESULT GetProperty(CAnnProp* property) override
    {
        // Only this one question gets its own answer; the base class handles the rest, so the
        // object otherwise behaves as a plain shape.
        if (property->m_propertyID == PROPID_GROUPABLE) {
            static_cast<CBoolProp*>(property)->m_value = false;
            return S_OK;
        }
        return CPageObject::GetProperty(property);
    }
};

// Four objects A, B, C, D from the bottom up, with a tool manager that last
// heard from pointer 6.
class PageOrderTest : public PageEditingTest
{
protected:
    PageOrderTest()
    {
        tools.manager->lastPointer = 6;
        // The comma operator runs these from left to right, which is what puts A at the bottom and
        // D on top.
        A = Place(), B = Place(), C = Place(), D = Place();
        Reset();
    }

    std::string Order(std::initializer_list<ANNOTATION_ID> ids) { return Text(Ids(ids)); }

    // Takes B's place with an object that may not be grouped.
    void MakeBUngroupable()
    {
        CComPtr<CPageObject> object;
        object.Attach(new CUngroupableObject);
        objects.push_back(object);
        // B must be taken off first: index 1 is its place only while A alone lies below it. B then
        // takes the new object's id, so orders written with B stay valid in the tests.
        model->RemoveFromForeground(B);
        B = controller->AddToMasterList(object, true);
        EXPECT_EQ(model->AddToForeground(B, 1), S_OK);
        Reset();
    }

    CFakeToolManagerScope tools;
    ANNOTATION_ID A, B, C, D;
};

TEST_F(PageOrderTest, MovesReorderTheForegroundAndAnnounceIt)
{
    // Objects sent to the front or back keep the order of the list. In the last case the start
    // index 0 covers only A, so A steps over B while C, at index 1 of the list, stays.
    const struct {
        const char* name;
        std::function<void(CNotePageController&)> move;
        std::vector<int> expected;
    } cases[] = {
        {"front", [&](CNotePageController& c) { CAtlArray<ANNOTATION_ID> ids = Ids({A, C}); c.DoMoveToFront(ids); },
         {B, D, A, C}},
        {"back", [&](CNotePageController& c) { CAtlArray<ANNOTATION_ID> ids = Ids({C, D}); c.DoMoveToBack(ids); },
         {C, D, A, B}},
        {"forward", [&](CNotePageController& c) { CAtlArray<ANNOTATION_ID> ids = Ids({B}); c.DoMoveForward(ids, 0); },
         {A, C, B, D}},
        {"top stays top",
         [&](CNotePageController& c) { CAtlArray<ANNOTATION_ID> ids = Ids({D}); c.DoMoveForward(ids, 0); },
         {A, B, C, D}},
        {"backward",
         [&](CNotePageController& c) { CAtlArray<ANNOTATION_ID> ids = Ids({B}); c.DoMoveBackward(ids, 0); },
         {B, A, C, D}},
        {"bottom stays bottom",
         [&](CNotePageController& c) { CAtlArray<ANNOTATION_ID> ids = Ids({A}); c.DoMoveBackward(ids, 0); },
         {A, B, C, D}},
        {"only from the start index down",
         [&](CNotePageController& c) { CAtlArray<ANNOTATION_ID> ids = Ids({A, C}); c.DoMoveForward(ids, 0); },
         {B, A, C, D}},
    };
    for (const auto& c : cases) {
        // Each case starts from the same order again, and Reset then drops whatever restoring it
        // announced.
        EXPECT_EQ(model->ApplyAnnotationIDArray(Ids({A, B, C, D})), S_OK);
        Reset();
        c.move(*controller);
        CAtlArray<ANNOTATION_ID> expected;
        for (int id : c.expected)
            expected.Add(id);
        EXPECT_EQ(Text(Foreground()), Text(expected)) << c.name;
        const std::vector<std::string> shuffles = Events("shuffled");
        // One event is expected even where the order stays as it was, as for the object already on
        // top.
        ASSERT_EQ(shuffles.size(), 1u) << c.name;
        // Reordering neither adds nor removes objects, so both of those lists are empty. A search
        // is used because the event's text goes on after this part.
        EXPECT_NE(shuffles[0].find(Order({A, B, C, D}) + ">" + Text(expected) + " -{} +{}"), std::string::npos)
            << shuffles[0];
        EXPECT_NE(shuffles[0].find(" by 6"), std::string::npos) << c.name;
    }
}

TEST_F(PageOrderTest, OnlyBringingToFrontOrBackMarksThePageDirty)
{
    CAtlArray<ANNOTATION_ID> ids = Ids({B});
    controller->DoMoveForward(ids, 0);
    controller->DoMoveBackward(ids, 0);
    EXPECT_FALSE(controller->IsDirty());
    // The two single steps above left the page clean; this call alone sets the flag.
    controller->DoMoveToBack(ids);
    EXPECT_TRUE(controller->IsDirty());
}

TEST_F(PageOrderTest, ANegativeStartMovesNothingButOnlyForwardAnnouncesIt)
{
    CAtlArray<ANNOTATION_ID> ids = Ids({B});
    // With a start index of -1 no id of the list is reached. Backward then stays silent, while
    // forward still announces an unchanged order.
    controller->DoMoveBackward(ids, -1);
    EXPECT_TRUE(events.empty());
    controller->DoMoveForward(ids, -1);
    EXPECT_EQ(Events("shuffled").size(), 1u);
    EXPECT_EQ(Text(Foreground()), Order({A, B, C, D}));
}

TEST_F(PageOrderTest, MeasurementToolsStayAboveObjectsBroughtToFront)
{
    CComPtr<IAnnotation4Base> ruler = AsBase(Make(ANNOTATION_RULER));
    const ANNOTATION_ID R = controller->AddToMasterList(ruler, true);
    EXPECT_EQ(controller->AddToForeground(R, CNotePageModel::kOnTop, nullptr, POINTER_ID(-1)), S_OK);
    CAtlArray<ANNOTATION_ID> ids = Ids({A});
    // A goes above D but stops below the ruler, which was put on top before.
    controller->DoMoveToFront(ids);
    EXPECT_EQ(Text(Foreground()), Order({B, C, D, A, R}));
}

TEST_F(PageOrderTest, PuttingAnOrderAnnouncesItAndRedrawsThePage)
{
    // The order given is the one the page already has, yet it is announced and the page redrawn
    // all the same.
    EXPECT_EQ(controller->PutAnnotationOrder(Ids({A, B, C, D})), S_OK);
    EXPECT_EQ(events, (std::vector<std::string>{"shuffled " + Order({A, B, C, D}) + ">" + Order({A, B, C, D}) +
                                                    " -{} +{} given " + Order({A, B, C, D}) + " by 6",
                                                "redraw [0,0,800,6000]"}));
    EXPECT_TRUE(controller->IsDirty());

    CAtlArray<ANNOTATION_ID> before, after, added, removed;
    // Objects left out of the list leave the order: B and C are reported as removed, not kept
    // behind D and A.
    EXPECT_EQ(controller->ShuffleAnnotations(Ids({D, A}), before, after, added, removed), S_OK);
    EXPECT_EQ(Text(after), Order({D, A}));
    EXPECT_EQ(Text(removed), Order({B, C}));
    EXPECT_TRUE(added.IsEmpty());
}

TEST_F(PageOrderTest, AGroupTakesTheFirstListedObjectsPlaceAndKeepsTheListsOrder)
{
    CAtlArray<ANNOTATION_ID> ids = Ids({C, A}), notGrouped;
    ANNOTATION_ID G = -1;
    // C is listed first, so the group takes C's place between B and D; A's place would have given
    // G, B, D. The event reports the group as added but not its members as removed.
    ASSERT_EQ(controller->DoGroup(ids, notGrouped, POINTER_ID(3), G), S_OK);
    ASSERT_NE(G, -1);
    EXPECT_EQ(Text(Foreground()), Order({B, G, D}));
    CComPtr<IAnnotation4List> members = PageObjects::ListOf(model->FindInMasterList(G));
    ASSERT_EQ(members->GetCount(), 2u);
    EXPECT_EQ(IdOf(members->GetSubAnnotationByIndex(0)), C);
    EXPECT_EQ(IdOf(members->GetSubAnnotationByIndex(1)), A);
    EXPECT_TRUE(notGrouped.IsEmpty());
    EXPECT_EQ(Events("shuffled"), std::vector<std::string>{"shuffled " + Order({A, B, C, D}) + ">" + Order({B, G, D}) +
                                                           " -{} +" + Order({G}) + " given " + Order({C, A}) +
                                                           " by 3"});
}

TEST_F(PageOrderTest, ObjectsThatMayNotBeGroupedStayWhereTheyAre)
{
    MakeBUngroupable();
    CAtlArray<ANNOTATION_ID> ids = Ids({B, C}), notGrouped;
    ANNOTATION_ID G = -1;
    // Only C is grouped, but the place still comes from the first id listed, the refused B: the
    // group enters at index 1 and pushes B up. From C's place the order would be A, B, G, D.
    EXPECT_EQ(controller->DoGroup(ids, notGrouped, POINTER_ID(3), G), S_OK);
    EXPECT_EQ(Text(notGrouped), Order({B}));
    EXPECT_EQ(Text(Foreground()), Order({A, G, B, D}));
}

TEST_F(PageOrderTest, NothingGroupableEntersNoEmptyGroup)
{
    MakeBUngroupable();
    CAtlArray<ANNOTATION_ID> ids = Ids({B, 999}), notGrouped;
    CAtlArray<CComPtr<IAnnotation4Base>> before;
    model->GetAllAnnotations(before);
    // Starting from 0 shows that the failing call itself writes -1.
    ANNOTATION_ID G = 0;
    EXPECT_EQ(controller->DoGroup(ids, notGrouped, POINTER_ID(3), G), E_INVALIDARG);
    EXPECT_EQ(G, -1);
    // The refused object is reported; 999, which is no object at all, is not.
    EXPECT_EQ(Text(notGrouped), Order({B}));
    EXPECT_EQ(Text(Foreground()), Order({A, B, C, D}));
    EXPECT_TRUE(events.empty());
    CAtlArray<CComPtr<IAnnotation4Base>> all;
    model->GetAllAnnotations(all);
    // An equal count shows that the failed call leaves no empty group behind in the model.
    EXPECT_EQ(all.GetCount(), before.GetCount());
}

TEST_F(PageOrderTest, UngroupingPutsTheMembersAtTheGroupsPlace)
{
    CAtlArray<ANNOTATION_ID> ids = Ids({B, C}), notGrouped, members;
    ANNOTATION_ID G = -1;
    ASSERT_EQ(controller->DoGroup(ids, notGrouped, POINTER_ID(3), G), S_OK);
    ASSERT_EQ(Text(Foreground()), Order({A, G, D}));
    Reset();
    // The members come back at index 1 in the group's own order. The event names the group as
    // removed, and lists B and C as given rather than as added.
    EXPECT_EQ(controller->UngroupForegroundAnnotation(G, members, POINTER_ID(4)), S_OK);
    EXPECT_EQ(Text(Foreground()), Order({A, B, C, D}));
    EXPECT_EQ(Text(members), Order({B, C}));
    EXPECT_EQ(Events("redraw [0,0,800,6000]").size(), 2u);
    EXPECT_EQ(Events("shuffled"), std::vector<std::string>{"shuffled " + Order({A, G, D}) + ">" +
                                                           Order({A, B, C, D}) + " -" + Order({G}) + " +{} given " +
                                                           Order({B, C}) + " by 4"});
    EXPECT_EQ(Events("removed"), std::vector<std::string>{"removed " + Order({G})});
    EXPECT_TRUE(controller->IsDirty());
}

TEST_F(PageOrderTest, UngroupingWhatIsNoGroupOnThePageFailsSilently)
{
    CAtlArray<ANNOTATION_ID> members;
    // An ordinary object and an unknown id fail alike, before anything is announced or written to
    // the list of members.
    EXPECT_EQ(controller->UngroupForegroundAnnotation(B, members, POINTER_ID(4)), E_INVALIDARG);
    EXPECT_EQ(controller->UngroupForegroundAnnotation(4242, members, POINTER_ID(4)), E_INVALIDARG);
    EXPECT_TRUE(events.empty());
    EXPECT_TRUE(members.IsEmpty());
}

}  // namespace
