// The set square: construction, properties, XML, keys, its zones, its own
// pointer interactions and the pen strokes it holds on its edges.
#include "AnnotationGeodreieck.h"

#include <cmath>

#include "AnnotationFactory.h"
#include "AnnotationShape.h"
#include "IAnnotationResource.h"
#include "createorvelxmlwriter.h"
#include "xmlgetfromnode.h"

namespace {

// Runs the set square's behaviour: a pointer position is turned back about the midpoint of the
// hypotenuse, converted to set-square units and sorted by distance from that midpoint. A press in
// the disc moves the tool, one in the ring resizes it and one in the rest of the triangle turns
// it; OnLButtonDown records which, OnMouseMove acts on it and OnLButtonUp clears it. Pen strokes
// arrive through StartConstrainPoint, ConstrainPoint and ConstrainPointEnd. While m_bConstraining
// is set they are laid on the edge in m_edge, and otherwise their points are passed on to the
// pointer handlers.
const CURSORACTION kCursorInteraction = 2;
const PFCURSOR kRotateCursor = 16;
const char* const kElement = "geodreieck";
// Squared radii of the inner disc and of the resize ring's outer edge.
const float kDisc = 12544.0f;
// 131 squared, as kDisc is 112 squared, so distances can be compared without a root. The drawing
// uses the plain radii 112 and 131, and the zones match the picture only while both agree.
const float kRing = 17161.0f;

HITTEST Hit(unsigned long long code)
{
    return HITTEST(code);
}

// Tests the two legs only. (50, 170) lies on a leg and passes, but (50, -5) below the hypotenuse
// passes too, which is why HitTestBody turns away Y at or below 0 first.
bool InsideTriangle(PointF units)
{
    return units.Y <= 220.0f - std::fabs(units.X);
}

} // namespace

CoAnnotationGeodreieck::CoAnnotationGeodreieck(ITempFileManager* manager, bool flag)
    : CMeasuringToolBase(manager),
      m_stored114(0),
      m_stored115(0),
      m_bFlag(flag),
      m_centreAtPress(0.0f, 0.0f),
      m_grabOffset(0.0f, 0.0f),
      m_bInteracting(false),
      m_bRotating(false),
      m_bMoving(false),
      m_bPressHandled(false),
      m_fPressAngle(0.0f),
      m_fPressRadius(0.0f),
      m_interactionMode(1),
      m_bStroke(false),
      m_bConstraining(false),
      m_edge(0)
{
    // At this starting size one set-square unit equals one page unit. Height is half the width, a
    // ratio OnMouseMove keeps when resizing.
    put_RawPosition(0.0f, 0.0f, 440.0f, 220.0f, false);
}

CoAnnotationGeodreieck::~CoAnnotationGeodreieck() = default;

bool CoAnnotationGeodreieck::RegisterWithFactory()
{
    return CAnnotationFactory::RegisterToolKind(ANNOTATION_GEODREIECK,
                                                [](ITempFileManager* manager, bool flag) -> IAnnotation4Base* {
                                                    return new CoAnnotationGeodreieck(manager, flag);
                                                });
}

ANNOTATION_TYPE CoAnnotationGeodreieck::GetAnnotationType()
{
    return ANNOTATION_GEODREIECK;
}

// --- Geometry ----------------------------------------------------------------------

PointF CoAnnotationGeodreieck::GetCenterPoint()
{
    const RectF& r = m_boundingRect;
    return PointF(r.X + r.Width / 2.0f, r.Y + r.Height);
}

// Expects a point already turned back into the unrotated frame and overwrites it. Width and height
// must not be 0. For a rect at (100, 100) sized 880 by 440, the point (540, 540) becomes (0, 0)
// and (540, 100) becomes (0, 220).
void CoAnnotationGeodreieck::SwitchToInternalUnits(PointF& point)
{
    const RectF& r = m_boundingRect;
    point.X = (point.X - r.X) * 440.0f / r.Width - 220.0f;
    point.Y = 220.0f - (point.Y - r.Y) * 220.0f / r.Height;
}

