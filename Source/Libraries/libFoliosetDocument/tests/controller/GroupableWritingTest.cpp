/*
 * Checks when strokes written one after another are gathered into a group on the page and when
 * they stay apart. The fixture gives the controller a clock that moves only when a test advances
 * it, registers each stroke, hands its id to AddGroupableWritingToPage and reads the outcome from
 * the foreground list and the members of its objects. The tests vary one condition at a time, such
 * as pause, pen, pointer, distance or a change to the first stroke, and keep the others within
 * reach. Where several cases share a page, ClearAllAutoGroups ends the open groups but earlier
 * strokes stay, so the counts are taken relative to them.
 */
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "DocumentTestSupport.h"
#include "FoliosetNotifier.h"
#include "NotePageController.h"
#include "NotePageModel.h"
#include "NotePageSelection.h"
#include "PageObjectProperties.h"

namespace {

// Shared by all tests and never set back, so time only moves forward from one test to the next.
DWORD g_now = 5000000;

// A stroke that may not be grouped (a group refuses it as a member).
class CUngroupableStroke : public CPageObject
{
public:
    explicit CUngroupableStroke(RectF bounds) : CPageObject(ANNOTATION_PEN, bounds) {}
    HRESULT GetProperty(CAnnProp* property) override
    {
        // Both the type and the id must match; any other query goes on to the base class, so the
        // stroke is otherwise an ordinary pen stroke.
        CBoolProp* flag = PropAs<CBoolProp>(property);
        if (flag != nullptr && property->GetPropertyID() == PROPID_GROUPABLE) {
            flag->m_value = false;
            return S_OK;
        }
        return CPageObject::GetProperty(property);
    }
};

DWORD Ticks()
{
    return g_now;
}

// A page on which strokes are written one after another; the clock is the
// test's own.
class GroupableWritingTest : public ::testing::Test
{
protected:
    GroupableWritingTest()
    {
        EnsureDocumentTestEnvironment();
        // The tick source is static, not part of one controller, so the destructor has to take it
        // out again.
        CNotePageController::SetTickSource(&Ticks);
        document.GetNotifier()->UserAnnotationCreated.addEventListener(
            [this](PAGE_ID, ANNOTATION_ID id) { created.push_back(id); }, ListenerPriority::Normal);
    }
    ~GroupableWritingTest() override { CNotePageController::SetTickSource(nullptr); }

    // Writes a stroke after the given pause; its id.
    ANNOTATION_ID Write(RectF bounds, DWORD pause = 1000, POINTER_ID pointer = 1, COLORREF colour = 0xFF,
                        ANNOTATION_TYPE type = ANNOTATION_PEN)
    {
        g_now += pause;
        CComPtr<CPageObject> stroke = MakeObject(type, bounds);
        stroke->PutProperty(CColorProp(PROPID_LINECOLOR, colour));
        // Kept so that a test can change the stroke just written through strokes.back().
        strokes.push_back(stroke);
        // The controller is given only an id, so the stroke must be in the master list first.
        const ANNOTATION_ID id = controller->AddToMasterList(stroke, true);
        EXPECT_EQ(controller->AddGroupableWritingToPage(id, pointer), S_OK);
        return id;
    }

    std::vector<ANNOTATION_ID> Foreground() { return StackOf(*model); }

    // The members of the foreground object with that id, in order.
    std::vector<ANNOTATION_ID> MembersOf(ANNOTATION_ID group)
    {
        std::vector<ANNOTATION_ID> members;
        CComPtr<IAnnotation4Base> object = model->FindInMasterList(group);
        CComPtr<IAnnotation4List> list = PageObjects::Query<IAnnotation4List>(object, UUID_IAnnotation4List);
        // An object without the list interface, such as a lone stroke, yields no members.
        for (unsigned i = 0; list != nullptr && i < list->GetCount(); ++i)
            members.push_back(IdOf(list->GetSubAnnotationByIndex(i)));
        return members;
    }

    // The id must be in the master list, since the result is dereferenced directly.
    ANNOTATION_TYPE TypeOf(ANNOTATION_ID id) { return model->FindInMasterList(id)->GetAnnotationType(); }

    // The order of these members matters: the model is built from the document, and the controller
    // from both.
    CTestDocument document;
    boost::shared_ptr<CNotePageModel> model{new CNotePageModel(&document, L"page0.svg", L"Page 1")};
    boost::shared_ptr<CNotePageController> controller{new CNotePageController(&document, model)};
    std::vector<CComPtr<CPageObject>> strokes;
    std::vector<ANNOTATION_ID> created;
};

} // namespace

