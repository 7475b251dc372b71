// The protractor: construction, properties, XML, keys, its own pointer
// interactions, the rim arc of a pen stroke and the copy of the marked angle.
#include "AnnotationProtractor.h"

#include <algorithm>
#include <cmath>

#include <QImage>

#include "AnnotationFactory.h"
#include "AnnotationShape.h"
#include "MathUtilities.h"
#include "SDFont.h"
#include "SDGraphicsContext.h"
#include "AtlStringBuffer.h"
#include "createorvelxmlwriter.h"
#include "xmlannotation.h"
#include "xmlgetfromnode.h"

namespace {

const float kPi = 3.1415927f;
const float kDegreesPerRadian = 57.29578f;
// Reported through action by each press that starts a drag or arms the form button; a press on the
// ejector arrow reports 0 instead.
const CURSORACTION kCursorInteraction = 2;
const char* const kElement = "protractor";

// Truncated toward zero; 0 for what no int holds.
int Whole(float value)
{
    // The 2.0e9 bound sits a little below the largest 32-bit int, so the conversion stays defined.
    // NaN and infinity give 0, and -2.7 gives -2.
    return std::isfinite(value) && std::fabs(value) < 2.0e9f ? int(value) : 0;
}

float Radians(float degrees)
{
    return degrees * kPi / 180.0f;
}

// The point turned by the angle about the centre, clockwise on the page.
PointF TurnAbout(PointF point, PointF centre, float degrees)
{
    // With y growing downward this ordinary rotation matrix turns clockwise: the offset (10, 0)
    // turned by 90 degrees becomes (0, 10), straight below the centre.
    const float c = std::cos(Radians(degrees));
    const float s = std::sin(Radians(degrees));
    const float dx = point.X - centre.X;
    const float dy = point.Y - centre.Y;
    return PointF(centre.X + dx * c - dy * s, centre.Y + dx * s + dy * c);
}

} // namespace

CoAnnotationProtractor::CoAnnotationProtractor(ITempFileManager* manager, bool semicircle)
    : CMeasuringToolBase(manager),
      m_stored114(0),
      m_stored115(0),
      m_bSemiCircle(semicircle),
      m_pressX(0),
      m_pressY(0),
      m_centreAtPress(0.0f, 0.0f),
      m_grabOffset(0.0f, 0.0f),
      m_unrotatedPress(0.0f, 0.0f),
      m_bInteracting(false),
      m_bRotating(false),
      m_bMoving(false),
      m_bOverToggle(false),
      m_bTogglePressed(false),
      m_bPressHandled(false),
      m_fPressAngle(0.0f),
      m_fPressRadius(0.0f),
      m_bDirectionDecided(false),
      m_interactionMode(1),
      m_bStroke(false),
      m_bArmsShown(false),
      m_firstArm(0),
      m_secondArm(0),
      m_bDraggingFirst(false),
      m_bDraggingSecond(false),
      m_clickMarker(CLICK_IDLE)
{
    // The four numbers are left, top, right and bottom, as the call in Toggle() shows. At this
    // size one protractor unit equals one page unit.
    put_RawPosition(0.0f, 0.0f, 400.0f, semicircle ? 216.0f : 400.0f, false);
}

CoAnnotationProtractor::~CoAnnotationProtractor() = default;

bool CoAnnotationProtractor::RegisterWithFactory()
{
    // The captureless lambda is how the factory gets to build this kind; the form is passed
    // straight on to the constructor.
    return CAnnotationFactory::RegisterToolKind(ANNOTATION_PROTRACTOR,
                                                [](ITempFileManager* manager, bool semicircle) -> IAnnotation4Base* {
                                                    return new CoAnnotationProtractor(manager, semicircle);
                                                });
}

ANNOTATION_TYPE CoAnnotationProtractor::GetAnnotationType()
{
    return ANNOTATION_PROTRACTOR;
}

// --- Geometry ----------------------------------------------------------------------

