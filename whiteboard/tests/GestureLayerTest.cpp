#include <cmath>

#include <gtest/gtest.h>

#include "AnnotationKinds.h"
#include "GestureLayer.h"
#include "GestureLayerTestSupport.h"
#include "IGroupListController.h"
#include "IPageListModel.h"
#include "PageObjectProperties.h"
#include "UndoRedoManager.h"

namespace {

std::string Text(const CAtlString& text)
{
    return std::string(CAtlStringA(text).GetString());
}

// A document of three pages with its real view state, whose visible part
// the test sets, and the gesture layer on its first page.
class GestureLayerTest : public ToolManagerFixture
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
        state()->SetVisiblePartOfDocument(CRect(0, 0, 800, 600));
        state()->SetGlobalZoomRatio(100);
        CFoliosetNotifier* notifier = document->GetNotifier();
        notifier->RefreshScreen.addEventListener([this](PAGE_ID, tagRECT) { ++redraws; }, ListenerPriority::Normal);
    }
    void TearDown() override
    {
        layer.reset();
        ToolManagerFixture::TearDown();
    }
    void Make() { layer.reset(new CGestureLayer(state(), &host, next)); }
    CFakeUIState* state() { return document->uiState.get(); }

    CComPtr<IAnnotation4Base> AddBox(RectF bounds, LONG lockFlags = 0)
    {
        CComPtr<IAnnotation4Base> box = MakeBox(bounds);
        const ANNOTATION_ID id = model->AddToMasterList(box, true);
        EXPECT_EQ(model->AddToForeground(id, CNotePageModel::kOnTop), S_OK);
        if (lockFlags)
            box->PutProperty(CLongProp(PROPID_LOCKFLAGS, lockFlags));
        return box;
    }
    void Zoom(float delta) { layer->OnScaleGestureOverPoint(CPageLayer::Context(), PointF(400, 300), delta); }
    RectF Raw(IAnnotation4Base* object)
    {
        RectF r;
        object->get_RawPosition(&r);
        return r;
    }

    boost::shared_ptr<CCreationDocument> document{new CCreationDocument()};
    boost::shared_ptr<CCreationPageModel> model{new CCreationPageModel(document.get(), L"page0.svg", L"Page 1")};
    boost::shared_ptr<CCreationPageController> controller{new CCreationPageController(document.get(), model)};
    CGestureHost host;
    boost::shared_ptr<CGestureRecordingLayer> next{new CGestureRecordingLayer()};
    boost::shared_ptr<CGestureLayer> layer;
    int redraws = 0;
};

} // namespace

// --- Zoom ----------------------------------------------------------------------------

TEST_F(GestureLayerTest, APinchZoomsBetweenItsLimitsWithAnIndicator)
{
    Make();
    layer->OnGestureBeginWithPoints(CPageLayer::Context(), WhiteBoardGestureZoom, PointF(), PointF(100, 300),
                                    PointF(500, 310));
    EXPECT_EQ(1, layer->GetZoomIndicatorPlacement()); // side by side
    Zoom(2.2f);
    EXPECT_FLOAT_EQ(3.0f, layer->GetSnappedZoom());
    EXPECT_EQ(300, state()->GetGlobalZoomRatio());
    EXPECT_EQ("Maximum Zoom", Text(layer->GetZoomIndicatorText()));
    // Painted over what the layers behind paint, as a boxed text.
    QImage surface(800, 600, QImage::Format_ARGB32);
    surface.fill(0);
    {
        CPageLayer::Context context(new SDGraphicsContext(&surface));
        layer->RefreshBackingStore(context, CRect(0, 0, 800, 600));
    }
    const RectF shown = Raw(layer->GetZoomIndicatorObject());
    EXPECT_NE(0u, surface.pixel(int(shown.X + shown.Width / 2), int(shown.Y)));
    EXPECT_EQ(0u, surface.pixel(2, 598));
    // The running zoom is clamped, so moving back continues from 3.0.
    Zoom(-0.5f);
    EXPECT_EQ(250, state()->GetGlobalZoomRatio());
    Zoom(-3.0f);
    EXPECT_EQ("Minimum Zoom", Text(layer->GetZoomIndicatorText()));
    EXPECT_EQ(50, state()->GetGlobalZoomRatio());
    EXPECT_TRUE(layer->HasZoomIndicator());
    layer->OnGestureEnd(CPageLayer::Context(), WhiteBoardGestureZoom);
    EXPECT_FALSE(layer->HasZoomIndicator());
    EXPECT_FALSE(layer->IsZooming());
    // Steps outside a zoom gesture change nothing.
    Zoom(1.0f);
    EXPECT_EQ(50, state()->GetGlobalZoomRatio());
}

