// The presentation overlays: the magnifier and the spotlight open over a
// region, animate, move, resize and close with their close button.
#include <cmath>
#include <string>
#include <vector>

#include <QImage>
#include <gtest/gtest.h>

#include "OverlayTestSupport.h"
#include "WhiteboardPageTestSupport.h"
#include "PresentationLayer.h"
#include "SDBackingStore.h"
#include "SDBitmap.h"
#include "SpotLayer.h"
#include "ZoomLayer.h"

namespace {

// A drag asks for this fixed area to be redrawn instead of working out which part changed; it
// reaches past the page on all sides.
const tagRECT kEverything = {-1000, -1000, 6000, 6000};

bool SameRect(const tagRECT& a, const tagRECT& b)
{
    return a.left == b.left && a.top == b.top && a.right == b.right && a.bottom == b.bottom;
}

void ExpectRect(RectF actual, RectF expected)
{
    EXPECT_NEAR(actual.X, expected.X, 1e-3);
    EXPECT_NEAR(actual.Y, expected.Y, 1e-3);
    EXPECT_NEAR(actual.Width, expected.Width, 1e-3);
    EXPECT_NEAR(actual.Height, expected.Height, 1e-3);
}

// The base with its close-button placement in reach.
class CExposedPresentationLayer : public CPresentationLayer
{
public:
    using CPresentationLayer::CPresentationLayer;
    using CPresentationLayer::PlaceCloseButton;
};

// Answers the page's questions as told and notes the pointers it is asked for.
class CAnsweringNextLayer : public CPageLayer
{
public:
    // The answers 2, 3, 7, 8 and 9 differ from each other and from the overlay's own, so a test
    // can tell which layer a result came from.
    CAnsweringNextLayer() : CPageLayer(L"next", nullptr, NULL_PAGE_LAYER) {}
    // Answers true where a visible overlay answers false, and notes the pointer to show whether
    // and for whom it was asked.
    bool WantDragStart(tagPOINT, POINTER_ID pointer) override
    {
        pointers.push_back(pointer);
        return true;
    }
    int GetAnimationCount() override { return 2; }
    int GetVisibleCount() override { return 3; }
    HRESULT OnDoubleClick(tagPOINT) override
    {
        ++doubleClicks;
        return 7;
    }
    HRESULT SetCursor(POINTER_ID, const boost::shared_ptr<IPlatformServices>&, tagPOINT) override { return 8; }
    HRESULT OnAppActive(bool) override { return 9; }
    void RefreshOverlay(SDBackingStore&, const Context&, const Context&, double time) override
    {
        overlayTimes.push_back(time);
    }

    std::vector<POINTER_ID> pointers;
    std::vector<double> overlayTimes;
    int doubleClicks = 0;
};

class PresentationLayersTest : public ::testing::Test
{
protected:
    // Ties the page together: an 800 by 1000 page of which 800 by 600 is visible. The redraw
    // listener must be in place before any layer is used, since the tests count the requests.
    void SetUp() override
    {
        EnsureWhiteboardTestEnvironment();
        document->pages->controller = controller;
        host.document = document;
        host.model = model;
        host.controller = controller;
        host.mostRecent = 5;
        EXPECT_TRUE(model->SetPageHeight(1000));
        document->uiState->SetVisiblePartOfDocument(CRect(0, 0, 800, 600));
        document->GetNotifier()->RefreshScreen.addEventListener(
            [this](PAGE_ID, tagRECT rect) { redraws.push_back(rect); }, ListenerPriority::Normal);
        image.fill(Qt::white);
    }

    template <class Layer>
    boost::shared_ptr<Layer> Make(boost::shared_ptr<CPageLayer> const& next = NULL_PAGE_LAYER)
    {
        // The layer holds raw pointers to the UI state and the host. Tests keep layers in locals,
        // which go before the fixture's members.
        return boost::shared_ptr<Layer>(new Layer(tools, document->uiState.get(), &host, next));
    }
    // Opened over the region and stood fully open, its close button placed.
    template <class Layer>
    boost::shared_ptr<Layer> Opened(RectF region, boost::shared_ptr<CPageLayer> const& next = NULL_PAGE_LAYER)
    {
        boost::shared_ptr<Layer> layer = Make<Layer>(next);
        layer->Enable(region);
        // Setting the progress skips the animation. The pass with time 0 leaves it there but
        // places the close button, which has no rectangle before that. Redraws are cleared last so
        // that a test counts only its own.
        layer->SetProgress(1.0f);
        Pass(*layer, 0.0);
        redraws.clear();
        return layer;
    }
    void Pass(CPresentationLayer& layer, double time, CPageLayer::Context overlay = CPageLayer::Context())
    {
        // With the default empty overlay context a pass still advances the animation and places
        // the button; it just has nothing to draw on.
        layer.RefreshOverlay(store, CPageLayer::Context(), overlay, time);
    }
    HRESULT Down(CPresentationLayer& layer, PointF point, POINTER_ID pointer = 1)
    {
        // Starts from 0 so that a non-zero lastAction can only come from the layer.
        CURSORACTION action = 0;
        const HRESULT result = layer.OnLButtonDown(pointer, CPageLayer::Context(), 1, point, action);
        lastAction = action;
        return result;
    }
    HRESULT Move(CPresentationLayer& layer, PointF point, POINTER_ID pointer = 1)
    {
        return layer.OnMouseMove(pointer, CPageLayer::Context(), 1, point);
    }
    HRESULT Up(CPresentationLayer& layer, PointF point, POINTER_ID pointer = 1)
    {
        return layer.OnLButtonUp(pointer, CPageLayer::Context(), 1, point);
    }
    boost::shared_ptr<COverlayRecordingContext> Recorder()
    {
        // Records the calls and also paints into the image, so a test can check both the order of
        // drawing and the resulting pixels.
        return boost::shared_ptr<COverlayRecordingContext>(new COverlayRecordingContext(&image));
    }
    static PointF Middle(RectF rect) { return PointF(rect.X + rect.Width / 2, rect.Y + rect.Height / 2); }

