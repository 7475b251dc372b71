// The 2D graph under the hand: its children kept on graph coordinates, its
// hit tests, the drawer with its buttons and slide, zooming, panning, the
// cursor and its paint.
#include <cmath>

#include <QImage>

#include "AnnotationEventTimer.h"
#include "AnnotationText.h"
#include "DrawerInterface.h"
#include "FontInfoProp.h"
#include "GraphTestSupport.h"
#include "IAnnotationResource.h"
#include "SDBitmap.h"
#include "SDGraphicsContext.h"
#include "ShapeTestSupport.h"
#include "TextSpansLinux.h"
#include "TextTestSupport.h"
#include "annotationstraightline.h"

using namespace graphfakes;

namespace {

// Records cursors, properties-tab resyncs and the graphics asked for; a
// named graphic can be given a picture.
class CGraphResource : public IAnnotationResource
{
public:
    // S_OK is answered for whatever cursor comes in, so a test that expects a given cursor has to
    // read the last entry of the list.
    HRESULT SetCursor(PFCURSOR cursor) override
    {
        cursors.push_back(cursor);
        return S_OK;
    }
    void ReSyncPropertiesTab() override { ++resyncs; }
    // The name is noted before the lookup, so names with no picture are recorded as well. Such a
    // name answers a null pointer, which lets a test without pictures run the paint with no
    // graphic at hand.
    boost::shared_ptr<SDImage> GetGraphGraphic(const CAtlString& name) override
    {
        asked.push_back(ToQ(name).toStdString());
        auto found = pictures.find(asked.back());
        return found == pictures.end() ? boost::shared_ptr<SDImage>() : found->second;
    }
    std::vector<PFCURSOR> cursors;
    int resyncs = 0;
    std::vector<std::string> asked;
    std::map<std::string, boost::shared_ptr<SDImage>> pictures;
};

// Installs a resource for the scope and puts the previous one back.
class ResourceScope
{
public:
    // The old global is read into a member before the body overwrites it. Assigning the global any
    // earlier would make the scope restore its own resource.
    ResourceScope() : previous(pAnnotationResource_G), resource(new CGraphResource()) { pAnnotationResource_G = resource; }
    // Running in the destructor, this also happens when an ASSERT leaves the test early, so the
    // next test does not inherit the recording resource.
    ~ResourceScope() { pAnnotationResource_G = previous; }
    boost::shared_ptr<IAnnotationResource> previous;
    boost::shared_ptr<CGraphResource> resource;
};

// A steady clock for the drawer: each read answers the seconds set for it.
struct StepClock {
    // Each read counts as the time passed since the frame before, not as a point in time. Two
    // frames at 0.1 move the slide by 0.2 seconds, although the value never changes between them.
    double step = 0.0;
    int reads = 0;
};

// Paints into an image and records what the drawer draws.
class CGraphCanvas : public SDGraphicsContext
{
public:
    CGraphCanvas(QImage* image, bool pdf, bool print) : SDGraphicsContext(image), m_pdf(pdf), m_print(print) {}
    // The two answers come from the constructor, so a test can pose as a PDF or a printer while
    // the painting still lands in the same kind of image.
    bool IsPDF() const override { return m_pdf; }
    bool IsPrint() const override { return m_print; }
    // The overrides that record a rectangle note it first and then forward to the base class, so
    // the picture is painted as usual and the result of the real call is what the drawer sees.
    HRESULT FillRectangle(SDBrush const* brush, RectF const& rect) override
    {
        filled.push_back(rect);
        return SDGraphicsContext::FillRectangle(brush, rect);
    }
    HRESULT DrawRectangle(SDPen const* pen, RectF const& rect) override
    {
        outlined.push_back(rect);
        return SDGraphicsContext::DrawRectangle(pen, rect);
    }
    HRESULT FillEllipse(SDBrush const* brush, RectF const& rect) override
    {
        ellipses.push_back(rect);
        return SDGraphicsContext::FillEllipse(brush, rect);
    }
    using SDGraphicsContext::DrawImage;
    // Declaring this overload hides the base class's other DrawImage overloads; the using line
    // above brings them back. Only calls that reach this overload are recorded.
    HRESULT DrawImage(boost::shared_ptr<SDImage> const& image, RectF const& dst) override
    {
        images.push_back(dst);
        return SDGraphicsContext::DrawImage(image, dst);
    }
    using SDGraphicsContext::DrawPath;
    // Paths are only counted, because the region outlines are checked by their number and not by
    // their shape.
    HRESULT DrawPath(SDPen const* pen, SDGraphicsPath const* path) override
    {
        ++paths;
        return SDGraphicsContext::DrawPath(pen, path);
    }
    std::vector<RectF> filled, outlined, ellipses, images;
    int paths = 0;

private:
    bool m_pdf, m_print;
};

class GraphInteractionTest : public ::testing::Test
{
protected:
    // The order matters: the application object and the factory registrations come before the
    // graph is created, and the clock is replaced before a test can start a slide.
    void SetUp() override
    {
        EnsureWidgetApplication();
        CoAnnotationText::RegisterWithFactory();
        CoAnnotationStraightLine::RegisterWithFactory();
        object = CoAnnotation2DGraph::Create(&folder);
        // A fatal failure in SetUp makes the test framework skip the test body, so the tests can
        // use the raw pointers below without checking them.
        ASSERT_TRUE(object);
        graph = AsGraph(object);
        // The engine is read right after Create, while the last one the factory handed out is the
        // one belonging to this graph.
        engine = scope.factory->last.get();
        p = graph->Private();
        clock.reset(new StepClock());
        // The lambda holds its own shared reference to the clock. A test that changes clock->step
        // therefore changes what the slide reads next, and the clock lives as long as either
        // holder does.
        boost::shared_ptr<StepClock> c = clock;
        p->m_slide.clock = [c]() {
            ++c->reads;
            return c->step;
        };
    }