TEST_F(GestureLayerTest, ZoomsSnapToStopsAndToThePageWidthFirst)
{
    Make();
    layer->OnGestureBegin(CPageLayer::Context(), WhiteBoardGestureZoom);
    Zoom(0.04f);
    EXPECT_EQ(100, state()->GetGlobalZoomRatio());
    EXPECT_EQ("100%", Text(layer->GetZoomIndicatorText()));
    Zoom(0.02f); // 1.06: out of the snap again
    EXPECT_EQ(106, state()->GetGlobalZoomRatio());
    EXPECT_EQ("106%", Text(layer->GetZoomIndicatorText()));
    layer->OnGestureEnd(CPageLayer::Context(), WhiteBoardGestureZoom);

    host.pageWidthZoom = 1.02f;
    state()->SetGlobalZoomRatio(100);
    layer->OnGestureBegin(CPageLayer::Context(), WhiteBoardGestureZoom);
    Zoom(0.04f);
    EXPECT_EQ(-1, state()->GetGlobalZoomRatio());
    EXPECT_EQ("Page Width", Text(layer->GetZoomIndicatorText()));

    bool width = false, entire = false;
    EXPECT_FLOAT_EQ(0.7f, layer->GetSnapZoom(0.72f, width, entire));
    EXPECT_TRUE(entire);
    EXPECT_FLOAT_EQ(2.2f, layer->GetSnapZoom(2.2f, width, entire));
    EXPECT_FALSE(width || entire);
}

TEST_F(GestureLayerTest, NoZoomIndicatorInDualPageModeOrWhenTurnedOff)
{
    host.dualPage = true;
    Make();
    layer->OnGestureBegin(CPageLayer::Context(), WhiteBoardGestureZoom);
    Zoom(0.5f);
    EXPECT_EQ(150, state()->GetGlobalZoomRatio());
    EXPECT_FALSE(layer->HasZoomIndicator());

    host.dualPage = false;
    SetGestureSettingInt(L"ShowGestureVisualIndicator", 0);
    Make();
    layer->OnGestureBegin(CPageLayer::Context(), WhiteBoardGestureZoom);
    Zoom(0.5f);
    EXPECT_FALSE(layer->HasZoomIndicator());
}

TEST_F(GestureLayerTest, TheZoomBeforeTheGesturesComesBackAtTheNextOrdinaryPageChange)
{
    state()->SetGlobalZoomRatio(80);
    Make();
    layer->OnGestureBegin(CPageLayer::Context(), WhiteBoardGestureZoom);
    Zoom(0.7f);
    layer->OnGestureEnd(CPageLayer::Context(), WhiteBoardGestureZoom);
    EXPECT_EQ(150, state()->GetGlobalZoomRatio());
    document->GetNotifier()->CurrentPageChanging(PAGE_ID(L"a"), PAGE_ID(L"b"), true);
    EXPECT_EQ(150, state()->GetGlobalZoomRatio());
    document->GetNotifier()->CurrentPageChanging(PAGE_ID(L"a"), PAGE_ID(L"b"), false);
    EXPECT_EQ(80, state()->GetGlobalZoomRatio());
    EXPECT_FALSE(layer->IsZoomRatioSaved());
}

// --- Pan -----------------------------------------------------------------------------