PointF CoAnnotationGeodreieck::PageToUnits(PointF page)
{
    // The turn has to be undone first, because the conversion to units reads the bounding rect,
    // which describes the unrotated tool.
    UntransformAroundPoint(page, GetCenterPoint());
    SwitchToInternalUnits(page);
    return page;
}

PointF CoAnnotationGeodreieck::GetContextButtonLocation(float)
{
    const RectF& r = m_boundingRect;
    // 94 of 220 from the top is 126 units above the pivot, inside the ring between 112 and 131.
    return PointF(r.X + r.Width / 2.0f, r.Y + r.Height * 94.0f / 220.0f);
}

void CoAnnotationGeodreieck::AdjustBoundingRectToSelectionRect(RectF&, float) {}

void CoAnnotationGeodreieck::AdjustResizeRectToConnectionRect(RectF& rect, float)
{
    // Only a turn enlarges the rect. The 30 units grow with the tool: at a width of 880 they add
    // 60.
    if (m_bInteracting && m_bRotating)
        rect.Height += 30.0f * m_boundingRect.Width / 440.0f;
}

bool CoAnnotationGeodreieck::AllowResize()
{
    // Declines the general resize; the size is changed by dragging the ring, which keeps the pivot
    // in place.
    return false;
}

// --- Properties and XML ---------------------------------------------------------------

HRESULT CoAnnotationGeodreieck::StoreProperty(const CAnnProp& property)
{
    const PROPERTYID id = property.GetPropertyID();
    // PROPID_GEODREIECK_FLAG is not taken here and goes to the base class, although GetProperty
    // answers it. m_bFlag gets its value from the constructor alone.
    if (id != PROPID_GEODREIECK_STORED_114 && id != PROPID_GEODREIECK_STORED_115)
        return CMeasuringToolBase::StoreProperty(property);
    // A property that is not a long yields null here, and the call fails before either stored
    // value is touched.
    const CLongProp* value = PropAs<CLongProp>(property);
    if (value == nullptr)
        return E_INVALIDARG;
    (id == PROPID_GEODREIECK_STORED_114 ? m_stored114 : m_stored115) = value->m_value;
    return S_OK;
}

HRESULT CoAnnotationGeodreieck::GetProperty(CAnnProp* property)
{
    if (property == nullptr)
        return E_POINTER;
    const PROPERTYID id = property->GetPropertyID();
    if (id != PROPID_GEODREIECK_STORED_114 && id != PROPID_GEODREIECK_STORED_115 && id != PROPID_GEODREIECK_FLAG)
        return CMeasuringToolBase::GetProperty(property);
    CLongProp* value = PropAs<CLongProp>(property);
    if (value == nullptr)
        return E_INVALIDARG;
    if (id == PROPID_GEODREIECK_STORED_114)
        value->m_value = m_stored114;
    else if (id == PROPID_GEODREIECK_STORED_115)
        value->m_value = m_stored115;
    else
        value->m_value = m_bFlag ? 1 : 0;
    return S_OK;
}

HRESULT CoAnnotationGeodreieck::SaveToXML(XSAVE mode, IORVELXMLWriter* writer, long page)
{
    if (writer == nullptr)
        return E_INVALIDARG;
    // The link tag encloses the element, so its start and end calls must stay outermost and
    // receive the same mode and page. Attributes can be written only between startElement and
    // endElement.
    WriteStartLinkTagIfNeeded(mode, writer, page);
    writer->startElement(kElement);
    WritePositionAttributes(writer);
    AddAttributes(mode, writer);
    writer->endElement(kElement);
    WriteEndLinkTagIfNeeded(mode, writer, page);
    return S_OK;
}

HRESULT CoAnnotationGeodreieck::LoadFromXML(TiXmlElement* element)
{
    if (element == nullptr)
        return E_INVALIDARG;
    CAnnotationBase::LoadFromXML(element);
    RectF raw;
    const HRESULT hr = ReadPositionAttributes(element, raw);
    if (FAILED(hr))
        return hr;
    // The position is applied only after it was read in full. On failure the tool keeps its old
    // place, though the base class has already loaded its share.
    put_RawPosition(raw);
    return S_OK;
}