    // A straight line between two points given in graph units.
    CComPtr<IAnnotation4Base> LineAt(double x0, double y0, double x1, double y1)
    {
        // CComPtr adds its own reference to the raw pointer before the temporary from MakeObject
        // ends with the statement.
        CComPtr<IAnnotation4Base> line(static_cast<IAnnotation4Base*>(MakeObject<CoAnnotationStraightLine>().p));
        CAtlArray<PointF> points;
        // The points are turned into page coordinates with the axes as they are at this moment. A
        // test that wants another range has to set it before it calls LineAt.
        points.Add(Page(x0, y0));
        points.Add(Page(x1, y1));
        line->InitializeAnnotationFromVectorList(points);
        return line;
    }
    PointF Page(double x, double y)
    {
        // With the starting range of -10 to 10 and a plot area from 20 to 280, one unit is 13 page
        // units wide: x = 2 lands on 20 + 12 * 13 = 176.
        const GraphPoint page = engine->GraphToPage(GraphPoint(x, y, 1));
        return PointF(float(page.x), float(page.y));
    }
    // The line's ends in graph units.
    std::vector<PointF> GraphEnds(IAnnotation4Base* line)
    {
        // The ends are read in page coordinates and turned back with the engine's present axes. If
        // the axes changed and the line did not follow, the numbers returned here would differ
        // from those the line was made with.
        CAtlArray<tagPenPointF> ends;
        line->GetAnnotationAsVectorList(false, ends, false);
        std::vector<PointF> out;
        for (size_t i = 0; i < ends.GetCount(); ++i) {
            const GraphPoint g = engine->PageToGraph(GraphPoint(ends[i].x, ends[i].y, 1));
            out.push_back(PointF(float(g.x), float(g.y)));
        }
        return out;
    }
    CComPtr<IAnnotation4Base> Text(const wchar_t* text)
    {
        return CTextHelper::CreateTextAnnotation(text, &fiLabels, nullptr, 250, 50, true);
    }
    // Reads the state the drawer holds for a key: Disabled, Enabled or Active, where Active is the
    // look of a switched-on button.
    int State(int key) { return p->m_drawer.state(key); }
    HITTEST Body(PointF at, unsigned long long mask) { return graph->HitTestBody(at, 1.0f, mask); }
    // Runs drawer frames until the slide ends (at most a second's worth).
    void Slide(double seconds)
    {
        // The value is used up once per frame, so it sets how many frames the slide takes: 0.07
        // needs three, 0.3 just one.
        clock->step = seconds;
        // The cap keeps a slide that never finishes from hanging the test; the checks on the
        // height or on m_slide.done then fail instead.
        for (int i = 0; i < 60 && !p->m_slide.done; ++i)
            p->timerEvent();
    }

    // Members are destroyed in reverse order, so the scope, declared first, outlives the graph
    // object that uses the engine from its factory. The raw pointers below own nothing.
    GraphEngineScope scope;
    CGraphWorkingFolder folder;
    CComPtr<IAnnotation4Base> object;
    CoAnnotation2DGraph* graph = nullptr;
    CTestGraphObject* engine = nullptr;
    CoAnnotation2DGraphPrivate* p = nullptr;
    boost::shared_ptr<StepClock> clock;
};

// A 300 x 300 graph at the origin: plot area (20, 20)-(280, 280), frame the
// graph's rectangle, drawer (0, 300, 300, 50), handle [276, 296)^2.
const PointF kHandle(290, 290);

} // namespace

// --- children ---------------------------------------------------------------

TEST_F(GraphInteractionTest, ChildrenGoWhereAskedAndTheirIndexLeadsBackToThem)
{
    CComPtr<IAnnotation4Base> a = LineAt(1, 1, 2, 2), b = LineAt(3, 3, 4, 4), c = LineAt(5, 5, 6, 6),
                              d = LineAt(0, 0, 1, 0);
    // An index of -1 appends, 0 puts the child in front, and an index past the end appends too.
    // The list grows as a; a b; c a b; c a b d.
    ASSERT_EQ(S_OK, graph->InsertAnnotation(a, -1));
    ASSERT_EQ(S_OK, graph->InsertAnnotation(b, -1));
    ASSERT_EQ(S_OK, graph->InsertAnnotation(c, 0));
    ASSERT_EQ(S_OK, graph->InsertAnnotation(d, 7));
    const IAnnotation4Base* order[] = {c, a, b, d};
    for (unsigned i = 0; i < 4; ++i) {
        EXPECT_TRUE(graph->GetSubAnnotationByIndex(i) == order[i]) << i;
        // Going from index to child to index and back must end at the same child, which ties the
        // two lookups to one order.
        EXPECT_TRUE(graph->GetSubAnnotationByIndex(graph->GetIndexForAnnotation(graph->GetSubAnnotationByIndex(i))) ==
                    order[i])
            << i;
    }
    // One past the last child gives a null pointer, not an error.
    EXPECT_FALSE(graph->GetSubAnnotationByIndex(4));
    CComPtr<IAnnotation4Base> stranger = LineAt(0, 0, 1, 1);
    // An annotation that is not a child gets the largest unsigned value, so a caller has to
    // compare with it before using the answer as an index.
    EXPECT_EQ(0xFFFFFFFFu, graph->GetIndexForAnnotation(stranger));
    EXPECT_FALSE(graph->HasAnnotation(ANNOTATION_ID(-1)));
}

TEST_F(GraphInteractionTest, InkIsRefusedAndTheChildListIsBuiltOnlyOnce)
{
    CComPtr<IAnnotation4Base> ink;
    // Attach takes the pointer over without adding a reference, unlike the constructor used in
    // LineAt.
    ink.Attach(new CFakeAnnotation(nullptr, ANNOTATION_PEN));
    // S_FALSE passes the SUCCEEDED test, so a caller that needs to know whether the child went in
    // must compare with S_OK.
    EXPECT_EQ(S_FALSE, graph->InsertAnnotation(ink, -1));
    EXPECT_EQ(0u, graph->GetCount());
    EXPECT_FALSE(graph->CanActAsParentForAnnotationType(ANNOTATION_PEN));

    CComPtr<IAnnotation4Base> first = LineAt(1, 1, 2, 2);
    first->PutProperty(CStringProp(PROPID_GUID, CAtlString(L"first")));
    graph->InsertAnnotation(first, -1);
    CAtlArray<CAtlString> guids;
    graph->GetChildGUIDList(guids);
    ASSERT_EQ(1u, guids.GetCount());
    graph->InsertAnnotation(LineAt(2, 2, 3, 3), -1);
    // The same array goes in again, already filled, after a second child has joined. It must come
    // back with the one entry it had: neither the old GUID twice nor another one added.
    graph->GetChildGUIDList(guids);
    ASSERT_EQ(1u, guids.GetCount());
    EXPECT_EQ(CAtlString(L"first"), guids[0]);
}

