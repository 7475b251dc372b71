/*
 * Drives CVertexManipulationLayer with hand-fed pointer events and checks what reaches the shape,
 * its parent graph, the page controller and the undo notifier. The main fixture puts a recording
 * shape into a page model whose hit test is scripted, so a test chooses what a contact lands on by
 * setting scripted and scriptedHit. Down, Move and Up then go straight to the layer, and the fakes
 * store what they are asked for so that it can be compared afterwards. The last fixture uses a
 * square from the tool manager instead, which checks the geometry of a drag as well as the calls.
 */
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "AnnotationKinds.h"
#include "CreationLayerTestSupport.h"
#include "IAnnotation4Parent.h"
#include "VertexManipulationLayer.h"

using WhiteboardPage::Contact;

namespace {

// A shape that records the vertex moves it is asked for.
class CVertexShape : public CBox
{
public:
    // RectF takes a width and height, CRect a right and bottom edge: this box runs from 100 to 200
    // both ways, the same area get_RedrawRect reports.
    CVertexShape() : CBox(RectF(100, 100, 100, 100)) {}
    bool IsVertexDisplayEnabled() override { return display; }
    // Stores the request without changing the box, so the shape stays put during a drag and a test
    // sees the points as the layer passed them.
    void MoveVertex(PointF point, bool final) override { moves.push_back({point, final}); }
    CRect get_RedrawRect(bool, float) override { return CRect(100, 100, 200, 200); }

    struct Move {
        PointF at;
        bool final;
    };
    // Switched off by tests to show that a hit on a handle counts for nothing while the vertices
    // are hidden.
    bool display = true;
    std::vector<Move> moves;
};

// A graph that snaps its children to its points.
class CSnappingParent : public CBox, public IAnnotation4Parent
{
public:
    // The box contains the child shape, but whether the graph claims to hold it is decided by
    // encloses and not worked out from the geometry.
    CSnappingParent() : CBox(RectF(0, 0, 400, 400), ANNOTATION_TYPE(40)) {}
    HRESULT QueryInterface(const _GUID& riid, void** out) override
    {
        // The cast selects the address of the IAnnotation4Parent part, which can differ from the
        // start of the object. Storing a plain this in the void pointer would give the caller the
        // wrong part to call through.
        if (riid != UUID_IAnnotation4Parent)
            return CBox::QueryInterface(riid, out);
        *out = static_cast<IAnnotation4Parent*>(this);
        // By the COM rule a pointer handed out here carries a reference that the caller releases.
        AddRef();
        return S_OK;
    }
    // Both counting methods forward to CBox, so references taken through the parent interface and
    // through the box share one count and one lifetime.
    ULONG AddRef() override { return CBox::AddRef(); }
    ULONG Release() override { return CBox::Release(); }

    bool EnclosesAnnotation(IAnnotation4Base*) override { return encloses; }
    bool CanActAsParentForAnnotationType(ANNOTATION_TYPE) override { return true; }
    // Ignores the point it is asked about and offers the whole list. Choosing a point and judging
    // whether it is near enough is left to the caller, which the snapping test depends on.
    HRESULT GetSnapPointsForPoint(const PointF&, CAtlArray<PointF>& points, bool) override
    {
        for (const PointF& p : snapPoints)
            points.Add(p);
        return S_OK;
    }
    bool SupportsSnapTo() override { return snaps; }
    // The history is kept rather than a single flag, so a test can see when the highlight was
    // switched; the last entry is the current state.
    void highlightSnapLine(bool on) override { highlights.push_back(on); }
    void setHighlightSnapPoint(const PointF& point) override { highlightedPoints.push_back(point); }
    void GetChildGUIDList(CAtlArray<CAtlString>&) override {}
    unsigned GetCount() override { return 0; }
    CComPtr<IAnnotation4Base> GetSubAnnotationByIndex(unsigned) override { return {}; }
    unsigned GetIndexForAnnotation(IAnnotation4Base*) override { return 0; }
    // Notes the child by raw pointer without taking a reference. The fixture's own pointer keeps
    // the shape alive until the comparison.
    HRESULT RemoveAnnotation(IAnnotation4Base* object) override
    {
        removed.push_back(object);
        return S_OK;
    }
    HRESULT FindSubAnnWithSnapInfo(CComPtr<IAnnotation4Base>&) override { return S_OK; }
    HRESULT InsertAnnotation(IAnnotation4Base*, int) override { return S_OK; }
    HRESULT InsertAnnotations(IAnnotation4List*) override { return E_NOTIMPL; }
    HRESULT InsertAnnotation2(IAnnotation4Base*, int) override { return S_OK; }
    HRESULT RemoveAll() override { return S_OK; }
    CComPtr<IAnnotation4Base> GetSubAnnotationByPoint(PointF, float, unsigned long long, HITTEST*,
                                                      ANNOTATION_TYPE) override
    {
        return {};
    }
    HRESULT RecalculateBoundingRect(bool) override { return S_OK; }
    bool HasAnnotation(ANNOTATION_ID) override { return false; }