TEST_F(GestureLayerTest, PanningMovesOnlyAlongAxesThatDoNotFitAndStopsAtTheEdges)
{
    host.zoom = 2.0f;
    state()->SetVisiblePartOfDocument(CRect(0, 100, 800, 400)); // fits across, not down
    Make();
    layer->OnGestureBegin(CPageLayer::Context(), WhiteBoardGesturePan);
    tagPOINT p{0, 0};
    layer->OnPanGestureOverPoint(CPageLayer::Context(), p, 100, 40); // 50 and 20 document units
    EXPECT_EQ(CRect(0, 80, 800, 380), state()->GetVisiblePartOfDocument());
    // Pulling far beyond the top stops there...
    layer->OnPanGestureOverPoint(CPageLayer::Context(), p, 0, 1000);
    EXPECT_EQ(CRect(0, 0, 800, 300), state()->GetVisiblePartOfDocument());
    // ...and moving back moves the page back at once.
    layer->OnPanGestureOverPoint(CPageLayer::Context(), p, 0, -20);
    EXPECT_EQ(CRect(0, 10, 800, 310), state()->GetVisiblePartOfDocument());
    const int before = redraws;
    layer->OnGestureEnd(CPageLayer::Context(), WhiteBoardGesturePan);
    EXPECT_EQ(before + 1, redraws);

    CRect r(700, 0, 900, 100);
    int cx = 0, cy = 0;
    layer->GetNewVisibleDocumentRect(r, 50, 0, cx, cy);
    EXPECT_EQ(CRect(600, 0, 800, 100), r);
    EXPECT_EQ(-150, cx);
}

// --- Swipes --------------------------------------------------------------------------

class GestureSwipeTest : public GestureLayerTest
{
protected:
    void SetUp() override
    {
        GestureLayerTest::SetUp();
        pagesDocument.reset(new CWhiteboardTestDocument());
        const tagGROUPID group = pagesDocument->GetGroupListController()->AddGroup(L"A", 0xFFFFFFFFu);
        for (unsigned i = 0; i < 3; ++i)
            pages.push_back(pagesDocument->GetPageListController()->AddPageWithGroup(group, i, false));
        pagesDocument->uiState->SetCurrentPage(pages[0], true, false);
        host.document = pagesDocument;
        host.model = model; // a page of the same height for the indicator's bounds
        pagesDocument->uiState->SetVisiblePartOfDocument(CRect(0, 0, 800, 600));
    }
    void Make() { layer.reset(new CGestureLayer(pagesDocument->uiState.get(), &host, next)); }
    CFakeUIState* view() { return pagesDocument->uiState.get(); }
    int Current()
    {
        for (size_t i = 0; i < pages.size(); ++i)
            if (pages[i] == view()->GetCurrentPage())
                return static_cast<int>(i);
        return -1;
    }

    boost::shared_ptr<CWhiteboardTestDocument> pagesDocument;
    std::vector<PAGE_ID> pages;
};

TEST_F(GestureSwipeTest, ALeftSwipeShowsTheNextPageAfterTheGestureHandling)
{
    Make();
    layer->OnSwipeGestureLeft(PointF(300, 200), PointF(100, 200));
    // Posted, not done: the change would destroy this page's layers.
    EXPECT_EQ(0, Current());
    ASSERT_EQ(1u, host.posted.size());
    host.RunPosted();
    EXPECT_EQ(1, Current());
    // The page change shows the new page's number above the swipe centre.
    EXPECT_TRUE(layer->HasSwipeIndicator());
    EXPECT_EQ("2", Text(layer->GetSwipeIndicatorText()));
    CComPtr<IAnnotation4Base> indicator = layer->GetSwipeIndicatorObject();
    const RectF r = Raw(indicator);
    EXPECT_NEAR(200, r.X + r.Width / 2, 0.5);
    EXPECT_NEAR(200, r.Y + r.Height, 0.5);
    // It fades away on the ink-fading ticks.
    for (int i = 0; i < 100 && layer->HasSwipeIndicator(); ++i)
        layer->UpdateFadingInk(0.1);
    EXPECT_FALSE(layer->HasSwipeIndicator());

    layer->OnSwipeGestureRight(PointF(100, 200), PointF(300, 200));
    host.RunPosted();
    EXPECT_EQ(0, Current());
}

