// The compass: construction, properties, XML, its parts for the hit tests
// and cursor, its own pointer interactions and the arcs drawn with it.
#include "AnnotationCompass.h"

#include <cmath>

#include "AnnotationFactory.h"
#include "IAnnotationResource.h"
#include "createorvelxmlwriter.h"
#include "pagesnap.h"
#include "xmlgetfromnode.h"

namespace {

const float kPi = 3.1415927f;
const float kDegreesPerRadian = 57.2957763671875f;
const CURSORACTION kCursorInteraction = 2;
const PFCURSOR kRotateCursor = 16;
const PFCURSOR kDrawCursor = 11;
const char* const kElement = "compass";
// The opening drag's flags that fire no events.
const unsigned kQuietMove = 0xFFFFFFFF;

float Radians(float degrees)
{
    return degrees * kPi / 180.0f;
}

// The vector turned by the angle, clockwise on the page.
PointF Turn(PointF v, float degrees)
{
    // With y growing downwards, Turn((0, -1), 90) gives (1, 0): up becomes right. The hit tests
    // turn hinge vectors by minus or plus the separation angle, so that the needle or pen leg runs
    // straight down from the origin.
    const float c = std::cos(Radians(degrees));
    const float s = std::sin(Radians(degrees));
    return PointF(v.X * c - v.Y * s, v.X * s + v.Y * c);
}

PointF Minus(PointF a, PointF b)
{
    return PointF(a.X - b.X, a.Y - b.Y);
}

int Whole(float value)
{
    // Cuts towards zero, so -3.9 becomes -3. NaN, infinity and magnitudes from 2e9 up give 0,
    // because converting a float outside the range of int is undefined.
    return std::isfinite(value) && std::fabs(value) < 2.0e9f ? int(value) : 0;
}

HITTEST Hit(unsigned long long code)
{
    return HITTEST(code);
}

bool OnHandleBody(PointF h)
{
    // Measured from the hinge, y negative upwards: a block 50 wide up to 40, then a neck 20 wide
    // up to 70. The shared edge at -40 belongs to the neck, so no gap lies between them.
    return (h.Y > -40.0f && h.Y < 0.0f && h.X > -25.0f && h.X < 25.0f) ||
           (h.Y > -70.0f && h.Y <= -40.0f && h.X > -10.0f && h.X < 10.0f);
}

bool OnRotateHandle(PointF h)
{
    // A square of side 21 centred 90 above the hinge.
    return h.Y > -100.5f && h.Y < -79.5f && h.X > -10.5f && h.X < 10.5f;
}

// Takes a hinge vector turned by minus the separation: the needle point then lies at (0, 140) and
// the leg is the strip 20 wide to the left of that axis.
bool OnNeedleLeg(PointF n)
{
    return n.Y > 0.0f && n.Y < 140.0f && n.X > -20.0f && n.X < 0.0f;
}

// Takes a hinge vector turned by plus the separation. There is no lower bound on y here, so
// callers first check that y is between 0 and 140.
bool OnLegGrip(PointF m)
{
    return m.Y < 85.0f && m.X > 0.0f && m.X < 20.0f;
}

bool OnFlipButton(PointF m)
{
    const float dx = m.X - 50.0f;
    const float dy = m.Y - 45.0f;
    return dx * dx + dy * dy <= 36.0f;
}

// The origin is the pencil tip, with y negative up along the pencil. This band opens the legs;
// OnDrawingGrip covers the pencil above and below it, and the two share no point.
bool OnPencilGrip(PointF k)
{
    return k.Y > -57.0f && k.Y < -40.0f && k.X > -22.0f && k.X < 20.0f;
}

bool OnDrawingGrip(PointF k)
{
    return k.X > -10.0f && k.X < 10.0f && ((k.Y > -75.0f && k.Y <= -57.0f) || (k.Y >= -40.0f && k.Y < 0.0f));
}

} // namespace

