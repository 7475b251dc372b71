#include <cmath>

#include <gtest/gtest.h>

#include "GeometryTestSupport.h"

namespace {

const unsigned long long kAll = ~0ULL;
const unsigned long long kDisguiseMask = 0x10ULL << 32;
const unsigned long long kConnectionMask = 0x2ULL << 32;

unsigned long long Hit(IAnnotation4Base* object, PointF p, float zoom = 1.0f, unsigned long long mask = kAll)
{
    CAtlString text;
    return object->HitTestAnnotationAgainstPoint(p, zoom, mask, text).Bits();
}

unsigned long long Hit(IAnnotation4Base* object, PointF p, CAtlString& text, unsigned long long mask = kAll)
{
    return object->HitTestAnnotationAgainstPoint(p, 1.0f, mask, text).Bits();
}

RectF Bounds(CGeometryFake* object)
{
    RectF bounds;
    object->get_RawPosition(&bounds);
    return bounds;
}

} // namespace

TEST(AnnotationHitTest, ZoomMinusOneCountsAsOneAndOtherNonPositiveZoomsHitNothing)
{
    auto object = MakeObject(RectF(0, 0, 100, 100));
    EXPECT_EQ(Hit(object, PointF(50, 50), 1.0f), 0x2u);
    EXPECT_EQ(Hit(object, PointF(50, 50), -1.0f), 0x2u);
    for (float zoom : {0.0f, -2.0f, -0.5f, NAN})
        EXPECT_EQ(Hit(object, PointF(50, 50), zoom), HITTEST_NOTHING) << zoom;
    EXPECT_EQ(Hit(object, PointF(150, 150)), HITTEST_NOTHING);
    object->SetVisibility(false);
    EXPECT_EQ(Hit(object, PointF(50, 50)), HITTEST_NOTHING);
    EXPECT_EQ(Hit(object, PointF(50, 50), 1.0f, 0x1), HITTEST_NOTHING) << "the body needs 0x2 in the mask";
}

TEST(AnnotationHitTest, ResizeHandleSquareHasItsRightAndBottomEdgesOut)
{
    // 20 x 20 is too small for the click funnel: the square is 14 across.
    auto small = MakeObject(RectF(0, 0, 20, 20));
    const PointF handle(23.5f, 23.5f);
    EXPECT_EQ(small->HitTestResizeHandles(PointF(handle.X + 7, handle.Y + 7), 1.0f, kAll).Bits(), 0x10u);
    EXPECT_EQ(small->HitTestResizeHandles(PointF(handle.X - 7, handle.Y - 7), 1.0f, kAll).Bits(), HITTEST_NOTHING);
    EXPECT_EQ(small->HitTestResizeHandles(PointF(handle.X + 7, handle.Y + 7), 1.0f, 0x20).Bits(), HITTEST_NOTHING);

    // Larger than 32 x 32: the square doubles.
    auto big = MakeObject(RectF(0, 0, 100, 100));
    const PointF corner(103.5f, 103.5f);
    EXPECT_EQ(big->HitTestResizeHandles(PointF(corner.X + 14, corner.Y + 14), 1.0f, kAll).Bits(), 0x10u);
    EXPECT_EQ(big->HitTestResizeHandles(PointF(corner.X - 13.9f, corner.Y - 13.9f), 1.0f, kAll).Bits(), 0x10u);
    EXPECT_EQ(big->HitTestResizeHandles(PointF(corner.X - 14, corner.Y - 14), 1.0f, kAll).Bits(), HITTEST_NOTHING);
    // At zoom 2 the handle sits 1.75 units out and the square is 14 units.
    EXPECT_EQ(big->HitTestResizeHandles(PointF(101.75f + 7, 101.75f + 7), 2.0f, kAll).Bits(), 0x10u);
    EXPECT_EQ(Hit(big, PointF(corner.X, corner.Y)), 0x10u) << "handles come before the body";
}

