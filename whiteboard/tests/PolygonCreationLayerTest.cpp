/*
 * Builds irregular polygons through presses and releases on a page and checks what
 * CPolygonCreationLayer leaves behind. Each accepted release adds a vertex, and until the polygon
 * closes it is shown by temporary objects that stay out of the undo history. Closing takes those
 * away and adds one shape, or one line when the vertices have no area, as a single undo step. The
 * fixture ties document, model, controller and host together, and BuildPage must fill the host
 * before it creates the layer. Tools belong to the manager, so a tool set for a pointer outlives a
 * rebuilt page.
 */
#include <algorithm>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "../../libAnnotation/tests/GraphTestSupport.h"
#include "AnnotationFactory.h"
#include "AnnotationKinds.h"
#include "AnnotationRasterImage.h"
#include "CreationLayerTestSupport.h"
#include "IAnnotation4Graph2D.h"
#include "IAnnotation4Parent.h"
#include "PageObjectProperties.h"
#include "PolygonCreationLayer.h"

namespace {

const char* const kPolygonOutline =
    "<path fill-rule=\"evenodd\" d=\"M0.00 0.00 L10.00 0.00 L5.00 10.00 \" fill=\"none\" stroke=\"#000000\" "
    "stroke-width=\"2\"/>";

// A graph under the page point; it can refuse shapes, and it cannot be
// copied (its XML is empty).
class CGraphUnder : public CBox, public IAnnotation4Graph2D, public IAnnotation4Parent
{
public:
    // The bounds run from 50 to 450 both ways and so surround the triangle used with this graph,
    // but whether it counts as enclosed is answered by the flag alone.
    CGraphUnder() : CBox(RectF(50, 50, 400, 400), ANNOTATION_TYPE(40)) {}
    // Each interface has its own base subobject, so the casts must name it before the pointer goes
    // out as void. The last branch returns at once, so the AddRef below counts only for the two
    // graph interfaces.
    HRESULT QueryInterface(const _GUID& riid, void** out) override
    {
        if (riid == UUID_IAnnotation4Graph2D)
            *out = static_cast<IAnnotation4Graph2D*>(this);
        else if (riid == UUID_IAnnotation4Parent)
            *out = static_cast<IAnnotation4Parent*>(this);
        else
            return CBox::QueryInterface(riid, out);
        AddRef();
        return S_OK;
    }
    // Both counting methods are overridden here so that all bases share the one count kept by
    // CBox.
    ULONG AddRef() override { return CBox::AddRef(); }
    ULONG Release() override { return CBox::Release(); }

    int GetLabelType(CComPtr<IAnnotation4Base>) override { return -1; }
    CAtlString GetLabelGuid(LabelType_t) override { return CAtlString(); }
    CComPtr<IAnnotation4Base> SetLabel(CComPtr<IAnnotation4Base>, const LabelType_t&) override { return CComPtr<IAnnotation4Base>(); }
    void AssessOrphanDataSets() override {}
    float GetDrawerHeight() override { return 0.0f; }