TEST_F(GraphInteractionTest, RemovingTheTitleClearsItTakesItOutAndReportsSuccess)
{
    // This reference keeps the title alive after the graph lets go of it, so its parent can still
    // be asked for below.
    CComPtr<IAnnotation4Base> title = Text(L"Speed");
    graph->SetLabel(title, LABEL_TITLE);
    ASSERT_EQ(1u, graph->GetCount());
    EXPECT_EQ(S_OK, graph->RemoveAnnotation(title));
    EXPECT_FALSE(graph->GetLabel(LABEL_TITLE));
    EXPECT_EQ(0u, graph->GetCount());
    EXPECT_FALSE(title->GetAnnotationParent());
    // Once out, the title is an ordinary stranger to the graph. Removing it again, or removing
    // null, changes nothing and answers S_FALSE.
    EXPECT_EQ(S_FALSE, graph->RemoveAnnotation(title));
    EXPECT_EQ(S_FALSE, graph->RemoveAnnotation(nullptr));
}

TEST_F(GraphInteractionTest, PanningIsAllowedOnlyWithLabelsAndComesBackWhenTheLastChildGoes)
{
    graph->SetLabel(Text(L"Title"), LABEL_TITLE);
    graph->SetLabel(Text(L"x"), LABEL_XAXIS);
    // The graph has two children here, but both are labels, and labels do not count against
    // panning.
    EXPECT_TRUE(graph->UpdateAllowPan());
    CComPtr<IAnnotation4Base> line = LineAt(1, 1, 2, 2);
    // Pan mode is switched on first, so that the insert has something to switch off.
    engine->panMode = true;
    graph->InsertAnnotation(line, -1);
    EXPECT_FALSE(engine->panMode);
    EXPECT_FALSE(graph->UpdateAllowPan());
    EXPECT_EQ(ComponentInfo::Disabled, State(DrawerInterface::PanButton));
    // A disabled pan button keeps the view where it is.
    graph->Scroll(5, 2);
    EXPECT_TRUE(engine->pans.empty());

    graph->RemoveAnnotation(line);
    EXPECT_TRUE(graph->UpdateAllowPan());
    // The button comes back as Enabled, not Active, and the scroll below still goes through.
    // Scrolling needs the button not to be disabled; it does not need it to be pressed.
    EXPECT_EQ(ComponentInfo::Enabled, State(DrawerInterface::PanButton));
    graph->Scroll(5, 2);
    // A move is added to both ends of the range: -10 + 5 = -5 for x and -10 + 2 = -8 for y.
    EXPECT_DOUBLE_EQ(-5.0, engine->Number("XMin"));
    EXPECT_DOUBLE_EQ(-8.0, engine->Number("YMin"));
}

TEST_F(GraphInteractionTest, ScrollMovesAlongOneAxisAndAZeroMoveDoesNothing)
{
    // The last column counts the calls that reach the engine. For the zero move it must be none at
    // all, not a pan by nothing.
    const struct {
        double dx, dy;
        double xMin, yMin;
        size_t pans;
    } cases[] = {
        {3, 0, -7, -10, 1},
        {0, -2, -10, -12, 1},
        {0, 0, -10, -10, 0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.dx * 10 + c.dy);
        // The range and the recorded pans are put back for each case, since the move of the case
        // before would otherwise be added in.
        engine->SetRange(-10, 10, -10, 10);
        engine->pans.clear();
        graph->Scroll(c.dx, c.dy);
        EXPECT_EQ(c.pans, engine->pans.size());
        EXPECT_DOUBLE_EQ(c.xMin, engine->Number("XMin"));
        EXPECT_DOUBLE_EQ(c.yMin, engine->Number("YMin"));
    }
}

// --- children on graph coordinates ------------------------------------------

TEST_F(GraphInteractionTest, ALineStaysOnItsGraphCoordinatesThroughResizeAndZoomOut)
{
    CComPtr<IAnnotation4Base> line = LineAt(2, 3, 4, -1);
    graph->InsertAnnotation(line, -1);
    // The new rectangle both moves and widens the graph. Its plot area now runs from 70 to 530 in
    // x, so the line must be given new page points to stay at the same graph coordinates.
    object->put_RawPosition(RectF(50, 40, 500, 400));
    std::vector<PointF> ends = GraphEnds(line);
    ASSERT_EQ(2u, ends.size());
    ExpectPointNear(ends[0], 2, 3);
    ExpectPointNear(ends[1], 4, -1);
    // The page position did change with the axes.
    CAtlArray<tagPenPointF> page;
    line->GetAnnotationAsVectorList(false, page, false);
    // x = 2 lies 12 units into a range of 20, which gives 70 + 0.6 * 460 = 346. Before the resize
    // it was at 176.
    EXPECT_NEAR(page[0].x, 70 + 12.0f / 20 * 460, 1e-2f);

    graph->Zoom(-3);
    EXPECT_DOUBLE_EQ(-3.0, p->m_sliderValue);
    // The engine is given 1.12 to the power of minus the slider value. At -3 that is about 1.405,
    // and a scale above one widens the visible range.
    EXPECT_NEAR(engine->scales.back(), std::pow(1.12, 3), 1e-9);
    ends = GraphEnds(line);
    ExpectPointNear(ends[0], 2, 3);
    ExpectPointNear(ends[1], 4, -1);
}

TEST_F(GraphInteractionTest, AZoomThatPushesAChildOutIsTakenBackAndThePlusButtonStaysOff)
{
    // One step in would leave about 10 / 1.12 = 8.93 units on each side of the origin, so an end
    // at 9.5 no longer fits.
    CComPtr<IAnnotation4Base> line = LineAt(0, 0, 9.5, 0);
    graph->InsertAnnotation(line, -1);
    CAtlArray<tagPenPointF> before;
    line->GetAnnotationAsVectorList(false, before, false);

    graph->Zoom(1);
    EXPECT_DOUBLE_EQ(0.0, p->m_sliderValue);
    // The zoom is tried on the engine first and then undone: the second call carries the scale for
    // slider value 0, which is 1.
    ASSERT_EQ(2u, engine->scales.size());
    EXPECT_NEAR(engine->scales[1], 1.0, 1e-12);
    EXPECT_EQ(ComponentInfo::Disabled, State(DrawerInterface::PlusButton));
    CAtlArray<tagPenPointF> after;
    line->GetAnnotationAsVectorList(false, after, false);
    // The page position is compared as well, because undoing the axes alone would leave a child
    // moved by the attempt out of place.
    EXPECT_FLOAT_EQ(before[1].x, after[1].x);
    // The plus button stays off until a zoom out.
    graph->Zoom(1);
    // This second zoom in is refused because the button is disabled, and the slider stays where it
    // is.
    EXPECT_DOUBLE_EQ(0.0, p->m_sliderValue);
    graph->Zoom(-1);
    EXPECT_EQ(ComponentInfo::Enabled, State(DrawerInterface::PlusButton));
}