TEST(AnnotationHitTest, RotationHandleHitIsRememberedAndNeverReset)
{
    auto object = MakeObject(RectF(0, 0, 20, 20));
    const PointF handle(10.0f, -19.5f);
    EXPECT_EQ(object->GetHitHandleType(), 0);
    EXPECT_EQ(Hit(object, handle), 0x20u);
    EXPECT_EQ(object->GetHitHandleType(), 1);
    // The square grows by one unit for the rotation handle.
    EXPECT_EQ(object->HitTestResizeHandles(PointF(handle.X - 7.9f, handle.Y), 1.0f, kAll).Bits(), 0x20u);
    EXPECT_EQ(Hit(object, PointF(10, 10)), 0x2u);
    EXPECT_EQ(object->GetHitHandleType(), 1);
}

TEST(AnnotationHitTest, LocksAndDisguisesTakeHandlesAway)
{
    struct Case {
        LONG lock;
        bool disguised;
        bool resize, rotate;
    } cases[] = {{0, false, true, true},
                 {ANNOTATION_LOCK_RESIZE, false, false, true},
                 {ANNOTATION_LOCK_RESIZE | ANNOTATION_LOCK_ROTATE, false, false, false},
                 {30, false, false, false},
                 {20, false, false, true},
                 {0, true, false, false}};
    for (const Case& c : cases) {
        auto object = MakeObject(RectF(0, 0, 20, 20));
        object->SetLock(c.lock);
        object->SetDisguisedFlag(c.disguised);
        EXPECT_EQ(object->HitTestResizeHandles(PointF(23.5f, 23.5f), 1.0f, kAll).Bits() == 0x10, c.resize) << c.lock;
        EXPECT_EQ(object->HitTestResizeHandles(PointF(10.0f, -19.5f), 1.0f, kAll).Bits() == 0x20, c.rotate) << c.lock;
    }
}

TEST(AnnotationHitTest, HandlesAreFoundOnTurnedObjects)
{
    // A quarter turn about (50, 10) puts the rotation handle (50, -19.5)
    // at (79.5, 10).
    auto object = MakeObject(RectF(0, 0, 100, 20), ANNOTATION_SHAPE, 90.0f);
    EXPECT_EQ(Hit(object, PointF(79.5f, 10.0f)), 0x20u);
    EXPECT_EQ(Hit(object, PointF(50, -30)), 0x2u);
    EXPECT_EQ(Hit(object, PointF(90, 5)), HITTEST_NOTHING);
}

TEST(AnnotationHitTest, MoveButtonBelongsToTextsAndTablesAndNeedsAPlace)
{
    auto text = MakeObject(RectF(100, 100, 200, 100), ANNOTATION_TEXT);
    ExpectPointNear(text->GetMoveButtonLocation(1.0f), 100, 100);
    EXPECT_EQ(text->HitTestMoveButton(PointF(100, 100), 1.0f).Bits(), 0x2u);
    EXPECT_EQ(Hit(text, PointF(100, 100), 1.0f, 0x40), 0x2u);
    // Doubled for an object big enough for the click funnel.
    EXPECT_EQ(text->HitTestMoveButton(PointF(115.9f, 115.9f), 1.0f).Bits(), 0x2u);
    EXPECT_EQ(text->HitTestMoveButton(PointF(116, 100), 1.0f).Bits(), HITTEST_NOTHING);

    auto shape = MakeObject(RectF(100, 100, 200, 100), ANNOTATION_SHAPE);
    EXPECT_EQ(shape->HitTestMoveButton(PointF(100, 100), 1.0f).Bits(), HITTEST_NOTHING);

    // Pushed onto the page it stays within 5 units of the selection...
    auto partly = MakeObject(RectF(-50, 100, 200, 100), ANNOTATION_TABLE);
    ExpectPointNear(partly->GetMoveButtonLocation(1.0f), 10, 100);
    EXPECT_EQ(partly->HitTestMoveButton(PointF(10, 100), 1.0f).Bits(), 0x2u);
    // ...or has no place at all.
    auto away = MakeObject(RectF(-300, 100, 200, 100), ANNOTATION_GRAPHTABLE);
    ExpectPointNear(away->GetMoveButtonLocation(1.0f), ANNOTATION_NO_PLACE, ANNOTATION_NO_PLACE);
    EXPECT_EQ(away->HitTestMoveButton(PointF(10, 100), 1.0f).Bits(), HITTEST_NOTHING);
}

