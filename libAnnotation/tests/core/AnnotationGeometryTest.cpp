#include <cmath>

#include <gtest/gtest.h>

#include "AtlTime.h"
#include "GeometryTestSupport.h"

namespace {

// Turns p by degrees (clockwise on screen) about c.
PointF Turned(PointF p, PointF c, float degrees)
{
    double a = degrees * M_PI / 180.0;
    double dx = p.X - c.X, dy = p.Y - c.Y;
    return PointF(float(c.X + std::cos(a) * dx - std::sin(a) * dy), float(c.Y + std::sin(a) * dx + std::cos(a) * dy));
}

} // namespace

TEST(AnnotationGeometry, RotationsBelowTheThresholdCountAsNone)
{
    struct Case {
        float rotation;
        bool counts;
    } cases[] = {{0.0f, false}, {0.00009f, false}, {-0.00009f, false}, {0.0001f, true}, {90.0f, true}};
    for (const Case& c : cases) {
        auto object = MakeObject(RectF(0, 0, 100, 50), ANNOTATION_SHAPE, c.rotation);
        PointF p(100.0f, 0.0f);
        object->TransformAroundPoint(p, PointF(0, 0));
        if (c.counts)
            EXPECT_NE(p.Y, 0.0f) << c.rotation;
        else
            EXPECT_EQ(p.Y, 0.0f) << c.rotation;
    }
}

TEST(AnnotationGeometry, TurnsPointsClockwiseOnScreenAndBack)
{
    auto object = MakeObject(RectF(0, 0, 100, 50), ANNOTATION_SHAPE, 90.0f);
    PointF p(110.0f, 10.0f);
    object->TransformAroundPoint(p, PointF(10, 10));
    ExpectPointNear(p, 10.0f, 110.0f);
    object->UntransformAroundPoint(p, PointF(10, 10));
    ExpectPointNear(p, 110.0f, 10.0f);
}

TEST(AnnotationGeometry, RotationSentinelIsIgnoredOnlyByPutRotation)
{
    auto object = MakeObject(RectF(0, 0, 10, 10), ANNOTATION_SHAPE, 30.0f);
    object->put_Rotation(1e8f, nullptr);
    EXPECT_EQ(object->get_Rotation(), 30.0f);
    object->put_Rotation(45.0f, nullptr);
    EXPECT_EQ(object->get_Rotation(), 45.0f);
    object->PutAngle(1e8f);
    EXPECT_EQ(object->get_Rotation(), 1e8f);
}

TEST(AnnotationGeometry, RawPositionKeepsAspectRatioAndMovesTheRotationPointOnlyOnOffset)
{
    auto object = MakeObject(RectF(0, 0, 10, 10));
    object->put_RawPosition(10.0f, 20.0f, 110.0f, 70.0f, false);
    RectF bounds;
    object->get_RawPosition(&bounds);
    ExpectRectNear(bounds, 10, 20, 100, 50);
    EXPECT_FLOAT_EQ(object->AspectRatio(), 2.0f);
    float l, t, r, b;
    object->get_RawPosition(&l, &t, &r, &b);
    EXPECT_EQ(r, 110.0f);
    EXPECT_EQ(b, 70.0f);

    PointF before = object->GetAnnotationRotationPoint();
    object->OffsetBoundingRect(5.0f, -5.0f);
    ExpectPointNear(object->GetAnnotationRotationPoint(), before.X + 5.0f, before.Y - 5.0f);
    ExpectPointNear(object->GetCenter(), 65.0f, 40.0f);
}

TEST(AnnotationGeometry, AnimationOriginFollowsEveryMoveOnlyOnceSet)
{
    auto object = MakeObject(RectF(0, 0, 100, 100));
    object->OffsetBoundingRect(10, 10);
    object->put_RawPosition(RectF(5, 5, 10, 10));
    object->ResizeAnnotationAsPartOfGroup(0, 0, 100, 100, 0, 0, 200, 200, 0);
    EXPECT_EQ(object->AnimationOrigin().X, ANNOTATION_UNSET_POSITION);
    EXPECT_EQ(object->AnimationOrigin().Y, ANNOTATION_UNSET_POSITION);

    object->SetAnimationOrigin(1, 1);
    object->OffsetBoundingRect(10, 20);
    ExpectPointNear(object->AnimationOrigin(), 20, 30);
    object->put_RawPosition(30, 40, 50, 60, true);
    ExpectPointNear(object->AnimationOrigin(), 30, 40);
    object->put_RawPosition(70, 80, 90, 100, false);
    ExpectPointNear(object->AnimationOrigin(), 30, 40);
    object->ResizeAnnotationAsPartOfGroup(0, 0, 100, 100, 10, 10, 210, 210, 0);
    ExpectPointNear(object->AnimationOrigin(), 150, 170);
    PointF end(300, 300);
    object->SetCreationStart(GetTickCount() - 1000);
    object->StampAnnotationOrUpdateBoundingRect(PointF(400, 350), end, 80);
    ExpectPointNear(object->AnimationOrigin(), 300, 300);
}

