/*
 * Stores two page objects as source and sink and derives everything drawn from their two boxes.
 * Connect takes a reference on both objects and has each end list this connection, which makes a
 * reference cycle that Disconnect must break. Moves arrive through UpdatePosition, which replaces
 * one box and has GetLineEndPoints recompute the line ends, ticks and midpoint that drawing and
 * hit testing then read. While a connection is being drawn with the pointer, the pointer's square
 * stands in for the missing end. Data calls look up the far end and forward to it.
 */
#include "AnnotationConnection.h"

#include <algorithm>
#include <cmath>

#include "AnnotationArray.h"
#include "AnnotationConnectionEndPoint.h"
#include "IAnnotationResource.h"
#include "MatrixRestore.h"
#include "SDGraphicsContext.h"
#include "SDPen.h"
#include "SDRoundRect.h"
#include "SDSolidBrush.h"
#include "createorvelxmlwriter.h"
#include "xmlgetfromnode.h"

namespace {

// The same name must open and close the element in SaveToXML.
const char kElement[] = "connection";
// Blue at alpha 77, for every part of the connection.
const uint32_t kConnectionColour = 0x4D0080FF;
const HITTEST kNothingHit = 1;
const unsigned long long kDisconnectIcon = 0x20000;
// No pair of side midpoints lies this far apart.
const float kFarAway = 999999.0f;

// Yields an empty string for a null object, so callers need no check of their own.
CAtlString GuidOf(IAnnotation4Base* object)
{
    CStringProp guid(PROPID_GUID, CAtlString());
    if (object != nullptr)
        object->GetProperty(&guid);
    return guid.m_value;
}

// The pointer carries no reference, so it is good only while the caller keeps the object alive.
IAnnotationConnectionEndPoint* EndOf(IAnnotation4Base* object)
{
    return CAnnotationConnectionEndPoint::MakeConnectionEndPoint(object);
}

struct Side {
    PointF start;
    PointF end;
    PointF middle;
};

// Sides 0 to 3: top, right, bottom, left of the unturned rectangle.
void SidesOf(const CFloatBox& box, Side sides[4])
{
    // The box stores its corners row by row, so index 2 is bottom left and 3 is bottom right. The
    // table below reorders them to run around the outline, which keeps each side's end the next
    // side's start, even for a turned box.
    const PointF tl(box.x0, box.y0), tr(box.x1, box.y1), bl(box.x2, box.y2), br(box.x3, box.y3);
    const PointF corners[4][2] = {{tl, tr}, {tr, br}, {br, bl}, {bl, tl}};
    for (int i = 0; i < 4; ++i) {
        sides[i].start = corners[i][0];
        sides[i].end = corners[i][1];
        sides[i].middle = PointF((corners[i][0].X + corners[i][1].X) / 2.0f, (corners[i][0].Y + corners[i][1].Y) / 2.0f);
    }
}

float Distance(PointF a, PointF b)
{
    return std::hypot(a.X - b.X, a.Y - b.Y);
}

// Places the two tick points along the side, 8 units either way from its middle. A side from (0,
// 0) to (100, 0) has angle 0 and middle (50, 0), giving ticks at (58, 0) and (42, 0).
void Tick(const Side& side, PointF* ticks)
{
    const float dx = side.end.X - side.start.X;
    const float dy = side.end.Y - side.start.Y;
    float angle;
    // A vertical side would divide by zero below, so its angle is set directly. For the others
    // atan loses the side's direction, which could only swap the two ticks, not move them.
    if (dx == 0.0f)
        angle = dy < 0.0f ? -float(M_PI) / 2.0f : float(M_PI) / 2.0f;
    else
        angle = std::atan(dy / dx);
    GetPolyPoints(angle, side.middle, ticks);
}

void Unite(RectF& area, const RectF& more)
{
    // RectF holds a size rather than a far corner, so the edges are worked out first and the size
    // last, before area is overwritten.
    const float left = std::min(area.X, more.X);
    const float top = std::min(area.Y, more.Y);
    const float right = std::max(area.X + area.Width, more.X + more.Width);
    const float bottom = std::max(area.Y + area.Height, more.Y + more.Height);
    area = RectF(left, top, right - left, bottom - top);
}

} // namespace