    bool encloses = true;
    bool snaps = true;
    std::vector<PointF> snapPoints;
    std::vector<bool> highlights;
    std::vector<PointF> highlightedPoints;
    std::vector<IAnnotation4Base*> removed;
};

// Records which objects are settled and where, and lets grows decide whether the page counts as
// grown, so no object has to be moved for it.
class CVertexPageController : public CCreationPageController
{
public:
    using CCreationPageController::CCreationPageController;
    bool PositionObjectsAtEndOfMove(PointF point, CAtlArray<ANNOTATION_ID>& ids) override
    {
        // Copies the ids out of the caller's buffer, because the array belongs to the caller and
        // need not outlive the call.
        settled.push_back(std::vector<ANNOTATION_ID>(ids.GetData(), ids.GetData() + ids.GetCount()));
        settledAt = point;
        return grows;
    }
    std::vector<std::vector<ANNOTATION_ID>> settled;
    PointF settledAt;
    bool grows = false;
};

// Counts the questions that reach it. With answer set to false, a refusal by the layer above and
// one passed down look the same to the caller, and asked tells them apart.
class CGestureAnswer : public CPageLayer
{
public:
    CGestureAnswer() : CPageLayer(L"next", nullptr, NULL_PAGE_LAYER) {}
    bool WantGesture(Contact, POINTER_ID) override
    {
        ++asked;
        return answer;
    }
    int asked = 0;
    bool answer = false;
};

// Compares floats exactly. That works here because the expected points are small whole numbers,
// which a float holds without rounding.
bool operator==(PointF a, PointF b)
{
    return a.X == b.X && a.Y == b.Y;
}

class VertexManipulationLayerTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        EnsureWhiteboardTestEnvironment();
        RegisterBuiltInAnnotationKinds();
        // The same controller goes to the document's pages and to the host, so code that reaches
        // it by either path ends up at one recorder.
        document->pages->controller = controller;
        host.document = document;
        host.model = model;
        host.controller = controller;
        // The layer is given the host's address and no share in it. host is declared before layer
        // and so outlives it.
        layer.reset(new CVertexManipulationLayer(ui(), &host, next));
        CFoliosetNotifier* notifier = document->GetNotifier();
        notifier->CommandStarting.addEventListener([this](tagUNDOREDOTYPE type) { started.push_back(type); },
                                                   ListenerPriority::Normal);
        notifier->CommandEnded.addEventListener([this]() { ++ended; }, ListenerPriority::Normal);
        notifier->RefreshScreen.addEventListener([this](PAGE_ID, tagRECT) { ++repaints; }, ListenerPriority::Normal);
        shape = Own(new CVertexShape());
        // The master list comes first because it yields the id by which the shape is then put into
        // the foreground.
        shapeId = model->AddToMasterList(CComPtr<IAnnotation4Base>(shape), true);
        EXPECT_EQ(model->AddToForeground(shapeId, 0), S_OK);
        // From here on a contact finds the shape with the hit code of a vertex handle. Tests for
        // other hits overwrite these two fields instead of aiming with coordinates.
        model->scripted = CComPtr<IAnnotation4Base>(shape);
        model->scriptedHit = 0x100000;
    }
    // Drops the layer while the whole fixture is alive. A drag left open ends its command when the
    // layer goes, which fires the listener that counts in ended. That counter is declared after
    // layer, so member destruction alone would end its lifetime first.
    void TearDown() override { layer.reset(); }

    CFakeUIState* ui() { return document->uiState.get(); }
    // S_OK means the layer took the contact and E_NOTIMPL that it left it alone. The cursor action
    // is not looked at.
    HRESULT Down(POINTER_ID pointer, float x, float y)
    {
        CURSORACTION action = 0;
        return layer->OnLButtonDown(pointer, CPageLayer::Context(), 1, PointF(x, y), action);
    }
    HRESULT Move(POINTER_ID pointer, float x, float y)
    {
        return layer->OnMouseMove(pointer, CPageLayer::Context(), 1, PointF(x, y));
    }
    HRESULT Up(POINTER_ID pointer, float x, float y)
    {
        return layer->OnLButtonUp(pointer, CPageLayer::Context(), 1, PointF(x, y));
    }
    // Gives the shape a graph as parent. The returned raw pointer is for setting up and reading
    // the recorder, while parentObject holds the reference that keeps it alive.
    CSnappingParent* AdoptByParent()
    {
        CSnappingParent* parent = new CSnappingParent();
        parentObject = Own(static_cast<CBox*>(parent));
        shape->SetAnnotationParent(CComPtr<IAnnotation4Base>(parentObject));
        return parent;
    }

    boost::shared_ptr<CCreationDocument> document{new CCreationDocument()};
    boost::shared_ptr<CCreationPageModel> model{new CCreationPageModel(document.get(), L"page0.svg", L"Page 1")};
    boost::shared_ptr<CVertexPageController> controller{new CVertexPageController(document.get(), model)};
    CCreationHost host;
    boost::shared_ptr<CGestureAnswer> next{new CGestureAnswer()};
    boost::shared_ptr<CVertexManipulationLayer> layer;
    CComPtr<CVertexShape> shape;
    CComPtr<CBox> parentObject;
    ANNOTATION_ID shapeId = -1;
    std::vector<tagUNDOREDOTYPE> started;
    int ended = 0;
    int repaints = 0;
};

