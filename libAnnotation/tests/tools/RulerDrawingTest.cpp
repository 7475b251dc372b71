// What the ruler draws, recorded on an image-backed context: its two scales
// with their labels, the level rotation readout, the flip button (never on
// paper) and the highlights and arrows of the interaction under way.
#include "MeasuringToolTestSupport.h"

#include <algorithm>
#include <string>

#include "SDGraphicsPath.h"
#include "SDImage.h"

namespace {

class RulerDrawingTest : public RulerTest
{
protected:
    void SetUp() override
    {
        // The base set-up runs first, then its ruler is replaced by one of known size. At 0.75
        // page units to the unit, 465 by 60 is 620 by 80 units: a scale of 600 with 10 units to
        // spare at each end.
        RulerTest::SetUp();
        ruler = MakeRuler(RectF(0.0f, 0.0f, 465.0f, 60.0f));
    }
    void TearDown() override
    {
        pAnnotationResource_G.reset();
        // A painter must end before its picture goes.
        canvases.clear();
        images.clear();
    }

    // Each drawing on a canvas of its own, kept until the test ends.
    CToolCanvasContext& Canvas(bool pdf = false, int width = 500, int height = 100)
    {
        images.emplace_back(new QImage(width, height, QImage::Format_ARGB32_Premultiplied));
        // A new QImage has undefined pixels, so it is cleared to transparent before anything is
        // painted on it.
        images.back()->fill(0);
        canvases.emplace_back(new CToolCanvasContext(images.back().get(), pdf));
        return *static_cast<CToolCanvasContext*>(canvases.back().get());
    }

    CToolCanvasContext& Draw(bool pdf = false)
    {
        // Canvas() adds its context at the back of the list, which is the one passed to
        // DrawAnnotation. The reference stays good until TearDown, so a test can hold several
        // drawings and compare them.
        CToolCanvasContext& drawn = Canvas(pdf);
        EXPECT_EQ(S_OK, ruler->DrawAnnotation(canvases.back(), RectF(0, 0, 1000, 1000), true, 1.0f));
        return drawn;
    }

    // The labels of one edge, in drawing order; the readout is left out.
    static std::vector<std::string> Labels(const CToolCanvasContext& drawn, float pageY)
    {
        // The two scales are told apart by the height of their labels on the page, within 0.01.
        // This works while the ruler is not turned.
        std::vector<std::string> found;
        for (const Text& text : drawn.texts)
            if (std::fabs(text.at.Y - pageY) < 0.01f && text.text.find("\u00B0") == std::string::npos)
                found.push_back(text.text);
        return found;
    }

    static std::string Readout(const CToolCanvasContext& drawn)
    {
        for (const Text& text : drawn.texts)
            if (text.text.find("\u00B0") != std::string::npos)
                return text.text;
        return std::string();
    }

    // Tick lengths on the main scale (mirrored false) or the other one.
    static std::map<int, int> TickLengths(const CToolCanvasContext& drawn, bool mirrored)
    {
        std::map<int, int> counts;
        // The other scale is drawn through a vertically mirrored transform, which shows as a
        // negative m22. Lengths are taken from the line's own coordinates before that transform,
        // so they are positive ruler units on both scales.
        for (const DrawCall& line : drawn.Of("line"))
            if ((line.transform.m22() < 0) == mirrored)
                ++counts[int(std::lround(line.b.Y - line.a.Y))];
        return counts;
    }

    // Collects the border and the fill of each highlighted zone by exact colour, in drawing order.
    // A filled zone therefore gives two entries and an unfilled one gives a single entry.
    std::vector<DrawCall> WorkedZones(const CToolCanvasContext& drawn)
    {
        std::vector<DrawCall> zones;
        for (const DrawCall& call : drawn.calls)
            if ((call.op == "rect" && call.color == 0x80000080u && call.width == 3.0f) ||
                (call.op == "fillrect" && call.color == 0x300000FFu))
                zones.push_back(call);
        return zones;
    }

    static int Paths(const CToolCanvasContext& drawn, uint32_t color)
    {
        return int(std::count_if(drawn.paths.begin(), drawn.paths.end(),
                                 [color](const FilledPath& path) { return path.color == color; }));
    }