void GetPolyPoints(float angle, PointF centre, PointF* ticks)
{
    const float dx = 8.0f * std::cos(angle);
    const float dy = 8.0f * std::sin(angle);
    ticks[0] = PointF(centre.X + dx, centre.Y + dy);
    ticks[1] = PointF(centre.X - dx, centre.Y - dy);
}

// Returns null for a null object or one that does not answer the interface.
IAnnotationConnection* CoAnnotationConnection::MakeConnection(IAnnotation4Base* object)
{
    if (object == nullptr)
        return nullptr;
    void* found = nullptr;
    if (FAILED(object->QueryInterface(UUID_IAnnotationConnection, &found)) || found == nullptr)
        return nullptr;
    IAnnotationConnection* borrowed = static_cast<IAnnotationConnection*>(found);
    // Gives back the reference QueryInterface took. The pointer stays usable only as long as the
    // caller holds the object.
    borrowed->Release();
    return borrowed;
}

CoAnnotationConnection::CoAnnotationConnection(ITempFileManager* manager) : CAnnotationBase(manager) {}

CoAnnotationConnection::~CoAnnotationConnection()
{
    // Must be set before Disconnect. The reference count has already run out here, and an AddRef
    // and Release pair would bring it to zero a second time.
    m_destroying = true;
    Disconnect();
}

HRESULT CoAnnotationConnection::QueryInterface(const _GUID& riid, void** ppvObject)
{
    if (ppvObject == nullptr)
        return E_POINTER;
    // Both identifiers give the same pointer, as COM identity requires: two references are the
    // same object exactly when their IUnknown pointers are equal.
    if (riid == IID_IUnknown || riid == UUID_IAnnotation4Base) {
        *ppvObject = static_cast<IAnnotation4Base*>(this);
        AddRef();
        return S_OK;
    }
    if (riid == UUID_IAnnotationConnection) {
        *ppvObject = static_cast<IAnnotationConnection*>(this);
        AddRef();
        return S_OK;
    }
    // Interfaces not named above are left to the base, and the out pointer is cleared when it
    // refuses too.
    if (SUCCEEDED(CAnnotationBase::QueryInterface(riid, ppvObject)))
        return S_OK;
    *ppvObject = nullptr;
    return E_NOINTERFACE;
}

// Both inherited interfaces declare reference counting. Sending them to the base keeps a single
// count whichever pointer a caller holds.
ULONG CoAnnotationConnection::AddRef()
{
    return CAnnotationBase::AddRef();
}

ULONG CoAnnotationConnection::Release()
{
    return CAnnotationBase::Release();
}

HRESULT CoAnnotationConnection::GetProperty(CAnnProp* property)
{
    return CAnnotationBase::GetProperty(property);
}

ANNOTATION_TYPE CoAnnotationConnection::GetAnnotationType()
{
    return ANNOTATION_CONNECTION;
}

// --- XML ---------------------------------------------------------------------------------------

HRESULT CoAnnotationConnection::SaveToXML(XSAVE mode, IORVELXMLWriter* writer, long page)
{
    // These three modes write nothing, and that still counts as success.
    if (mode == 1 || mode == 2 || mode == 4 || writer == nullptr)
        return S_OK;
    // A joined end reports its current GUID. The loaded one serves only while that end has not
    // been joined, so saving an unresolved connection keeps its GUIDs.
    const CAtlString source = m_source ? GuidOf(m_source) : m_sourceGuid;
    const CAtlString sink = m_sink ? GuidOf(m_sink) : m_sinkGuid;
    WriteStartLinkTagIfNeeded(mode, writer, page);
    writer->startElement(kElement);
    AddAttributes(mode, writer);
    writer->WriteTextAttribute("source", CAtlStringA(source.GetString()).GetString());
    writer->WriteTextAttribute("sink", CAtlStringA(sink.GetString()).GetString());
    // The element closes inside the link that opened around it.
    writer->endElement(kElement);
    WriteEndLinkTagIfNeeded(mode, writer, page);
    return S_OK;
}