TEST(AnnotationGeometry, RedrawRectAddsFrameMarginAndRoomForTheRotationHandle)
{
    auto object = MakeObject(RectF(0, 0, 100, 50));
    CRect withHandles = object->get_RedrawRect(true, 2.0f);
    EXPECT_EQ(withHandles.left, -6);
    EXPECT_EQ(withHandles.right, 106);
    EXPECT_EQ(withHandles.top, -14);
    EXPECT_EQ(withHandles.bottom, 56);
    CRect plain = object->get_RedrawRect(false, 2.0f);
    EXPECT_EQ(plain.top, -6);
    EXPECT_EQ(plain.bottom, 56);

    // A quarter turn swaps the extents about the centre (50, 25).
    object->SetRotation(90.0f);
    CRect turned = object->get_RedrawRect(false, 1.0f);
    EXPECT_EQ(turned.left, 13);
    EXPECT_EQ(turned.right, 86);
    EXPECT_EQ(turned.top, -36);
    EXPECT_EQ(turned.bottom, 86);
    ExpectRectNear(object->get_RedrawRectF(true), 25, -25, 50, 100);

    // The selection rectangle of a kind is what gets the margin.
    object->SetRotation(0.0f);
    object->selectionGrow = 10.0f;
    CRect grown = object->get_RedrawRect(false, 1.0f);
    EXPECT_EQ(grown.left, -21);
    EXPECT_EQ(grown.bottom, 71);
}

TEST(AnnotationGeometry, IntegerRectanglesRotateAboutTheObjectCentre)
{
    auto object = MakeObject(RectF(0, 0, 100, 50), ANNOTATION_SHAPE, 90.0f);
    CRect rect(0, 0, 100, 50);
    object->Transform2dRectangle(&rect);
    EXPECT_EQ(rect.left, 25);
    EXPECT_EQ(rect.top, -25);
    EXPECT_EQ(rect.right, 75);
    EXPECT_EQ(rect.bottom, 75);

    CFloatBox box = object->Transform2dRectangle(RectF(0, 0, 100, 50));
    ExpectPointNear(PointF(box.x0, box.y0), 75, -25);
    ExpectPointNear(PointF(box.x1, box.y1), 75, 75);
    ExpectPointNear(PointF(box.x2, box.y2), 25, -25);
    ExpectPointNear(PointF(box.x3, box.y3), 25, 75);
}

TEST(AnnotationGeometry, RedrawRectGrowsToTakeInTheRotationPoint)
{
    auto object = MakeObject(RectF(0, 0, 100, 50));
    object->PutAnnotationRotationPoint(PointF(150.5f, -20.0f));
    CRect rect(0, 0, 100, 50);
    object->AdjustRedrawRectToIncludeRotationPoint(rect, 2.0f);
    EXPECT_EQ(rect.left, 0);
    EXPECT_EQ(rect.top, -23);
    EXPECT_EQ(rect.right, 153);
    EXPECT_EQ(rect.bottom, 50);
}

TEST(AnnotationGeometry, MirrorsPointsAndRectanglesAboutTheCentre)
{
    auto object = MakeObject(RectF(0, 0, 101, 50));
    PointF p(10, 10);
    object->MirrorPointIfNeeded(p);
    ExpectPointNear(p, 10, 10);
    object->SetFlips(true, false);
    object->MirrorPointIfNeeded(p);
    ExpectPointNear(p, 91, 10);
    object->SetFlips(true, true);
    p = PointF(10, 10);
    object->MirrorPointIfNeeded(p);
    ExpectPointNear(p, 91, 40);

    // Integer form: the centre 50.5 truncates to 50.
    CRect rect(10, 5, 30, 15);
    object->MirrorRectangleIfNeeded(rect);
    EXPECT_EQ(rect.left, 70);
    EXPECT_EQ(rect.right, 90);
    EXPECT_EQ(rect.top, 35);
    EXPECT_EQ(rect.bottom, 45);
}

