/*
 * Drives the annotation creation layer with downs, moves and ups, and checks what lands on the
 * page, which events are heard, which areas are repainted and what can be undone. The base fixture
 * wires document, model, controller, host and a recording next layer around it; one derived
 * fixture adds a box to snap to, another repaints an image as a view would. An object being drawn
 * belongs to its pointer from the down until the up hands it to the page. Where a test scripts the
 * model's hit, a fake ruler or box stands under the pointer and steers the down.
 */
#include <algorithm>
#include <clocale>
#include <cmath>

#include <gtest/gtest.h>

#include <QImage>
#include <QPainter>

#include "AnnotationFactory.h"
#include "AnnotationKinds.h"
#include "CreationLayerTestSupport.h"
#include "DrawingTool.h"
#include "PageShapeCheck.h"
#include "SDGraphicsContext.h"

namespace {

// Installed as a plain function, the tick source reads its time from file scope. The value is not
// reset between tests, so time only moves forward.
DWORD g_writingClock = 1000000;
DWORD WritingTicks()
{
    return g_writingClock;
}

const eSDLineCap kFlat = static_cast<eSDLineCap>(0);

class CreationLayerTest : public ToolManagerFixture
{
protected:
    void SetUp() override
    {
        // The environment comes before the base fixture, and the annotation kinds are registered
        // before a test can create an object.
        EnsureWhiteboardTestEnvironment();
        ToolManagerFixture::SetUp();
        RegisterBuiltInAnnotationKinds();
        CNotePageController::SetTickSource(&WritingTicks);
        document->pages->controller = controller;
        host.document = document;
        host.model = model;
        host.controller = controller;
        // The creation layer below receives these two as raw pointers, so they must exist before
        // it and outlive it.
        spot.reset(new CSpotLayer(manager, document->uiState.get(), &host, NULL_PAGE_LAYER));
        zoom.reset(new CZoomLayer(manager, document->uiState.get(), &host, NULL_PAGE_LAYER));
        layer.reset(new CAnnotationCreationLayer(manager, document->uiState.get(), &host, next, spot.get(),
                                                 zoom.get()));
        // Creations and deletions go into one vector, so that tests can check their order against
        // each other; the other events are only counted or kept as rectangles.
        CFoliosetNotifier* notifier = document->GetNotifier();
        notifier->UserAnnotationCreated.addEventListener(
            [this](PAGE_ID, ANNOTATION_ID id) { events.push_back("created " + std::to_string(id)); },
            ListenerPriority::Normal);
        notifier->UserAnnotationDeleted.addEventListener(
            [this](PAGE_ID, ANNOTATION_ID id) { events.push_back("deleted " + std::to_string(id)); },
            ListenerPriority::Normal);
        notifier->RefreshScreen.addEventListener([this](PAGE_ID, tagRECT rect) { redraws.push_back(CRect(rect)); },
                                                 ListenerPriority::Normal);
        notifier->PageRectInvalidated.addEventListener([this](PAGE_ID, CRect*) { ++pageRectEvents; },
                                                       ListenerPriority::Normal);
        notifier->CreationMoveOnPage.addEventListener([this](PAGE_ID) { ++creationMoves; },
                                                      ListenerPriority::Normal);
        notifier->Inking.addEventListener(
            [this](PAGE_ID, const float, const float, const CAtlString&) { ++inkingEvents; },
            ListenerPriority::Normal);
    }
    void TearDown() override
    {
        // The layer goes first because it was built on the manager that the base fixture takes
        // down. The tick source is static and would otherwise stay in force for later tests.
        layer.reset();
        CNotePageController::SetTickSource(nullptr);
        ToolManagerFixture::TearDown();
    }

    boost::shared_ptr<CDrawingTool> Pen(COLORREF colour = 0xFF)
    {
        return manager->CreatePenTool(colour, 3, 255, 6, false, SDDashStyleSolid, kFlat, kFlat);
    }
    boost::shared_ptr<CDrawingTool> Square()
    {
        return manager->CreateShapeTool(0, 2, 0xFFFFFFFF, 255,
                                        "<path fill-rule=\"evenodd\" d=\"M0.00 0.00 L10.00 0.00 L10.00 10.00 "
                                        "L0.00 10.00 \" fill=\"none\" stroke=\"#000000\" stroke-width=\"2\" "
                                        "shapename=\"3\"/>",
                                        SDDashStyleSolid);
    }
    // A pointer that is never given a tool here works with the selection tool, which some tests
    // below rely on.
    void Use(POINTER_ID pointer, const boost::shared_ptr<CDrawingTool>& tool)
    {
        manager->PutCurrentTool(pointer, tool, false);
    }
    HRESULT Down(POINTER_ID pointer, float x, float y, unsigned flags = 1)
    {
        // The layer reports a cursor action through this reference; the tests judge a down by its
        // result alone.
        CURSORACTION action = 0;
        return layer->OnLButtonDown(pointer, CPageLayer::Context(), flags, PointF(x, y), action);
    }
    HRESULT Move(POINTER_ID pointer, float x, float y, unsigned flags = 1)
    {
        return layer->OnMouseMove(pointer, CPageLayer::Context(), flags, PointF(x, y));
    }
    HRESULT Up(POINTER_ID pointer, float x, float y)
    {
        // Time moves here and nowhere else, before the call, so an up reads a tick 100 later than
        // the move before it.
        g_writingClock += 100;
        return layer->OnLButtonUp(pointer, CPageLayer::Context(), 1, PointF(x, y));
    }
    // A stroke from (x, y) to the right and down in steps.
    void Stroke(POINTER_ID pointer, float x, float y, float length = 30.0f)
    {
        // A failed ASSERT in a helper leaves only the helper, not the calling test. With length 10
        // the moves go to x + 5 and x + 10, and the up lands on (x + 10, y + 5).
        ASSERT_EQ(Down(pointer, x, y), S_OK);
        for (float step = 5.0f; step <= length; step += 5.0f)
            ASSERT_EQ(Move(pointer, x + step, y + step * 0.5f), S_OK);
        ASSERT_EQ(Up(pointer, x + length, y + length * 0.5f), S_OK);
    }
    std::vector<CComPtr<IAnnotation4Base>> Foreground()
    {
        // The snapshot holds a reference to each object, so an object can still be compared after
        // an undo has taken it off the page.
        std::vector<CComPtr<IAnnotation4Base>> objects;
        for (unsigned i = 0; i < model->GetForegroundAnnotationCount(); ++i)
            objects.push_back(model->GetForegroundAnnotationByIndex(i));
        return objects;
    }
    CUndoRedoManager* Undo() { return document->GetUndoRedoManager(); }
    static ANNOTATION_ID IdOfObject(IAnnotation4Base* object)
    {
        CLongProp id(PROPID_ANNOTATIONID);
        object->GetProperty(&id);
        return id.m_value;
    }