// Reads only the GUIDs of the ends and does not look up the objects. They become joined when
// Connect is called with them.
HRESULT CoAnnotationConnection::LoadFromXML(TiXmlElement* element)
{
    // Cleared first, so that a null element or a missing attribute leaves no GUID from an earlier
    // load.
    m_sourceGuid.Empty();
    m_sinkGuid.Empty();
    if (element == nullptr)
        return S_OK;
    CXMLElementReader::GetTextAttributeFromNodeW(element, "source", m_sourceGuid);
    CXMLElementReader::GetTextAttributeFromNodeW(element, "sink", m_sinkGuid);
    CAnnotationBase::LoadFromXML(element);
    return S_OK;
}

// --- Hit testing and placement -----------------------------------------------------------------

HITTEST CoAnnotationConnection::HitTestAnnotationAgainstPoint(PointF point, float, unsigned long long mask,
                                                              CAtlString&)
{
    // The icon is the only part that can be hit, and only when the mask asks for it.
    if ((mask & kDisconnectIcon) == 0)
        return kNothingHit;
    // The comparisons are strict, so the border itself misses. With the midpoint at (100, 100), x
    // = 88.5 can hit but x = 88 cannot.
    if (point.X > m_midpoint.X - 12.0f && point.X < m_midpoint.X + 12.0f && point.Y > m_midpoint.Y - 12.0f &&
        point.Y < m_midpoint.Y + 12.0f)
        return kDisconnectIcon;
    return kNothingHit;
}

HITTEST CoAnnotationConnection::HitTestAnnotationAgainstBoundingRect(const tagRECT&)
{
    return kNothingHit;
}

// This and the next two are empty because the geometry is derived from the boxes of the ends. It
// changes through UpdatePosition, not by moving or turning the connection itself.
void CoAnnotationConnection::put_RawPosition(float, float, float, float, bool) {}

void CoAnnotationConnection::OffsetBoundingRect(float, float) {}

void CoAnnotationConnection::put_Rotation(float, PointF*) {}

void CoAnnotationConnection::AdjustResizeRectToConnectionRect(RectF& rect, float)
{
    // Grows the rectangle by 8 on each side: (10, 10) sized 20 by 20 becomes (2, 2) sized 36 by
    // 36.
    rect = RectF(rect.X - 8.0f, rect.Y - 8.0f, rect.Width + 16.0f, rect.Height + 16.0f);
}

void CoAnnotationConnection::GetDisconnectIconRect(RectF& rect)
{
    // Must agree with the 12 unit reach in HitTestAnnotationAgainstPoint, or the icon would be
    // drawn in one place and hit in another.
    rect = RectF(m_midpoint.X - 12.0f, m_midpoint.Y - 12.0f, 24.0f, 24.0f);
}

// --- Drawing -----------------------------------------------------------------------------------