// --- Zones -----------------------------------------------------------------------------

HITTEST CoAnnotationGeodreieck::HitTestBody(PointF point, float, unsigned long long)
{
    // The point must already be in the unrotated frame, since only the conversion to units happens
    // here, unlike in GesturesWanted or SetCursor.
    PointF units = point;
    SwitchToInternalUnits(units);
    if (units.Y <= 0.0f)
        return Hit(HITTEST_NOTHING);
    const float r2 = units.X * units.X + units.Y * units.Y;
    if (r2 <= kDisc)
        return Hit(HITTEST_BODY);
    // The ring needs no triangle test: the legs come no nearer to the pivot than 220 / sqrt(2),
    // about 155.6, which is beyond 131. A locked ring answers as plain body.
    if (r2 <= kRing)
        return Hit(IsLocked(LOCK_RESIZE) ? HITTEST_BODY : HIT_ACTIVE_CONTENT);
    if (!InsideTriangle(units))
        return Hit(HITTEST_NOTHING);
    return Hit(IsLocked(LOCK_ROTATE) ? HITTEST_BODY : HIT_ACTIVE_CONTENT);
}

HITTEST CoAnnotationGeodreieck::HitTestContrainableArea(PointF point, float, unsigned long long mask)
{
    // A zone missing from the mask is reported as nothing, so a caller asking for one kind never
    // receives the other.
    const HITTEST edge = Hit(mask & HIT_CONSTRAINABLE ? HIT_CONSTRAINABLE : HITTEST_NOTHING);
    const HITTEST disc = Hit(mask & HIT_TOOL_BODY ? HIT_TOOL_BODY : HITTEST_NOTHING);
    PointF units = point;
    SwitchToInternalUnits(units);
    const float ax = std::fabs(units.X);
    if (units.Y <= 0.0f)
        return units.Y > -outterInkAreaHeight && ax <= 220.0f ? edge : Hit(HITTEST_NOTHING);
    // The band along the hypotenuse is tested before the disc, because they overlap: (50, 5) lies
    // in both and has to count as edge.
    if (units.Y < innerInkAreaHeight && ax <= 220.0f)
        return edge;
    if (units.X * units.X + units.Y * units.Y <= kDisc)
        return disc;
    // The triangle and a margin of 7 outside the legs.
    return units.Y + ax <= 227.0f ? edge : Hit(HITTEST_NOTHING);
}

int CoAnnotationGeodreieck::GesturesWanted(PointF point, float)
{
    const PointF units = PageToUnits(point);
    return units.X * units.X + units.Y * units.Y <= kDisc ? 8 : 0;
}

bool CoAnnotationGeodreieck::SetCursor(tagPOINT point, float)
{
    IAnnotationResource* resource = pAnnotationResource_G.get();
    if (resource == nullptr)
        return true;
    // Comes first so that the cursor does not change when a turn under way carries the pointer
    // across the ring or the disc.
    if (m_bRotating) {
        resource->SetCursor(kRotateCursor);
        return false;
    }
    const PointF units = PageToUnits(PointF(float(point.x), float(point.y)));
    const float r2 = units.X * units.X + units.Y * units.Y;
    if (r2 <= kDisc)
        return false;
    if (r2 > kRing) {
        resource->SetCursor(kRotateCursor);
        return false;
    }
    const PointF pivot = GetCenterPoint();
    // Uses the offset on the page and not in units, so the resize cursor follows the direction the
    // user sees on a turned tool.
    resource->SetCursor(PFCURSOR(ResizeCursorForOffset(point.x - int(pivot.X), point.y - int(pivot.Y))));
    return false;
}

// --- Keys and pointer --------------------------------------------------------------------

bool CoAnnotationGeodreieck::CanInteractiveEdit() const
{
    return true;
}

bool CoAnnotationGeodreieck::OnKeyUp(unsigned key, unsigned)
{
    TakeModeKey(key, m_interactionMode);
    return true;
}