PointF CoAnnotationProtractor::GetCenterPoint()
{
    // The centre lies 200 units below the top edge in both forms. In the semicircle that is 200 of
    // 216, which leaves the 16-unit bar beneath it; in the full circle it is half of 400.
    const RectF& r = m_boundingRect;
    return PointF(r.X + r.Width / 2.0f, r.Y + r.Height * 200.0f / DepthUnits());
}

void CoAnnotationProtractor::SwitchToInternalUnits(PointF& point)
{
    // Works along the sides of the box, so the point must already be unrotated, and width and
    // height must not be zero. In a 200 by 108 semicircle at the origin, (200, 100) becomes (200,
    // 0), the right end of the baseline.
    const RectF& r = m_boundingRect;
    point.X = (point.X - r.X) * 400.0f / r.Width - 200.0f;
    point.Y = 200.0f - (point.Y - r.Y) * DepthUnits() / r.Height;
}

PointF CoAnnotationProtractor::PageToUnits(PointF page)
{
    // The rotation has to be undone first, since the scaling that follows knows nothing of a
    // turned box.
    UntransformAroundPoint(page, GetCenterPoint());
    SwitchToInternalUnits(page);
    return page;
}

PointF CoAnnotationProtractor::GetContextButtonLocation(float)
{
    // 74 units below the top edge is 126 units above the centre, on the vertical axis. The result
    // is in the unrotated frame.
    const RectF& r = m_boundingRect;
    return PointF(r.X + r.Width / 2.0f, r.Y + r.Height * 74.0f / DepthUnits());
}

void CoAnnotationProtractor::AdjustBoundingRectToSelectionRect(RectF& rect, float)
{
    // Room for the full-circle preview, and for the knobs and the ejector.
    if (m_bTogglePressed && m_bSemiCircle)
        rect.Height *= 2.0f;
    // The margin is 16 units at the left, top and bottom. On the right it is 80 units, because one
    // of the six added widths makes up for the shift of X to the left.
    if (m_bArmsShown) {
        const float m = m_boundingRect.Width * 16.0f / 400.0f;
        rect.X -= m;
        rect.Y -= m;
        rect.Height += 2.0f * m;
        rect.Width += 6.0f * m;
    }
}

bool CoAnnotationProtractor::AllowResize()
{
    // Resizing goes through the protractor's own ring press, in OnLButtonDown and OnMouseMove,
    // where the centre is held still.
    return false;
}

// --- Properties ----------------------------------------------------------------------

HRESULT CoAnnotationProtractor::StoreProperty(const CAnnProp& property)
{
    const PROPERTYID id = property.GetPropertyID();
    if (id != PROPID_PROTRACTOR_STORED_114 && id != PROPID_PROTRACTOR_STORED_115 &&
        id != PROPID_PROTRACTOR_SEMICIRCLE)
        return CMeasuringToolBase::StoreProperty(property);
    // A property that carries one of the three codes but is not a long is refused before a member
    // changes.
    const CLongProp* value = PropAs<CLongProp>(property);
    if (value == nullptr)
        return E_INVALIDARG;
    // Toggle() flips the form, so it may run just when the requested form differs from the present
    // one; setting the same form twice changes nothing. Every nonzero value means semicircle.
    if (id == PROPID_PROTRACTOR_STORED_114)
        m_stored114 = value->m_value;
    else if (id == PROPID_PROTRACTOR_STORED_115)
        m_stored115 = value->m_value;
    else if ((value->m_value != 0) != m_bSemiCircle)
        Toggle();
    return S_OK;
}

HRESULT CoAnnotationProtractor::GetProperty(CAnnProp* property)
{
    if (property == nullptr)
        return E_POINTER;
    const PROPERTYID id = property->GetPropertyID();
    if (id != PROPID_PROTRACTOR_STORED_114 && id != PROPID_PROTRACTOR_STORED_115 &&
        id != PROPID_PROTRACTOR_SEMICIRCLE)
        return CMeasuringToolBase::GetProperty(property);
    // The caller's property object brings the code in and takes the value out, so it must already
    // be a long property.
    CLongProp* value = PropAs<CLongProp>(property);
    if (value == nullptr)
        return E_INVALIDARG;
    if (id == PROPID_PROTRACTOR_STORED_114)
        value->m_value = m_stored114;
    else if (id == PROPID_PROTRACTOR_STORED_115)
        value->m_value = m_stored115;
    else
        value->m_value = m_bSemiCircle ? 1 : 0;
    return S_OK;
}