TEST(AnnotationHitTest, ContextButtonNeedsAnObjectBigEnoughForRecognition)
{
    auto object = MakeObject(RectF(100, 100, 200, 100));
    ExpectPointNear(object->GetContextButtonLocation(1.0f), 300, 100);
    EXPECT_EQ(Hit(object, PointF(300, 100), 1.0f, 0x40), 0x40u);

    auto small = MakeObject(RectF(100, 100, 20, 20));
    EXPECT_EQ(small->HitTestContextButton(PointF(127.9f, 100), 1.0f).Bits(), 0x40u);
    EXPECT_EQ(small->HitTestContextButton(PointF(128, 100), 1.0f).Bits(), HITTEST_NOTHING);

    auto tiny = MakeObject(RectF(100, 100, 1, 1));
    EXPECT_EQ(tiny->HitTestContextButton(PointF(101, 100), 1.0f).Bits(), HITTEST_NOTHING);
}

TEST(AnnotationHitTest, LinkIconAndWholeObjectLinks)
{
    auto object = MakeObject(RectF(0, 0, 100, 100));
    object->SetLink(L"http://example.org", 0);
    CAtlString text;
    ExpectRectNear(object->GetLinkLocation(1.0f), 0, 82, 18, 18);
    EXPECT_EQ(Hit(object, PointF(5, 95), text), 0x80u);
    EXPECT_EQ(Str(text), "http://example.org");
    EXPECT_EQ(Hit(object, PointF(18, 95), text), 0x2u) << "right edge out";
    EXPECT_EQ(Hit(object, PointF(5, 95), text, 0x2), 0x2u) << "the icon needs 0x80 in the mask";

    // The whole object launches the link: no icon, the body answers.
    object->SetLink(L"", 1);
    text = L"stale";
    EXPECT_EQ(Hit(object, PointF(50, 50), text), 0x80u);
    EXPECT_TRUE(text.IsEmpty());

    object->SetLink(L"http://example.org", 0);
    object->SetLinkEverywhere(true);
    EXPECT_EQ(Hit(object, PointF(60, 20), text, 0x80), 0x80u);
}

TEST(AnnotationHitTest, SoundIconSitsBesideAShownLinkIcon)
{
    auto object = MakeObject(RectF(0, 0, 100, 100));
    object->SetSound(L"sounds/bell.mp3", 0);
    CAtlString text;
    EXPECT_EQ(Hit(object, PointF(5, 95), text), 0x100u);
    EXPECT_EQ(Str(text), "sounds/bell.mp3");

    object->SetLink(L"http://example.org", 0);
    ExpectRectNear(object->GetSoundLocation(1.0f), 18, 82, 18, 18);
    EXPECT_EQ(Hit(object, PointF(20, 95), text), 0x100u);
    EXPECT_EQ(Hit(object, PointF(5, 95), text), 0x80u);

    // Played by the whole object: no icon, the body plays it.
    object->SetLink(L"", 0);
    object->SetSound(L"sounds/bell.mp3", 1);
    EXPECT_EQ(object->HitTestSoundButton(kAll, PointF(5, 95), 1.0f, text).Bits(), HITTEST_NOTHING);
    text.Empty();
    EXPECT_EQ(Hit(object, PointF(50, 50), text), 0x100u);
    EXPECT_EQ(Str(text), "sounds/bell.mp3");

    // A link taking the whole object brings the sound icon back.
    object->SetLink(L"http://example.org", 1);
    EXPECT_EQ(object->HitTestSoundButton(kAll, PointF(5, 95), 1.0f, text).Bits(), 0x100u);
}