CoAnnotationCompass::CoAnnotationCompass(ITempFileManager* manager)
    : CMeasuringToolBase(manager),
      m_separation(0),
      m_bActive(false),
      m_bRotating(false),
      m_bMoving(false),
      m_bDrawing(false),
      m_fDragStart(0.0f),
      m_grip(0.0f, 0.0f),
      m_press(0.0f, 0.0f),
      m_fSweptReadout(0.0f),
      m_arcStart(0),
      m_arcSweep(0),
      m_lastAngle(0),
      m_fRadius(0.0f),
      m_penWidth(2),
      m_dashStyle(0)
{
    // The needle point lands in the middle of the bottom edge, at (280, 240). The width of 560
    // leaves 280 on either side, which is the radius at 90 degrees, so the pencil tip stays within
    // the box whichever hand is used.
    put_RawPosition(0.0f, 0.0f, 560.0f, 240.0f, false);
    m_lineColor = 0xFF0000;
}

CoAnnotationCompass::~CoAnnotationCompass() = default;

bool CoAnnotationCompass::RegisterWithFactory()
{
    return CAnnotationFactory::RegisterKind(
        ANNOTATION_COMPASS, [](ITempFileManager* manager) -> IAnnotation4Base* { return new CoAnnotationCompass(manager); });
}

ANNOTATION_TYPE CoAnnotationCompass::GetAnnotationType()
{
    return ANNOTATION_COMPASS;
}

// --- Geometry ------------------------------------------------------------------------------

PointF CoAnnotationCompass::GetCenterPoint()
{
    // Derived from the box each time and not stored, so moving the box also moves the point about
    // which the compass turns, mirrors and measures its angles.
    const RectF& r = m_boundingRect;
    return PointF(r.X + r.Width / 2.0f, r.Y + r.Height);
}

PointF CoAnnotationCompass::Hinge()
{
    // At 0 degrees the hinge is 140 straight above the needle; at 30 it is 70 to the right and
    // about 121 up, halfway across to the pencil tip at 140.
    const PointF c = GetCenterPoint();
    const float a = Radians(float(m_separation));
    return PointF(c.X + LEG_LENGTH * std::sin(a), c.Y - LEG_LENGTH * std::cos(a));
}

PointF CoAnnotationCompass::ToOwnFrame(PointF page)
{
    // The rotation has to be undone before the mirroring, since PencilTip goes the other way by
    // mirroring first and turning second. Swapping the two steps would break the hit tests on a
    // flipped, turned compass.
    UntransformAroundPoint(page, GetCenterPoint());
    MirrorPointIfNeeded(page);
    return page;
}

PointF CoAnnotationCompass::PencilTip()
{
    const PointF c = GetCenterPoint();
    PointF tip(c.X + m_fRadius, c.Y);
    MirrorPointIfNeeded(tip);
    TransformAroundPoint(tip, c);
    return tip;
}

void CoAnnotationCompass::SetSeparation(int degrees)
{
    // The angle and the radius must change together, so every change after construction comes
    // through here. Both legs are 140 long and lean by the same angle, hence 2 * 140 * sin: 30
    // degrees gives a radius of 140, 90 gives 280.
    m_separation = degrees;
    m_fRadius = 280.0f * std::sin(Radians(float(degrees)));
}

float CoAnnotationCompass::DirectionFromNeedle(PointF point)
{
    const PointF c = GetCenterPoint();
    // Right is 0, and angles grow clockwise because y points down: below the needle is 90, while
    // straight above comes out as -90 and is lifted to 270.
    float degrees = std::atan2(point.Y - c.Y, point.X - c.X) * kDegreesPerRadian;
    if (degrees < 0.0f)
        degrees += 360.0f;
    return degrees;
}

