// The ruler's zones: what its hit tests answer for the page's layers and
// which cursor it shows over each zone. Zones are fixed fractions of the
// ruler's own frame and do not depend on the zoom.
#include "AnnotationRuler.h"

#include "IAnnotationResource.h"

namespace {

const PFCURSOR kArrowCursor = 0;
const PFCURSOR kRotateCursor = 16;
// Marks the case in which SetCursor leaves the current cursor as it is.
const PFCURSOR kNoCursor = -1;
HITTEST Hit(unsigned long long code)
{
    return HITTEST(code);
}

} // namespace

// --- Zones, in ruler units ---------------------------------------------------------------

bool CoAnnotationRuler::InEndZone(PointF units) const
{
    // The zone starts at L although the scale, shifted by its zero mark, ends at L + 10, so it
    // covers the last 10 units of the scale as well as the margin behind it. There is no upper
    // limit here; the hit tests and SetCursor reject points beyond the strip first.
    return units.X > m_fLogicalWidth;
}

bool CoAnnotationRuler::InLeftMargin(PointF units) const
{
    return units.X <= 10.0f;
}

bool CoAnnotationRuler::OnFlipButton(PointF units) const
{
    // Compares squared distances with a radius of 8, which avoids a square root. The point (64,
    // 46) gives 16 + 36 = 52 and is on the button; (66, 46) gives 72 and is not.
    const float dx = units.X - 60.0f;
    const float dy = units.Y - 40.0f;
    return dx * dx + dy * dy <= 64.0f;
}

bool CoAnnotationRuler::OnKnob(PointF units) const
{
    // Uses the centre at which DrawKnob paints. The radius of 8 is one unit more than that of the
    // painted knob, so its rim reacts too.
    const float dx = units.X - ((m_fLogicalWidth - 50.0f) / 2.0f + 60.0f);
    const float dy = units.Y - 40.0f;
    return dx * dx + dy * dy <= 64.0f;
}

// Tests the mode's zone alone, without regard to what overlaps it. In mode 4 the right part also
// takes in the end zone, and in mode 1 the upper half includes the left margin and part of the
// flip button, so callers must test those first.
bool CoAnnotationRuler::InRotationZone(PointF units, int mode, bool press) const
{
    switch (mode) {
    case 1:
        return units.Y <= 40.0f && (!press || units.Y >= 0.0f);
    case 2:
        return OnKnob(units);
    case 3:
        return units.Y < 20.0f || units.Y > 60.0f;
    case 4:
        return (units.X > 10.0f && units.X < 50.0f) || units.X > m_fLogicalWidth - 40.0f;
    default:
        return false;
    }
}

// --- Body ---------------------------------------------------------------------------------

HITTEST CoAnnotationRuler::HitTestBody(PointF point, float, unsigned long long mask)
{
    typedef HITTEST (CoAnnotationRuler::*Test)(PointF, unsigned long long);
    // The entries must stay in the order of the modes, because ModeIndex is the subscript. A mode
    // outside 1 to 4 gives index 2 and is tested like mode 3.
    static const Test kByMode[] = {&CoAnnotationRuler::HitTestBody1, &CoAnnotationRuler::HitTestBody2,
                                   &CoAnnotationRuler::HitTestBody3, &CoAnnotationRuler::HitTestBody4};
    return (this->*kByMode[ModeIndex()])(point, mask);
}

HITTEST CoAnnotationRuler::HitTestBody1(PointF point, unsigned long long mask)
{
    return HitTestBodyInMode(point, mask, 1);
}

HITTEST CoAnnotationRuler::HitTestBody2(PointF point, unsigned long long mask)
{
    return HitTestBodyInMode(point, mask, 2);
}

HITTEST CoAnnotationRuler::HitTestBody3(PointF point, unsigned long long mask)
{
    return HitTestBodyInMode(point, mask, 3);
}

HITTEST CoAnnotationRuler::HitTestBody4(PointF point, unsigned long long mask)
{
    return HitTestBodyInMode(point, mask, 4);
}