HRESULT CoAnnotationGeodreieck::OnLButtonDown(const boost::shared_ptr<SDGraphicsContext>&, PointF point, unsigned,
                                              float, CURSORACTION& action, tagINTERACTION_TYPE& interaction)
{
    // Any press ends a stroke held on an edge: its points now drive the press.
    m_bConstraining = false;
    const PointF centre = GetCenterPoint();
    PointF unrotated = point;
    UntransformAroundPoint(unrotated, centre);
    PointF units = unrotated;
    SwitchToInternalUnits(units);
    const float r2 = units.X * units.X + units.Y * units.Y;
    if (r2 <= kDisc) {
        m_bInteracting = m_bMoving = m_bPressHandled = true;
        m_bRotating = false;
        // The offset from the rect's corner is kept in page units for MoveWithPointer, so the tool
        // does not jump to the pointer when the drag begins.
        m_grabOffset = PointF(point.X - m_boundingRect.X, point.Y - m_boundingRect.Y);
        interaction = INTERACTION_TYPE_MOVE;
        action = kCursorInteraction;
        return S_OK;
    }
    // The angle is taken in the tool's own frame, which lets DrawInteraction use it unchanged
    // inside the turned drawing.
    DirectionAbout(unrotated, centre, m_fPressAngle);
    const bool resize = r2 <= kRing;
    if (!resize && !InsideTriangle(units))
        return S_FALSE;
    if (IsLocked(resize ? LOCK_RESIZE : LOCK_ROTATE))
        return S_FALSE;
    m_bInteracting = m_bPressHandled = true;
    m_bRotating = !resize;
    m_bMoving = false;
    m_centreAtPress = centre;
    // The disc has been handled above, so this radius is greater than 112 and OnMouseMove can
    // divide by it.
    m_fPressRadius = std::sqrt(r2);
    interaction = resize ? INTERACTION_TYPE_RESIZE : INTERACTION_TYPE_ROTATE;
    action = kCursorInteraction;
    RequestRedrawWhole();
    return S_OK;
}

HRESULT CoAnnotationGeodreieck::OnMouseMove(unsigned, PointF point, float zoom)
{
    if (m_bRotating) {
        TurnWithPointer(point, GetCenterPoint(), m_fPressAngle, zoom);
    } else if (m_bMoving) {
        MoveWithPointer(point, m_grabOffset, zoom);
    } else if (m_bInteracting) {
        const PointF units = PageToUnits(point);
        // Units shrink as the tool grows, so the product depends only on the pointer's page
        // distance and repeated moves do not add up. Pressed at 120 units with width 440, a
        // pointer at 180 gives 660; measured again at width 660 the same pointer is at 120 and
        // still gives 660.
        const float scaled = m_boundingRect.Width * std::sqrt(units.X * units.X + units.Y * units.Y) / m_fPressRadius;
        // Written this way round, the comparison also turns NaN into MIN_WIDTH.
        const float width = scaled >= MIN_WIDTH ? scaled : MIN_WIDTH;
        // The height is half the width, so a top at centre minus width / 2 puts the bottom edge
        // back on the pivot held since the press.
        ResizeTo(RectF(m_centreAtPress.X - width / 2.0f, m_centreAtPress.Y - width / 2.0f, width,
                       width * 220.0f / 440.0f),
                 zoom);
    }
    return S_OK;
}

HRESULT CoAnnotationGeodreieck::OnLButtonUp(unsigned, PointF, float)
{
    if (!m_bPressHandled)
        return S_OK;
    // Asked for before the flags are cleared, while AdjustResizeRectToConnectionRect still adds
    // the room for the arrows.
    RequestRedrawWhole();
    m_bInteracting = m_bRotating = m_bMoving = m_bStroke = m_bPressHandled = false;
    return S_OK;
}

// --- Pen strokes -------------------------------------------------------------------------------