HRESULT CoAnnotationConnection::DrawAnnotationConnectionStuff(const SDGraphicsContextPtr& gc, float,
                                                              unsigned long long, bool, bool, bool)
{
    // Without a source there is nothing to draw from. A missing sink is allowed, since its box may
    // be following the pointer.
    if (!m_source || !gc)
        return S_OK;
    CMatrixRestore restore(gc);
    ApplySelectionDrawingMatrix(gc);
    SDSolidBrush brush{Color(kConnectionColour)};
    if (m_creating || m_enabled) {
        // Each wedge is a triangle with its base on the ticks of a side and its tip at the
        // midpoint, so the two meet under the icon.
        PointF source[3] = {m_sourceTick[0], m_sourceTick[1], m_midpoint};
        PointF sink[3] = {m_sinkTick[0], m_sinkTick[1], m_midpoint};
        gc->FillPolygon(&brush, source, 3, SDFillModeAlternate);
        gc->FillPolygon(&brush, sink, 3, SDFillModeAlternate);
    }
    // The icon needs an enabled connection, so it does not appear on one that is still being drawn
    // and not yet enabled.
    if (pAnnotationResource_G && m_enabled) {
        RectF icon;
        GetDisconnectIconRect(icon);
        pAnnotationResource_G->DrawDisconnectIcon(gc, icon);
    }
    return S_OK;
}

// Draws only during creation, adding a square outline at the pointer. A finished connection is
// drawn by calling DrawAnnotationConnectionStuff directly.
HRESULT CoAnnotationConnection::DrawAnnotation(const SDGraphicsContextPtr& gc, RectF, bool, float zoom)
{
    if (!m_creating)
        return S_OK;
    const HRESULT result = DrawAnnotationConnectionStuff(gc, zoom, 0, true, false, false);
    if (gc) {
        SDPen pen(Color(kConnectionColour), 4.0f, false);
        SDRoundRect square(RectF(m_pointer.X - 14.0f, m_pointer.Y - 14.0f, 31.0f, 31.0f), 4, true);
        gc->DrawPath(&pen, &square);
    }
    return result;
}

HRESULT CoAnnotationConnection::DrawAnnotationSelectionStuff(const SDGraphicsContextPtr&, float, unsigned long long,
                                                             bool)
{
    return S_OK;
}

HRESULT CoAnnotationConnection::DrawAnnotationSelectionStuff(const SDGraphicsContextPtr&, float, unsigned long long,
                                                             bool, Color)
{
    return S_OK;
}

// --- Drawing a connection with a pointer ---------------------------------------------------------

HRESULT CoAnnotationConnection::OnCreateButtonDown(const SDGraphicsContextPtr&, float x, float y, unsigned, float)
{
    m_pointer = PointF(x, y);
    m_creating = true;
    // A null end stands for the pointer. With a source already joined the square becomes the sink
    // box, otherwise the source box.
    UpdatePosition(nullptr, Transform2dRectangle(RectF(x - 14.0f, y - 14.0f, 32.0f, 32.0f)));
    if (IAnnotationConnectionEndPoint* source = SourceEnd())
        source->IsCreating(true);
    return S_OK;
}

// Moves the free end to the pointer and reports the area to repaint, covering both the old and the
// new picture.
HRESULT CoAnnotationConnection::OnCreateMouseMove(const SDGraphicsContextPtr&, float x, float y, unsigned, float,
                                                  tagRECT* invalid)
{
    // Covers the pointer square with its pen. The outline runs from -14 to +17 and half of the 4
    // wide pen adds 2, giving -16 to +19 inside the -16 to +20 taken here.
    RectF area(m_pointer.X - 16.0f, m_pointer.Y - 16.0f, 36.0f, 36.0f);
    // The old bounds must be taken before UpdatePosition replaces them, or the previous wedges
    // would stay on screen.
    Unite(area, m_boundingRect);
    m_pointer = PointF(x, y);
    UpdatePosition(nullptr, Transform2dRectangle(RectF(x - 14.0f, y - 14.0f, 32.0f, 32.0f)));
    Unite(area, RectF(x - 16.0f, y - 16.0f, 36.0f, 36.0f));
    Unite(area, m_boundingRect);
    if (invalid != nullptr) {
        invalid->left = LONG(area.X);
        invalid->top = LONG(area.Y);
        invalid->right = LONG(area.X + area.Width);
        invalid->bottom = LONG(area.Y + area.Height);
    }
    return S_OK;
}

