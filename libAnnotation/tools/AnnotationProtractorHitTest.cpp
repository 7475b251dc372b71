// The protractor's zones: what its hit tests answer for the page's layers,
// which gestures it allows and which cursor it shows. Zones are rings and
// discs of the protractor units and do not depend on the zoom.
#include "AnnotationProtractor.h"

#include <cmath>
#include <cstdlib>

#include "AtlContainers.h"
#include "IAnnotationResource.h"
#include "OrvelGeometry.h"

namespace {

const PFCURSOR kArrowCursor = 0;
const PFCURSOR kHandCursor = 4;
const PFCURSOR kMoveCursor = 14;
const PFCURSOR kRotateCursor = 16;
const float kPi = 3.1415927f;

HITTEST Hit(unsigned long long code)
{
    return HITTEST(code);
}

// The active-content code where the caller asks for it, else the body.
HITTEST Active(unsigned long long mask)
{
    return Hit(mask & CMeasuringToolBase::HIT_ACTIVE_CONTENT ? CMeasuringToolBase::HIT_ACTIVE_CONTENT
                                                             : HITTEST_BODY);
}

} // namespace

bool CoAnnotationProtractor::OnToggleButton(PointF units) const
{
    const float dx = units.X + 100.0f;
    return dx * dx + units.Y * units.Y <= 100.0f;
}

// Y counts upwards in these units and downwards in the drawing, hence the plus before the sine. An
// arm at -90 has its knob at (0, 208), and the limit of 64 is the knob's radius of 8 squared.
bool CoAnnotationProtractor::OnKnob(PointF units, int angle) const
{
    const float radians = float(angle) * kPi / 180.0f;
    const float dx = units.X - 208.0f * std::cos(radians);
    const float dy = units.Y + 208.0f * std::sin(radians);
    return dx * dx + dy * dy <= 64.0f;
}

// There is no upper limit on Y here, so callers first make sure that the point is not above the
// baseline. (150, -10) is on the bar, (150, -16) is not.
HITTEST CoAnnotationProtractor::BarTest(PointF units)
{
    return Hit(units.Y > -16.0f && units.X >= -200.0f && units.X <= 200.0f ? HITTEST_BODY : HITTEST_NOTHING);
}

bool CoAnnotationProtractor::HitTestEjectorArrow(PointF units)
{
    if (!m_bArmsShown || IsLocked(LOCK_SHAPE))
        return false;
    CAtlArray<PointF> outline;
    for (const PointF& corner : m_ptsUglyArrow)
        outline.Add(corner);
    // The negated Y goes back to the drawing's direction before the arrow's origin (205, 22) is
    // taken off: (220, -20) becomes (15, -2), which is inside the front face.
    return COrvelGeometry::IsPointInPolygon(&outline, PointF(units.X - 205.0f, -units.Y - 22.0f), true);
}

HITTEST CoAnnotationProtractor::HitTestBody(PointF point, float, unsigned long long mask)
{
    PointF units = point;
    SwitchToInternalUnits(units);
    const float r = std::sqrt(units.X * units.X + units.Y * units.Y);
    if (r <= 128.0f) {
        // The button has to be asked before the bar, because its lower half lies below the
        // baseline. When the shape is locked the button counts as plain body.
        if (OnToggleButton(units) && !IsLocked(LOCK_SHAPE))
            return Active(mask);
        if (BelowBaseline(units))
            return BarTest(units);
        // A plain body hit lets the next release count as a click.
        if (m_clickMarker == CLICK_IDLE)
            m_clickMarker = CLICK_BODY;
        return Hit(HITTEST_BODY);
    }
    if (r <= 200.0f) {
        if (BelowBaseline(units))
            return BarTest(units);
        if (!(mask & HIT_ACTIVE_CONTENT))
            return Hit(HITTEST_BODY);
        // Each ring obeys its own lock: at radius 150 a resize lock turns the answer into plain
        // body, at 170 a rotation lock does.
        return IsLocked(r <= 160.0f ? LOCK_RESIZE : LOCK_ROTATE) ? Hit(HITTEST_BODY) : Hit(HIT_ACTIVE_CONTENT);
    }
    if (!m_bArmsShown || IsLocked(LOCK_SHAPE))
        return Hit(HITTEST_NOTHING);
    if (OnKnob(units, m_firstArm) || OnKnob(units, m_secondArm) || HitTestEjectorArrow(units))
        return Active(mask);
    return Hit(HITTEST_NOTHING);
}

