// The ruler: construction, properties, XML, its own pointer and key
// interactions and the pen strokes it holds on its edges.
#include "AnnotationRuler.h"

#include <algorithm>
#include <cmath>

#include "AnnotationFactory.h"
#include "SDMatrix.h"
#include "createorvelxmlwriter.h"
#include "pagesnap.h"
#include "xmlgetfromnode.h"

namespace {

const float kDegreesPerRadian = 57.29578f;
const float kPi = 3.1415927f;
// The ruler frame: the zero mark's margin, the end zone and the height.
const float kZeroMark = 10.0f;
const float kEndZone = 20.0f;
const float kFrameHeight = 80.0f;
const CURSORACTION kCursorInteraction = 2;

const char* const kElement = "ruler";

} // namespace

CoAnnotationRuler::CoAnnotationRuler(ITempFileManager* manager, bool metric)
    : CMeasuringToolBase(manager),
      m_stored114(0),
      m_stored115(0),
      m_bMetric(metric),
      m_bDualMeasurement(true),
      m_fLogicalWidth(600.0f),
      m_grabPoint(0.0f, 0.0f),
      m_bPressed(false),
      m_bActive(false),
      m_bMoving(false),
      m_fGrabAngle(0.0f),
      m_bTurning(false),
      m_fScale(1.0f),
      m_bConstraintStarted(false),
      m_labelFont(L"Arial", 10.0f, SDFontStyleRegular, SDUnitWorld),
      m_labelFormat(SDSFTypeGenericDefault),
      m_pLabelMatrix(new SDMatrix()),
      m_outlinePen(Color(0xFF3C3C3C), 0.5f),
      m_textBrush(Color(0xFF000000)),
      m_bConstraining(false),
      m_interactionMode(3),
      m_bDrawingAlong(false),
      m_bSnappedToTop(false)
{
    m_labelFormat.SetAlignment(SDStringAlignmentCenter);
    m_labelFormat.SetTrimming(SDStringTrimmingNone);
    // With the default length of 600 the frame is 620 units wide and 80 high, so 465 by 60 page
    // units give 4 units to 3 page units in both directions.
    put_RawPosition(0.0f, 0.0f, 465.0f, 60.0f, false);
}

CoAnnotationRuler::~CoAnnotationRuler() = default;

bool CoAnnotationRuler::RegisterWithFactory()
{
    return CAnnotationFactory::RegisterToolKind(
        ANNOTATION_RULER,
        [](ITempFileManager* manager, bool metric) -> IAnnotation4Base* { return new CoAnnotationRuler(manager, metric); });
}

ANNOTATION_TYPE CoAnnotationRuler::GetAnnotationType()
{
    return ANNOTATION_RULER;
}

// --- Geometry --------------------------------------------------------------------

PointF CoAnnotationRuler::GetCenterPoint()
{
    // The zero mark lies 10 units in from the left, on the top edge, and is the point the ruler
    // turns about. At the default size that is 465 * 10 / 620 = 7.5 page units from the left.
    return PointF(m_boundingRect.X + m_boundingRect.Width * kZeroMark / (m_fLogicalWidth + kEndZone),
                  m_boundingRect.Y);
}

// Works on a point already in the ruler's frame, so a page point needs ToFrame first. X and Y are
// scaled separately, and neither side may be 0. At the default size and position (7.5, 30) becomes
// (10, 40).
void CoAnnotationRuler::SwitchToInternalUnits(PointF& point)
{
    point.X = (point.X - m_boundingRect.X) * (m_fLogicalWidth + kEndZone) / m_boundingRect.Width;
    point.Y = (point.Y - m_boundingRect.Y) * kFrameHeight / m_boundingRect.Height;
}

float CoAnnotationRuler::UnitsPerPageUnit() const
{
    return (m_fLogicalWidth + kEndZone) / m_boundingRect.Width;
}

PointF CoAnnotationRuler::ToFrame(PointF page)
{
    UntransformAroundPoint(page, GetCenterPoint());
    return page;
}