    // Declared first because the model and the controller are made from its raw pointer, and
    // destroyed last for the same reason.
    boost::shared_ptr<COverlayDocument> document{new COverlayDocument()};
    boost::shared_ptr<CCreationPageModel> model{new CCreationPageModel(document.get(), L"page0.svg", L"Page 1")};
    boost::shared_ptr<CCreationPageController> controller{new CCreationPageController(document.get(), model)};
    boost::shared_ptr<CColourToolManager> tools{new CColourToolManager()};
    COverlayHost host;
    SDBackingStore store{800, 600, false};
    QImage image{800, 600, QImage::Format_ARGB32_Premultiplied};
    std::vector<tagRECT> redraws;
    CURSORACTION lastAction = 0;
};

} // namespace

// --- Opening ----------------------------------------------------------------------------------

TEST_F(PresentationLayersTest, EachOverlayStartsClosedWithItsOwnSizesAndColour)
{
    boost::shared_ptr<CZoomLayer> zoom = Make<CZoomLayer>();
    boost::shared_ptr<CSpotLayer> spot = Make<CSpotLayer>();
    EXPECT_EQ(Narrow(zoom->GetLayerName()), "CZoomLayer");
    // These sizes hold only until Enable, which replaces them with values worked out from the
    // region and the zoom.
    EXPECT_EQ(zoom->GetRegionSize(), CSize(128, 64));
    EXPECT_EQ(zoom->GetTargetSize(), CSize(512, 256));
    EXPECT_EQ(zoom->GetFrameColour().GetValue(), 0xFF324BFFu);
    EXPECT_EQ(Narrow(spot->GetLayerName()), "CSpotLayer");
    EXPECT_EQ(spot->GetRegionSize(), CSize(256, 256));
    EXPECT_EQ(spot->GetFrameColour().GetValue(), 0xFFFFFF00u);
    for (CPresentationLayer* layer : {static_cast<CPresentationLayer*>(zoom.get()), static_cast<CPresentationLayer*>(spot.get())}) {
        EXPECT_FALSE(layer->IsVisible());
        EXPECT_FALSE(layer->IsAnimated());
        EXPECT_EQ(layer->GetHitCode(), 0u);
    }
}

TEST_F(PresentationLayersTest, EnablingTakesTheRegionInWindowPixelsAndTheCurrentToolsColour)
{
    host.zoom = 2.0f;
    boost::shared_ptr<CSpotLayer> spot = Make<CSpotLayer>();
    spot->SetProgress(0.4f);
    spot->Enable(RectF(100.2f, 50.4f, 60.3f, 30.1f));
    // Size is in window pixels and rounded: 60.3 * 2 = 120.6 gives 121 and 30.1 * 2 = 60.2 gives
    // 60. The centre stays in page units: 100.2 + 30.15 gives 130 and 50.4 + 15.05 gives 65.
    EXPECT_EQ(spot->GetRegionSize(), CSize(121, 60));
    EXPECT_EQ(spot->GetCentre(), CPoint(130, 65));
    EXPECT_EQ(spot->GetFrameColour().GetValue(), 0xFF112233u) << "from the tool's 0x00BBGGRR";
    // The colour is asked for pointer 7, not for the most recent pointer 5 that SetUp gives the
    // host.
    EXPECT_EQ(tools->asked, std::vector<POINTER_ID>{7}) << "the last pointer heard";
    EXPECT_TRUE(spot->IsOpen());
    EXPECT_TRUE(spot->IsAnimated());
    EXPECT_FLOAT_EQ(spot->GetProgress(), 0.4f) << "opens on from where it stands";
    ASSERT_EQ(redraws.size(), 1u);
    EXPECT_TRUE(SameRect(redraws[0], tagRECT{0, 0, 800, 600})) << "the visible part";

    // A tool without a colour leaves the preset "no colour" value.
    tools->answers = false;
    // The second Enable must not keep the colour of the first, so a tool that gives no answer has
    // to put the preset back.
    spot->Enable(RectF(0, 0, 10, 10));
    EXPECT_EQ(spot->GetFrameColour().GetValue(), 0xFFFEFFFFu);
}

TEST_F(PresentationLayersTest, TheMagnifiersOpenWindowDependsOnTheZoomAndIsAtLeastTwiceTheRegion)
{
    struct Case {
        float zoom;
        RectF region;
        CSize regionSize;
        CSize target;
        CSize grownTarget;
        RectF open;
    };
    // Sizes are in pixels and the open window is in page units around the region's centre. At zoom
    // 0.5 the target 256 by 128 is 512 by 256 units around (150, 125), so it starts at (-106, -3).
    // At zoom 2 the region is 600 by 400 pixels, so the target grows to 1200 by 800.
    const Case cases[] = {
        // 512 by 256 page units up to zoom 1.
        {0.5f, RectF(100, 100, 100, 50), CSize(50, 25), CSize(256, 128), CSize(256, 128), RectF(-106, -3, 512, 256)},
        // 512 by 256 pixels above, unless twice the region is larger.
        {2.0f, RectF(100, 100, 300, 200), CSize(600, 400), CSize(512, 256), CSize(1200, 800),
         RectF(-50, 0, 600, 400)},
        {4.0f, RectF(100, 100, 20, 10), CSize(80, 40), CSize(512, 256), CSize(512, 256), RectF(46, 73, 128, 64)},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.zoom);
        host.zoom = c.zoom;
        boost::shared_ptr<CZoomLayer> zoom = Make<CZoomLayer>();
        zoom->Enable(c.region);
        EXPECT_EQ(zoom->GetRegionSize(), c.regionSize);
        // Checked before the window is asked for, because the target is not yet raised to twice
        // the region at this point; the later check sees the grown value.
        EXPECT_EQ(zoom->GetTargetSize(), c.target);
        zoom->SetProgress(1.0f);
        ExpectRect(zoom->GetZoomRect(), c.open);
        EXPECT_EQ(zoom->GetTargetSize(), c.grownTarget);
        // Closed, the window is the sampled region itself.
        zoom->SetProgress(0.0f);
        ExpectRect(zoom->GetZoomRect(), zoom->GetSampleRect());
    }
}

// --- Press, drag and release --------------------------------------------------------------------