TEST(AnnotationGeometry, SelectionMatrixRotatesButNeverMirrors)
{
    auto object = MakeObject(RectF(0, 0, 100, 50), ANNOTATION_SHAPE, 90.0f);
    object->SetFlips(true, true);
    RecordingCanvas canvas;
    object->ApplySelectionDrawingMatrix(canvas.context);
    QPointF mapped = canvas.Rec().Transform().map(QPointF(100, 25));
    EXPECT_NEAR(mapped.x(), 50, 1e-3);
    EXPECT_NEAR(mapped.y(), 75, 1e-3);

    struct Case {
        float rotation;
        ANNOTATION_TYPE type;
    } upright[] = {{0.00009f, ANNOTATION_SHAPE}, {90.0f, ANNOTATION_3D}};
    for (const Case& c : upright) {
        auto other = MakeObject(RectF(0, 0, 100, 50), c.type, c.rotation);
        RecordingCanvas fresh;
        other->ApplySelectionDrawingMatrix(fresh.context);
        EXPECT_TRUE(fresh.Rec().Transform().isIdentity()) << c.type;
    }
}

TEST(AnnotationGeometry, FlipMatrixMirrorsAboutTheCentreLines)
{
    auto object = MakeObject(RectF(0, 0, 100, 50));
    object->SetFlips(true, true);
    RecordingCanvas canvas;
    object->ApplyFlipDrawingMatrix(canvas.context);
    QPointF mapped = canvas.Rec().Transform().map(QPointF(60, 30));
    EXPECT_NEAR(mapped.x(), 40, 1e-3);
    EXPECT_NEAR(mapped.y(), 20, 1e-3);
}

TEST(AnnotationGeometry, InteriorMatrixMapsTheRepaintAreaIntoTheObjectFrame)
{
    auto object = MakeObject(RectF(0, 0, 100, 50), ANNOTATION_SHAPE, 90.0f);
    object->SetFlips(true, false);
    RecordingCanvas canvas;
    RectF area(0, 0, 10, 10);
    object->ApplyInteriorDrawingMatrix(canvas.context, &area);
    // Turned back by -90 about (50, 25) gives (25, 65, 10, 10); the flip
    // mirrors it about x = 50.
    ExpectRectNear(area, 65, 65, 10, 10);
    // A content point is flipped first, then turned.
    QPointF mapped = canvas.Rec().Transform().map(QPointF(60, 25));
    QPointF expected(50, 15);
    EXPECT_NEAR(mapped.x(), expected.x(), 1e-3);
    EXPECT_NEAR(mapped.y(), expected.y(), 1e-3);

    // A rotation too small to count still turns the content.
    auto tiny = MakeObject(RectF(0, 0, 100, 50), ANNOTATION_SHAPE, 0.00009f);
    RecordingCanvas other;
    RectF same(0, 0, 10, 10);
    tiny->ApplyInteriorDrawingMatrix(other.context, &same);
    ExpectRectNear(same, 0, 0, 10, 10, 0.0f);
    EXPECT_NE(other.Rec().Transform().m12(), 0.0);
}

TEST(AnnotationGeometry, NewSizeKeepsTheRotatedTopLeftCornerInPlace)
{
    auto object = MakeObject(RectF(0, 0, 100, 50), ANNOTATION_SHAPE, 90.0f);
    PointF corner = Turned(PointF(0, 0), PointF(50, 25), 90.0f);
    RectF stored = object->SyncRectTransformWithBoundingRec(RectF(0, 0, 200, 80));
    EXPECT_EQ(stored.Width, 200.0f);
    EXPECT_EQ(stored.Height, 80.0f);
    PointF shown = Turned(PointF(stored.X, stored.Y),
                          PointF(stored.X + stored.Width / 2, stored.Y + stored.Height / 2), 90.0f);
    ExpectPointNear(shown, corner.X, corner.Y);

    auto upright = MakeObject(RectF(0, 0, 100, 50));
    ExpectRectNear(upright->SyncRectTransformWithBoundingRec(RectF(3, 4, 200, 80)), 3, 4, 200, 80);
}