TEST(AnnotationHitTest, DisguiseIconComesAfterTheShownIcons)
{
    auto object = MakeObject(RectF(0, 0, 100, 100), ANNOTATION_SHAPE, 0.0f, true);
    EXPECT_EQ(object->HitTestDisguiseButton(kAll, PointF(5, 95), 1.0f).Bits(), HITTEST_NOTHING) << "no disguise";
    object->GiveDisguise(new CFakeDisguise());
    object->SetLink(L"http://example.org", 0);
    object->SetSound(L"bell.mp3", 0);
    ExpectRectNear(object->GetDisguiseIconLocation(1.0f), 36, 82, 18, 18);
    EXPECT_EQ(Hit(object, PointF(40, 95), 1.0f, kDisguiseMask | 0x80 | 0x100), kDisguiseMask);
    object->SetLink(L"http://example.org", 1);
    EXPECT_EQ(object->HitTestDisguiseButton(kAll, PointF(40, 95), 1.0f).Bits(), HITTEST_NOTHING);
}

TEST(AnnotationHitTest, InformationAndLearningObjectButtonsExcludeTheirEdges)
{
    auto theme = MakeObject(RectF(0, 0, 100, 100), ANNOTATION_TEXT);
    theme->SetThemeText(true);
    EXPECT_EQ(Hit(theme, PointF(5, 95)), 0x10000u);
    EXPECT_EQ(theme->HitTestInformationButton(kAll, PointF(0, 95), 1.0f).Bits(), HITTEST_NOTHING);
    EXPECT_EQ(Hit(theme, PointF(50, 50)), 0x10000u) << "the body of a theme text answers as information";

    auto learning = MakeObject(RectF(0, 0, 100, 100));
    learning->SetLearningObject(L"lo-17");
    CAtlString text;
    EXPECT_EQ(Hit(learning, PointF(5, 95), text), 0x8000u);
    EXPECT_EQ(Str(text), "lo-17");
    EXPECT_EQ(learning->HitTestLearningObjectButton(kAll, PointF(5, 82), 1.0f, text).Bits(), HITTEST_NOTHING);
}

TEST(AnnotationHitTest, KindRegionsAndVerticesAnswerOnlyWhenAskedFor)
{
    auto shape = MakeObject(RectF(0, 0, 100, 100));
    shape->shapeHitType = 1;
    EXPECT_EQ(Hit(shape, PointF(50, 50)), HITTEST_NOTHING) << "a shape decides through its region";
    shape->regionHit = HITTEST(0x8);
    EXPECT_EQ(Hit(shape, PointF(50, 50)), 0x8u);

    auto page = MakeObject(RectF(0, 0, 100, 100), ANNOTATION_URL);
    page->regionHit = HITTEST(0x400);
    EXPECT_EQ(Hit(page, PointF(50, 50), 1.0f, 0x400), 0x400u);
    EXPECT_EQ(Hit(page, PointF(50, 50), 1.0f, 0x2), 0x2u);

    auto regions = MakeObject(RectF(0, 0, 100, 100));
    regions->regionHit = HITTEST(0x8000000);
    EXPECT_EQ(Hit(regions, PointF(50, 50), 1.0f, 0x8000000 | 0x2), 0x8000000u);
    EXPECT_EQ(Hit(regions, PointF(50, 50), 1.0f, 0x2), 0x2u);

    regions->vertexHit = HITTEST(0x100000);
    EXPECT_EQ(Hit(regions, PointF(50, 50), 1.0f, 0x100000 | 0x2), 0x100000u);
    regions->vertexHit = HITTEST(0x100000 | 0x2);
    EXPECT_EQ(Hit(regions, PointF(50, 50), 1.0f, 0x100000 | 0x2), 0x2u) << "only exactly 0x100000 counts";
}