TEST_F(PresentationLayersTest, APressWhileClosedGoesOnButSetsTheButtonFlagUntilARelease)
{
    boost::shared_ptr<CSpotLayer> spot = Make<CSpotLayer>();
    EXPECT_EQ(Down(*spot, PointF(10, 10)), E_NOTIMPL);
    // The flag is set even though the press is passed on, so the release must clear it in the
    // closed state too; otherwise the overlay would open with a button held.
    EXPECT_TRUE(spot->IsButtonDown());
    EXPECT_EQ(Move(*spot, PointF(20, 20)), E_NOTIMPL);
    EXPECT_EQ(Up(*spot, PointF(20, 20)), E_NOTIMPL);
    EXPECT_FALSE(spot->IsButtonDown());
    EXPECT_TRUE(redraws.empty());
}

TEST_F(PresentationLayersTest, APressOutsideAnOpenOverlayIsTakenAndDraggingMovesIt)
{
    boost::shared_ptr<CSpotLayer> spot = Opened<CSpotLayer>(RectF(350, 250, 100, 100));
    // The press is cut to (100, 100), and the grab offset is the centre minus that point: 400 -
    // 100 = 300 and 300 - 100 = 200.
    EXPECT_EQ(Down(*spot, PointF(100.7f, 100.2f)), S_OK);
    EXPECT_EQ(lastAction, 1);
    EXPECT_EQ(spot->GetHitCode(), 0u);
    EXPECT_EQ(spot->GetGrabOffset(), CPoint(300, 200));

    EXPECT_EQ(Move(*spot, PointF(130, 80)), S_OK);
    // The centre is the pointer plus the grab offset, 130 + 300 and 80 + 200, so the overlay does
    // not jump to the pointer.
    EXPECT_EQ(spot->GetCentre(), CPoint(430, 280));
    ASSERT_EQ(redraws.size(), 1u);
    EXPECT_TRUE(SameRect(redraws[0], kEverything));

    EXPECT_EQ(Up(*spot, PointF(130, 80)), S_OK);
    EXPECT_FALSE(spot->IsButtonDown());
    EXPECT_EQ(Move(*spot, PointF(200, 200)), E_NOTIMPL);

    // While a drag from the rim lasts, a second pointer is taken and changes nothing.
    ASSERT_EQ(Down(*spot, PointF(480, 280)), S_OK);
    ASSERT_EQ(spot->GetHitCode(), 2u);
    // The second pointer presses the middle, which would give hit code 1 if it were tested. The
    // running drag keeps its code and its offset.
    EXPECT_EQ(Down(*spot, PointF(430, 280), 2), S_OK);
    EXPECT_EQ(spot->GetHitCode(), 2u);
    EXPECT_EQ(spot->GetGrabOffset(), CPoint(-50, 0));
    EXPECT_EQ(spot->GetCentre(), CPoint(430, 280));
}

TEST_F(PresentationLayersTest, ReleasingBringsTheCentreBackOntoThePage)
{
    struct Case {
        CPoint dragTo;
        CPoint kept;
        size_t redraws;
    };
    // The page is 800 by 1000, and each axis is brought back by itself. A correction on one axis
    // asks for one redraw, on both axes for two, and a centre already on the page asks for none.
    const Case cases[] = {
        {CPoint(900, 300), CPoint(800, 300), 1}, {CPoint(-50, 300), CPoint(0, 300), 1},
        {CPoint(300, -20), CPoint(300, 0), 1},   {CPoint(300, 1100), CPoint(300, 1000), 1},
        {CPoint(900, -20), CPoint(800, 0), 2},   {CPoint(400, 500), CPoint(400, 500), 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.dragTo.x << "," << c.dragTo.y);
        boost::shared_ptr<CZoomLayer> zoom = Opened<CZoomLayer>(RectF(380, 290, 40, 20));
        ASSERT_EQ(Down(*zoom, PointF(20, 20)), S_OK);
        ASSERT_EQ(zoom->GetHitCode(), 0u);
        // The press at (20, 20) gives the offset (380, 280), so subtracting it puts the centre
        // exactly at dragTo.
        Move(*zoom, PointF(float(c.dragTo.x - 380), float(c.dragTo.y - 280)));
        ASSERT_EQ(zoom->GetCentre(), c.dragTo);
        // Drops the request made by the move, leaving only those of the release.
        redraws.clear();
        // The release point is not used for the centre: (0, 0) is far from where the drag ended,
        // yet the centre stays at the last move apart from the correction.
        EXPECT_EQ(Up(*zoom, PointF(0, 0)), S_OK);
        EXPECT_EQ(zoom->GetCentre(), c.kept);
        EXPECT_EQ(redraws.size(), c.redraws);
    }
}

TEST_F(PresentationLayersTest, AReleaseWhileClosingIsTakenWithoutBringingTheCentreBack)
{
    boost::shared_ptr<CSpotLayer> spot = Opened<CSpotLayer>(RectF(350, 250, 100, 100));
    // Read before the drag. The button is placed only during a pass, and none follows the move, so
    // this old place is the one that still gets hit.
    const RectF close = spot->GetCloseButtonRect();
    ASSERT_GT(close.Width, 0.0f);
    ASSERT_EQ(Down(*spot, PointF(100, 100)), S_OK);
    Move(*spot, PointF(600, 100));
    ASSERT_EQ(spot->GetCentre(), CPoint(900, 300));
    // A drag from outside records no hit, so the close button takes the next press.
    EXPECT_EQ(Down(*spot, Middle(close)), S_OK);
    EXPECT_FALSE(spot->IsOpen());
    EXPECT_TRUE(spot->IsAnimated());

    EXPECT_EQ(Up(*spot, Middle(close)), S_OK);
    // The centre lies 100 outside the page and stays there, since an overlay that is closing is
    // not brought back.
    EXPECT_EQ(spot->GetCentre(), CPoint(900, 300));
    EXPECT_EQ(spot->OnDoubleClick(CPoint(1, 1)), S_OK) << "still visible while closing";
}