PointF CoAnnotationCompass::GetContextButtonLocation(float)
{
    const RectF& r = m_boundingRect;
    const float a = Radians(float(m_separation));
    // 50 above the hinge, on the handle. The point is mirrored but not turned, so it is in the
    // unrotated frame.
    PointF at(r.X + r.Width / 2.0f + LEG_LENGTH * std::sin(a), r.Y + r.Height - LEG_LENGTH * std::cos(a) - 50.0f);
    MirrorPointIfNeeded(at);
    return at;
}

bool CoAnnotationCompass::AllowResize()
{
    return false;
}

bool CoAnnotationCompass::GetDragFlag()
{
    return m_bActive;
}

void CoAnnotationCompass::SetDragFlag(bool flag)
{
    // With this flag set and neither turning nor moving under way, OnMouseMove treats a move as
    // opening the legs, measured from the grip given to SetDragValue. An opening drag can thus be
    // run without OnLButtonDown.
    m_bActive = flag;
}

void CoAnnotationCompass::SetDragValue(PointF value)
{
    m_grip = value;
}

// --- Properties and XML -----------------------------------------------------------------------

HRESULT CoAnnotationCompass::StoreProperty(const CAnnProp& property)
{
    const PROPERTYID id = property.GetPropertyID();
    const CLongProp* number = PropAs<CLongProp>(property);
    switch (id) {
    case PROPID_LINECOLOR: {
        const HRESULT hr = CMeasuringToolBase::StoreProperty(property);
        if (SUCCEEDED(hr))
            RequestRedrawWhole();
        return hr;
    }
    case PROPID_LINETHICKNESS:
        if (number == nullptr)
            return E_INVALIDARG;
        m_penWidth = number->m_value;
        return S_OK;
    case PROPID_COMPASS_DASHSTYLE:
        // The style may come as its own property type or as a plain long; both end up in the same
        // integer member, and GetProperty answers in either form too.
        if (const CDashStyleProp* dash = PropAs<CDashStyleProp>(property))
            m_dashStyle = dash->m_value;
        else if (number != nullptr)
            m_dashStyle = number->m_value;
        else
            return E_INVALIDARG;
        return S_OK;
    case PROPID_COMPASS_SEPARATION:
        if (number == nullptr)
            return E_INVALIDARG;
        // Goes through SetSeparation so that the radius used for the pencil tip and the arcs
        // follows the angle.
        SetSeparation(number->m_value);
        RequestRedrawWhole();
        return S_OK;
    case PROPID_COMPASS_FLIPPED:
        if (number == nullptr)
            return E_INVALIDARG;
        m_bFlipHorizontal = number->m_value != 0;
        RequestRedrawWhole();
        return S_OK;
    default:
        return CMeasuringToolBase::StoreProperty(property);
    }
}

HRESULT CoAnnotationCompass::GetProperty(CAnnProp* property)
{
    if (property == nullptr)
        return E_POINTER;
    CLongProp* number = PropAs<CLongProp>(property);
    switch (property->GetPropertyID()) {
    case PROPID_LINETHICKNESS:
        if (number == nullptr)
            return E_INVALIDARG;
        number->m_value = m_penWidth;
        return S_OK;
    case PROPID_COMPASS_DASHSTYLE:
        if (CDashStyleProp* dash = PropAs<CDashStyleProp>(property))
            dash->m_value = static_cast<eSDDashStyle>(m_dashStyle);
        else if (number != nullptr)
            number->m_value = m_dashStyle;
        else
            return E_INVALIDARG;
        return S_OK;
    case PROPID_GROUPABLE:
        if (CBoolProp* flag = PropAs<CBoolProp>(property)) {
            // The compass refuses grouping whatever its state, so the base class is not asked.
            flag->m_value = false;
            return S_OK;
        }
        return E_INVALIDARG;
    case PROPID_COMPASS_SEPARATION:
        if (number == nullptr)
            return E_INVALIDARG;
        number->m_value = m_separation;
        return S_OK;
    case PROPID_COMPASS_FLIPPED:
        if (number == nullptr)
            return E_INVALIDARG;
        number->m_value = m_bFlipHorizontal ? 1 : 0;
        return S_OK;
    default:
        return CMeasuringToolBase::GetProperty(property);
    }
}

