// The screen-shade layer on a real page model, controller and undo manager:
// what points hit, edge drags and their limits, closing, maximising and the
// answers that keep other layers off the curtain.
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "IPlatformServices.h"
#include "ScreenCurtainLayer.h"
#include "SDBrush.h"
#include "SDGraphicsContext.h"
#include "SelectionLayersTestSupport.h"

namespace {

typedef WhiteboardPage::Contact Contact;

const int kHeight = 600;  // the page model's height
const int kMinimum = 22;  // the close button's 16 units and 6
const tagUNDOREDOTYPE kMove = tagUNDOREDOTYPE(58);
const tagUNDOREDOTYPE kClose = tagUNDOREDOTYPE(60);
const tagUNDOREDOTYPE kMaximize = tagUNDOREDOTYPE(89);

// Answers what the layers below would and records what reaches them.
class CBelowCurtain : public CPageLayer
{
public:
    CBelowCurtain() : CPageLayer(L"below", nullptr, NULL_PAGE_LAYER) {}
    // The answers 7, 8 and 9 differ from the curtain's own S_OK, E_FAIL and E_NOTIMPL, so a test
    // seeing one knows that the call was passed down.
    HRESULT OnDoubleClick(tagPOINT) override { return 7; }
    HRESULT OnRButtonDown(POINTER_ID, unsigned, PointF) override { return 8; }
    bool WantGesture(WhiteboardPage::Contact, POINTER_ID) override { return true; }
    bool WantDragStart(tagPOINT, POINTER_ID) override { return true; }
    HRESULT SetCursor(POINTER_ID, const boost::shared_ptr<IPlatformServices>&, tagPOINT) override { return 9; }
    void RefreshBackingStore(const Context&, const tagRECT&) override { ++paints; }
    int paints = 0;
};

// Keeps the fills and ellipses drawn.
class CCurtainContext : public SDGraphicsContext
{
public:
    // A missing brush, or one without a raw brush, is recorded as colour 0 instead of being
    // dereferenced, so the number of fills stays right.
    HRESULT FillRectangle(SDBrush const* brush, RectF const& rect) override
    {
        fills.push_back({brush && brush->GetRawBrush() ? brush->GetRawBrush()->color().rgba() : 0u, rect});
        return S_OK;
    }
    HRESULT FillEllipse(SDBrush const*, RectF const& rect) override
    {
        ellipses.push_back(rect);
        return S_OK;
    }
    struct Fill {
        uint32_t colour;
        RectF rect;
    };
    std::vector<Fill> fills;
    std::vector<RectF> ellipses;
};

class ScreenCurtainLayerTest : public SelectionLayersFixture
{
protected:
    void SetUp() override
    {
        SelectionLayersFixture::SetUp();
        // The lower layer comes from its member initialiser and exists before this runs. The base
        // set-up must come first, as it prepares the tools handed over here.
        layer.reset(new CScreenCurtainLayer(tools, nullptr, &host, below));
    }
    void Curtain(CRect rect, ULONG edges) { EXPECT_TRUE(model->SetScreenCurtain(rect, edges)); }
    ULONG Edges(CRect* rect = nullptr)
    {
        CRect r;
        const ULONG edges = model->GetScreenCurtain(r);
        if (rect)
            *rect = r;
        return edges;
    }
    CRect Rect()
    {
        CRect r;
        Edges(&r);
        return r;
    }
    // Sends one contact to the handler for its state; any state other than down or move goes out
    // as a release. Tests keep to the order down, move, up, because the layer remembers a press
    // per pointer.
    HRESULT Send(float x, float y, WhiteboardPage::ContactState state, POINTER_ID pointer = kPen)
    {
        const Contact contact = At(x, y, pointer, state);
        switch (state) {
        case WhiteboardPage::ContactDown:
            return layer->OnSingleContactDown(nullptr, contact);
        case WhiteboardPage::ContactMove:
            return layer->OnSingleContactMove(nullptr, contact);
        default:
            return layer->OnSingleContactUp(nullptr, contact);
        }
    }
    static tagPOINT P(int x, int y) { return tagPOINT{x, y}; }
    // Gives rectangles a form that EXPECT_EQ can compare and print, with the six decimals of
    // std::to_string.
    static std::string Str(RectF r)
    {
        return std::to_string(r.X) + "," + std::to_string(r.Y) + " " + std::to_string(r.Width) + "x" +
               std::to_string(r.Height);
    }

