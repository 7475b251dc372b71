/*
 * Tests the layer that lets alignment guides be pulled out of the page corner, moved and dropped,
 * and that paints guides, centre lines and the student page border. The fixture connects it to a
 * fake host, UI state and next layer; input goes straight to the layer, and results are read from
 * its guide lists, return codes and logged repaints. Drawing tests paint into a recording canvas
 * and compare the logged calls. Dragging needs the guides shown, which SetUp arranges; painting
 * them needs a centre guide switched on as well.
 */
#include <cmath>
#include <vector>

#include <gtest/gtest.h>

#include <QPixmap>

#include "AnnotationKinds.h"
#include "CreationLayerTestSupport.h"
#include "DragDropLayer.h"
#include "GuideLineLayer.h"
#include "RecordingGraphicsContext.h"
#include "SDImage.h"

namespace {

// Lets a test choose the zoom and the drag-and-drop layer, and counts how often the layer asks for
// a running edit to be finished. The two finish methods return opposite values, so a layer that
// stopped after the first answer would leave one counter behind.
class CGuideHost : public CCreationHost
{
public:
    boost::shared_ptr<CDragDropLayer> DragDropLayer() override { return dragDrop; }
    float GetRawZoom() override { return zoom; }
    bool FinishAnyTextEditing() override
    {
        ++textFinishes;
        return false;
    }
    bool FinishAnyEquationEditing() override
    {
        ++equationFinishes;
        return true;
    }

    boost::shared_ptr<CDragDropLayer> dragDrop;
    float zoom = 1.0f;
    int textFinishes = 0;
    int equationFinishes = 0;
};

// A next layer that records the pointer of the drag question.
class CDragQuestionLayer : public CPageLayer
{
public:
    // Ends the chain, as it has no next layer itself.
    CDragQuestionLayer() : CPageLayer(L"next", nullptr, NULL_PAGE_LAYER) {}
    bool WantDragStart(tagPOINT, POINTER_ID pointer) override
    {
        asked.push_back(pointer);
        return true;
    }
    std::vector<POINTER_ID> asked;
};

// Applies the transform that was in force when the call was recorded. Shapes drawn around a
// shifted origin can then be compared in page coordinates.
PointF Mapped(const DrawCall& call, size_t i)
{
    const QPointF p = call.transform.map(QPointF(call.points[i].X, call.points[i].Y));
    return PointF(float(p.x()), float(p.y()));
}

bool IsLine(const DrawCall& call, PointF from, PointF to)
{
    const PointF a = Mapped(call, 0), b = Mapped(call, 1);
    auto near = [](PointF p, PointF q) { return std::fabs(p.X - q.X) < 1e-3 && std::fabs(p.Y - q.Y) < 1e-3; };
    return near(a, from) && near(b, to);
}

// Every test gets a new layer with no guides, the guides shown, and zoom 1. Repaint rectangles
// collect from SetUp onwards, so a test that counts them clears the list first.
class GuideLineLayerTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        EnsureWhiteboardTestEnvironment();
        RegisterBuiltInAnnotationKinds();
        document->pages->controller = controller;
        host.document = document;
        host.model = model;
        host.controller = controller;
        // The layer under test reaches this one through the host, and paints its feedback along
        // with its own content.
        host.dragDrop.reset(new CDragDropLayer(boost::shared_ptr<IToolManager>(), ui(), &host, NULL_PAGE_LAYER, false));
        layer.reset(new CGuideLineLayer(boost::shared_ptr<IToolManager>(), ui(), &host, next));
        document->GetNotifier()->RefreshScreen.addEventListener(
            [this](PAGE_ID, tagRECT rect) { repaints.push_back(CRect(rect)); }, ListenerPriority::Normal);
        ui()->SetShowAlignmentGuides(true);
    }
    // Both layers were given plain pointers to the host and the UI state, so they are dropped
    // while those still exist.
    void TearDown() override
    {
        layer.reset();
        host.dragDrop.reset();
    }

    CFakeUIState* ui() { return document->uiState.get(); }
    HRESULT Press(float x, float y)
    {
        // Starts at 0, so a lastAction of 0 after a press means that the layer did not set an
        // action.
        CURSORACTION action = 0;
        const HRESULT hr = layer->OnLButtonDown(1, CPageLayer::Context(), 1, PointF(x, y), action);
        lastAction = action;
        return hr;
    }
    HRESULT Drag(float x, float y) { return layer->OnMouseMove(1, CPageLayer::Context(), 1, PointF(x, y)); }
    HRESULT Release(float x, float y) { return layer->OnLButtonUp(1, CPageLayer::Context(), 1, PointF(x, y)); }
    // Pulls a new guide out of the corner to the given place.
    void NewGuide(bool vertical, float at)
    {
        // The press point picks the direction: (2, 10) is in the left part of the corner, (10, 2)
        // in the top part. A failed ASSERT leaves just this helper and the calling test runs on,
        // which is why tests check the lists afterwards.
        ASSERT_EQ(vertical ? Press(2, 10) : Press(10, 2), E_NOTIMPL);
        ASSERT_EQ(vertical ? Drag(at, 300) : Drag(300, at), E_NOTIMPL);
        ASSERT_EQ(vertical ? Release(at, 300) : Release(300, at), E_NOTIMPL);
    }
    // Copies the layer's array into a vector so that it can be compared and printed as a whole.
    std::vector<int> Vertical() const
    {
        const CAtlArray<int>& g = layer->GetVerticalGuides();
        return std::vector<int>(g.GetData(), g.GetData() + g.GetCount());
    }
    std::vector<int> Horizontal() const
    {
        const CAtlArray<int>& g = layer->GetHorizontalGuides();
        return std::vector<int>(g.GetData(), g.GetData() + g.GetCount());
    }
    HRESULT CursorAt(int x, int y)
    {
        tagPOINT p = {x, y};
        return layer->SetCursor(1, services, p);
    }

    boost::shared_ptr<CCreationDocument> document{new CCreationDocument()};
    // Document, model and controller are declared in this order because each initialiser uses the
    // members above it.
    boost::shared_ptr<CCreationPageModel> model{new CCreationPageModel(document.get(), L"page0.svg", L"Page 1")};
    boost::shared_ptr<CCreationPageController> controller{new CCreationPageController(document.get(), model)};
    CGuideHost host;
    boost::shared_ptr<CDragQuestionLayer> next{new CDragQuestionLayer()};
    boost::shared_ptr<CGuideLineLayer> layer;
    boost::shared_ptr<CRecordingPlatformServices> services{new CRecordingPlatformServices()};
    std::vector<CRect> repaints;
    CURSORACTION lastAction = 0;
};

