/*
 * Draws the parts that surround an annotation (selection frame, knobs, buttons, corner icons,
 * pulses, glows, spinner) onto a recording canvas and checks the recorded shapes, colours and
 * transforms. An object is made with a given rectangle, one drawing method runs against the canvas
 * context, and the test picks the recorded calls by kind, such as "rect" or "fillellipse". Icons
 * take another path: they show up in a ScopedResource, and while none exists no icon is drawn, so
 * where a test declares it matters. Recordings add up over a canvas's life, so a test that needs
 * an exact count after an earlier draw takes another canvas. Several tests also check that the
 * context's transform is back at identity after drawing.
 */
#include <algorithm>
#include <cmath>

#include <gtest/gtest.h>

#include "AnnotationDrawingHelper.h"
#include "AtlTime.h"
#include "GeometryTestSupport.h"
#include "IAnnotation4Graph2D.h"

namespace {

// All 64 bits set, so the mask holds no handle back and only the object's own state decides what
// is drawn.
const unsigned long long kAll = ~0ULL;

// An object that answers the 2D graph's interface, to be a parent.
class CGraphParent : public CGeometryFake
{
public:
    CGraphParent() : CGeometryFake(ANNOTATION_GRAPH2D) {}
    // Answers yes to the graph's id and leaves other ids to the fake. AddRef comes with the answer
    // because under COM rules the caller releases the pointer it receives.
    HRESULT QueryInterface(const _GUID& riid, void** out) override
    {
        if (riid == UUID_IAnnotation4Graph2D) {
            AddRef();
            *out = static_cast<IAnnotation4Base*>(this);
            return S_OK;
        }
        return CGeometryFake::QueryInterface(riid, out);
    }
};

// Turning by the angle about the centre, as the selection matrix does.
QPointF Turned(QPointF p, QPointF centre, double degrees)
{
    double a = degrees * M_PI / 180.0;
    QPointF d = p - centre;
    return centre + QPointF(std::cos(a) * d.x() - std::sin(a) * d.y(), std::sin(a) * d.x() + std::cos(a) * d.y());
}

// Compares where a point lands instead of the matrix entries, so it does not matter in which order
// turns and shifts were combined. The tolerance absorbs rounding between float and double.
void ExpectMaps(const QTransform& transform, QPointF from, QPointF to)
{
    QPointF mapped = transform.map(from);
    EXPECT_NEAR(mapped.x(), to.x(), 1e-3);
    EXPECT_NEAR(mapped.y(), to.y(), 1e-3);
}

// googletest builds a new fixture for each test, so canvas starts without calls from other tests.
// As a member it is constructed before SetUp runs.
class Decorations : public ::testing::Test
{
protected:
    void SetUp() override { EnsureGuiApplication(); }
    RecordingCanvas canvas;
};

} // namespace

TEST_F(Decorations, InactiveSelectionShowsADashedFrameAndBothHandles)
{
    auto object = MakeObject(RectF(0, 0, 100, 50));
    EXPECT_EQ(object->DrawAnnotationSelectionStuff(canvas.context, 2.0f, kAll, false), S_OK);
    CRecordingContext& rec = canvas.Rec();

    auto frames = rec.Of("rect");
    ASSERT_EQ(frames.size(), 1u);
    // The frame lies exactly on the object's rectangle, with no margin added.
    ExpectRectNear(frames[0].rect, 0, 0, 100, 50);
    EXPECT_EQ(frames[0].color, 0xFF000000u);
    // One screen pixel at zoom 2 is 1 / 2 = 0.5 in object units, so the line keeps its thickness
    // on screen at any zoom.
    EXPECT_FLOAT_EQ(frames[0].width, 0.5f);
    EXPECT_EQ(frames[0].style, Qt::DashLine);

    auto knobs = rec.Of("fillellipse");
    ASSERT_EQ(knobs.size(), 2u);
    // 14 and 16 screen pixels at zoom 2.
    ExpectRectNear(knobs[0].rect, 98.25f, 48.25f, 7, 7);
    EXPECT_EQ(knobs[0].brush, SDBrushTypeLinearGradient);
    EXPECT_EQ(knobs[0].gradientStart, 0xFFFFFFFFu);
    EXPECT_EQ(knobs[0].gradientEnd, 0xFF808080u);
    ExpectRectNear(knobs[1].rect, 46, -13.75f, 8, 8);
    EXPECT_EQ(knobs[1].gradientEnd, 0xFFB3B3B3u);
    for (const DrawCall& outline : rec.Of("ellipse")) {
        EXPECT_EQ(outline.color, 0xFF646464u);
        EXPECT_FLOAT_EQ(outline.width, 0.5f);
    }

    auto lines = rec.Of("line");
    ASSERT_FALSE(lines.empty());
    // The stem starts at the centre of the upper knob, -13.75 + 4 = -9.75, and ends at the middle
    // of the frame's top edge.
    ExpectPointNear(lines[0].a, 50, -9.75f);
    ExpectPointNear(lines[0].b, 50, 0);
    EXPECT_EQ(lines[0].color, 0xFF000000u);
    EXPECT_EQ(lines[0].style, Qt::SolidLine);

    EXPECT_EQ(rec.Of("polygon").size(), 1u) << "the context button with its arrow";
    EXPECT_TRUE(rec.Transform().isIdentity());
}