TEST_F(GestureSwipeTest, APageBuiltForTheSwipesPageChangeShowsItsNumberOnceItIsSized)
{
    // As the view does: the old page goes and the new one is built and
    // sized while the page change is announced.
    pagesDocument->GetNotifier()->CurrentPageChanged.addEventListener(
        [this](PAGE_ID, PAGE_ID) {
            layer.reset();
            Make();
            host.zoom = 2.0f;
        },
        ListenerPriority::Normal);
    Make();
    layer->OnSwipeGestureLeft(PointF(300, 200), PointF(100, 200));
    host.RunPosted();
    EXPECT_EQ(1, Current());
    ASSERT_TRUE(layer->HasSwipeIndicator());
    EXPECT_EQ("2", Text(layer->GetSwipeIndicatorText()));
    // Above the swipe centre at the new page's zoom.
    const RectF r = Raw(layer->GetSwipeIndicatorObject());
    EXPECT_NEAR(100, r.X + r.Width / 2, 0.5);
    EXPECT_NEAR(100, r.Y + r.Height, 0.5);
    EXPECT_EQ(0.0f, view()->GetSwipeCenterPoint().X);

    // A page built for a change by other means shows no number.
    view()->SetCurrentPage(pages[2], true, false);
    host.RunPosted();
    EXPECT_FALSE(layer->HasSwipeIndicator());
}

TEST_F(GestureSwipeTest, TheDirectionSettingIsReadExactly)
{
    struct Case {
        const wchar_t* setting;
        int afterLeft;
        int afterRight;
    } cases[] = {{L"left", 2, 0}, {L"right", 0, 2}, {L"up", 0, 0}, {L"Left", 0, 0}};
    for (const Case& c : cases) {
        SetGestureSetting(L"SwipeNextPageDirection", c.setting);
        view()->SetCurrentPage(pages[1], true, false);
        Make();
        layer->OnSwipeGestureLeft(PointF(300, 200), PointF(100, 200));
        host.RunPosted();
        EXPECT_EQ(c.afterLeft, Current()) << CAtlStringA(c.setting).GetString();
        view()->SetCurrentPage(pages[1], true, false);
        layer->OnSwipeGestureRight(PointF(100, 200), PointF(300, 200));
        host.RunPosted();
        EXPECT_EQ(c.afterRight, Current()) << CAtlStringA(c.setting).GetString();
    }
}

TEST_F(GestureSwipeTest, AtTheEndsTheSwipeOnlySaysWhy)
{
    Make();
    layer->OnSwipeGestureRight(PointF(100, 200), PointF(300, 200));
    EXPECT_TRUE(host.posted.empty());
    EXPECT_EQ("First Page", Text(layer->GetSwipeIndicatorText()));

    // An empty last page gets no page after it.
    view()->SetCurrentPage(pages[2], true, false);
    Make();
    layer->OnSwipeGestureLeft(PointF(300, 200), PointF(100, 200));
    EXPECT_TRUE(host.posted.empty());
    EXPECT_EQ("Last Page", Text(layer->GetSwipeIndicatorText()));
    EXPECT_EQ(2, Current());
}

// --- Object gestures -------------------------------------------------------------------