TEST_F(GraphInteractionTest, AtScaleOneAChildThatDoesNotFitBlocksTheRestoreWithoutAZoomStep)
{
    CComPtr<IAnnotation4Base> line = LineAt(0, 0, 9, 0);
    graph->InsertAnnotation(line, -1);
    CAtlArray<tagPenPointF> before;
    line->GetAnnotationAsVectorList(false, before, false);
    // The graph shrinks under the line, which would still fit in graph
    // units; only the check is made that its clone fits.
    CoAnnotation2DGraph::SavedPositions saved;
    // The positions have to be saved before the range changes, as they belong to the axes in force
    // at the time of the call.
    graph->SaveOrigAnnotationPositions(saved);
    engine->SetRange(-10, 5, -10, 10);
    // On the new range of 15 units, x = 9 would land on 20 + 260 * 19 / 15, about 349 and well
    // past the plot's right edge at 280. The line therefore keeps its old page position of 267.
    graph->RestoreAnnotationPositions(saved, 1);
    // A scale of 1 means that no zoom led here, so there is no step to take back: neither the
    // engine nor the slider may be touched. Only the plus button changes.
    EXPECT_TRUE(engine->scales.empty());
    EXPECT_DOUBLE_EQ(0.0, p->m_sliderValue);
    EXPECT_EQ(ComponentInfo::Disabled, State(DrawerInterface::PlusButton));
    CAtlArray<tagPenPointF> after;
    line->GetAnnotationAsVectorList(false, after, false);
    EXPECT_FLOAT_EQ(before[1].x, after[1].x);
}

TEST_F(GraphInteractionTest, ZoomBoundsAreWidenedToASquare)
{
    // The range is 2 wide and 10 high. The shorter side grows about its middle to match the longer
    // one, and the longer side is left alone.
    GraphRect range(-1, -5, 1, 5);
    graph->GetZoomBounds(range);
    EXPECT_DOUBLE_EQ(-5, range.minimum.x);
    EXPECT_DOUBLE_EQ(5, range.maximum.x);
    EXPECT_DOUBLE_EQ(-5, range.minimum.y);
    EXPECT_DOUBLE_EQ(5, range.maximum.y);
}

TEST_F(GraphInteractionTest, ReflectionMapsGraphPointsAndWidensTheRangeWhenNeeded)
{
    // Axis 0 negates x, 1 negates y, 2 swaps x and y, and 3 swaps and negates both: (1, 3) becomes
    // (-3, -1). An unknown axis such as 9 leaves the line as it is.
    const struct {
        int axis;
        PointF start, end;
    } cases[] = {
        {0, PointF(-1, 3), PointF(-2, -1)}, {1, PointF(1, -3), PointF(2, 1)},
        {2, PointF(3, 1), PointF(-1, 2)},   {3, PointF(-3, -1), PointF(1, -2)},
        {9, PointF(1, 3), PointF(2, -1)},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.axis);
        CComPtr<IAnnotation4Base> line = LineAt(1, 3, 2, -1);
        graph->InsertAnnotation(line, -1);
        graph->ReflectShapeAlongAxis(c.axis, line);
        const std::vector<PointF> ends = GraphEnds(line);
        ExpectPointNear(ends[0], c.start.X, c.start.Y);
        ExpectPointNear(ends[1], c.end.X, c.end.Y);
        // The line is taken out again so that each case starts with a graph that has no other
        // child.
        graph->RemoveAnnotation(line);
    }
    // Mirrored beyond the visible range, the axes grow to show the line,
    // and it keeps its mirrored graph coordinates.
    engine->SetRange(-10, 10, 0, 20);
    // The line is made after the range is set, so its points are placed on axes whose y runs from
    // 0 to 20. Its mirror image at -15 and -12 then lies wholly below them.
    CComPtr<IAnnotation4Base> line = LineAt(1, 15, 2, 12);
    graph->InsertAnnotation(line, -1);
    graph->ReflectShapeAlongAxis(1, line);
    EXPECT_TRUE(engine->WasWritten("YMin"));
    EXPECT_LE(engine->Number("YMin"), -15.0);
    // The old upper end has to stay visible; the range is widened, not shifted down.
    EXPECT_GE(engine->Number("YMax"), 20.0);
    // The y range now covers at least 35 units, so x has to grow from its 20 as well to keep both
    // spans equal.
    EXPECT_NEAR(engine->Number("XMax") - engine->Number("XMin"), engine->Number("YMax") - engine->Number("YMin"), 1e-4);
    const std::vector<PointF> ends = GraphEnds(line);
    ExpectPointNear(ends[0], 1, -15, 1e-2f);
    ExpectPointNear(ends[1], 2, -12, 1e-2f);
}

// --- hit tests --------------------------------------------------------------

TEST_F(GraphInteractionTest, HitCodesOfThePlotAreaDrawerAndRegions)
{
    CComPtr<IAnnotation4Base> line = LineAt(-5, 0, 5, 0);
    graph->InsertAnnotation(line, -1);
    const PointF onLine = Page(-3, 0), empty = Page(-5, 5);
    // In these cases 0x200 is answered over the plot area and the drawer handle, and 0x2 for the
    // body. At the handle, a high bit in the mask comes back together with 0x200, but just one of
    // them: with bits 30, 31 and 32 all asked, 31 is the answer.
    const struct {
        const char* what;
        PointF at;
        unsigned long long mask;
        unsigned long long code;
    } cases[] = {
        {"plot area, nothing under it", empty, 0x202, 0x200},
        {"a line's body", onLine, 0x202, 0x202},
        {"drawer handle", kHandle, 0x200, 0x200},
        {"handle with bit 31", kHandle, 0x80000200ull, 0x80000200ull},
        {"handle with bit 30", kHandle, 0x40000200ull, 0x40000200ull},
        {"handle with bit 32", kHandle, 0x100000200ull, 0x100000200ull},
        {"bit 31 wins over 30 and 32", kHandle, 0x1C0000200ull, 0x80000200ull},
        {"frame outside the plot, no drawer ask", PointF(10, 150), 0x2, 0x2},
        {"handle without the ask is the body", kHandle, 0x2, 0x2},
        {"frame outside the plot, not the drawer", PointF(10, 150), 0x202, 0x2},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        // The whole value is compared, so an extra bit in the answer fails the case just as a
        // missing one does.
        EXPECT_EQ(c.code, Body(c.at, c.mask).Bits());
    }
}