// The colours are ARGB. Activity and theme text choose the lower three bytes: black when inactive,
// blue when active, red for an active theme text. A lock or the cloner flag lowers the alpha byte
// from FF to 40. The two choices are independent, so lock 28 on an active theme text gives
// 0x40FF0000.
TEST_F(Decorations, FrameColourFollowsActivityLocksClonersAndThemeTexts)
{
    struct Case {
        LONG lock;
        bool cloner, themeText, active;
        uint32_t expected;
    } cases[] = {{0, false, false, false, 0xFF000000}, {0, false, false, true, 0xFF0000FF},
                 {30, false, false, false, 0x40000000}, {30, false, false, true, 0x400000FF},
                 {0, true, false, true, 0x400000FF},    {0, false, true, true, 0xFFFF0000},
                 {28, false, true, true, 0x40FF0000},   {0, false, true, false, 0xFF000000}};
    for (const Case& c : cases) {
        auto object = MakeObject(RectF(0, 0, 100, 50));
        object->SetLock(c.lock);
        object->SetClonerFlag(c.cloner);
        object->SetThemeText(c.themeText);
        // Each case needs its own canvas, or the count of one frame would fail from the second
        // case on.
        RecordingCanvas fresh;
        object->DrawAnnotationSelectionStuff(fresh.context, 1.0f, kAll, c.active);
        auto frames = fresh.Rec().Of("rect");
        ASSERT_EQ(frames.size(), 1u);
        EXPECT_EQ(frames[0].color, c.expected) << c.lock << c.cloner << c.themeText << c.active;
    }

    // The caller's colour is used when active, but never for a theme text.
    auto plain = MakeObject(RectF(0, 0, 100, 50));
    plain->DrawAnnotationSelectionStuff(canvas.context, 1.0f, kAll, true, Color(0xFF00FF00));
    EXPECT_EQ(canvas.Rec().Of("rect")[0].color, 0xFF00FF00u);
    auto theme = MakeObject(RectF(0, 0, 100, 50));
    theme->SetThemeText(true);
    RecordingCanvas other;
    theme->DrawAnnotationSelectionStuff(other.context, 1.0f, kAll, true, Color(0xFF00FF00));
    EXPECT_EQ(other.Rec().Of("rect")[0].color, 0xFFFF0000u);
}

// Being active changes both knobs: the corner knob's gradient ends in the lighter B3 grey instead
// of 80, and the knob above the frame turns green with a dark green outline. Locks take knobs
// away: lock 30 removes both, lock 20 and ANNOTATION_LOCK_ROTATE one each.
TEST_F(Decorations, ActiveKnobsAndLockedObjectsHandles)
{
    auto active = MakeObject(RectF(0, 0, 100, 50));
    active->DrawAnnotationSelectionStuff(canvas.context, 1.0f, kAll, true);
    auto knobs = canvas.Rec().Of("fillellipse");
    ASSERT_EQ(knobs.size(), 2u);
    EXPECT_EQ(knobs[0].gradientEnd, 0xFFB3B3B3u);
    EXPECT_EQ(knobs[1].gradientStart, 0xFF8CE83Fu);
    EXPECT_EQ(knobs[1].gradientEnd, 0xFF39B54Au);
    EXPECT_EQ(canvas.Rec().Of("ellipse")[1].color, 0xFF006837u);

    struct Case {
        LONG lock;
        size_t knobs;
    } cases[] = {{30, 0}, {20, 1}, {ANNOTATION_LOCK_ROTATE, 1}};
    for (const Case& c : cases) {
        auto object = MakeObject(RectF(0, 0, 100, 50));
        object->SetLock(c.lock);
        RecordingCanvas fresh;
        object->DrawAnnotationSelectionStuff(fresh.context, 1.0f, kAll, false);
        EXPECT_EQ(fresh.Rec().Of("fillellipse").size(), c.knobs) << c.lock;
        // Lock 20 keeps the stem. Its colour has the same 40 alpha that a locked, inactive
        // object's frame has.
        if (c.lock == 20) {
            auto stems = fresh.Rec().Of("line");
            ASSERT_FALSE(stems.empty());
            EXPECT_EQ(stems[0].color, 0x40000000u) << "the stem takes the faint base colour";
        }
    }

    // The mask decides which handles are drawn.
    auto masked = MakeObject(RectF(0, 0, 100, 50));
    RecordingCanvas fresh;
    // An unlocked object would show two knobs and the context button's arrow with kAll. With only
    // bit 0x10 set one knob is left and the arrow is gone.
    masked->DrawAnnotationSelectionStuff(fresh.context, 1.0f, 0x10, false);
    EXPECT_EQ(fresh.Rec().Of("fillellipse").size(), 1u);
    EXPECT_TRUE(fresh.Rec().Of("polygon").empty());
}

// The same object without a parent shows two knobs. The drawing code learns what the parent is
// through the fake parent above, so no real graph is needed.
TEST_F(Decorations, ChildrenOfAGraphShowNoRotationHandle)
{
    CComPtr<CGraphParent> graph;
    // Attach stores the pointer without calling AddRef, so graph takes over the reference that
    // comes with the new object.
    graph.Attach(new CGraphParent());
    auto child = MakeObject(RectF(0, 0, 100, 50));
    child->SetAnnotationParent(CComPtr<IAnnotation4Base>(graph.p));
    child->DrawAnnotationSelectionStuff(canvas.context, 1.0f, kAll, false);
    EXPECT_EQ(canvas.Rec().Of("fillellipse").size(), 1u);
    // Takes the parent away again while both objects are still alive, so neither is destroyed with
    // the link in place.
    child->SetAnnotationParent(CComPtr<IAnnotation4Base>());
}

