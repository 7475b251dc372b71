/*
 * Drives the eraser layer with down, move and up events per pointer on a real page model,
 * controller and undo manager, under a clock the tests advance by hand. A probe object at the
 * bottom of the page records the circles, polygons and regions it is asked to erase, while
 * listeners collect repaint rectangles and started commands. The first tests check when a move
 * becomes an erased segment, the middle ones taps, loops and the clean-up command, and the later
 * ones real ink that is cut, undone and redone. The last two cover the outline drawn around an
 * eraser that is down.
 */
#include <cmath>
#include <map>
#include <utility>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "AnnotationKinds.h"
#include "CreationLayerTestSupport.h"
#include "EraserLayer.h"
#include "Preference.h"
#include "RecordingGraphicsContext.h"
#include "SDRegion.h"

namespace {

// Shared by the tests and not reset between them. Move and Up advance it by their later argument,
// so only differences between times matter.
DWORD g_eraserClock = 5000000;
DWORD EraserTicks()
{
    return g_eraserClock;
}

const wchar_t* const kThresholdKey = L"Software\\Orvel Technologies\\Orvel Board Drivers\\Orvel Folioset";

// An object of the page that records what the eraser hands it.
class CEraseProbe : public CBox
{
public:
    // The box spans 0 to 800 both ways, which contains the positions the tests erase at.
    CEraseProbe() : CBox(RectF(0, 0, 800, 800)) {}
    HRESULT EraseCircle(tagPOINT centre, int radius, CRect* invalid) override
    {
        Untouched(invalid);
        circles.push_back({centre.x, centre.y, radius});
        return S_OK;
    }
    HRESULT ErasePolygon(const PointF* points, CRect* invalid) override
    {
        Untouched(invalid);
        // The pointer comes without a count; a band has four corners, and they are copied because
        // the array belongs to the caller.
        polygons.push_back(std::vector<PointF>(points, points + 4));
        return S_OK;
    }
    HRESULT EraseRegion(SDRegion& region, CRect* invalid) override
    {
        Untouched(invalid);
        regions.push_back(region);
        return S_OK;
    }

    // Reports an empty changed area, since the probe only records and nothing of it is erased. The
    // out pointer may be null.
    static void Untouched(CRect* invalid)
    {
        if (invalid)
            *invalid = CRect(0, 0, 0, 0);
    }

    struct Circle {
        long x, y;
        int radius;
        bool operator==(const Circle& o) const { return x == o.x && y == o.y && radius == o.radius; }
    };
    std::vector<Circle> circles;
    std::vector<std::vector<PointF>> polygons;
    std::vector<SDRegion> regions;
};

// Lets a failed comparison of circles print positions and radii; without it gtest would show raw
// bytes.
std::ostream& operator<<(std::ostream& out, const CEraseProbe::Circle& c)
{
    return out << "(" << c.x << ", " << c.y << " r" << c.radius << ")";
}

class EraserLayerTest : public ToolManagerFixture
{
protected:
    void SetUp() override
    {
        EnsureWhiteboardTestEnvironment();
        ToolManagerFixture::SetUp();
        RegisterBuiltInAnnotationKinds();
        // The tick source is static, so it outlives the layer and the test; TearDown puts it back
        // with a null.
        CEraserContext::SetTickSource(&EraserTicks);
        document->pages->controller = controller;
        host.document = document;
        host.model = model;
        host.controller = controller;
        // Both listeners only append, so a test that cares about one event clears the list just
        // before it.
        document->GetNotifier()->RefreshScreen.addEventListener(
            [this](PAGE_ID, tagRECT rect) { redraws.push_back(CRect(rect)); }, ListenerPriority::Normal);
        document->GetNotifier()->CommandStarting.addEventListener(
            [this](tagUNDOREDOTYPE type) { commands.push_back(type); }, ListenerPriority::Normal);
        // Pointer 1 gets an eraser 20 wide, which is why the circles expected below have radius 10
        // unless a test picks another tool.
        Use(1, 20);
    }
    void TearDown() override
    {
        // The layer was built with the manager and the document's state, so it is released before
        // the base fixture is torn down.
        layer.reset();
        CEraserContext::SetTickSource(nullptr);
        ToolManagerFixture::TearDown();
    }