// --- XML -------------------------------------------------------------------------------

HRESULT CoAnnotationProtractor::SaveToXML(XSAVE mode, IORVELXMLWriter* writer, long page)
{
    if (writer == nullptr)
        return E_INVALIDARG;
    // The link tag, where one is needed, encloses the whole element. Start and end get the same
    // mode and page so that the two decisions match.
    WriteStartLinkTagIfNeeded(mode, writer, page);
    writer->startElement(kElement);
    WritePositionAttributes(writer);
    writer->WriteBOOLAttribute("semi-circle", m_bSemiCircle);
    AddAttributes(mode, writer);
    writer->endElement(kElement);
    WriteEndLinkTagIfNeeded(mode, writer, page);
    return S_OK;
}

HRESULT CoAnnotationProtractor::LoadFromXML(TiXmlElement* element)
{
    if (element == nullptr)
        return E_INVALIDARG;
    CAnnotationBase::LoadFromXML(element);
    long semicircle = 0;
    // A missing or unreadable attribute means semicircle; a readable 0 gives the full circle. The
    // member is set directly because the position read below brings its own height, which Toggle()
    // would instead work out from the old box.
    m_bSemiCircle = FAILED(CXMLElementReader::GetLongAttributeFromNode(element, "semi-circle", &semicircle)) ||
                    semicircle != 0;
    RectF raw;
    const HRESULT hr = ReadPositionAttributes(element, raw);
    if (FAILED(hr))
        return hr;
    put_RawPosition(raw);
    return S_OK;
}

// --- Keys ----------------------------------------------------------------------------------

bool CoAnnotationProtractor::CanInteractiveEdit() const
{
    return true;
}

bool CoAnnotationProtractor::OnKeyUp(unsigned key, unsigned)
{
    // The key may change m_interactionMode, which OnMouseMove compares with 2. Every key is
    // reported as handled, whether or not it changed the mode.
    TakeModeKey(key, m_interactionMode);
    return true;
}

// --- Pointer -----------------------------------------------------------------------------------

void CoAnnotationProtractor::RequestRedrawRect(float zoom)
{
    if (m_pRedrawAdvise)
        m_pRedrawAdvise->RequestRedraw(get_RedrawRect(false, zoom));
}