TEST_F(VertexManipulationLayerTest, NoGestureStartsOnADisplayedVertexHandle)
{
    // The value 0x100002 contains the handle bit and one more, yet the question is expected to
    // pass on. The hit code therefore has to match as a whole, and a test of the single bit would
    // not do.
    const struct {
        const char* what;
        bool object;
        unsigned long long hit;
        bool display;
        bool asksNext;
    } cases[] = {
        {"a displayed vertex handle", true, 0x100000, true, false},
        {"vertex display off", true, 0x100000, false, true},
        {"the body of the shape", true, 0x2, true, true},
        {"the handle with another bit", true, 0x100002, true, true},
        {"no object", false, 0x100000, true, true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        // Both recorders carry over from case to case, so without this reset the count of 2 and
        // masks[0] would speak of an earlier case.
        next->asked = 0;
        model->masks.clear();
        model->scripted = c.object ? CComPtr<IAnnotation4Base>(shape) : CComPtr<IAnnotation4Base>();
        model->scriptedHit = c.hit;
        shape->display = c.display;
        // Asking with both answers shows that a passed-on result follows the next layer, while a
        // displayed handle gives false even when that layer would say yes.
        for (bool answer : {false, true}) {
            next->answer = answer;
            const bool wanted = layer->WantGesture(Contact(150, 100, 1, 1, 0, WhiteboardPage::ContactDown), 1);
            EXPECT_EQ(wanted, c.asksNext ? answer : false);
        }
        EXPECT_EQ(next->asked, c.asksNext ? 2 : 0);
        // Stops the test before masks[0] would index an empty vector.
        ASSERT_FALSE(model->masks.empty());
        EXPECT_EQ(model->masks[0], 0x100000u);
    }
    // Without a next layer the answer is yes.
    shape->display = false;
    layer->SetNextLayer(NULL_PAGE_LAYER);
    EXPECT_TRUE(layer->WantGesture(Contact(150, 100, 1, 1, 0, WhiteboardPage::ContactDown), 1));
}

// One command spans the whole drag: it starts at the down, stays open over the moves and ends at
// the release. Two moves and one release make three MoveVertex calls, and just the release is
// final.
TEST_F(VertexManipulationLayerTest, ADragOnAVertexHandleMovesTheVertexInsideOneUndoCommand)
{
    EXPECT_EQ(Down(1, 100, 100), S_OK);
    // The pointer's entry exists from the down to the release; without it a move or release is
    // refused, as the last lines show.
    ASSERT_TRUE(layer->pointerInfoOf(1, CVertexManipulationLayer::PointerInfoLookup) != nullptr);
    EXPECT_EQ(started, (std::vector<tagUNDOREDOTYPE>{tagUNDOREDOTYPE(100)}));
    EXPECT_EQ(Move(1, 90, 95), S_OK);
    EXPECT_EQ(Move(1, 80, 70), S_OK);
    EXPECT_EQ(ended, 0);
    EXPECT_EQ(Up(1, 82, 71), S_OK);
    ASSERT_EQ(shape->moves.size(), 3u);
    EXPECT_TRUE(shape->moves[0].at == PointF(90, 95) && !shape->moves[0].final);
    EXPECT_TRUE(shape->moves[1].at == PointF(80, 70) && !shape->moves[1].final);
    EXPECT_TRUE(shape->moves[2].at == PointF(82, 71) && shape->moves[2].final);
    EXPECT_EQ(ended, 1);
    EXPECT_TRUE(layer->pointerInfoOf(1, CVertexManipulationLayer::PointerInfoLookup) == nullptr);
    // The shape is settled once, at the point of release, and not during the moves.
    ASSERT_EQ(controller->settled.size(), 1u);
    EXPECT_EQ(controller->settled[0], std::vector<ANNOTATION_ID>{shapeId});
    EXPECT_TRUE(controller->settledAt == PointF(82, 71));

    // Moves and releases of a pointer without a drag pass through.
    EXPECT_EQ(Move(1, 50, 50), E_NOTIMPL);
    EXPECT_EQ(Up(1, 50, 50), E_NOTIMPL);
    EXPECT_EQ(shape->moves.size(), 3u);
}

// A refused down must leave nothing behind: the move and release after it are refused too, no
// command starts and no vertex moves.
TEST_F(VertexManipulationLayerTest, ContactsAwayFromADisplayedHandleStartNoDrag)
{
    const struct {
        const char* what;
        unsigned long long hit;
        bool display;
    } cases[] = {{"body", 0x2, true}, {"display off", 0x100000, false}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        model->scriptedHit = c.hit;
        shape->display = c.display;
        EXPECT_EQ(Down(1, 150, 150), E_NOTIMPL);
        EXPECT_EQ(Move(1, 160, 160), E_NOTIMPL);
        EXPECT_EQ(Up(1, 160, 160), E_NOTIMPL);
    }
    EXPECT_TRUE(started.empty());
    EXPECT_TRUE(shape->moves.empty());
}

TEST_F(VertexManipulationLayerTest, InsideASnappingGraphTheVertexSnapsAndTheSnapPointIsHighlighted)
{
    CSnappingParent* graph = AdoptByParent();
    graph->snapPoints = {PointF(105, 105)};
    ASSERT_EQ(Down(1, 100, 100), S_OK);
    // The pointer is about 2.2 units from the snap point (2 across, 1 down), and the vertex goes
    // to the snap point itself instead of the pointer.
    ASSERT_EQ(Move(1, 103, 104), S_OK);
    ASSERT_EQ(shape->moves.size(), 1u);
    EXPECT_TRUE(shape->moves[0].at == PointF(105, 105));
    EXPECT_EQ(graph->highlights, std::vector<bool>{true});
    ASSERT_EQ(graph->highlightedPoints.size(), 1u);
    EXPECT_TRUE(graph->highlightedPoints[0] == PointF(105, 105));

    ASSERT_EQ(Move(1, 150, 160), S_OK);  // too far to snap
    EXPECT_TRUE(shape->moves.back().at == PointF(150, 160));
    // The move that leaves the snap point, now about 71 units away, also switches the highlight
    // off.
    EXPECT_EQ(graph->highlights, (std::vector<bool>{true, false}));

    // A graph that cannot snap, or no longer holds the shape, keeps the vertex still.
    graph->snaps = false;
    // The move is still answered with S_OK although no vertex moves, so the drag stays open and
    // the next move is judged afresh.
    ASSERT_EQ(Move(1, 170, 170), S_OK);
    graph->snaps = true;
    graph->encloses = false;
    ASSERT_EQ(Move(1, 180, 180), S_OK);
    EXPECT_EQ(shape->moves.size(), 2u);

    // The release switches the highlight off and lets go of a shape dragged out.
    ASSERT_EQ(Up(1, 180, 180), S_OK);
    EXPECT_EQ(graph->highlights.back(), false);
    // encloses is still false at the release, and that is what makes the graph give up the child,
    // once.
    EXPECT_EQ(graph->removed, std::vector<IAnnotation4Base*>{shape.p});
    EXPECT_EQ(ended, 1);
}

// The growth is only acted out: the height is set to 2000 beforehand and grows steers the
// controller's answer. The view is 1000 high, so showing the new bottom means 1000 to 2000, with
// its height unchanged.
TEST_F(VertexManipulationLayerTest, AReleaseThatGrowsThePageScrollsToItsNewBottom)
{
    const struct {
        const char* what;
        bool grows;
        bool transparent;
        CRect visible;
    } cases[] = {
        {"grown", true, false, CRect(0, 1000, 800, 2000)},
        {"grown on a transparent background", true, true, CRect(0, 0, 800, 1000)},
        {"not grown", false, false, CRect(0, 0, 800, 1000)},
    };
    EXPECT_TRUE(model->SetPageHeight(2000));
    ASSERT_EQ(model->GetPageHeight(), 2000);
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        // Put back for each case, because the first one scrolls the view.
        ui()->SetVisiblePartOfDocument(CRect(0, 0, 800, 1000));
        ui()->SetTransparentBackground(c.transparent);
        controller->grows = c.grows;
        ASSERT_EQ(Down(1, 100, 100), S_OK);
        ASSERT_EQ(Up(1, 120, 1900), S_OK);
        EXPECT_EQ(ui()->GetVisiblePartOfDocument(), c.visible);
    }
}