    // Presses without releasing, so the drawing that follows shows the interaction under way. With
    // a pen model CreateAnnotation goes first, as for a stroke along the ruler, and the action and
    // type it leaves are handed on to OnLButtonDown.
    void Press(float x, float y, IAnnotation4Base* penModel = nullptr)
    {
        CURSORACTION action = 0;
        tagINTERACTION_TYPE type = INTERACTION_TYPE_NONE;
        if (penModel) {
            PointF point = Page(x, y);
            ruler->CreateAnnotation(point, penModel, type, action);
        }
        ASSERT_EQ(S_OK, ruler->OnLButtonDown(SDGraphicsContextPtr(), Page(x, y), 0, 1.0f, action, type));
    }

    // Held by pointer so that growth of the vector does not move a picture that a painter is still
    // using. Declared before the canvases, the pictures are also destroyed after them.
    std::vector<std::unique_ptr<QImage>> images;
    std::vector<boost::shared_ptr<SDGraphicsContext>> canvases;
};

// Labels stand 23 units below the top edge and, for the other scale, with
// their top 46 units below it; a unit is 0.75 page units here.
const float kTopLabels = 23.0f * 0.75f;
const float kBottomLabels = 46.0f * 0.75f;

TEST_F(RulerDrawingTest, ANewMetricRulerShowsCentimetresOnTopAndInchesBelow)
{
    CToolCanvasContext& drawn = Draw();
    std::vector<std::string> centimetres, inches;
    // At 40 units to the centimetre, 600 units hold 15 centimetres, which makes 16 labels with the
    // zero. An inch is 101.6 units, so the inch labels end at 5.
    for (int i = 0; i <= 15; ++i)
        centimetres.push_back(std::to_string(i));
    for (int i = 0; i <= 5; ++i)
        inches.push_back(std::to_string(i));
    EXPECT_EQ(centimetres, Labels(drawn, kTopLabels));
    EXPECT_EQ(inches, Labels(drawn, kBottomLabels));

    // 151 millimetre ticks; the inch ticks end at the 94th sixteenth.
    EXPECT_EQ((std::map<int, int>{{10, 120}, {15, 15}, {20, 16}}), TickLengths(drawn, false));
    // A sixteenth is 101.6 / 16 = 6.35 units, and 600 / 6.35 is a little over 94, so ticks 0 to 94
    // make 95. They split into 6 whole inches, 6 halves, 12 quarters, 24 eighths and 47
    // sixteenths.
    EXPECT_EQ((std::map<int, int>{{4, 47}, {8, 24}, {12, 12}, {16, 6}, {20, 6}}), TickLengths(drawn, true));
    // The labels sit on their ticks: "1" at the tenth millimetre tick.
    EXPECT_NEAR((10.0f + 40.0f) * 0.75f, drawn.texts[1].at.X, 1e-3f);
}

TEST_F(RulerDrawingTest, AnImperialRulerSwapsTheScalesAndOneScaleIsDrawnAlone)
{
    ruler = MakeRuler(RectF(0.0f, 0.0f, 465.0f, 60.0f), 0.0f, false);
    CToolCanvasContext& drawn = Draw();
    EXPECT_EQ(6u, Labels(drawn, kTopLabels).size());
    EXPECT_EQ(16u, Labels(drawn, kBottomLabels).size());
    // The same 95 inch ticks, now on the main scale. A length that does not occur adds 0, because
    // the map creates the missing entry.
    EXPECT_EQ(95, TickLengths(drawn, false)[4] + TickLengths(drawn, false)[8] + TickLengths(drawn, false)[12] +
                      TickLengths(drawn, false)[16] + TickLengths(drawn, false)[20]);

    // The element has no dualmeasurement attribute, and such a ruler draws its main scale alone.
    ASSERT_EQ(S_OK, Load("<ruler pointx='0' pointy='0' width='465' height='60' logical-width='600' metric='0'/>"));
    CToolCanvasContext& single = Draw();
    EXPECT_TRUE(Labels(single, kBottomLabels).empty());
    EXPECT_TRUE(TickLengths(single, true).empty());
}

TEST_F(RulerDrawingTest, TheReadoutShowsTheTurnUpToAHalfCircleAndStaysLevel)
{
    // Past a half circle the readout counts back: 360 - 200 = 160 and 360 - 270 = 90. It is
    // rounded to whole degrees, so 359.5 leaves 0.5 and shows 1.
    struct Case {
        float rotation;
        const char* text;
    } cases[] = {{0, "0\u00B0"},     {90, "90\u00B0"},   {180, "180\u00B0"},
                 {200, "160\u00B0"}, {270, "90\u00B0"}, {359.5f, "1\u00B0"}};
    for (const Case& c : cases) {
        ruler->put_Rotation(c.rotation, nullptr);
        CToolCanvasContext& drawn = Draw();
        EXPECT_EQ(c.text, Readout(drawn)) << c.rotation;
        for (const Text& text : drawn.texts) {
            // The scale is the same both ways here, so level means no shear
            // and no turn left in the text's transform.
            EXPECT_NEAR(0.0, text.transform.m12(), 1e-4) << text.text << " at " << c.rotation;
            // A half turn also leaves m12 at 0, but it makes m11 and m22 negative. These two
            // checks rule out text that is upside down or mirrored.
            EXPECT_GT(text.transform.m11(), 0.0) << text.text << " at " << c.rotation;
            EXPECT_GT(text.transform.m22(), 0.0) << text.text << " at " << c.rotation;
        }
    }
}

TEST_F(RulerDrawingTest, TheFlipButtonIsDrawnOnScreenOnlyAndTheReadoutEverywhere)
{
    // Without platform services there is no picture for the button, and the drawing still
    // succeeds. This is the baseline for the counts below.
    EXPECT_EQ(0, Draw().pictures);
    pAnnotationResource_G.reset(new CFlipImageResource());
    EXPECT_EQ(1, Draw().pictures);
    CToolCanvasContext& paper = Draw(true);
    EXPECT_EQ(0, paper.pictures);
    EXPECT_EQ("0\u00B0", Readout(paper));
}

TEST_F(RulerDrawingTest, TheStripOfEachMode)
{
    const uint32_t endZone = 0xA0FFFFFFu;
    const uint32_t endZoneEnd = 0x30FFFFFFu;
    // Counts gradient fills that match both end colours, so the same start colour with another end
    // does not count.
    auto gradients = [](const CToolCanvasContext& drawn, uint32_t start, uint32_t end) {
        int found = 0;
        for (const DrawCall& call : drawn.Of("fillrect"))
            found += call.brush == SDBrushTypeLinearGradient && call.gradientStart == start && call.gradientEnd == end;
        return found;
    };
    auto solids = [](const CToolCanvasContext& drawn, uint32_t colour) {
        int found = 0;
        for (const DrawCall& call : drawn.Of("fillrect"))
            found += call.brush == SDBrushTypeSolidColor && call.color == colour ? 1 : 0;
        return found;
    };
    // The ruler starts in mode 3, which shows here as one solid band and no gradient at the end.
    // SetMode acts on the same ruler from here on, so the order of the blocks matters.
    CToolCanvasContext& three = Draw();
    EXPECT_EQ(0, gradients(three, endZone, endZoneEnd));
    EXPECT_EQ(1, solids(three, 0x501010FFu));
    SetMode(1);
    CToolCanvasContext& one = Draw();
    EXPECT_EQ(1, gradients(one, endZone, endZoneEnd));
    EXPECT_EQ(0, solids(one, 0x501010FFu));
    EXPECT_EQ(0, Paths(one, 0x400000FFu));
    SetMode(2);
    // The knob, filled green.
    const std::vector<DrawCall> knob = Draw().Of("fillellipse");
    ASSERT_EQ(1u, knob.size());
    EXPECT_EQ(0xFF8CE83Fu, knob[0].gradientStart);
    // Looks back at the drawing made in mode 1, which is still held, to show that the knob belongs
    // to mode 2.
    EXPECT_TRUE(one.Of("fillellipse").empty());
    SetMode(4);
    EXPECT_EQ(4, Paths(Draw(), 0x400000FFu));
    // The markers go while the ruler turns.
    Press(30, 40);
    EXPECT_EQ(0, Paths(Draw(), 0x400000FFu));
    // The turn has to be ended first, so that the next press starts a new interaction. At 615 that
    // press falls in the end strip between 600 and 620 units, which lengthens the ruler.
    ruler->OnLButtonUp(0, PointF(), 1.0f);
    Press(615, 40);
    CToolCanvasContext& lengthening = Draw();
    EXPECT_EQ(0, gradients(lengthening, endZone, endZoneEnd));
    EXPECT_EQ(1, gradients(lengthening, 0x100000FFu, 0x000000FFu));
}

TEST_F(RulerDrawingTest, TheZoneBeingWorkedAndItsArrows)
{
    const float L = 600.0f;
    // The zones are in ruler units. Where a mode has two bands or two ends, both light up although
    // the press is in one of them. When drawing along, the zones are narrower: in mode 3 the upper
    // band shrinks from 0 to 20 down to 7 to 20. The knob of mode 2 has no zone but still gets its
    // two arrows.
    struct Case {
        int mode;
        float x, y;     // the press
        bool drawingAlong;
        std::vector<RectF> zones;
        bool filled;
    } cases[] = {
        {1, 300, 30, false, {RectF(10, 0, L - 10, 40)}, true},
        {1, 300, 30, true, {RectF(10, 10, L - 10, 30)}, true},
        {2, 335, 40, false, {}, true},
        {3, 300, 10, false, {RectF(10, 0, L - 10, 20), RectF(10, 60, L - 10, 20)}, true},
        {3, 300, 10, true, {RectF(10, 7, L - 10, 13), RectF(10, 60, L - 10, 13)}, true},
        {4, 30, 40, false, {RectF(10, 0, 40, 80), RectF(L - 40, 0, 40, 80)}, true},
        {4, 30, 40, true, {RectF(10, 10, 40, 60), RectF(L - 40, 10, 40, 60)}, true},
        {3, 615, 40, false, {RectF(L, 0, 20, 80)}, false},
        {1, 615, 40, true, {RectF(L, 10, 20, 60)}, false},
    };
    for (const Case& c : cases) {
        // A new ruler for each row, because the press of the row before was never released.
        ruler = MakeRuler(RectF(0.0f, 0.0f, 465.0f, 60.0f));
        SetMode(c.mode);
        CComPtr<IAnnotation4Base> model = PenModel();
        Press(c.x, c.y, c.drawingAlong ? model.p : nullptr);
        const CToolCanvasContext& drawn = Draw();
        const std::vector<DrawCall> zones = WorkedZones(drawn);
        // Twice the number of zones when filled, as border and fill are separate calls. It must be
        // an ASSERT: the loop indexes c.zones by i / 2, and extra calls would run past its end.
        ASSERT_EQ(c.zones.size() * (c.filled ? 2 : 1), zones.size()) << c.mode << " " << c.x;
        for (size_t i = 0; i < zones.size(); ++i) {
            const RectF& expected = c.zones[c.filled ? i / 2 : i];
            ExpectRectNear(zones[i].rect, expected.X, expected.Y, expected.Width, expected.Height);
        }
        EXPECT_EQ(2, Paths(drawn, 0x600000FFu)) << c.mode << " " << c.x;
        // Not on paper.
        const CToolCanvasContext& paper = Draw(true);
        EXPECT_TRUE(WorkedZones(paper).empty());
        EXPECT_EQ(0, Paths(paper, 0x600000FFu));
    }
}

TEST_F(RulerDrawingTest, NothingIsWorkedWhileIdleOrMoving)
{
    EXPECT_TRUE(WorkedZones(Draw()).empty());
    Press(300, 40);  // the body of mode 3: a move
    const CToolCanvasContext& moving = Draw();
    EXPECT_TRUE(WorkedZones(moving).empty());
    EXPECT_EQ(0, Paths(moving, 0x600000FFu));
}

TEST_F(RulerDrawingTest, OnlyARepaintThatMeetsTheRulerDrawsItUnlessAsked)
{
    CToolCanvasContext& drawn = Canvas(false, 100, 100);
    // The repaint area at 2000, 2000 lies far from the ruler, which ends at 465, 60. The call
    // still reports S_OK, so a caller cannot tell from the result whether anything was drawn.
    EXPECT_EQ(S_OK, ruler->DrawAnnotation(canvases.back(), RectF(2000, 2000, 50, 50), false, 1.0f));
    EXPECT_TRUE(drawn.calls.empty());
    // The same area and the same canvas; just the flag differs. The calls found afterwards must
    // come from this drawing, as the list was empty before it.
    EXPECT_EQ(S_OK, ruler->DrawAnnotation(canvases.back(), RectF(2000, 2000, 50, 50), true, 1.0f));
    EXPECT_FALSE(drawn.calls.empty());
    // The context's own transform is given back.
    EXPECT_TRUE(drawn.Transform().isIdentity());
}

TEST_F(RulerDrawingTest, TheLongestRulerStillDrawsTickByTick)
{
    // The length asked for is cut to a limit. 25001 ticks are 25000 millimetres, or 100000 units
    // at 4 to the millimetre, and 100000 / 6.35 gives about 15748 sixteenths plus the one at zero.
    // Without that limit the loop over the ticks would run for hundreds of millions of steps.
    ASSERT_EQ(S_OK, Load("<ruler pointx='0' pointy='0' width='465' height='60' logical-width='2000000000' dualmeasurement='1'/>"));
    const CToolCanvasContext& drawn = Draw();
    // 25001 millimetre ticks and about 15749 sixteenths of an inch (the
    // positions are a running float sum).
    EXPECT_NEAR(25001 + 15749, int(drawn.Of("line").size()), 10);
}

} // namespace