    bool EnclosesAnnotation(IAnnotation4Base*) override { return encloses; }
    // Notes the type it is asked about, so a test can check both that the question came once and
    // what it was about.
    bool CanActAsParentForAnnotationType(ANNOTATION_TYPE type) override
    {
        askedFor.push_back(type);
        return takes;
    }
    HRESULT GetSnapPointsForPoint(const PointF&, CAtlArray<PointF>&, bool) override { return E_NOTIMPL; }
    bool SupportsSnapTo() override { return false; }
    void highlightSnapLine(bool) override {}
    void setHighlightSnapPoint(const PointF&) override {}
    void GetChildGUIDList(CAtlArray<CAtlString>&) override {}
    unsigned GetCount() override { return unsigned(children.size()); }
    // An index past the end gives a null pointer rather than an error.
    CComPtr<IAnnotation4Base> GetSubAnnotationByIndex(unsigned i) override
    {
        return i < children.size() ? children[i] : CComPtr<IAnnotation4Base>();
    }
    unsigned GetIndexForAnnotation(IAnnotation4Base*) override { return 0; }
    // Erasing releases the list's reference while object is still used on the following line, so
    // the caller must hold a reference of its own.
    HRESULT RemoveAnnotation(IAnnotation4Base* object) override
    {
        for (size_t i = 0; i < children.size(); ++i) {
            if (children[i].p == object) {
                children.erase(children.begin() + long(i));
                object->SetAnnotationParent(CComPtr<IAnnotation4Base>());
                return S_OK;
            }
        }
        return E_FAIL;
    }
    HRESULT FindSubAnnWithSnapInfo(CComPtr<IAnnotation4Base>&) override { return S_OK; }
    // The position is ignored and the object goes to the end. The counter is not lowered on
    // removal, so a test can still see an insertion that was later taken back.
    HRESULT InsertAnnotation(IAnnotation4Base* object, int) override
    {
        children.push_back(CComPtr<IAnnotation4Base>(object));
        // The child is told its parent through the CBox base, which is the object's identity as an
        // annotation.
        object->SetAnnotationParent(CComPtr<IAnnotation4Base>(static_cast<CBox*>(this)));
        ++inserted;
        return S_OK;
    }
    HRESULT InsertAnnotations(IAnnotation4List*) override { return E_NOTIMPL; }
    HRESULT InsertAnnotation2(IAnnotation4Base* object, int at) override { return InsertAnnotation(object, at); }
    HRESULT RemoveAll() override { return S_OK; }
    CComPtr<IAnnotation4Base> GetSubAnnotationByPoint(PointF, float, unsigned long long, HITTEST*,
                                                      ANNOTATION_TYPE) override
    {
        return {};
    }
    HRESULT RecalculateBoundingRect(bool) override { return S_OK; }
    bool HasAnnotation(ANNOTATION_ID) override { return false; }

    bool encloses = true;
    bool takes = true;
    int inserted = 0;
    std::vector<ANNOTATION_TYPE> askedFor;
    std::vector<CComPtr<IAnnotation4Base>> children;
};

class PolygonCreationLayerTest : public ToolManagerFixture
{
protected:
    // The base fixture comes before BuildPage because the layer is given the tool manager. The
    // polygon tool is set only once here, which is enough for tests that call BuildPage again.
    void SetUp() override
    {
        EnsureWhiteboardTestEnvironment();
        ToolManagerFixture::SetUp();
        RegisterBuiltInAnnotationKinds();
        BuildPage();
        UsePolygon(1);
    }
    void TearDown() override
    {
        // The layer goes first, while the manager it was given and the host it points to still
        // exist.
        layer.reset();
        ToolManagerFixture::TearDown();
    }

    // A new empty page with its own document, and a new layer on it.
    void BuildPage()
    {
        // Let go in the order the fixture itself would.
        layer.reset();
        // Host and fixture both hold shared pointers, so an old object dies only when both have
        // let go. The model and controller were made with a raw document pointer, which is why the
        // document comes last in each group.
        host.controller.reset();
        host.model.reset();
        host.document.reset();
        controller.reset();
        model.reset();
        document.reset();
        document.reset(new CCreationDocument());
        model.reset(new CCreationPageModel(document.get(), L"page0.svg", L"Page 1"));
        controller.reset(new CCreationPageController(document.get(), model));
        // The document gets the controller before the layer is made, so the layer finds a complete
        // page from its first call.
        document->pages->controller = controller;
        host.document = document;
        host.model = model;
        host.controller = controller;
        // The layer takes the UI state and the host as raw pointers, so both must outlive it.
        layer.reset(new CPolygonCreationLayer(manager, document->uiState.get(), &host, next, nullptr, nullptr));
        CFoliosetNotifier* notifier = document->GetNotifier();
        // The listeners belong to the new document's notifier, so they have to be added again for
        // each page. The events list itself is not cleared here and keeps what earlier pages
        // reported.
        notifier->UserAnnotationCreated.addEventListener(
            [this](PAGE_ID, ANNOTATION_ID id) { events.push_back("created " + std::to_string(id)); },
            ListenerPriority::Normal);
        notifier->UserAnnotationDeleted.addEventListener(
            [this](PAGE_ID, ANNOTATION_ID id) { events.push_back("deleted " + std::to_string(id)); },
            ListenerPriority::Normal);
    }