HRESULT CoAnnotationConnection::OnCreateButtonUp(const SDGraphicsContextPtr&, float x, float y, float)
{
    // Ends the pointer phase for this object and the source. The connection is neither joined to a
    // sink nor enabled here; those are separate calls.
    m_creating = false;
    if (IAnnotationConnectionEndPoint* source = SourceEnd())
        source->IsCreating(false);
    UpdatePosition(nullptr, Transform2dRectangle(RectF(x - 14.0f, y - 14.0f, 32.0f, 32.0f)));
    return S_OK;
}

// --- Joining ---------------------------------------------------------------------------------

IAnnotationConnectionEndPoint* CoAnnotationConnection::SourceEnd()
{
    return m_source ? EndOf(m_source) : nullptr;
}

IAnnotationConnectionEndPoint* CoAnnotationConnection::SinkEnd()
{
    return m_sink ? EndOf(m_sink) : nullptr;
}

void CoAnnotationConnection::Connect(IAnnotation4Base* source, IAnnotation4Base* sink)
{
    Connect(source, CAtlString(), sink, CAtlString());
}

// Joins the objects and takes over their positions. The sink may be null, which leaves the far end
// free to follow the pointer. The connection is not enabled by this.
void CoAnnotationConnection::Connect(IAnnotation4Base* source, const CAtlString& sourceGuid, IAnnotation4Base* sink,
                                     const CAtlString& sinkGuid)
{
    IAnnotationConnectionEndPoint* sourceEnd = EndOf(source);
    IAnnotationConnectionEndPoint* sinkEnd = EndOf(sink);
    // The object model checks both ends first; an object that is no end
    // point cannot be joined.
    if (sourceEnd == nullptr || (sink != nullptr && sinkEnd == nullptr))
        return;
    // Set before the ends are called and before UpdatePosition, which compares its argument with
    // these members to choose a box.
    m_source = source;
    m_sink = sink;
    sourceEnd->Connect(this);
    if (!sourceGuid.IsEmpty() && sink != nullptr)
        sourceEnd->SetDataGuid(sinkGuid, GuidOf(sink));
    sourceEnd->IsCreating(m_creating);
    if (sinkEnd != nullptr) {
        sinkEnd->Connect(this);
        if (!sinkGuid.IsEmpty())
            sinkEnd->SetDataGuid(sourceGuid, GuidOf(source));
    }
    // Each end's box is fetched in turn. The first update still measures against the earlier sink
    // box, and the second puts that right.
    CFloatBox box{};
    sourceEnd->GetPosition(box);
    UpdatePosition(sourceEnd, box);
    if (sinkEnd != nullptr) {
        CFloatBox sinkBox{};
        sinkEnd->GetPosition(sinkBox);
        UpdatePosition(sinkEnd, sinkBox);
    }
}

// Breaks the reference cycle between the connection and its ends. A repeated call finds both ends
// null and changes nothing more.
void CoAnnotationConnection::Disconnect()
{
    // The ends may hold the last references to this connection.
    if (!m_destroying)
        AddRef();
    // The ends are told while m_source and m_sink still hold them, because the interface pointers
    // are borrowed from those references.
    if (IAnnotationConnectionEndPoint* source = SourceEnd())
        source->Disconnect(this);
    if (IAnnotationConnectionEndPoint* sink = SinkEnd())
        sink->Disconnect(this);
    m_source.Release();
    m_sourceGuid.Empty();
    m_sink.Release();
    m_sinkGuid.Empty();
    if (!m_destroying)
        Release();
}

// The ends are notified first, so one that asks IsEnabled during the call still sees the earlier
// state.
void CoAnnotationConnection::Enable()
{
    if (IAnnotationConnectionEndPoint* source = SourceEnd())
        source->Enable(this);
    if (IAnnotationConnectionEndPoint* sink = SinkEnd())
        sink->Enable(this);
    m_enabled = true;
}