TEST_F(PresentationLayersTest, LeavingTheApplicationDuringAResizeTurnsItIntoAMove)
{
    boost::shared_ptr<CAnsweringNextLayer> next(new CAnsweringNextLayer());
    boost::shared_ptr<CSpotLayer> spot = Opened<CSpotLayer>(RectF(350, 250, 100, 100), next);
    ASSERT_EQ(Down(*spot, PointF(400, 300)), S_OK);
    ASSERT_EQ(spot->GetHitCode(), 1u);
    // Only losing the activation ends the resize; becoming active leaves the hit code alone.
    EXPECT_EQ(spot->OnAppActive(true), 9);
    EXPECT_EQ(spot->GetHitCode(), 1u);
    EXPECT_EQ(spot->OnAppActive(false), 9) << "goes on down the chain";
    EXPECT_EQ(spot->GetHitCode(), 0u);

    // The press was on the centre, so the grab offset is (0, 0) and the centre follows the pointer
    // exactly, while the size stays at 100 by 100.
    EXPECT_EQ(Move(*spot, PointF(420, 310)), S_OK);
    EXPECT_EQ(spot->GetRegionSize(), CSize(100, 100));
    EXPECT_EQ(spot->GetCentre(), CPoint(420, 310));

    // No release came in between. The code was reset to 0, so this press is not held back the way
    // a press during a resize would be.
    EXPECT_EQ(Down(*spot, PointF(420, 310)), S_OK);
    EXPECT_EQ(spot->GetHitCode(), 1u) << "the next press is tested afresh";
}

// --- Close button --------------------------------------------------------------------------------

TEST_F(PresentationLayersTest, TheCloseButtonIsThereOnlyWhenFullyOpenAndClosesTheOverlay)
{
    boost::shared_ptr<CSpotLayer> spot = Opened<CSpotLayer>(RectF(350, 250, 100, 100));
    const RectF close = spot->GetCloseButtonRect();
    // The button starts 7 to the right of the hole's right edge at 450 and 3 below its top at 250.
    ExpectRect(close, RectF(457, 253, 24, 24));

    // Still opening: no button to hit.
    spot->SetProgress(0.5f);
    // A pass below full progress empties the button's rectangle, so the press at its former place
    // counts as an ordinary one and the overlay stays open.
    Pass(*spot, 0.0);
    ExpectRect(spot->GetCloseButtonRect(), RectF(0, 0, 0, 0));
    Down(*spot, Middle(close));
    Up(*spot, Middle(close));
    EXPECT_TRUE(spot->IsOpen());

    spot->SetProgress(1.0f);
    Pass(*spot, 0.0);
    EXPECT_EQ(Down(*spot, Middle(close)), S_OK);
    EXPECT_FALSE(spot->IsOpen());
    // Closing is animated as well, so the overlay counts itself once; there is no next layer to
    // add to it.
    EXPECT_EQ(spot->GetAnimationCount(), 1);
    Up(*spot, Middle(close));
}

TEST_F(PresentationLayersTest, TheCloseButtonMovesLeftOrToX5NearThePageEdgesAndKeepsItsScreenSize)
{
    struct Case {
        const char* name;
        float zoom;
        RectF reference;
        float top;
        RectF expected;
    };
    // The gap is 5 and the size 24. On the right x is 300 + 5 = 305. Near the edge 790 + 5 + 24
    // passes 800, so it becomes 600 - 5 - 24 = 571. If that is below 0 too, x is 5. At zoom 2 the
    // size is 24 / 2 = 12 page units, which is still 24 pixels.
    const Case cases[] = {
        {"right of the window", 1.0f, RectF(100, 100, 200, 50), 76, RectF(305, 76, 24, 24)},
        {"left near the right edge", 1.0f, RectF(600, 100, 190, 50), 76, RectF(571, 76, 24, 24)},
        {"x 5 when both sides leave the page", 1.0f, RectF(10, 100, 785, 50), 76, RectF(5, 76, 24, 24)},
        {"y 5 above the page", 1.0f, RectF(100, 100, 200, 50), -10, RectF(305, 5, 24, 24)},
        {"24 pixels at zoom 2", 2.0f, RectF(100, 100, 200, 50), 76, RectF(305, 76, 12, 12)},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        host.zoom = c.zoom;
        boost::shared_ptr<CExposedPresentationLayer> layer = Make<CExposedPresentationLayer>();
        // The empty context lets the rectangle be worked out without drawing.
        layer->PlaceCloseButton(CPageLayer::Context(), c.reference, c.top);
        ExpectRect(layer->GetCloseButtonRect(), c.expected);
    }
}

TEST_F(PresentationLayersTest, TheCloseButtonIsTheHostsPictureOrADrawnCross)
{
    host.zoom = 2.0f;
    boost::shared_ptr<CExposedPresentationLayer> layer = Make<CExposedPresentationLayer>();
    boost::shared_ptr<COverlayRecordingContext> drawn = Recorder();
    layer->PlaceCloseButton(drawn, RectF(100, 100, 200, 50), 76);
    // With no picture from the host the button is drawn as a filled disc with two crossing lines,
    // the disc first so that the lines stay visible.
    ASSERT_EQ(drawn->calls.size(), 3u);
    EXPECT_EQ(drawn->calls[0].kind, "fill ellipse");
    ExpectRect(drawn->calls[0].rect, RectF(305, 76, 12, 12));
    for (int i : {1, 2}) {
        EXPECT_EQ(drawn->calls[size_t(i)].kind, "line");
        EXPECT_EQ(drawn->calls[size_t(i)].colour, 0xFF000000u);
        EXPECT_FLOAT_EQ(drawn->calls[size_t(i)].width, 1.0f);
    }
    // The cross is set in by 2 from the disc's left edge at 305.
    EXPECT_FLOAT_EQ(drawn->calls[1].a.X, 307.0f);

    host.closeImage = SolidImage(24, 24, 0xFFFF00FFu);
    boost::shared_ptr<COverlayRecordingContext> pictured = Recorder();
    layer->PlaceCloseButton(pictured, RectF(100, 100, 200, 50), 76);
    // A single call shows that the picture replaces the disc and the cross instead of being
    // painted over them.
    ASSERT_EQ(pictured->calls.size(), 1u);
    EXPECT_EQ(pictured->images[0], host.closeImage);
}

// --- Page questions ------------------------------------------------------------------------------