// Sorts the press by squared distance from the centre in protractor units: the inner disc up to
// 128, the rings up to 200, and beyond that the knobs and the ejector arrow. It sets the flags
// that OnMouseMove and OnLButtonUp go by, and returns S_FALSE for a press it does not take.
// Presses on the inner disc beside the button, and on the semicircle's lower part within 200
// units, drop through to the move at the end.
HRESULT CoAnnotationProtractor::OnLButtonDown(const boost::shared_ptr<SDGraphicsContext>&, PointF point, unsigned,
                                              float, CURSORACTION& action, tagINTERACTION_TYPE& interaction)
{
    m_clickMarker = CLICK_PRESSED;
    m_pressX = Whole(point.X);
    m_pressY = Whole(point.Y);
    m_grabOffset = point;
    const PointF centre = GetCenterPoint();
    PointF unrotated = point;
    UntransformAroundPoint(unrotated, centre);
    // Kept so that OnMouseMove can compare the first movement with it in mode 2.
    m_unrotatedPress = unrotated;
    PointF units = unrotated;
    SwitchToInternalUnits(units);
    const float r2 = units.X * units.X + units.Y * units.Y;

    if (r2 <= 16384.0f) {
        // With the shape locked, a press on the button drops through and becomes a move.
        if (OnToggleButton(units) && !IsLocked(LOCK_SHAPE)) {
            // m_bOverToggle starts out true so that a release without any movement still switches
            // the form.
            m_bTogglePressed = m_bOverToggle = m_bPressHandled = true;
            m_bInteracting = m_bRotating = m_bMoving = false;
            interaction = INTERACTION_TYPE_SETTING_116;
            action = kCursorInteraction;
            RequestRedrawWhole();
            return S_OK;
        }
    } else if (r2 <= 40000.0f) {
        if (!BelowBaseline(units)) {
            // The press angle, radius and centre are recorded for both rings, because in mode 2
            // the first movement may choose the other action.
            m_bOverToggle = m_bTogglePressed = m_bDirectionDecided = false;
            // Not at the centre: the press lies on a ring.
            DirectionAbout(unrotated, centre, m_fPressAngle);
            // 25600 is 160 squared. A press 170 units out (28900) turns the protractor, one 150
            // units out (22500) resizes it, and each looks at its own lock.
            const bool rotate = r2 > 25600.0f;
            if (IsLocked(rotate ? LOCK_ROTATE : LOCK_RESIZE))
                return S_FALSE;
            m_bInteracting = m_bPressHandled = true;
            m_bRotating = rotate;
            m_bMoving = false;
            m_centreAtPress = centre;
            // More than 128 on this path, so OnMouseMove can divide by it.
            m_fPressRadius = std::sqrt(r2);
            interaction = rotate ? INTERACTION_TYPE_ROTATE : INTERACTION_TYPE_RESIZE;
            action = kCursorInteraction;
            RequestRedrawWhole();
            return S_OK;
        }
    } else {
        // The knobs and the ejector arrow can be hit just while the arms are shown; otherwise the
        // press is left to others.
        if (!m_bArmsShown || IsLocked(LOCK_SHAPE))
            return S_FALSE;
        // The second arm is tested first and so wins where the knobs coincide, as they do at the
        // start with both angles 0.
        if (OnKnob(units, m_secondArm))
            m_bDraggingSecond = true;
        else if (OnKnob(units, m_firstArm))
            m_bDraggingFirst = true;
        if (m_bDraggingFirst || m_bDraggingSecond) {
            // These flags must be off, or OnMouseMove would take an earlier branch and not reach
            // the arms.
            m_bInteracting = m_bRotating = m_bMoving = m_bOverToggle = false;
            m_bPressHandled = true;
            interaction = INTERACTION_TYPE_OWN;
            action = kCursorInteraction;
            return S_OK;
        }
        // No drag flag is set here, so the release that follows merely puts the click marker back
        // to idle.
        if (HitTestEjectorArrow(units)) {
            interaction = INTERACTION_TYPE_NEW_OBJECT;
            action = 0;
            return S_OK;
        }
        return S_FALSE;
    }
    m_bInteracting = m_bMoving = m_bPressHandled = true;
    m_bRotating = m_bOverToggle = false;
    // A move needs the distance from the box's corner, not the press point stored at the top of
    // the method.
    m_grabOffset = PointF(point.X - m_boundingRect.X, point.Y - m_boundingRect.Y);
    interaction = INTERACTION_TYPE_MOVE;
    action = kCursorInteraction;
    return S_OK;
}