bool CoAnnotationConnection::IsEnabled()
{
    return m_enabled;
}

// With tellEnds false only the flag changes, and the ends receive no call.
void CoAnnotationConnection::Disable(bool tellEnds)
{
    if (tellEnds) {
        if (IAnnotationConnectionEndPoint* source = SourceEnd())
            source->Disable(this);
        if (IAnnotationConnectionEndPoint* sink = SinkEnd())
            sink->Disable(this);
    }
    m_enabled = false;
}

// Returns the object at the other side, with a reference. The result is null when the argument is
// null or neither end, or when the source asks and no sink is joined.
CComPtr<IAnnotation4Base> CoAnnotationConnection::GetEndPoint(IAnnotation4Base* object)
{
    // Compares addresses, so the argument must be the same interface pointer that Connect stored.
    if (object != nullptr && object == m_sink.p)
        return m_source;
    if (m_sink && object != nullptr && object == m_source.p)
        return m_sink;
    return CComPtr<IAnnotation4Base>();
}

CComPtr<IAnnotation4Base> CoAnnotationConnection::GetEndPoint(IAnnotationConnectionEndPoint* end)
{
    if (end != nullptr && end == SinkEnd())
        return m_source;
    if (m_sink && end != nullptr && end == SourceEnd())
        return m_sink;
    return CComPtr<IAnnotation4Base>();
}

// Appends to the array without clearing it, source before sink. A disabled connection adds nothing
// unless all is set.
void CoAnnotationConnection::GetEndPoints(CAnnotationArray& objects, bool all)
{
    if (!m_enabled && !all)
        return;
    if (m_source)
        objects.Add(m_source);
    if (m_sink)
        objects.Add(m_sink);
}

void CoAnnotationConnection::GetGuids(CAtlString& source, CAtlString& sink)
{
    // Once both GUIDs are known they are returned as stored. If either is empty, both are
    // refreshed from whichever ends are joined.
    if (m_sourceGuid.IsEmpty() || m_sinkGuid.IsEmpty()) {
        if (m_source)
            m_sourceGuid = GuidOf(m_source);
        if (m_sink)
            m_sinkGuid = GuidOf(m_sink);
    }
    source = m_sourceGuid;
    sink = m_sinkGuid;
}

CAtlString CoAnnotationConnection::GetConnectionGuid()
{
    return GuidOf(this);
}

// --- Geometry ---------------------------------------------------------------------------------

void CoAnnotationConnection::UpdatePosition(IAnnotationConnectionEndPoint* end, const CFloatBox& box)
{
    // An end is matched by its interface pointer. A null end stands for the pointer while drawing,
    // and an end that belongs to neither side is ignored.
    IAnnotationConnectionEndPoint* source = SourceEnd();
    if ((m_source && end == source && end != nullptr) || (!m_source && end == nullptr))
        m_sourceBox = box;
    else if (end == nullptr || end == SinkEnd())
        m_sinkBox = box;
    else
        return;
    GetLineEndPoints();
    // Leaves a margin of 36 around the line for ticks and icon. Line ends (100, 100) and (200,
    // 150) give left 64, top 64, width 172 and height 122, so the area reaches (236, 186).
    const float left = std::min(m_sourceLineEnd.X, m_sinkLineEnd.X) - 36.0f;
    const float top = std::min(m_sourceLineEnd.Y, m_sinkLineEnd.Y) - 36.0f;
    SetBoundingRect(RectF(left, top, std::fabs(m_sourceLineEnd.X - m_sinkLineEnd.X) + 72.0f,
                           std::fabs(m_sourceLineEnd.Y - m_sinkLineEnd.Y) + 72.0f));
    // A recorded animation origin follows the new bounds, while an unset one must keep its marker
    // value.
    if (m_fAnimationOriginalX != ANNOTATION_UNSET_POSITION)
        m_fAnimationOriginalX = left;
    if (m_fAnimationOriginalY != ANNOTATION_UNSET_POSITION)
        m_fAnimationOriginalY = top;
}