PointF CoAnnotationRuler::ToPage(PointF frame)
{
    TransformAroundPoint(frame, GetCenterPoint());
    return frame;
}

float CoAnnotationRuler::ClampLength(float length)
{
    // NaN gives the shortest scale too.
    return length >= MIN_LENGTH ? std::min(length, MAX_LENGTH) : MIN_LENGTH;
}

// Fits the width to the length at the scale stored in m_fScale, so the scale has to be taken
// before the length changes. From the default size, a length of 900 gives 920 * 465 / 620 = 690
// page units. The zero mark stays 10 / m_fScale from the left, so a turned ruler does not shift
// when its length changes.
void CoAnnotationRuler::SetWidthKeepingUnits()
{
    const RectF& r = m_boundingRect;
    const float width = (m_fLogicalWidth + kEndZone) / m_fScale;
    put_RawPosition(r.X, r.Y, r.X + width, r.Y + r.Height, false);
}

bool CoAnnotationRuler::AllowResize()
{
    return !IsLocked(LOCK_RESIZE);
}

void CoAnnotationRuler::AdjustResizeRectToConnectionRect(RectF& rect, float)
{
    // The interaction arrows reach outside the ruler; keep them repainted.
    if (!m_bActive)
        return;
    const float s = m_fScale;
    // A turn needs 30 units above and below and 20 to the left; the added width makes up for the
    // shift, so the right side stays. Other interactions need 30 units on the right. Dividing by
    // the scale gives page units: 30 becomes 22.5 at the default size.
    if (m_bTurning) {
        rect.X -= 20.0f / s;
        rect.Y -= 30.0f / s;
        rect.Width += 20.0f / s;
        rect.Height += 60.0f / s;
    } else {
        rect.Width += 30.0f / s;
    }
}

HRESULT CoAnnotationRuler::PositionHandle(HITTEST hit, float zoom, int x, int y, bool, float* factor, PointF* corner)
{
    if (hit.Bits() != HITTEST_RESIZE)
        return S_OK;
    // The handle is 7 pixels wide; the pointer holds its centre.
    PointF handle = ToFrame(PointF(float(x), float(y)));
    handle.X -= 3.5f / zoom;
    handle.Y -= 3.5f / zoom;
    RectF rect = m_boundingRect;
    const bool small = rect.Width <= 1.0f || rect.Height <= 1.0f;
    const float travelled = CalculateProportionalResize(rect, handle, small);
    if (factor != nullptr)
        *factor = travelled;
    if (rect.Width < 7.0f || rect.Height < 7.0f)
        return S_OK;
    const float left = m_boundingRect.X;
    const float top = m_boundingRect.Y;
    put_RawPosition(left, top, left + rect.Width, top + rect.Height, true);
    // The length in units is untouched, so the units themselves have grown or shrunk, and the
    // stored scale has to follow.
    m_fScale = UnitsPerPageUnit();
    if (corner != nullptr)
        *corner = PointF(left + rect.Width, top + rect.Height);
    return S_OK;
}

// --- Properties --------------------------------------------------------------------

HRESULT CoAnnotationRuler::StoreProperty(const CAnnProp& property)
{
    const PROPERTYID id = property.GetPropertyID();
    if (id != PROPID_RULER_STORED_114 && id != PROPID_RULER_STORED_115 && id != PROPID_RULER_METRIC &&
        id != PROPID_RULER_LENGTH)
        return CMeasuringToolBase::StoreProperty(property);
    const CLongProp* value = PropAs<CLongProp>(property);
    if (value == nullptr)
        return E_INVALIDARG;
    switch (id) {
    case PROPID_RULER_STORED_114:
        m_stored114 = value->m_value;
        break;
    case PROPID_RULER_STORED_115:
        m_stored115 = value->m_value;
        break;
    case PROPID_RULER_METRIC:
        if ((value->m_value != 0) != m_bMetric) {
            m_bMetric = value->m_value != 0;
            RequestRedrawWhole();
        }
        break;
    default: {
        const float length = ClampLength(float(value->m_value));
        // Comparing after the clamp lets a request that comes out at the present length end here
        // without a redraw.
        if (length == m_fLogicalWidth)
            break;
        // The units keep their size: the ruler grows or shrinks with its scale.
        RequestRedrawWhole();
        // The scale is read while length and width still match. The redraw is asked for on both
        // sides of the change, to cover the old and the new area.
        m_fScale = UnitsPerPageUnit();
        m_fLogicalWidth = length;
        SetWidthKeepingUnits();
        RequestRedrawWhole();
        break;
    }
    }
    return S_OK;
}