    // Made on first use, so a test can write the thresholds first.
    CEraserLayer& Layer()
    {
        if (!layer)
            layer.reset(new CEraserLayer(manager, document->uiState.get(), &host, next));
        return *layer;
    }
    void Use(POINTER_ID pointer, int width) { manager->PutCurrentTool(pointer, manager->CreateEraserTool(width), false); }
    // Made on the first call and put in at index 0, the bottom of the foreground. Down calls this
    // too, so there is something to erase before the first contact; tests that place other objects
    // call it first to keep the probe beneath them.
    CEraseProbe& Probe()
    {
        if (!probe) {
            probe = Own(new CEraseProbe());
            const ANNOTATION_ID id = model->AddToMasterList(CComPtr<IAnnotation4Base>(probe), true);
            EXPECT_EQ(model->AddToForeground(id, 0), S_OK);
        }
        return *probe;
    }
    HRESULT Down(POINTER_ID pointer, float x, float y, unsigned flags = 1)
    {
        Probe();
        // Starts at 0 so that a value found in lastAction afterwards was set by the layer or one
        // below it.
        CURSORACTION action = 0;
        const HRESULT hr = Layer().OnLButtonDown(pointer, CPageLayer::Context(), flags, PointF(x, y), action);
        lastAction = action;
        return hr;
    }
    HRESULT Move(POINTER_ID pointer, float x, float y, DWORD later = 0, unsigned flags = 1)
    {
        // Time moves before the event is sent, so later is the time that has passed since the
        // previous event.
        g_eraserClock += later;
        return Layer().OnMouseMove(pointer, CPageLayer::Context(), flags, PointF(x, y));
    }
    HRESULT Up(POINTER_ID pointer, float x, float y, DWORD later = 0, unsigned flags = 1)
    {
        g_eraserClock += later;
        return Layer().OnLButtonUp(pointer, CPageLayer::Context(), flags, PointF(x, y));
    }
    // A closed loop of 16 positions, 23.5 units apart, around the centre.
    void Loop(POINTER_ID pointer, float cx, float cy)
    {
        // On a radius of 60, sixteen steps are each more than 20 units long, so each move erases
        // by distance alone and the clock can stand still. The last move returns to the start and
        // the release lies 1 unit from it.
        const float radius = 60.0f;
        ASSERT_EQ(Down(pointer, cx + radius, cy), S_OK);
        for (int i = 1; i <= 16; ++i) {
            const double a = i * 2.0 * M_PI / 16.0;
            ASSERT_EQ(Move(pointer, cx + radius * float(std::cos(a)), cy + radius * float(std::sin(a))), S_OK);
        }
        ASSERT_EQ(Up(pointer, cx + radius, cy + 1.0f), S_OK);
    }