TEST_F(GraphInteractionTest, DrawerButtonsAreInteractiveContentOnlyWhileLaidOut)
{
    // Before any layout the buttons are nowhere, not at the page origin.
    EXPECT_EQ(0x2u, graph->HitTestInteractiveContent(PointF(10, 10), 1.0f, 0x200).Bits());
    // In a drawer 300 wide the plus button covers x 198 to 226 and starts 11 below the drawer's
    // top at 300. The point (210, 320) is therefore inside it.
    p->layoutDrawer();
    // The plus button of the open drawer.
    EXPECT_EQ(0x200u, graph->HitTestInteractiveContent(PointF(210, 320), 1.0f, 0x200).Bits());
    // The same point without 0x200 in the mask must not bring that code back: the mask limits the
    // answer.
    EXPECT_FALSE(graph->HitTestInteractiveContent(PointF(210, 320), 1.0f, 0x2).Bits() & 0x200);
    // Only the height changes here and no new layout runs, so the button keeps its old rectangle.
    // The closed drawer itself has to rule the hit out.
    p->m_drawerHeight = 0;
    EXPECT_FALSE(graph->HitTestInteractiveContent(PointF(210, 320), 1.0f, 0x200).Bits() & 0x200);
}

TEST_F(GraphInteractionTest, LabelRegionsAnswerTheirCodesUnlessLabelsAreHidden)
{
    // Unequal sides keep a mix-up of width and height from passing unnoticed.
    object->put_RawPosition(RectF(0, 0, 400, 200));
    const unsigned long long all = 0x38000000ull;
    // Each region has its own bit, 29 for the title, 28 for y and 27 for x, and answers it
    // together with 0x2. A miss, or a region whose bit is not in the mask, gives 0x1. The title's
    // span is half open: 156 belongs to it and 244 does not.
    const struct {
        const char* what;
        PointF at;
        unsigned long long mask;
        unsigned long long code;
    } cases[] = {
        {"title", PointF(200, 10), all, 0x20000002ull},
        {"x label", PointF(200, 180), all, 0x8000002ull},
        {"y label", PointF(25, 100), all, 0x10000002ull},
        {"title not asked", PointF(200, 10), 0x18000000ull, 0x1},
        {"title's right edge is outside", PointF(244, 10), all, 0x1},
        {"title's left edge is inside", PointF(156, 10), all, 0x20000002ull},
        {"nowhere", PointF(300, 100), all, 0x1},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        EXPECT_EQ(c.code, graph->HitTestRegion(c.at, 1.0f, c.mask).Bits());
    }
    // With Expand set the labels count as hidden, so the point that hit the title a moment ago now
    // misses.
    engine->settings["Expand"] = true;
    EXPECT_EQ(0x1u, graph->HitTestRegion(PointF(200, 10), 1.0f, all).Bits());
}

TEST_F(GraphInteractionTest, TheFullHitTestNeverReportsARotationHandleAndKeepsHighBits)
{
    CAtlString text;
    // The sweep goes beyond the graph's rectangle on all sides and asks for every bit, so a
    // rotation handle placed outside the frame would be met too.
    for (float x = -20; x <= 320; x += 10)
        for (float y = -40; y <= 360; y += 10) {
            const HITTEST hit = object->HitTestAnnotationAgainstPoint(PointF(x, y), 1.0f, ~0ull, text);
            EXPECT_FALSE(hit.Bits() & HITTEST_ROTATE) << x << "," << y;
        }
    // Bit 32 needs 64 bits all the way through; a mask or code narrowed to 32 bits on the way
    // would come back as plain 0x200.
    const HITTEST handle = object->HitTestAnnotationAgainstPoint(kHandle, 1.0f, 0x100000200ull, text);
    EXPECT_EQ(0x100000200ull, handle.Bits());
}

TEST_F(GraphInteractionTest, TheRedrawRectangleTakesInChildrenOutsideTheGraph)
{
    const CRect alone = object->get_RedrawRect(false, 1.0f);
    // This line is built from page points directly, as its end at x = 600 is meant to lie outside
    // the graph.
    CComPtr<IAnnotation4Base> line(static_cast<IAnnotation4Base*>(MakeObject<CoAnnotationStraightLine>().p));
    CAtlArray<PointF> points;
    points.Add(PointF(100, 100));
    points.Add(PointF(600, 120));
    line->InitializeAnnotationFromVectorList(points);
    graph->InsertAnnotation(line, -1);
    const CRect both = object->get_RedrawRect(false, 1.0f);
    EXPECT_EQ(alone.left, both.left);
    EXPECT_EQ(alone.top, both.top);
    // Only the side the child sticks out of may grow. The check is a lower bound because the
    // line's own redraw area may reach past its end point.
    EXPECT_GE(both.right, 600);
}

// --- zoom ------------------------------------------------------------------

TEST_F(GraphInteractionTest, TheSliderEndsDisableTheirButton)
{
    // Setting the slider directly spares the 49 steps that would otherwise lead up to the limit.
    p->SetSliderValue(49);
    p->zoomIn(1);
    EXPECT_DOUBLE_EQ(50, p->m_sliderValue);
    // One step from 49 gives the scale for 50, so the scale follows from the slider's value and
    // not from the size of the step.
    EXPECT_NEAR(std::pow(1.12, -50), engine->scales.back(), 1e-15);
    EXPECT_EQ(ComponentInfo::Disabled, State(DrawerInterface::PlusButton));
    // At the limit a further zoom in must not reach the engine, which the unchanged number of
    // calls shows.
    const size_t calls = engine->scales.size();
    p->zoomIn(1);
    EXPECT_EQ(calls, engine->scales.size());
    p->zoomOut(1);
    EXPECT_DOUBLE_EQ(49, p->m_sliderValue);
    EXPECT_EQ(ComponentInfo::Enabled, State(DrawerInterface::PlusButton));

    p->SetSliderValue(-49);
    // Five steps from -49 would give -54; the slider stops at -50 instead of refusing the zoom.
    p->zoomOut(5);
    EXPECT_DOUBLE_EQ(-50, p->m_sliderValue);
    EXPECT_EQ(ComponentInfo::Disabled, State(DrawerInterface::MinusButton));
    graph->Zoom(-1);
    EXPECT_DOUBLE_EQ(-50, p->m_sliderValue);
    graph->Zoom(0);
    EXPECT_DOUBLE_EQ(-50, p->m_sliderValue);
}

TEST_F(GraphInteractionTest, CompletingAPanWithoutAnEquationOnlyResyncsTheProperties)
{
    // The scope has to be in place before the call, since the resync goes to the global resource.
    ResourceScope resources;
    graph->ZoomOrScrollComplete();
    EXPECT_EQ(1, resources.resource->resyncs);
    // With no equation to update there is no reply to wait for, so the pending count must stay at
    // zero.
    EXPECT_EQ(0, p->m_pendingPanZoomReplies);
}