// The branch order matters. A turn and a move set m_bInteracting as well, so both must be tested
// before the resize branch, which asks for m_bInteracting alone.
HRESULT CoAnnotationProtractor::OnMouseMove(unsigned, PointF point, float zoom)
{
    const PointF centre = GetCenterPoint();
    PointF unrotated = point;
    UntransformAroundPoint(unrotated, centre);

    // Mode 2 lets the first movement of a ring press choose: sideways turns,
    // radial keeps the ring's own meaning. Only ring presses are classified,
    // so that a move press is never taken for a turn.
    if (m_interactionMode == 2 && !m_bDirectionDecided && m_bInteracting && !m_bMoving) {
        float pressAngle = 0.0f;
        if (DirectionAbout(m_unrotatedPress, centre, pressAngle)) {
            // Turning both points back by the press angle lays the press direction along the x
            // axis. From there dx is the radial part of the movement and dy the sideways part.
            const PointF now = TurnAbout(unrotated, centre, -pressAngle);
            const PointF then = TurnAbout(m_unrotatedPress, centre, -pressAngle);
            const int dx = Whole(now.X - then.X);
            const int dy = Whole(now.Y - then.Y);
            // A tie counts as a turn, and so does a movement too small to give a whole number in
            // either direction. The choice then holds for the rest of the drag.
            m_bRotating = std::abs(dy) >= std::abs(dx);
            m_bDirectionDecided = true;
        }
    }

    if (m_bRotating) {
        TurnWithPointer(point, centre, m_fPressAngle, zoom);
        return S_OK;
    }
    if (m_bMoving) {
        MoveWithPointer(point, m_grabOffset, zoom);
        return S_OK;
    }
    if (m_bInteracting) {
        // Scales the width so that the pointer stays at the unit radius where it pressed. With
        // width 400, a press at 150 units and the pointer now at 165, the new width is 400 * 165 /
        // 150 = 440.
        PointF units = unrotated;
        SwitchToInternalUnits(units);
        const float distance = std::sqrt(units.X * units.X + units.Y * units.Y);
        const float scaled = m_boundingRect.Width * distance / m_fPressRadius;
        const float width = scaled >= MIN_WIDTH ? scaled : MIN_WIDTH;
        const float height = m_bSemiCircle ? width * 216.0f / 400.0f : width;
        // The top edge goes half a width above the remembered centre in both forms, since the
        // centre is 200 units down and the width is 400. This keeps the centre fixed while the
        // size changes.
        ResizeTo(RectF(m_centreAtPress.X - width / 2.0f, m_centreAtPress.Y - width / 2.0f, width, height), zoom);
        return S_OK;
    }
    if (m_bTogglePressed) {
        PointF units = unrotated;
        SwitchToInternalUnits(units);
        const RectF& r = m_boundingRect;
        const bool inside = unrotated.X >= r.X && unrotated.X <= r.X + r.Width && unrotated.Y >= r.Y &&
                            unrotated.Y <= r.Y + r.Height;
        const bool over = inside && OnToggleButton(units);
        // Redraws just when the pointer enters or leaves the button. OnLButtonUp reads this flag
        // to decide whether to switch.
        if (over != m_bOverToggle) {
            m_bOverToggle = over;
            RequestRedrawRect(zoom);
        }
        return S_OK;
    }
    if (m_bDraggingFirst || m_bDraggingSecond) {
        // Page y grows downward, so angles above the centre are negative: straight up is -90,
        // right is 0.
        const float angle = std::atan2(unrotated.Y - centre.Y, unrotated.X - centre.X) * kDegreesPerRadian;
        int32_t& arm = m_bDraggingFirst ? m_firstArm : m_secondArm;
        // Below the semicircle's baseline the arm snaps to the end on the side it was on: from -30
        // it goes to 0, from -120 to -180.
        if (m_bSemiCircle && angle > 0.0f)
            arm = arm >= -90 ? 0 : -180;
        else
            arm = Whole(angle);
        RequestRedrawRect(zoom);
    }
    return S_OK;
}

HRESULT CoAnnotationProtractor::OnLButtonUp(unsigned, PointF point, float)
{
    // After a first release ResetInteraction() has cleared both conditions, so a second one ends
    // here. CLICK_BODY gets through even though OnLButtonDown handled no press.
    if (!m_bPressHandled && m_clickMarker != CLICK_BODY) {
        m_clickMarker = CLICK_IDLE;
        return S_OK;
    }
    // Sliding off the button before releasing cancels the switch.
    if (m_bTogglePressed) {
        if (m_bOverToggle)
            Toggle();
    } else if (!m_bDraggingFirst && !m_bDraggingSecond) {
        // A click is a release within 2 page units of the press on each axis. It shows or hides
        // the arms, even when the press had begun a move, turn or resize. A body hit counts as a
        // click wherever the release falls.
        const bool click = m_clickMarker == CLICK_BODY ||
                           (std::fabs(point.X - float(m_pressX)) <= 2.0f && std::fabs(point.Y - float(m_pressY)) <= 2.0f);
        if (click) {
            // Asked for before and after the change, because the selection rectangle is larger
            // while the arms are shown.
            RequestRedrawWhole();
            m_bArmsShown = !m_bArmsShown;
            RequestRedrawWhole();
        }
    }
    ResetInteraction();
    return S_OK;
}