TEST_F(GroupableWritingTest, TwoStrokesWrittenCloseTogetherBecomeOneGroup)
{
    const ANNOTATION_ID first = Write(RectF(100, 100, 20, 20));
    // A lone stroke stands on the page as itself; the group object appears only with the second
    // one.
    EXPECT_EQ(Foreground(), std::vector<ANNOTATION_ID>{first});
    EXPECT_EQ(created, std::vector<ANNOTATION_ID>{first});

    const ANNOTATION_ID second = Write(RectF(150, 100, 20, 20));
    const std::vector<ANNOTATION_ID> page = Foreground();
    ASSERT_EQ(page.size(), 1u);
    EXPECT_EQ(TypeOf(page[0]), ANNOTATION_COLLECTION);
    EXPECT_EQ(MembersOf(page[0]), (std::vector<ANNOTATION_ID>{first, second}));
    // The second stroke raises two events, the first of them with the id -1.
    EXPECT_EQ(created, (std::vector<ANNOTATION_ID>{first, -1, second}));
}

TEST_F(GroupableWritingTest, AGroupIdleForMoreThanThreeSecondsIsClosed)
{
    // The limit itself still joins: a pause of 3000 adds one object to the page, 3001 adds two.
    for (DWORD pause : {3000u, 3001u}) {
        controller->ClearAllAutoGroups();
        const size_t before = Foreground().size();
        Write(RectF(100, 400, 20, 20), 5000);
        Write(RectF(150, 400, 20, 20), pause);
        EXPECT_EQ(Foreground().size(), before + (pause == 3000u ? 1u : 2u)) << pause;
    }
}

TEST_F(GroupableWritingTest, AnotherPenTypeOrPointerStartsANewGroup)
{
    const ANNOTATION_ID first = Write(RectF(100, 100, 20, 20));
    // This stroke and the two after it share the same bounds, 30 to the right of the first, so
    // only colour, type or pointer can keep them apart.
    const ANNOTATION_ID red = Write(RectF(150, 100, 20, 20), 500, 1, 0x0000FF00);
    const ANNOTATION_ID marker = Write(RectF(150, 100, 20, 20), 500, 1, 0xFF, ANNOTATION_HILIGHTER);
    const ANNOTATION_ID other = Write(RectF(150, 100, 20, 20), 500, 2);
    EXPECT_EQ(Foreground(), (std::vector<ANNOTATION_ID>{first, red, marker, other}));

    // The first pen again, near its first stroke, joins that group.
    const ANNOTATION_ID again = Write(RectF(100, 130, 20, 20), 500);
    const std::vector<ANNOTATION_ID> page = Foreground();
    ASSERT_EQ(page.size(), 4u);
    // Joining moves the first stroke's place: the group now stands last, above the three others.
    EXPECT_EQ(MembersOf(page.back()), (std::vector<ANNOTATION_ID>{first, again}));
}

TEST_F(GroupableWritingTest, NearnessReachesFortyPlusTwentySidewaysAndTwentyDown)
{
    // The first stroke ends at 120 both ways. A second at 179 is 59 away and joins, one at 180 is
    // 60 away and does not. The tall one is 95 away, beyond the reach of the short strokes, and
    // joins because of its height of 200.
    struct Case {
        RectF second;
        bool joins;
        const char* what;
    } cases[] = {
        {RectF(179, 100, 10, 10), true, "59 right of the group"},
        {RectF(180, 100, 10, 10), false, "60 right of the group"},
        {RectF(100, 139, 10, 10), true, "19 below"},
        {RectF(100, 140, 10, 10), false, "20 below"},
        {RectF(215, 100, 5, 200), true, "a tall stroke reaches 100 sideways"},
    };
    for (const Case& c : cases) {
        controller->ClearAllAutoGroups();
        const size_t before = Foreground().size();
        // The long pause falls before the first stroke; the second follows after the default 1000,
        // so only distance decides.
        Write(RectF(100, 100, 20, 20), 5000);
        Write(c.second);
        EXPECT_EQ(Foreground().size(), before + (c.joins ? 1u : 2u)) << c.what;
    }
}

TEST_F(GroupableWritingTest, AMovedSelectedOrManipulatedFirstStrokeIsNotJoined)
{
    const ANNOTATION_ID first = Write(RectF(100, 100, 20, 20));
    // Moved by 4, the first stroke is still only 26 from the next one, so distance can't be what
    // keeps them apart.
    strokes.back()->put_RawPosition(RectF(104, 100, 20, 20));
    Write(RectF(150, 100, 20, 20));
    EXPECT_EQ(Foreground().size(), 2u) << "moved";

    controller->ClearAllAutoGroups();
    const ANNOTATION_ID lone = Write(RectF(100, 400, 20, 20), 5000);
    controller->AddSelection(lone, 1, -1, false);
    Write(RectF(150, 400, 20, 20));
    // Strokes of the earlier parts stay on the page, so each part that forms no group adds two: 2,
    // 4, then 6.
    EXPECT_EQ(Foreground().size(), 4u) << "selected";

    controller->ClearAllAutoGroups();
    Write(RectF(100, 700, 20, 20), 5000);
    // The second stroke is not written yet, so strokes.back() is the first of this pair.
    controller->SetAnnotationIsBeingManipulated(3, AsBase(strokes.back()));
    Write(RectF(150, 700, 20, 20));
    EXPECT_EQ(Foreground().size(), 6u) << "manipulated";
    EXPECT_NE(first, -1);
}