// --- drawer -----------------------------------------------------------------

TEST_F(GraphInteractionTest, ComponentsStartWithTheirStatesAndPlaces)
{
    // The places before any layout are 34 apart: 28 for the button and 6 for the gap. The pan
    // button then ends at 306, outside a drawer 300 wide, until a layout shrinks the spacer.
    const struct {
        int key;
        int32_t state;
        float x;
    } cases[] = {
        {DrawerInterface::GridlinesButton, ComponentInfo::Active, 6},
        {DrawerInterface::CoordinatesButton, ComponentInfo::Enabled, 40},
        {DrawerInterface::ShowNumbersButton, ComponentInfo::Active, 74},
        {DrawerInterface::HideLabelsButton, ComponentInfo::Active, 108},
        {DrawerInterface::LineBestFitButton, ComponentInfo::Enabled, 142},
        {DrawerInterface::SpacerComponent, ComponentInfo::Enabled, 176},
        {DrawerInterface::MinusButton, ComponentInfo::Enabled, 210},
        {DrawerInterface::PlusButton, ComponentInfo::Enabled, 244},
        {DrawerInterface::PanButton, ComponentInfo::Enabled, 278},
    };
    DrawerInterface drawer;
    drawer.initComponents();
    for (const auto& c : cases) {
        SCOPED_TRACE(c.key);
        boost::shared_ptr<ComponentInfo> component = drawer.component(c.key);
        ASSERT_TRUE(component);
        EXPECT_EQ(c.state, component->state);
        ExpectRectNear(component->rect, c.x, 0, 28, 28);
    }
    EXPECT_TRUE(boost::dynamic_pointer_cast<SpacerButtonComponentInfo>(drawer.component(5)));
    EXPECT_TRUE(boost::dynamic_pointer_cast<CustomToggleButtonComponentInfo>(drawer.component(4)));
    EXPECT_FALSE(boost::dynamic_pointer_cast<CustomToggleButtonComponentInfo>(drawer.component(6)));
}

TEST_F(GraphInteractionTest, LayoutStretchesTheSpacerAndKeepsThePanButtonInside)
{
    DrawerInterface drawer;
    drawer.initComponents();
    // The order after a layout differs from the starting one: best fit moves ahead of the numbers
    // and labels buttons, and plus ahead of minus. The presses in the tests below rely on this
    // order.
    drawer.layout(300);
    // The spacer takes what is left over: 300 - 284 = 16. The next buttons follow at 176 + 16 + 6
    // = 198, then 232 and 266, and the last ends at 294, a gap of 6 from the edge. At 400 the
    // spacer gets 116.
    ExpectRectNear(drawer.component(DrawerInterface::SpacerComponent)->rect, 176, 11, 16, 28);
    EXPECT_FLOAT_EQ(198, drawer.component(DrawerInterface::PlusButton)->rect.X);
    const RectF pan = drawer.component(DrawerInterface::PanButton)->rect;
    EXPECT_FLOAT_EQ(294, pan.X + pan.Width);
    drawer.layout(400);
    EXPECT_FLOAT_EQ(116, drawer.component(DrawerInterface::SpacerComponent)->rect.Width);
    // A disabled component stays disabled.
    drawer.setState(DrawerInterface::PlusButton, ComponentInfo::Disabled);
    // setActive leaves a disabled component alone, so following an engine setting cannot bring a
    // blocked button back; setState can.
    drawer.setActive(DrawerInterface::PlusButton, true);
    EXPECT_EQ(ComponentInfo::Disabled, drawer.state(DrawerInterface::PlusButton));
    drawer.setActive(DrawerInterface::CoordinatesButton, true);
    EXPECT_EQ(ComponentInfo::Active, drawer.state(DrawerInterface::CoordinatesButton));
}

TEST_F(GraphInteractionTest, TheDrawerSlidesClosedAndOpenOverInjectedTime)
{
    EXPECT_FLOAT_EQ(50, graph->GetDrawerHeight());
    // The press only starts the slide. The height changes when the timer's frames come, which the
    // test runs by hand.
    ASSERT_EQ(S_OK, graph->OnLButtonDown(0, kHandle, 1.0f));
    EXPECT_FALSE(p->m_slide.done);
    EXPECT_TRUE(p->m_drawerTimer->IsRunning());
    clock->step = 0.1;
    p->timerEvent();
    // Half of the slide's 0.2 seconds has passed. The movement slows towards its end, t * (2 - t),
    // so 0.5 gives 0.75 of the way and the height is 12.5.
    EXPECT_NEAR(50 - 50 * 0.5f * 1.5f, graph->GetDrawerHeight(), 1e-3);
    // A second press while the drawer moves is used and ignored.
    EXPECT_EQ(S_OK, graph->OnLButtonDown(0, kHandle, 1.0f));
    // A press that turned the slide round would have set the target to 50.
    EXPECT_FLOAT_EQ(0, p->m_slide.to);
    // The second 0.1 completes the 0.2 seconds, and the end of the slide also stops the timer.
    Slide(0.1);
    EXPECT_TRUE(p->m_slide.done);
    EXPECT_FLOAT_EQ(0, graph->GetDrawerHeight());
    EXPECT_FALSE(p->m_drawerTimer->IsRunning());

    // Closed: where the plus button was, a press is not taken.
    EXPECT_EQ(E_FAIL, graph->OnLButtonDown(0, PointF(210, 320), 1.0f));
    // The handle lies inside the graph and not in the drawer, so it can still be pressed while the
    // drawer is closed.
    ASSERT_EQ(S_OK, graph->OnLButtonDown(0, kHandle, 1.0f));
    Slide(0.07);
    EXPECT_FLOAT_EQ(50, graph->GetDrawerHeight());
}

TEST_F(GraphInteractionTest, ADrawerStoredClosedOpensOnTheFirstPress)
{
    TiXmlDocument doc;
    doc.Parse("<image x=\"0\" y=\"0\" width=\"300\" height=\"300\" drawer=\"0\" slider=\"0\"/>");
    ASSERT_EQ(S_OK, object->LoadFromXML(doc.RootElement()));
    // One read of 0.3 is longer than the whole slide, so the single frame below has to land
    // exactly on 50 and not run past it.
    p->m_slide.clock = [] { return 0.3; };
    EXPECT_FLOAT_EQ(0, graph->GetDrawerHeight());
    // The direction has to come from the loaded height. A toggle that took a new drawer for open
    // would try to close it here.
    graph->OnLButtonDown(0, kHandle, 1.0f);
    p->timerEvent();
    EXPECT_FLOAT_EQ(50, graph->GetDrawerHeight());
}