// Zones overlap, so the first match decides: end zone, left margin, flip button, rotation zone,
// then plain body. In mode 1 with L = 600, units (610, 20) change the length, (5, 20) are body
// despite lying in the upper half, and (300, 20) turn the ruler unless LOCK_ROTATE is set.
HITTEST CoAnnotationRuler::HitTestBodyInMode(PointF point, unsigned long long mask, int mode)
{
    const RectF& r = m_boundingRect;
    if (point.X < r.X || point.X > r.X + r.Width || point.Y < r.Y || point.Y > r.Y + r.Height)
        return Hit(HITTEST_NOTHING);
    // A caller that does not ask for active content just learns that the point is on the ruler;
    // locks and zones play no part.
    if (!(mask & HIT_ACTIVE_CONTENT))
        return Hit(HITTEST_BODY);
    PointF units = point;
    SwitchToInternalUnits(units);
    // A locked zone is plain body: the page drags (or keeps) the ruler there.
    auto zone = [](bool locked) { return Hit(locked ? HITTEST_BODY : HIT_ACTIVE_CONTENT); };
    if (InEndZone(units))
        return zone(IsLocked(LOCK_SHAPE));
    if (InLeftMargin(units))
        return Hit(HITTEST_BODY);
    if (OnFlipButton(units))
        return zone(IsLocked(LOCK_SHAPE));
    if (InRotationZone(units, mode, false))
        return zone(IsLocked(LOCK_ROTATE));
    return Hit(HITTEST_BODY);
}

// --- Pen presses -----------------------------------------------------------------------------

HITTEST CoAnnotationRuler::HitTestContrainableArea(PointF point, float zoom, unsigned long long mask)
{
    // A pen on the resize handle works the handle, not the page.
    if (!HitTestResizeHandles(ToPage(point), zoom, HITTEST_RESIZE).IsNothing())
        return Hit(mask & HIT_CONSTRAINABLE ? HIT_CONSTRAINABLE : HITTEST_NOTHING);
    typedef HITTEST (CoAnnotationRuler::*Test)(PointF, unsigned long long);
    // Same order as the modes, with ModeIndex as the subscript. The point is in the unrotated
    // frame here, which is why the handle test above converts it back to the page first.
    static const Test kByMode[] = {
        &CoAnnotationRuler::HitTestContrainableArea1, &CoAnnotationRuler::HitTestContrainableArea2,
        &CoAnnotationRuler::HitTestContrainableArea3, &CoAnnotationRuler::HitTestContrainableArea4};
    return (this->*kByMode[ModeIndex()])(point, mask);
}

HITTEST CoAnnotationRuler::HitTestContrainableArea1(PointF point, unsigned long long mask)
{
    return HitTestBandsInMode(point, mask, 1);
}

HITTEST CoAnnotationRuler::HitTestContrainableArea2(PointF point, unsigned long long mask)
{
    return HitTestBandsInMode(point, mask, 2);
}

HITTEST CoAnnotationRuler::HitTestContrainableArea4(PointF point, unsigned long long mask)
{
    return HitTestBandsInMode(point, mask, 4);
}

// Works wholly in ruler units, with the strip extended by 10 units above and below. With L = 600,
// (300, -5) lies in the top edge band, (300, 15) in a scale band that turns the ruler, (300, 40)
// on the tool body and (300, 95) outside.
HITTEST CoAnnotationRuler::HitTestContrainableArea3(PointF point, unsigned long long mask)
{
    const HITTEST held = Hit(mask & HIT_CONSTRAINABLE ? HIT_CONSTRAINABLE : HITTEST_NOTHING);
    PointF units = point;
    SwitchToInternalUnits(units);
    if (units.X < 0.0f || units.X > m_fLogicalWidth + 20.0f || units.Y < -10.0f || units.Y > 90.0f)
        return Hit(HITTEST_NOTHING);
    if (units.Y < 7.0f || units.Y > 73.0f)
        return held;
    if (InEndZone(units) || units.Y < 20.0f || units.Y > 60.0f || OnFlipButton(units))
        return held;
    return Hit(mask & HIT_TOOL_BODY ? HIT_TOOL_BODY : HITTEST_NOTHING);
}