TEST_F(Decorations, SelectionTurnsWithTheObjectButIsNeverMirrored)
{
    auto object = MakeObject(RectF(0, 0, 100, 50), ANNOTATION_SHAPE, 30.0f);
    object->SetFlips(true, true);
    object->DrawAnnotationSelectionStuff(canvas.context, 1.0f, kAll, false);
    auto frames = canvas.Rec().Of("rect");
    ASSERT_EQ(frames.size(), 1u);
    // The corner (100, 0) shows the difference between turning and mirroring. Turned by 30 degrees
    // it lands near (105.8, 28.35); with both flips applied first it would start from (0, 50) and
    // land near (-5.8, 21.65).
    ExpectMaps(frames[0].transform, QPointF(100, 0), Turned(QPointF(100, 0), QPointF(50, 25), 30.0));
    EXPECT_TRUE(canvas.Rec().Transform().isIdentity());
}

// The button belongs to the object's top right corner, here x = 100 + 200 = 300 and y = 100. An
// object of 1 by 1 gets none.
TEST_F(Decorations, ContextButtonOnlyForObjectsBigEnoughForRecognition)
{
    auto object = MakeObject(RectF(100, 100, 200, 100));
    object->DrawAnnotationSelectionStuff(canvas.context, 2.0f, kAll, false);
    auto faces = canvas.Rec().Of("fillrect");
    ASSERT_EQ(faces.size(), 1u);
    // Drawn in screen pixels: 16 across, centred on (300, 100) at zoom 2.
    ExpectRectNear(faces[0].rect, 593, 193, 14, 14);
    // The context is scaled by 1 / 2 while the button is drawn, which brings pixel coordinates
    // back to object units and keeps the button the same size at any zoom.
    ExpectMaps(faces[0].transform, QPointF(600, 200), QPointF(300, 100));
    auto arrow = canvas.Rec().Of("polygon");
    ASSERT_EQ(arrow.size(), 1u);
    // The arrow points down: its tip is 3 pixels below the button's centre and its base, 8 pixels
    // wide, lies 2 pixels above the centre.
    ExpectPointNear(arrow[0].points[0], 600, 203);
    ExpectPointNear(arrow[0].points[1], 604, 198);
    ExpectPointNear(arrow[0].points[2], 596, 198);
    EXPECT_EQ(arrow[0].color, 0xFF000000u);

    auto tiny = MakeObject(RectF(100, 100, 1, 1));
    RecordingCanvas fresh;
    tiny->DrawAnnotationSelectionStuff(fresh.context, 1.0f, kAll, false);
    EXPECT_TRUE(fresh.Rec().Of("fillrect").empty());

    // A move button without a place is not drawn.
    auto away = MakeObject(RectF(-300, 100, 1, 1), ANNOTATION_TEXT);
    away->moveHandle = true;
    RecordingCanvas none;
    away->DrawAnnotationSelectionStuff(none.context, 1.0f, kAll, false);
    EXPECT_TRUE(none.Rec().Of("fillrect").empty());
}

// Calls DrawButton directly with a place, so neither the object's size nor its corner plays a
// part.
TEST_F(Decorations, ButtonsCarryLockAndClonerMarksOnlyWithPlatformServices)
{
    auto locked = MakeObject(RectF(100, 100, 200, 100));
    locked->SetLock(28);
    locked->DrawButton(canvas.context, 1.0f, PointF(300, 100), false);
    EXPECT_EQ(canvas.Rec().Of("fillrect").size(), 1u);
    EXPECT_TRUE(canvas.Rec().Of("polygon").empty()) << "no arrow on a locked object's button";

    // Must come after the first DrawButton call, which checks that a locked button without
    // services shows its face but no mark.
    ScopedResource resource;
    locked->DrawButton(canvas.context, 1.0f, PointF(300, 100), false);
    ASSERT_EQ(resource->Names(), std::vector<std::string>{"lock"});
    // The mark covers the full 16 pixel button centred on (300, 100), since 300 - 8 = 292 and 100
    // - 8 = 92.
    ExpectRectNear(resource->icons[0].rect, 292, 92, 16, 16);
    // The object stays locked, so this shows that the cloner mark replaces the lock mark and is
    // not added to it. The count of two below proves it: one lock, one cloner, and nothing for the
    // button without a place.
    locked->SetClonerFlag(true);
    locked->DrawButton(canvas.context, 1.0f, PointF(300, 100), true);
    EXPECT_EQ(resource->Names().back(), "cloner");
    locked->DrawButton(canvas.context, 1.0f, PointF(ANNOTATION_NO_PLACE, ANNOTATION_NO_PLACE), true);
    EXPECT_EQ(resource->icons.size(), 2u);
    EXPECT_TRUE(canvas.Rec().Transform().isIdentity());
}