TEST_F(GraphInteractionTest, ButtonPressesSwitchTheEngineSettings)
{
    ResourceScope resources;
    // The settings are filled in first because a press turns the present value round, so each
    // expected value depends on its start.
    engine->settings["ShowPoints"] = false;
    engine->settings["ShowNumbers"] = true;
    engine->settings["PlotLineOfBestFit"] = false;
    engine->settings["VerticalGridlines"] = true;
    engine->settings["HorizontalGridlines"] = false;
    const float y = 320;
    // The x values follow the layout of a drawer 300 wide, where best fit starts at 74, numbers at
    // 108 and labels at 142. The labels button stays Active while Expand changes, so its state
    // does not tell whether the labels show.
    const struct {
        const char* what;
        float x;
        const char* setting;
        bool value;
        int key;
        int32_t state;
        int resyncs;
    } cases[] = {
        {"coordinates", 50, "ShowPoints", true, DrawerInterface::CoordinatesButton, ComponentInfo::Active, 1},
        {"best fit", 80, "PlotLineOfBestFit", true, DrawerInterface::LineBestFitButton, ComponentInfo::Active, 0},
        {"numbers", 110, "ShowNumbers", false, DrawerInterface::ShowNumbersButton, ComponentInfo::Enabled, 1},
        {"labels", 150, "Expand", true, DrawerInterface::HideLabelsButton, ComponentInfo::Active, 0},
        // Mixed grid lines on an active button both go off.
        {"grid lines", 10, "VerticalGridlines", false, DrawerInterface::GridlinesButton, ComponentInfo::Enabled, 1},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        const int before = resources.resource->resyncs;
        EXPECT_EQ(S_OK, graph->OnLButtonDown(0, PointF(c.x, y), 1.0f));
        EXPECT_EQ(c.value, boost::any_cast<bool>(engine->settings[c.setting]));
        EXPECT_EQ(c.state, State(c.key));
        EXPECT_EQ(c.resyncs, resources.resource->resyncs - before);
        // The release ends the held press before the next case begins.
        graph->OnLButtonUp(0, PointF(c.x, y), 1.0f);
    }
    // Both directions are set to one common value. Turning each round on its own would have
    // switched the horizontal lines on.
    EXPECT_FALSE(boost::any_cast<bool>(engine->settings["HorizontalGridlines"]));
    // The spacer takes no press.
    EXPECT_EQ(E_FAIL, graph->OnLButtonDown(0, PointF(190, y), 1.0f));
    // A press that is not taken must not leave a button marked as held, as nothing would release
    // it.
    EXPECT_FALSE(p->m_buttonPressed);
}

TEST_F(GraphInteractionTest, ThePlusMinusAndPanButtonsZoomAndTogglePanMode)
{
    engine->panMode = false;
    // After the layout the plus button covers 198 to 226 and minus 232 to 260, so x = 210 zooms in
    // and x = 240 zooms out.
    EXPECT_EQ(S_OK, graph->OnLButtonDown(0, PointF(210, 320), 1.0f));
    EXPECT_DOUBLE_EQ(1, p->m_sliderValue);
    graph->OnLButtonUp(0, PointF(210, 320), 1.0f);
    EXPECT_EQ(S_OK, graph->OnLButtonDown(0, PointF(240, 320), 1.0f));
    EXPECT_DOUBLE_EQ(0, p->m_sliderValue);
    graph->OnLButtonUp(0, PointF(240, 320), 1.0f);
    EXPECT_EQ(S_OK, graph->OnLButtonDown(0, PointF(280, 320), 1.0f));
    EXPECT_TRUE(engine->panMode);
    EXPECT_EQ(ComponentInfo::Active, State(DrawerInterface::PanButton));
    graph->OnLButtonUp(0, PointF(280, 320), 1.0f);

    graph->InsertAnnotation(LineAt(1, 1, 2, 2), -1);
    // The disabled button still takes the press, so the click does not fall through to what lies
    // below, but pan mode stays off.
    EXPECT_EQ(S_OK, graph->OnLButtonDown(0, PointF(280, 320), 1.0f));
    EXPECT_FALSE(engine->panMode);
    EXPECT_EQ(ComponentInfo::Disabled, State(DrawerInterface::PanButton));
}

TEST_F(GraphInteractionTest, TheSelectionLayersPressReachesTheDrawer)
{
    // Going through the interface picks the overload with the drawing context and the out
    // parameters, which has to lead to the same drawer code as the direct call.
    IAnnotation4ActiveContent* active = graph;
    CURSORACTION cursor = 0;
    tagINTERACTION_TYPE type = tagINTERACTION_TYPE(0);
    EXPECT_EQ(S_OK, active->OnLButtonDown(boost::shared_ptr<SDGraphicsContext>(), kHandle, 0, 1.0f, cursor, type));
    EXPECT_FALSE(p->m_slide.done);
    // The middle of the plot is not taken, so the caller can go on with its own handling of the
    // press.
    EXPECT_NE(S_OK, active->OnLButtonDown(boost::shared_ptr<SDGraphicsContext>(), PointF(150, 150), 0, 1.0f, cursor,
                                          type));
    EXPECT_NE(S_OK, active->OnMouseMove(0, PointF(150, 150), 1.0f));
}

TEST_F(GraphInteractionTest, ButtonStatesFollowTheEngineSettings)
{
    engine->settings["VerticalGridlines"] = false;
    engine->settings["HorizontalGridlines"] = false;
    engine->settings["ShowNumbers"] = false;
    engine->settings["ShowPoints"] = true;
    engine->settings["CanPan"] = true;
    // CanPan is true in the engine, but the button was disabled on the graph's side. The update
    // must respect that and not bring the button back.
    p->m_drawer.setState(DrawerInterface::PanButton, ComponentInfo::Disabled);
    p->updateDrawerButtons();
    EXPECT_EQ(ComponentInfo::Enabled, State(DrawerInterface::GridlinesButton));
    EXPECT_EQ(ComponentInfo::Enabled, State(DrawerInterface::ShowNumbersButton));
    EXPECT_EQ(ComponentInfo::Active, State(DrawerInterface::CoordinatesButton));
    EXPECT_EQ(ComponentInfo::Disabled, State(DrawerInterface::PanButton));
}

// --- cursor -----------------------------------------------------------------