// An eighth of the height is 10 ruler units, so each edge band reaches 10 units to either side of
// its edge. For t = 100 and h = 80 the bands are 90 to 110 and 170 to 190. Each answer is given
// just when the mask asks for it; otherwise the result is HITTEST_NOTHING.
HITTEST CoAnnotationRuler::HitTestBandsInMode(PointF point, unsigned long long mask, int mode)
{
    const HITTEST held = Hit(mask & HIT_CONSTRAINABLE ? HIT_CONSTRAINABLE : HITTEST_NOTHING);
    const float l = m_boundingRect.X;
    const float t = m_boundingRect.Y;
    const float w = m_boundingRect.Width;
    const float h = m_boundingRect.Height;
    const float x = point.X;
    const float y = point.Y;
    if (x < l || x > l + w)
        return Hit(HITTEST_NOTHING);
    // Mode 4 counts the outer limits as part of the bands, the other modes do not: in the example
    // above, y = 90 is held in mode 4 and is nothing in modes 1 and 2.
    if (mode == 4) {
        if (y < t - h / 8.0f || y > t + 9.0f * h / 8.0f)
            return Hit(HITTEST_NOTHING);
        if (y < t + h / 8.0f || y > t + 7.0f * h / 8.0f)
            return held;
    } else {
        if ((y > t - h / 8.0f && y < t + h / 8.0f) || (y > t + 7.0f * h / 8.0f && y < t + 9.0f * h / 8.0f))
            return held;
        if (y < t || y > t + h)
            return Hit(HITTEST_NOTHING);
    }
    // The whole upper half turns the ruler in mode 1, so it is held here without converting to
    // ruler units. This is also why the test for rotation zones further down leaves mode 1 out.
    if (mode == 1 && y > t && y < t + h / 2.0f)
        return held;
    PointF units = point;
    SwitchToInternalUnits(units);
    if (InEndZone(units) || OnFlipButton(units))
        return held;
    if ((mode == 2 || mode == 4) && InRotationZone(units, mode, false))
        return held;
    return Hit(mask & HIT_TOOL_BODY ? HIT_TOOL_BODY : HITTEST_NOTHING);
}

// --- Cursor ------------------------------------------------------------------------------------

bool CoAnnotationRuler::SetCursor(tagPOINT point, float)
{
    IAnnotationResource* resource = pAnnotationResource_G.get();
    if (resource == nullptr)
        return true;
    // The rotation cursor stays for the whole turn, even when the pointer leaves the strip,
    // because this comes before the bounds test.
    if (m_bPressed && m_bTurning) {
        resource->SetCursor(kRotateCursor);
        return false;
    }
    // A press that has started no interaction keeps the arrow, whichever zone the pointer crosses.
    if (m_bPressed && !m_bActive) {
        resource->SetCursor(kArrowCursor);
        return false;
    }
    // The pointer comes in page coordinates, whereas the bounds and zones belong to the unrotated
    // frame.
    const PointF frame = ToFrame(PointF(float(point.x), float(point.y)));
    const RectF& r = m_boundingRect;
    if (frame.X < r.X || frame.X > r.X + r.Width || frame.Y < r.Y || frame.Y > r.Y + r.Height)
        return true;
    PointF units = frame;
    SwitchToInternalUnits(units);
    PFCURSOR cursor = kArrowCursor;
    // Follows the order of the body test, so the end zone wins over the others. Its cursor depends
    // on the rotation, since the direction in which the ruler lengthens turns with it.
    if (InEndZone(units))
        cursor = PFCURSOR(SizingCursorForRotation(get_Rotation()));
    else if (!InLeftMargin(units) && !OnFlipButton(units) && InRotationZone(units, m_interactionMode, false))
        cursor = kRotateCursor;
    if (cursor != kNoCursor)
        resource->SetCursor(cursor);
    return false;
}