HRESULT CoAnnotationCompass::SaveToXML(XSAVE mode, IORVELXMLWriter* writer, long page)
{
    if (writer == nullptr)
        return E_INVALIDARG;
    // The link tag encloses the compass element, so it has to open before startElement and close
    // after endElement. The attributes must be written in between, while the element is the
    // current one.
    WriteStartLinkTagIfNeeded(mode, writer, page);
    writer->startElement(kElement);
    WritePositionAttributes(writer);
    writer->WriteFloatAttribute("separation-angle", float(m_separation));
    writer->WriteBOOLAttribute("flipped", m_bFlipHorizontal);
    // The pencil's colour, which arcs drawn without a pen also take, would
    // otherwise fall back to blue whenever the lesson is opened again.
    writer->WriteColorAttribute("stroke", m_lineColor);
    AddAttributes(mode, writer);
    writer->endElement(kElement);
    WriteEndLinkTagIfNeeded(mode, writer, page);
    return S_OK;
}

HRESULT CoAnnotationCompass::LoadFromXML(TiXmlElement* element)
{
    if (element == nullptr)
        return E_INVALIDARG;
    CAnnotationBase::LoadFromXML(element);
    RectF raw;
    HRESULT hr = ReadPositionAttributes(element, raw);
    float separation = 0.0f;
    // Position and separation are both required. The angle is read only when the position was, so
    // hr keeps the first failure, and on failure the method leaves before changing the angle,
    // flip, colour or box.
    if (SUCCEEDED(hr))
        hr = CXMLElementReader::GetFloatAttributeFromNode(element, "separation-angle", &separation);
    if (FAILED(hr))
        return hr;
    SetSeparation(Whole(separation));
    long flipped = 0;
    // A missing or unreadable flag means not flipped, and is no error.
    m_bFlipHorizontal =
        SUCCEEDED(CXMLElementReader::GetLongAttributeFromNode(element, "flipped", &flipped)) && flipped != 0;
    // Lessons saved without the colour keep the compass's own.
    DWORD colour = 0;
    if (SUCCEEDED(CXMLElementReader::GetColorAttributeFromNode(element, "stroke", &colour)) && colour != 0xFFFFFFFFu)
        m_lineColor = colour;
    put_RawPosition(raw);
    return S_OK;
}

// --- Parts -------------------------------------------------------------------------------------