TEST_F(GuideLineLayerTest, TheChainKnowsTheLayerByTheBaseName)
{
    EXPECT_EQ(CAtlStringA(layer->GetLayerName().GetString()), CAtlStringA("CPageLayer"));
}

TEST_F(GuideLineLayerTest, SlidersAreHitInTheCornerAndAlongTheEdgesScaledByTheZoom)
{
    // The order of creation sets the indexes expected below: the guide at 100 is 0 and the one at
    // 103 is 1. They are close enough for their sliders to overlap.
    NewGuide(true, 100);
    NewGuide(true, 103);
    NewGuide(false, 300);
    ASSERT_EQ(Vertical(), (std::vector<int>{100, 103}));
    ASSERT_EQ(Horizontal(), (std::vector<int>{300}));
    const struct {
        float zoom;
        PointF at;
        int hit;
        bool vertical;
    } cases[] = {
        {1, PointF(4, 10), -1, true},      // left part of the corner: a new vertical guide
        {1, PointF(10, 4), -1, false},     // top part: a new horizontal guide
        {1, PointF(2, 2), -1, true},       // both: the vertical one
        {1, PointF(10, 10), -2, true},     // elsewhere in the corner
        {1, PointF(98, 16), 0, true},      // only the first guide
        {1, PointF(101, 5), 1, true},      // both: the later one
        {1, PointF(107, 5), 1, true},
        {1, PointF(108, 5), -2, true},
        {1, PointF(101, 17), -2, true},    // below the strip
        {1, PointF(16, 296), 0, false},
        {1, PointF(16, 305), -2, false},
        {2, PointF(2, 6), -1, true},       // at zoom 2 the slider is half as wide
        {2, PointF(3, 6), -2, true},
        {2, PointF(99, 8), 0, true},
        {2, PointF(101, 9), -2, true},
    };
    // A slider reaches 4 pixels to either side and 16 along the strip, measured on screen. At zoom
    // 1, x = 107 still hits the guide at 103 and 108 does not. At zoom 2, y = 9 is 18 pixels down
    // and so outside the strip.
    for (const auto& c : cases) {
        host.zoom = c.zoom;
        // Starts as the opposite of the expected direction, so a match proves that the call wrote
        // it.
        bool vertical = !c.vertical;
        EXPECT_EQ(layer->PointHitSlider(c.at, vertical), c.hit) << c.at.X << "," << c.at.Y << " zoom " << c.zoom;
        // -2 means no slider was hit; the direction then has no meaning and is not compared.
        if (c.hit != -2) {
            EXPECT_EQ(vertical, c.vertical) << c.at.X << "," << c.at.Y;
        }
    }
}