TEST(AnnotationGeometry, ProportionalResizeFollowsTheDiagonal)
{
    auto object = MakeObject(RectF(0, 0, 10, 10));

    RectF rect(0, 0, 100, 50);
    float distance = object->CalculateProportionalResize(rect, PointF(200, 100), false);
    ExpectRectNear(rect, 0, 0, 200, 100);
    EXPECT_NEAR(distance, 0.0f, 1e-3);

    // Smaller than before: put back when asked to keep at least the size.
    rect = RectF(0, 0, 100, 50);
    distance = object->CalculateProportionalResize(rect, PointF(10, 10), true);
    ExpectRectNear(rect, 0, 0, 100, 50);
    EXPECT_NEAR(distance, std::sqrt(90.0f * 90.0f + 40.0f * 40.0f), 1e-3);

    // A zero width takes the minimum width for the slope.
    rect = RectF(0, 0, 0, 50);
    object->CalculateProportionalResize(rect, PointF(0, 501), false);
    EXPECT_NEAR(rect.Width, 1.0f, 1e-3);
    EXPECT_NEAR(rect.Height, 500.0f, 1e-2);

    // An inverted rectangle is left alone.
    rect = RectF(0, 0, -10, 50);
    EXPECT_EQ(object->CalculateProportionalResize(rect, PointF(100, 100), false), 120.0f);
    ExpectRectNear(rect, 0, 0, -10, 50, 0.0f);
}

TEST(AnnotationGeometry, GroupResizeScalesAndMovesMembers)
{
    auto object = MakeObject(RectF(50, 20, 50, 20));
    object->ResizeAnnotationAsPartOfGroup(0, 0, 200, 100, 10, 0, 410, 100, 0);
    RectF bounds;
    object->get_RawPosition(&bounds);
    ExpectRectNear(bounds, 110, 20, 100, 20);

    // Stretching a group turned a quarter along its own x axis makes an
    // upright member taller on the page.
    auto square = MakeObject(RectF(0, 0, 100, 100));
    square->ResizeAnnotationAsPartOfGroup(0, 0, 100, 100, 0, 0, 200, 100, 90);
    square->get_RawPosition(&bounds);
    ExpectRectNear(bounds, 50, -50, 100, 200);
}

TEST(AnnotationGeometry, GroupResizeOfAFlatGroupMovesMembersWithoutNaN)
{
    auto object = MakeObject(RectF(10, 10, 0, 20));
    object->ResizeAnnotationAsPartOfGroup(10, 0, 10, 100, 20, 0, 20, 200, 0);
    RectF bounds;
    object->get_RawPosition(&bounds);
    ExpectRectNear(bounds, 20, 20, 0, 40);

    auto line = MakeObject(RectF(0, 5, 50, 0));
    line->ResizeAnnotationAsPartOfGroup(0, 5, 100, 5, 0, 5, 100, 5, 30);
    line->get_RawPosition(&bounds);
    EXPECT_FALSE(std::isnan(bounds.X) || std::isnan(bounds.Y) || std::isnan(bounds.Width) ||
                 std::isnan(bounds.Height));
}

TEST(AnnotationGeometry, GroupResizeWritesTheSizeDerivedPropertyBack)
{
    auto object = MakeObject(RectF(0, 0, 10, 10));
    object->ResizeAnnotationAsPartOfGroup(0, 0, 10, 10, 0, 0, 20, 20, 0);
    EXPECT_EQ(object->sizePuts, 0);

    object->holdsSizeProperty = true;
    object->sizeProperty = 42;
    object->ResizeAnnotationAsPartOfGroup(0, 0, 10, 10, 0, 0, 20, 20, 0);
    EXPECT_EQ(object->sizePuts, 1);
    EXPECT_EQ(object->sizeProperty, 42);
}

TEST(AnnotationGeometry, QuickClickStampsTheDefaultSizeAndADragSetsTheBounds)
{
    struct Case {
        RectF bounds;
        DWORD age;
        PointF start, end;
        RectF expected;
    } cases[] = {
        {RectF(10, 20, 200, 100), 0, PointF(50, 50), PointF(51, 52), RectF(10, 20, 80, 40)},
        {RectF(10, 20, 50, 100), 0, PointF(50, 50), PointF(53, 47), RectF(10, 20, 40, 80)},
        {RectF(10, 20, 0, 0), 0, PointF(50, 50), PointF(50, 50), RectF(10, 20, 80, 80)},
        {RectF(10, 20, 200, 100), 250, PointF(50, 50), PointF(51, 52), RectF(50, 50, 1, 2)},
        {RectF(10, 20, 200, 100), 0, PointF(60, 70), PointF(50, 50), RectF(50, 50, 10, 20)},
    };
    for (const Case& c : cases) {
        auto object = MakeObject(c.bounds);
        object->SetCreationStart(GetTickCount() - c.age);
        PointF end = c.end;
        EXPECT_EQ(object->StampAnnotationOrUpdateBoundingRect(c.start, end, 80.0f), S_OK);
        RectF bounds;
        object->get_RawPosition(&bounds);
        ExpectRectNear(bounds, c.expected.X, c.expected.Y, c.expected.Width, c.expected.Height);
        ExpectPointNear(object->GetAnnotationRotationPoint(), c.expected.X + c.expected.Width / 2,
                        c.expected.Y + c.expected.Height / 2);
        if (c.age == 0 && c.expected.Width == 80.0f)
            ExpectPointNear(end, c.expected.X + 80.0f, c.expected.Y + c.expected.Height);
    }
}