HITTEST CoAnnotationCompass::HitTestBody(PointF point, float, unsigned long long mask)
{
    // The point is compared with the unturned, unmirrored box, so the rotation and flip must
    // already be taken out of it. The tests below run in order and the first part hit decides.
    const RectF& r = m_boundingRect;
    if (point.X < r.X || point.X > r.X + r.Width || point.Y < r.Y || point.Y > r.Y + r.Height)
        return Hit(HITTEST_NOTHING);
    // Parts that start an interaction report active content if the mask asks for it, and otherwise
    // count as plain body. A locked part also falls back to body, so it can still be hit.
    const HITTEST active = Hit(mask & HIT_ACTIVE_CONTENT ? HIT_ACTIVE_CONTENT : HITTEST_BODY);
    const float a = float(m_separation);
    const PointF h = Minus(point, Hinge());
    // A miss beside the handle goes on to the leg tests, because wide-open legs rise to this
    // height. At 90 degrees the hinge vector (-60, -10) turns into (-10, 60), which is on the
    // needle leg.
    if (h.Y < 0.0f && h.Y > -70.0f) {
        if (OnHandleBody(h))
            return Hit(HITTEST_BODY);
    } else if (h.Y <= -70.0f) {
        if (h.Y > -102.0f && h.Y < -78.0f && h.X > -12.0f && h.X < 12.0f)
            return IsLocked(LOCK_ROTATE) ? Hit(HITTEST_BODY) : active;
    }
    if (OnNeedleLeg(Turn(h, -a)))
        return Hit(HITTEST_BODY);
    const PointF m = Turn(h, a);
    if (!(m.Y > 0.0f && m.Y < 140.0f))
        return Hit(HITTEST_NOTHING);
    if (OnLegGrip(m))
        return IsLocked(LOCK_SHAPE) ? Hit(HITTEST_BODY) : active;
    // With the shape locked the button gives no hit at all: the test goes on to the pencil, but
    // the button's centre lies about 107 up the pencil's axis, beyond the 75 checked there.
    if (m.Y < 85.0f && OnFlipButton(m) && !IsLocked(LOCK_SHAPE))
        return active;
    const PointF c = GetCenterPoint();
    // Moves the origin to the pencil tip and stands the pencil upright; it leans 28 degrees from
    // the pen leg, so that much less turning is needed.
    const PointF k = Turn(Minus(point, PointF(c.X + m_fRadius, c.Y)), a - 28.0f);
    if (!(k.Y > -75.0f && k.Y < 0.0f))
        return Hit(HITTEST_NOTHING);
    if (k.Y > -57.0f && k.Y < -40.0f) {
        if (!OnPencilGrip(k))
            return Hit(HITTEST_NOTHING);
        return IsLocked(LOCK_SHAPE) ? Hit(HITTEST_BODY) : active;
    }
    if (!(k.X > -10.0f && k.X < 10.0f))
        return Hit(HITTEST_NOTHING);
    // What remains of the pencil draws by turning the compass, so the rotation lock governs it,
    // whereas the band above obeys the shape lock.
    return IsLocked(LOCK_ROTATE) ? Hit(HITTEST_BODY) : active;
}

HITTEST CoAnnotationCompass::HitTestContrainableArea(PointF point, float zoom, unsigned long long mask)
{
    // Only the mirroring is done here, so the caller passes a point that is already unturned.
    MirrorPointIfNeeded(point);
    // Asking for active content keeps grips and plain body apart: grips become constrainable, the
    // rest tool body, each only if the caller's mask wants it. A locked grip arrives as body and
    // so becomes tool body.
    const unsigned long long hit = HitTestBody(point, zoom, HIT_ACTIVE_CONTENT).Bits();
    if (hit == HIT_ACTIVE_CONTENT && (mask & HIT_CONSTRAINABLE))
        return Hit(HIT_CONSTRAINABLE);
    if (hit == HITTEST_BODY && (mask & HIT_TOOL_BODY))
        return Hit(HIT_TOOL_BODY);
    return Hit(HITTEST_NOTHING);
}

int CoAnnotationCompass::GesturesWanted(PointF point, float zoom)
{
    return HitTestBody(point, zoom, HIT_ACTIVE_CONTENT).Bits() == HITTEST_BODY ? 2 : 0;
}

bool CoAnnotationCompass::SetCursor(tagPOINT point, float)
{
    IAnnotationResource* resource = pAnnotationResource_G.get();
    if (resource == nullptr)
        return true;
    // During a turn the rotate cursor stays, even when the pointer has left the handle.
    if (m_bRotating) {
        resource->SetCursor(kRotateCursor);
        return false;
    }
    const float a = float(m_separation);
    const PointF q = ToOwnFrame(PointF(float(point.x), float(point.y)));
    const PointF h = Minus(q, Hinge());
    if (OnHandleBody(h))
        return false;
    if (OnRotateHandle(h)) {
        resource->SetCursor(kRotateCursor);
        return false;
    }
    const PointF m = Turn(h, a);
    if (!(m.Y > 0.0f && m.Y < 140.0f))
        return false;
    const PointF c = GetCenterPoint();
    const PointF k = Turn(Minus(q, PointF(c.X + m_fRadius, c.Y)), a - 28.0f);
    // Minus one means that no part claimed the cursor, which is then left as it is.
    int cursor = -1;
    if (OnLegGrip(m) || OnPencilGrip(k))
        cursor = SizingCursorForRotation(get_Rotation());
    else if (OnDrawingGrip(k))
        cursor = kDrawCursor;
    if (cursor >= 0)
        resource->SetCursor(PFCURSOR(cursor));
    return false;
}