// The static helper works from a bare rectangle and flags, without an annotation object. Its look
// differs from the object's own drawing: the knobs have plain colours instead of gradients, and
// the stem is dashed like the frame.
TEST_F(Decorations, HelperDrawsBareRectanglesAndPlacesMoveButtonsAtTheirPoint)
{
    ScopedResource resource;
    PointF context(300, 100), move(100, 100);
    CAnnotationDrawingHelper::DrawAnnotationSelectionStuff(RectF(100, 100, 200, 100), 90.0f, canvas.context, 1.0f,
                                                           kAll, true, true, true, false, true, &context, &move);
    CRecordingContext& rec = canvas.Rec();
    auto frames = rec.Of("rect");
    ASSERT_EQ(frames.size(), 1u);
    EXPECT_EQ(frames[0].color, 0xFF0000FFu);
    EXPECT_EQ(frames[0].style, Qt::DashLine);
    // The rectangle's centre is (200, 150). A quarter turn takes the offset (100, -50) to (50,
    // 100), so the top right corner must land on (250, 250).
    ExpectMaps(frames[0].transform, QPointF(300, 100), Turned(QPointF(300, 100), QPointF(200, 150), 90.0));
    auto knobs = rec.Of("fillellipse");
    ASSERT_EQ(knobs.size(), 2u);
    EXPECT_EQ(knobs[0].color, 0xFFFFFFFFu);
    EXPECT_EQ(knobs[1].color, 0xFF008000u);
    EXPECT_EQ(rec.Of("line")[0].style, Qt::DashLine) << "the stem uses the frame pen";
    auto faces = rec.Of("fillrect");
    ASSERT_EQ(faces.size(), 2u);
    ExpectRectNear(faces[0].rect, 293, 93, 14, 14);
    // The two buttons use their points differently. The context button is centred on its point,
    // 293 + 7 = 300, while the move button starts at its point: its 16 pixel square runs from 100
    // to 116, and the face begins one pixel inside at 101.
    ExpectRectNear(faces[1].rect, 101, 93, 14, 14);
    EXPECT_TRUE(rec.Of("polygon").empty()) << "locked: no arrow";
    EXPECT_EQ(resource->Names(), std::vector<std::string>{"lock"}) << "marks only on the context button";
    EXPECT_TRUE(rec.Transform().isIdentity());

    RecordingCanvas inactive;
    CAnnotationDrawingHelper::DrawAnnotationSelectionStuff(RectF(0, 0, 50, 50), 0.0f, inactive.context, 1.0f, kAll,
                                                           false, false, true, false, false, nullptr, nullptr);
    auto knob = inactive.Rec().Of("fillellipse");
    ASSERT_EQ(knob.size(), 1u);
    // The knob is light grey here, where the active drawing above used white and green.
    EXPECT_EQ(knob[0].color, 0xFFD3D3D3u);
    EXPECT_EQ(inactive.Rec().Of("rect")[0].color, 0xFF000000u);
    // RectF holds position and size, not two corners, so the centre is 10 + 30 / 2 = 25 and 20 +
    // 40 / 2 = 40.
    ExpectPointNear(CAnnotationDrawingHelper::GetRectFCenter(RectF(10, 20, 30, 40)), 25, 40);
}

// The animation takes its start time and works out its own elapsed time, so each test chooses a
// phase by moving the start into the past. A few milliseconds can pass between the two clock
// readings, so the expected values must hold for slightly more than the stated time.
TEST_F(Decorations, PulsingFrameGrowsByWholeStepsAndShrinksWithAnUnroundedTop)
{
    const RectF rect(10, 10, 20, 20);
    CAnnotationDrawingHelper::DrawAnimation(canvas.context, Color(0xFF008000), 1.0f, GetTickCount() - 610, rect);
    auto fills = canvas.Rec().Of("fillrect");
    ASSERT_EQ(fills.size(), 1u);
    // The pulse has grown by 12 on each side: 10 - 12 = -2, and 20 + 2 * 12 = 44.
    ExpectRectNear(fills[0].rect, -2, -2, 44, 44);
    EXPECT_EQ(fills[0].color, 0x19008000u);
    auto outline = canvas.Rec().Of("rect");
    ASSERT_EQ(outline.size(), 1u);
    // The outline starts one unit further up and left than the fill but ends at the same right and
    // bottom edge, since -3 + 45 and -2 + 44 both give 42.
    ExpectRectNear(outline[0].rect, -3, -3, 45, 45);
    EXPECT_EQ(outline[0].color, 0xFF008000u);

    RecordingCanvas shrinking;
    CAnnotationDrawingHelper::DrawAnimation(shrinking.context, Color(0xFF008000), 1.0f, GetTickCount() - 630, rect);
    RectF grown = shrinking.Rec().Of("fillrect")[0].rect;
    // While shrinking, the left edge still moves in whole steps and must be exactly 12 out. The
    // top follows the elapsed time without rounding, so it can only be held to a range between 12
    // and 12.4.
    EXPECT_FLOAT_EQ(grown.X, -2.0f);
    EXPECT_GT(10.0f - grown.Y, 12.0f);
    EXPECT_LE(10.0f - grown.Y, 12.4f);

    RecordingCanvas over;
    auto object = MakeObject(RectF(0, 0, 10, 10));
    // After 2600 ms the pulse is over and the fill rests on the given rectangle. The outline's one
    // pixel offset depends on the zoom: 1 / 2 = 0.5, hence 9.5 and 20.5.
    object->DrawAnimation2(over.context, Color(0xFF008000), 2.0f, GetTickCount() - 2600, rect);
    ExpectRectNear(over.Rec().Of("fillrect")[0].rect, 10, 10, 20, 20);
    ExpectRectNear(over.Rec().Of("rect")[0].rect, 9.5f, 9.5f, 20.5f, 20.5f);
}