void CoAnnotationProtractor::ResetInteraction()
{
    // The arms' angles and visibility outlive the interaction. m_bDirectionDecided is not touched
    // here; the next ring press clears it.
    m_clickMarker = CLICK_IDLE;
    m_bInteracting = m_bRotating = m_bMoving = m_bStroke = m_bPressHandled = false;
    m_bOverToggle = m_bTogglePressed = m_bDraggingFirst = m_bDraggingSecond = false;
}

void CoAnnotationProtractor::Toggle()
{
    // Top edge and width stay, and the centre is half a width below the top in both forms, so it
    // does not move. A 400 by 216 semicircle becomes 400 by 400.
    RequestRedrawWhole();
    const RectF r = m_boundingRect;
    float height = r.Width;
    if (m_bSemiCircle) {
        m_bSemiCircle = false;
    } else {
        m_bSemiCircle = true;
        // Positive angles point below the baseline, so an arm at 45 goes to 0 while one at -45
        // stays.
        height = r.Width * 216.0f / 400.0f;
        // The half disc has no room below its baseline.
        if (m_firstArm > 0)
            m_firstArm = 0;
        if (m_secondArm > 0)
            m_secondArm = 0;
    }
    put_RawPosition(r.X, r.Y, r.X + r.Width, r.Y + height, false);
    RequestRedrawWhole();
}

// --- Pen strokes ---------------------------------------------------------------------------------

bool CoAnnotationProtractor::StartConstrainPoint(PointF&)
{
    return false;
}

bool CoAnnotationProtractor::ConstrainPoint(tagPOINT&)
{
    return false;
}

bool CoAnnotationProtractor::ConstrainPoint(PointF&)
{
    return false;
}

bool CoAnnotationProtractor::ConstrainPointEnd(PointF&)
{
    return false;
}

CComPtr<IAnnotation4Base> CoAnnotationProtractor::CreateAnnotation(PointF& point, IAnnotation4Base* model,
                                                                   tagINTERACTION_TYPE& interaction, CURSORACTION&)
{
    interaction = INTERACTION_TYPE_NONE;
    // Without a model there is no look to copy, so the result is empty and no stroke is marked as
    // running.
    m_bStroke = model != nullptr;
    if (model == nullptr)
        return CComPtr<IAnnotation4Base>();
    const PointF units = PageToUnits(point);
    const float r2 = units.X * units.X + units.Y * units.Y;
    const RectF& r = m_boundingRect;
    // Within 10 units of the circle the pen draws on the rim; elsewhere an
    // arc of size 0 only keeps the pen from inking.
    float size = r2 >= 36100.0f && r2 <= 44100.0f ? r.Width : 0.0f;
    // The semicircle has no rim below its baseline, although the circle test above accepts points
    // there.
    if (BelowBaseline(units))
        size = 0.0f;

    ToolArc arc;
    // The box's top left corner is also that of the circle's square, so a side of one width fits
    // both forms.
    arc.square = RectF(r.X, r.Y, size, size);
    arc.limited = true;
    arc.limitFrom = 0.0f;
    arc.limitTo = 360.0f;
    if (m_bSemiCircle) {
        // Angles run clockwise from the right, which puts the upper half at 180 to 360. Turned by
        // 30 degrees it is 210 to 390, and the end wraps to 30 below.
        const float turned = float(Whole(get_Rotation()));
        arc.limitFrom = turned + 180.0f;
        arc.limitTo = turned + 360.0f;
        if (m_bFlipVertical) {
            arc.limitFrom = turned;
            arc.limitTo = turned + 180.0f;
            // The drawn circle is mirrored about the middle of the box: its
            // square is that of the mirrored centre.
            const float mirroredCentre = 2.0f * r.Y + r.Height - GetCenterPoint().Y;
            // With the box at Y 0, width 400 and height 216, the centre at 200 is mirrored to 16,
            // and the square starts at -184.
            arc.square.Y = mirroredCentre - r.Width / 2.0f;
        }
        // Turned by 180 degrees, the limits 360 and 540 become 0 and 180. An end of exactly 360 is
        // kept, since wrapping it to 0 would put it before its start at 180.
        if (arc.limitFrom > 359.0f)
            arc.limitFrom = std::fmod(arc.limitFrom, 360.0f);
        if (arc.limitTo > 360.0f)
            arc.limitTo = std::fmod(arc.limitTo, 360.0f);
    }
    CComPtr<IAnnotation4Base> made = MakeArc(arc);
    if (!made)
        return made;
    // The arc takes over the pen's look from the model, then gets an identity of its own.
    CopyStrokeLook(model, made);
    made->GenerateGUID();
    if (m_bSemiCircle)
        made->PutProperty(CLongProp(PROPID_SHAPE_TOOLFLAG, 1));
    return made;
}