// --- Pointer ---------------------------------------------------------------------------------------

HRESULT CoAnnotationCompass::OnLButtonDown(const boost::shared_ptr<SDGraphicsContext>&, PointF point, unsigned,
                                           float, CURSORACTION& action, tagINTERACTION_TYPE& interaction)
{
    m_fSweptReadout = 0.0f;
    m_press = point;
    // Two frames are kept: directions are measured from the unrotated point, while the hit tests
    // need it mirrored as well.
    PointF unrotated = point;
    UntransformAroundPoint(unrotated, GetCenterPoint());
    PointF q = unrotated;
    MirrorPointIfNeeded(q);
    const float a = float(m_separation);
    const PointF h = Minus(q, Hinge());
    const bool onHandle = OnHandleBody(h);
    if (OnRotateHandle(h)) {
        m_bActive = m_bRotating = true;
        action = kCursorInteraction;
        // Measured with the current rotation taken out, so that OnMouseMove can subtract it from a
        // page direction and get the new absolute rotation, not a step to add.
        m_fDragStart = DirectionFromNeedle(unrotated);
        interaction = INTERACTION_TYPE_ROTATE;
        RequestRedrawWhole();
        return S_OK;
    }
    if ((onHandle || OnNeedleLeg(Turn(h, -a))) && !IsLocked(LOCK_MOVE)) {
        m_bActive = m_bMoving = true;
        m_bRotating = false;
        // For a move, m_press changes meaning from the page point to the pointer's offset from the
        // box corner, which MoveWithPointer needs to keep the grabbed spot under the pointer.
        m_press = PointF(point.X - m_boundingRect.X, point.Y - m_boundingRect.Y);
        interaction = INTERACTION_TYPE_MOVE;
        action = kCursorInteraction;
        return S_OK;
    }
    const PointF m = Turn(h, a);
    if (!(m.Y > 0.0f && m.Y < 140.0f))
        return S_FALSE;
    if (OnLegGrip(m)) {
        StartOpening(m, action, interaction);
        return S_OK;
    }
    // No drag flag is set for a flip, so the moves that follow the press change nothing.
    if (m.Y < 85.0f && OnFlipButton(m)) {
        // The flip happens now; the layer records it as one step.
        m_bFlipHorizontal = !m_bFlipHorizontal;
        RequestRedrawWhole();
        interaction = INTERACTION_TYPE_TOGGLE_143;
        return S_OK;
    }
    const PointF c = GetCenterPoint();
    const PointF k = Turn(Minus(q, PointF(c.X + m_fRadius, c.Y)), a - 28.0f);
    if (!(k.Y > -75.0f && k.Y < 0.0f))
        return S_FALSE;
    if (k.Y > -57.0f && k.Y < -40.0f) {
        if (!OnPencilGrip(k))
            return S_FALSE;
        StartOpening(m, action, interaction);
        return S_OK;
    }
    if (!(k.X > -10.0f && k.X < 10.0f))
        return S_FALSE;
    // Drawing is a turn with one more flag: the same branch of OnMouseMove rotates the compass and
    // also feeds TrackArc. The arc starts at the present rotation with no sweep.
    m_bDrawing = m_bActive = m_bRotating = true;
    action = kCursorInteraction;
    m_arcSweep = 0;
    m_arcStart = m_lastAngle = Whole(get_Rotation());
    m_fDragStart = DirectionFromNeedle(unrotated);
    interaction = INTERACTION_TYPE_ROTATE;
    return S_OK;
}