TEST_F(GraphInteractionTest, TheCursorOverPlotDrawerAndFrame)
{
    // This call comes before the scope installs a resource and answers true. With the resource in
    // place, each case below sets a cursor and answers false.
    EXPECT_TRUE(graph->SetCursor(tagPOINT{150, 150}, 1.0f));
    ResourceScope resources;
    // The buttons have no place before a layout, so the plus button case depends on this call.
    p->layoutDrawer();
    const struct {
        const char* what;
        tagPOINT at;
        bool pan;
        PFCURSOR cursor;
    } cases[] = {
        {"plot area", {150, 150}, false, 4},  {"plot area in pan mode", {150, 150}, true, 24},
        {"drawer handle", {290, 290}, false, 0}, {"plus button", {210, 320}, false, 0},
        {"frame", {10, 150}, false, 14},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        engine->panMode = c.pan;
        EXPECT_FALSE(graph->SetCursor(c.at, 1.0f));
        ASSERT_FALSE(resources.resource->cursors.empty());
        EXPECT_EQ(c.cursor, resources.resource->cursors.back());
    }
}

// --- paint ------------------------------------------------------------------

TEST_F(GraphInteractionTest, PaintShowsDrawerAndHandleOnScreenOnly)
{
    ResourceScope resources;
    // Without a picture the lookup answers null and there would be no image of the handle to find
    // on the canvas.
    boost::shared_ptr<SDImage> picture(new SDBitmap(20, 20));
    resources.resource->pictures["drawer_button_up"] = picture;
    resources.resource->pictures["drawer_button_down"] = picture;
    const struct {
        const char* what;
        bool pdf, print;
        float drawer;
        bool enabled;
        size_t filled;
        bool handle;
    } cases[] = {
        {"screen", false, false, 50, true, 2, true},
        {"pdf", true, false, 50, true, 0, false},
        {"print", false, true, 50, true, 0, false},
        {"screen, drawer closed", false, false, 0, true, 0, true},
        {"screen, drawer off", false, false, 50, false, 0, true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        QImage image(400, 400, QImage::Format_ARGB32_Premultiplied);
        boost::shared_ptr<CGraphCanvas> canvas(new CGraphCanvas(&image, c.pdf, c.print));
        // The height is set directly, past the slide, so that each case paints the drawer at rest.
        p->m_drawerHeight = c.drawer;
        p->m_drawerEnabled = c.enabled;
        // The list is emptied so that its last entry belongs to this paint.
        resources.resource->asked.clear();
        EXPECT_EQ(S_OK, object->DrawAnnotation(canvas, RectF(0, 0, 10000, 10000), false, 1.0f));
        EXPECT_EQ(c.filled, canvas->filled.size());
        // The handle is known by its place, x 276 and width 20, and is looked for as the last
        // image drawn; anything painted after it would fail this check. The test for an empty list
        // has to come first, before back() is used.
        EXPECT_EQ(c.handle, !canvas->images.empty() &&
                                std::fabs(canvas->images.back().X - 276) < 1e-3f &&
                                std::fabs(canvas->images.back().Width - 20) < 1e-3f);
        if (c.handle) {
            // The picture follows the height alone: with the drawer switched off but its height at
            // 50, it is still the "up" one.
            EXPECT_EQ(c.drawer > 0 ? "drawer_button_up" : "drawer_button_down", resources.resource->asked.back());
        }
    }
    // One render for each of the five paints, PDF and print included; only the drawer and its
    // handle are left out there.
    EXPECT_EQ(5, scope.factory->renderer->renders);
}

TEST_F(GraphInteractionTest, AHalfOpenDrawerDrawsItsButtonsSlidUp)
{
    QImage image(400, 400, QImage::Format_ARGB32_Premultiplied);
    boost::shared_ptr<CGraphCanvas> canvas(new CGraphCanvas(&image, false, false));
    p->m_drawerHeight = 25;
    object->DrawAnnotation(canvas, RectF(0, 0, 10000, 10000), false, 1.0f);
    ExpectRectNear(p->m_drawerRect, 0, 300, 300, 25);
    ASSERT_FALSE(canvas->ellipses.empty());
    // The buttons move with the drawer's lower edge as if it slid out from under the graph. At
    // half height they sit 25 higher than when open: 300 - 50 + 25 + 11 = 286, above the drawer's
    // own top at 300.
    EXPECT_FLOAT_EQ(300 - 50 + 25 + 11, canvas->ellipses.front().Y);
    ASSERT_FALSE(canvas->outlined.empty());
    ExpectRectNear(canvas->outlined.back(), 0, 300, 300, 25);
}

TEST_F(GraphInteractionTest, RegionOutlinesFollowTheFlagsUnlessLabelsAreHidden)
{
    QImage image(400, 400, QImage::Format_ARGB32_Premultiplied);
    boost::shared_ptr<CGraphCanvas> canvas(new CGraphCanvas(&image, false, false));
    // The mask carries bits 28 and 29, so two of the three regions are outlined.
    object->DrawAnnotationRegionStuff(canvas, 1.0f, 0x30000000ull, false, true);
    EXPECT_EQ(2, canvas->paths);
    engine->settings["Expand"] = true;
    object->DrawAnnotationRegionStuff(canvas, 1.0f, 0x38000000ull, false, false);
    // The count runs on over both calls, so a total still at 2 means that the second one drew
    // nothing, though it asked for all three regions.
    EXPECT_EQ(2, canvas->paths);
}

TEST_F(GraphInteractionTest, ADisabledToggleShowsItsSecondImageAtFullStrength)
{
    QImage image(60, 60, QImage::Format_ARGB32_Premultiplied);
    boost::shared_ptr<SDImage> second(new SDBitmap(8, 8));
    for (int toggle = 0; toggle < 2; ++toggle) {
        SCOPED_TRACE(toggle);
        boost::shared_ptr<ComponentInfo> button =
            toggle ? ComponentInfo::createCustomToggleButtonComponentInfo(RectF(0, 0, 28, 28), second, second)
                   : ComponentInfo::createCustomButtonComponentInfo(RectF(0, 0, 28, 28), second, second);
        button->state = ComponentInfo::Disabled;
        boost::shared_ptr<CGraphCanvas> canvas(new CGraphCanvas(&image, false, false));
        // The point is added to the button's own rectangle, which starts at 0. The 8 wide image is
        // centred in 28, so it begins at 10 + (28 - 8) / 2 = 20.
        button->render(canvas, PointF(10, 10));
        ASSERT_FALSE(canvas->images.empty());
        // The toggle draws the image itself, centred; the plain button its
        // whole half-strength look.
        if (toggle)
            ExpectRectNear(canvas->images.back(), 20, 20, 8, 8);
        else
            ExpectRectNear(canvas->images.back(), 10, 10, 28, 28);
    }
}