TEST_F(PresentationLayersTest, AVisibleOverlayAnswersThePagesQuestionsItselfAndAClosedOneAsksTheNext)
{
    boost::shared_ptr<CAnsweringNextLayer> next(new CAnsweringNextLayer());
    boost::shared_ptr<CZoomLayer> zoom = Make<CZoomLayer>(next);
    // A pointer of -1 names no pointer, so the layer puts in the host's most recent one, 5, before
    // it asks the next layer.
    EXPECT_TRUE(zoom->WantDragStart(CPoint(1, 1), -1));
    EXPECT_EQ(next->pointers, std::vector<POINTER_ID>{5}) << "the most recent pointer";
    EXPECT_EQ(zoom->OnDoubleClick(CPoint(1, 1)), 7);
    EXPECT_EQ(zoom->GetAnimationCount(), 2);
    EXPECT_EQ(zoom->GetVisibleCount(), 3);
    CRecordingPlatformServices services;
    // The empty deleter keeps the shared pointer from deleting an object on the stack; services
    // must outlive it.
    boost::shared_ptr<IPlatformServices> shared(&services, [](IPlatformServices*) {});
    EXPECT_EQ(zoom->SetCursor(1, shared, CPoint(1, 1)), 8);
    EXPECT_TRUE(services.cursors.empty());

    // Enable alone makes the overlay visible; the progress is still 0 here.
    zoom->Enable(RectF(300, 300, 100, 50));
    EXPECT_FALSE(zoom->WantDragStart(CPoint(1, 1), 3));
    // Still one entry: the refusal comes from the overlay itself, without asking further down.
    EXPECT_EQ(next->pointers.size(), 1u);
    EXPECT_EQ(zoom->OnDoubleClick(CPoint(1, 1)), S_OK);
    EXPECT_EQ(next->doubleClicks, 1);
    // A visible overlay adds 1 to the next layer's answer: 2 + 1 animated here, and 3 + 1 visible
    // below.
    EXPECT_EQ(zoom->GetAnimationCount(), 3);
    EXPECT_EQ(zoom->GetVisibleCount(), 4);
    EXPECT_EQ(Make<CSpotLayer>()->OnDoubleClick(CPoint(1, 1)), E_NOTIMPL) << "the end of the chain";
}

TEST_F(PresentationLayersTest, TheCursorFollowsWhatThePointHits)
{
    boost::shared_ptr<CSpotLayer> spot = Opened<CSpotLayer>(RectF(350, 250, 100, 100));
    CRecordingPlatformServices services;
    boost::shared_ptr<IPlatformServices> shared(&services, [](IPlatformServices*) {});
    const PointF close = Middle(spot->GetCloseButtonRect());
    // In turn the points hit the middle (1), the rim (2), nothing (0) and the close button (3).
    // Rim and outside share a cursor because a drag from either moves the overlay.
    const tagPOINT points[] = {CPoint(400, 300), CPoint(450, 300), CPoint(10, 10),
                               CPoint(int(close.X), int(close.Y))};
    for (const tagPOINT& point : points)
        EXPECT_EQ(spot->SetCursor(1, shared, point), S_OK);
    EXPECT_EQ(services.cursors, (std::vector<PFCURSOR>{18, 4, 4, 0}));
}

// --- Animation -----------------------------------------------------------------------------------

TEST_F(PresentationLayersTest, OverlaysOpenAndCloseAtTheirOwnRates)
{
    struct Case {
        const char* name;
        bool spot;
        std::vector<float> opening;
        std::vector<bool> animated;
        std::vector<float> closing;
        size_t redrawsOnClosing;
    };
    // Progress grows by the pass's time at rate 1 for the magnifier and 1.5 for the spotlight: 0.5
    // * 1.5 = 0.75. Opening ends when the sum goes past 1, so 0.5 + 0.5 = 1 is still animated for
    // one more pass, while 0.75 + 0.75 is cut to 1 and stops at once.
    const Case cases[] = {
        {"magnifier", false, {0.5f, 1.0f, 1.0f}, {true, true, false}, {0.5f, 0.0f}, 1},
        {"spotlight", true, {0.75f, 1.0f, 1.0f}, {true, false, false}, {0.25f, 0.0f}, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        boost::shared_ptr<CPresentationLayer> layer;
        if (c.spot)
            layer = Make<CSpotLayer>();
        else
            layer = Make<CZoomLayer>();
        layer->Enable(RectF(350, 250, 100, 100));
        std::vector<float> opening;
        for (int i = 0; i < 3; ++i) {
            Pass(*layer, 0.5);
            opening.push_back(layer->GetProgress());
            EXPECT_EQ(layer->IsAnimated(), c.animated[size_t(i)]) << i;
        }
        // Exact comparison works because 0.25, 0.5 and 0.75 have exact binary values.
        EXPECT_EQ(opening, c.opening);

        // The button can be hit here because the last opening pass ran at full progress and placed
        // it.
        ASSERT_EQ(Down(*layer, Middle(layer->GetCloseButtonRect())), S_OK);
        Up(*layer, PointF(0, 0));
        redraws.clear();
        std::vector<float> closing;
        for (size_t i = 0; i < c.closing.size(); ++i) {
            Pass(*layer, 0.5);
            closing.push_back(layer->GetProgress());
        }
        EXPECT_EQ(closing, c.closing);
        EXPECT_FALSE(layer->IsVisible());
        EXPECT_FALSE(layer->IsAnimated());
        EXPECT_EQ(redraws.size(), c.redrawsOnClosing);
        // Once the progress is back at 0 the overlay is closed, and a release goes on down the
        // chain again.
        EXPECT_EQ(Up(*layer, PointF(0, 0)), E_NOTIMPL);
    }
}

// --- Magnifier -----------------------------------------------------------------------------------

TEST_F(PresentationLayersTest, TheMagnifiersHitTestHasAnInnerPartARimAndABand)
{
    boost::shared_ptr<CZoomLayer> zoom = Opened<CZoomLayer>(RectF(350, 275, 100, 50));
    ExpectRect(zoom->GetZoomRect(), RectF(144, 172, 512, 256));
    const PointF close = Middle(zoom->GetCloseButtonRect());
    struct Case {
        tagPOINT point;
        uint32_t hit;
    };
    // The window spans 144 to 656 and 172 to 428. The inner part is set in by an eighth, 64 and
    // 32, and includes its left and top edges but not the right and bottom ones: 208 hits 1, 592
    // hits 2. The band outside is 15 wide with the same rule, so 129 and 670 hit while 128 and 671
    // do not.
    const Case cases[] = {
        {CPoint(400, 300), 1}, {CPoint(208, 300), 1}, {CPoint(592, 300), 2}, {CPoint(400, 204), 1},
        {CPoint(400, 396), 2}, {CPoint(129, 300), 2}, {CPoint(128, 300), 0}, {CPoint(670, 300), 2},
        {CPoint(671, 300), 0}, {CPoint(int(close.X), int(close.Y)), 3},
    };
    for (const Case& c : cases)
        EXPECT_EQ(zoom->PointHitPresentation(c.point), c.hit) << c.point.x << "," << c.point.y;
}

TEST_F(PresentationLayersTest, DraggingInsideTheMagnifierChangesTheMagnificationInTheRegionsProportions)
{
    struct Case {
        PointF by;
        CSize target;
    };
    // The axis with the longer move leads and the other follows at 2 to 1: 256 + 40 = 296 gives a
    // width of 592. A shrink stops at the region's own size, 100 by 50.
    const Case cases[] = {
        {PointF(40, 10), CSize(552, 276)},
        {PointF(10, 40), CSize(592, 296)},
        {PointF(-30, -5), CSize(482, 241)},
        {PointF(-1000, 0), CSize(100, 50)},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.by.X << "," << c.by.Y);
        boost::shared_ptr<CZoomLayer> zoom = Opened<CZoomLayer>(RectF(350, 275, 100, 50));
        ASSERT_EQ(Down(*zoom, PointF(400, 300)), S_OK);
        ASSERT_EQ(zoom->GetHitCode(), 1u);
        EXPECT_EQ(Move(*zoom, PointF(400 + c.by.X, 300 + c.by.Y)), S_OK);
        // Read before GetZoomRect, because asking for the window can raise the target to twice the
        // region.
        EXPECT_EQ(zoom->GetTargetSize(), c.target);
        EXPECT_EQ(zoom->GetCentre(), CPoint(400, 300));
        ASSERT_EQ(redraws.size(), 1u);
        EXPECT_TRUE(SameRect(redraws[0], kEverything));
        // The window never shows less than twice the region.
        EXPECT_GE(zoom->GetZoomRect().Width, 200.0f);
        EXPECT_GE(zoom->GetZoomRect().Height, 100.0f);
    }
}