    void UsePolygon(POINTER_ID pointer)
    {
        // Width 3 and the dash style given here are the values that the side properties are later
        // compared with.
        manager->PutCurrentTool(pointer,
                                manager->CreateIrregularPolygonTool(0x0000FF, 3, 0xFFFFFFFF, 200, kPolygonOutline,
                                                                    SDDashStyleDash),
                                false);
    }
    void UsePen(POINTER_ID pointer)
    {
        manager->PutCurrentTool(pointer,
                                manager->CreatePenTool(0xFF, 3, 255, 6, false, SDDashStyleSolid,
                                                       static_cast<eSDLineCap>(0), static_cast<eSDLineCap>(0)),
                                false);
    }
    HRESULT Down(POINTER_ID pointer, float x, float y)
    {
        // The cursor action is required by the call but dropped, since these tests look only at
        // the result.
        CURSORACTION action = 0;
        return layer->OnLButtonDown(pointer, CPageLayer::Context(), 1, PointF(x, y), action);
    }
    HRESULT Up(POINTER_ID pointer, float x, float y)
    {
        return layer->OnLButtonUp(pointer, CPageLayer::Context(), 1, PointF(x, y));
    }
    // A press and release at each point.
    void Vertices(POINTER_ID pointer, std::initializer_list<PointF> points)
    {
        for (const PointF& p : points) {
            // ASSERT_EQ leaves only this helper when it fails; the calling test is marked as
            // failed but runs on.
            ASSERT_EQ(Down(pointer, p.X, p.Y), S_OK);
            ASSERT_EQ(Up(pointer, p.X, p.Y), S_OK);
        }
    }
    std::vector<CComPtr<IAnnotation4Base>> Foreground()
    {
        // The copies hold references, so objects taken off the page later remain usable by the
        // test.
        std::vector<CComPtr<IAnnotation4Base>> objects;
        for (unsigned i = 0; i < model->GetForegroundAnnotationCount(); ++i)
            objects.push_back(model->GetForegroundAnnotationByIndex(i));
        return objects;
    }
    // The one object left on the page, with the undo type that added it.
    CComPtr<IAnnotation4Base> Finished(tagUNDOREDOTYPE type)
    {
        std::vector<CComPtr<IAnnotation4Base>> objects = Foreground();
        EXPECT_EQ(objects.size(), 1u);
        EXPECT_EQ(Undo()->GetUndoCount(), 1u);
        EXPECT_EQ(Undo()->GetUndoType(), type);
        return objects.empty() ? CComPtr<IAnnotation4Base>() : objects[0];
    }
    static RectF Raw(IAnnotation4Base* object)
    {
        RectF raw;
        object->get_RawPosition(&raw);
        return raw;
    }
    static bool OpenMark(IAnnotation4Base* object)
    {
        // The result of GetProperty is not looked at, so an object that lacks the property gives
        // the value CBoolProp starts with.
        CBoolProp open(146);
        object->GetProperty(&open);
        return open.m_value;
    }
    CUndoRedoManager* Undo() { return document->GetUndoRedoManager(); }
    size_t Count(const std::string& prefix)
    {
        size_t n = 0;
        // Adds 1 for an event that begins with the prefix, except when the id is -1: \"deleted 7\"
        // counts for \"deleted \", \"deleted -1\" does not.
        for (const std::string& e : events)
            n += e.compare(0, prefix.size(), prefix) == 0 && e != prefix + "-1";
        return n;
    }