TEST_F(Decorations, ClosingFrameThenFadingGlow)
{
    auto object = MakeObject(RectF(0, 0, 10, 10));
    const RectF rect(10, 10, 20, 20);
    object->DrawAnimation1(canvas.context, Color(0xFF0000FF), 1.0f, GetTickCount(), rect);
    ASSERT_EQ(canvas.Rec().calls.size(), 1u);
    // At the start only the outline is drawn, about 20 units outside the rectangle plus the
    // outline's usual extra unit at the top and left: 10 - 20 - 1 = -11. The wide tolerance allows
    // for the frame having closed in slightly before the clock was read again.
    ExpectRectNear(canvas.Rec().Of("rect")[0].rect, -11, -11, 61, 61, 0.5f);

    RecordingCanvas middle;
    object->DrawAnimation1(middle.context, Color(0xFF0000FF), 1.0f, GetTickCount() - 1250, rect);
    // The frame has closed by now, so the glow appears with it. Its alpha is a tenth of the
    // outline's: 255 / 10 = 25, which is 0x19.
    EXPECT_EQ(middle.Rec().Of("fillrect")[0].color, 0x190000FFu);
    EXPECT_EQ(middle.Rec().Of("rect")[0].color, 0xFF0000FFu);

    RecordingCanvas fading;
    object->DrawAnimation1(fading.context, Color(0xFF0000FF), 1.0f, GetTickCount() - 2250, rect);
    // The alpha falls as time passes, so a slow run gives a slightly lower value and a range is
    // checked. The glow keeps its tenth in whole numbers, for example 84 / 10 = 8.
    uint32_t outlineAlpha = fading.Rec().Of("rect")[0].color >> 24;
    EXPECT_GE(outlineAlpha, 83u);
    EXPECT_LE(outlineAlpha, 85u);
    EXPECT_EQ(fading.Rec().Of("fillrect")[0].color >> 24, outlineAlpha / 10);

    RecordingCanvas done;
    // At exactly 2500 ms nothing is drawn any more. Later clock readings only increase the elapsed
    // time, so the check does not depend on speed.
    object->DrawAnimation1(done.context, Color(0xFF0000FF), 1.0f, GetTickCount() - 2500, rect);
    EXPECT_TRUE(done.Rec().calls.empty());
}

TEST_F(Decorations, LinkAnimationPulsesAroundTheIconThatLaunches)
{
    // By this time the pulse is back at its original size, so the recorded fill is exactly the
    // rectangle it pulses around: the 18 by 18 icon in the lower left corner, or the whole object.
    const unsigned long over = GetTickCount() - 2600;
    struct Case {
        const wchar_t* link;
        DWORD linkLaunch;
        const wchar_t* sound;
        DWORD soundLaunch;
        std::vector<std::string> icons;
        RectF pulse;
    } cases[] = {
        {L"http://example.org", 0, L"", 0, {"link"}, RectF(0, 82, 18, 18)},
        {L"", 0, L"bell.mp3", 0, {"sound"}, RectF(0, 82, 18, 18)},
        {L"", 0, L"bell.mp3", 1, {}, RectF(0, 0, 100, 100)},
        {L"http://example.org", 1, L"bell.mp3", 0, {"link", "sound"}, RectF(0, 82, 18, 18)},
        {L"http://example.org", 0, L"bell.mp3", 0, {"link", "sound"}, RectF(0, 82, 18, 18)},
    };
    for (const Case& c : cases) {
        ScopedResource resource;
        auto object = MakeObject(RectF(0, 0, 100, 100));
        object->SetLink(c.link, c.linkLaunch);
        object->SetSound(c.sound, c.soundLaunch);
        RecordingCanvas fresh;
        object->DrawAnnotationLinkAnimation(fresh.context, 1.0f, over);
        EXPECT_EQ(resource->Names(), c.icons);
        auto fills = fresh.Rec().Of("fillrect");
        ASSERT_EQ(fills.size(), 1u);
        ExpectRectNear(fills[0].rect, c.pulse.X, c.pulse.Y, c.pulse.Width, c.pulse.Height);
        EXPECT_EQ(fills[0].color, 0x19008000u);
    }

    // With neither a link nor a sound there is nothing to announce, and the method leaves the
    // canvas untouched.
    auto plain = MakeObject(RectF(0, 0, 100, 100));
    plain->DrawAnnotationLinkAnimation(canvas.context, 1.0f, over);
    EXPECT_TRUE(canvas.Rec().calls.empty());

    RecordingCanvas choice;
    // This pulse needs no link. It runs around the whole object in dark blue, with the same faint
    // alpha as the green one.
    plain->DrawAnnotationQuestionChoiceSelectedAnimation(choice.context, 1.0f, over);
    EXPECT_EQ(choice.Rec().Of("fillrect")[0].color, 0x1900008Bu);
    ExpectRectNear(choice.Rec().Of("fillrect")[0].rect, 0, 0, 100, 100);
}