TEST_F(GestureLayerTest, LockModesGateScalingAndRotating)
{
    Make();
    struct Case {
        LONG lock;
        bool rotates;
        bool scales;
    } cases[] = {{0, true, true}, {0x14, true, false}, {0x1c, false, false}, {0x1e, false, false}};
    for (const Case& c : cases) {
        CComPtr<IAnnotation4Base> box = AddBox(RectF(100, 100, 100, 100), c.lock);
        EXPECT_EQ(c.rotates, layer->IsGestureRotatable(box)) << c.lock;
        EXPECT_EQ(c.scales, layer->IsGestureScalable(box)) << c.lock;
    }
    // A refused begin leaves the steps without effect.
    CComPtr<IAnnotation4Base> box = AddBox(RectF(100, 100, 100, 100), 0x14);
    layer->OnAnnotationGestureBegin(CPageLayer::Context(), WhiteBoardGestureScale, box, PointF(), PointF(), PointF());
    layer->OnScaleGestureOverAnnotation(CPageLayer::Context(), box, PointF(150, 150), PointF(), PointF(), 0.5f);
    EXPECT_FLOAT_EQ(100, Raw(box).Width);
    EXPECT_EQ(E_FAIL, layer->OnScaleGestureOverAnnotation(CPageLayer::Context(), nullptr, PointF(), PointF(),
                                                           PointF(), 0.5f));
}

TEST_F(GestureLayerTest, APinchOnAnObjectIsOneResizeStep)
{
    Make();
    CComPtr<IAnnotation4Base> box = AddBox(RectF(100, 100, 100, 100));
    layer->OnAnnotationGestureBegin(CPageLayer::Context(), WhiteBoardGestureScale, box, PointF(), PointF(), PointF());
    // About the point under the fingers, here the object's centre.
    layer->OnScaleGestureOverAnnotation(CPageLayer::Context(), box, PointF(150, 150), PointF(), PointF(), 0.5f);
    EXPECT_FLOAT_EQ(150, Raw(box).Width);
    EXPECT_FLOAT_EQ(75, Raw(box).X);
    // Wider than 1600 is refused; the object keeps its last allowed size.
    layer->OnScaleGestureOverAnnotation(CPageLayer::Context(), box, PointF(150, 150), PointF(), PointF(), 20.0f);
    EXPECT_FLOAT_EQ(150, Raw(box).Width);
    layer->OnAnnotationGestureEnd(CPageLayer::Context(), WhiteBoardGestureScale, box, PointF(), PointF(), PointF(),
                                  false);
    CUndoRedoManager* undo = document->GetUndoRedoManager();
    ASSERT_TRUE(undo->CanUndo());
    EXPECT_STREQ("Resize", undoRedoTypeToString(undo->GetUndoType()));
    undo->Undo();
    EXPECT_FLOAT_EQ(100, Raw(box).Width);
    EXPECT_FALSE(undo->CanUndo());
    undo->Redo();
    EXPECT_FLOAT_EQ(150, Raw(box).Width);
}

TEST_F(GestureLayerTest, TwistsTurnObjectsAndSnapOnlyASingleOne)
{
    Make();
    CComPtr<IAnnotation4Base> box = AddBox(RectF(100, 100, 100, 100));
    layer->OnAnnotationGestureBegin(CPageLayer::Context(), WhiteBoardGestureRotate, box, PointF(), PointF(),
                                    PointF());
    // 88 degrees in radians: within 2.5 degrees of 90, so it snaps.
    layer->OnRotateGestureOverAnnotation(CPageLayer::Context(), box, PointF(150, 150), PointF(), PointF(),
                                         88.0f / 57.29578f, false);
    EXPECT_NEAR(90, box->get_Rotation(), 0.01);
    layer->OnAnnotationGestureEnd(CPageLayer::Context(), WhiteBoardGestureRotate, box, PointF(150, 150), PointF(),
                                  PointF(), false);
    ASSERT_EQ(1u, controller->rotations.size());
    EXPECT_NEAR(90, controller->rotations[0].angle, 0.01);

    // One of a set of three: each turns about its own centre, unsnapped.
    CComPtr<IAnnotation4Base> a = AddBox(RectF(0, 0, 50, 50));
    CComPtr<IAnnotation4Base> b = AddBox(RectF(300, 0, 50, 50));
    CComPtr<IAnnotation4Base> c = AddBox(RectF(0, 300, 50, 50));
    host.sets.push_back({PageObjects::IdOf(a), PageObjects::IdOf(b), PageObjects::IdOf(c)});
    layer->OnAnnotationGestureBegin(CPageLayer::Context(), WhiteBoardGestureRotate, b, PointF(), PointF(), PointF());
    layer->OnRotateGestureOverAnnotation(CPageLayer::Context(), b, PointF(200, 200), PointF(), PointF(),
                                         88.0f / 57.29578f, false);
    for (IAnnotation4Base* o : {a.p, b.p, c.p})
        EXPECT_NEAR(88, o->get_Rotation(), 0.01);
    EXPECT_FLOAT_EQ(300, Raw(b).X);
}

