/*
 * Keeps the graph's drawer, zoom slider and links to equations in step with its engine object.
 * ReadXML lets the engine read its attributes first, then restores the child list, the drawer at
 * rest and the slider. Both data requests go through RequestData, which looks for a connected
 * equation, passes the visible range to the graph's connection end point and answers how many
 * replies to expect. The slide animation writes straight into the drawer height, timed by a clock
 * that restarts at each read.
 */
#include "Annotation2DGraphPrivate.h"

#include <algorithm>

#include <QElapsedTimer>

#include "Annotation2DGraph.h"
#include "AnnProp.h"
#include "AnnotationArray.h"
#include "AnnotationEventTimer.h"
#include "xmlgetfromnode.h"

int CoAnnotation2DGraphPrivate::nextGraphID = 0;

GraphRect GraphRectOf(const RectF& rect)
{
    // A negative width or height is allowed: X = 10 with Width = -4 gives 10 and 6, which min and
    // max put in order as 6 to 10.
    const double left = rect.X, right = double(rect.X) + rect.Width;
    const double top = rect.Y, bottom = double(rect.Y) + rect.Height;
    return GraphRect(std::min(left, right), std::min(top, bottom), std::max(left, right), std::max(top, bottom));
}

double GraphSettingNumber(IGraphObject& graph, const CAtlString& name)
{
    // The pointer form of any_cast gives null on a type mismatch instead of throwing, and it does
    // not convert, so an int reads as 0.
    const boost::any value = graph.GetGraphProperty(name);
    if (const double* d = boost::any_cast<double>(&value))
        return *d;
    if (const float* f = boost::any_cast<float>(&value))
        return double(*f);
    return 0.0;
}

bool GraphSettingBool(IGraphObject& graph, const CAtlString& name)
{
    const boost::any value = graph.GetGraphProperty(name);
    const bool* b = boost::any_cast<bool>(&value);
    return b != nullptr && *b;
}

bool InHalfOpenRect(const RectF& r, PointF p)
{
    return p.X >= r.X && p.X < r.X + r.Width && p.Y >= r.Y && p.Y < r.Y + r.Height;
}

CAtlString GuidOf(IAnnotation4Base* object)
{
    CStringProp guid(PROPID_GUID);
    if (object == nullptr || FAILED(object->GetProperty(&guid)))
        return CAtlString();
    return guid.m_value;
}

CoAnnotation2DGraphPrivate::CoAnnotation2DGraphPrivate(CoAnnotation2DGraph* owner,
                                                       const boost::shared_ptr<IGraphObject>& graph)
    : m_owner(owner), m_graph(graph)
{
    m_graphId.Format(L"graph%i", nextGraphID++);
    // The slide holds the address of m_drawerHeight, so this object must stay where it was built.
    m_slide.target = &m_drawerHeight;
    m_slide.clock = MakeDrawerClock();
    m_drawer.initComponents();
    m_drawerTimer.reset(new CAnnotationEventTimer([this]() { timerEvent(); }, 33));
}

CoAnnotation2DGraphPrivate::~CoAnnotation2DGraphPrivate() = default;

boost::function<double()> MakeDrawerClock()
{
    // Copies of the returned function share one timer through the shared pointer. restart() gives
    // milliseconds and begins anew, so 250 ms reads as 0.25 and an extra read shortens the next
    // one.
    boost::shared_ptr<QElapsedTimer> timer(new QElapsedTimer());
    timer->start();
    return [timer]() { return double(timer->restart()) / 1000.0; };
}

void CoAnnotation2DGraphPrivate::SetSliderValue(double value)
{
    m_sliderValue = std::min(kMaxSliderValue, std::max(kMinSliderValue, value));
}

void CoAnnotation2DGraphPrivate::ReadXML(TiXmlElement* element)
{
    m_graph->ReadXML(element);

    m_childGuids.RemoveAll();
    CAtlString guids;
    if (SUCCEEDED(CXMLElementReader::GetTextAttributeFromNodeW(element, "child_guids", guids))) {
        int start = 0;
        while (start < guids.GetLength()) {
            int end = guids.Find(L',', start);
            if (end < 0)
                end = guids.GetLength();
            // Empty entries are dropped: "a,,b" gives a and b.
            if (end > start)
                m_childGuids.Add(guids.Mid(start, end - start));
            start = end + 1;
        }
    }

    bool drawer = false;
    if (SUCCEEDED(CXMLElementReader::GetBOOLAttributeFromNode(element, "drawer", &drawer))) {
        // The animation rests at the stored end, so that the next press on
        // the handle slides the drawer the other way.
        m_drawerHeight = drawer ? kDrawerOpen : 0.0f;
        m_slide.elapsed = 0.0f;
        m_slide.done = true;
        m_slide.from = drawer ? 0.0f : kDrawerOpen;
        m_slide.to = drawer ? kDrawerOpen : 0.0f;
        // Reading the clock and dropping the answer keeps the time before loading out of the next
        // slide.
        if (m_slide.clock)
            m_slide.clock();
        if (drawer)
            m_drawerEnabled = true;
    }
    long slider = 0;
    if (SUCCEEDED(CXMLElementReader::GetLongAttributeFromNode(element, "slider", &slider)))
        SetSliderValue(double(slider));
    // Read after "slider", so zoomStep wins when both are present; SetSliderValue clamps either
    // one, 70 becoming 50.
    float zoomStep = 0;
    if (SUCCEEDED(CXMLElementReader::GetFloatAttributeFromNode(element, "zoomStep", &zoomStep)))
        SetSliderValue(double(zoomStep));
}

int CoAnnotation2DGraphPrivate::RequestData(bool refresh)
{
    CAnnotationArray connections;
    m_owner->GetConnections(connections, false);
    bool found = false;
    for (size_t i = 0; i < connections.GetCount() && !found; ++i) {
        CComPtr<IAnnotation4Base> far =
            m_owner->FindNonGraphEndPoint(CoAnnotationConnection::MakeConnection(connections[i]));
        found = far && far->GetAnnotationType() == ANNOTATION_EQUATION;
    }
    if (!found)
        return -1;
    // The refresh comes before the range is read, so the request covers the refreshed view.
    if (refresh) {
        m_graph->Refresh();
        m_sliderValue = 0.0;
    }
    const GraphRect visible = m_graph->GetVisibleRange();
    const IMathDataSet::Range x = {visible.minimum.x, visible.maximum.x};
    const IMathDataSet::Range y = {visible.minimum.y, visible.maximum.y};
    IAnnotationConnectionEndPoint* self =
        CAnnotationConnectionEndPoint::MakeConnectionEndPoint(static_cast<IAnnotation4Base*>(m_owner));
    if (self != nullptr)
        self->UpdateMyData(static_cast<IAnnotation4Base*>(m_owner), x, y);
    // Counts all connections, not just equations: one equation among three connections gives 3.
    return int(connections.GetCount());
}

void CoAnnotation2DGraphPrivate::requestUpdateGraphData()
{
    const int count = RequestData(true);
    // -1 means that no equation was found and must not reach the counter.
    if (count >= 0)
        m_pendingDataReplies += count;
}

void CoAnnotation2DGraphPrivate::requestUpdateGraphDataForPanZoom()
{
    const int count = RequestData(false);
    if (count >= 0)
        m_pendingPanZoomReplies += count;
}