HRESULT CoAnnotationRuler::GetProperty(CAnnProp* property)
{
    if (property == nullptr)
        return E_POINTER;
    const PROPERTYID id = property->GetPropertyID();
    if (id != PROPID_RULER_STORED_114 && id != PROPID_RULER_STORED_115 && id != PROPID_RULER_METRIC &&
        id != PROPID_RULER_LENGTH)
        return CMeasuringToolBase::GetProperty(property);
    CLongProp* value = PropAs<CLongProp>(property);
    if (value == nullptr)
        return E_INVALIDARG;
    switch (id) {
    case PROPID_RULER_STORED_114:
        value->m_value = m_stored114;
        break;
    case PROPID_RULER_STORED_115:
        value->m_value = m_stored115;
        break;
    case PROPID_RULER_METRIC:
        value->m_value = m_bMetric ? 1 : 0;
        break;
    default:
        // Dragging the end can leave a fraction, which the property drops: 612.7 is reported as
        // 612, and SaveToXML writes the length the same way.
        value->m_value = LONG(m_fLogicalWidth);
        break;
    }
    return S_OK;
}

// --- XML ----------------------------------------------------------------------------

HRESULT CoAnnotationRuler::SaveToXML(XSAVE mode, IORVELXMLWriter* writer, long page)
{
    if (writer == nullptr)
        return E_INVALIDARG;
    WriteStartLinkTagIfNeeded(mode, writer, page);
    writer->startElement(kElement);
    writer->WriteFloatAttribute("pointx", m_boundingRect.X);
    writer->WriteFloatAttribute("pointy", m_boundingRect.Y);
    writer->WriteFloatAttribute("width", m_boundingRect.Width);
    writer->WriteFloatAttribute("height", m_boundingRect.Height);
    writer->WriteBOOLAttribute("metric", m_bMetric);
    writer->WriteBOOLAttribute("dualmeasurement", m_bDualMeasurement);
    writer->WriteLongAttribute("logical-width", LONG(m_fLogicalWidth));
    AddAttributes(mode, writer);
    writer->endElement(kElement);
    WriteEndLinkTagIfNeeded(mode, writer, page);
    return S_OK;
}

HRESULT CoAnnotationRuler::LoadFromXML(TiXmlElement* element)
{
    if (element == nullptr)
        return E_INVALIDARG;
    CAnnotationBase::LoadFromXML(element);
    bool flag = false;
    // A missing attribute does not fail the load: metric falls back to true and dualmeasurement to
    // false, although the constructor starts the latter as true.
    m_bMetric = SUCCEEDED(CXMLElementReader::GetBOOLAttributeFromNode(element, "metric", &flag)) ? flag : true;
    m_bDualMeasurement =
        SUCCEEDED(CXMLElementReader::GetBOOLAttributeFromNode(element, "dualmeasurement", &flag)) ? flag : false;

    float x = 0.0f, y = 0.0f, width = 0.0f, height = 0.0f;
    const struct {
        const char* name;
        float* value;
    } floats[] = {{"pointx", &x}, {"pointy", &y}, {"width", &width}, {"height", &height}};
    // Position, size and length are required. They are read into locals and assigned after the
    // checks have passed, but the two flags above are already taken when one of these fails.
    for (const auto& entry : floats) {
        const HRESULT hr = CXMLElementReader::GetFloatAttributeFromNode(element, entry.name, entry.value);
        if (FAILED(hr))
            return hr;
    }
    long length = 0;
    const HRESULT hr = CXMLElementReader::GetLongAttributeFromNode(element, "logical-width", &length);
    if (FAILED(hr))
        return hr;
    // Every unit conversion divides by the size.
    if (!(width > 0.0f) || !(height > 0.0f))
        return E_INVALIDARG;
    m_fLogicalWidth = ClampLength(float(length));
    put_RawPosition(x, y, x + width, y + height, true);
    return S_OK;
}