void CoAnnotationCompass::StartOpening(PointF legPoint, CURSORACTION& action, tagINTERACTION_TYPE& interaction)
{
    m_bActive = true;
    m_bRotating = false;
    // Keeps the horizontal offset of the grabbed spot from the leg's axis, and its distance down
    // the leg from the hinge. OnMouseMove solves for the angle from these, so the legs do not jump
    // when the drag starts.
    m_grip = PointF(legPoint.X * std::cos(Radians(float(m_separation))), legPoint.Y);
    action = kCursorInteraction;
    interaction = INTERACTION_TYPE_SETTINGS;
    RequestRedrawWhole();
}

HRESULT CoAnnotationCompass::OnMouseMove(unsigned flags, PointF point, float zoom)
{
    const PointF c = GetCenterPoint();
    if (m_bRotating) {
        // The needle point itself gives no direction to turn to.
        if (point.X == c.X && point.Y == c.Y)
            return S_OK;
        // For example, at rotation 30 a press in page direction 100 stores 70; moving to direction
        // 110 asks for 110 - 70 = 40 degrees.
        float angle = SnapAngle(DirectionFromNeedle(point) - m_fDragStart);
        if (angle == get_Rotation())
            return S_OK;
        // TrackArc has to see the angle before a full turn is taken off it and before the rotation
        // changes.
        if (m_bDrawing && m_currentArc)
            TrackArc(angle);
        if (angle >= 360.0f)
            angle -= 360.0f;
        // Taken before the rotation so that the area the compass leaves is redrawn along with the
        // one it enters.
        const CRect before = get_RedrawRect(false, zoom);
        put_Rotation(angle, nullptr);
        RequestRedrawChange(before, zoom);
        FireRotated(angle);
        return S_OK;
    }
    if (m_bMoving) {
        MoveWithPointer(point, m_press, zoom);
        return S_OK;
    }
    if (!m_bActive)
        return S_OK;
    if (flags != kQuietMove)
        FireResized(-m_grip.X, -m_grip.Y);
    const PointF q = ToOwnFrame(point);
    const float dx = q.X - c.X;
    // The grabbed spot lies (140 + m_grip.Y) * sin(angle) + m_grip.X across from the needle. Only
    // the horizontal distance counts, so moving along the vertical does not open the legs.
    const float reach = LEG_LENGTH + m_grip.Y;
    const float d = dx - m_grip.X;
    // At or beyond full reach the legs lie flat; stopping here also keeps the argument of asin at
    // or below 1.
    if (d >= reach) {
        SetSeparation(90);
    } else if (d < 0.0f) {
        // With m_grip.X at 10, a pointer between -10 and 10 keeps the legs closed. At -15 the flip
        // makes the next move see the same pointer at 15, so the legs open towards it.
        SetSeparation(0);
        // Past the needle the compass changes hands and opens on the other side.
        if (dx < -m_grip.X)
            m_bFlipHorizontal = !m_bFlipHorizontal;
    } else {
        // With m_grip.Y at 60 the reach is 200; a distance of 130 gives asin(0.65), about 40.5,
        // stored as 40.
        SetSeparation(Whole(std::asin(d / reach) * kDegreesPerRadian));
    }
    if (m_pRedrawAdvise)
        m_pRedrawAdvise->RequestRedraw(get_RedrawRect(false, zoom));
    if (flags != kQuietMove)
        FireResized(point.X, point.Y);
    return S_OK;
}