    // Members are initialised in the order they are declared: the model needs the document, and
    // the controller needs both. Moving one of these lines up would hand over a pointer not yet
    // set.
    boost::shared_ptr<CCreationDocument> document{new CCreationDocument()};
    boost::shared_ptr<CCreationPageModel> model{new CCreationPageModel(document.get(), L"page0.svg", L"Page 1")};
    boost::shared_ptr<CCreationPageController> controller{new CCreationPageController(document.get(), model)};
    CCreationHost host;
    boost::shared_ptr<CRecordingNextLayer> next{new CRecordingNextLayer()};
    boost::shared_ptr<CSpotLayer> spot;
    boost::shared_ptr<CZoomLayer> zoom;
    boost::shared_ptr<CAnnotationCreationLayer> layer;
    std::vector<std::string> events;
    std::vector<CRect> redraws;
    int pageRectEvents = 0;
    int creationMoves = 0;
    int inkingEvents = 0;
};

TEST_F(CreationLayerTest, APenStrokeEndsAsInkOnThePageInsideOneUndoableRecord)
{
    Use(1, Pen());
    ASSERT_EQ(Down(1, 100, 100), S_OK);
    // Held from before the up, so that the object found on the page can be shown to be this very
    // one and not a copy.
    CComPtr<IAnnotation4Base> drawing = layer->GetLocalAnnotationCreation(1);
    ASSERT_TRUE(drawing != nullptr);
    EXPECT_EQ(drawing->GetAnnotationType(), ANNOTATION_TYPE(2));
    for (int i = 1; i <= 6; ++i)
        ASSERT_EQ(Move(1, 100.0f + 10 * i, 100.0f + 4 * i), S_OK);
    EXPECT_EQ(inkingEvents, 6);
    // Each move ends in exactly one of two notices, a screen refresh or a creation move, so the
    // two counts add up to the six moves.
    EXPECT_EQ(redraws.size() + static_cast<size_t>(creationMoves), 6u);
    ASSERT_EQ(Up(1, 170, 128), S_OK);

    EXPECT_TRUE(layer->GetLocalAnnotationCreation(1) == nullptr);
    const std::vector<CComPtr<IAnnotation4Base>> page = Foreground();
    ASSERT_EQ(page.size(), 1u);
    EXPECT_TRUE(page[0] == drawing);
    float left, top, right, bottom;
    page[0]->get_RawPosition(&left, &top, &right, &bottom);
    EXPECT_NEAR(left, 100, 4);
    EXPECT_NEAR(right, 170, 4);
    ASSERT_FALSE(events.empty());
    // The first notice carries -1 instead of an id. Only the front is checked here; the square's
    // test below checks that the object's own id follows.
    EXPECT_EQ(events.front(), "created -1");

    ASSERT_TRUE(Undo()->CanUndo());
    // 19 is what UndoTypeForKind gives for kind 2, the kind checked above.
    EXPECT_EQ(Undo()->GetUndoType(), tagUNDOREDOTYPE(19));
    Undo()->Undo();
    EXPECT_TRUE(Foreground().empty());
}

TEST_F(CreationLayerTest, ATapWithThePenLeavesADot)
{
    Use(1, Pen());
    ASSERT_EQ(Down(1, 50, 60), S_OK);
    // Down and up on the same point give a stroke without extent. The size rule that drops tiny
    // shapes does not apply to ink, so the dot stays.
    ASSERT_EQ(Up(1, 50, 60), S_OK);
    EXPECT_EQ(Foreground().size(), 1u);
}

TEST_F(CreationLayerTest, InterleavedPointersKeepTheirOwnStrokesGroupsAndRecords)
{
    // Both pens have the same colour, so colour cannot be what keeps the two pointers' strokes
    // apart.
    Use(1, Pen(0xFF));
    Use(2, Pen(0xFF));
    ASSERT_EQ(Down(1, 100, 100), S_OK);
    ASSERT_EQ(Down(2, 300, 300), S_OK);
    CComPtr<IAnnotation4Base> first = layer->GetLocalAnnotationCreation(1);
    CComPtr<IAnnotation4Base> second = layer->GetLocalAnnotationCreation(2);
    ASSERT_TRUE(first != nullptr && second != nullptr);
    EXPECT_FALSE(first == second);
    for (int i = 1; i <= 4; ++i) {
        ASSERT_EQ(Move(1, 100.0f + 5 * i, 100), S_OK);
        ASSERT_EQ(Move(2, 300.0f + 5 * i, 300), S_OK);
    }
    // Pointer 2 lifts while pointer 1 is still drawing; ending one stroke must leave the other
    // pointer's object in place.
    ASSERT_EQ(Up(2, 320, 300), S_OK);
    EXPECT_TRUE(layer->GetLocalAnnotationCreation(1) == first);
    ASSERT_EQ(Up(1, 120, 100), S_OK);
    EXPECT_EQ(Foreground().size(), 2u);

    // A second stroke of pointer 1 close to its first joins it in a group;
    // pointer 2's stroke stays alone.
    Stroke(1, 125, 100, 10);
    const std::vector<CComPtr<IAnnotation4Base>> page = Foreground();
    // Still two objects after three strokes: the group of pointer 1 has taken the place of its
    // first stroke, and pointer 2's stroke stands beside it.
    ASSERT_EQ(page.size(), 2u);
    int groups = 0;
    for (const CComPtr<IAnnotation4Base>& object : page)
        groups += object->GetAnnotationType() == ANNOTATION_TYPE(ANNOTATION_COLLECTION) ? 1 : 0;
    EXPECT_EQ(groups, 1);

    // Three strokes, three records; undoing the last leaves pointer 2's stroke.
    ASSERT_TRUE(Undo()->CanUndo());
    Undo()->Undo();
    const std::vector<CComPtr<IAnnotation4Base>> after = Foreground();
    EXPECT_NE(std::find(after.begin(), after.end(), second), after.end());
    Undo()->Undo();
    Undo()->Undo();
    EXPECT_TRUE(Foreground().empty());
    EXPECT_FALSE(Undo()->CanUndo());
}

TEST_F(CreationLayerTest, ToolsThatDoNotDrawPassTheContactOnOrConsumeIt)
{
    CFontInfo font;
    SDBrushConfigure brush;
    struct Case {
        boost::shared_ptr<CDrawingTool> tool;
        // E_NOTIMPL passes the contact on to whoever handles it next, while S_OK consumes it
        // without drawing.
        HRESULT expected;
        const char* what;
    } cases[] = {
        {manager->CreateTextTool(font, 255), E_NOTIMPL, "text"},
        {manager->CreateEraserTool(20), E_NOTIMPL, "eraser"},
        {manager->CreateIrregularPolygonTool(0, 2, 0xFFFFFFFF, 255, "", SDDashStyleSolid), S_OK, "polygon"},
        {boost::shared_ptr<CDrawingTool>(new CEquationTool(CAtlStringA())), S_OK, "equation"},
        {boost::shared_ptr<CDrawingTool>(new CMeasurementTool(0, CAtlStringA())), S_OK, "measurement"},
    };
    for (const Case& c : cases) {
        Use(3, c.tool);
        EXPECT_EQ(Down(3, 10, 10), c.expected) << c.what;
        EXPECT_TRUE(layer->GetLocalAnnotationCreation(3) == nullptr) << c.what;
        // Even after a consumed down there is no object for pointer 3, so its move and up are
        // passed on.
        EXPECT_EQ(Move(3, 20, 20), E_NOTIMPL) << c.what;
        EXPECT_EQ(Up(3, 20, 20), E_NOTIMPL) << c.what;
    }
    EXPECT_TRUE(Foreground().empty());
}

TEST_F(CreationLayerTest, ADrawnSquareIsAddedAsAShapeInItsOwnRecord)
{
    Use(1, Square());
    ASSERT_EQ(Down(1, 100, 100), S_OK);
    ASSERT_EQ(Move(1, 140, 130), S_OK);
    ASSERT_EQ(Up(1, 140, 130), S_OK);
    const std::vector<CComPtr<IAnnotation4Base>> page = Foreground();
    ASSERT_EQ(page.size(), 1u);
    EXPECT_EQ(page[0]->GetAnnotationType(), ANNOTATION_TYPE(3));
    EXPECT_EQ(Undo()->GetUndoType(), tagUNDOREDOTYPE(20));
    // The list is compared whole: one notice with -1, then one with the shape's id, and nothing
    // for the move in between.
    const std::vector<std::string> expected{"created -1", "created " + std::to_string(IdOfObject(page[0]))};
    EXPECT_EQ(events, expected);
}

// What the page refuses (a full page, one kept as stored; the teacher is
// told) is drawn no longer, and nothing the page does repaints where it was
// shown while drawn: the layer has that place repainted.
TEST_F(CreationLayerTest, WhatThePageRefusesHasItsPlaceRepainted)
{
    // From here on the model refuses what is added to it, which leaves the up with an object that
    // has no place to go.
    model->KeepAsStored();
    const struct {
        const char* what;
        boost::shared_ptr<CDrawingTool> tool;
    } cases[] = {{"a pen stroke", Pen()}, {"a square", Square()}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        Use(1, c.tool);
        ASSERT_EQ(Down(1, 100, 100), S_OK);
        for (int i = 1; i <= 6; ++i)
            ASSERT_EQ(Move(1, 100.0f + 10 * i, 100.0f + 6 * i), S_OK);
        CComPtr<IAnnotation4Base> drawing = layer->GetLocalAnnotationCreation(1);
        ASSERT_TRUE(drawing != nullptr);
        // Cleared just before the up, so that areas reported by the moves cannot pass for the
        // repaint that the refusal must cause.
        redraws.clear();
        ASSERT_EQ(Up(1, 160, 136), S_OK);
        EXPECT_TRUE(Foreground().empty());
        // The object is still held here although the page refused it, so it can be asked for the
        // area it covered at the host's zoom.
        const CRect shown = drawing->get_RedrawRect(true, host.zoom);
        bool repainted = false;
        for (const CRect& area : redraws) {
            CRect both;
            both.UnionRect(&area, &shown);
            // A union equal to the area itself means that the area contains the whole of the shown
            // rectangle; a repaint of only a part would leave remains on the screen.
            repainted = repainted || both == area;
        }
        EXPECT_TRUE(repainted) << "its place " << shown.left << "," << shown.top << " to " << shown.right << ","
                               << shown.bottom << " was not repainted";
    }
}

TEST_F(CreationLayerTest, ObjectsOfTwoUnitsOrLessAreDroppedButInkOfAnySizeStays)
{
    // A shape is dropped only when neither side exceeds 2: 2 by 2 goes, while 2.5 by 1 and 1 by
    // 2.5 stay. Kinds 2 and 9 are ink and stay even at 0.5 by 0.5.
    struct Case {
        ANNOTATION_TYPE kind;
        float width, height;
        bool stays;
    } cases[] = {{ANNOTATION_TYPE(3), 2.0f, 2.0f, false},
                 {ANNOTATION_TYPE(3), 2.5f, 1.0f, true},
                 {ANNOTATION_TYPE(3), 1.0f, 2.5f, true},
                 {ANNOTATION_TYPE(4), 0.5f, 0.5f, false},
                 {ANNOTATION_TYPE(2), 0.5f, 0.5f, true},
                 {ANNOTATION_TYPE(9), 0.5f, 0.5f, true}};
    // The fake ruler hands the layer whatever object it is given as strokeToMake, so a case can
    // set kind and size exactly, which drawing with a real tool could not.
    CComPtr<CFakeRuler> ruler = Own(new CFakeRuler());
    model->scripted = ruler.p;
    model->scriptedHit = 0x200000;
    for (const Case& c : cases) {
        ruler->strokeToMake = MakeBox(RectF(10, 100, c.width, c.height), c.kind);
        // Objects that stay pile up from case to case, so each case compares with the count before
        // it.
        const size_t before = Foreground().size();
        ASSERT_EQ(Down(1, 10, 100), S_OK);
        ASSERT_EQ(Up(1, 10, 100), S_OK);
        EXPECT_EQ(Foreground().size(), before + (c.stays ? 1u : 0u)) << c.kind << " " << c.width << "x" << c.height;
    }
}

TEST_F(CreationLayerTest, UndoRecordTypesFollowTheObjectKind)
{
    // Four ink kinds share record type 19, kind 3 has 20, kinds 4 and 36 share 21, and the two
    // remaining kinds tried fall back to 0.
    struct Case {
        int kind;
        int type;
    } cases[] = {{2, 19}, {9, 19}, {10, 19}, {40, 19}, {3, 20}, {4, 21}, {36, 21}, {15, 0}, {1, 0}};
    for (const Case& c : cases)
        EXPECT_EQ(CAnnotationCreationLayer::UndoTypeForKind(ANNOTATION_TYPE(c.kind)), tagUNDOREDOTYPE(c.type))
            << c.kind;
}

TEST_F(CreationLayerTest, SnapMovesTheEdgesOnThePointersSide)
{
    // The current point relative to the start picks the edges that move: right of it the right
    // edge, left of it the left one, and likewise bottom and top. The opposite edges stay where
    // they are.
    struct Case {
        float currentX, currentY;  // start is (100, 100)
        bool keep;
        // With proportions kept, one amount serves both axes: the smaller non-zero one. For (120,
        // 80) with 3 and 5 that is 3, so right goes to 113 and top, growing upwards, to 87. For 4
        // and -4 the tie goes to dy, and both edges shrink to 106.
        float dx, dy;
        float left, top, right, bottom;  // from 90, 90, 110, 110
        const char* what;
    } cases[] = {
        {120, 120, false, 3, 5, 90, 90, 113, 115, "right and down"},
        {80, 80, false, 3, 5, 93, 95, 110, 110, "left and up"},
        {120, 120, true, 3, 5, 90, 90, 113, 113, "proportional right and down takes the smaller"},
        {120, 80, true, 3, 5, 90, 87, 113, 110, "proportional right and up"},
        {120, 120, true, 0, 4, 90, 90, 114, 114, "proportional with only dy"},
        {120, 120, true, 3, 0, 90, 90, 113, 113, "proportional with only dx"},
        {120, 120, true, 4, -4, 90, 90, 106, 106, "equal magnitudes take dy"},
        {80, 120, true, -2, 5, 88, 90, 110, 112, "proportional left and down"},
    };
    for (const Case& c : cases) {
        // Snap reads the corners and the proportion setting from the layer, so both must be set
        // before the call.
        layer->SetDrawingCorners(100, 100, c.currentX, c.currentY);
        layer->SetKeepProportions(c.keep);
        // Snap changes the four edges in place, so each case starts again from the same box.
        float left = 90, top = 90, right = 110, bottom = 110;
        layer->Snap(c.dx, c.dy, left, top, right, bottom);
        EXPECT_FLOAT_EQ(left, c.left) << c.what;
        EXPECT_FLOAT_EQ(top, c.top) << c.what;
        EXPECT_FLOAT_EQ(right, c.right) << c.what;
        EXPECT_FLOAT_EQ(bottom, c.bottom) << c.what;
    }
}

TEST_F(CreationLayerTest, APenDownOnARulersEdgeDrawsAlongItUntilTheRulerLetsGo)
{
    Use(1, Pen());
    CComPtr<CFakeRuler> ruler = Own(new CFakeRuler());
    // The first constrained move is accepted and the second refused. After a refusal the layer
    // stops asking the ruler and draws freely.
    ruler->refuseAfter = 1;
    model->scripted = ruler.p;
    model->scriptedHit = 0x200000;
    ASSERT_EQ(Down(1, 50, 97), S_OK);
    EXPECT_EQ(ruler->created, 1);
    // The hit test asks for 0x600000, which is 0x200000 and 0x400000 combined, the two hits this
    // test scripts.
    EXPECT_EQ(model->masks.back(), 0x600000ull);
    ASSERT_EQ(Move(1, 60, 90), S_OK);  // on the edge
    ASSERT_EQ(Move(1, 70, 90), S_OK);  // the ruler refuses: still counted as constrained
    // Moves handled by the ruler raise no inking event, so the counter starts with the first free
    // move.
    EXPECT_EQ(inkingEvents, 0);
    ASSERT_EQ(Move(1, 80, 80), S_OK);  // free
    EXPECT_EQ(inkingEvents, 1);
    // Two moves reached the ruler, the accepted and the refused one; the third never did.
    EXPECT_EQ(ruler->constrained, 2);
    ASSERT_EQ(Up(1, 80, 80), S_OK);
    EXPECT_EQ(Foreground().size(), 1u);

    // The ruler's own area, or a stroke of no width, passes the contact on.
    model->scriptedHit = 0x400000;
    EXPECT_EQ(Down(1, 50, 97), E_NOTIMPL);
    model->scriptedHit = 0x200000;
    ruler->strokeWidth = 0.0f;
    EXPECT_EQ(Down(1, 50, 97), E_NOTIMPL);
    EXPECT_TRUE(layer->GetLocalAnnotationCreation(1) == nullptr);
}

// The library's own ruler on the page: the layer keeps a pen stroke begun on
// its top edge on that edge, through the ruler's turn and past its ends, and
// a pen pressed on the ruler's body draws nothing.
TEST_F(CreationLayerTest, TheRulerHoldsAPenStrokeOnItsEdgeAndKeepsInkOffItsBody)
{
    // Makes the point the decimal mark whatever locale the process runs in, so number text is read
    // and written the same way.
    setlocale(LC_NUMERIC, "C");
    Use(1, Pen());
    CComPtr<IAnnotation4Base> ruler = CreateRulerAnnotation(boost::shared_ptr<ITempFileManager>(), true);
    ASSERT_TRUE(ruler);
    ruler->put_RawPosition(100, 200, 565, 260, false);
    ruler->put_Rotation(30.0f, nullptr);
    EXPECT_EQ(controller->AddToForeground(controller->AddToMasterList(ruler, true), 0xFFFFFFFFu, nullptr, 9), S_OK);
    // From the zero mark (107.5, 200): along the top edge, and across it.
    const float c = std::cos(30.0f * 3.1415927f / 180.0f), s = std::sin(30.0f * 3.1415927f / 180.0f);
    // Turns ruler coordinates into page coordinates about the zero mark. at(150, -3) gives x =
    // 107.5 + 129.9 + 1.5 = 238.9 and y = 200 + 75 - 2.6 = 272.4, a point 3 units above the turned
    // edge.
    auto at = [c, s](float along, float across) {
        return PointF(107.5f + along * c - across * s, 200.0f + along * s + across * c);
    };
    // The way back for one axis only: for a page point it gives the signed distance from the edge,
    // so across of at(a, b) is b again.
    auto across = [c, s](float x, float y) { return -(x - 107.5f) * s + (y - 200.0f) * c; };

    PointF p = at(150, -3);
    ASSERT_EQ(Down(1, p.X, p.Y), S_OK);
    p = at(250, 4);
    ASSERT_EQ(Move(1, p.X, p.Y), S_OK);
    // The top edge ends 457.5 units from the zero mark (565 - 107.5), so this move and the up lie
    // past its end and must still land on the edge's line.
    p = at(520, -2);
    ASSERT_EQ(Move(1, p.X, p.Y), S_OK);
    p = at(540, 1);
    ASSERT_EQ(Up(1, p.X, p.Y), S_OK);
    // The ruler and the stroke: the ruler counts as a foreground object too.
    ASSERT_EQ(Foreground().size(), 2u);
    CAtlArray<tagPenPointF> points;
    ASSERT_EQ(Foreground().back()->GetAnnotationAsVectorList(false, points, false), S_OK);
    ASSERT_GE(points.GetCount(), 2u);
    // The pointer strayed up to 4 units to either side, yet each stored point must lie within 0.01
    // of the edge.
    for (size_t i = 0; i < points.GetCount(); ++i)
        EXPECT_NEAR(across(points[i].x, points[i].y), 0.0f, 0.01f) << "point " << i;
    // Drawing along the ruler must leave its angle alone.
    EXPECT_EQ(ruler->get_Rotation(), 30.0f);

    // 30 units below the top edge of a ruler 60 high is the middle of its body.
    p = at(200, 30);
    EXPECT_EQ(Down(1, p.X, p.Y), E_NOTIMPL);
    EXPECT_TRUE(layer->GetLocalAnnotationCreation(1) == nullptr);
    EXPECT_EQ(Foreground().size(), 2u);
}

TEST_F(CreationLayerTest, ARulerTurnedByTheStrokeGetsAnUndoableTurnAndAnUnturnedOneNone)
{
    // With 0.25 for each of the two moves the ruler ends turned by 0.5; with 0 the same stroke
    // must leave no rotation behind.
    for (float turn : {0.0f, 0.25f}) {
        controller->rotations.clear();
        CComPtr<CFakeRuler> ruler = Own(new CFakeRuler());
        ruler->turns = true;
        ruler->turnBy = turn;
        model->scripted = ruler.p;
        model->scriptedHit = 0x200000;
        // The stroke is supplied ready made as a small piece of ink, which the up keeps despite
        // its size.
        ruler->strokeToMake = CFakeRuler::MakeInk();
        ruler->strokeToMake->put_RawPosition(10, 100, 15, 101, false);
        ASSERT_EQ(Down(1, 10, 100), S_OK);  // the selection tool: the constrained path
        ASSERT_EQ(Move(1, 20, 100), S_OK);
        ASSERT_EQ(Move(1, 30, 100), S_OK);
        ASSERT_EQ(Up(1, 30, 100), S_OK);
        if (turn == 0.0f) {
            EXPECT_TRUE(controller->rotations.empty());
            continue;
        }
        ASSERT_EQ(controller->rotations.size(), 1u);
        // The controller is told the whole turn once, at the end of the stroke, and not once for
        // each move.
        EXPECT_FLOAT_EQ(controller->rotations[0].angle, 0.5f);
        EXPECT_EQ(controller->rotations[0].pointer, 1);
        // The turn is put back on the ruler so the controller's change is the one undone.
        EXPECT_FLOAT_EQ(ruler->get_Rotation(), 0.0f);
    }
}

TEST_F(CreationLayerTest, TheFillToolRecoloursShapesAndTablesOnly)
{
    Use(1, manager->CreateFillTool(0x0000FF, 128));
    struct Case {
        ANNOTATION_TYPE kind;
        unsigned flags;
        // With 0x8 among the flags, property 4 is left out of the change. Ink is hit but not
        // recoloured, and its down is consumed all the same.
        std::vector<PROPERTYID> properties;  // empty: nothing changed
    } cases[] = {{ANNOTATION_TYPE(3), 1, {2, 81, 4}},
                 {ANNOTATION_TYPE(15), 1, {2, 81, 4}},
                 {ANNOTATION_TYPE(3), 1 | 0x8, {2, 81}},
                 {ANNOTATION_TYPE(2), 1, {}}};
    for (const Case& c : cases) {
        controller->propertyCalls.clear();
        model->scripted = MakeBox(RectF(0, 0, 50, 50), c.kind);
        EXPECT_EQ(Down(1, 10, 10, c.flags), S_OK);
        EXPECT_EQ(model->masks.back(), (0x10ull << 32) | 0x58D);
        if (c.properties.empty()) {
            EXPECT_TRUE(controller->propertyCalls.empty()) << c.kind;
            continue;
        }
        // All the properties go to the controller in a single call rather than one call for each.
        ASSERT_EQ(controller->propertyCalls.size(), 1u) << c.kind;
        EXPECT_EQ(controller->propertyCalls[0].ids, c.properties) << c.kind;
        // The change is passed on with pointer -1, not with the pointer that pressed.
        EXPECT_EQ(controller->propertyCalls[0].pointer, -1);
    }
    // With nothing scripted the hit test finds no object. The fill tool still consumes the down
    // and starts no drawing.
    model->scripted.Release();
    EXPECT_EQ(Down(1, 700, 700), S_OK);  // empty page space
    EXPECT_TRUE(layer->GetLocalAnnotationCreation(1) == nullptr);
}

TEST_F(CreationLayerTest, AFillToolThatCannotBeReadAnswersItsFirstReadsResult)
{
    model->scripted = MakeBox(RectF(0, 0, 50, 50));
    // Only a failing first read decides the answer. When a later read fails the down answers S_OK,
    // but still nothing is recoloured.
    for (int failFrom : {1, 2, 3}) {
        Use(1, boost::shared_ptr<CDrawingTool>(new CFailingFillTool(failFrom)));
        EXPECT_EQ(Down(1, 10, 10), failFrom == 1 ? E_INVALIDARG : S_OK) << failFrom;
    }
    EXPECT_TRUE(controller->propertyCalls.empty());
}

TEST_F(CreationLayerTest, EveryDownTakesAFreshObjectWithTheToolsCurrentSettings)
{
    boost::shared_ptr<CDrawingTool> pen = Pen(0x0000FF);
    Use(1, pen);
    ASSERT_EQ(Down(1, 10, 10), S_OK);
    // Keeping this reference prevents the first object's address from being used again, which
    // makes the comparison with the second one meaningful.
    CComPtr<IAnnotation4Base> first = layer->GetLocalAnnotationCreation(1);
    ASSERT_EQ(Up(1, 10, 10), S_OK);
    // Changes the pointer's current tool between the two strokes; the second object must take the
    // colour at its down, not the one the pen was created with.
    manager->PutCurrentToolProperty(1, CColorProp(PROPID_LINECOLOR, 0x00FF00));
    ASSERT_EQ(Down(1, 200, 200), S_OK);
    CComPtr<IAnnotation4Base> second = layer->GetLocalAnnotationCreation(1);
    EXPECT_FALSE(first == second);
    CColorProp colour(PROPID_LINECOLOR);
    second->GetProperty(&colour);
    EXPECT_EQ(colour.m_value, 0x00FF00u);
}

TEST_F(CreationLayerTest, TheDrawingPassPaintsOnTopOfTheNextLayerTheObjectsBeingDrawn)
{
    CComPtr<CFakeRuler> ruler = Own(new CFakeRuler());
    model->scripted = ruler.p;
    model->scriptedHit = 0x200000;
    // A box that counts how often it is drawn takes the place of the stroke, so the test needs no
    // look at pixels.
    CComPtr<CBox> stroke = Own(new CBox(RectF(10, 100, 20, 5), ANNOTATION_TYPE(2)));
    ruler->strokeToMake = stroke.p;
    ASSERT_EQ(Down(4, 10, 100), S_OK);
    // One pass must paint the next layer once and the unfinished stroke once.
    layer->RefreshBackingStore(CPageLayer::Context(), CRect(0, 0, 800, 600));
    EXPECT_EQ(next->paints, 1);
    EXPECT_EQ(stroke->draws, 1);
    ASSERT_EQ(Up(4, 10, 100), S_OK);
    layer->RefreshBackingStore(CPageLayer::Context(), CRect(0, 0, 800, 600));
    EXPECT_EQ(stroke->draws, 1);  // on the page now, drawn by the page
}

TEST_F(CreationLayerTest, TheDrawingCursorIsForBoardPointersThatDraw)
{
    boost::shared_ptr<CRecordingPlatformServices> services(new CRecordingPlatformServices());
    struct Case {
        POINTER_ID pointer;
        bool drawingCursor;
    } cases[] = {{0, false}, {-1, false}, {1, true}, {254, true}, {255, false}, {0x105, true}, {0x200, false}};
    for (const Case& c : cases) {
        services->cursors.clear();
        Use(c.pointer, Pen());
        // Asked before the down: holding a pen is not enough, the pointer must be drawing.
        EXPECT_EQ(layer->SetCursor(c.pointer, services, tagPOINT{0, 0}), E_NOTIMPL) << c.pointer;
        ASSERT_EQ(Down(c.pointer, 10, 10), S_OK);
        EXPECT_EQ(layer->SetCursor(c.pointer, services, tagPOINT{0, 0}), c.drawingCursor ? S_OK : E_NOTIMPL)
            << c.pointer;
        EXPECT_EQ(services->cursors, c.drawingCursor ? std::vector<PFCURSOR>{17} : std::vector<PFCURSOR>{})
            << c.pointer;
        if (c.drawingCursor) {
            // Null services are tried only where a cursor would be set, since only then does the
            // layer need them.
            EXPECT_EQ(layer->SetCursor(c.pointer, nullptr, tagPOINT{0, 0}), E_FAIL);
        }
        ASSERT_EQ(Up(c.pointer, 10, 10), S_OK);
    }
}

TEST_F(CreationLayerTest, NoObjectDragStartsWhileADrawingToolIsActive)
{
    Use(1, Pen());
    EXPECT_FALSE(layer->WantDragStart(tagPOINT{0, 0}, 1));
    // The refusal comes from the layer itself, so the next layer is not even asked.
    EXPECT_EQ(next->dragQuestions, 0);
    EXPECT_TRUE(layer->WantDragStart(tagPOINT{0, 0}, 2));  // selection: the next layer answers
    // A question for pointer -1 is judged by the most recent pointer, here 1 with its pen. The
    // count below stays at 1 because the next layer is again not asked.
    host.mostRecent = 1;
    EXPECT_FALSE(layer->WantDragStart(tagPOINT{0, 0}, -1));
    EXPECT_EQ(next->dragQuestions, 1);
}

TEST_F(CreationLayerTest, TypingOrADragArrivingEndsTheOpenWriting)
{
    // The character still reaches the next layer after the open writing has been ended.
    EXPECT_EQ(layer->CreateFromChar(tagPOINT{1, 1}, 'a', 0), S_OK);
    EXPECT_EQ(next->chars, 1);
    layer->OnDragEnter(FSK_DRAG_TYPE(0), boost::shared_ptr<SDImage>(), false, tagPOINT{1, 1}, false);
    // One forced finish from the typed character and one from the drag.
    EXPECT_EQ(controller->forcedFinishes, 2);
}

std::vector<PointF> CirclePoints(float cx, float cy, float r)
{
    std::vector<PointF> points;
    // The 41 points lie 9 degrees apart, and the last falls on the first again, so the outline is
    // closed. It starts at the right: for (300, 300) and radius 80 at (380, 300).
    for (int i = 0; i <= 40; ++i) {
        const double a = 2 * M_PI * i / 40.0;
        points.push_back(PointF(float(cx + r * std::cos(a)), float(cy + r * std::sin(a))));
    }
    return points;
}

TEST_F(CreationLayerTest, InkDrawnWithShapeRecognitionBecomesTheShapeItLooksLike)
{
    Use(1, manager->CreateShapeRecognitionTool(0xFF, 3, SDDashStyleSolid));
    const std::vector<PointF> circle = CirclePoints(300, 300, 80);
    ASSERT_EQ(Down(1, circle[0].X, circle[0].Y), S_OK);
    // Held so that its id can still be read after the shape has replaced it.
    CComPtr<IAnnotation4Base> ink = layer->GetLocalAnnotationCreation(1);
    for (size_t i = 1; i < circle.size(); ++i)
        ASSERT_EQ(Move(1, circle[i].X, circle[i].Y), S_OK);
    ASSERT_EQ(Up(1, circle.back().X, circle.back().Y), S_OK);
    const std::vector<CComPtr<IAnnotation4Base>> page = Foreground();
    ASSERT_EQ(page.size(), 1u);
    EXPECT_EQ(page[0]->GetAnnotationType(), ANNOTATION_TYPE(3));
    const std::string inkId = std::to_string(IdOfObject(ink));
    // The ink is announced and withdrawn before the shape's two notices; the final page alone
    // would not show this.
    const std::vector<std::string> expected{"created " + inkId, "deleted " + inkId, "created -1",
                                            "created " + std::to_string(IdOfObject(page[0]))};
    EXPECT_EQ(events, expected);
    EXPECT_EQ(Undo()->GetUndoType(), tagUNDOREDOTYPE(19));  // the record of the ink's kind

    // A scribble is not recognised: the ink itself is added.
    events.clear();
    ASSERT_EQ(Down(1, 500, 500), S_OK);
    // Odd steps go down to 540 and even ones return to 500, a zigzag that ends at (580, 500),
    // where the up follows.
    for (int i = 1; i <= 8; ++i)
        ASSERT_EQ(Move(1, 500.0f + 10 * i, i % 2 ? 540.0f : 500.0f), S_OK);
    ASSERT_EQ(Up(1, 580, 500), S_OK);
    EXPECT_EQ(Foreground().size(), 2u);
    EXPECT_EQ(Foreground().back()->GetAnnotationType(), ANNOTATION_TYPE(2));
}

// What the page's listeners (add-ons, scripts) hear of ink recognised as
// it is drawn: the ink comes onto the page, is made, is taken away and goes,
// and then the shape comes. The ink never stands on the page, yet each of
// its events finds it in the page's master list, and one undo takes the
// shape away and brings back nothing.
TEST_F(CreationLayerTest, RecognisedInkIsHeardComingAndGoingBeforeItsShape)
{
    std::vector<std::string> heard;
    // For each event, whether its object was in the master list and on the page.
    std::vector<std::pair<bool, bool>> where;
    // The lists are asked during the event itself, because once the up has returned the ink is no
    // longer where its listeners could find it.
    const auto note = [&](const char* what, ANNOTATION_ID id) {
        heard.push_back(std::string(what) + " " + std::to_string(id));
        where.emplace_back(model->FindInMasterList(id) != nullptr, model->IsInForegroundList(id));
    };
    CFoliosetNotifier* notifier = document->GetNotifier();
    // The listeners capture local variables by reference, so their handles are kept and each is
    // removed before the test returns.
    const int added = notifier->AnnotationAdded.addEventListener(
        [&](PAGE_ID, ANNOTATION_ID id, ULONG, bool, const POINTER_ID&, bool) { note("added", id); },
        ListenerPriority::Normal);
    const int removed = notifier->AnnotationDeleted.addEventListener(
        [&](PAGE_ID, ANNOTATION_ID id, ULONG, bool, const POINTER_ID&, bool) { note("removed", id); },
        ListenerPriority::Normal);
    const int created = notifier->UserAnnotationCreated.addEventListener(
        [&](PAGE_ID, ANNOTATION_ID id) { note("created", id); }, ListenerPriority::Normal);
    const int deleted = notifier->UserAnnotationDeleted.addEventListener(
        [&](PAGE_ID, ANNOTATION_ID id) { note("deleted", id); }, ListenerPriority::Normal);

    Use(1, manager->CreateShapeRecognitionTool(0xFF, 3, SDDashStyleSolid));
    const std::vector<PointF> circle = CirclePoints(300, 300, 80);
    ASSERT_EQ(Down(1, circle[0].X, circle[0].Y), S_OK);
    CComPtr<IAnnotation4Base> ink = layer->GetLocalAnnotationCreation(1);
    for (size_t i = 1; i < circle.size(); ++i)
        ASSERT_EQ(Move(1, circle[i].X, circle[i].Y), S_OK);
    ASSERT_EQ(Up(1, circle.back().X, circle.back().Y), S_OK);
    const std::vector<CComPtr<IAnnotation4Base>> page = Foreground();
    ASSERT_EQ(page.size(), 1u);
    ASSERT_EQ(page[0]->GetAnnotationType(), ANNOTATION_TYPE(3));
    const ANNOTATION_ID inkId = IdOfObject(ink);
    const std::string inkText = std::to_string(inkId);
    const std::string shape = std::to_string(IdOfObject(page[0]));
    // The adding and removing notices enclose the created and deleted ones, and the notice with -1
    // comes only after the ink has gone.
    const std::vector<std::string> expected{"added " + inkText,   "created " + inkText, "deleted " + inkText,
                                            "removed " + inkText, "created -1",         "added " + shape,
                                            "created " + shape};
    EXPECT_EQ(heard, expected);
    for (size_t i = 0; i < heard.size(); ++i) {
        // The text after the space is the id; the notice with -1 and those of the shape are
        // skipped, as the two checks concern the ink alone.
        if (heard[i].substr(heard[i].find(' ') + 1) != inkText)
            continue;
        EXPECT_TRUE(where[i].first) << heard[i] << ": the ink is found by its id";
        EXPECT_FALSE(where[i].second) << heard[i] << ": the ink never stands on the page";
    }
    EXPECT_FALSE(model->IsInForegroundList(inkId));

    heard.clear();
    ASSERT_TRUE(Undo()->CanUndo());
    Undo()->Undo();
    EXPECT_TRUE(Foreground().empty()) << "one undo leaves the page as it was";
    EXPECT_FALSE(Undo()->CanUndo());
    // Undo must say nothing of the ink: a mention would mean that the record had kept it and tried
    // to restore or remove it.
    for (const std::string& event : heard)
        EXPECT_EQ(event.find(inkText), std::string::npos) << event;

    notifier->AnnotationAdded.removeEventListener(added);
    notifier->AnnotationDeleted.removeEventListener(removed);
    notifier->UserAnnotationCreated.removeEventListener(created);
    notifier->UserAnnotationDeleted.removeEventListener(deleted);
}

TEST_F(CreationLayerTest, AStraightHighlighterStrokeIsRecognisedWhateverTheTool)
{
    Use(1, manager->CreateHilighterTool(12, 0x00FFFF));
    ASSERT_EQ(Down(1, 100, 200), S_OK);
    CComPtr<IAnnotation4Base> stroke = layer->GetLocalAnnotationCreation(1);
    // Twenty moves of 15 units keep y at 200 and end at (400, 200), so the stroke is perfectly
    // straight.
    for (int i = 1; i <= 20; ++i)
        ASSERT_EQ(Move(1, 100.0f + 15 * i, 200), S_OK);
    ASSERT_EQ(Up(1, 400, 200), S_OK);
    const std::vector<CComPtr<IAnnotation4Base>> page = Foreground();
    ASSERT_EQ(page.size(), 1u);
    // Replaced by a straightened highlighter stroke from end to end.
    EXPECT_FALSE(page[0] == stroke);
    EXPECT_EQ(page[0]->GetAnnotationType(), ANNOTATION_TYPE(9));
    EXPECT_EQ(std::count(events.begin(), events.end(), std::string("created -1")), 1);
    // rfind with position 0 matches only at the start of the text, so this counts the deleted
    // notices, whatever their ids.
    EXPECT_EQ(std::count_if(events.begin(), events.end(),
                            [](const std::string& e) { return e.rfind("deleted", 0) == 0; }),
              1);
}

// On a page with room for a few stroke points and not for the ink, ink
// that is recognised gives its replacement with no refusal: the ink never
// stands on the page, though its listeners hear it made and taken away.
TEST_F(CreationLayerTest, InkRecognisedOnAFullPageGivesItsReplacementWithoutARefusal)
{
    const size_t most = PageShapeLimits().mostPointsPerStroke;
    // Adds strokes until exactly 5 points are left. With a page limit of 100 and 40 per stroke it
    // would add 40, 40 and 15, then stop at 95. Both inks drawn below need more than 5 points.
    for (size_t held = 0; held + 5 < PageShapeLimits().mostPointsPerPage;) {
        const size_t count = std::min(most, PageShapeLimits().mostPointsPerPage - 5 - held);
        CComPtr<CoAnnotationPen> pen;
        // Attach takes over the reference that new returns without adding another, so the pen is
        // freed with its last holder.
        pen.Attach(new CoAnnotationPen(nullptr));
        CAtlArray<PointF> points;
        for (size_t i = 0; i < count; ++i)
            points.Add(PointF(10 + 0.004f * float(i), 700 + float(i % 2) * 3.0f));
        pen->InitializeAnnotationFromVectorList(points);
        ASSERT_EQ(model->AddToForeground(model->AddToMasterList(CComPtr<IAnnotation4Base>(pen.p), true),
                                         CNotePageModel::kAtToolBoundary),
                  S_OK);
        held += count;
    }
    const std::vector<PointF> circle = CirclePoints(300, 300, 80);
    std::vector<PointF> line;
    for (int i = 0; i <= 20; ++i)
        line.push_back(PointF(100.0f + 15 * i, 200));
    const struct {
        const char* what;
        boost::shared_ptr<CDrawingTool> tool;
        std::vector<PointF> drawn;
        ANNOTATION_TYPE made;
    } cases[] = {
        {"a circle drawn to be recognised", manager->CreateShapeRecognitionTool(0xFF, 3, SDDashStyleSolid), circle,
         ANNOTATION_TYPE(3)},
        {"a straight highlighter stroke", manager->CreateHilighterTool(12, 0x00FFFF), line, ANNOTATION_TYPE(9)},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        const size_t before = Foreground().size();
        events.clear();
        Use(1, c.tool);
        ASSERT_EQ(Down(1, c.drawn[0].X, c.drawn[0].Y), S_OK);
        CComPtr<IAnnotation4Base> ink = layer->GetLocalAnnotationCreation(1);
        for (size_t i = 1; i < c.drawn.size(); ++i)
            ASSERT_EQ(Move(1, c.drawn[i].X, c.drawn[i].Y), S_OK);
        ASSERT_EQ(Up(1, c.drawn.back().X, c.drawn.back().Y), S_OK);
        const std::vector<CComPtr<IAnnotation4Base>> page = Foreground();
        ASSERT_EQ(page.size(), before + 1);
        EXPECT_EQ(page.back()->GetAnnotationType(), c.made);
        // Recognition must come before the page is asked to take the ink; otherwise the ink would
        // be refused for want of room.
        EXPECT_TRUE(document->refused.empty()) << document->refused.size() << " refused";
        const std::string inkId = std::to_string(IdOfObject(ink));
        ASSERT_GE(events.size(), 2u);
        // Only the first two notices are compared, as they are the ones that concern the ink.
        EXPECT_EQ(events[0], "created " + inkId);
        EXPECT_EQ(events[1], "deleted " + inkId);
    }
}

TEST_F(CreationLayerTest, CirclesEllipsesAndConstrainedShapesAreLeftUnsnapped)
{
    struct Case {
        const char* xml;
        // True means that snapping leaves the shape alone. Both ellipses qualify, with equal and
        // unequal radii, and the square does not.
        bool unsnapped;
    } cases[] = {
        {"<ellipse cx=\"5\" cy=\"5\" rx=\"5\" ry=\"5\" fill=\"none\" stroke=\"#000000\" shapename=\"0\"/>", true},
        {"<ellipse cx=\"5\" cy=\"5\" rx=\"5\" ry=\"8\" fill=\"none\" stroke=\"#000000\" shapename=\"2\"/>", true},
        {"<path fill-rule=\"evenodd\" d=\"M0 0 L10 0 L10 10 L0 10 \" fill=\"none\" stroke=\"#000000\" "
         "shapename=\"3\"/>",
         false},
    };
    for (const Case& c : cases) {
        CComPtr<IAnnotation4Base> shape = CDrawingTool::ObjectFromXML(CAtlStringA(c.xml), nullptr);
        ASSERT_TRUE(shape != nullptr) << c.xml;
        EXPECT_EQ(CAnnotationCreationLayer::IsCircleOrEllipseOrConstrained(shape), c.unsnapped) << c.xml;
    }
    // Ink is no shape at all, and the answer for it is no.
    EXPECT_FALSE(CAnnotationCreationLayer::IsCircleOrEllipseOrConstrained(CFakeRuler::MakeInk()));
}

class ShapeSnappingTest : public CreationLayerTest
{
protected:
    void SetUp() override
    {
        CreationLayerTest::SetUp();
        // Guides and snapping are separate settings; snapping a shape needs the guides shown as
        // well, as the last test of this fixture checks.
        document->uiState->SetShowGuides(true);
        document->uiState->SetSnap(true);
        // The box spans x from 200 to 300. It is already on the page when a test starts, so one
        // new shape makes two objects.
        CComPtr<IAnnotation4Base> box = MakeBox(RectF(200, 100, 100, 50));
        const ANNOTATION_ID id = controller->AddToMasterList(box, true);
        EXPECT_EQ(controller->AddToForeground(id, 0xFFFFFFFFu, nullptr, 9), S_OK);
    }
    float RightEdgeOfNewShape()
    {
        // New objects go to the end of the foreground, so the last one is the shape just drawn.
        const std::vector<CComPtr<IAnnotation4Base>> page = Foreground();
        float left, top, right, bottom;
        page.back()->get_RawPosition(&left, &top, &right, &bottom);
        return right;
    }
};

TEST_F(ShapeSnappingTest, AShapeSnapsToAnotherObjectsEdgeWithGuidesAndKeepsTheSnapAtASmallLastMove)
{
    // The last move snaps the right edge (its outline, a unit beyond the
    // raw edge) to the box's left edge at 200. A release less than 3 units
    // away (Manhattan) ends at the last point; the up snaps again.
    struct Case {
        // Measured from the last move at (197, 400): (197, 402) is 2 away, so the shape ends as
        // that move left it, right 199 and bottom 400. (197, 403) is 3 away, so bottom follows to
        // 403 and right snaps again. (190, 401) is 8 away and too far from the box to snap.
        float upX, upY;
        float right, bottom;
    } cases[] = {{197, 402, 199, 400}, {197, 403, 199, 403}, {190, 401, 190, 401}};
    for (const Case& c : cases) {
        Use(1, Square());
        ASSERT_EQ(Down(1, 100, 300), S_OK);
        const size_t before = redraws.size();
        ASSERT_EQ(Move(1, 197, 400), S_OK);
        EXPECT_TRUE(layer->AreGuidesActive());
        EXPECT_GT(redraws.size(), before + 1);  // the guide area as well
        ASSERT_EQ(Up(1, c.upX, c.upY), S_OK);
        // The up must also take the guides down again, or they would stay on the screen.
        EXPECT_FALSE(layer->AreGuidesActive());
        const std::vector<CComPtr<IAnnotation4Base>> page = Foreground();
        ASSERT_EQ(page.size(), 2u);
        float left, top, right, bottom;
        page.back()->get_RawPosition(&left, &top, &right, &bottom);
        EXPECT_NEAR(right, c.right, 0.01f) << c.upX << "," << c.upY;
        EXPECT_NEAR(bottom, c.bottom, 0.01f) << c.upX << "," << c.upY;
        // Takes the square off again, so that the next case meets only the box and has no second
        // edge to snap to.
        Undo()->Undo();
    }
}

TEST_F(ShapeSnappingTest, PensAreNeverSnappedAndShapesNotWhenGuidesAreHidden)
{
    Use(1, Pen());
    ASSERT_EQ(Down(1, 100, 300), S_OK);
    ASSERT_EQ(Move(1, 197, 400), S_OK);
    EXPECT_FALSE(layer->AreGuidesActive());
    ASSERT_EQ(Up(1, 197, 400), S_OK);

    // Snapping itself stays switched on; hiding the guides alone must be enough to prevent it.
    document->uiState->SetShowGuides(false);
    Use(1, Square());
    ASSERT_EQ(Down(1, 100, 300), S_OK);
    ASSERT_EQ(Move(1, 197, 400), S_OK);
    EXPECT_FALSE(layer->AreGuidesActive());
    ASSERT_EQ(Up(1, 197, 400), S_OK);
    // A snapped edge would lie at 199, well outside the tolerance of 0.75 around the pointer's
    // 197.
    EXPECT_NEAR(RightEdgeOfNewShape(), 197.0f, 0.75f);
}

// The stroke being written, repainted the way the view repaints it: the
// page's zoom and scrolled-to origin as the transform, each area a move
// reports cleared to the page colour and clipped to, then the layer's pass.
class InkRepaintTest : public CreationLayerTest
{
protected:
    void SetUp() override
    {
        CreationLayerTest::SetUp();
        screen = QImage(360, 280, QImage::Format_ARGB32_Premultiplied);
        screen.fill(Qt::white);
        Use(1, Pen(0x3366CC));
    }
    void SetView(float zoom, QPointF origin)
    {
        host.zoom = zoom;
        this->origin = origin;
    }
    boost::shared_ptr<SDGraphicsContext> Context(QImage& image)
    {
        boost::shared_ptr<QPainter> painter(new QPainter(&image));
        painter->setRenderHint(QPainter::Antialiasing, true);
        boost::shared_ptr<SDGraphicsContext> gc(new SDGraphicsContext(painter));
        // The shift is given in pixels because it is applied after the scale: a page point p lands
        // at (p - origin) * zoom. At zoom 1.7 and origin (12, 20), the page point (22, 20) lands
        // on pixel (17, 0).
        gc->TranslateTransform(-float(origin.x()) * host.zoom, -float(origin.y()) * host.zoom);
        gc->ScaleTransform(host.zoom, host.zoom);
        return gc;
    }
    void Repaint(const CRect& area)
    {
        // The view clears whole device pixels, all the clip touches.
        const QRectF logical(area.left, area.top, area.Width(), area.Height());
        // The same mapping as in Context, rounded outwards. At zoom 1.7 with no scroll, an area
        // from x 11 to 14 maps to 18.7 to 23.8 and clears pixels 18 up to 24.
        const QRect device = QTransform(host.zoom, 0, 0, host.zoom, -origin.x() * host.zoom,
                                        -origin.y() * host.zoom)
                                 .mapRect(logical)
                                 .toAlignedRect();
        {
            // Its own block ends this painter before Context opens another: Qt allows one active
            // painter on an image at a time.
            QPainter clear(&screen);
            clear.fillRect(device, Qt::white);
        }
        boost::shared_ptr<SDGraphicsContext> gc = Context(screen);
        // Set after the transform, so the clip is in page units like the area itself.
        gc->SetClip(RectF(float(area.left), float(area.top), float(area.Width()), float(area.Height())));
        layer->RefreshBackingStore(gc, area);
    }
    // What a zoom, a scroll or a colour change repaints.
    void RepaintAll() { Repaint(CRect(-1000, -1000, 3000, 3000)); }
    void MoveAndRepaint(float x, float y)
    {
        // Only the areas this one move reports may be repainted. Leftovers from earlier moves
        // would hide a move that reports too little.
        redraws.clear();
        ASSERT_EQ(Move(1, x, y), S_OK);
        // Taken by value because the area is widened before use; the recorded one stays as the
        // layer reported it.
        for (CRect area : redraws) {
            area.InflateRect(1, 1);
            Repaint(area);
        }
    }
    // Handwriting in lines a little more than a pen's width apart, each
    // line crossing back over itself once, so repaints meet earlier ink.
    void Write(int from, int to)
    {
        // The position depends only on i, so Write(0, 90) and Write(90, 180) continue one stroke.
        // Steps 0 to 69 run right from x 30; step 70 starts the next line, 7 units lower, and runs
        // back left from x 170, each with a small wave added.
        for (int i = from; i < to; ++i) {
            const int line = i / 70;
            const float run = float(i % 70) * 2.0f;
            const float x = 30.0f + (line % 2 ? 140.0f - run : run) + 6.0f * std::sin(float(i) / 4.0f);
            const float y = 40.0f + 7.0f * float(line) + 5.0f * std::cos(float(i) / 9.0f);
            MoveAndRepaint(x, y);
        }
    }
    // The whole stroke drawn directly on a blank page at the same view.
    QImage Drawn()
    {
        QImage image(screen.size(), QImage::Format_ARGB32_Premultiplied);
        image.fill(Qt::white);
        CComPtr<IAnnotation4Base> stroke = layer->GetLocalAnnotationCreation(1);
        // Asks the stroke to draw itself without going through the layer, so nothing the layer
        // keeps between repaints can affect the reference picture.
        stroke->DrawAnnotation(Context(image), RectF(0, 0, 10000, 10000), false, host.zoom);
        return image;
    }
    // The largest difference of any channel of any pixel, and where.
    static int Difference(const QImage& a, const QImage& b, QPoint* at)
    {
        int most = 0;
        for (int y = 0; y < a.height(); ++y)
            for (int x = 0; x < a.width(); ++x) {
                const QRgb p = a.pixel(x, y), q = b.pixel(x, y);
                const int d = std::max({std::abs(qRed(p) - qRed(q)), std::abs(qGreen(p) - qGreen(q)),
                                        std::abs(qBlue(p) - qBlue(q)), std::abs(qAlpha(p) - qAlpha(q))});
                // The strict comparison keeps the first pixel with the largest difference. Equal
                // images leave the point untouched.
                if (d > most) {
                    most = d;
                    *at = QPoint(x, y);
                }
            }
        return most;
    }
    // Repaints may differ from drawing the whole stroke at once by a level
    // of smoothing where the stroke is cut beyond the repainted area, and by
    // one more where the kept picture of the stroke, its colour rounded to
    // premultiplied bytes, is laid on the page instead of the pens blending
    // straight onto it.
    void ExpectScreenShowsTheWholeStroke(const char* when)
    {
        QPoint at;
        const int difference = Difference(screen, Drawn(), &at);
        EXPECT_LE(difference, 2) << when << ": at " << at.x() << "," << at.y();
        // Guards against an empty success: two blank images would match perfectly, so more than
        // 500 pixels must differ from white.
        int inked = 0;
        for (int y = 0; y < screen.height(); ++y)
            for (int x = 0; x < screen.width(); ++x)
                inked += screen.pixel(x, y) != 0xFFFFFFFFu;
        EXPECT_GT(inked, 500) << when;
    }