// Two pointers drag side by side, each with its own command. The repeated down of pointer 2 closes
// one, and destroying the layer closes the two still open, which makes three.
TEST_F(VertexManipulationLayerTest, ADragLeftOpenClosesItsCommandWithTheLayer)
{
    ASSERT_EQ(Down(1, 100, 100), S_OK);
    ASSERT_EQ(Down(2, 100, 100), S_OK);
    EXPECT_EQ(started.size(), 2u);
    // A second down of a pointer still dragging ends that drag's command first.
    ASSERT_EQ(Down(2, 100, 100), S_OK);
    EXPECT_EQ(ended, 1);
    layer.reset();
    EXPECT_EQ(ended, 3);
}

// A real shape with its vertices shown: the drag moves the corner and the
// shape's box follows.
class VertexShapeTest : public ToolManagerFixture
{
protected:
    void SetUp() override
    {
        EnsureWhiteboardTestEnvironment();
        ToolManagerFixture::SetUp();
        RegisterBuiltInAnnotationKinds();
        document->pages->controller = controller;
        host.document = document;
        host.model = model;
        host.controller = controller;
        layer.reset(new CVertexManipulationLayer(document->uiState.get(), &host, NULL_PAGE_LAYER));
    }
    // Undoes SetUp in reverse: the layer goes first, while the base fixture's set-up still stands.
    void TearDown() override
    {
        layer.reset();
        ToolManagerFixture::TearDown();
    }