    boost::shared_ptr<CCreationDocument> document;
    boost::shared_ptr<CCreationPageModel> model;
    boost::shared_ptr<CCreationPageController> controller;
    // Declared before the layer so that it is destroyed after it.
    CCreationHost host;
    boost::shared_ptr<CRecordingNextLayer> next{new CRecordingNextLayer()};
    boost::shared_ptr<CPolygonCreationLayer> layer;
    std::vector<std::string> events;
};

TEST_F(PolygonCreationLayerTest, OnlyTheIrregularPolygonToolIsTakenAndOnlyItsReleasePlacesAVertex)
{
    // A press is taken but changes nothing on the page. The move between press and release goes on
    // down the chain, and only the release makes the first object.
    EXPECT_EQ(Down(1, 100, 100), S_OK);
    EXPECT_EQ(layer->OnMouseMove(1, CPageLayer::Context(), 1, PointF(150, 150)), E_NOTIMPL);
    EXPECT_EQ(model->GetForegroundAnnotationCount(), 0u);
    EXPECT_EQ(Up(1, 150, 150), S_OK);
    // One vertex: a dot stands for the polygon, outside undo.
    ASSERT_EQ(model->GetForegroundAnnotationCount(), 1u);
    EXPECT_EQ(model->GetForegroundAnnotationByIndex(0)->GetAnnotationType(), ANNOTATION_TYPE(4));
    EXPECT_EQ(Undo()->GetUndoCount(), 0u);

    // Tools are looked up per pointer: pointer 2 with a pen is passed on while pointer 1 still has
    // a polygon open.
    UsePen(2);
    EXPECT_EQ(Down(2, 100, 100), E_NOTIMPL);
    EXPECT_EQ(Up(2, 100, 100), E_NOTIMPL);
    // The same outline is used here as for the irregular tool, so the layer must go by the tool
    // and not by its outline.
    manager->PutCurrentTool(3, manager->CreateRegularPolygonTool(0, 2, 0xFFFFFFFF, 255, kPolygonOutline,
                                                                 SDDashStyleSolid), false);
    EXPECT_EQ(Down(3, 100, 100), E_NOTIMPL);
    EXPECT_EQ(Up(3, 100, 100), E_NOTIMPL);
}

TEST_F(PolygonCreationLayerTest, ATriangleClosedOnItsFirstVertexBecomesOneShapeAndItsSidesLeave)
{
    Vertices(1, {PointF(100, 100), PointF(200, 100), PointF(150, 200)});
    // A dot, then a side per vertex; the sides drawn as lines carry the open mark.
    ASSERT_EQ(model->GetForegroundAnnotationCount(), 3u);
    for (const auto& side : Foreground())
        EXPECT_EQ(side->GetAnnotationType(), ANNOTATION_TYPE(4));
    EXPECT_TRUE(OpenMark(Foreground()[1]));
    EXPECT_TRUE(OpenMark(Foreground()[2]));
    // The record belongs to the layer. The test keeps the pointer over the closing, since the
    // record is emptied for the next polygon and not replaced.
    CPolygonCreationLayer::_POLYGON_DATA* data = layer->GetPolygonData(controller->GetInputId(1));
    ASSERT_TRUE(data != nullptr);
    EXPECT_EQ(data->points.GetCount(), 3u);
    EXPECT_TRUE(data->currentObject == data->polygon);

    // This release is 2 and 3 units from the first vertex. It counts as a hit on it, so the result
    // still measures 100 by 100 from (100, 100).
    Vertices(1, {PointF(102, 103)});
    CComPtr<IAnnotation4Base> shape = Finished(tagUNDOREDOTYPE(20));
    ASSERT_TRUE(shape != nullptr);
    EXPECT_EQ(shape->GetAnnotationType(), ANNOTATION_TYPE(3));
    EXPECT_FALSE(OpenMark(shape));
    const RectF raw = Raw(shape);
    EXPECT_NEAR(raw.X, 100, 0.5);
    EXPECT_NEAR(raw.Y, 100, 0.5);
    EXPECT_NEAR(raw.Width, 100, 0.5);
    EXPECT_NEAR(raw.Height, 100, 0.5);
    // The rotation point is the middle of the bounds, here about (150, 150), and not the first
    // vertex or the page origin.
    const PointF pivot = shape->GetAnnotationRotationPoint();
    EXPECT_NEAR(pivot.X, raw.X + raw.Width / 2, 1e-3);
    EXPECT_NEAR(pivot.Y, raw.Y + raw.Height / 2, 1e-3);
    // Four sides came and went (the closing one included); the record is ready for the next polygon.
    EXPECT_EQ(Count("deleted "), 4u);
    EXPECT_TRUE(data->points.IsEmpty());
    EXPECT_TRUE(data->polygon == nullptr && data->sideLineIds.IsEmpty());

    // Undo takes the shape away; the sides were never part of it.
    Undo()->Undo();
    EXPECT_EQ(model->GetForegroundAnnotationCount(), 0u);
}

TEST_F(PolygonCreationLayerTest, HowAPolygonClosesDecidesWhatIsAdded)
{
    // A release near the first or the latest vertex closes the polygon without adding that point.
    // In the collinear case x runs 150, 300, 100, and the line spans 100 to 300, so it joins the
    // outermost vertices and not the first and last ones.
    const struct {
        const char* what;
        std::vector<PointF> releases;
        ANNOTATION_TYPE kind;
        tagUNDOREDOTYPE undo;
        RectF raw;
    } cases[] = {
        {"twice on one spot: a dot", {PointF(300, 300), PointF(302, 301)}, ANNOTATION_TYPE(4), tagUNDOREDOTYPE(21),
         RectF(300, 300, 1, 1)},
        {"again at the third vertex: the triangle",
         {PointF(100, 100), PointF(200, 100), PointF(150, 200), PointF(152, 198)}, ANNOTATION_TYPE(3),
         tagUNDOREDOTYPE(20), RectF(100, 100, 100, 100)},
        {"collinear across: the line between the extremes",
         {PointF(150, 100), PointF(300, 100), PointF(100, 100), PointF(151, 101)}, ANNOTATION_TYPE(4),
         tagUNDOREDOTYPE(21), RectF(100, 100, 200, 0)},
        {"collinear upright: the line between the lowest and highest",
         {PointF(100, 250), PointF(100, 400), PointF(100, 200), PointF(101, 252)}, ANNOTATION_TYPE(4),
         tagUNDOREDOTYPE(21), RectF(100, 200, 0, 200)},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        // A new page gives an empty undo history, which Finished needs for its count of exactly
        // one.
        BuildPage();
        // Releases alone are sent, so a vertex does not depend on a press before it.
        for (const PointF& p : c.releases)
            ASSERT_EQ(Up(1, p.X, p.Y), S_OK);
        CComPtr<IAnnotation4Base> object = Finished(c.undo);
        ASSERT_TRUE(object != nullptr);
        EXPECT_EQ(object->GetAnnotationType(), c.kind);
        const RectF raw = Raw(object);
        EXPECT_NEAR(raw.X, c.raw.X, 0.5);
        EXPECT_NEAR(raw.Y, c.raw.Y, 0.5);
        // Comparing the far edges instead of the sizes catches a line that has the right length
        // but starts elsewhere.
        EXPECT_NEAR(raw.X + raw.Width, c.raw.X + c.raw.Width, 0.5);
        EXPECT_NEAR(raw.Y + raw.Height, c.raw.Y + c.raw.Height, 0.5);
    }
}

TEST_F(PolygonCreationLayerTest, AReleaseOutsideThePageClosesWithoutAddingAVertex)
{
    // Nothing open: still taken, the selection goes, nothing else changes.
    CComPtr<IAnnotation4Base> box = MakeBox(RectF(500, 500, 50, 50));
    const ANNOTATION_ID boxId = controller->AddToMasterList(box, true);
    EXPECT_EQ(controller->AddToForeground(boxId, 0xFFFFFFFFu, nullptr, -1), S_OK);
    // Selecting the box makes it visible whether a release outside the page clears the selection
    // even with no polygon open.
    host.GetSelPtr(1)->AddSelection(box, -1);
    ASSERT_TRUE(host.GetSelPtr(1)->IsSelected(boxId));
    // Emptied so that the undo counts below hold only what the layer adds.
    Undo()->EmptyUndoRedoHistory(0);
    EXPECT_EQ(Up(1, 801, 100), S_OK);
    EXPECT_FALSE(host.GetSelPtr(1)->IsSelected(boxId));
    EXPECT_EQ(model->GetForegroundAnnotationCount(), 1u);
    EXPECT_EQ(Undo()->GetUndoCount(), 0u);

    // Two vertices open: a release below the page ends them as a line.
    ASSERT_EQ(Up(1, 100, 100), S_OK);
    ASSERT_EQ(Up(1, 200, 150), S_OK);
    // Half a unit below the page is already outside. The point is not added, so the line still
    // ends at x 200; the box keeps index 0 and the line comes after it.
    EXPECT_EQ(Up(1, 150, 6000.5f), S_OK);
    ASSERT_EQ(model->GetForegroundAnnotationCount(), 2u);
    CComPtr<IAnnotation4Base> line = model->GetForegroundAnnotationByIndex(1);
    EXPECT_EQ(line->GetAnnotationType(), ANNOTATION_TYPE(4));
    EXPECT_NEAR(Raw(line).X + Raw(line).Width, 200, 0.5);
    EXPECT_EQ(Undo()->GetUndoType(), tagUNDOREDOTYPE(21));

    // The edges themselves belong to the page.
    EXPECT_EQ(Up(1, 800, 6000), S_OK);
    EXPECT_EQ(Up(1, 0, 0), S_OK);
    EXPECT_EQ(layer->GetPolygonData(controller->GetInputId(1))->points.GetCount(), 2u);
}

TEST_F(PolygonCreationLayerTest, AToolChangeClosesThePolygonAtTheNextReleaseWhichGoesOn)
{
    Vertices(1, {PointF(100, 100), PointF(200, 100), PointF(150, 200)});
    UsePen(1);
    // The notice alone must not close the polygon: all three temporary objects are still there
    // afterwards.
    layer->OnCurrentToolChanged(TOOL(1), 1);
    EXPECT_EQ(model->GetForegroundAnnotationCount(), 3u);  // still open
    EXPECT_EQ(Down(1, 400, 400), E_NOTIMPL);
    // The release does two things: it closes the open polygon without the point (400, 400), and it
    // still goes on, because it belongs to the pen.
    EXPECT_EQ(Up(1, 400, 400), E_NOTIMPL);
    CComPtr<IAnnotation4Base> shape = Finished(tagUNDOREDOTYPE(20));
    ASSERT_TRUE(shape != nullptr);
    EXPECT_EQ(shape->GetAnnotationType(), ANNOTATION_TYPE(3));
    // Later releases of the pen change nothing here.
    EXPECT_EQ(Up(1, 400, 400), E_NOTIMPL);
    EXPECT_EQ(Undo()->GetUndoCount(), 1u);
}

TEST_F(PolygonCreationLayerTest, ThePageCanCloseEveryOpenPolygon)
{
    UsePolygon(2);
    // Polygons are kept by input id, so the two pointers need different ids or their vertices
    // would mix.
    ASSERT_NE(controller->GetInputId(1), controller->GetInputId(2));
    Vertices(1, {PointF(100, 100), PointF(200, 100), PointF(150, 200)});
    Vertices(2, {PointF(400, 400), PointF(500, 500)});
    // Three vertices and two vertices stand as 3 + 2 = 5 temporary objects.
    EXPECT_EQ(model->GetForegroundAnnotationCount(), 5u);
    layer->FinishIrregularPolygonCreation();
    std::vector<CComPtr<IAnnotation4Base>> objects = Foreground();
    ASSERT_EQ(objects.size(), 2u);
    std::vector<ANNOTATION_TYPE> kinds = {objects[0]->GetAnnotationType(), objects[1]->GetAnnotationType()};
    // Sorted because the order in which open polygons are closed is not part of what is promised.
    std::sort(kinds.begin(), kinds.end());
    EXPECT_EQ(kinds, (std::vector<ANNOTATION_TYPE>{ANNOTATION_TYPE(3), ANNOTATION_TYPE(4)}));
    // Each polygon gets its own undo step, so they can be undone one by one.
    EXPECT_EQ(Undo()->GetUndoCount(), 2u);
    // Nothing is left open to close again.
    layer->FinishIrregularPolygonCreation();
    EXPECT_EQ(Undo()->GetUndoCount(), 2u);
}

TEST_F(PolygonCreationLayerTest, SidesCarryThePolygonsLineProperties)
{
    Vertices(1, {PointF(100, 100), PointF(200, 100)});
    CComPtr<IAnnotation4Base> polygon = layer->GetPolygonData(controller->GetInputId(1))->polygon;
    ASSERT_TRUE(polygon != nullptr);
    CColorProp colour(PROPID_LINECOLOR);
    CLongProp width(PROPID_LINETHICKNESS);
    CLongProp transparency(PROPID_TRANSPARENCY);
    CDashStyleProp dash(21);
    polygon->GetProperty(&colour);
    polygon->GetProperty(&width);
    polygon->GetProperty(&transparency);
    polygon->GetProperty(&dash);
    // These two asserts tie the polygon to the tool's values, so the comparisons below cannot pass
    // merely because both sides were left at their defaults.
    ASSERT_EQ(width.m_value, 3);
    ASSERT_EQ(dash.m_value, SDDashStyleDash);
    std::vector<CComPtr<IAnnotation4Base>> sides = Foreground();
    ASSERT_EQ(sides.size(), 2u);
    for (size_t i = 0; i < sides.size(); ++i) {
        const CComPtr<IAnnotation4Base>& side = sides[i];
        CColorProp sideColour(PROPID_LINECOLOR);
        CLongProp sideWidth(PROPID_LINETHICKNESS);
        CLongProp sideTransparency(PROPID_TRANSPARENCY);
        CDashStyleProp sideDash(21);
        side->GetProperty(&sideColour);
        side->GetProperty(&sideWidth);
        side->GetProperty(&sideTransparency);
        side->GetProperty(&sideDash);
        EXPECT_EQ(sideColour.m_value, colour.m_value);
        EXPECT_EQ(sideWidth.m_value, 3);
        // The first side is a copy of the dot, made through the stored form,
        // whose two decimals keep an alpha to within 2; the second is given it.
        if (i == 0)
            EXPECT_NEAR(sideTransparency.m_value, transparency.m_value, 2);
        else
            EXPECT_EQ(sideTransparency.m_value, transparency.m_value);
        EXPECT_EQ(sideDash.m_value, SDDashStyleDash);
    }
}

TEST_F(PolygonCreationLayerTest, APolygonStartedOnAGraphJoinsItOnlyWhenTheGraphTakesAndEnclosesIt)
{
    // The third case still counts one insertion: the shape is put in first and taken out again
    // when the graph does not enclose it. A refusal stops before any insertion.
    const struct {
        const char* what;
        bool takes;
        bool encloses;
        int inserted;
    } cases[] = {
        {"taken and enclosed", true, true, 1},
        {"refused", false, true, 0},
        {"taken but not enclosed", true, false, 1},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        BuildPage();
        CGraphUnder* graph = new CGraphUnder();
        CComPtr<IAnnotation4Base> graphObject;
        // Attach takes over the reference that comes with the new object, so no extra count is
        // left over. The raw pointer stays usable while graphObject lives.
        graphObject.Attach(static_cast<CBox*>(graph));
        graph->takes = c.takes;
        graph->encloses = c.encloses;
        model->scripted = graphObject;
        // The last point lies close to the first and closes the triangle, so one round asks the
        // page for a graph exactly once.
        for (const PointF& p : {PointF(100.7f, 100.2f), PointF(200, 100), PointF(150, 200), PointF(101, 101)})
            ASSERT_EQ(Up(1, p.X, p.Y), S_OK);
        // Asked at the shape's truncated corner with the graph hit flags.
        ASSERT_EQ(model->masks.size(), 1u);
        EXPECT_EQ(model->masks[0], 0x202u);
        EXPECT_EQ(graph->askedFor, std::vector<ANNOTATION_TYPE>{ANNOTATION_TYPE(3)});
        EXPECT_EQ(graph->inserted, c.inserted);
        // This graph cannot be copied, so the shape ends on the page either way, out of the graph.
        CComPtr<IAnnotation4Base> shape = Finished(tagUNDOREDOTYPE(20));
        ASSERT_TRUE(shape != nullptr);
        EXPECT_EQ(shape->GetAnnotationType(), ANNOTATION_TYPE(3));
        EXPECT_FALSE(shape->HasAnnotationParent());
        EXPECT_TRUE(graph->children.empty());
    }
}


// This program reads a stored graph back as its picture, so a graph's copy
// could never hold anything; with an engine that reads its graphs back, the
// copy is a graph again. Such a reading is registered for the scope.
class GraphsReadBack
{
public:
    // The engine member is constructed before this body runs and destroyed after the destructor's
    // body, so the engine is there for as long as the changed registration is.
    GraphsReadBack()
    {
        CAnnotationFactory::RegisterKind(ANNOTATION_RASTERIMAGE, [](ITempFileManager* manager) -> IAnnotation4Base* {
            CComPtr<IAnnotation4Base> graph = CoAnnotation2DGraph::Create(manager);
            // Detach hands the reference to the factory's caller; without it the graph would be
            // released when the local pointer goes.
            return graph.Detach();
        });
    }
    // Registration is shared by the whole program, so the usual kind must be put back or later
    // tests would get graphs for raster images.
    ~GraphsReadBack() { CoAnnotationRasterImage::RegisterWithFactory(); }