// The link text is the same for each type, so only the stored type can choose the icon. The five
// page types share one icon, and a null icon in the table means that none may be drawn.
TEST_F(Decorations, LinkIconByTypeAndOnlyWhereTheIconLaunches)
{
    struct Case {
        tagLINK_TYPE type;
        const char* icon;
    } types[] = {{LINK_TYPE_URL, "link"},          {LINK_TYPE_FILE, "filelink"},
                 {LINK_TYPE_FIRSTPAGE, "pagelink"}, {LINK_TYPE_LASTPAGE, "pagelink"},
                 {LINK_TYPE_NEXTPAGE, "pagelink"},  {LINK_TYPE_PREVIOUSPAGE, "pagelink"},
                 {LINK_TYPE_PAGE, "pagelink"},      {LINK_TYPE_NONE, nullptr}};
    for (const Case& c : types) {
        ScopedResource resource;
        auto object = MakeObject(RectF(0, 0, 100, 100));
        object->SetLink(L"somewhere", 0, c.type);
        object->DrawLink(canvas.context, 1.0f);
        if (c.icon == nullptr) {
            EXPECT_TRUE(resource->icons.empty());
        } else {
            ASSERT_EQ(resource->icons.size(), 1u) << c.type;
            EXPECT_EQ(resource->icons[0].name, c.icon);
            ExpectRectNear(resource->icons[0].rect, 0, 82, 18, 18);
        }
    }

    // This resource serves the rest of the test and its icons add up, so each count below includes
    // the earlier draws.
    ScopedResource resource;
    auto whole = MakeObject(RectF(0, 0, 100, 100));
    whole->SetLink(L"somewhere", 1);
    whole->DrawLink(canvas.context, 1.0f);
    EXPECT_TRUE(resource->icons.empty());
    // With launch 1 the whole object reacts and no icon is needed; this flag brings the icon back
    // even so.
    whole->SetLinkEverywhere(true);
    whole->DrawLink(canvas.context, 1.0f);
    EXPECT_EQ(resource->icons.size(), 1u);

    auto model = MakeObject(RectF(0, 0, 100, 100), ANNOTATION_3D, 45.0f);
    model->SetLink(L"somewhere", 0);
    model->SetSound(L"bell.mp3", 0);
    // The flag hides the sound icon as well as the link icon, which is why the count stays at one
    // after both calls.
    model->SetLinkShowFlag(false);
    model->DrawLink(canvas.context, 1.0f);
    model->DrawSound(canvas.context, 1.0f);
    EXPECT_EQ(resource->icons.size(), 1u);
    model->SetLinkShowFlag(true);
    model->DrawLink(canvas.context, 1.0f);
    EXPECT_TRUE(resource->icons.back().transform.isIdentity()) << "a 3D object's icons stay upright";
}

// Icons sit in slots of 18 units along the bottom edge: link at 0, sound at 18, disguise at 36.
// The information icon uses the same slot as the sound. The object tag takes the whole rectangle
// and also gets the object's id, angle and zoom.
TEST_F(Decorations, CornerIconsTurnWithTheObject)
{
    ScopedResource resource;
    auto object = MakeObject(RectF(0, 0, 100, 100), ANNOTATION_TEXT, 90.0f, true);
    object->SetLink(L"http://example.org", 0);
    object->SetSound(L"bell.mp3", 0);
    object->SetThemeText(true);
    object->GiveDisguise(new CFakeDisguise());
    object->DrawLink(canvas.context, 1.0f);
    object->DrawSound(canvas.context, 1.0f);
    object->DrawDisguiseIcon(canvas.context, 1.0f);
    object->DrawInformation(canvas.context, 1.0f);
    object->DrawObjectTag(canvas.context, 2.0f);
    ASSERT_EQ(resource->Names(), (std::vector<std::string>{"link", "sound", "disguise", "information", "flags"}));
    ExpectRectNear(resource->icons[1].rect, 18, 82, 18, 18);
    ExpectRectNear(resource->icons[2].rect, 36, 82, 18, 18);
    ExpectRectNear(resource->icons[3].rect, 18, 82, 18, 18);
    ExpectRectNear(resource->icons[4].rect, 0, 0, 100, 100);
    EXPECT_EQ(Str(resource->flagsId), Str(object->GUID()));
    EXPECT_EQ(resource->flagsRotation, 90.0f);
    EXPECT_EQ(resource->flagsZoom, 2.0f);
    // A quarter turn about the centre (50, 50) takes the corner (100, 0) to (100, 100), so each
    // icon has turned with the object and not about its own centre.
    for (const auto& icon : resource->icons)
        ExpectMaps(icon.transform, QPointF(100, 0), QPointF(100, 100));
    EXPECT_TRUE(canvas.Rec().Transform().isIdentity());

    // A sound played by the whole object has no icon unless a link took it.
    object->SetSound(L"bell.mp3", 1);
    object->DrawSound(canvas.context, 1.0f);
    EXPECT_EQ(resource->icons.size(), 5u);
    // Both now have launch 1. The link takes the whole object, so the sound must fall back to an
    // icon and the count goes from five to six.
    object->SetLink(L"http://example.org", 1);
    object->DrawSound(canvas.context, 1.0f);
    EXPECT_EQ(resource->icons.size(), 6u);
}

