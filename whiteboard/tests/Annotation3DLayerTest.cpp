#include <gtest/gtest.h>

#include "Annotation3DLayer.h"
#include "SelectionLayersTestSupport.h"

namespace {

// A model that records what the 3D layer asks of it.
class CFakeModel : public CSelectable, public IAnnotation3D
{
public:
    explicit CFakeModel(RectF bounds) : CSelectable(ANNOTATION_3D, bounds) {}

    HRESULT QueryInterface(const _GUID& riid, void** out) override
    {
        if (riid == UUID_IAnnotation3D) {
            *out = static_cast<IAnnotation3D*>(this);
            AddRef();
            return S_OK;
        }
        return CSelectable::QueryInterface(riid, out);
    }
    ULONG AddRef() override { return CSelectable::AddRef(); }
    ULONG Release() override { return CSelectable::Release(); }

    void Query3DResourceFiles(COrvelFilePathArray&) override {}
    bool GetPathList(std::vector<CAtlString>&, std::vector<CAtlString>&) override { return false; }
    void On2DInput(InputState, const PointF&, bool& redraw) override
    {
        calls.push_back("input");
        redraw = true;
    }
    bool OnRotationHandleBegin(const PointF&, float, CComPtr<IAnnotation4Base>& handle) override
    {
        calls.push_back(handle.p == static_cast<IAnnotation4Base*>(this) ? "rotate own" : "rotate other");
        return true;
    }
    bool OnScaleHandleBegin(const PointF&, float, CComPtr<IAnnotation4Base>&) override
    {
        calls.push_back("scale");
        return false;
    }
    void OnMultiSelectionRotation(CComPtr<IAnnotation4Base>&) override { calls.push_back("turn with"); }
    void CacheBeginingMatrix() override { calls.push_back("begin matrix"); }
    // Label 2 covers the model's left half.
    int OnHitTestLabel(float x, float y, int& label) override
    {
        const RectF r = Bounds();
        if (x < r.X || x > r.X + r.Width / 2 || y < r.Y || y > r.Y + r.Height)
            return 0;
        label = 2;
        return 4;
    }

    std::vector<std::string> calls;
};

CComPtr<CFakeModel> MakeModel(RectF bounds)
{
    CComPtr<CFakeModel> model;
    model.Attach(new CFakeModel(bounds));
    return model;
}

IAnnotation4Base* Base(CFakeModel* model)
{
    return static_cast<IAnnotation4Base*>(static_cast<CAnnotationBase*>(model));
}

class CSwitchedActivation : public IMixedRealityActivation
{
public:
    bool IsActive() override { return active; }
    bool active = true;
};

class Annotation3DLayerTest : public SelectionLayersFixture
{
protected:
    void TearDown() override
    {
        CAnnotation3DLayer::AttachMixedRealityActivationToAnnotation3DLayer(nullptr);
        SelectionLayersFixture::TearDown();
    }
    CComPtr<CFakeModel> PlaceModel(RectF bounds)
    {
        CComPtr<CFakeModel> object = MakeModel(bounds);
        const ANNOTATION_ID id = model->AddToMasterList(Base(object), true);
        EXPECT_EQ(model->AddToForeground(id, 0xFFFFFFFFu), S_OK);
        return object;
    }
};

} // namespace

TEST_F(Annotation3DLayerTest, TheOperationsWorkWithoutAnInstanceAndGetAnswersTheLiveOne)
{
    EXPECT_EQ(CAnnotation3DLayer::Get(), nullptr);
    {
        boost::shared_ptr<CAnnotation3DLayer> layer(new CAnnotation3DLayer(&host, NULL_PAGE_LAYER));
        EXPECT_EQ(CAnnotation3DLayer::Get(), layer.get());
        EXPECT_EQ(layer->GetLayerName(), CAtlString(L"Annotation3DLayer"));
    }
    EXPECT_EQ(CAnnotation3DLayer::Get(), nullptr);

    // Without a GPU context the contact finds what the page model finds.
    CComPtr<CFakeModel> cube = PlaceModel(RectF(100, 100, 80, 80));
    HITTEST hit;
    CComPtr<IAnnotation4Base> found = CAnnotation3DLayer::OnSingleContactEvent(
        CPageLayer::Context(), &host, PointF(140, 140), 0x2, IAnnotation3D::InputDown, &hit);
    EXPECT_EQ(found.p, Base(cube));
    EXPECT_EQ(hit.Bits(), 0x2u);
    EXPECT_FALSE(CAnnotation3DLayer::OnSingleContactEvent(CPageLayer::Context(), &host, PointF(500, 500), 0x2,
                                                          IAnnotation3D::InputDown, &hit));
    EXPECT_TRUE(cube->calls.empty());

    // The selection form passes nothing to the models.
    controller->GetPageSelection(kPen)->AddSelection(Base(cube), -1);
    boost::shared_ptr<INotePageSelection> selection = controller->GetPageSelection(kPen);
    repaints.clear();
    CAnnotation3DLayer::OnSingleContactEvent(CPageLayer::Context(), &host, IAnnotation3D::InputUp, PointF(140, 140),
                                             selection);
    EXPECT_TRUE(cube->calls.empty());
    EXPECT_TRUE(repaints.empty());
}