TEST_F(GestureLayerTest, ARotationForAPointTurnsTheObjectUnderItTheOtherWay)
{
    Make();
    CComPtr<IAnnotation4Base> box = AddBox(RectF(100, 100, 100, 100));
    model->scripted = box;
    layer->OnGestureBegin(CPageLayer::Context(), WhiteBoardGesturePan);
    layer->OnRotateGestureOverPoint(CPageLayer::Context(), PointF(150, 150), 10.0f);
    EXPECT_NEAR(350, box->get_Rotation(), 0.01);
    // Released by its holders meanwhile: the layer still holds it.
    model->scripted.Release();
    layer->OnGestureEnd(CPageLayer::Context(), WhiteBoardGesturePan);
    // The end hands the final angle to the controller, about the object's centre.
    ASSERT_EQ(1u, controller->rotations.size());
    EXPECT_NEAR(350, controller->rotations[0].angle, 0.01);
    EXPECT_EQ(-1, controller->rotations[0].pointer);
}

// The editing controller's own rotation, undo included.
class CRotatingController : public CCreationPageController
{
public:
    using CCreationPageController::CCreationPageController;
    void PutRotation(ANNOTATION_ID id, float angle, const POINTER_ID& pointer, PointF* centre) override
    {
        CNotePageController::PutRotation(id, angle, pointer, centre);
    }
};

TEST_F(GestureLayerTest, UndoAfterATwistRestoresTheAngleInOneRotateStep)
{
    boost::shared_ptr<CRotatingController> rotating(new CRotatingController(document.get(), model));
    document->pages->controller = rotating;
    host.controller = rotating;
    Make();
    CComPtr<IAnnotation4Base> box = AddBox(RectF(100, 100, 100, 100));
    layer->OnAnnotationGestureBegin(CPageLayer::Context(), WhiteBoardGestureRotate, box, PointF(), PointF(),
                                    PointF());
    for (int i = 0; i < 3; ++i)
        layer->OnRotateGestureOverAnnotation(CPageLayer::Context(), box, PointF(150, 150), PointF(), PointF(), 0.2f,
                                             false);
    const float turned = box->get_Rotation();
    EXPECT_NEAR(34.38f, turned, 0.01f);
    layer->OnAnnotationGestureEnd(CPageLayer::Context(), WhiteBoardGestureRotate, box, PointF(150, 150), PointF(),
                                  PointF(), false);
    EXPECT_NEAR(turned, box->get_Rotation(), 0.01f);
    CUndoRedoManager* undo = document->GetUndoRedoManager();
    ASSERT_TRUE(undo->CanUndo());
    EXPECT_STREQ("Rotate", undoRedoTypeToString(undo->GetUndoType()));
    undo->Undo();
    EXPECT_NEAR(0.0f, box->get_Rotation(), 0.01f);
    EXPECT_FALSE(undo->CanUndo());
    undo->Redo();
    EXPECT_NEAR(turned, box->get_Rotation(), 0.01f);
}

TEST(GestureLayerAngles, RadiansBecomeDegreesFromZeroTo360)
{
    EXPECT_NEAR(354.27f, CGestureLayer::ConvertAngleFromRadToDegree(-0.1f), 0.01f);
    EXPECT_NEAR(0.0f, CGestureLayer::ConvertAngleFromRadToDegree(0.0f), 1e-6f);
    EXPECT_NEAR(90.0f, CGestureLayer::ConvertAngleFromRadToDegree(1.5707964f + 6.2831855f), 0.01f);
}
