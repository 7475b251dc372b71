// The ruler worked by its own zones: turning about the zero mark, moving,
// lengthening, flipping the scales, the interaction modes, scaling with the
// resize handle, its properties and its redraw requests.
#include "MeasuringToolTestSupport.h"

namespace {

const float kPi = 3.14159265f;

class RulerInteractionTest : public RulerTest
{
protected:
    HRESULT Down(PointF page)
    {
        action = 0;
        type = INTERACTION_TYPE_NONE;
        return ruler->OnLButtonDown(SDGraphicsContextPtr(), page, 0, 1.0f, action, type);
    }

    // The page point turned about the pivot by the degrees.
    PointF Turned(PointF page, float degrees)
    {
        const PointF pivot = ruler->GetCenterPoint();
        const float radius = std::hypot(page.X - pivot.X, page.Y - pivot.Y);
        const float angle = std::atan2(page.Y - pivot.Y, page.X - pivot.X) + degrees * kPi / 180.0f;
        return PointF(pivot.X + radius * std::cos(angle), pivot.Y + radius * std::sin(angle));
    }

    CURSORACTION action = 0;
    tagINTERACTION_TYPE type = INTERACTION_TYPE_NONE;
};

TEST_F(RulerInteractionTest, ANewRulerIsTheFactorysMetricStripWithItsTraits)
{
    CComPtr<IAnnotation4Base> made = CreateAnnotationObject(ANNOTATION_RULER, nullptr);
    ASSERT_TRUE(made);
    CoAnnotationRuler* fresh = static_cast<CoAnnotationRuler*>(made.p);
    EXPECT_EQ(ANNOTATION_RULER, made->GetAnnotationType());
    ExpectRectNear([&] { RectF r; made->get_RawPosition(&r); return r; }(), 0, 0, 465, 60);
    EXPECT_EQ(600.0f, fresh->GetLogicalLength());
    EXPECT_TRUE(fresh->IsMetric());
    EXPECT_TRUE(fresh->IsDualMeasurement());
    EXPECT_EQ(3, fresh->GetInteractionMode());
    EXPECT_FALSE(static_cast<CoAnnotationRuler*>(CreateRulerAnnotation({}, false).p)->IsMetric());

    CBoolProp keepsShape(PROPID_RESIZE), turnsByGesture(PROPID_GESTUREROTATE), scalesByGesture(PROPID_GESTURESCALE);
    ASSERT_EQ(S_OK, made->GetProperty(&keepsShape));
    ASSERT_EQ(S_OK, made->GetProperty(&turnsByGesture));
    ASSERT_EQ(S_OK, made->GetProperty(&scalesByGesture));
    EXPECT_TRUE(keepsShape.m_value);
    EXPECT_FALSE(turnsByGesture.m_value);
    EXPECT_FALSE(scalesByGesture.m_value);
    EXPECT_FALSE(made->CanBeDroppedIntoTable());
    EXPECT_FALSE(fresh->AllowRotate());
    EXPECT_FALSE(fresh->ShouldDrawSelectionRectangle());
    EXPECT_TRUE(fresh->CanInteractiveEdit());
    EXPECT_TRUE(fresh->AllowResize());
    fresh->PutProperty(CLongProp(PROPID_LOCKFLAGS, 0x4));
    EXPECT_FALSE(fresh->AllowResize());
}

TEST_F(RulerInteractionTest, AnswersItsInterfacesUnderOneCount)
{
    const _GUID asked[] = {IID_IUnknown, UUID_IAnnotation4Base, UUID_IAnnotation4ActiveContent,
                           UUID_IAnnotation4Constraining};
    for (const _GUID& id : asked) {
        void* out = nullptr;
        ASSERT_EQ(S_OK, ruler->QueryInterface(id, &out));
        ASSERT_NE(nullptr, out);
        static_cast<IUnknown*>(out)->Release();
    }
    void* out = reinterpret_cast<void*>(1);
    EXPECT_EQ(E_NOINTERFACE, ruler->QueryInterface(UUID_IAnnotation4List, &out));
    EXPECT_EQ(nullptr, out);
    // Released through either interface, the object goes when the last count does.
    IAnnotation4Constraining* constraining = nullptr;
    ruler->QueryInterface(UUID_IAnnotation4Constraining, reinterpret_cast<void**>(&constraining));
    EXPECT_EQ(2u, ruler->AddRef() - 1);
    ruler->Release();
    constraining->Release();
    EXPECT_EQ(1u, ruler->AddRef() - 1);
    ruler->Release();
}

TEST_F(RulerInteractionTest, TurnsAboutTheZeroMarkAndRaisesTheRotateEvent)
{
    ToolEventLog events;
    const PointF pivot = ruler->GetCenterPoint();
    ExpectPointNear(pivot, 100.0f + 7.5f, 200.0f);
    const PointF grab = Page(300, 10);
    ASSERT_EQ(S_OK, Down(grab));
    EXPECT_EQ(INTERACTION_TYPE_ROTATE, type);
    EXPECT_EQ(2, action);

    struct Case {
        float turn, expected;
    } cases[] = {{30, 30}, {150, 150}, {-45, 315}, {200, 200}, {89, 90}, {1.5f, 0}, {181, 180}};
    for (const Case& c : cases) {
        ruler->OnMouseMove(0, Turned(grab, c.turn), 1.0f);
        EXPECT_NEAR(c.expected, ruler->get_Rotation(), 0.05f) << c.turn;
        ASSERT_FALSE(events.rotations.empty());
        EXPECT_EQ(ruler.p, events.rotations.back().tool);
        EXPECT_EQ(ruler->get_Rotation(), events.rotations.back().angle);
        // The zero mark stays where it was.
        ExpectPointNear(ruler->GetCenterPoint(), pivot.X, pivot.Y);
        ExpectPointNear(Page(10, 0), pivot.X, pivot.Y, 1e-3f);
    }
    EXPECT_EQ(sizeof(cases) / sizeof(cases[0]), events.rotations.size());
    EXPECT_TRUE(events.resizes.empty());
}

// A move exactly on the pivot has no direction: the rotation stays as it is
// instead of becoming "not a number" and being saved so.
TEST_F(RulerInteractionTest, AMoveOntoThePivotLeavesTheRotation)
{
    ToolEventLog events;
    const PointF grab = Page(300, 10);
    ASSERT_EQ(S_OK, Down(grab));
    ruler->OnMouseMove(0, Turned(grab, 40.0f), 1.0f);
    ruler->OnMouseMove(0, ruler->GetCenterPoint(), 1.0f);
    EXPECT_NEAR(40.0f, ruler->get_Rotation(), 0.05f);
    EXPECT_EQ(1u, events.rotations.size());
    // Straight below the pivot is a direction.
    const PointF pivot = ruler->GetCenterPoint();
    ruler->OnMouseMove(0, PointF(pivot.X, pivot.Y + 50.0f), 1.0f);
    EXPECT_TRUE(std::isfinite(ruler->get_Rotation()));
    EXPECT_EQ(2u, events.rotations.size());
}

TEST_F(RulerInteractionTest, MovesByItsBodyWithTheAnimationStartButNoEvent)
{
    ToolEventLog events;
    ASSERT_EQ(S_OK, ruler->PutProperty(CLongProp(PROPID_ANIMATIONORIGINALX, 100)));
    ASSERT_EQ(S_OK, Down(Page(300, 40)));
    EXPECT_EQ(INTERACTION_TYPE_MOVE, type);
    EXPECT_EQ(2, action);
    ruler->OnMouseMove(0, PointF(Page(300, 40).X + 50.0f, Page(300, 40).Y - 20.0f), 1.0f);
    ExpectRectNear(Raw(), 150, 180, 465, 60);
    CLongProp x(PROPID_ANIMATIONORIGINALX), y(PROPID_ANIMATIONORIGINALY);
    EXPECT_EQ(S_OK, ruler->GetProperty(&x));
    EXPECT_EQ(150, x.m_value);
    EXPECT_EQ(E_NOTIMPL, ruler->GetProperty(&y));  // unset stays unset
    EXPECT_TRUE(events.rotations.empty());
    EXPECT_TRUE(events.resizes.empty());

    ruler->OnLButtonUp(0, PointF(), 1.0f);
    SetLock(0x2);
    EXPECT_EQ(S_FALSE, Down(Page(300, 40)));
    EXPECT_EQ(INTERACTION_TYPE_NONE, type);
    ruler->OnMouseMove(0, PointF(0, 0), 1.0f);
    ExpectRectNear(Raw(), 150, 180, 465, 60);
}

TEST_F(RulerInteractionTest, TheEndZoneChangesTheLengthWithUnitsOfTheSameSize)
{
    ToolEventLog events;
    const float unit = Raw().Width / 620.0f;
    const PointF pivot = ruler->GetCenterPoint();
    ASSERT_EQ(S_OK, Down(Page(615, 40)));
    EXPECT_EQ(INTERACTION_TYPE_SETTING_141, type);
    EXPECT_EQ(2, action);

    // 100 units to the right: the right end keeps its distance to the pointer.
    ruler->OnMouseMove(0, Page(715, 40), 1.0f);
    EXPECT_NEAR(700.0f, ruler->GetLogicalLength(), 1e-3f);
    EXPECT_NEAR(unit, Raw().Width / (ruler->GetLogicalLength() + 20.0f), 1e-5f);
    ExpectPointNear(ruler->GetCenterPoint(), pivot.X, pivot.Y);
    ASSERT_EQ(1u, events.resizes.size());
    EXPECT_EQ(ruler.p, events.resizes[0].tool);
    EXPECT_EQ(Raw().Width, events.resizes[0].width);
    EXPECT_EQ(60.0f, events.resizes[0].height);

    // Far to the left it stops at 90.
    ruler->OnMouseMove(0, PointF(0, 230), 1.0f);
    EXPECT_EQ(90.0f, ruler->GetLogicalLength());
    EXPECT_NEAR(110.0f * unit, Raw().Width, 1e-3f);
    CLongProp length(PROPID_RULER_LENGTH);
    ruler->GetProperty(&length);
    EXPECT_EQ(90, length.m_value);
}

TEST_F(RulerInteractionTest, TheFlipButtonSwapsTheScalesOncePerPress)
{
    ToolEventLog events;
    action = 77;
    type = INTERACTION_TYPE_NONE;
    ASSERT_EQ(S_OK, ruler->OnLButtonDown(SDGraphicsContextPtr(), Page(60, 40), 0, 1.0f, action, type));
    EXPECT_EQ(INTERACTION_TYPE_TOGGLE_UNITS, type);
    EXPECT_EQ(77, action);
    EXPECT_FALSE(ruler->IsMetric());
    ruler->OnMouseMove(0, Page(62, 41), 1.0f);
    ruler->OnMouseMove(0, Page(300, 41), 1.0f);
    EXPECT_FALSE(ruler->IsMetric());
    ExpectRectNear(Raw(), 100, 200, 465, 60);
    ruler->OnLButtonUp(0, Page(300, 41), 1.0f);
    ASSERT_EQ(S_OK, Down(Page(60, 40)));
    EXPECT_TRUE(ruler->IsMetric());
    EXPECT_TRUE(events.rotations.empty() && events.resizes.empty());
}

TEST_F(RulerInteractionTest, LockedZonesStartThePlainMoveOrNothing)
{
    struct Case {
        LONG lock;
        float x, y;
        HRESULT answer;
        tagINTERACTION_TYPE expected;
    } cases[] = {
        {0x10, 615, 40, S_OK, INTERACTION_TYPE_MOVE},
        {0x10, 60, 40, S_OK, INTERACTION_TYPE_MOVE},
        {0x8, 300, 10, S_OK, INTERACTION_TYPE_MOVE},
        {0x8, 615, 40, S_OK, INTERACTION_TYPE_SETTING_141},
        {0x10 | 0x2, 615, 40, S_FALSE, INTERACTION_TYPE_NONE},
        {30, 300, 10, S_FALSE, INTERACTION_TYPE_NONE},
        {28, 300, 10, S_OK, INTERACTION_TYPE_MOVE},
        {20, 300, 10, S_OK, INTERACTION_TYPE_ROTATE},
        {20, 60, 40, S_OK, INTERACTION_TYPE_MOVE},
    };
    for (const Case& c : cases) {
        SetLock(c.lock);
        EXPECT_EQ(c.answer, Down(Page(c.x, c.y))) << c.lock << " at " << c.x;
        EXPECT_EQ(c.expected, type) << c.lock << " at " << c.x;
        EXPECT_TRUE(ruler->IsMetric());
        ruler->OnLButtonUp(0, PointF(), 1.0f);
    }
}

TEST_F(RulerInteractionTest, TheLeftMarginTakesThePressAndDoesNothing)
{
    action = 5;
    type = INTERACTION_TYPE_RESIZE;
    EXPECT_EQ(S_OK, ruler->OnLButtonDown(SDGraphicsContextPtr(), Page(5, 40), 0, 1.0f, action, type));
    EXPECT_EQ(5, action);
    EXPECT_EQ(INTERACTION_TYPE_RESIZE, type);
    ruler->OnMouseMove(0, Page(300, 300), 1.0f);
    ExpectRectNear(Raw(), 100, 200, 465, 60);
    EXPECT_EQ(0.0f, ruler->get_Rotation());
}

TEST_F(RulerInteractionTest, TheReleaseEndsTheInteractionAndIsHarmlessTwice)
{
    CRecordingAdvise advise;
    ruler->RegisterAppRequest(&advise);
    const PointF grab = Page(300, 10);
    ASSERT_EQ(S_OK, Down(grab));
    ruler->OnMouseMove(0, Turned(grab, 30.0f), 1.0f);
    EXPECT_EQ(S_OK, ruler->OnLButtonUp(0, PointF(), 1.0f));
    CComQIPtr<IAnnotation4ActiveContent, &UUID_IAnnotation4ActiveContent> active(ruler.p);
    EXPECT_EQ(S_OK, active->OnLButtonUp(0, PointF(), 1.0f));
    const float turned = ruler->get_Rotation();
    ruler->OnMouseMove(0, Turned(grab, 90.0f), 1.0f);
    EXPECT_EQ(turned, ruler->get_Rotation());
    ruler->GoingOutOfScope();
}

TEST_F(RulerInteractionTest, FunctionKeysChooseTheModeAndEveryKeyIsSwallowed)
{
    CRecordingAdvise advise;
    ruler->RegisterAppRequest(&advise);
    struct Case {
        unsigned key;
        int mode;
    } cases[] = {{CoAnnotationRuler::KEY_F6, 1}, {CoAnnotationRuler::KEY_F2, 2}, {0x41, 2},
                 {CoAnnotationRuler::KEY_F3, 3}, {CoAnnotationRuler::KEY_F5, 4}, {0x1000033, 4}};
    for (const Case& c : cases) {
        advise.Clear();
        const int before = ruler->GetInteractionMode();
        EXPECT_TRUE(ruler->OnKeyUp(c.key, 0)) << std::hex << c.key;
        EXPECT_EQ(c.mode, ruler->GetInteractionMode()) << std::hex << c.key;
        EXPECT_EQ(before != c.mode ? 1u : 0u, advise.ids.size()) << std::hex << c.key;
    }
    ruler->GoingOutOfScope();
}

TEST_F(RulerInteractionTest, RedrawsGoToTheAdvisorUntilItIsWithdrawn)
{
    CRecordingAdvise advise;
    ruler->RegisterAppRequest(&advise);
    CLongProp id(PROPID_ANNOTATIONID);
    ruler->GetProperty(&id);
    const PointF grab = Page(300, 10);
    ASSERT_EQ(S_OK, Down(grab));
    EXPECT_EQ(std::vector<unsigned long>({static_cast<unsigned long>(id.m_value)}), advise.ids);
    const CRect before = ruler->get_RedrawRect(false, 1.0f);
    ruler->OnMouseMove(0, Turned(grab, 90.0f), 1.0f);
    ASSERT_EQ(1u, advise.rects.size());
    // The union of the rectangles before and after the turn.
    const CRect after = ruler->get_RedrawRect(false, 1.0f);
    EXPECT_EQ(std::min(before.left, after.left), advise.rects[0].left);
    EXPECT_EQ(std::max(before.bottom, after.bottom), advise.rects[0].bottom);

    ruler->GoingOutOfScope();
    EXPECT_EQ(nullptr, ruler->GetRedrawAdvise());
    advise.Clear();
    ruler->OnMouseMove(0, Turned(grab, 10.0f), 1.0f);
    ruler->OnLButtonUp(0, PointF(), 1.0f);
    EXPECT_TRUE(advise.ids.empty() && advise.rects.empty());
}

// While it turns, the repaint area reaches out to the arrows.
TEST_F(RulerInteractionTest, TheRepaintAreaGrowsWhileWorked)
{
    const CRect idle = ruler->get_RedrawRect(false, 1.0f);
    ASSERT_EQ(S_OK, Down(Page(300, 10)));
    const CRect turning = ruler->get_RedrawRect(false, 1.0f);
    EXPECT_LT(turning.top, idle.top);
    EXPECT_GT(turning.bottom, idle.bottom);
    ruler->OnLButtonUp(0, PointF(), 1.0f);
    ASSERT_EQ(S_OK, Down(Page(615, 40)));
    const CRect lengthening = ruler->get_RedrawRect(false, 1.0f);
    EXPECT_GT(lengthening.right, idle.right);
    EXPECT_EQ(idle.top, lengthening.top);
}

TEST_F(RulerInteractionTest, TheResizeHandleScalesTheWholeRuler)
{
    PointF handle, rotation;
    RectF selection;
    ruler->MakeResizeHandles(1.0f, handle, selection, rotation);
    float factor = -1.0f;
    PointF corner;
    // Half of the handle's width: the pointer holds its centre.
    ASSERT_EQ(S_OK, ruler->PositionHandle(HITTEST(HITTEST_RESIZE), 1.0f, int(handle.X + 3.5f + 93.0f),
                                          int(handle.Y + 3.5f + 12.0f), false, &factor, &corner));
    const RectF grown = Raw();
    EXPECT_GT(grown.Width, 465.0f);
    EXPECT_NEAR(465.0f / 60.0f, grown.Width / grown.Height, 1e-3f);
    EXPECT_EQ(100.0f, grown.X);
    EXPECT_EQ(200.0f, grown.Y);
    ExpectPointNear(corner, grown.X + grown.Width, grown.Y + grown.Height);
    EXPECT_GE(factor, 0.0f);
    EXPECT_EQ(600.0f, ruler->GetLogicalLength());

    // A length change afterwards keeps the new unit size.
    ASSERT_EQ(S_OK, Down(Page(615, 40)));
    ruler->OnMouseMove(0, Page(715, 40), 1.0f);
    EXPECT_NEAR(grown.Width / 620.0f, Raw().Width / 720.0f, 1e-5f);
    ruler->OnLButtonUp(0, PointF(), 1.0f);

    // Too small, or another handle: nothing changes.
    const RectF before = Raw();
    EXPECT_EQ(S_OK, ruler->PositionHandle(HITTEST(HITTEST_RESIZE), 1.0f, 101, 201, false, &factor, nullptr));
    ExpectRectNear(Raw(), before.X, before.Y, before.Width, before.Height);
    EXPECT_EQ(S_OK, ruler->PositionHandle(HITTEST(HITTEST_ROTATE), 1.0f, 900, 900, false, nullptr, nullptr));
    ExpectRectNear(Raw(), before.X, before.Y, before.Width, before.Height);
}

TEST_F(RulerInteractionTest, LengthAndUnitProperties)
{
    CRecordingAdvise advise;
    ruler->RegisterAppRequest(&advise);
    const float unit = Raw().Width / 620.0f;
    ASSERT_EQ(S_OK, ruler->PutProperty(CLongProp(PROPID_RULER_LENGTH, 300)));
    CLongProp length(PROPID_RULER_LENGTH);
    ASSERT_EQ(S_OK, ruler->GetProperty(&length));
    EXPECT_EQ(300, length.m_value);
    EXPECT_NEAR(320.0f * unit, Raw().Width, 1e-3f);
    EXPECT_EQ(2u, advise.ids.size());

    advise.Clear();
    ruler->PutProperty(CLongProp(PROPID_RULER_LENGTH, 300));
    EXPECT_TRUE(advise.ids.empty());
    // Shorter than any drag leaves it: the ruler would lose its scale.
    struct Case {
        LONG asked, kept;
    } clamps[] = {{50, 90}, {-20, 90}, {0, 90}, {2000000000, 100000}};
    for (const Case& c : clamps) {
        ASSERT_EQ(S_OK, ruler->PutProperty(CLongProp(PROPID_RULER_LENGTH, c.asked)));
        ruler->GetProperty(&length);
        EXPECT_EQ(c.kept, length.m_value) << c.asked;
        EXPECT_GT(Raw().Width, 0.0f);
    }

    advise.Clear();
    ruler->PutProperty(CLongProp(PROPID_RULER_METRIC, 1));
    EXPECT_TRUE(advise.ids.empty());
    ruler->PutProperty(CLongProp(PROPID_RULER_METRIC, 0));
    EXPECT_FALSE(ruler->IsMetric());
    EXPECT_EQ(1u, advise.ids.size());
    CLongProp metric(PROPID_RULER_METRIC);
    ruler->GetProperty(&metric);
    EXPECT_EQ(0, metric.m_value);
    ruler->PutProperty(CLongProp(PROPID_RULER_METRIC, 7));
    ruler->GetProperty(&metric);
    EXPECT_EQ(1, metric.m_value);

    for (PROPERTYID stored : {PROPID_RULER_STORED_114, PROPID_RULER_STORED_115}) {
        CLongProp value(stored);
        ruler->GetProperty(&value);
        EXPECT_EQ(0, value.m_value);
        ruler->PutProperty(CLongProp(stored, stored * 3));
        ruler->GetProperty(&value);
        EXPECT_EQ(stored * 3, value.m_value);
    }
    CBoolProp wrongRecord(PROPID_RULER_METRIC);
    EXPECT_EQ(E_INVALIDARG, ruler->GetProperty(&wrongRecord));
    EXPECT_EQ(E_INVALIDARG, ruler->PutProperty(CBoolProp(PROPID_RULER_LENGTH, true)));
    ruler->GoingOutOfScope();
}

TEST(RulerGeometry, AngleBetweenVectors)
{
    const float pi = 3.1415927f;
    struct Case {
        float x1, y1, x2, y2, expected;
    } cases[] = {
        {1, 0, 0, 1, pi / 2},
        {2, 0, 5, 0, 0},
        {1, 0, 1, 1, pi / 4},
        // A negative dot product is moved on by pi.
        {1, 0, -1, 1, 3 * pi / 4 + pi},
        {1, 0, -1, 0, 2 * pi},
    };
    for (const Case& c : cases)
        EXPECT_NEAR(c.expected, get_angle_between_in_radians(c.x1, c.y1, c.x2, c.y2), 1e-5f)
            << c.x1 << "," << c.y1 << " " << c.x2 << "," << c.y2;
}

} // namespace