// --- The copy of the marked angle -----------------------------------------------------------------

CComPtr<IAnnotation4Base> CoAnnotationProtractor::GetInjectionAnnotation(SDGraphicsContextPtr gc)
{
    // Writes the arc, both arms and the label as XML text and lets the annotation reader build the
    // group from it. Coordinates are relative to the box's corner and unrotated; rotation and
    // position are applied to the finished group.
    const RectF& r = m_boundingRect;
    const float depth = DepthUnits();
    const float a = float(m_firstArm);
    const float b = float(m_secondArm);
    const float cx = r.Width * 200.0f / 400.0f;
    const float cy = r.Height * 200.0f / depth;

    CComPtr<IORVELXMLWriter> writer;
    if (FAILED(IORVELXMLWriter::CreateORVELXMLWriterOnString(&writer)) || !writer)
        return CComPtr<IAnnotation4Base>();
    writer->startElement("g");
    writer->WriteTextAttribute("class", "group");
    float sweep = 0.0f;
    // With both arms at the same angle there is no arc, sweep stays 0 and the label reads 0
    // degrees.
    if (m_firstArm != m_secondArm) {
        const float t = r.Width / 5.0f;
        ToolArc arc;
        arc.square = RectF(cx - t / 2.0f, cy - t / 2.0f, t, t);
        // The arc runs clockwise from the second arm to the first. With the first at -30 and the
        // second at -120 it starts at 240 and sweeps 90; with the two exchanged it starts at 330
        // and sweeps 270.
        arc.start = b < 0.0f ? b + 360.0f : b;
        sweep = a - b < 0.0f ? a - b + 360.0f : a - b;
        arc.sweep = sweep;
        arc.stroke = "#404040";
        arc.strokeWidth = "2";
        WriteArcElement(writer, arc);
    }
    // The second arm is written first, so the first arm is drawn over it where they overlap.
    const struct {
        float angle;
        const char* colour;
    } arms[] = {{b, "#0000B0"}, {a, "#3e9eff"}};
    for (const auto& arm : arms) {
        writer->startElement("line");
        writer->WriteFloatAttribute("x1", cx);
        writer->WriteFloatAttribute("y1", cy);
        // The end point lies on the rim, 200 units out. For -90 degrees in a box 400 wide that is
        // x 200, y 0, the top of the circle.
        writer->WriteFloatAttribute("x2", (200.0f * std::cos(Radians(arm.angle)) + 200.0f) * r.Width / 400.0f);
        writer->WriteFloatAttribute("y2", (200.0f * std::sin(Radians(arm.angle)) + 200.0f) * r.Height / depth);
        writer->WriteTextAttribute("stroke-linecap", "round");
        writer->WriteTextAttribute("stroke", arm.colour);
        writer->WriteTextAttribute("stroke-width", "2");
        writer->WriteTextAttribute("marker-end", "url(#ArrowEnd6)");
        writer->WriteTextAttribute("transform", "rotate(0.00,90.98,204.57)");
        writer->endElement("line");
    }

    CAtlString label = CMathUtilities::NumberToStringBasedOnLocale(std::round(sweep * 10.0f) / 10.0f);
    label += L"\u00B0";
    SDFont font(L"Arial", 14.0f, SDFontStyleRegular, SDUnitWorld);
    RectF measured(0.0f, 0.0f, 0.0f, 0.0f);
    if (gc)
        gc->MeasureString(label, -1, &font, PointF(0.0f, 0.0f), &measured);
    if (measured.Width <= 0.0f || measured.Height <= 0.0f) {
        // No page context, or the null one of pointer input that measures
        // nothing: measure on a scratch one, or the label shrinks to a dot.
        QImage scratch(1, 1, QImage::Format_ARGB32);
        SDGraphicsContext context(&scratch);
        context.MeasureString(label, -1, &font, PointF(0.0f, 0.0f), &measured);
    }
    const float w = measured.Width;
    const float h = measured.Height;
    // Half the sweep on from the second arm is the middle of the marked angle: -120 with a sweep
    // of 90 gives -75. Values beyond a full turn do no harm to sine and cosine.
    const float bisector = Radians(b + sweep / 2.0f);
    // A fifth of the width, twice the radius of the arc, so the label's middle lies outside the
    // arc. Half the measured size is subtracted below to centre the text there.
    const float reach = 2.0f * r.Width / 10.0f;
    CAtlStringA transform;
    transform.Format("translate(%.2f,%.2f) rotate(0,23,12) scale(1.000,1.000)",
                     double(cx + reach * std::cos(bisector) - w / 2.0f),
                     double(cy + reach * std::sin(bisector) - h / 2.0f));
    writer->startElement("text");
    writer->WriteTextAttribute("transform", transform.GetString());
    writer->WriteFloatAttribute("editwidth", w);
    writer->WriteFloatAttribute("width", w);
    writer->WriteFloatAttribute("editheight", h);
    writer->WriteFloatAttribute("height", h);
    writer->WriteTextAttribute("forcewidth", "0");
    writer->WriteTextAttribute("textdirection", "0");
    writer->startElement("tspan");
    writer->WriteTextAttribute("justification", "left");
    writer->WriteTextAttribute("bullet", "0");
    writer->startElement("tspan");
    writer->startElement("tspan");
    writer->WriteTextAttribute("x", "1.18");
    writer->WriteTextAttribute("y", "15.00");
    writer->WriteFloatAttribute("textLength", w);
    writer->WriteTextAttribute("font-family", "Arial");
    writer->WriteTextAttribute("font-size", "14.00");
    writer->WriteTextAttribute("fill", "#000000");
    // The label is wide text with a degree sign, so it is converted to UTF-8 before it goes into
    // the narrow XML output.
    writer->WriteEscapedElementContents(atlstring_detail::encodeUtf8(label.GetString()).c_str());
    writer->endElement("tspan");
    writer->endElement("tspan");
    writer->endElement("tspan");
    writer->endElement("text");
    writer->endElement("g");

    CComPtr<IAnnotation4Base> group;
    if (FAILED(CXMLAnnotationHelper::CreateAnnotationFromXMLText(writer->get_output().GetString(), nullptr, &group,
                                                                  false)) ||
        !group)
        return CComPtr<IAnnotation4Base>();
    group->GenerateGUID();
    group->put_Rotation(get_Rotation(), nullptr);
    // The copy lands three quarters of the width to the right of the arms.
    RectF at;
    // The shift is added to the position the group already has, which preserves how its contents
    // lie relative to the box. A box at X 10.6 with width 400 gives a shift of 310.
    group->get_RawPosition(&at);
    at.X += float(Whole(r.X + 0.75f * r.Width));
    at.Y += float(Whole(r.Y));
    group->put_RawPosition(at);
    return group;
}