// --- Pointer and keys -----------------------------------------------------------------

bool CoAnnotationRuler::CanInteractiveEdit() const
{
    return true;
}

bool CoAnnotationRuler::OnKeyUp(unsigned key, unsigned)
{
    TakeModeKey(key, m_interactionMode);
    // Every key release that reaches the ruler is its own.
    return true;
}

int CoAnnotationRuler::GesturesWanted(PointF point, float)
{
    PointF units = ToFrame(point);
    SwitchToInternalUnits(units);
    return units.X <= m_fLogicalWidth && units.Y >= 20.0f && units.Y <= 60.0f ? 3 : 0;
}

// The zones are tried in a fixed order: end zone, left margin, flip button, rotation zone, then
// move. A locked end zone, button or rotation zone falls through to the next test, so a press
// there can still move the ruler. What m_grabPoint holds depends on the interaction: the distance
// to the right end, the press in units, or the page offset from the corner.
HRESULT CoAnnotationRuler::OnLButtonDown(const boost::shared_ptr<SDGraphicsContext>&, PointF point, unsigned,
                                         float, CURSORACTION& action, tagINTERACTION_TYPE& interaction)
{
    m_bConstraining = false;
    m_fScale = UnitsPerPageUnit();
    m_grabPoint = point;
    PointF units = ToFrame(point);
    SwitchToInternalUnits(units);
    const float length = m_fLogicalWidth;

    if (InEndZone(units) && !IsLocked(LOCK_SHAPE)) {
        // The distance from the press to the right end is kept: a press at 610 on a length of 600
        // stores 10, and OnMouseMove works back 610 + 10 - 20 = 600, so the end does not jump.
        m_grabPoint = PointF(length + kEndZone - units.X, units.Y);
        BeginInteraction(false, false, INTERACTION_TYPE_SETTING_141, action, interaction);
        RequestRedrawWhole();
        return S_OK;
    }
    if (InLeftMargin(units))
        return S_OK;
    if (OnFlipButton(units) && !IsLocked(LOCK_SHAPE)) {
        // The flip happens now; the release only ends the press.
        m_bMetric = !m_bMetric;
        RequestRedrawWhole();
        interaction = INTERACTION_TYPE_TOGGLE_UNITS;
        m_bPressed = true;
        return S_OK;
    }
    if (InRotationZone(units, m_interactionMode, true) && !IsLocked(LOCK_ROTATE)) {
        // Past the left margin, so never at the zero mark itself.
        m_fGrabAngle = std::atan(units.Y / (units.X - kZeroMark));
        m_grabPoint = units;
        BeginInteraction(true, false, INTERACTION_TYPE_ROTATE, action, interaction);
        RequestRedrawWhole();
        return S_OK;
    }
    if (IsLocked(LOCK_MOVE))
        return S_FALSE;
    m_grabPoint = PointF(point.X - m_boundingRect.X, point.Y - m_boundingRect.Y);
    BeginInteraction(false, true, INTERACTION_TYPE_MOVE, action, interaction);
    return S_OK;
}

void CoAnnotationRuler::BeginInteraction(bool turning, bool moving, tagINTERACTION_TYPE kind, CURSORACTION& action,
                                         tagINTERACTION_TYPE& interaction)
{
    // Stretching has no flag of its own: m_bActive with neither m_bTurning nor m_bMoving means
    // that the right end is being dragged.
    m_bActive = true;
    m_bTurning = turning;
    m_bMoving = moving;
    m_bPressed = true;
    action = kCursorInteraction;
    interaction = kind;
}