TEST_F(PresentationLayersTest, AMagnifierOverARegionTooSmallToSeeStillDrags)
{
    // 100 * 0.001 is 0.1 pixel, which would round to 0. The size is held at 1, so there is still a
    // proportion for the drag to keep.
    host.zoom = 0.001f;
    boost::shared_ptr<CZoomLayer> zoom = Make<CZoomLayer>();
    zoom->Enable(RectF(100, 100, 100, 100));
    zoom->SetProgress(1.0f);
    EXPECT_EQ(zoom->GetRegionSize(), CSize(1, 1));
    ASSERT_EQ(Down(*zoom, PointF(150, 150)), S_OK);
    ASSERT_EQ(zoom->GetHitCode(), 1u);
    EXPECT_EQ(Move(*zoom, PointF(150, 170)), S_OK);
    // The window is at least twice the region, so the target starts at 2 and the move of 20 makes
    // it 22.
    EXPECT_EQ(zoom->GetTargetSize(), CSize(22, 22));
}

TEST_F(PresentationLayersTest, TheMagnifierSamplesThePageImageAtTheRegion)
{
    host.zoom = 1.0f;
    // The visible part starts at (10, 20), so the sample must be taken at the region's position
    // less that offset.
    document->uiState->SetVisiblePartOfDocument(CRect(10, 20, 810, 620));
    store.Clear(Color(0xFFFFFFFFu));
    SDSolidBrush green(Color(0xFF00FF00u));
    // The region (100, 50, 40, 20) of the page lies at (90, 30) in the window.
    store.GetGraphics()->FillRectangle(&green, RectF(90, 30, 40, 20));
    boost::shared_ptr<CZoomLayer> zoom = Make<CZoomLayer>();
    // Zoom 1 and progress 0 keep the sample at 40 by 20 pixels and the window the same size as the
    // region.
    zoom->Enable(RectF(100, 50, 40, 20));
    boost::shared_ptr<COverlayRecordingContext> overlay = Recorder();
    Pass(*zoom, 0.0, overlay);

    const boost::shared_ptr<SDBitmap>& sample = zoom->GetSample();
    ASSERT_TRUE(sample);
    EXPECT_EQ(sample->GetWidth(), 40u);
    EXPECT_EQ(sample->GetHeight(), 20u);
    // The green patch is exactly as large as the region, so a shift of one pixel in any direction
    // would turn at least one corner white.
    for (const CPoint& pixel : {CPoint(0, 0), CPoint(39, 0), CPoint(0, 19), CPoint(39, 19), CPoint(20, 10)}) {
        Color colour;
        sample->GetPixel(pixel.x, pixel.y, &colour);
        EXPECT_EQ(colour.GetValue(), 0xFF00FF00u) << pixel.x << "," << pixel.y;
    }
    const std::vector<COverlayDrawCall> drawn = overlay->Of("image part");
    ASSERT_EQ(drawn.size(), 1u);
    EXPECT_EQ(overlay->images[0], sample);
    ExpectRect(drawn[0].rect, zoom->GetZoomRect());
}