// The object has all it needs for each icon, so the missing services are the only reason nothing
// appears. That is not an error: the methods still return S_OK.
TEST_F(Decorations, WithoutPlatformServicesNoIconIsDrawn)
{
    auto object = MakeObject(RectF(0, 0, 100, 100), ANNOTATION_TEXT, 0.0f, true);
    object->SetLink(L"http://example.org", 0);
    object->SetSound(L"bell.mp3", 0);
    object->SetThemeText(true);
    object->GiveDisguise(new CFakeDisguise());
    EXPECT_EQ(object->DrawLink(canvas.context, 1.0f), S_OK);
    EXPECT_EQ(object->DrawSound(canvas.context, 1.0f), S_OK);
    EXPECT_EQ(object->DrawDisguiseIcon(canvas.context, 1.0f), S_OK);
    EXPECT_EQ(object->DrawInformation(canvas.context, 1.0f), S_OK);
    EXPECT_EQ(object->DrawObjectTag(canvas.context, 1.0f), S_OK);
    EXPECT_TRUE(canvas.Rec().calls.empty());
    // The pulse still shows.
    object->DrawAnnotationLinkAnimation(canvas.context, 1.0f, GetTickCount() - 2600);
    EXPECT_EQ(canvas.Rec().Of("fillrect").size(), 1u);
}

// Decorators keep a margin of 2. At the right edge that gives 100 - 2 - 10 = 88, at the bottom 50
// - 2 - 6 = 42, and centred (100 - 10) / 2 = 45 and (50 - 6) / 2 = 22. Flags 0x8 | 0x80 stretch
// the decorator to 96 by 46, and no flags at all means centred.
TEST_F(Decorations, DecoratorsArePlacedInsideTheSelection)
{
    auto object = MakeObject(RectF(0, 0, 100, 50));
    struct Case {
        unsigned flags;
        RectF expected;
    } cases[] = {{0x8 | 0x80, RectF(2, 2, 96, 46)},
                 {0x4 | 0x40, RectF(88, 2, 10, 6)},
                 {0x1 | 0x10, RectF(2, 42, 10, 6)},
                 {0x0, RectF(45, 22, 10, 6)},
                 {0x2 | 0x20, RectF(45, 22, 10, 6)}};
    std::vector<CComPtr<CGeometryFake>> decorators;
    int id = 1;
    for (const Case& c : cases) {
        auto decorator = MakeObject(RectF(0, 0, 10, 6));
        object->AddDecoratorObject(id++, decorator, c.flags);
        decorators.push_back(decorator);
    }
    // An entry without an object behind it must be passed over, without failing the call or
    // stopping the other decorators.
    object->AddEmptyDecoratorEntry(id);
    EXPECT_EQ(object->DrawDecorators(canvas.context, 1.0f), S_OK);
    for (size_t i = 0; i < decorators.size(); ++i) {
        RectF placed;
        // Drawing really moves the decorator, so the placement is read back from the object and
        // not from the canvas.
        decorators[i]->get_RawPosition(&placed);
        ExpectRectNear(placed, cases[i].expected.X, cases[i].expected.Y, cases[i].expected.Width,
                       cases[i].expected.Height);
        EXPECT_EQ(decorators[i]->draws, 1);
        ExpectRectNear(decorators[i]->lastDrawRect, 0, 0, 10000, 10000, 0.0f);
    }
    // A null context is reported as a failure.
    EXPECT_EQ(object->DrawDecorators(SDGraphicsContextPtr(), 1.0f), E_FAIL);
}

// The strokes lie on the same rectangle, widest and faintest first. The narrower ones are painted
// over it with rising alpha (30, 50, 70), so the glow is strongest along the edge and fades
// outwards.
TEST_F(Decorations, HighlightIsThreeBlueStrokes)
{
    auto object = MakeObject(RectF(0, 0, 100, 50));
    object->DrawAnnotationHighlight(canvas.context, 2.0f);
    auto strokes = canvas.Rec().Of("rect");
    ASSERT_EQ(strokes.size(), 3u);
    const float widths[] = {7, 3, 1};
    const uint32_t colors[] = {0x1E0000FF, 0x320000FF, 0x460000FF};
    for (int i = 0; i < 3; ++i) {
        ExpectRectNear(strokes[i].rect, 0, 0, 100, 50);
        EXPECT_FLOAT_EQ(strokes[i].width, widths[i]);
        EXPECT_EQ(strokes[i].color, colors[i]);
    }
}