TEST(AnnotationHitTest, MarqueeTestsClassifyByCoveredArea)
{
    struct Case {
        RectF object;
        tagRECT marquee;
        unsigned long long expected;
    } cases[] = {
        {RectF(0, 0, 10, 10), {0, 0, 5, 10}, 0x4},
        {RectF(0, 0, 10, 10), {0, 0, 6, 10}, 0x2},
        {RectF(0, 0, 10, 10), {-5, -5, 20, 20}, 0x2},
        {RectF(0, 0, 10, 10), {20, 20, 25, 25}, HITTEST_NOTHING},
        {RectF(0, 0, 10, 10), {10, 0, 20, 10}, HITTEST_NOTHING},
        {RectF(0, 5, 10, 0), {0, 4, 6, 6}, 0x2},
        {RectF(0, 5, 10, 0), {0, 4, 4, 6}, 0x4},
        {RectF(5, 0, 0, 10), {4, 0, 6, 6}, 0x2},
        {RectF(5, 0, 0, 10), {0, 20, 10, 30}, HITTEST_NOTHING},
        {RectF(5, 5, 0, 0), {0, 0, 10, 10}, HITTEST_NOTHING},
    };
    for (const Case& c : cases) {
        auto object = MakeObject(c.object);
        EXPECT_EQ(object->HitTestAnnotationAgainstBoundingRect(c.marquee).Bits(), c.expected)
            << c.object.X << "," << c.object.Y << " " << c.object.Width << "x" << c.object.Height << " vs "
            << c.marquee.left << "," << c.marquee.top << "," << c.marquee.right << "," << c.marquee.bottom;
    }

    // The repaint form measures against the rectangle with its frame margin.
    auto object = MakeObject(RectF(0, 0, 10, 10));
    tagRECT marquee = {0, 0, 10, 10};
    EXPECT_EQ(object->HitTestAnnotationAgainstRedrawRect(marquee).Bits(), 0x4u);
    object->SetVisibility(false);
    EXPECT_EQ(object->HitTestAnnotationAgainstBoundingRect(marquee).Bits(), HITTEST_NOTHING);
    EXPECT_EQ(object->HitTestAnnotationAgainstSnapRect(marquee).Bits(), HITTEST_NOTHING);
}

TEST(AnnotationHitTest, ConnectionHandleOnlyForEndPoints)
{
    auto object = MakeObject(RectF(0, 0, 100, 100), ANNOTATION_GRAPH2D);
    EXPECT_EQ(object->HitTestConnectionHandle(PointF(-30, 70), 1.0f, kConnectionMask).Bits(), HITTEST_NOTHING);

    CFakeEndPoint endPoint;
    object->endPoint = &endPoint;
    RectF handle;
    EXPECT_FALSE(object->MakeConnectionHandleRect(1.0f, handle, false));
    ExpectRectNear(handle, -44, 62.4f, 28, 28);
    EXPECT_TRUE(object->MakeConnectionHandleRect(1.0f, handle, true));
    ExpectRectNear(handle, -55, 69, 28, 28);

    EXPECT_EQ(object->HitTestConnectionHandle(PointF(-30, 64), 1.0f, kConnectionMask).Bits(), kConnectionMask);
    endPoint.connected = true;
    EXPECT_EQ(object->HitTestConnectionHandle(PointF(-30, 64), 1.0f, kConnectionMask).Bits(), HITTEST_NOTHING);
    EXPECT_EQ(object->HitTestConnectionHandle(PointF(-50, 90), 1.0f, kConnectionMask).Bits(), kConnectionMask);
    EXPECT_EQ(endPoint.refs, 1u);
}

TEST(AnnotationHitTest, DraggingTheResizeHandleSetsTheBounds)
{
    auto object = MakeObject(RectF(0, 0, 100, 50));
    PointF corner;
    EXPECT_EQ(object->PositionHandle(HITTEST(0x10), 1.0f, 203, 103, false, nullptr, &corner), S_OK);
    ExpectRectNear(Bounds(object), 0, 0, 199.5f, 99.5f);
    ExpectPointNear(corner, 199.5f, 99.5f);

    auto square = MakeObject(RectF(0, 0, 100, 100));
    float distance = -1.0f;
    square->PositionHandle(HITTEST(0x10), 1.0f, 213, 193, true, &distance, nullptr);
    ExpectRectNear(Bounds(square), 0, 0, 199.5f, 199.5f);
    EXPECT_NEAR(distance, std::sqrt(200.0f), 1e-3);

    // Inverted by a proportional drag: left as it was.
    square->PositionHandle(HITTEST(0x10), 1.0f, -50, -50, true, &distance, nullptr);
    ExpectRectNear(Bounds(square), 0, 0, 199.5f, 199.5f);

    // The body is no handle.
    EXPECT_EQ(square->PositionHandle(HITTEST(0x2), 1.0f, 10, 10, false, nullptr, nullptr), E_INVALIDARG);
    ExpectRectNear(Bounds(square), 0, 0, 199.5f, 199.5f);
}