    boost::shared_ptr<CCreationDocument> document{new CCreationDocument()};
    boost::shared_ptr<CCreationPageModel> model{new CCreationPageModel(document.get(), L"page0.svg", L"Page 1")};
    boost::shared_ptr<CCreationPageController> controller{new CCreationPageController(document.get(), model)};
    CCreationHost host;
    boost::shared_ptr<CVertexManipulationLayer> layer;
};

TEST_F(VertexShapeTest, DraggingACornerOfASquareReshapesIt)
{
    manager->PutCurrentTool(1,
                            manager->CreateShapeTool(0, 2, 0xFFFFFFFF, 255,
                                                     "<path fill-rule=\"evenodd\" d=\"M0.00 0.00 L10.00 0.00 L10.00 "
                                                     "10.00 L0.00 10.00 \" fill=\"none\" stroke=\"#000000\" "
                                                     "stroke-width=\"2\" shapename=\"3\"/>",
                                                     SDDashStyleSolid),
                            false);
    CComPtr<IAnnotation4Base> square = manager->CreateToolPrototype(1, boost::shared_ptr<ITempFileManager>());
    ASSERT_TRUE(square != nullptr);
    // The third and fourth numbers are the right and bottom edges, not a size: the square is 100
    // by 100 and its far corner stays at (200, 200) to the end.
    square->put_RawPosition(100, 100, 200, 200, true);
    const ANNOTATION_ID id = controller->AddToMasterList(square, true);
    EXPECT_EQ(controller->AddToForeground(id, 0xFFFFFFFFu, nullptr, -1), S_OK);

    // Vertices hidden: a contact on the corner starts nothing.
    CURSORACTION action = 0;
    EXPECT_EQ(layer->OnLButtonDown(1, CPageLayer::Context(), 1, PointF(100, 100), action), E_NOTIMPL);
    // The layer passes the question on while the vertices are hidden, and with no layer below it
    // the answer is yes.
    EXPECT_TRUE(layer->WantGesture(Contact(100, 100, 1, 1, 0, WhiteboardPage::ContactDown), 1));

    square->ToggleVertexDisplay();
    ASSERT_TRUE(square->IsVertexDisplayEnabled());
    EXPECT_FALSE(layer->WantGesture(Contact(100, 100, 1, 1, 0, WhiteboardPage::ContactDown), 1));
    // A contact one unit off the corner still takes its handle. The offset is not kept: the
    // release at (80, 70) puts the corner there, whereas carrying the offset along would give (79,
    // 69), outside the tolerance below.
    ASSERT_EQ(layer->OnLButtonDown(1, CPageLayer::Context(), 1, PointF(101, 101), action), S_OK);
    ASSERT_EQ(layer->OnMouseMove(1, CPageLayer::Context(), 1, PointF(90, 85)), S_OK);
    ASSERT_EQ(layer->OnLButtonUp(1, CPageLayer::Context(), 1, PointF(80, 70)), S_OK);
    RectF raw;
    square->get_RawPosition(&raw);
    EXPECT_NEAR(raw.X, 80, 0.5);
    EXPECT_NEAR(raw.Y, 70, 0.5);
    // The opposite corner must not move, so the box grows to 120 by 130 instead of shifting.
    EXPECT_NEAR(raw.X + raw.Width, 200, 0.5);
    EXPECT_NEAR(raw.Y + raw.Height, 200, 0.5);
}

} // namespace