    graphfakes::GraphEngineScope engine;
};

// A polygon closed inside a graph goes into a copy of the graph that replaces
// it, in the one "Shape" step; undone, the graph stands alone again.
TEST_F(PolygonCreationLayerTest, APolygonClosedInsideAGraphGoesIntoTheGraphsCopy)
{
    // Declared first so that it is destroyed after the other locals, which hold graphs.
    GraphsReadBack graphs;
    CComPtr<IAnnotation4Base> graph = CoAnnotation2DGraph::Create(document->GetTempFileManager());
    ASSERT_TRUE(graph != nullptr);
    const ANNOTATION_ID graphId = controller->AddToMasterList(graph, true);
    EXPECT_EQ(controller->AddToForeground(graphId, 0xFFFFFFFFu, nullptr, POINTER_ID(-1)), S_OK);
    const RectF area = Raw(graph);
    // Starting 30 percent into the graph keeps the shape clear of its edges. The vertices are (20,
    // 0), (40, 40) and (0, 40) from that point, so the corner of the bounds, (0, 0), is none of
    // them.
    const float left = area.X + area.Width * 0.3f, top = area.Y + area.Height * 0.3f;
    // The shape's top-left corner, where the graph is looked for, is no vertex.
    Vertices(1, {PointF(left + 20, top), PointF(left + 40, top + 40), PointF(left, top + 40), PointF(left + 20, top)});

    // The count covers everything since the page was built, so neither placing the graph nor
    // swapping it for its copy may leave a step of its own.
    EXPECT_EQ(Undo()->GetUndoCount(), 1u);
    EXPECT_EQ(Undo()->GetUndoType(), tagUNDOREDOTYPE(20));
    std::vector<CComPtr<IAnnotation4Base>> objects = Foreground();
    ASSERT_FALSE(objects.empty());
    CComPtr<IAnnotation4Base> copy = objects[0];
    EXPECT_EQ(copy->GetAnnotationType(), ANNOTATION_GRAPH2D);
    // A new id shows that the graph on the page is the copy and that the first graph was not
    // changed in place.
    EXPECT_NE(PageObjects::IdOf(copy), graphId);
    CComPtr<IAnnotation4Parent> holder = PageObjects::Query<IAnnotation4Parent>(copy, UUID_IAnnotation4Parent);
    ASSERT_TRUE(holder != nullptr);
    ASSERT_EQ(holder->GetCount(), 1u);
    CComPtr<IAnnotation4Base> shape = holder->GetSubAnnotationByIndex(0);
    EXPECT_EQ(shape->GetAnnotationType(), ANNOTATION_TYPE(3));
    EXPECT_TRUE(shape->GetAnnotationParent() == copy);
    // The graph's child stands in the foreground after it, as graph children do.
    ASSERT_EQ(objects.size(), 2u);
    EXPECT_TRUE(objects[1] == shape);

    // One undo must remove the copy together with its child and bring the first graph back under
    // its old id.
    Undo()->Undo();
    objects = Foreground();
    ASSERT_EQ(objects.size(), 1u);
    EXPECT_EQ(PageObjects::IdOf(objects[0]), graphId);
}

} // namespace