    boost::shared_ptr<CBelowCurtain> below{new CBelowCurtain()};
    boost::shared_ptr<CScreenCurtainLayer> layer;
};

TEST_F(ScreenCurtainLayerTest, PointsHitHandlesCloseButtonBodyOrNothing)
{
    struct Case {
        CRect rect;
        ULONG edges;
        tagPOINT point;
        uint32_t hit;
    };
    const CRect page(0, 0, 800, kHeight);
    // The hits are 1 top, 2 bottom, 3 left, 4 right handle, 5 body and 6 close button. The edge
    // bits name handles in another order: 1 shows the bottom handle, 2 the top, 4 the right and 8
    // the left. So 14, which is 15 without bit 1, has no bottom handle and a press there hits the
    // body, while 8 alone makes the whole curtain the left handle.
    const std::vector<Case> cases = {
        {page, 15, P(400, 30), 1},          // top handle, 30 units inside the top edge
        {page, 15, P(400, kHeight - 30), 2}, // bottom handle
        {page, 15, P(30, 300), 3},           // left handle
        {page, 15, P(770, 300), 4},          // right handle
        {page, 15, P(200, 200), 5},          // body
        {page, 15, P(790, 10), 6},           // close button, 3 units inside the corner
        {page, 15, P(798, 1), 5},            // the corner itself is body
        {page, 14, P(400, kHeight - 30), 5}, // a hidden handle is body
        // A single edge: the whole curtain is its handle.
        {CRect(100, 0, 800, kHeight), 8, P(600, 500), 3},
        {CRect(0, 0, 800, 400), 1, P(10, 10), 2},
        {CRect(0, 0, 800, 300), 15, P(100, 300), 0}, // bottom edge excluded
        {CRect(100, 0, 800, 600), 7, P(99, 300), 0},  // left of the curtain
        {page, 0, P(400, 300), 0},                    // no curtain
    };
    for (const Case& c : cases) {
        Curtain(c.rect, c.edges);
        EXPECT_EQ(layer->PointHitShade(c.point), c.hit) << c.point.x << "," << c.point.y << " edges " << c.edges;
    }
}

TEST_F(ScreenCurtainLayerTest, DraggingTheTopHandleUncoversTheTopAndRecordsOneStep)
{
    Curtain(CRect(0, 0, 800, kHeight), 15);
    const unsigned before = Undo()->GetUndoCount();
    // The press is 30 units below the top edge, and that distance is kept: a move to 80 puts the
    // edge at 50, one to 130 at 100. The undo step is made at the release, so a long drag can be
    // undone at once.
    EXPECT_EQ(Send(400, 30, WhiteboardPage::ContactDown), S_OK);
    repaints.clear();
    EXPECT_EQ(Send(400, 80, WhiteboardPage::ContactMove), S_OK);
    EXPECT_EQ(Rect().top, 50);
    EXPECT_EQ(Edges(), 14u) << "the bottom handle goes while the top edge is away";
    EXPECT_FALSE(repaints.empty());
    EXPECT_EQ(Send(400, 130, WhiteboardPage::ContactMove), S_OK);
    EXPECT_EQ(Undo()->GetUndoCount(), before) << "drag steps are not undo steps";

    EXPECT_EQ(Send(400, 130, WhiteboardPage::ContactUp), S_OK);
    EXPECT_EQ(Rect(), CRect(0, 100, 800, kHeight));
    EXPECT_EQ(Edges(), 14u);
    EXPECT_EQ(Undo()->GetUndoCount(), before + 1);
    EXPECT_EQ(Undo()->GetUndoType(), kMove);
    EXPECT_EQ(layer->GetPointerHit(kPen), -1);

    // Back to the page top: the bottom handle returns.
    EXPECT_EQ(Send(400, 130, WhiteboardPage::ContactDown), S_OK);
    // The handle was gripped at 130 with the edge at 100, so a move to 0 asks for -30. The edge
    // stops at 0, and being back on the page border it sets bit 1 again.
    EXPECT_EQ(Send(400, 0, WhiteboardPage::ContactMove), S_OK);
    EXPECT_EQ(Send(400, -20, WhiteboardPage::ContactUp), S_OK);
    EXPECT_EQ(Rect().top, 0);
    EXPECT_EQ(Edges(), 15u);
}

TEST_F(ScreenCurtainLayerTest, TheReleaseMovesTheEdgeTheLastStep)
{
    Curtain(CRect(0, 0, 800, kHeight), 15);
    Send(30, 300, WhiteboardPage::ContactDown);
    Send(130, 300, WhiteboardPage::ContactMove);
    // No move to 150 precedes this, so the release itself must carry the edge: 150 less the 30
    // units between pointer and edge gives 120.
    Send(150, 300, WhiteboardPage::ContactUp);
    EXPECT_EQ(Rect().left, 120) << "the edge keeps its distance to the pointer";
    EXPECT_EQ(Edges(), 11u);
}

TEST_F(ScreenCurtainLayerTest, ABodyPressPicksItsEdgeFromTheMotionAfterTenUnits)
{
    struct Case {
        ULONG edges;
        int dx, dy;
        int edge;        // the pointer's entry after the step
        ULONG edgesAfter;
    };
    // A body press has no edge until the motion passes the threshold: 12 units do, 9 do not, even
    // along both axes. The direction then picks the edge, unless the handle it calls for is
    // hidden. With 13, bit 2 and so the top handle is missing, and a downward drag takes the
    // bottom edge; that is already on the border, so it stays there and the bits return to 15.
    const std::vector<Case> cases = {
        {15, 0, 12, 1, 14},  // down: the top edge comes down
        {15, 0, -12, 2, 13}, // up: the bottom edge goes up
        {15, 12, 0, 3, 11},  // right: the left edge
        {15, -12, 0, 4, 7},  // left: the right edge
        // No top handle: the bottom edge whatever the direction; pushed
        // against the page border, it brings the top handle back.
        {13, 0, 12, 2, 15},
        {14, 0, -12, 1, 15}, // no bottom handle: the top edge
        {7, -12, 0, 4, 7},   // no left handle: the right edge
        {11, 12, 0, 3, 11},  // no right handle: the left edge
        {15, 9, 9, 5, 15},   // 9 units: not a drag yet
        {15, -9, 3, 5, 15},
    };
    for (const Case& c : cases) {
        Curtain(CRect(0, 0, 800, kHeight), c.edges);
        ASSERT_EQ(Send(400, 300, WhiteboardPage::ContactDown), S_OK);
        ASSERT_EQ(layer->GetPointerHit(kPen), 5);
        EXPECT_EQ(Send(400.0f + c.dx, 300.0f + c.dy, WhiteboardPage::ContactMove), S_OK);
        EXPECT_EQ(layer->GetPointerHit(kPen), c.edge) << c.dx << "," << c.dy << " edges " << c.edges;
        EXPECT_EQ(layer->GetEdgeSet(), c.edgesAfter) << c.dx << "," << c.dy << " edges " << c.edges;
        // Ends the press, so the next row starts with a pointer that holds nothing.
        Send(400.0f + c.dx, 300.0f + c.dy, WhiteboardPage::ContactUp);
    }
}

TEST_F(ScreenCurtainLayerTest, ABodyPressThatNeverBecomesADragRecordsNothing)
{
    Curtain(CRect(0, 0, 800, kHeight), 15);
    const unsigned before = Undo()->GetUndoCount();
    Send(400, 300, WhiteboardPage::ContactDown);
    // The move is answered S_OK although nothing changes, which keeps the layers below from acting
    // on a press that the curtain holds.
    EXPECT_EQ(Send(409, 300, WhiteboardPage::ContactMove), S_OK) << "held moves are taken";
    EXPECT_EQ(Send(409, 300, WhiteboardPage::ContactUp), S_OK);
    EXPECT_EQ(Rect(), CRect(0, 0, 800, kHeight));
    EXPECT_EQ(Edges(), 15u);
    EXPECT_EQ(Undo()->GetUndoCount(), before);
}

TEST_F(ScreenCurtainLayerTest, TheCurtainKeepsTheCloseButtonsWidthPlusSixUnits)
{
    struct Case {
        tagPOINT press;
        int dx, dy;
        CRect expected;
    };
    // Each drag overshoots by far, and the edge stops 22 units short of the opposite one. For the
    // top edge that is 600 - 22 = 578, so the curtain stays large enough to show its close button.
    const std::vector<Case> cases = {
        {P(400, 30), 0, 5000, CRect(0, kHeight - kMinimum, 800, kHeight)},
        {P(400, kHeight - 30), 0, -5000, CRect(0, 0, 800, kMinimum)},
        {P(30, 300), 5000, 0, CRect(800 - kMinimum, 0, 800, kHeight)},
        {P(770, 300), -5000, 0, CRect(0, 0, kMinimum, kHeight)},
    };
    for (const Case& c : cases) {
        Curtain(CRect(0, 0, 800, kHeight), 15);
        Send(float(c.press.x), float(c.press.y), WhiteboardPage::ContactDown);
        Send(float(c.press.x + c.dx), float(c.press.y + c.dy), WhiteboardPage::ContactMove);
        Send(float(c.press.x + c.dx), float(c.press.y + c.dy), WhiteboardPage::ContactUp);
        EXPECT_EQ(Rect(), c.expected) << c.dx << "," << c.dy;
    }
    // Dragging past the page border keeps the edge on it.
    Curtain(CRect(0, 200, 800, kHeight), 14);
    // Gripped 30 units below the edge at 200, the move to -300 asks for a top of -330, which is
    // held at 0. The rectangle is read while the press is still open.
    Send(400, 230, WhiteboardPage::ContactDown);
    Send(400, -300, WhiteboardPage::ContactMove);
    EXPECT_EQ(layer->GetRect().top, 0);
}

TEST_F(ScreenCurtainLayerTest, TheCloseButtonRemovesTheCurtainOnlyWhenReleasedOnIt)
{
    Curtain(CRect(0, 0, 800, kHeight), 15);
    CURSORACTION action = 0;
    EXPECT_EQ(layer->OnLButtonDown(kMouse, nullptr, 1, PointF(790, 10), action), S_OK);
    EXPECT_EQ(action, 0) << "no cursor action on the close button";
    // Pressing the button does not yet close anything; the place of the release decides. A release
    // elsewhere keeps rectangle and edges but still makes a move step, unlike a body press that
    // never became a drag.
    EXPECT_EQ(layer->OnLButtonUp(kMouse, nullptr, 1, PointF(300, 300)), S_OK);
    EXPECT_EQ(Edges(), 15u) << "released elsewhere: nothing removed";
    EXPECT_EQ(Rect(), CRect(0, 0, 800, kHeight));
    EXPECT_EQ(Undo()->GetUndoType(), kMove) << "the unchanged curtain is recorded";

    EXPECT_EQ(Send(790, 10, WhiteboardPage::ContactDown), S_OK);
    // Down and up need not be at the same point. Both lie within the button, which spans 781 to
    // 797 by 3 to 19 here.
    EXPECT_EQ(Send(791, 11, WhiteboardPage::ContactUp), S_OK);
    EXPECT_EQ(Edges(), 0u);
    EXPECT_EQ(Undo()->GetUndoType(), kClose);
    EXPECT_EQ(Send(400, 300, WhiteboardPage::ContactDown), E_FAIL) << "no curtain: the press goes on";
}

TEST_F(ScreenCurtainLayerTest, ADoubleClickCoversTheWholePageAgain)
{
    Curtain(CRect(0, 250, 800, kHeight), 14);
    // Leaves a press open on the top handle, 30 units below the edge at 250. The double click has
    // to drop it, or a later move would go on dragging the restored curtain.
    Send(400, 280, WhiteboardPage::ContactDown);
    EXPECT_EQ(layer->OnDoubleClick(P(400, 400)), S_OK);
    EXPECT_EQ(Rect(), CRect(0, 0, 800, kHeight));
    EXPECT_EQ(Edges(), 15u);
    EXPECT_EQ(Undo()->GetUndoType(), kMaximize);
    EXPECT_EQ(layer->GetPointerHit(kPen), -1) << "the pointers' presses are forgotten";

    Curtain(CRect(0, 250, 800, kHeight), 14);
    EXPECT_EQ(layer->OnDoubleClick(P(400, 100)), 7) << "beside the curtain the layers below answer";
    EXPECT_EQ(Edges(), 14u);
}

TEST_F(ScreenCurtainLayerTest, OtherLayersStayOffTheCurtain)
{
    Curtain(CRect(0, 250, 800, kHeight), 14);
    EXPECT_EQ(layer->OnRButtonDown(kMouse, 2, PointF(400, 400)), S_OK) << "no menu on the curtain";
    EXPECT_EQ(layer->OnRButtonDown(kMouse, 2, PointF(400, 100)), 8);
    EXPECT_FALSE(layer->WantDragStart(P(400, 400), kMouse));
    EXPECT_TRUE(layer->WantDragStart(P(400, 100), kMouse));
    EXPECT_FALSE(layer->WantGesture(At(400, 400, kFinger, WhiteboardPage::ContactDown), kFinger));
    EXPECT_TRUE(layer->WantGesture(At(400, 100, kFinger, WhiteboardPage::ContactDown), kFinger));
    // A pointer dragging an edge wants no gesture, wherever it is.
    Send(400, 280, WhiteboardPage::ContactDown, kFinger);
    EXPECT_FALSE(layer->WantGesture(At(400, 100, kFinger, WhiteboardPage::ContactMove), kFinger));
    // The pointer -1 stands for no particular one: the layer then asks the host for the most
    // recent pointer, here the finger that is dragging, and refuses as before.
    host.mostRecent = kFinger;
    EXPECT_FALSE(layer->WantGesture(At(400, 100, kFinger, WhiteboardPage::ContactMove), POINTER_ID(-1)));
    // Presses, moves and releases beside the curtain go on down.
    EXPECT_EQ(Send(400, 100, WhiteboardPage::ContactDown, kPen2), E_FAIL);
    EXPECT_EQ(Send(400, 120, WhiteboardPage::ContactMove, kPen2), E_FAIL);
    EXPECT_EQ(Send(400, 120, WhiteboardPage::ContactUp, kPen2), E_FAIL);
    EXPECT_EQ(layer->OnMouseMove(kMouse, nullptr, 1, PointF(1, 1)), E_NOTIMPL);
}

TEST_F(ScreenCurtainLayerTest, TheCursorShowsWhatADragWouldDo)
{
    Curtain(CRect(0, 0, 800, kHeight), 15);
    boost::shared_ptr<CRecordingPlatformServices> services(new CRecordingPlatformServices());
    // The handles that move an edge up or down share cursor 1, those that move one sideways share
    // 5, the body has 6 and the close button 0.
    const std::vector<std::pair<tagPOINT, PFCURSOR>> cases = {
        {P(400, 30), 1}, {P(400, kHeight - 30), 1}, {P(30, 300), 5},
        {P(770, 300), 5}, {P(200, 200), 6},         {P(790, 10), 0}};
    for (const auto& c : cases) {
        services->cursors.clear();
        EXPECT_EQ(layer->SetCursor(kMouse, services, c.first), S_OK);
        ASSERT_EQ(services->cursors.size(), 1u);
        EXPECT_EQ(services->cursors[0], c.second) << c.first.x << "," << c.first.y;
    }
    Curtain(CRect(0, 250, 800, kHeight), 14);
    services->cursors.clear();
    EXPECT_EQ(layer->SetCursor(kMouse, services, P(400, 100)), 9);
    EXPECT_TRUE(services->cursors.empty());
}

TEST_F(ScreenCurtainLayerTest, PaintsOverTheLayersBelowAndShowsTheRectangleBeingDragged)
{
    Curtain(CRect(0, 0, 800, kHeight), 15);
    boost::shared_ptr<CCurtainContext> context(new CCurtainContext());
    // The rectangle passed in is just 10 by 10, yet the fill covers the whole curtain; it is not
    // cut down to the area asked for.
    layer->RefreshBackingStore(context, CRect(0, 0, 10, 10));
    EXPECT_EQ(below->paints, 1);
    ASSERT_EQ(context->fills.size(), 1u);
    EXPECT_EQ(context->fills[0].colour, 0xFFA4A4A4u);
    EXPECT_EQ(Str(context->fills[0].rect), Str(RectF(0, 0, 800, float(kHeight))));
    // Four handle dots and the drawn close button.
    EXPECT_EQ(context->ellipses.size(), 5u);

    // The layer draws its own rectangle while a pointer drags.
    Send(400, 30, WhiteboardPage::ContactDown);
    Send(400, 80, WhiteboardPage::ContactMove);
    // Puts the full curtain back into the model in the middle of the drag. The paint must still
    // start at 50, which shows that the layer uses its own rectangle while a pointer drags.
    EXPECT_TRUE(model->SetScreenCurtain(CRect(0, 0, 800, kHeight), 15));
    context->fills.clear();
    context->ellipses.clear();
    layer->RefreshBackingStore(context, CRect(0, 0, 10, 10));
    ASSERT_EQ(context->fills.size(), 1u);
    EXPECT_EQ(Str(context->fills[0].rect), Str(RectF(0, 50, 800, float(kHeight - 50))));

    Curtain(CRect(0, 0, 0, 0), 0);
    Send(400, 80, WhiteboardPage::ContactUp);
    // The model is emptied again after the release, so the last paint finds no curtain whatever
    // the release stored.
    Curtain(CRect(0, 0, 0, 0), 0);
    context->fills.clear();
    layer->RefreshBackingStore(context, CRect(0, 0, 10, 10));
    EXPECT_TRUE(context->fills.empty()) << "no curtain, nothing drawn";
}


// A host whose page is shown at a zoom.
class CZoomedCurtainHost : public CSelectionHost
{
public:
    float GetRawZoom() override { return rawZoom; }
    float GetRenderZoom() override { return renderZoom; }
    float rawZoom = 1.0f;
    float renderZoom = 1.0f;
};

TEST_F(ScreenCurtainLayerTest, HandlesAndTheCloseButtonKeepTheirWindowSizeAtAnyZoom)
{
    // Declared before the layer, which holds its address, so that it is destroyed after it. It
    // shares the fixture's document, model and controller, and the curtains set through the
    // fixture reach this layer too.
    CZoomedCurtainHost zoomed;
    zoomed.document = document;
    zoomed.model = model;
    zoomed.controller = controller;
    CScreenCurtainLayer shade(tools, nullptr, &zoomed, below);
    const CRect page(0, 0, 800, kHeight);

    struct HandleCase {
        float zoom;
        CRect rect;
        ULONG edge;
        CRect handle;
    };
    // At zoom 1 a handle is 40 units square and 10 from its edge. At zoom 2 both are halved in
    // page units: the left handle is 20 wide, from 5 to 25, and centred on y 300. A value with two
    // bits, such as 3, gives a square around the origin instead of a handle.
    const std::vector<HandleCase> handles = {
        {1, page, 2, CRect(380, 10, 420, 50)},
        {1, page, 1, CRect(380, 550, 420, 590)},
        {1, page, 4, CRect(750, 280, 790, 320)},
        {2, page, 8, CRect(5, 290, 25, 310)},
        // Less than 60 window pixels across: the handle sits at the centre.
        {1, CRect(100, 100, 140, 140), 2, CRect(100, 100, 140, 140)},
        {1, page, 3, CRect(-20, -20, 20, 20)}, // not a single edge
    };
    for (const HandleCase& c : handles) {
        zoomed.rawZoom = c.zoom;
        EXPECT_EQ(shade.CalculateHandleRect(c.rect, c.edge), c.handle) << c.zoom << " edge " << c.edge;
    }

    struct ButtonCase {
        float zoom;
        CRect button;
    };
    // 16 window pixels, 3 pixels inside the corner, rounded halves away from zero.
    const std::vector<ButtonCase> buttons = {
        {1, CRect(781, 3, 797, 19)}, {2, CRect(790, 2, 798, 10)}, {0.5f, CRect(762, 6, 794, 38)}};
    for (const ButtonCase& c : buttons) {
        zoomed.renderZoom = c.zoom;
        EXPECT_EQ(shade.GetCloseButtonRect(page), c.button) << c.zoom;
    }

    // The smallest curtain follows the close button's size at the zoom.
    zoomed.rawZoom = 2;
    zoomed.renderZoom = 2;
    Curtain(page, 15);
    // At zoom 2 the top handle spans 5 to 25, so y 15 grips it. The button is now 8 units and the
    // 6 are not scaled, so the limit is 14 and the top edge stops at 586.
    ASSERT_EQ(shade.OnSingleContactDown(nullptr, At(400, 15, kPen, WhiteboardPage::ContactDown)), S_OK);
    ASSERT_EQ(shade.GetPointerHit(kPen), 1);
    shade.OnSingleContactMove(nullptr, At(400, 5000, kPen, WhiteboardPage::ContactMove));
    shade.OnSingleContactUp(nullptr, At(400, 5000, kPen, WhiteboardPage::ContactUp));
    EXPECT_EQ(Rect(), CRect(0, kHeight - 14, 800, kHeight));
}

} // namespace