HRESULT CoAnnotationRuler::OnMouseMove(unsigned, PointF point, float zoom)
{
    if (m_bTurning) {
        const PointF pivot = GetCenterPoint();
        const float dx = point.X - pivot.X;
        const float dy = point.Y - pivot.Y;
        // The pivot itself gives no direction to turn to.
        if (dx == 0.0f && dy == 0.0f)
            return S_OK;
        // atan covers half a turn, so the left half plane is reached by taking off 180 below.
        // Before the grab angle comes off, an offset of (-10, 10) gives -45 degrees and then -225,
        // the same direction as 135. Straight above or below the pivot, a quarter turn with the
        // sign of dy replaces the division by 0.
        const float slope = dx == 0.0f ? std::copysign(kPi / 2.0f, dy) : std::atan(dy / dx);
        float angle = (slope - m_fGrabAngle) * kDegreesPerRadian;
        if (dx < 0.0f)
            angle -= 180.0f;
        angle = SnapAngle(angle);
        const CRect before = get_RedrawRect(false, zoom);
        put_Rotation(angle, nullptr);
        RequestRedrawChange(before, zoom);
        FireRotated(angle);
        return S_OK;
    }
    if (m_bMoving) {
        const CRect before = get_RedrawRect(false, zoom);
        const float left = point.X - m_grabPoint.X;
        const float top = point.Y - m_grabPoint.Y;
        put_RawPosition(left, top, left + m_boundingRect.Width, top + m_boundingRect.Height, true);
        RequestRedrawChange(before, zoom);
        return S_OK;
    }
    if (m_bActive) {
        // The right end keeps its distance to the pointer.
        PointF units = ToFrame(point);
        SwitchToInternalUnits(units);
        const CRect before = get_RedrawRect(false, zoom);
        // The pointer's position across the ruler plays no part. The width then follows at the
        // scale taken on the press, so the marks keep their size while the end moves.
        m_fLogicalWidth = ClampLength(units.X + m_grabPoint.X - kEndZone);
        SetWidthKeepingUnits();
        RequestRedrawChange(before, zoom);
        FireResized(m_boundingRect.Width, m_boundingRect.Height);
    }
    return S_OK;
}

HRESULT CoAnnotationRuler::OnLButtonUp(unsigned, PointF, float)
{
    // The arrows get their extra room just while m_bActive is set, so the redraw is asked for
    // before the flags are cleared.
    RequestRedrawWhole();
    m_bActive = false;
    m_bTurning = false;
    m_bMoving = false;
    m_bPressed = false;
    m_bDrawingAlong = false;
    return S_OK;
}

// --- Pen strokes ------------------------------------------------------------------------

int CoAnnotationRuler::EdgeAt(PointF frame, bool boundsIncluded)
{
    // Answers 1 for the top edge, 2 for the bottom and 0 for neither, from Y alone; a caller that
    // cares about X checks it itself. In mode 3 the bands are fixed in units, 10 outside and 7
    // inside the edge, and leave out their bounds whatever boundsIncluded says.
    if (m_interactionMode == 3) {
        PointF units = frame;
        SwitchToInternalUnits(units);
        if (units.Y > -10.0f && units.Y < 7.0f)
            return 1;
        return units.Y > 73.0f && units.Y < 90.0f ? 2 : 0;
    }
    const float t = m_boundingRect.Y;
    const float band = m_boundingRect.Height / 8.0f;
    const float b = t + m_boundingRect.Height;
    auto within = [boundsIncluded](float y, float low, float high) {
        return boundsIncluded ? y >= low && y <= high : y > low && y < high;
    };
    if (within(frame.Y, t - band, t + band))
        return 1;
    return within(frame.Y, b - band, b + band) ? 2 : 0;
}