TEST_F(GuideLineLayerTest, ANewGuideIsDraggedOutOfTheCornerWithoutConsumingTheContact)
{
    // E_NOTIMPL here does not mean failure: the drag has begun, yet the contact is still offered
    // to other layers.
    EXPECT_EQ(Press(3, 12), E_NOTIMPL);
    EXPECT_EQ(lastAction, 1);
    EXPECT_TRUE(layer->IsDragging());
    // The guide exists from the press on, at the pressed x, before any movement.
    EXPECT_EQ(Vertical(), (std::vector<int>{3}));
    EXPECT_EQ(host.textFinishes, 1);
    EXPECT_EQ(host.equationFinishes, 1);
    repaints.clear();
    EXPECT_EQ(Drag(250.7f, 400), E_NOTIMPL);
    EXPECT_EQ(Vertical(), (std::vector<int>{250}));
    ASSERT_EQ(repaints.size(), 1u);
    // The full page rectangle is repainted for a move, so the old and the new place of the line
    // are both covered. Fractions are dropped: 250.7 is stored as 250.
    EXPECT_EQ(repaints[0], CRect(0, 0, 800, 6000));
    EXPECT_EQ(Release(250.7f, 400), E_NOTIMPL);
    EXPECT_FALSE(layer->IsDragging());
    EXPECT_EQ(Vertical(), (std::vector<int>{250}));
    EXPECT_EQ(repaints.size(), 2u);

    // Pressed on its own slider it moves again; past the edge it stops at 0
    // and, released on its strip, it goes away.
    EXPECT_EQ(Press(252, 8), E_NOTIMPL);
    EXPECT_EQ(Drag(-30, 400), E_NOTIMPL);
    EXPECT_EQ(Vertical(), (std::vector<int>{0}));
    EXPECT_EQ(Release(-30, 400), E_NOTIMPL);
    EXPECT_TRUE(Vertical().empty());

    // The limit for keeping a guide is 16: one released at 15.9 disappears, one at exactly 16
    // stays.
    NewGuide(false, 15.9f);  // released inside the left strip's width
    EXPECT_TRUE(Horizontal().empty());
    NewGuide(false, 16);
    EXPECT_EQ(Horizontal(), (std::vector<int>{16}));
}

TEST_F(GuideLineLayerTest, NothingHappensWhileTheGuidesAreHiddenOrAwayFromTheSliders)
{
    EXPECT_EQ(Press(300, 300), E_NOTIMPL);
    EXPECT_FALSE(layer->IsDragging());
    ui()->SetShowAlignmentGuides(false);
    // This press would start a new vertical guide if the guides were shown, so it is the hidden
    // state that stops it.
    EXPECT_EQ(Press(2, 10), E_NOTIMPL);
    EXPECT_FALSE(layer->IsDragging());
    EXPECT_TRUE(Vertical().empty());
    // Still 0 after both presses: a running text edit is ended just for a press that grabs a
    // slider.
    EXPECT_EQ(host.textFinishes, 0);
    EXPECT_EQ(lastAction, 0);
}

TEST_F(GuideLineLayerTest, TheCursorShowsTheDirectionOfTheGuideUnderItOrBeingDragged)
{
    NewGuide(true, 200);
    NewGuide(false, 300);
    EXPECT_EQ(CursorAt(200, 8), S_OK);
    EXPECT_EQ(CursorAt(8, 300), S_OK);
    // The layer sets cursor 5 over a vertical guide's slider and cursor 1 over a horizontal one's.
    EXPECT_EQ(services->cursors, (std::vector<PFCURSOR>{5, 1}));
    EXPECT_EQ(CursorAt(400, 400), E_NOTIMPL);  // the next layer decides
    ASSERT_EQ(Press(200, 8), E_NOTIMPL);
    EXPECT_EQ(CursorAt(400, 400), S_OK);  // the dragged guide's direction anywhere
    EXPECT_EQ(services->cursors.back(), 5);
    // The release moves the guide to 300, so the next question is asked right on its slider and
    // fails just because the guides are hidden.
    ASSERT_EQ(Release(300, 400), E_NOTIMPL);
    ui()->SetShowAlignmentGuides(false);
    EXPECT_EQ(CursorAt(300, 8), E_NOTIMPL);
    // Two hovers and one drag set a cursor; the two refused questions must not have added any.
    EXPECT_EQ(services->cursors.size(), 3u);
}