TEST_F(PresentationLayersTest, TheMagnifiersFrameShadowAndLinesFadeWithTheProgress)
{
    struct Case {
        float progress;
        uint32_t frameAlpha;
        std::vector<uint32_t> shadowAlphas;
        uint32_t lineAlpha;
        bool closeButton;
    };
    // Alphas are scaled by the progress and cut to whole numbers: 255 * 0.5 = 127.5 gives 127, and
    // 50 gives 25. The close button appears only at full progress.
    const Case cases[] = {
        {1.0f, 0xFF, {0, 40, 80, 120, 160}, 50, true},
        {0.5f, 127, {0, 20, 40, 60, 80}, 25, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.progress);
        boost::shared_ptr<CZoomLayer> zoom = Make<CZoomLayer>();
        zoom->Enable(RectF(350, 275, 100, 50));
        zoom->SetProgress(c.progress);
        boost::shared_ptr<COverlayRecordingContext> overlay = Recorder();
        Pass(*zoom, 0.0, overlay);

        RectF window = zoom->GetZoomRect();
        // The frame sits 1 up and left of the window. From here on window means this shifted
        // rectangle, which the shadow, the connecting lines and the button are measured from.
        window.X -= 1;
        window.Y -= 1;
        const std::vector<COverlayDrawCall> rects = overlay->Of("rect");
        ASSERT_EQ(rects.size(), 2u);
        EXPECT_EQ(rects[0].colour, (c.frameAlpha << 24) | 0x112233u);
        EXPECT_FLOAT_EQ(rects[0].width, 2.0f);
        ExpectRect(rects[0].rect, window);
        EXPECT_EQ(rects[1].colour, (c.lineAlpha << 24) | 0x646464u);
        ExpectRect(rects[1].rect, zoom->GetSampleRect());

        const std::vector<COverlayDrawCall> lines = overlay->Of("line");
        const size_t crossLines = c.closeButton ? 2 : 0;
        // Five shadow steps of two lines each come first, then four lines from the sampled region
        // to the window, then the cross of the button if there is one. The indexes below rely on
        // this order.
        ASSERT_EQ(lines.size(), 10u + 4u + crossLines);
        for (size_t i = 0; i < 5; ++i) {
            // The shadow is drawn from the outside in: step 0 lies 5 away with alpha 0, step 4
            // lies 1 away and is the darkest.
            const float k = float(5 - i);
            EXPECT_EQ(lines[2 * i].colour, c.shadowAlphas[i] << 24) << i;
            EXPECT_EQ(lines[2 * i + 1].colour, c.shadowAlphas[i] << 24) << i;
            EXPECT_FLOAT_EQ(lines[2 * i].a.X, window.X + k);
            EXPECT_FLOAT_EQ(lines[2 * i].a.Y, window.Y + window.Height + k);
            EXPECT_FLOAT_EQ(lines[2 * i + 1].b.Y, window.Y + k);
        }
        const RectF sampled = zoom->GetSampleRect();
        EXPECT_EQ(lines[10].colour, (c.lineAlpha << 24) | 0x646464u);
        // The second connecting line joins the top right corner of the sampled region with the top
        // right corner of the frame.
        EXPECT_FLOAT_EQ(lines[11].a.X, sampled.X + sampled.Width);
        EXPECT_FLOAT_EQ(lines[11].b.X, window.X + window.Width);
        EXPECT_FLOAT_EQ(lines[11].b.Y, window.Y);
        if (c.closeButton)
            ExpectRect(zoom->GetCloseButtonRect(), RectF(window.X + window.Width + 5, window.Y - 24, 24, 24));
        else
            ExpectRect(zoom->GetCloseButtonRect(), RectF(0, 0, 0, 0));
    }
}

// --- Spotlight -----------------------------------------------------------------------------------

TEST_F(PresentationLayersTest, TheSpotlightsHoleGrowsWithTheProgress)
{
    boost::shared_ptr<CSpotLayer> spot = Make<CSpotLayer>();
    spot->Enable(RectF(350, 270, 100, 60));
    spot->SetProgress(1.0f);
    ExpectRect(spot->GetSpotRect(), RectF(350, 270, 100, 60));
    // The hole shrinks around its centre (400, 300): half of 100 by 60 is 50 by 30, starting at
    // (375, 285).
    spot->SetProgress(0.5f);
    ExpectRect(spot->GetSpotRect(), RectF(375, 285, 50, 30));
}

TEST_F(PresentationLayersTest, TheSpotlightsMiddleResizesAndItsRimMoves)
{
    boost::shared_ptr<CSpotLayer> spot = Opened<CSpotLayer>(RectF(350, 250, 100, 100));
    const PointF close = Middle(spot->GetCloseButtonRect());
    // The hole grown by 15 has semi-axes of 65: the middle lies within
    // about 0.32 of them.
    struct Case {
        tagPOINT point;
        uint32_t hit;
    };
    // 0.32 * 65 is about 20.8, so 20 from the centre is still the middle and 21 is the rim. The
    // outer edge itself counts: 65 away hits, 66 does not. The close button lies outside the
    // ellipse and has its own test.
    const Case cases[] = {
        {CPoint(400, 300), 1}, {CPoint(420, 300), 1}, {CPoint(421, 300), 2}, {CPoint(450, 300), 2},
        {CPoint(465, 300), 2}, {CPoint(466, 300), 0}, {CPoint(400, 234), 0}, {CPoint(int(close.X), int(close.Y)), 3},
    };
    for (const Case& c : cases)
        EXPECT_EQ(spot->PointHitPresentation(c.point), c.hit) << c.point.x << "," << c.point.y;
}

TEST_F(PresentationLayersTest, ResizingTheHoleKeepsItsProportionsAndAtLeastTenPixels)
{
    struct Case {
        const char* name;
        RectF region;
        PointF by;
        CSize size;
    };
    // In \"down\" the height becomes 60 + 30 = 90, 1.5 times as much, so the width becomes 150. A
    // width of exactly 0 leaves the size as it was, while going below it gives the smallest size,
    // 10 by 10. A region of 4 is first raised to 10, and the move of 1 then gives 11.
    const Case cases[] = {
        {"right", RectF(350, 270, 100, 60), PointF(20, 5), CSize(120, 70)},
        {"down", RectF(350, 270, 100, 60), PointF(5, 30), CSize(150, 90)},
        {"left to a width of exactly 0", RectF(350, 270, 100, 60), PointF(-100, 0), CSize(100, 60)},
        {"left beyond 0", RectF(350, 270, 100, 60), PointF(-150, 0), CSize(10, 10)},
        {"up", RectF(350, 270, 100, 60), PointF(0, -55), CSize(10, 10)},
        {"from below 10", RectF(398, 298, 4, 4), PointF(0, 1), CSize(11, 11)},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        boost::shared_ptr<CSpotLayer> spot = Opened<CSpotLayer>(c.region);
        const CPoint centre = spot->GetCentre();
        ASSERT_EQ(Down(*spot, PointF(float(centre.x), float(centre.y))), S_OK);
        ASSERT_EQ(spot->GetHitCode(), 1u);
        EXPECT_EQ(Move(*spot, PointF(centre.x + c.by.X, centre.y + c.by.Y)), S_OK);
        EXPECT_EQ(spot->GetRegionSize(), c.size);
        // The size changes around the centre, so the hole stays where it is during a resize.
        EXPECT_EQ(spot->GetCentre(), centre);
        EXPECT_EQ(redraws.size(), 1u);
    }
}