void CoAnnotationRuler::SnapToEdge(PointF& point, bool top)
{
    PointF frame = ToFrame(point);
    // Changing Y alone in the ruler's frame drops the point straight onto the edge, so it keeps
    // its place along the ruler at any rotation.
    frame.Y = top ? m_boundingRect.Y : m_boundingRect.Y + m_boundingRect.Height;
    point = ToPage(frame);
}

CComPtr<IAnnotation4Base> CoAnnotationRuler::CreateAnnotation(PointF& point, IAnnotation4Base* model,
                                                              tagINTERACTION_TYPE&, CURSORACTION&)
{
    m_bDrawingAlong = model != nullptr;
    // At an edge the flag follows whether there is a model; elsewhere it keeps its earlier value.
    // While it is set no annotation is returned from here, and ConstrainPoint holds the stroke to
    // an edge.
    if (EdgeAt(ToFrame(point), false) != 0)
        m_bConstraining = m_bDrawingAlong;
    if (model == nullptr || m_bConstraining)
        return CComPtr<IAnnotation4Base>();

    // An empty arc: its width of 0 tells the stroke's layer to draw nothing
    // and to pass the press on to the ruler's own zones.
    ToolArc arc;
    arc.square = RectF(0.0f, 0.0f, 0.0f, 0.0f);
    return MakeArc(arc);
}

bool CoAnnotationRuler::StartConstrainPoint(PointF& point)
{
    const PointF frame = ToFrame(point);
    // Cleared before the tests, so a refused start resets it too. On refusal the point is left as
    // it was.
    m_bConstraintStarted = false;
    if (frame.X < m_boundingRect.X || frame.X > m_boundingRect.X + m_boundingRect.Width)
        return false;
    const int edge = EdgeAt(frame, true);
    if (edge == 0)
        return false;
    SnapToEdge(point, edge == 1);
    m_bConstraining = true;
    // The edge is chosen once: later points of the stroke go to it even when they come closer to
    // the other one.
    m_bSnappedToTop = edge == 1;
    return true;
}

bool CoAnnotationRuler::ConstrainPoint(PointF& point)
{
    if (!m_bConstraining) {
        // Another pointer's press took the ruler: this stroke now drives
        // whatever that press started.
        OnMouseMove(1, point, 1.0f);
        return true;
    }
    if (!m_bConstraintStarted) {
        m_bTurning = false;
        m_bConstraintStarted = true;
    }
    // Not limited to the ruler's length: the line runs on past either end.
    SnapToEdge(point, m_bSnappedToTop);
    return true;
}

bool CoAnnotationRuler::ConstrainPointEnd(PointF& point)
{
    // The last point is put on the edge before the hold ends. A stroke that was driving the ruler
    // ends like a released button instead.
    if (m_bConstraining) {
        ConstrainPoint(point);
        m_bConstraining = false;
    } else {
        OnLButtonUp(1, point, 1.0f);
    }
    return true;
}

// This overload uses none of the stroke flags: it puts the point on the top edge, whichever edge
// is nearer, and answers false without changing it beyond the ruler's ends. Fractions are dropped,
// so 12.9 becomes 12.
bool CoAnnotationRuler::ConstrainPoint(tagPOINT& point)
{
    PointF frame = ToFrame(PointF(float(point.x), float(point.y)));
    if (frame.X < m_boundingRect.X || frame.X > m_boundingRect.X + m_boundingRect.Width)
        return false;
    frame.Y = m_boundingRect.Y;
    const PointF page = ToPage(frame);
    point.x = LONG(page.X);
    point.y = LONG(page.Y);
    return true;
}

// ---------------------------------------------------------------------------------------

float get_angle_between_in_radians(float x1, float y1, float x2, float y2)
{
    const float dot = x1 * x2 + y1 * y2;
    float angle = std::acos(dot / (std::sqrt(x1 * x1 + y1 * y1) * std::sqrt(x2 * x2 + y2 * y2)));
    if (dot < 0.0f)
        angle = angle > 0.0f ? angle + kPi : angle - kPi;
    return angle;
}