TEST_F(GuideLineLayerTest, TheDragQuestionGoesOnWithTheMostRecentPointerForAll)
{
    // The pointer -1 stands for all pointers and is replaced by the host's most recent one, 7. A
    // real pointer such as 3 is passed on unchanged.
    host.mostRecent = 7;
    EXPECT_TRUE(layer->WantDragStart(tagPOINT{10, 10}, -1));
    EXPECT_TRUE(layer->WantDragStart(tagPOINT{10, 10}, 3));
    EXPECT_EQ(next->asked, (std::vector<POINTER_ID>{7, 3}));
    // With no next layer to ask, the answer is false.
    layer->SetNextLayer(NULL_PAGE_LAYER);
    EXPECT_FALSE(layer->WantDragStart(tagPOINT{10, 10}, 3));
}

TEST_F(GuideLineLayerTest, TheStudentBorderFollowsTheFactorTable)
{
    const struct {
        int width, height;
        double factor;
    } cases[] = {
        {1280, 1024, 1.093},     // a row of the table
        {800, 600, 1.063},
        {1000, 800, 1.2121212},  // ratio 1.25 and no row: the square-screen factor
        {900, 900, 1.2121212},
        {1920, 1080, 1.5852},    // nearest ratio: the 1280 x 720 row
        {1600, 1200, 1.063},     // 4:3 ties four rows: the first wins
        {1440, 900, 1.4441},
        {2560, 1080, 1.9279},
    };
    // The border's y is the page width of 800 divided by the factor: 1280 x 1024 gives 800 /
    // 1.093, about 731.9. 1600 x 1200 has no row of its own and takes 1.063, about 752.6.
    for (const auto& c : cases)
        EXPECT_NEAR(CGuideLineLayer::StudentBorderY(c.width, c.height), 800.0 / c.factor, 1e-3)
            << c.width << " x " << c.height;
}

TEST_F(GuideLineLayerTest, TheBorderIsDrawnOnlyForScreensAtLeast800By480)
{
    const struct {
        int width, height;
        bool drawn;
    } cases[] = {{1280, 1024, true}, {800, 480, true}, {799, 600, false}, {1024, 479, false}};
    ui()->SetShowStudentPageBorder(true);
    // Both limits are inclusive and both must hold: 800 x 480 draws, while one pixel less in
    // either direction draws nothing.
    for (const auto& c : cases) {
        ui()->SetStudentPageSize(c.width, c.height);
        RecordingCanvas canvas;
        layer->RefreshBackingStore(canvas.context, tagRECT{0, 0, 800, 1000});
        const std::vector<DrawCall> lines = canvas.context->Of("line");
        // Stops the test before lines[0] is read from an empty list.
        ASSERT_EQ(lines.size(), c.drawn ? 1u : 0u) << c.width << " x " << c.height;
        if (c.drawn) {
            // The expected height is asked from the layer's own function, so this test covers
            // where and when the line is drawn and leaves the factors to the table test.
            const float y = CGuideLineLayer::StudentBorderY(c.width, c.height);
            EXPECT_EQ(lines[0].colour, 0xFF0000C0u);
            EXPECT_TRUE(IsLine(lines[0], PointF(0, y), PointF(800, y)));
        }
    }
    ui()->SetShowStudentPageBorder(false);
    RecordingCanvas canvas;
    layer->RefreshBackingStore(canvas.context, tagRECT{0, 0, 800, 1000});
    EXPECT_TRUE(canvas.context->calls.empty());
}