TEST(AnnotationGeometry, FitToPageClampsLeftRightAndTopOnly)
{
    PointF p(900, -5);
    PointF returned = FitToPage(p, 10);
    ExpectPointNear(p, 790, 10);
    ExpectPointNear(returned, 790, 10);
    PointF low(-3, 5000);
    FitToPage(low, 10);
    ExpectPointNear(low, 10, 5000);
}

TEST(AnnotationGeometry, SizeThresholdsScaleWithTheZoom)
{
    auto object = MakeObject(RectF(0, 0, 20, 40));
    EXPECT_TRUE(object->IsTinyAnnotation(1.0f));
    EXPECT_FALSE(object->IsTinyAnnotation(2.0f));
    EXPECT_FALSE(object->IsBigEnoughForClickFunnel(1.0f));
    EXPECT_TRUE(object->IsBigEnoughForClickFunnel(2.0f));
    object->SetBounds(RectF(0, 0, 16, 40));
    EXPECT_FALSE(object->IsBigEnoughForClickFunnel(2.0f)) << "exactly 32 screen pixels is not more";

    object->SetBounds(RectF(0, 0, 1, 1));
    EXPECT_FALSE(object->IsBigEnoughForRecognition(1.0f));
    object->SetBounds(RectF(0, 0, 3, 1));
    EXPECT_TRUE(object->IsBigEnoughForRecognition(1.0f));
}

TEST(AnnotationGeometry, LocksAndDisguisesForbidResizingAndRotating)
{
    struct Case {
        LONG lock;
        bool disguised;
        bool resize, rotate;
    } cases[] = {{0, false, true, true},   {30, false, false, true}, {20, false, false, true},
                 {0x4, false, false, true}, {0x8, false, true, true}, {0, true, false, false}};
    for (const Case& c : cases) {
        auto object = MakeObject(RectF(0, 0, 10, 10));
        object->SetLock(c.lock);
        object->SetDisguisedFlag(c.disguised);
        EXPECT_EQ(object->AllowResize(), c.resize) << c.lock;
        EXPECT_EQ(object->AllowRotate(), c.rotate) << c.lock;
    }
}

TEST(AnnotationGeometry, BaseHooksLeaveRectanglesAloneAndRefuseCreation)
{
    CComPtr<CFakeAnnotation> object;
    object.Attach(new CFakeAnnotation(nullptr));
    RectF rect(1, 2, 3, 4);
    object->CAnnotationBase::AdjustBoundingRectToSelectionRect(rect, 1.0f);
    object->CAnnotationBase::AdjustSelectionRectToBoundingRect(rect, 1.0f);
    object->AdjustResizeRectToConnectionRect(rect, 1.0f);
    object->AdjustBoundingRectHeight(rect);
    object->ValidateBoundingRect(rect);
    ExpectRectNear(rect, 1, 2, 3, 4, 0.0f);
    EXPECT_EQ(object->OnCreateButtonDown(SDGraphicsContextPtr(), 0, 0, 0, 1), E_NOTIMPL);
    EXPECT_EQ(object->OnCreateMouseMove(SDGraphicsContextPtr(), 0, 0, 0, 1, nullptr), E_NOTIMPL);
    EXPECT_EQ(object->OnCreateButtonUp(SDGraphicsContextPtr(), 0, 0, 1), E_NOTIMPL);
    EXPECT_EQ(object->GesturesWanted(PointF(), 1), -1);
    SizeF minimum = object->GetMinimumSize();
    EXPECT_FLOAT_EQ(minimum.Width, 0.1f);
    EXPECT_FLOAT_EQ(minimum.Height, 0.1f);
}