// The first stroke's bounds are compared as read: a drag at a zoom above 1 or
// a script may move or resize it by less than a unit.
TEST_F(GroupableWritingTest, AFirstStrokeMovedOrResizedByLessThanAUnitIsNotJoined)
{
    const struct {
        const char* change;
        RectF to;
    } cases[] = {
        {"moved 0.4 right", RectF(100.4f, 100, 20, 20)},
        {"moved 0.4 down", RectF(100, 100.4f, 20, 20)},
        {"made 0.3 wider", RectF(100, 100, 20.3f, 20)},
        {"made 0.3 taller", RectF(100, 100, 20, 20.3f)},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.change);
        controller->ClearAllAutoGroups();
        const size_t before = Foreground().size();
        Write(RectF(100, 100, 20, 20), 5000);
        // The gap to the next stroke stays near 30 in each case, well within reach; only the
        // changed bounds can prevent the join.
        strokes.back()->put_RawPosition(c.to);
        Write(RectF(150, 100, 20, 20));
        EXPECT_EQ(Foreground().size(), before + 2);
    }
}

TEST_F(GroupableWritingTest, EveryTenthStrokeRenewsTheGroupObject)
{
    std::vector<ANNOTATION_ID> written;
    // Nine strokes, each 10 wide and starting where the last one ended, all go into one group.
    for (int i = 0; i < 9; ++i)
        written.push_back(Write(RectF(100 + 10 * i, 100, 10, 10), 100));
    const ANNOTATION_ID before = Foreground().at(0);
    written.push_back(Write(RectF(190, 100, 10, 10), 100));
    const ANNOTATION_ID renewed = Foreground().at(0);
    // The tenth stroke gives the group a new id while its members and their order stay the same,
    // so a group id kept from earlier no longer names what is on the page.
    EXPECT_NE(renewed, before);
    EXPECT_EQ(Foreground().size(), 1u);
    EXPECT_EQ(MembersOf(renewed), written);

    written.push_back(Write(RectF(200, 100, 10, 10), 100));
    EXPECT_EQ(Foreground(), std::vector<ANNOTATION_ID>{renewed}) << "the eleventh joins the new group";
    EXPECT_EQ(MembersOf(renewed), written);
}

TEST_F(GroupableWritingTest, FinishingEndsTheGroupsOfEveryPointer)
{
    Write(RectF(100, 100, 20, 20), 1000, 3);
    Write(RectF(100, 400, 20, 20), 100, 5);
    // Only pointer 3 is named, but the group of pointer 5 must end too. If it stayed open, its
    // second stroke, 10 away, would join and the page would hold three objects.
    controller->ForceGroupableWritingFinish(3);
    Write(RectF(130, 100, 20, 20), 100, 3);
    Write(RectF(130, 400, 20, 20), 100, 5);
    EXPECT_EQ(Foreground().size(), 4u);
}

TEST_F(GroupableWritingTest, AStrokeTheGroupRefusesStaysOnThePage)
{
    const ANNOTATION_ID first = Write(RectF(100, 100, 20, 20));
    g_now += 100;
    CComPtr<CPageObject> stroke;
    // Attach takes over the reference from new without adding another.
    stroke.Attach(new CUngroupableStroke(RectF(130, 100, 20, 20)));
    // Same colour, pointer and type as the first stroke, and only 10 away, so nothing but the
    // refusal keeps it out.
    stroke->PutProperty(CColorProp(PROPID_LINECOLOR, 0xFF));
    strokes.push_back(stroke);
    const ANNOTATION_ID refused = controller->AddToMasterList(stroke, true);
    ASSERT_EQ(controller->AddGroupableWritingToPage(refused, 1), S_OK);

    const std::vector<ANNOTATION_ID> page = Foreground();
    ASSERT_EQ(page.size(), 2u);
    // The first stroke is already inside a group of its own here: the group is formed even though
    // the second member is refused.
    EXPECT_EQ(MembersOf(page[0]), std::vector<ANNOTATION_ID>{first});
    EXPECT_EQ(page[1], refused);
}

TEST_F(GroupableWritingTest, AnUnknownStrokeFailsButMarksThePageChanged)
{
    // Cleared first, so the flag checked below can only have been set by the failing call.
    controller->ClearDirty();
    EXPECT_EQ(controller->AddGroupableWritingToPage(4242, 1), E_FAIL);
    EXPECT_TRUE(controller->IsDirty());
    EXPECT_TRUE(Foreground().empty());
}

TEST_F(GroupableWritingTest, ClearingThePageEndsItsGroups)
{
    Write(RectF(100, 100, 20, 20));
    Write(RectF(130, 100, 20, 20));
    controller->ClearAllExceptTemplateAndLocked();
    ASSERT_TRUE(Foreground().empty());
    // Only 10 right of the last stroke and 1000 later, so it would have joined the old group had
    // that still been open.
    const ANNOTATION_ID after = Write(RectF(160, 100, 20, 20));
    EXPECT_EQ(Foreground(), std::vector<ANNOTATION_ID>{after}) << "not into the group taken off the page";
}
