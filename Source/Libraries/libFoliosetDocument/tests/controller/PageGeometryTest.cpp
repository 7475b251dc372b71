/*
 * Checks how the page controller moves, rotates, mirrors, aligns, distributes and snaps objects,
 * and which events it announces on the way. The usual pattern is to place objects, call Reset to
 * drop what placing recorded, run one controller call, and compare the events, raw positions or
 * dirty flag with worked values. Events are compared as text and often by index, so a change in
 * their wording or order shows up here. Several id lists carry a number that belongs to no object,
 * which pins down how an operation treats missing ids.
 */
#include <functional>

#include "PageEditingTestSupport.h"
#include "pagesnap.h"

namespace {

// An object that asks to be snapped to targets of a kind.
class CSnappingObject : public CPageObject
{
public:
    explicit CSnappingObject(RectF bounds) : CPageObject(ANNOTATION_SHAPE, bounds) {}
    HRESULT GetProperty(CAnnProp* property) override
    {
        // The property id tells which concrete type was passed, so the cast holds only inside this
        // branch. The answer has to equal the name of the snap target that the test adds; other
        // ids go on to the base class.
        if (property->m_propertyID == PROPID_SNAPHINT) {
            static_cast<CStringProp*>(property)->m_value = CAtlString(L"dot");
            return S_OK;
        }
        return CPageObject::GetProperty(property);
    }
};

using PageGeometryTest = PageEditingTest;

TEST_F(PageGeometryTest, PlacingAnnouncesTheMoveBothAreasAndTheChangedRegion)
{
    const ANNOTATION_ID id = Place(RectF(10, 20, 30, 40));
    Reset();
    controller->PutPosition(id, RectF(100.5f, 5, 30, 40), POINTER_ID(4));
    EXPECT_EQ(Text(Raw(id)), "(100.5,5,30,40)");
    ASSERT_EQ(events.size(), 4u);
    EXPECT_EQ(events[0], "moved " + std::to_string(id) + " (10,20,30,40)>(100.5,5,30,40) by 4");
    EXPECT_EQ(events[1].substr(0, 6), "redraw");
    EXPECT_EQ(events[2].substr(0, 6), "redraw");
    EXPECT_NE(events[1], events[2]);  // new area first, then the old one
    // The union of both areas as left, top, right, bottom: x runs from 10 to 100.5 + 30 = 130.5,
    // announced as 130, and y from 5 to 20 + 40 = 60.
    EXPECT_EQ(events[3], "changed [10,5,130,60]");
    EXPECT_TRUE(controller->IsDirty());
}

TEST_F(PageGeometryTest, AnIdNotOnThePageOnlyMarksItDirty)
{
    // The steps below capture this list by reference, so it must live until the loop has run them.
    CAtlArray<ANNOTATION_ID> missing = Ids({4242});
    struct Step {
        const char* name;
        std::function<void()> run;
    } steps[] = {
        {"PutPosition", [&] { controller->PutPosition(4242, RectF(1, 1, 1, 1), POINTER_ID(1)); }},
        {"OffsetAnnotation", [&] { controller->OffsetAnnotation(4242, 1, 1, 1, POINTER_ID(1)); }},
        {"PutRotation", [&] { controller->PutRotation(4242, 45, POINTER_ID(1), nullptr); }},
        {"DeltaRotation", [&] { controller->DeltaRotation(4242, 45, POINTER_ID(1)); }},
        {"MoveRotationPoint", [&] { controller->MoveRotationPoint(4242, PointF(1, 1), POINTER_ID(1)); }},
        {"MirrorAnnotations", [&] { controller->MirrorAnnotations(missing, PROPID_FLIPHORIZONTAL, POINTER_ID(1)); }},
    };
    for (const Step& step : steps) {
        // Starting each step with an empty record ties an unexpected event to the step named in
        // the message.
        Reset();
        step.run();
        EXPECT_TRUE(events.empty()) << step.name;
        EXPECT_TRUE(controller->IsDirty()) << step.name;
    }
}

TEST_F(PageGeometryTest, OffsettingRedrawsAroundTheMoveWithoutAChangedRegion)
{
    const ANNOTATION_ID id = Place(RectF(10, 20, 30, 40));
    Reset();
    // The position shifts by exactly 5 and -5, so the 2.0f does not scale it. The move is
    // announced second of three events, and unlike PutPosition no changed region follows.
    controller->OffsetAnnotation(id, 5, -5, 2.0f, POINTER_ID(2));
    EXPECT_EQ(Text(Raw(id)), "(15,15,30,40)");
    ASSERT_EQ(events.size(), 3u);
    EXPECT_EQ(events[1], "moved " + std::to_string(id) + " (10,20,30,40)>(15,15,30,40) by 2");
    EXPECT_TRUE(Events("changed").empty());
}

TEST_F(PageGeometryTest, RotationSnapsNearTheRightAnglesAndWrapsIntoACircle)
{
    // An angle 2.4 degrees off a right angle still snaps (182.4 to 180), one 3 degrees off does
    // not (183 and 357 stay). 359 and -1 both snap to the full circle and must read 0, not 360.
    const struct {
        float asked;
        float expected;
    } cases[] = {{91, 90}, {357, 357}, {359, 0}, {-1, 0}, {182.4f, 180}, {183, 183}, {45, 45}};
    for (const auto& c : cases) {
        // A fresh object for each case keeps the angle left by the case before out of the result.
        const ANNOTATION_ID id = Place(RectF(0, 0, 20, 20));
        Reset();
        controller->PutRotation(id, c.asked, POINTER_ID(1), nullptr);
        EXPECT_NEAR(model->FindInMasterList(id)->get_Rotation(), c.expected, 0.01) << c.asked;
        ASSERT_FALSE(Events("rotated").empty());
        EXPECT_EQ(Events("changed").size(), 1u);
    }
}

TEST_F(PageGeometryTest, AStraightLineAnnouncesItsNegatedNewAngleAsTheOldOne)
{
    const ANNOTATION_ID line = Place(RectF(0, 0, 50, 1), ANNOTATION_STRAIGHTLINE);
    const ANNOTATION_ID shape = Place(RectF(0, 0, 50, 50));
    Reset();
    // For the line the announced old angle is -30, the new one negated, although it was never
    // turned before. The shape announces its real old angle, 0.
    controller->PutRotation(line, 30, POINTER_ID(3), nullptr);
    PointF centre(7, 7);
    // Passing a centre adds "about" to the event; the line's null centre does not.
    controller->PutRotation(shape, 30, POINTER_ID(3), &centre);
    EXPECT_EQ(Events("rotated"), (std::vector<std::string>{"rotated " + std::to_string(line) + " -30>30 by 3",
                                                           "rotated " + std::to_string(shape) + " 0>30 by 3 about"}));
    Reset();
    // The delta is added to the 30 degrees set above, giving 45, and no centre is announced.
    controller->DeltaRotation(shape, 15, POINTER_ID(3));
    EXPECT_EQ(Events("rotated"), (std::vector<std::string>{"rotated " + std::to_string(shape) + " 30>45 by 3"}));
}

TEST_F(PageGeometryTest, MovingTheRotationPointIsAnUndoStepOfItsOwnForAllPointers)
{
    const ANNOTATION_ID id = Place(RectF(0, 0, 20, 20));
    std::vector<int> started;
    // The listener is added after placing, so only commands started from here on are recorded. The
    // types are stored as int to compare with a plain number.
    document.GetNotifier()->CommandStarting.addEventListener([&](tagUNDOREDOTYPE type) { started.push_back(type); },
                                                             ListenerPriority::Normal);
    Reset();
    controller->MoveRotationPoint(id, PointF(3, 4), POINTER_ID(9));
    EXPECT_EQ(started, std::vector<int>{31});
    // The event carries the id alone; pointer 9, which made the call, is not named in it.
    EXPECT_EQ(Events("pivot"), std::vector<std::string>{"pivot " + std::to_string(id)});
    const PointF now = model->FindInMasterList(id)->GetAnnotationRotationPoint();
    EXPECT_EQ(now.X, 3);
    EXPECT_EQ(now.Y, 4);
}

TEST_F(PageGeometryTest, MirroringTwiceRestoresEveryObject)
{
    const ANNOTATION_ID a = Place(), b = Place();
    // 999 is skipped without stopping the run: b, listed after it, is still mirrored, and no
    // property event names 999.
    CAtlArray<ANNOTATION_ID> ids = Ids({a, 999, b});
    Reset();
    controller->MirrorAnnotations(ids, PROPID_FLIPHORIZONTAL, POINTER_ID(2));
    CBoolProp flag(PROPID_FLIPHORIZONTAL);
    model->FindInMasterList(a)->GetProperty(&flag);
    EXPECT_TRUE(flag.m_value);
    controller->MirrorAnnotations(ids, PROPID_FLIPHORIZONTAL, POINTER_ID(2));
    model->FindInMasterList(b)->GetProperty(&flag);
    EXPECT_FALSE(flag.m_value);
    const std::string A = std::to_string(a), B = std::to_string(b);
    EXPECT_EQ(Events("property"), (std::vector<std::string>{"property " + A + " #50 by 2", "property " + B + " #50 by 2",
                                                            "property " + A + " #50 by 2",
                                                            "property " + B + " #50 by 2"}));
    // Index 2 is the third change, a in the second call. Its old value is true because the first
    // call had set the flag.
    EXPECT_TRUE(PropAs<CBoolProp>(changedFrom[2].get())->m_value);
}

TEST_F(PageGeometryTest, AligningMovesEachObjectToTheCommonBounds)
{
    // The common bounds run from (10,0) to (80,70). Their centre is x 45 and y 35, so centring
    // puts the first object at x 45 - 5 = 40 and the second at 45 - 20 = 25. The "Vertical"
    // methods change only x, the "Horizontal" ones only y.
    const struct {
        const char* name;
        HRESULT (CNotePageController::*align)(CAtlArray<ANNOTATION_ID>&);
        const char* first;
        const char* second;
    } cases[] = {
        {"left", &CNotePageController::DoVerticalAlignLeft, "(10,0,10,10)", "(10,50,40,20)"},
        {"centre", &CNotePageController::DoVerticalAlignCenter, "(40,0,10,10)", "(25,50,40,20)"},
        {"right", &CNotePageController::DoVerticalAlignRight, "(70,0,10,10)", "(40,50,40,20)"},
        {"top", &CNotePageController::DoHorizontalAlignTop, "(10,0,10,10)", "(40,0,40,20)"},
        {"middle", &CNotePageController::DoHorizontalAlignCenter, "(10,30,10,10)", "(40,25,40,20)"},
        {"bottom", &CNotePageController::DoHorizontalAlignBottom, "(10,60,10,10)", "(40,50,40,20)"},
    };
    for (const auto& c : cases) {
        // Aligning moves the objects, so each case places its own pair. Those of earlier cases are
        // not in the list and do not widen the bounds.
        const ANNOTATION_ID a = Place(RectF(10, 0, 10, 10)), b = Place(RectF(40, 50, 40, 20));
        CAtlArray<ANNOTATION_ID> ids = Ids({a, 777, b});
        Reset();
        EXPECT_EQ((controller.get()->*c.align)(ids), S_OK);
        EXPECT_EQ(Text(Raw(a)), c.first) << c.name;
        EXPECT_EQ(Text(Raw(b)), c.second) << c.name;
        EXPECT_EQ(events.back(), "redraw [0,0,2000,800]") << c.name;
    }
}

TEST_F(PageGeometryTest, AligningOneObjectStillAnnouncesItsZeroMove)
{
    const ANNOTATION_ID a = Place(RectF(10, 0, 10, 10));
    CAtlArray<ANNOTATION_ID> ids = Ids({a});
    Reset();
    // With one object the common bounds are its own, so it is moved to where it already is. The
    // call takes no pointer, and the event says -1.
    controller->DoVerticalAlignLeft(ids);
    ASSERT_EQ(events.size(), 4u);
    EXPECT_EQ(events[1], "moved " + std::to_string(a) + " (10,0,10,10)>(10,0,10,10) by -1");
    EXPECT_EQ(events[3], "redraw [0,0,2000,800]");
}

TEST_F(PageGeometryTest, DistributionDividesTheFreeSpaceByEveryIdGiven)
{
    const ANNOTATION_ID a = Place(RectF(0, 0, 10, 10)), b = Place(RectF(50, 5, 10, 10)),
                        c = Place(RectF(90, 9, 10, 10));
    // The order of the list counts, not the order on the page: c, the rightmost, goes first. The
    // bounds are 100 wide and the objects fill 30, so each gap is 70 / 3 = 23.33.
    CAtlArray<ANNOTATION_ID> ids = Ids({c, a, b});
    controller->DoHorizontalDistribution(ids);
    EXPECT_NEAR(Raw(c).X, 0, 0.01);
    EXPECT_NEAR(Raw(a).X, 33.33, 0.01);
    EXPECT_NEAR(Raw(b).X, 66.67, 0.01);  // ends 23.33 short of the right edge
    EXPECT_EQ(Raw(b).Y, 5);

    // An id not on the page still counts: 70 / 4.
    CAtlArray<ANNOTATION_ID> withMissing = Ids({a, 555, b, c});
    // The missing id shrinks the gap to 17.5 but takes no place itself: b lands at 10 + 17.5 =
    // 27.5 and c at 27.5 + 10 + 17.5 = 55.
    controller->DoHorizontalDistribution(RectF(0, 0, 100, 10), withMissing);
    EXPECT_NEAR(Raw(a).X, 0, 0.01);
    EXPECT_NEAR(Raw(b).X, 27.5, 0.01);
    EXPECT_NEAR(Raw(c).X, 55, 0.01);
}

TEST_F(PageGeometryTest, OverlappingObjectsAreDistributedTenApart)
{
    const ANNOTATION_ID a = Place(RectF(0, 0, 40, 40)), b = Place(RectF(5, 10, 40, 40)),
                        c = Place(RectF(8, 20, 40, 40));
    CAtlArray<ANNOTATION_ID> ids = Ids({a, b, c});
    // Three heights of 40 do not fit in bounds 60 high, so the free space would be -60. A fixed
    // gap of 10 is used instead, which gives steps of 50.
    controller->DoVerticalDistribution(ids);
    EXPECT_EQ(Raw(a).Y, 0);
    EXPECT_EQ(Raw(b).Y, 50);
    EXPECT_EQ(Raw(c).Y, 100);  // past the reference's bottom at 60
    EXPECT_EQ(Raw(c).X, 8);
    CAtlArray<ANNOTATION_ID> none;
    EXPECT_EQ(controller->DoVerticalDistribution(none), S_OK);
}

TEST_F(PageGeometryTest, SelectionBoundsCoverThePlacedObjectsOnly)
{
    const ANNOTATION_ID a = Place(RectF(10, 20, 10, 10)), b = Place(RectF(-5, 40, 10, 30));
    // The missing id adds nothing; counted as an empty rectangle at the origin it would pull the
    // top from 20 up to 0. The width is 20 - (-5) = 25, the height 70 - 20 = 50.
    CAtlArray<ANNOTATION_ID> ids = Ids({a, 123, b});
    EXPECT_EQ(Text(controller->GetSelectionBounds(ids)), "(-5,20,25,50)");
    CAtlArray<ANNOTATION_ID> missing = Ids({123});
    EXPECT_EQ(Text(controller->GetSelectionBounds(missing)), "(0,0,0,0)");
}

TEST_F(PageGeometryTest, AnObjectWithoutASnapHintStaysAndLeavesThePageClean)
{
    const ANNOTATION_ID a = Place(RectF(10, 20, 10, 10));
    CAtlArray<ANNOTATION_ID> ids = Ids({a});
    Reset();
    controller->SnapObjectsIntoPlace(ids);
    EXPECT_EQ(Text(Raw(a)), "(10,20,10,10)");
    EXPECT_TRUE(events.empty());
    EXPECT_FALSE(controller->IsDirty());
}

TEST_F(PageGeometryTest, AnObjectSnapsItsCentreOntoANearbyTarget)
{
    // The object's centre starts at (85,90). Snapping puts the centre, not the corner, on
    // (100,100), so a 10 by 10 object ends at (95,95).
    model->GetPageSnap().AddSnap(new CSnapPoint("dot", PointF(100, 100), 50));
    CComPtr<CPageObject> object;
    // Attach takes over the reference that new returns without adding another.
    object.Attach(new CSnappingObject(RectF(80, 85, 10, 10)));
    const ANNOTATION_ID id = PlaceObject(object);
    CAtlArray<ANNOTATION_ID> ids = Ids({id});
    Reset();
    controller->SnapObjectsIntoPlace(ids);
    EXPECT_EQ(Text(Raw(id)), "(95,95,10,10)");
    EXPECT_EQ(Events("snapped"), std::vector<std::string>{"snapped " + std::to_string(id) + " to -1 -1"});
    EXPECT_TRUE(controller->IsDirty());
}

TEST_F(PageGeometryTest, EndingAMoveLowOnThePageGrowsIt)
{
    const ANNOTATION_ID a = Place(RectF(10, 20, 10, 10));
    CAtlArray<ANNOTATION_ID> ids = Ids({a});
    EXPECT_FALSE(controller->PositionObjectsAtEndOfMove(PointF(0, 0), ids));
    // The position is set on the object itself, so the page height is left for the call below to
    // adjust. The object's bottom is then at 900 + 10 = 910.
    model->FindInMasterList(a)->put_RawPosition(RectF(10, 900, 10, 10));
    EXPECT_TRUE(controller->PositionObjectsAtEndOfMove(PointF(0, 0), ids));
    EXPECT_GE(model->GetPageHeight(), 910);
}

TEST_F(PageGeometryTest, OnlyConnectionEndsLookForConnectionCandidates)
{
    // An object on the page makes sure the answers below are not false merely because the page is
    // empty.
    Place();
    CComPtr<IAnnotation4Base> none;
    EXPECT_FALSE(controller->PageHasConnectionCandidateFor(none));
    CComPtr<IAnnotation4Base> shape = AsBase(Make());
    EXPECT_FALSE(controller->PageHasConnectionCandidateFor(shape));
}

}  // namespace