    // The order of these members matters: the model is built from the document, and the controller
    // from both, so each must be declared after what it uses.
    boost::shared_ptr<CCreationDocument> document{new CCreationDocument()};
    boost::shared_ptr<CCreationPageModel> model{new CCreationPageModel(document.get(), L"page0.svg", L"Page 1")};
    boost::shared_ptr<CCreationPageController> controller{new CCreationPageController(document.get(), model)};
    CCreationHost host;
    boost::shared_ptr<CRecordingNextLayer> next{new CRecordingNextLayer()};
    boost::shared_ptr<CEraserLayer> layer;
    CComPtr<CEraseProbe> probe;
    std::vector<CRect> redraws;
    std::vector<tagUNDOREDOTYPE> commands;
    CURSORACTION lastAction = 0;
    CUndoRedoManager* Undo() { return document->GetUndoRedoManager(); }
};

using Circle = CEraseProbe::Circle;

TEST_F(EraserLayerTest, OtherToolsPassThroughAndTheEraserTakesItsContacts)
{
    manager->PutCurrentTool(2, manager->CreateSelectionTool(), false);
    // E_NOTIMPL means that the layer did not consume the event, while S_OK below means that it
    // did.
    EXPECT_EQ(Down(2, 10, 10), E_NOTIMPL);
    EXPECT_EQ(Move(2, 40, 10), E_NOTIMPL);
    EXPECT_EQ(Up(2, 40, 10), E_NOTIMPL);
    EXPECT_TRUE(Probe().circles.empty());
    EXPECT_TRUE(commands.empty());

    EXPECT_EQ(Down(1, 10, 10), S_OK);
    EXPECT_EQ(lastAction, 1);
    EXPECT_TRUE(Layer().GetEraserContext(1) != nullptr);
    // A move of an eraser pointer without a contact down is still consumed.
    EXPECT_EQ(Move(3, 10, 10), E_NOTIMPL);
    // The same move of the same pointer is sent again; only the tool has changed, and with it the
    // answer.
    Use(3, 20);
    EXPECT_EQ(Move(3, 10, 10), S_OK);
}

TEST_F(EraserLayerTest, TheFirstMoveErasesFromTheDownPointThenDistanceOrTimeMakesASegment)
{
    ASSERT_EQ(Down(1, 100, 100), S_OK);
    ASSERT_EQ(Move(1, 101, 100), S_OK);  // however short: circle at both ends
    EXPECT_EQ(Probe().circles, (std::vector<Circle>{{100, 100, 10}, {101, 100, 10}}));
    EXPECT_TRUE(Probe().polygons.empty());  // shorter than the radius

    // Distance is measured from the last erased point, here x = 101, not from the last position
    // seen. So the two moves that erase nothing still add up: 4, then 14, then 20 units.
    ASSERT_EQ(Move(1, 105, 100, 10), S_OK);   // 4 units, 10 ms: nothing
    ASSERT_EQ(Move(1, 115, 100, 30), S_OK);   // 14 units, 40 ms: nothing
    EXPECT_EQ(Probe().circles.size(), 2u);
    // The clock does not advance here, 40 ms after the last segment, so it is the 20 units that
    // make this one.
    ASSERT_EQ(Move(1, 121, 100, 0), S_OK);    // 20 units from the last erased point
    ASSERT_EQ(Probe().circles.size(), 3u);
    EXPECT_EQ(Probe().circles.back(), (Circle{121, 100, 10}));
    ASSERT_EQ(Probe().polygons.size(), 1u);
    // The band runs from the last erased point, half the width to each side.
    const std::vector<PointF>& band = Probe().polygons[0];
    // Corner order is part of the check: across the start of the segment from y 110 to 90, along
    // to the end, then back across. With radius 10 around y = 100 the band is 20 high.
    const PointF expected[4] = {PointF(101, 110), PointF(101, 90), PointF(121, 90), PointF(121, 110)};
    for (int i = 0; i < 4; ++i) {
        EXPECT_NEAR(band[i].X, expected[i].X, 1e-4) << i;
        EXPECT_NEAR(band[i].Y, expected[i].Y, 1e-4) << i;
    }

    ASSERT_EQ(Move(1, 123, 100, 49), S_OK);   // still too soon
    EXPECT_EQ(Probe().circles.size(), 3u);
    ASSERT_EQ(Move(1, 124, 100, 1), S_OK);    // 50 ms after the last segment
    ASSERT_EQ(Probe().circles.size(), 4u);
    EXPECT_EQ(Probe().circles.back(), (Circle{124, 100, 10}));
    // The timed segment is only 3 units long, less than the radius of 10, so it gives a circle and
    // no band.
    EXPECT_EQ(Probe().polygons.size(), 1u);
}

TEST_F(EraserLayerTest, AnEraserOfNoWidthGivesABandOfFinitePoints)
{
    // A zero-length segment is given a band when the radius is 0.
    PointF corners[4];
    // With both ends at the same point there is no direction to set the corners off by, and with
    // radius 0 they must all land on the point itself.
    CEraserLayer::FindAreaToErase(PointF(5, 7), PointF(5, 7), 0.0f, corners);
    for (const PointF& corner : corners) {
        EXPECT_FLOAT_EQ(corner.X, 5.0f);
        EXPECT_FLOAT_EQ(corner.Y, 7.0f);
    }
    Use(1, 0);
    ASSERT_EQ(Down(1, 100, 100), S_OK);
    // The first move erases however short it is, and a length of 0 is not less than a radius of 0,
    // so this reaches the band calculation with an empty segment.
    ASSERT_EQ(Move(1, 100, 100), S_OK);
    ASSERT_EQ(Probe().polygons.size(), 1u);
    for (const PointF& corner : Probe().polygons[0])
        EXPECT_FALSE(std::isnan(corner.X) || std::isnan(corner.Y));
}

TEST_F(EraserLayerTest, TheClockWrapsWithoutStallingTheEraser)
{
    // Sixteen ticks before the 32-bit counter wraps. Adding 60 leaves 44, and only an unsigned
    // difference gives 60 ms again. The last move is 1 unit long, so the elapsed time alone must
    // make the segment.
    g_eraserClock = 0xFFFFFFF0u;
    ASSERT_EQ(Down(1, 100, 100), S_OK);
    ASSERT_EQ(Move(1, 101, 100), S_OK);
    ASSERT_EQ(Move(1, 102, 100, 60), S_OK);  // across the wrap: 60 ms later
    EXPECT_EQ(Probe().circles.size(), 3u);
    // Put back because the clock is shared with the tests that run after this one.
    g_eraserClock = 5000000;
}

TEST_F(EraserLayerTest, PositionsWithAnotherFlagBitThanTheDownAreIgnored)
{
    ASSERT_EQ(Down(1, 100, 100, 0x81), S_OK);
    // At 60 units and 100 ms this move would pass either threshold, so only the differing flag bit
    // can hold it back.
    EXPECT_EQ(Move(1, 160, 100, 100, 0x01), S_OK);  // consumed, not erased
    EXPECT_TRUE(Probe().circles.empty());
    EXPECT_EQ(Move(1, 160, 100, 0, 0x81), S_OK);
    // Two circles show that this still counted as the first move, erasing at the down point as
    // well: the ignored one left no trace in the contact.
    EXPECT_EQ(Probe().circles.size(), 2u);
}

TEST_F(EraserLayerTest, ThresholdsComeFromThePreferences)
{
    // Written before the first Down, because that is what makes the layer. The distances below fit
    // a threshold held as a square: with 25 stored, 4 units (16) do nothing and 5 units (25) make
    // a segment.
    WritePreferenceInt(PREFERENCE_SCOPE_USER, kThresholdKey, L"MovingThreshold", 25);
    WritePreferenceInt(PREFERENCE_SCOPE_USER, kThresholdKey, L"TimingThreshold", 1000);
    ASSERT_EQ(Down(1, 100, 100), S_OK);
    EXPECT_EQ(Layer().GetEraserContext(1)->GetMovingThreshold(), 25u);
    EXPECT_EQ(Layer().GetEraserContext(1)->GetTimingThreshold(), 1000u);
    ASSERT_EQ(Move(1, 101, 100), S_OK);
    ASSERT_EQ(Move(1, 105, 100, 500), S_OK);  // 4 units, half a second: nothing
    EXPECT_EQ(Probe().circles.size(), 2u);
    // Still only 500 ms after the last segment, half of the time threshold, so the distance
    // decides.
    ASSERT_EQ(Move(1, 106, 100), S_OK);       // 5 units
    EXPECT_EQ(Probe().circles.size(), 3u);
}

TEST_F(EraserLayerTest, ATapErasesOneCircleAtTheRelease)
{
    ASSERT_EQ(Down(1, 300, 300), S_OK);
    ASSERT_EQ(Up(1, 302, 300), S_OK);
    // The circle lies at the release point, x = 302, not at the down point, x = 300.
    EXPECT_EQ(Probe().circles, (std::vector<Circle>{{302, 300, 10}}));
    EXPECT_TRUE(Probe().regions.empty());
    EXPECT_TRUE(Layer().GetEraserContext(1) == nullptr);
    // The outline's square is repainted at the release: half the width plus 20.
    ASSERT_FALSE(redraws.empty());
    EXPECT_EQ(redraws.back(), CRect(272, 270, 332, 330));
}

TEST_F(EraserLayerTest, ALoopThenAQuickTapInsideErasesItsInsideAndItsGap)
{
    // The time in after passes between the tap's down and its release, as Down does not advance
    // the clock. The limit lies between 999 and 1000 ms.
    const struct {
        const char* what;
        DWORD after;
        PointF tap;
        bool erasesInside;
    } cases[] = {
        {"quick tap inside", 999, PointF(200, 200), true},
        {"tap a second later", 1000, PointF(200, 200), false},
        {"quick tap outside", 10, PointF(400, 400), false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        // Cleared before the loop rather than after it, so a region erased by the loop itself
        // would also fail the counts below. Circles and polygons are cleared after it, as the loop
        // does leave those.
        Probe().regions.clear();
        Loop(1, 200, 200);
        ASSERT_TRUE(Layer().HasTapRegion());
        Probe().circles.clear();
        Probe().polygons.clear();
        ASSERT_EQ(Down(1, c.tap.X, c.tap.Y), S_OK);
        ASSERT_EQ(Up(1, c.tap.X, c.tap.Y, c.after), S_OK);
        EXPECT_FALSE(Layer().HasTapRegion());  // used or forgotten
        if (c.erasesInside) {
            ASSERT_EQ(Probe().regions.size(), 1u);
            EXPECT_TRUE(Probe().regions[0].IsVisible(PointF(200, 200)));
            // This point is 100 units from the centre of a loop of radius 60, so it lies outside.
            EXPECT_FALSE(Probe().regions[0].IsVisible(PointF(300, 200)));
            // The gap between the loop's ends is erased as well, plus the tap.
            EXPECT_EQ(Probe().circles.size(), 2u);
        } else {
            EXPECT_TRUE(Probe().regions.empty());
            // Without the inside there is no gap to close either, and only the tap's own circle is
            // left.
            EXPECT_EQ(Probe().circles.size(), 1u);
        }
    }
}

TEST_F(EraserLayerTest, AShortStrokeLeavesNoLoopToTapInto)
{
    // Trail positions are recorded from the second segment on: 8 here.
    ASSERT_EQ(Down(1, 100, 300), S_OK);
    // Steps of 25 units pass the distance threshold, so each of the nine moves makes a segment.
    // The first is not recorded, which leaves 8 positions.
    for (int i = 1; i <= 9; ++i)
        ASSERT_EQ(Move(1, 100.0f + 25 * i, 300), S_OK);
    ASSERT_EQ(Layer().GetEraserContext(1)->GetTrail().GetCount(), 8u);
    ASSERT_EQ(Up(1, 100.0f + 25 * 9, 300), S_OK);
    EXPECT_FALSE(Layer().HasTapRegion());

    ASSERT_EQ(Down(1, 100, 300), S_OK);
    // One move more gives 9 recorded positions, enough for a loop. The zigzag between y 300 and
    // 325 lets the trail enclose some area, which a straight line would not.
    for (int i = 1; i <= 10; ++i)
        ASSERT_EQ(Move(1, 100.0f + 25 * i, 300 + (i % 2) * 25.0f), S_OK);
    ASSERT_EQ(Up(1, 100.0f + 25 * 10, 300), S_OK);
    EXPECT_TRUE(Layer().HasTapRegion());
}

TEST_F(EraserLayerTest, IsTapCountsTheTrailAndTheDistanceFromTheStart)
{
    // Up to 3 trail positions the distance does not matter, as the end at 500 shows. With 4 to 11
    // the end must be less than 5 units from the start at 100: 104.9 is a tap, 105 is not. With 12
    // it is no tap even at the start itself.
    const struct {
        int trail;
        float endX;
        bool tap;
    } cases[] = {{0, 500, true}, {3, 500, true}, {4, 104.9f, true}, {4, 105, false}, {11, 100, true}, {12, 100, false}};
    for (const auto& c : cases) {
        CEraserContext context;
        context.StartEraserPoint(20, 0, PointF(100, 100));
        // Only the number of positions counts here; where they lie has no effect on the distance,
        // which is taken from the start point.
        for (int i = 0; i < c.trail; ++i)
            context.GetTrail().Add(PointF(0, 0));
        EXPECT_EQ(context.IsTap(PointF(c.endX, 100)), c.tap) << c.trail << " " << c.endX;
    }
}

TEST_F(EraserLayerTest, TheCleanUpIsOneErasingCommandEvenAfterAToolChange)
{
    ASSERT_EQ(Down(1, 100, 100), S_OK);
    ASSERT_EQ(Move(1, 150, 100), S_OK);
    // Erasing during the moves starts no command; the single one comes with the release.
    EXPECT_TRUE(commands.empty());
    ASSERT_EQ(Up(1, 150, 100), S_OK);
    EXPECT_EQ(commands, (std::vector<tagUNDOREDOTYPE>{tagUNDOREDOTYPE(18)}));
    EXPECT_EQ(Layer().GetPendingUndoType(), tagUNDOREDOTYPE(18));

    // The tool changes while the next eraser contact is down: its release
    // still cleans up once, then goes on down the chain and disarms.
    commands.clear();
    ASSERT_EQ(Down(1, 100, 200), S_OK);
    manager->PutCurrentTool(1, manager->CreateSelectionTool(), false);
    EXPECT_EQ(Up(1, 150, 200), E_NOTIMPL);
    EXPECT_EQ(commands, (std::vector<tagUNDOREDOTYPE>{tagUNDOREDOTYPE(18)}));
    EXPECT_EQ(Layer().GetPendingUndoType(), tagUNDOREDOTYPE(0));
    // A release with no contact down goes down the chain as well, and the count below shows that
    // it does not clean up a second time.
    EXPECT_EQ(Up(1, 150, 200), E_NOTIMPL);
    EXPECT_EQ(commands.size(), 1u);
}

TEST_F(EraserLayerTest, ErasedInkIsReplacedByItsPiecesAndOneUndoBringsItBack)
{
    Probe();  // at the bottom of the page, out of the eraser's way
    CComPtr<IAnnotation4Base> ink = CFakeRuler::MakeInk();
    CAtlArray<PointF> stroke;
    for (int x = 100; x <= 300; x += 5)
        stroke.Add(PointF(float(x), 400));
    ASSERT_TRUE(SUCCEEDED(ink->InitializeAnnotationFromVectorList(stroke)));
    const ANNOTATION_ID id = controller->AddToMasterList(ink, true);
    EXPECT_EQ(controller->AddToForeground(id, 0xFFFFFFFFu, nullptr, -1), S_OK);
    ASSERT_EQ(model->GetForegroundAnnotationCount(), 2u);
    // Placing the ink went through the controller; the history is emptied so that the undo count
    // below is that of the eraser pass alone.
    Undo()->EmptyUndoRedoHistory(0);

    // The eraser goes straight down at x = 200 and crosses the ink at y = 400. Each move is 30
    // units, above the distance threshold, so no time has to pass.
    ASSERT_EQ(Down(1, 200, 370), S_OK);
    ASSERT_EQ(Move(1, 200, 400), S_OK);
    ASSERT_EQ(Move(1, 200, 430), S_OK);
    ASSERT_EQ(Up(1, 200, 430), S_OK);
    // Cut in two where the eraser crossed it.
    ASSERT_EQ(model->GetForegroundAnnotationCount(), 3u);
    RectF left, right;
    model->GetForegroundAnnotationByIndex(1)->get_RawPosition(&left);
    model->GetForegroundAnnotationByIndex(2)->get_RawPosition(&right);
    // The test does not rely on which piece comes first on the page, so they are sorted by
    // position.
    if (left.X > right.X)
        std::swap(left, right);
    // The eraser clears from 190 to 210; the limits of 195 and 205 leave the pieces some room at
    // the cut.
    EXPECT_LT(left.X + left.Width, 195.0f);
    EXPECT_GT(right.X, 205.0f);
    ASSERT_EQ(Undo()->GetUndoCount(), 1u);
    EXPECT_EQ(Undo()->GetUndoType(), tagUNDOREDOTYPE(18));
    Undo()->Undo();
    ASSERT_EQ(model->GetForegroundAnnotationCount(), 2u);
    // Compares pointers: undo must bring back the same ink object, not an equal one.
    EXPECT_TRUE(model->GetForegroundAnnotationByIndex(1) == ink);
}

// A stroke across the page, a picture over its right part, the eraser
// through the stroke left of the picture: both pieces stay under the
// picture, and so they do again after undo and redo.
TEST_F(EraserLayerTest, RedoOfAnEraserPassKeepsThePiecesUnderThePictureAboveThem)
{
    Probe();
    CComPtr<IAnnotation4Base> ink = CFakeRuler::MakeInk();
    CAtlArray<PointF> stroke;
    for (int x = 100; x <= 600; x += 5)
        stroke.Add(PointF(float(x), 400));
    ASSERT_TRUE(SUCCEEDED(ink->InitializeAnnotationFromVectorList(stroke)));
    EXPECT_EQ(controller->AddToForeground(controller->AddToMasterList(ink, true), 0xFFFFFFFFu, nullptr, -1), S_OK);
    // The picture begins at x = 400 and so covers the right part of the ink, but stays clear of
    // the eraser at x = 200.
    CComPtr<IAnnotation4Base> picture = MakeBox(RectF(400, 300, 250, 200), ANNOTATION_TYPE(6));
    EXPECT_EQ(controller->AddToForeground(controller->AddToMasterList(picture, true), 0xFFFFFFFFu, nullptr, -1),
              S_OK);
    Undo()->EmptyUndoRedoHistory(0);

    ASSERT_EQ(Down(1, 200, 370), S_OK);
    ASSERT_EQ(Move(1, 200, 400), S_OK);
    ASSERT_EQ(Move(1, 200, 430), S_OK);
    ASSERT_EQ(Up(1, 200, 430), S_OK);
    // Lists the objects from bottom to top by address. The addresses are only compared, never
    // followed, so the list can be kept across undo and redo.
    auto order = [&] {
        std::vector<IAnnotation4Base*> objects;
        for (unsigned i = 0; i < model->GetForegroundAnnotationCount(); ++i)
            objects.push_back(model->GetForegroundAnnotationByIndex(i).p);
        return objects;
    };
    const std::vector<IAnnotation4Base*> erased = order();
    // The probe, the two pieces and the picture, which must still be topmost.
    ASSERT_EQ(erased.size(), 4u);
    EXPECT_EQ(erased[3], picture.p);
    Undo()->Undo();
    ASSERT_EQ(model->GetForegroundAnnotationCount(), 3u);
    Undo()->Redo();
    // Equal addresses mean that redo puts back the very pieces the pass made, in the same places.
    EXPECT_EQ(order(), erased);
}

// Strokes the eraser cuts or erases whole between other objects, under a
// picture and a ruler: undo gives the page back in its order before the
// pass, the ruler still above the tool boundary, and redo the order after.
TEST_F(EraserLayerTest, UndoOfAnEraserPassGivesThePageBackInItsOrderBeforeThePass)
{
    // Names go with object addresses. An object that was not placed by this test has no name and
    // is shown as "n", which is how the pieces cut by the eraser appear.
    std::map<IAnnotation4Base*, std::string> names;
    auto place = [&](const CComPtr<IAnnotation4Base>& object, const char* name, unsigned index) {
        EXPECT_EQ(controller->AddToForeground(controller->AddToMasterList(object, true), index, nullptr, -1), S_OK);
        names[object.p] = name;
    };
    // Ink from x0 to x1 along y.
    auto ink = [](int x0, int x1, float y) {
        CComPtr<IAnnotation4Base> stroke = CFakeRuler::MakeInk();
        CAtlArray<PointF> points;
        for (int x = x0; x <= x1; x += 5)
            points.Add(PointF(float(x), y));
        EXPECT_TRUE(SUCCEEDED(stroke->InitializeAnnotationFromVectorList(points)));
        return stroke;
    };
    names[&Probe()] = "p";
    place(MakeBox(RectF(100, 100, 50, 50)), "A", CNotePageModel::kAtToolBoundary);
    // From 195 to 205 this ink lies wholly within the eraser's 190 to 210, so it disappears, as
    // does "v" below. The long "c" is cut in two, and the boxes and the picture are out of the
    // way.
    place(ink(195, 205, 385), "w", CNotePageModel::kAtToolBoundary);
    place(MakeBox(RectF(100, 200, 50, 50)), "B", CNotePageModel::kAtToolBoundary);
    place(ink(100, 600, 400), "c", CNotePageModel::kAtToolBoundary);
    place(ink(195, 205, 415), "v", CNotePageModel::kAtToolBoundary);
    place(MakeBox(RectF(400, 300, 250, 200), ANNOTATION_TYPE(6)), "P", CNotePageModel::kAtToolBoundary);
    CComPtr<IAnnotation4Base> ruler(Own(new CFakeRuler()));
    // Placed on top, above the tool boundary, while the objects before it went in at the boundary.
    place(ruler, "r", CNotePageModel::kOnTop);
    // The page's objects by name, "|" where the next ordinary object goes.
    auto layers = [&] {
        // A temporary box is put in at the tool boundary to show where it lies, then taken out
        // again. It goes through the model directly, and the single undo step asserted below shows
        // that it adds nothing to the history.
        CComPtr<IAnnotation4Base> mark = MakeBox(RectF(0, 0, 1, 1));
        const ANNOTATION_ID id = model->AddToMasterList(mark, true);
        EXPECT_EQ(model->AddToForeground(id, CNotePageModel::kAtToolBoundary), S_OK);
        std::string text;
        for (unsigned i = 0; i < model->GetForegroundAnnotationCount(); ++i) {
            IAnnotation4Base* object = model->GetForegroundAnnotationByIndex(i).p;
            const auto name = names.find(object);
            text += std::string(i ? " " : "") + (object == mark.p ? "|" : name != names.end() ? name->second : "n");
        }
        model->RemoveFromForeground(id);
        return text;
    };
    const std::string before = layers();
    ASSERT_EQ(before, "p A w B c v P | r");
    Undo()->EmptyUndoRedoHistory(0);

    ASSERT_EQ(Down(1, 200, 370), S_OK);
    ASSERT_EQ(Move(1, 200, 400), S_OK);
    ASSERT_EQ(Move(1, 200, 430), S_OK);
    ASSERT_EQ(Up(1, 200, 430), S_OK);
    const std::string erased = layers();
    // "w" and "v" are gone and "c" has become two pieces in its old place, between "B" and the
    // picture.
    ASSERT_EQ(erased, "p A B n n P | r");
    std::vector<IAnnotation4Base*> pieces;
    // Counting from 0 in the order just asserted, the pieces stand at 3 and 4.
    for (unsigned i = 3; i < 5; ++i)
        pieces.push_back(model->GetForegroundAnnotationByIndex(i).p);
    ASSERT_EQ(Undo()->GetUndoCount(), 1u);
    Undo()->Undo();
    EXPECT_EQ(layers(), before) << "undone";
    Undo()->Redo();
    EXPECT_EQ(layers(), erased) << "redone";
    // The names alone would accept new pieces, as those also print as "n"; this checks that redo
    // returns the same two objects.
    EXPECT_TRUE(model->GetForegroundAnnotationByIndex(3) == pieces[0]);
    EXPECT_TRUE(model->GetForegroundAnnotationByIndex(4) == pieces[1]);
    // A second undo shows that the redo left the step able to restore the order again.
    Undo()->Undo();
    EXPECT_EQ(layers(), before) << "undone again";
}

TEST_F(EraserLayerTest, ADownWhileThePointerIsStillDownDropsTheOldOutline)
{
    ASSERT_EQ(Down(1, 100, 100), S_OK);
    // Drops the repaints of the first down, so the front of the list is the first one the second
    // down causes.
    redraws.clear();
    ASSERT_EQ(Down(1, 300, 300), S_OK);
    ASSERT_FALSE(redraws.empty());
    EXPECT_EQ(redraws.front(), CRect(270, 270, 330, 330));
    // The pointer's contact starts afresh at the new position, so a following segment would run
    // from 300 and not from 100.
    EXPECT_EQ(Layer().GetEraserContext(1)->GetLastPoint().X, 300.0f);
}

TEST_F(EraserLayerTest, TheOutlineOfEveryEraserDownIsDrawnAfterTheNextLayer)
{
    Use(2, 40);
    ASSERT_EQ(Down(1, 100, 100), S_OK);
    ASSERT_EQ(Down(2, 300, 200), S_OK);
    RecordingCanvas canvas;
    const tagRECT all = {0, 0, 800, 1000};
    Layer().RefreshBackingStore(canvas.context, all);
    EXPECT_EQ(next->paints, 1);
    const std::vector<DrawCall> ellipses = canvas.context->Of("ellipse");
    // Two erasers with two ellipses each. Within a pair the wide white ring is drawn first and the
    // thin black one over it, which keeps the outline visible on light and dark objects.
    ASSERT_EQ(ellipses.size(), 4u);
    for (size_t i = 0; i < 4; i += 2) {
        EXPECT_EQ(ellipses[i].colour, 0xFFFFFFFFu);
        EXPECT_EQ(ellipses[i].width, 3.0f);
        EXPECT_EQ(ellipses[i + 1].colour, 0xFF000000u);
        EXPECT_EQ(ellipses[i + 1].width, 1.0f);
    }
    // Boxes are looked up in any order, because the test does not fix which pointer's outline is
    // drawn first.
    std::vector<RectF> boxes;
    for (const DrawCall& call : ellipses)
        boxes.push_back(call.box);
    auto has = [&](RectF box) {
        for (const RectF& b : boxes)
            if (b.X == box.X && b.Y == box.Y && b.Width == box.Width && b.Height == box.Height)
                return true;
        return false;
    };
    // Each eraser has one box at its full width and one drawn in by 1 unit on each side. For
    // pointer 2, 40 wide at (300, 200), these are 280, 180 with size 40 and 281, 181 with size 38.
    EXPECT_TRUE(has(RectF(91, 91, 18, 18)));
    EXPECT_TRUE(has(RectF(90, 90, 20, 20)));
    EXPECT_TRUE(has(RectF(281, 181, 38, 38)));
    EXPECT_TRUE(has(RectF(280, 180, 40, 40)));
}

} // namespace