TEST_F(Annotation3DLayerTest, TheDisguiseFlipsBothWaysAndRepaintsThePage)
{
    CComPtr<CSelectable> card = Place(RectF(100, 100, 80, 60));
    CComPtr<IAnnotation4Base> object = AsBase(card);
    ASSERT_FALSE(object->IsDisguised());
    EXPECT_TRUE(CAnnotation3DLayer::CheckForDisguiseAction(object, &host));
    EXPECT_TRUE(object->IsDisguised());
    EXPECT_TRUE(CAnnotation3DLayer::CheckForDisguiseAction(object, &host));
    EXPECT_FALSE(object->IsDisguised());
    EXPECT_EQ(repaints, (std::vector<CRect>{CRect(0, 0, 800, 6000), CRect(0, 0, 800, 6000)}));

    CComPtr<IAnnotation4Base> none;
    EXPECT_FALSE(CAnnotation3DLayer::CheckForDisguiseAction(none, &host));
    EXPECT_FALSE(CAnnotation3DLayer::CheckForDisguiseAction(object, nullptr));
    EXPECT_EQ(repaints.size(), 2u);
}

TEST_F(Annotation3DLayerTest, AHandleDragBeginsOnModelsOnlyAndARotationTurnsTheOtherModelsToo)
{
    CComPtr<CFakeModel> cube = PlaceModel(RectF(100, 100, 80, 80));
    CComPtr<CFakeModel> ball = PlaceModel(RectF(300, 100, 80, 80));
    CComPtr<CSelectable> shape = Place(RectF(500, 100, 80, 80));
    CAtlArray<ANNOTATION_ID> ids;
    ids.Add(PageObjects::IdOf(Base(cube)));
    ids.Add(PageObjects::IdOf(Base(ball)));
    ids.Add(IdOf(shape));

    CComPtr<IAnnotation4Base> plain = AsBase(shape);
    EXPECT_FALSE(CAnnotation3DLayer::CheckFor3DActionBegin(CAnnotation3DLayer::Action3DRotate, ids, plain,
                                                           PointF(0, 0), &host));
    CComPtr<IAnnotation4Base> leader(Base(cube));
    EXPECT_TRUE(CAnnotation3DLayer::CheckFor3DActionBegin(CAnnotation3DLayer::Action3DRotate, ids, leader,
                                                          PointF(0, 0), &host));
    EXPECT_EQ(cube->calls, (std::vector<std::string>{"begin matrix", "rotate own"}));
    EXPECT_EQ(ball->calls, (std::vector<std::string>{"begin matrix", "rotate other"}));
    EXPECT_EQ(repaints.size(), 1u);

    // A scaling begins on the one model; nobody took it, nothing repaints.
    cube->calls.clear();
    ball->calls.clear();
    EXPECT_TRUE(CAnnotation3DLayer::CheckFor3DActionBegin(CAnnotation3DLayer::Action3DScale, ids, leader,
                                                          PointF(0, 0), &host));
    EXPECT_EQ(cube->calls, std::vector<std::string>{"scale"});
    EXPECT_TRUE(ball->calls.empty());
    EXPECT_EQ(repaints.size(), 1u);

    // The other selected models turn with the leader.
    Select(kPen, {cube, ball, shape});
    boost::shared_ptr<INotePageSelection> selection = controller->GetPageSelection(kPen);
    ball->calls.clear();
    cube->calls.clear();
    CAnnotation3DLayer::Process3DRotationForMultiSelection(leader, selection);
    EXPECT_EQ(ball->calls, std::vector<std::string>{"turn with"});
    EXPECT_TRUE(cube->calls.empty());
}

TEST_F(Annotation3DLayerTest, AModelsLabelTakesADragButADropOnlyOfOnePlainObjectWithAnActiveActivation)
{
    boost::shared_ptr<CAnnotation3DLayer> layer(new CAnnotation3DLayer(&host, NULL_PAGE_LAYER));
    CComPtr<CFakeModel> cube = PlaceModel(RectF(100, 100, 80, 80));
    CComPtr<CFakeModel> ball = PlaceModel(RectF(300, 100, 80, 80));
    WhiteboardPageLayers::DraggingInfo info;
    info.annotations.Add(CComPtr<IAnnotation4Base>(Base(ball)));
    info.ids.Add(PageObjects::IdOf(Base(ball)));
    const Contact onLabel = At(110, 140, kMouse, WhiteboardPage::ContactMove);
    const Contact offLabel = At(170, 140, kMouse, WhiteboardPage::ContactMove);

    EXPECT_EQ(layer->OnAnnotationsDragOver(onLabel, info), S_OK);
    EXPECT_EQ(layer->OnAnnotationsDragOver(offLabel, info), E_NOTIMPL);

    // No activation, or a model dragged: the drop goes on down the chain.
    DRAGANDDROPACTION action = DRAGANDDROPACTION_NONE;
    EXPECT_EQ(layer->OnAnnotationsDragDropped(onLabel, info, action), E_NOTIMPL);
    CSwitchedActivation activation;
    CAnnotation3DLayer::AttachMixedRealityActivationToAnnotation3DLayer(&activation);
    EXPECT_EQ(layer->OnAnnotationsDragDropped(onLabel, info, action), E_NOTIMPL);
    EXPECT_GE(model->GetForegroundAnnotationIndex(PageObjects::IdOf(Base(ball))), 0);
}