TEST(AnnotationHitTest, ResizingATurnedObjectKeepsItsTurnedTopLeftCorner)
{
    auto object = MakeObject(RectF(0, 0, 100, 50), ANNOTATION_SHAPE, 90.0f);
    // The handle wanted at (203.5, 103.5) in the object's frame lies at
    // (-28.5, 178.5) on the page.
    object->PositionHandle(HITTEST(0x10), 1.0f, -28, 178, false, nullptr, nullptr);
    RectF bounds = Bounds(object);
    EXPECT_NEAR(bounds.Width, 200.0f, 1.0f);
    EXPECT_NEAR(bounds.Height, 100.0f, 1.0f);
    PointF topLeft(bounds.X, bounds.Y);
    object->TransformAroundPoint(topLeft, object->GetCenter());
    ExpectPointNear(topLeft, 75, -25);
}

TEST(AnnotationHitTest, DraggingTheRotationHandleTurnsAndSnaps)
{
    struct Case {
        int x, y;
        float rotation;
    } cases[] = {{150, 50, 90.0f}, {150, 48, 90.0f}, {100, -50, 26.565f}, {50, 150, 180.0f}};
    for (const Case& c : cases) {
        auto object = MakeObject(RectF(0, 0, 100, 100));
        EXPECT_EQ(object->PositionHandle(HITTEST(0x20), 1.0f, c.x, c.y, false, nullptr, nullptr), S_OK);
        EXPECT_NEAR(object->get_Rotation(), c.rotation, 1e-2) << c.x << "," << c.y;
        ExpectPointNear(object->GetAnnotationRotationPoint(), 50, 50);
        ExpectRectNear(Bounds(object), 0, 0, 100, 100);
    }
    // A turned handle dragged onto itself changes nothing.
    auto turned = MakeObject(RectF(0, 0, 100, 100), ANNOTATION_SHAPE, 30.0f);
    PointF handle(50.0f, -19.5f);
    turned->TransformAroundPoint(handle, turned->GetCenter());
    turned->PositionHandle(HITTEST(0x20), 1.0f, int(std::lround(handle.X)), int(std::lround(handle.Y)), false,
                           nullptr, nullptr);
    EXPECT_NEAR(turned->get_Rotation(), 30.0f, 0.5f);
}

TEST(AnnotationHitTest, KeyboardMovesOfTheResizeHandle)
{
    auto object = MakeObject(RectF(0, 0, 100, 100));
    PointF out;
    object->moveResizeHandleByDistance(out, PointF(10, 0), 1.0f);
    ExpectPointNear(out, 113.5f, 103.5f);

    object->moveResizeHandleByDistanceWhenNeeded(out, PointF(10, 10), PointF(200, 103.5f), 1.0f);
    ExpectPointNear(out, 200, 103.5f);
    object->moveResizeHandleByDistanceWhenNeeded(out, PointF(10, 10), PointF(50, 50), 1.0f);
    ExpectPointNear(out, 113.5f, 113.5f);

    auto turned = MakeObject(RectF(0, 0, 100, 100), ANNOTATION_SHAPE, 90.0f);
    turned->moveResizeHandleByDistance(out, PointF(0, 0), 1.0f);
    ExpectPointNear(out, -3.5f, 103.5f);
}

TEST(AnnotationHitTest, ResizeHandleGeometry)
{
    auto object = MakeObject(RectF(10, 20, 100, 50));
    object->selectionGrow = 5.0f;
    PointF resize, rotation;
    RectF selection;
    object->MakeResizeHandles(2.0f, resize, selection, rotation);
    ExpectRectNear(selection, 5, 15, 110, 60);
    ExpectPointNear(resize, 116.75f, 76.75f);
    ExpectPointNear(rotation, 60, 15 - 1.75f - 8);
    RectF grown = selection;
    object->AdjustSelectionRectToResizeHandleRect(grown, 2.0f);
    ExpectRectNear(grown, 3.25f, 13.25f, 113.5f, 63.5f);
    object->AdjustResizeHandleRectToSelectionRect(grown, 2.0f);
    ExpectRectNear(grown, 5, 15, 110, 60);
}