HITTEST CoAnnotationProtractor::HitTestContrainableArea(PointF point, float, unsigned long long mask)
{
    const HITTEST rim = Hit(mask & HIT_CONSTRAINABLE ? HIT_CONSTRAINABLE : HITTEST_NOTHING);
    const HITTEST body = Hit(mask & HIT_TOOL_BODY ? HIT_TOOL_BODY : HITTEST_NOTHING);
    PointF units = point;
    SwitchToInternalUnits(units);
    if (BelowBaseline(units)) {
        if (BarTest(units).IsNothing())
            return Hit(HITTEST_NOTHING);
        return OnToggleButton(units) ? rim : body;
    }
    const float r2 = units.X * units.X + units.Y * units.Y;
    // 44100 is 210 squared and 16384 is 128 squared, so the rim reaches 10 units beyond the drawn
    // edge: radius 205 still answers as rim here, while the body in HitTestBody ends at 200.
    if (r2 > 44100.0f)
        return Hit(HITTEST_NOTHING);
    if (r2 >= 16384.0f)
        return rim;
    return OnToggleButton(units) ? rim : body;
}

int CoAnnotationProtractor::GesturesWanted(PointF point, float)
{
    const PointF units = PageToUnits(point);
    if (units.X * units.X + units.Y * units.Y > 16384.0f)
        return 0;
    return !OnToggleButton(units) || IsLocked(LOCK_SHAPE) ? 2 : 0;
}

bool CoAnnotationProtractor::SetCursor(tagPOINT point, float)
{
    IAnnotationResource* resource = pAnnotationResource_G.get();
    if (resource == nullptr)
        return true;
    // A turn under way or a held button keeps its cursor wherever the pointer goes; the zones are
    // consulted after that.
    if (m_bRotating) {
        resource->SetCursor(kRotateCursor);
        return false;
    }
    if (m_bTogglePressed) {
        resource->SetCursor(kArrowCursor);
        return false;
    }
    const PointF page(float(point.x), float(point.y));
    const PointF units = PageToUnits(page);
    const float r = std::sqrt(units.X * units.X + units.Y * units.Y);
    if (r > 200.0f && m_bArmsShown && !IsLocked(LOCK_SHAPE) &&
        (OnKnob(units, m_firstArm) || OnKnob(units, m_secondArm) || HitTestEjectorArrow(units))) {
        resource->SetCursor(kHandCursor);
        return false;
    }
    // During an interaction the ring radii decide even below the semicircle's baseline, so a drag
    // that strays there still gets a cursor.
    if (!m_bSemiCircle || units.Y > 0.0f || m_bInteracting) {
        if (r > 160.0f) {
            resource->SetCursor(kRotateCursor);
        } else if (r > 128.0f) {
            // The offset is taken on the page and not in protractor units, so the resize cursor
            // follows the direction seen on a turned protractor.
            const PointF centre = GetCenterPoint();
            resource->SetCursor(PFCURSOR(ResizeCursorForOffset(point.x - int(centre.X), point.y - int(centre.Y))));
        } else {
            resource->SetCursor(OnToggleButton(units) ? kArrowCursor : kMoveCursor);
        }
        return false;
    }
    // Below the semicircle's baseline only the bar has a shape.
    if (!BarTest(units).IsNothing())
        resource->SetCursor(kArrowCursor);
    return false;
}