TEST_F(GuideLineLayerTest, AlignmentGuidesAreDrawnWithTheirSlidersOnlyBesideACentreGuide)
{
    NewGuide(true, 300);
    NewGuide(false, 200);
    RecordingCanvas hidden;
    layer->RefreshBackingStore(hidden.context, tagRECT{0, 0, 800, 1000});
    // Guides exist and are shown, but with both centre guides off neither they nor their sliders
    // are painted.
    EXPECT_TRUE(hidden.context->calls.empty());

    ui()->SetShowCenterVertGuide(true);
    ui()->SetShowCenterHorzGuide(true);
    EXPECT_TRUE(model->SetPageHeight(1200));
    RecordingCanvas canvas;
    // A mode set beforehand shows whether the layer puts back what it changed; the transform has
    // to return to identity in the same way.
    canvas.context->SetSmoothingMode(SDSmoothingModeHighQuality);
    layer->RefreshBackingStore(canvas.context, tagRECT{0, 0, 800, 1000});
    EXPECT_EQ(canvas.context->GetSmoothingMode(), SDSmoothingModeHighQuality);
    EXPECT_TRUE(canvas.context->CurrentTransform().isIdentity());

    const std::vector<DrawCall> fills = canvas.context->Of("fill");
    // The order is fixed: two darker sliders for pulling out new guides, then one lighter slider
    // for each existing guide, the vertical one first.
    ASSERT_EQ(fills.size(), 4u);
    EXPECT_EQ(fills[0].colour, 0xFF808080u);
    EXPECT_EQ(fills[1].colour, 0xFF808080u);
    EXPECT_EQ(fills[2].colour, 0xFFA0A0A0u);
    EXPECT_EQ(fills[3].colour, 0xFFA0A0A0u);
    // The new-guide sliders point down from the corner and right along the left edge.
    EXPECT_NEAR(Mapped(fills[0], 2).X, 0, 1e-3);
    EXPECT_NEAR(Mapped(fills[0], 2).Y, 16, 1e-3);
    EXPECT_NEAR(Mapped(fills[1], 2).X, 16, 1e-3);
    EXPECT_NEAR(Mapped(fills[1], 2).Y, 0, 1e-3);
    EXPECT_NEAR(Mapped(fills[2], 2).X, 300, 1e-3);
    EXPECT_NEAR(Mapped(fills[3], 2).Y, 200, 1e-3);
    EXPECT_EQ(canvas.context->Of("polygon").size(), 4u);

    const std::vector<DrawCall> lines = canvas.context->Of("line");
    ASSERT_EQ(lines.size(), 4u);
    EXPECT_EQ(lines[0].colour, 0xFF0000FFu);
    // The line starts at 16, where the slider's tip ends, and runs to 2000 whatever the page
    // height is.
    EXPECT_TRUE(IsLine(lines[0], PointF(300, 16), PointF(300, 2000)));
    EXPECT_EQ(lines[1].colour, 0xFF0000FFu);
    EXPECT_TRUE(IsLine(lines[1], PointF(16, 200), PointF(2000, 200)));
    EXPECT_EQ(lines[2].colour, 0xFFC0C0C0u);
    EXPECT_EQ(lines[2].width, 0.0f);
    EXPECT_TRUE(IsLine(lines[2], PointF(400, 0), PointF(400, 2000)));
    // Taken from the model and not written as a number, so the line is tied to the height the page
    // really reports.
    const float middle = model->GetPageHeight() * 0.5f;
    EXPECT_TRUE(IsLine(lines[3], PointF(0, middle), PointF(800, middle)));
}

TEST_F(GuideLineLayerTest, SlidersKeepTheirSizeOnScreenAtAnyZoom)
{
    ui()->SetShowCenterVertGuide(true);
    host.zoom = 2.0f;
    RecordingCanvas canvas;
    layer->RefreshBackingStore(canvas.context, tagRECT{0, 0, 800, 1000});
    const std::vector<DrawCall> fills = canvas.context->Of("fill");
    // No guides were made, so just the two new-guide sliders are filled.
    ASSERT_EQ(fills.size(), 2u);
    // Page units shrink as the zoom grows: -2 and 8 at zoom 2 are -4 and 16 pixels on screen, the
    // same as at zoom 1.
    EXPECT_NEAR(fills[0].points[0].X, -2, 1e-3);
    EXPECT_NEAR(fills[0].points[2].Y, 8, 1e-3);
}

TEST_F(GuideLineLayerTest, TheDragAndDropFeedbackIsDrawnLastEitherWay)
{
    QPixmap red(100, 50);
    red.fill(Qt::red);
    host.dragDrop->OnDragEnter(FSK_DRAG_IMAGE, boost::shared_ptr<SDImage>(new SDImage(red)), false, CPoint(300, 200),
                               true);
    // With the centre guide off the layer has nothing of its own to paint, yet the feedback must
    // still appear.
    for (bool centre : {false, true}) {
        ui()->SetShowCenterVertGuide(centre);
        RecordingCanvas canvas;
        layer->RefreshBackingStore(canvas.context, tagRECT{0, 0, 800, 1000});
        // The point lies inside the dragged picture. Opaque red would leave green at 0, so a value
        // between 100 and 160 shows that the picture is blended with what is below it.
        const QColor pixel = canvas.image.pixelColor(320, 210);
        EXPECT_EQ(pixel.red(), 255) << centre;
        EXPECT_GT(pixel.green(), 100) << centre;
        EXPECT_LT(pixel.green(), 160) << centre;
    }
}

} // namespace