TEST_F(PresentationLayersTest, TheSpotlightDarkensAllButTheHoleAndRingsIt)
{
    boost::shared_ptr<CSpotLayer> spot = Make<CSpotLayer>();
    spot->Enable(RectF(300, 200, 200, 100));
    spot->SetProgress(1.0f);
    boost::shared_ptr<COverlayRecordingContext> overlay = Recorder();
    Pass(*spot, 0.0, overlay);

    const std::vector<COverlayDrawCall> fills = overlay->Of("fill");
    ASSERT_EQ(fills.size(), 1u);
    // The cover's alpha is 0xC8, 200 of 255, at full progress, and its rectangle is the whole
    // visible part.
    EXPECT_EQ(fills[0].colour, 0xC8000000u);
    ExpectRect(fills[0].rect, RectF(0, 0, 800, 600));
    const std::vector<COverlayDrawCall> ellipses = overlay->Of("ellipse");
    // Three rings: the coloured one on the hole's edge and two more, 2 inside and 2 outside it.
    // Their order in the list is the order of drawing.
    ASSERT_EQ(ellipses.size(), 3u);
    EXPECT_EQ(ellipses[0].colour, 0xE1112233u) << "the tool's colour";
    EXPECT_FLOAT_EQ(ellipses[0].width, 4.0f);
    ExpectRect(ellipses[0].rect, RectF(300, 200, 200, 100));
    EXPECT_EQ(ellipses[1].colour, 0xE1000000u);
    ExpectRect(ellipses[1].rect, RectF(302, 202, 196, 96));
    ExpectRect(ellipses[2].rect, RectF(298, 198, 204, 104));
    ExpectRect(spot->GetCloseButtonRect(), RectF(507, 203, 24, 24));

    // The image starts white, so a white centre shows that neither the cover nor a ring touched
    // it.
    EXPECT_EQ(QColor(image.pixel(400, 250)).rgb() & 0xFFFFFFu, 0xFFFFFFu) << "the hole stays clear";
    // White under black with alpha 200 leaves 255 - 200 = 55, below the limit of 80.
    EXPECT_LT(qRed(image.pixel(20, 20)), 80) << "the cover darkens the rest";
    EXPECT_EQ(overlay->GetSmoothingMode(), SDSmoothingModeAntiAlias) << "left as the cover set it";
}

TEST_F(PresentationLayersTest, AHoleOfAtMostFourUnitsDrawsNothing)
{
    boost::shared_ptr<CSpotLayer> spot = Make<CSpotLayer>();
    spot->Enable(RectF(350, 270, 100, 60));
    // 4 percent of 100 by 60 is 4 by 2.4. A width of exactly 4 still draws nothing, and the
    // context's smoothing mode is not touched either.
    spot->SetProgress(0.04f);
    boost::shared_ptr<COverlayRecordingContext> overlay = Recorder();
    const eSDSmoothingMode before = overlay->GetSmoothingMode();
    Pass(*spot, 0.0, overlay);
    EXPECT_TRUE(overlay->calls.empty());
    EXPECT_EQ(overlay->GetSmoothingMode(), before);

    spot->SetProgress(0.5f);
    Pass(*spot, 0.0, overlay);
    const std::vector<COverlayDrawCall> fills = overlay->Of("fill");
    ASSERT_EQ(fills.size(), 1u);
    // At half progress the cover's alpha is 200 / 2 = 100, or 0x64, and the ring's is 225 / 2 cut
    // to 112, or 0x70.
    EXPECT_EQ(fills[0].colour, 0x64000000u);
    EXPECT_EQ(overlay->Of("ellipse")[0].colour, 0x70112233u);
}

// --- In the page's chain ---------------------------------------------------------------------------

TEST_F(PresentationLayersTest, ThePageSeesAnOpenOverlayAnimateAndThenStayVisible)
{
    CInitialisedPage fixture;
    fixture.Initialize();
    boost::shared_ptr<CZoomLayer> zoom;
    // Walks the page's own chain from the top and stops at the first magnifier, so the layer under
    // test is the one the page itself asks.
    for (boost::shared_ptr<CPageLayer> layer = fixture.page->GetTopPageLayer(); layer && !zoom;
         layer = layer->GetNextLayer())
        zoom = boost::dynamic_pointer_cast<CZoomLayer>(layer);
    ASSERT_TRUE(zoom);
    EXPECT_FALSE(fixture.page->IsOverlayVisible());

    zoom->Enable(RectF(100, 100, 100, 50));
    EXPECT_TRUE(fixture.page->IsOverlayVisible());
    EXPECT_TRUE(fixture.page->IsOverlayAnimated());
    QImage overlayImage(800, 600, QImage::Format_ARGB32_Premultiplied);
    boost::shared_ptr<SDGraphicsContext> page(new SDGraphicsContext(&image));
    boost::shared_ptr<SDGraphicsContext> overlay(new SDGraphicsContext(&overlayImage));
    // The passes add 0.6 each. The second sum, 1.2, goes past 1 and is cut to it, so the animation
    // ends without a further pass while the overlay stays visible.
    fixture.page->DrawOverlay(store, page, overlay, 0.6);
    fixture.page->DrawOverlay(store, page, overlay, 0.6);
    EXPECT_FLOAT_EQ(zoom->GetProgress(), 1.0f);
    EXPECT_FALSE(fixture.page->IsOverlayAnimated());
    EXPECT_TRUE(fixture.page->IsOverlayVisible());
}