    // What lies beneath the ink as the layers beneath paint it now, with
    // the stroke being written over it.
    QImage InkOver()
    {
        QImage image(screen.size(), QImage::Format_ARGB32_Premultiplied);
        image.fill(Qt::white);
        {
            QPainter painter(&image);
            // These rectangles are filled in image pixels without the view's transform, so the
            // comparison suits a view at zoom 1 that is not scrolled.
            for (const auto& part : next->beneath)
                painter.fillRect(part.first, QColor::fromRgba(part.second));
        }
        CComPtr<IAnnotation4Base> stroke = layer->GetLocalAnnotationCreation(1);
        stroke->DrawAnnotation(Context(image), RectF(0, 0, 10000, 10000), false, host.zoom);
        return image;
    }

    QImage screen;
    // The page point shown at the image's top left corner.
    QPointF origin;
};

TEST_F(InkRepaintTest, RepaintsOfAGrowingStrokeShowWhatDrawingItWholeShows)
{
    ASSERT_EQ(Down(1, 30, 40), S_OK);
    RepaintAll();
    // The 360 moves are checked after each 90, so a failure tells roughly how long the stroke was
    // when the screen went wrong.
    for (int part = 0; part < 4; ++part) {
        Write(part * 90, part * 90 + 90);
        ExpectScreenShowsTheWholeStroke(("after " + std::to_string(part * 90 + 90) + " moves").c_str());
    }
    ASSERT_EQ(Up(1, 40, 60), S_OK);
}

TEST_F(InkRepaintTest, RepaintsOfLiveInkShowWhatLiesBeneathAsItIsNow)
{
    next->beneath = {{QRect(0, 0, screen.width(), screen.height()), 0xFF3080C0}};
    ASSERT_EQ(Down(1, 30, 40), S_OK);
    RepaintAll();
    // Read after the full repaint, so it already includes the passes in which the next layer had
    // to be painted.
    const int painted = next->paints;
    Write(0, 60);
    // Only the ink asked for these repaints: what lies beneath is laid back
    // as it was painted, without asking the layers beneath again.
    EXPECT_EQ(next->paints, painted);
    QPoint at;
    EXPECT_LE(Difference(screen, InkOver(), &at), 2) << at.x() << "," << at.y();

    // Something beneath changes right where the ink's next step asks for
    // a repaint, and the page asks for its area: the one repaint of both
    // shows the change, and the ink written on over it too.
    redraws.clear();
    // Sent directly and not through MoveAndRepaint, because the repaint must wait until the change
    // beneath has been made and announced.
    ASSERT_EQ(Move(1, 90, 60), S_OK);
    ASSERT_FALSE(redraws.empty());
    CRect changed = redraws.back();
    // Shrunk by 2 on each side, so the change lies wholly within the area the ink has asked for,
    // and one repaint covers both requests.
    changed.DeflateRect(2, 2);
    next->beneath.push_back({QRect(changed.left, changed.top, changed.Width(), changed.Height()), 0xFF40A040});
    document->GetNotifier()->RefreshScreen(model->GetUniquePageID(), changed);
    // The announcement added its own area at the end of redraws; the front one is still the ink's.
    CRect both = redraws.front();
    both.InflateRect(1, 1);
    Repaint(both);
    EXPECT_LE(Difference(screen, InkOver(), &at), 2) << "after a change beneath: " << at.x() << "," << at.y();
    // Writing on shows whether the kept background was renewed too: an old copy would come back
    // under the next steps.
    Write(60, 140);
    EXPECT_LE(Difference(screen, InkOver(), &at), 2) << "writing on over it: " << at.x() << "," << at.y();

    // The view repaints an inked area by itself (it was uncovered, its
    // focus changed): the layers beneath paint it as they are now.
    const CRect uncovered(30, 36, 90, 50);
    next->beneath.push_back(
        {QRect(uncovered.left, uncovered.top, uncovered.Width(), uncovered.Height()), 0xFFC04040});
    // Neither a move nor a notice comes before this repaint, so the layer must notice by itself
    // that the ink did not ask for it.
    Repaint(uncovered);
    EXPECT_LE(Difference(screen, InkOver(), &at), 2) << "after a repaint of the view's own: " << at.x() << "," << at.y();
    ASSERT_EQ(Up(1, 40, 60), S_OK);
}

TEST_F(InkRepaintTest, RepaintsAfterAZoomOrAScrollInTheMiddleOfAStrokeStayRight)
{
    ASSERT_EQ(Down(1, 30, 40), S_OK);
    RepaintAll();
    Write(0, 120);
    // The steps are a zoom in, a scroll at the same zoom, a zoom out and a return to the start.
    // The origin -20 at zoom 0.75 puts the page's left edge 15 pixels into the image.
    struct View {
        float zoom;
        QPointF origin;
    } const views[] = {{1.7f, QPointF(12, 20)}, {1.7f, QPointF(30, 35)}, {0.75f, QPointF(-20, 4)}, {1.0f, QPointF()}};
    int written = 120;
    for (const View& view : views) {
        SetView(view.zoom, view.origin);
        RepaintAll();
        // Checked before further writing, so that a stale picture cannot be hidden by new ink.
        ExpectScreenShowsTheWholeStroke("right after the change");
        Write(written, written + 60);
        // Continues the count of steps, so each view adds to the same stroke where the last one
        // stopped.
        written += 60;
        ExpectScreenShowsTheWholeStroke(("written on at zoom " + std::to_string(view.zoom)).c_str());
    }
    ASSERT_EQ(Up(1, 40, 60), S_OK);
}

TEST_F(InkRepaintTest, ANewColourOrWidthOfTheStrokeInProgressIsShownAlongItsWholeLength)
{
    ASSERT_EQ(Down(1, 30, 40), S_OK);
    RepaintAll();
    Write(0, 150);
    CComPtr<IAnnotation4Base> stroke = layer->GetLocalAnnotationCreation(1);
    // Set on the object itself, with no move to announce it; the part already written must change
    // as well as what follows.
    stroke->PutProperty(CColorProp(PROPID_LINECOLOR, 0x00AA00));
    RepaintAll();
    ExpectScreenShowsTheWholeStroke("after the colour change");
    Write(150, 200);
    stroke->PutProperty(CLongProp(PROPID_LINETHICKNESS, 6));
    RepaintAll();
    ExpectScreenShowsTheWholeStroke("after the width change");
    // New ink must join the old in the new colour and width, without a full repaint in between.
    Write(200, 260);
    ExpectScreenShowsTheWholeStroke("written on");
    ASSERT_EQ(Up(1, 40, 60), S_OK);
}

TEST_F(InkRepaintTest, AFinishedStrokeLeavesNothingOfItsPictureForTheNextOne)
{
    ASSERT_EQ(Down(1, 30, 40), S_OK);
    Write(0, 140);
    ASSERT_EQ(Up(1, 40, 60), S_OK);
    // The next stroke is written elsewhere, on a page that no longer shows
    // the first (the page draws its objects, and this next layer none).
    screen.fill(Qt::white);
    ASSERT_EQ(Down(1, 200, 200), S_OK);
    for (int i = 1; i < 40; ++i)
        MoveAndRepaint(200.0f + 2.0f * float(i), 200.0f + std::sin(float(i) / 3.0f) * 8.0f);
    // A full repaint shows whatever the layer still holds. The first stroke lay left of x 180, so
    // remains of it would stand clear of the second one.
    RepaintAll();
    ExpectScreenShowsTheWholeStroke("the second stroke");
    ASSERT_EQ(Up(1, 290, 200), S_OK);
}

} // namespace