TEST_F(Decorations, ConnectionGlowAndHandle)
{
    auto object = MakeObject(RectF(0, 0, 100, 100));
    // Without the last flag only the glow around the object is drawn. With it, a second path
    // frames the handle and two arrows follow.
    object->DoDrawAnnotationConnectionStuff(canvas.context, 1.0f, kAll, false, true, false);
    auto paths = canvas.Rec().Of("path");
    ASSERT_EQ(paths.size(), 1u);
    EXPECT_FLOAT_EQ(paths[0].width, 16.0f);
    EXPECT_EQ(paths[0].color, 0x4D0080FFu);
    EXPECT_TRUE(canvas.Rec().Of("polygon").empty());

    RecordingCanvas handle;
    object->DoDrawAnnotationConnectionStuff(handle.context, 1.0f, kAll, false, true, true);
    auto framed = handle.Rec().Of("path");
    ASSERT_EQ(framed.size(), 2u);
    EXPECT_FLOAT_EQ(framed[1].width, 4.0f);
    auto arrows = handle.Rec().Of("polygon");
    ASSERT_EQ(arrows.size(), 2u);
    // The connected handle square is (-55, 69, 28, 28).
    ExpectPointNear(arrows[0].points[0], -24, 79);
    ExpectPointNear(arrows[0].points[2], -19, 83);
    ExpectPointNear(arrows[1].points[0], -14, 79);
    ExpectPointNear(arrows[1].points[1], -14, 87);
    EXPECT_EQ(arrows[1].color, 0x4D0080FFu);

    RecordingCanvas base;
    // These two calls leave the canvas empty with the same flags, so the glow above comes only
    // from DoDrawAnnotationConnectionStuff.
    object->DrawAnnotationConnectionStuff(base.context, 1.0f, kAll, true, true, true);
    object->DrawAnnotationRegionStuff(base.context, 1.0f, kAll, true, true);
    EXPECT_TRUE(base.Rec().calls.empty());
}

TEST_F(Decorations, DisguiseCoversTheBoundsOfKindsThatCanBeDisguised)
{
    auto object = MakeObject(RectF(5, 6, 70, 80), ANNOTATION_SHAPE, 0.0f, true);
    CFakeDisguise* disguise = new CFakeDisguise();
    object->GiveDisguise(disguise);
    // The rectangle passed in is deliberately unlike the object's: the disguise must be given the
    // object's own bounds.
    EXPECT_EQ(object->DrawDisguise(canvas.context, RectF(0, 0, 1, 1), false), S_OK);
    EXPECT_EQ(disguise->draws, 1);
    ExpectRectNear(disguise->bounds, 5, 6, 70, 80);

    // This object also holds a disguise, but it is made with the defaults instead of
    // ANNOTATION_SHAPE and true, so drawing must leave the disguise alone.
    auto plain = MakeObject(RectF(5, 6, 70, 80));
    CFakeDisguise* unused = new CFakeDisguise();
    plain->GiveDisguise(unused);
    plain->DrawDisguise(canvas.context, RectF(), false);
    EXPECT_EQ(unused->draws, 0);
}

TEST_F(Decorations, SpinnerHasTwelveGreySpokes)
{
    EXPECT_EQ(CAnnotationBase::DrawProgressIndicator(canvas.context, RectF(0, 0, 40, 40), 1.0f, Color(0xFFFFFFFF)),
              S_OK);
    auto background = canvas.Rec().Of("fillrect");
    ASSERT_EQ(background.size(), 1u);
    ExpectRectNear(background[0].rect, 0, 0, 40, 40);
    auto spokes = canvas.Rec().Of("line");
    ASSERT_EQ(spokes.size(), 12u);
    std::vector<uint32_t> greys;
    for (const DrawCall& spoke : spokes) {
        EXPECT_FLOAT_EQ(spoke.width, 2.0f);
        greys.push_back(spoke.color & 0xFF);
        // Each spoke is drawn around the origin of a context moved to the rectangle's centre,
        // which is (20, 20).
        ExpectMaps(spoke.transform, QPointF(0, 0), QPointF(20, 20));
    }
    // Sorting makes the check independent of which spoke is the brightest. Eleven greys rise from
    // 50 to 170 in steps of 12, and the leading spoke stands out with 205.
    std::sort(greys.begin(), greys.end());
    EXPECT_EQ(greys, (std::vector<uint32_t>{50, 62, 74, 86, 98, 110, 122, 134, 146, 158, 170, 205}));
    // The first spoke runs from radius 6 to radius 12: (-3, 5.196) has the length 6 and (-6,
    // 10.392) the length 12.
    ExpectPointNear(spokes[0].a, -3.0f, 5.196f);
    ExpectPointNear(spokes[0].b, -6.0f, 10.392f);
    EXPECT_TRUE(canvas.Rec().Transform().isIdentity());
}

// The arguments are time, start value, end value and duration. The curves are quadratic: at half
// time easeIn gives 2 + 8 * 0.25 = 4 and easeOut 2 + 8 * 0.75 = 8. Starting from 2 shows that the
// third argument is the end value and not the change; otherwise the end would be 12.
TEST(Easing, CurvesRunFromStartToEnd)
{
    const float duration = 400.0f;
    EXPECT_FLOAT_EQ(easeInOut(duration / 2, 0, 10, duration), 5.0f);
    EXPECT_FLOAT_EQ(easeInOut(duration, 0, 10, duration), 10.0f);
    EXPECT_FLOAT_EQ(easeInOut(0, 0, 10, duration), 0.0f);
    EXPECT_FLOAT_EQ(easeInOut(duration / 4, 0, 10, duration), 1.25f);
    EXPECT_FLOAT_EQ(easeIn(duration / 2, 2, 10, duration), 4.0f);
    EXPECT_FLOAT_EQ(easeIn(duration, 2, 10, duration), 10.0f);
    EXPECT_FLOAT_EQ(easeOut(duration / 2, 2, 10, duration), 8.0f);
    EXPECT_FLOAT_EQ(easeOut(duration, 2, 10, duration), 10.0f);
}