void CoAnnotationCompass::TrackArc(float angle)
{
    const int a = Whole(angle);
    const int last = m_lastAngle;
    // The new angle raised by whole turns until it is not behind the last one, which may itself
    // exceed 360. The difference is the forward step: from 350 to 5 it is 365 - 350 = 15.
    int ahead = a >= last ? a : (last <= a + 360 ? a + 360 : a + 720);
    const int step = ahead - last;
    // Up to 179 degrees counts as turning forward, more as turning backward the short way round.
    // The sweep grows only past the arc's end, so going back over drawn parts neither shrinks nor
    // extends it, and it stops at a full circle.
    if (step > 0 && step <= 179) {
        const int end = a >= last ? a : a + 360;
        if (end > m_arcStart + m_arcSweep)
            m_arcSweep = std::min(end - m_arcStart, 360);
    } else if (step > 179) {
        // Going back from 10 to 350 gives -10. If the arc started at 10 with no sweep, the sweep
        // becomes 20 and the start moves to 350.
        int back = a > last ? a - 360 : a;
        if (last > back + 360)
            back += 360;
        if (back < m_arcStart) {
            m_arcSweep = std::min(m_arcStart + m_arcSweep - back, 360);
            m_arcStart = back < 0 ? back + 360 : back;
        }
    }
    m_fSweptReadout = float(m_arcSweep);
    // Keeps the last angle in the same turn as the arc's start: with a start of 350, an angle of 5
    // is remembered as 365, so the next step on to 20 still counts as 15 forward.
    m_lastAngle = float(m_arcStart) > angle ? Whole(angle + 360.0f) : a;
}

HRESULT CoAnnotationCompass::OnLButtonUp(unsigned, PointF, float)
{
    // Cleared here because EndDrawing resets the other drag flags but not this one.
    m_bMoving = false;
    EndDrawing();
    return S_OK;
}

void CoAnnotationCompass::EndDrawing()
{
    m_bActive = m_bRotating = m_bDrawing = false;
    // Drops only the reference for the running drawing; m_lastArc still holds the arc.
    m_currentArc.Release();
    RequestRedrawWhole();
}

// --- Arcs ---------------------------------------------------------------------------------------------

bool CoAnnotationCompass::StartConstrainPoint(PointF&)
{
    return false;
}

bool CoAnnotationCompass::ConstrainPoint(tagPOINT&)
{
    return false;
}

bool CoAnnotationCompass::ConstrainPoint(PointF& point)
{
    // The compass turns first, since PencilTip depends on the new rotation. The pen's point is
    // then replaced, which holds the stroke on the circle however far the pen strays.
    OnMouseMove(1, point, 1.0f);
    point = PencilTip();
    return true;
}

bool CoAnnotationCompass::ConstrainPointEnd(PointF& point)
{
    OnLButtonUp(1, point, 1.0f);
    EndDrawing();
    return true;
}

CComPtr<IAnnotation4Base> CoAnnotationCompass::CreateAnnotation(PointF& point, IAnnotation4Base* model,
                                                                tagINTERACTION_TYPE& interaction, CURSORACTION& action)
{
    const PointF q = ToOwnFrame(point);
    const PointF c = GetCenterPoint();
    const PointF k = Turn(Minus(q, PointF(c.X + m_fRadius, c.Y)), float(m_separation) - 28.0f);
    // Off the drawing grip the radius is 0. Closed legs also give 0, so no drawing starts from
    // them either.
    const float radius = OnDrawingGrip(k) ? m_fRadius : 0.0f;
    ToolArc arc;
    // The square around the whole circle, centred on the needle: at 30 degrees its side is 280.
    arc.square = RectF(c.X - radius, c.Y - radius, 2.0f * radius, 2.0f * radius);
    CComPtr<IAnnotation4Base> made = MakeArc(arc);
    if (!made)
        return made;

    // Without the pen's object the arc takes the compass's own look.
    CopyStrokeLook(model != nullptr ? model : static_cast<IAnnotation4Base*>(this), made, true);
    made->GenerateGUID();

    if (radius != 0.0f) {
        // Set before the drag begins, because OnMouseMove tracks the arc only while this reference
        // is held.
        m_currentArc = made;
        // Runs the hit tests again on the page point, so the point may be moved to the tip only
        // afterwards: the tip itself lies on the grip's open edge and would start nothing.
        OnLButtonDown(SDGraphicsContextPtr(), point, 1, 1.0f, action, interaction);
        point = PencilTip();
    }
    m_lastArc = made;
    return made;
}