void CoAnnotationConnection::GetLineEndPoints()
{
    // Reset first, so that finding no pair leaves zeros instead of the previous geometry.
    m_sourceTick[0] = m_sourceTick[1] = m_sinkTick[0] = m_sinkTick[1] = PointF();
    m_midpoint = m_sourceLineEnd = m_sinkLineEnd = PointF();
    Side sourceSides[4], sinkSides[4];
    SidesOf(m_sourceBox, sourceSides);
    SidesOf(m_sinkBox, sinkSides);
    float best = kFarAway;
    int bestSource = -1, bestSink = -1;
    // Tries all 16 pairs. Boxes from (0, 0) to (100, 100) and from (200, 0) to (300, 100) join
    // right middle (100, 50) to left middle (200, 50), with the midpoint at (150, 50).
    for (int sink = 0; sink < 4; ++sink) {
        float nearest = kFarAway;
        int nearestSource = -1;
        for (int source = 0; source < 4; ++source) {
            const float d = Distance(sourceSides[source].middle, sinkSides[sink].middle);
            // Strictly less, so the first of several equal distances wins and the choice is the
            // same on every call.
            if (d < nearest) {
                nearest = d;
                nearestSource = source;
            }
        }
        if (nearestSource >= 0 && nearest < best) {
            best = nearest;
            bestSource = nearestSource;
            bestSink = sink;
        }
    }
    // Reached with no pair when no distance is below the starting value, for example when
    // coordinates are not numbers.
    if (bestSource < 0)
        return;
    m_sourceLineEnd = sourceSides[bestSource].middle;
    m_sinkLineEnd = sinkSides[bestSink].middle;
    m_midpoint = PointF((m_sourceLineEnd.X + m_sinkLineEnd.X) / 2.0f, (m_sourceLineEnd.Y + m_sinkLineEnd.Y) / 2.0f);
    Tick(sourceSides[bestSource], m_sourceTick);
    Tick(sinkSides[bestSink], m_sinkTick);
}

// --- Passing data ------------------------------------------------------------------------------

IAnnotationConnectionEndPoint* CoAnnotationConnection::OtherEnd(IAnnotation4Base* object)
{
    if (object != nullptr && object == m_sink.p)
        return SourceEnd();
    if (object != nullptr && object == m_source.p && m_sink)
        return SinkEnd();
    return nullptr;
}

// Forwards the set from the given end to the opposite one. The enabled state is not checked here;
// CAnnotationConnectionEndPoint checks it before calling.
void CoAnnotationConnection::SetData(IAnnotationConnectionEndPoint* end, const boost::shared_ptr<IMathDataSet>& data)
{
    if (end == nullptr)
        return;
    if (end == SinkEnd()) {
        if (IAnnotationConnectionEndPoint* source = SourceEnd())
            source->SetData(data, false);
    } else if (end == SourceEnd() && m_sink) {
        if (IAnnotationConnectionEndPoint* sink = SinkEnd())
            sink->SetData(data, false);
    }
}

// Asks the far end on behalf of object and returns an empty pointer when there is no far end.
boost::shared_ptr<IMathDataSet> CoAnnotationConnection::GetData(IAnnotation4Base* object, bool copy)
{
    IAnnotationConnectionEndPoint* other = OtherEnd(object);
    return other ? other->GetData(object, copy) : boost::shared_ptr<IMathDataSet>();
}

// Returns false when there is no far end, and otherwise the far end's own answer.
bool CoAnnotationConnection::GetData(IAnnotation4Base* object, const IMathDataSet::Range& xRange,
                                     const IMathDataSet::Range& yRange)
{
    IAnnotationConnectionEndPoint* other = OtherEnd(object);
    return other != nullptr && other->GetData(object, xRange, yRange);
}
