#include <gtest/gtest.h>

#include "AnnotationKinds.h"
#include "CreationLayerTestSupport.h"

namespace {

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
        EnsureWhiteboardTestEnvironment();
        ToolManagerFixture::SetUp();
        RegisterBuiltInAnnotationKinds();
        CNotePageController::SetTickSource(&WritingTicks);
        document->pages->controller = controller;
        host.document = document;
        host.model = model;
        host.controller = controller;
        spot.reset(new CSpotLayer(manager, document->uiState.get(), &host, NULL_PAGE_LAYER));
        zoom.reset(new CZoomLayer(manager, document->uiState.get(), &host, NULL_PAGE_LAYER));
        layer.reset(new CAnnotationCreationLayer(manager, document->uiState.get(), &host, next, spot.get(),
                                                 zoom.get()));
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
    void Use(POINTER_ID pointer, const boost::shared_ptr<CDrawingTool>& tool)
    {
        manager->PutCurrentTool(pointer, tool, false);
    }
    HRESULT Down(POINTER_ID pointer, float x, float y, unsigned flags = 1)
    {
        CURSORACTION action = 0;
        return layer->OnLButtonDown(pointer, CPageLayer::Context(), flags, PointF(x, y), action);
    }
    HRESULT Move(POINTER_ID pointer, float x, float y, unsigned flags = 1)
    {
        return layer->OnMouseMove(pointer, CPageLayer::Context(), flags, PointF(x, y));
    }
    HRESULT Up(POINTER_ID pointer, float x, float y)
    {
        g_writingClock += 100;
        return layer->OnLButtonUp(pointer, CPageLayer::Context(), 1, PointF(x, y));
    }
    // A stroke from (x, y) to the right and down in steps.
    void Stroke(POINTER_ID pointer, float x, float y, float length = 30.0f)
    {
        ASSERT_EQ(Down(pointer, x, y), S_OK);
        for (float step = 5.0f; step <= length; step += 5.0f)
            ASSERT_EQ(Move(pointer, x + step, y + step * 0.5f), S_OK);
        ASSERT_EQ(Up(pointer, x + length, y + length * 0.5f), S_OK);
    }
    std::vector<CComPtr<IAnnotation4Base>> Foreground()
    {
        std::vector<CComPtr<IAnnotation4Base>> objects;
        for (unsigned i = 0; i < model->GetForegroundAnnotationCount(); ++i)
            objects.push_back(model->GetForegroundAnnotationByIndex(i));
        return objects;
    }
    CUndoRedoManager* Undo() { return document->GetUndoRedoManager(); }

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
    CComPtr<IAnnotation4Base> drawing = layer->GetLocalAnnotationCreation(1);
    ASSERT_TRUE(drawing != nullptr);
    EXPECT_EQ(drawing->GetAnnotationType(), ANNOTATION_TYPE(2));
    for (int i = 1; i <= 6; ++i)
        ASSERT_EQ(Move(1, 100.0f + 10 * i, 100.0f + 4 * i), S_OK);
    EXPECT_EQ(inkingEvents, 6);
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
    EXPECT_EQ(events.front(), "created -1");

    ASSERT_TRUE(Undo()->CanUndo());
    EXPECT_EQ(Undo()->GetUndoType(), tagUNDOREDOTYPE(19));
    Undo()->Undo();
    EXPECT_TRUE(Foreground().empty());
}

TEST_F(CreationLayerTest, ATapWithThePenLeavesADot)
{
    Use(1, Pen());
    ASSERT_EQ(Down(1, 50, 60), S_OK);
    ASSERT_EQ(Up(1, 50, 60), S_OK);
    EXPECT_EQ(Foreground().size(), 1u);
}

TEST_F(CreationLayerTest, InterleavedPointersKeepTheirOwnStrokesGroupsAndRecords)
{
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
    ASSERT_EQ(Up(2, 320, 300), S_OK);
    EXPECT_TRUE(layer->GetLocalAnnotationCreation(1) == first);
    ASSERT_EQ(Up(1, 120, 100), S_OK);
    EXPECT_EQ(Foreground().size(), 2u);

    // A second stroke of pointer 1 close to its first joins it in a group;
    // pointer 2's stroke stays alone.
    Stroke(1, 125, 100, 10);
    const std::vector<CComPtr<IAnnotation4Base>> page = Foreground();
    ASSERT_EQ(page.size(), 2u);
    int groups = 0;
    for (const CComPtr<IAnnotation4Base>& object : page)
        groups += object->GetAnnotationType() == ANNOTATION_TYPE(ANNOTATION_COLLECTION) ? 1 : 0;
    EXPECT_EQ(groups, 1);

    // Each pointer undoes its own writing.
    ASSERT_TRUE(Undo()->CanUndo());
    Undo()->Undo();
    EXPECT_EQ(Foreground().size(), 2u);
}

TEST_F(CreationLayerTest, ToolsThatDoNotDrawPassTheContactOnOrConsumeIt)
{
    CFontInfo font;
    SDBrushConfigure brush;
    struct Case {
        boost::shared_ptr<CDrawingTool> tool;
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
        EXPECT_EQ(Move(3, 20, 20), E_NOTIMPL) << c.what;
        EXPECT_EQ(Up(3, 20, 20), E_NOTIMPL) << c.what;
    }
    EXPECT_TRUE(Foreground().empty());
}

TEST_F(CreationLayerTest, ShapesOfTwoUnitsOrLessAreDroppedAndOthersAddedAsShapes)
{
    Use(1, Square());
    ASSERT_EQ(Down(1, 100, 100), S_OK);
    ASSERT_EQ(Move(1, 101.5f, 101.5f), S_OK);
    ASSERT_EQ(Up(1, 101.5f, 101.5f), S_OK);
    EXPECT_TRUE(Foreground().empty());

    ASSERT_EQ(Down(1, 100, 100), S_OK);
    ASSERT_EQ(Move(1, 140, 130), S_OK);
    ASSERT_EQ(Up(1, 140, 130), S_OK);
    const std::vector<CComPtr<IAnnotation4Base>> page = Foreground();
    ASSERT_EQ(page.size(), 1u);
    EXPECT_EQ(page[0]->GetAnnotationType(), ANNOTATION_TYPE(3));
    EXPECT_EQ(Undo()->GetUndoType(), tagUNDOREDOTYPE(20));
    EXPECT_NE(std::find(events.begin(), events.end(), "created -1"), events.end());
}

TEST_F(CreationLayerTest, UndoRecordTypesFollowTheObjectKind)
{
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
    struct Case {
        float currentX, currentY;  // start is (100, 100)
        bool keep;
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
        layer->SetDrawingCorners(100, 100, c.currentX, c.currentY);
        layer->SetKeepProportions(c.keep);
        float left = 90, top = 90, right = 110, bottom = 110;
        layer->Snap(c.dx, c.dy, left, top, right, bottom);
        EXPECT_FLOAT_EQ(left, c.left) << c.what;
        EXPECT_FLOAT_EQ(top, c.top) << c.what;
        EXPECT_FLOAT_EQ(right, c.right) << c.what;
        EXPECT_FLOAT_EQ(bottom, c.bottom) << c.what;
    }
}

} // namespace