int CoAnnotationGeodreieck::EdgeBandAt(PointF units)
{
    const float x = units.X;
    const float y = units.Y;
    if (y > -outterInkAreaHeight && y < innerInkAreaHeight)
        return 0;
    // The leg is the line y = x + 220, with 7 units allowed on both sides. At x = -100 the band
    // runs from above 113 up to 127, around 120. The hypotenuse has been tested already and wins
    // where bands overlap at the corners.
    if (x < 0.0f && x + 213.0f < y && y <= x + 227.0f)
        return 1;
    if (x >= 0.0f && 213.0f - x < y && y <= 227.0f - x)
        return 2;
    return -1;
}

// An edge other than 0 or 1 is taken as the right leg, so -1 must be filtered out by the caller.
// On a tool of 440 by 220 with its corner at the page origin, X = -100 on edge 1 gives Y = 100,
// which is 120 units up and on the leg.
PointF CoAnnotationGeodreieck::OntoEdge(PointF page, int edge)
{
    const PointF centre = GetCenterPoint();
    PointF unrotated = page;
    UntransformAroundPoint(unrotated, centre);
    PointF units = unrotated;
    SwitchToInternalUnits(units);
    const RectF& r = m_boundingRect;
    // The point moves along the tool's own y axis; its place along the edge
    // stays the pen's, also past the tool's ends.
    if (edge == 0)
        unrotated.Y = r.Y + r.Height;
    else if (edge == 1)
        unrotated.Y = r.Y - units.X * r.Height / 220.0f;
    else
        unrotated.Y = r.Y + units.X * r.Height / 220.0f;
    TransformAroundPoint(unrotated, centre);
    return unrotated;
}

bool CoAnnotationGeodreieck::StartConstrainPoint(PointF& point)
{
    const PointF units = PageToUnits(point);
    // A stroke must begin between the ends of the hypotenuse. Once it is held, OntoEdge sets no
    // such limit.
    const int edge = std::fabs(units.X) > 220.0f ? -1 : EdgeBandAt(units);
    if (edge < 0) {
        // Not held: the next stroke's arc must not take this one for held.
        m_bConstraining = false;
        return false;
    }
    point = OntoEdge(point, edge);
    m_bConstraining = true;
    m_edge = edge;
    return true;
}

bool CoAnnotationGeodreieck::ConstrainPoint(PointF& point)
{
    // A held stroke has its point rewritten. One that is not held leaves the point as it is and
    // moves, turns or resizes the tool, if a press is active.
    if (m_bConstraining)
        point = OntoEdge(point, m_edge);
    else
        OnMouseMove(1, point, 1.0f);
    return true;
}

bool CoAnnotationGeodreieck::ConstrainPointEnd(PointF& point)
{
    if (m_bConstraining) {
        // The last point is laid on the edge while the flag is still set; cleared earlier, it
        // would go to OnMouseMove and stay off the line.
        ConstrainPoint(point);
        m_bConstraining = false;
    } else {
        OnLButtonUp(1, point, 1.0f);
    }
    return true;
}

bool CoAnnotationGeodreieck::ConstrainPoint(tagPOINT&)
{
    return false;
}

CComPtr<IAnnotation4Base> CoAnnotationGeodreieck::CreateAnnotation(PointF& point, IAnnotation4Base* model,
                                                                   tagINTERACTION_TYPE& interaction, CURSORACTION&)
{
    interaction = INTERACTION_TYPE_NONE;
    m_bStroke = model != nullptr;
    // Only an edge band changes the flag here. Elsewhere it keeps what StartConstrainPoint left,
    // and a stroke still held gets no arc.
    if (EdgeBandAt(PageToUnits(point)) >= 0)
        m_bConstraining = m_bStroke;
    if (model == nullptr || m_bConstraining)
        return CComPtr<IAnnotation4Base>();
    // Width 0: the creation layer draws nothing and lets the press through.
    ToolArc arc;
    arc.square = RectF(m_boundingRect.X, m_boundingRect.Y, 0.0f, 0.0f);
    CComPtr<IAnnotation4Base> made = MakeArc(arc);
    if (!made)
        return made;
    CopyStrokeLook(model, made);
    made->GenerateGUID();
    if (m_bFlag)
        made->PutProperty(CLongProp(PROPID_SHAPE_TOOLFLAG, 1));
    return made;
}
