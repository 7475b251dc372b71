/*
 * Creates, edits, hit-tests, draws and stores a line annotation that is held as two points,
 * m_ptStart and m_ptEnd. Drawing, dragging and loading set the points first and then derive the
 * bounding box and the direction code m_iEndProperty from them. A change of the box or of the
 * direction runs the other way: LayPointsIntoBox rebuilds the points from the box corners.
 * Creation runs from button down through mouse moves to button up, and handle drags share its
 * snapping routine. HitTestResizeHandles has to run before PositionHandle, because it records in
 * m_bDragStart which end the drag moves.
 */
#include "annotationstraightline.h"

#include <algorithm>
#include <cmath>

#include <tinyxml.h>

#include "AnnotationFactory.h"
#include "AtlTime.h"
#include "OrvelGeometry.h"
#include "SDGraphicsContext.h"
#include "SDPen.h"
#include "SDSolidBrush.h"
#include "createorvelxmlwriter.h"
#include "pagesnap.h"
#include "xmlgetfromnode.h"

// LoadFromXML hands these texts to the attribute reader, one with each coordinate.
const wchar_t* const CoAnnotationStraightLine::XMLDescriptionPtStartX =
    L"Annotation's x1 attribute, specifies the x coordinate of line start; valid value float.";
const wchar_t* const CoAnnotationStraightLine::XMLDescriptionPtStartY =
    L"Annotation's y1 attribute, specifies the y coordinate of line start; valid value float.";
const wchar_t* const CoAnnotationStraightLine::XMLDescriptionPtEndX =
    L"Annotation's x2 attribute, specifies the x coordinate of line end; valid value float.";
const wchar_t* const CoAnnotationStraightLine::XMLDescriptionPtEndY =
    L"Annotation's y2 attribute, specifies the y coordinate of line end; valid value float.";

namespace {

// Bit 36 needs a 64-bit hit code; cut down to 32 bits it would read as zero.
const unsigned long long kHitDisguiseButton = 0x1000000000ULL;

// Mask bits of the selection drawing.
const unsigned long long kDrawHandles = 16;
const unsigned long long kDrawContextButton = 64;

// Lock values that leave no end free to drag.
const LONG kLockMoveAndRotate = 20;
const LONG kLockMoveOnly = 28;
const LONG kLockInPlace = 30;

// Callers pass this angle to leave the rotation alone.
const float kKeepRotation = 100000000.0f;

// A COLORREF keeps red in its lowest byte and has no alpha, while Color literals here are ARGB
// (0xFFFF0000 is red), so a plain cast would swap red and blue.
Color ArgbFromColorRef(ULONG colour, LONG alpha)
{
    return Color::FromCOLORREF(colour, alpha);
}

// The half-open square of the side centred on the centre.
bool InCentredSquare(PointF p, PointF centre, float side)
{
    // With side 14 around x = 100 the square takes 93 but not 107.
    const float half = side / 2.0f;
    return p.X >= centre.X - half && p.X < centre.X + half && p.Y >= centre.Y - half && p.Y < centre.Y + half;
}

// Leaving out the right and bottom edges means that two rectangles side by side do not both claim
// a point on their common edge. A rectangle of zero width or height contains nothing.
bool InHalfOpenRect(PointF p, const RectF& r)
{
    return p.X >= r.X && p.X < r.X + r.Width && p.Y >= r.Y && p.Y < r.Y + r.Height;
}

} // namespace

// Direction 1 gives LayPointsIntoBox a usable corner pair even before a point has been set.
CoAnnotationStraightLine::CoAnnotationStraightLine(ITempFileManager* manager)
    : CAnnotationLinebased(manager),
      m_bDragStart(false),
      m_bConstrain(false),
      m_iEndProperty(1),
      m_bMarkStart(false)
{
    SetStartCapKind(SDLineCapNoAnchor);
    SetEndCapKind(SDLineCapNoAnchor);
}

CoAnnotationStraightLine::~CoAnnotationStraightLine() {}

bool CoAnnotationStraightLine::RegisterWithFactory()
{
    return CAnnotationFactory::RegisterKind(
        ANNOTATION_STRAIGHTLINE,
        [](ITempFileManager* manager) -> IAnnotation4Base* { return new CoAnnotationStraightLine(manager); });
}

ANNOTATION_TYPE CoAnnotationStraightLine::GetAnnotationType()
{
    return ANNOTATION_STRAIGHTLINE;
}

// ---------------------------------------------------------------------------
// Geometry

int CoAnnotationStraightLine::CalculateStraightLineEndProperty()
{
    // The order of the tests settles the ties, since all of them include equality. A single point
    // or a line straight down or right gives 1, a line straight left gives 2 and a line straight
    // up gives 3. From (10, 10) to (4, 10) the first test fails on X and the second one matches.
    const PointF& s = m_ptStart;
    const PointF& e = m_ptEnd;
    if (e.X >= s.X && e.Y >= s.Y)
        m_iEndProperty = 1;
    else if (e.X <= s.X && e.Y >= s.Y)
        m_iEndProperty = 2;
    else if (e.X >= s.X && e.Y <= s.Y)
        m_iEndProperty = 3;
    else if (e.X <= s.X && e.Y <= s.Y)
        m_iEndProperty = 4;
    else
        m_iEndProperty = 1;
    return m_iEndProperty;
}

// Derives the box from the two points, so it must follow each direct change of them. A horizontal
// or vertical line gives a box with zero height or width.
void CoAnnotationStraightLine::RegenerateBoundingRect()
{
    const float left = std::min(m_ptStart.X, m_ptEnd.X);
    const float top = std::min(m_ptStart.Y, m_ptEnd.Y);
    SetBoundingRect(RectF(left, top, std::fabs(m_ptStart.X - m_ptEnd.X), std::fabs(m_ptStart.Y - m_ptEnd.Y)));
    // An original position that was never set keeps its marker value; one that was set moves along
    // with the new corner.
    if (m_fAnimationOriginalX != ANNOTATION_UNSET_POSITION)
        m_fAnimationOriginalX = left;
    if (m_fAnimationOriginalY != ANNOTATION_UNSET_POSITION)
        m_fAnimationOriginalY = top;
}

// Works on a copy, so the stored points stay as they are. With the transformed flag the point is
// mirrored first and then turned about the centre; the two steps do not commute in general.
PointF CoAnnotationStraightLine::GetPoint(bool start, bool transformed)
{
    PointF point = start ? m_ptStart : m_ptEnd;
    if (transformed) {
        MirrorPointIfNeeded(point);
        TransformAroundPoint(point, GetCenter());
    }
    return point;
}

// Measures the angle from the fixed end to (x, y), picks a snapped angle and returns the point
// moved onto that direction. Without snap45, SnapAngle decides whether the angle is near enough to
// a snap direction.
PointF CoAnnotationStraightLine::FindNearestAngleAndReturnPoint(bool snap45, PointF fixed, float x, float y)
{
    const float dx = x - fixed.X;
    const float dy = y - fixed.Y;
    const float d = std::sqrt(dx * dx + dy * dy);
    // Both points coincide, so there is no angle, and the division by d below would fail.
    if (d == 0.0f)
        return fixed;

    // Clockwise from straight up on the screen.
    const float pi = 3.1415927f;
    // The arcsine covers just the upper half, -90 to 90 degrees. Since y grows downwards, a
    // positive dy means the lower half and is folded over by 180 - a. For dx = 10, dy = 10 this
    // gives 45 and then 135; for dx = -10, dy = -10 it gives -45 and then 315.
    float a = std::asin(dx / d) * 180.0f / pi;
    if (dy > 0.0f)
        a = 180.0f - a;
    if (a < 0.0f)
        a += 360.0f;

    int g = 0;
    if (snap45) {
        // Rounds whole degrees to the nearest multiple of 45: 67 leaves a remainder of 22 and goes
        // down to 45, while 68 leaves 23 and goes up to 90. An angle of 350 becomes 360, which is
        // why 360 is tested next to 0 below.
        const int n = int(a);
        g = (n / 45 + (n % 45 > 22 ? 1 : 0)) * 45;
    } else {
        const float snapped = SnapAngle(a);
        // An angle that comes back unchanged means no snap, so the pointer position is used
        // exactly, without rounding through the angle.
        if (snapped == a)
            return PointF(x, y);
        g = int(snapped);
    }

    // On an axis one coordinate comes from the fixed end and the other from the pointer, so the
    // free end keeps following the pointer along that axis.
    if (g == 0 || g == 180 || g == 360)
        return PointF(fixed.X, y);
    if (g == 90 || g == 270)
        return PointF(x, fixed.Y);

    // Projects the pointer onto the diagonal. The two factors of root2 / 2 multiply to one half,
    // so h is (|dx| + |dy|) / 2 with the sign of dx. From (0, 0) to (10, 6) the angle is about
    // 121, which snaps to 135; k is 16, h is 8 and the result is (8, 8).
    const float k = dx >= 0.0f ? dx + std::fabs(dy) : dx - std::fabs(dy);
    const float root2 = std::sqrt(2.0f);
    const float half = k * 0.5f * root2;
    const float h = half * 0.5f * root2;
    // 135 runs down-right and 315 up-left, so x and y change by the same signed h. On 45 and 225
    // they change in opposite directions.
    if (g == 135 || g == 315)
        return PointF(fixed.X + h, fixed.Y + h);
    return PointF(fixed.X + h, fixed.Y - h);
}

// Stores the snapped pointer position as the end, with the start as the fixed end and the
// constraint noted by the last mouse move.
void CoAnnotationStraightLine::CreateEndPointBasedOnContraint(float x, float y)
{
    m_ptEnd = FindNearestAngleAndReturnPoint(m_bConstrain, m_ptStart, x, y);
}

// The reverse of CalculateStraightLineEndProperty: the direction names the corner for the start,
// and the end goes to the opposite one. A direction outside 1 to 4 leaves the points alone.
void CoAnnotationStraightLine::LayPointsIntoBox()
{
    const RectF& b = m_boundingRect;
    const PointF topLeft(b.X, b.Y), topRight(b.X + b.Width, b.Y);
    const PointF bottomLeft(b.X, b.Y + b.Height), bottomRight(b.X + b.Width, b.Y + b.Height);
    switch (m_iEndProperty) {
    case 1:
        m_ptStart = topLeft;
        m_ptEnd = bottomRight;
        break;
    case 2:
        m_ptStart = topRight;
        m_ptEnd = bottomLeft;
        break;
    case 3:
        m_ptStart = bottomLeft;
        m_ptEnd = topRight;
        break;
    case 4:
        m_ptStart = bottomRight;
        m_ptEnd = topLeft;
        break;
    default:
        break;
    }
}

// Points and box must shift by the same amount. The base class knows the box but not these two
// points, so they are moved here.
void CoAnnotationStraightLine::OffsetBoundingRect(float dx, float dy)
{
    m_ptStart.X += dx;
    m_ptStart.Y += dy;
    m_ptEnd.X += dx;
    m_ptEnd.Y += dy;
    CAnnotationLinebased::OffsetBoundingRect(dx, dy);
}

void CoAnnotationStraightLine::put_RawPosition(float left, float top, float right, float bottom, bool follow)
{
    // The base call has to come first, because the points are laid into the box that it has set.
    CAnnotationLinebased::put_RawPosition(left, top, right, bottom, follow);
    // Storing the unchanged direction again is what moves the points, as that ends in
    // LayPointsIntoBox. With direction 3 and a new box from (20, 20) to (40, 30), the start goes
    // to (20, 30) and the end to (40, 20).
    CLongProp direction(PROPID_LINEENDPROPERTY);
    if (SUCCEEDED(GetProperty(&direction)))
        PutProperty(direction);
}

void CoAnnotationStraightLine::put_Rotation(float angle, PointF* pivot)
{
    // The rotation is spent on the points at once; the sentinel means "keep".
    if (angle == 0.0f || angle == kKeepRotation)
        return;
    // The centre is taken once, before either point moves, so that both turn about the same spot.
    const PointF centre = pivot != nullptr ? *pivot : GetCenter();
    // TransformAroundPoint takes no angle, so the angle is set on the object for the two calls. It
    // goes back to 0 afterwards, or the turn would count twice: in the points and again as an
    // angle.
    PutAngle(angle);
    TransformAroundPoint(m_ptEnd, centre);
    TransformAroundPoint(m_ptStart, centre);
    PutAngle(0.0f);
    RegenerateBoundingRect();
}

HRESULT CoAnnotationStraightLine::GetAnnotationAsVectorList(bool transformed, CAtlArray<tagPenPointF>& points,
                                                            bool)
{
    const PointF start = GetPoint(true, transformed);
    const PointF end = GetPoint(false, transformed);
    // The third field is true for the start point and false for the end point.
    const tagPenPointF records[2] = {{start.X, start.Y, true, -1}, {end.X, end.Y, false, -1}};
    for (const tagPenPointF& record : records) {
        try {
            points.Add(record);
        } catch (const std::exception&) {
            // A record the array cannot take is left out.
        }
    }
    return S_OK;
}

HRESULT CoAnnotationStraightLine::InitializeAnnotationFromVectorList(CAtlArray<PointF>& points)
{
    // Fewer than two points fail before anything is changed; points after the second are ignored.
    if (points.GetCount() < 2)
        return E_FAIL;
    m_ptStart = points[0];
    m_ptEnd = points[1];
    RegenerateBoundingRect();
    return S_OK;
}

// ---------------------------------------------------------------------------
// Creation

HRESULT CoAnnotationStraightLine::OnCreateButtonDown(const SDGraphicsContextPtr&, float x, float y, unsigned,
                                                     float)
{
    // The end starts one unit away on both axes, so the new line has a length and a box of 1 by 1
    // before the first mouse move.
    m_ptStart = PointF(x, y);
    m_ptEnd = PointF(x + 1.0f, y + 1.0f);
    m_bConstrain = false;
    m_creationStartTime = GetTickCount();
    RegenerateBoundingRect();
    return S_OK;
}

HRESULT CoAnnotationStraightLine::OnCreateMouseMove(const SDGraphicsContextPtr&, float x, float y, unsigned flags,
                                                    float, tagRECT* invalid)
{
    if (invalid == nullptr)
        return E_INVALIDARG;
    // The area to repaint must hold the old line as well as the new pointer position, so it is
    // worked out while m_ptEnd is still the previous end. After CreateEndPointBasedOnContraint the
    // old line could no longer be erased.
    const float xs[3] = {x, m_ptEnd.X, m_ptStart.X};
    const float ys[3] = {y, m_ptEnd.Y, m_ptStart.Y};
    invalid->left = LONG(*std::min_element(xs, xs + 3));
    invalid->right = LONG(*std::max_element(xs, xs + 3));
    invalid->top = LONG(*std::min_element(ys, ys + 3));
    invalid->bottom = LONG(*std::max_element(ys, ys + 3));
    // The margin grows with the stroke, since the three points describe just its centre line: a
    // stroke of 2 adds 12 on each side.
    InflateRect(invalid, 6 * m_iStrokeWidth, 6 * m_iStrokeWidth);
    // Remembered in a member because OnCreateButtonUp gets no flags and has to snap as the last
    // move did.
    m_bConstrain = (flags & 0x4) != 0;
    CreateEndPointBasedOnContraint(x, y);
    RegenerateBoundingRect();
    CalculateStraightLineEndProperty();
    return S_OK;
}

HRESULT CoAnnotationStraightLine::OnCreateButtonUp(const SDGraphicsContextPtr&, float x, float y, float)
{
    // The end and the direction are settled before both points are handed on; the result of that
    // call is what the caller gets.
    CreateEndPointBasedOnContraint(x, y);
    CalculateStraightLineEndProperty();
    return StampAnnotationOrUpdateBoundingRect(m_ptStart, m_ptEnd, 15.0f);
}

// ---------------------------------------------------------------------------
// Handles, buttons and hit tests

bool CoAnnotationStraightLine::HasCornerLinkIcon() const
{
    // A launch value of 1 means that the whole object opens the link, so no icon is shown or hit.
    return !m_strLink.IsEmpty() && m_linkLaunch != 1;
}

bool CoAnnotationStraightLine::HasCornerSoundIcon() const
{
    return !m_strSoundToken.IsEmpty() && m_soundLaunch != 1;
}

RectF CoAnnotationStraightLine::GetSoundLocation(float zoom)
{
    // Dividing by the zoom keeps the icon the same size on the screen: at zoom 2 it is 9 units
    // wide and is shown as 18.
    const PointF c = GetCenter();
    return RectF(c.X - 9.0f / zoom, c.Y - 9.0f / zoom, 18.0f / zoom, 18.0f / zoom);
}

RectF CoAnnotationStraightLine::GetLinkLocation(float zoom)
{
    RectF r = GetSoundLocation(zoom);
    // The sound icon holds the middle, so the link icon moves one icon width to the left when both
    // are shown. Without a sound icon the link takes the middle itself.
    if (HasCornerSoundIcon())
        r.X -= 18.0f / zoom;
    return r;
}

PointF CoAnnotationStraightLine::GetContextButtonLocation(float zoom)
{
    const PointF c = GetCenter();
    // Without icons the button sits on the centre of the line; otherwise it moves right to leave
    // the middle to them.
    if (!HasCornerLinkIcon() && !HasCornerSoundIcon())
        return c;
    return PointF(c.X + 16.0f / zoom, c.Y);
}

HITTEST CoAnnotationStraightLine::HitTestSoundButton(unsigned long long, PointF point, float zoom, CAtlString& text)
{
    if (!HasCornerSoundIcon())
        return HITTEST(HITTEST_NOTHING);
    if (!InCentredSquare(point, GetCenter(), 18.0f / zoom))
        return HITTEST(HITTEST_NOTHING);
    // The text is written on a hit alone; on a miss the caller's string is untouched.
    text = GetPathToSoundFile().GetFilePathString();
    return HITTEST(HITTEST_SOUND);
}

HITTEST CoAnnotationStraightLine::HitTestShortcutButton(unsigned long long, PointF point, float zoom,
                                                        CAtlString& text)
{
    if (!HasCornerLinkIcon())
        return HITTEST(HITTEST_NOTHING);
    // Tests the rectangle from GetLinkLocation, so the clickable area follows when a sound icon
    // pushes the link aside.
    if (!InHalfOpenRect(point, GetLinkLocation(zoom)))
        return HITTEST(HITTEST_NOTHING);
    text = m_strLink;
    return HITTEST(HITTEST_LINK);
}

HITTEST CoAnnotationStraightLine::HitTestMagicHatButton(PointF point, float zoom)
{
    if (!IsVisible() || m_linkLaunch == 1 || !CanDisguise())
        return HITTEST(HITTEST_NOTHING);
    // Each string that is set moves the button one icon width further left. With a link and a
    // sound at zoom 2 it is centred 18 units left of the middle.
    const int icons = (m_strLink.IsEmpty() ? 0 : 1) + (m_strSoundToken.IsEmpty() ? 0 : 1);
    const PointF c = GetCenter();
    const PointF button(c.X - 18.0f / zoom * float(icons), c.Y);
    if (!InCentredSquare(point, button, 18.0f / zoom))
        return HITTEST(HITTEST_NOTHING);
    return HITTEST(kHitDisguiseButton);
}

// Reports whether a handle is under the point and, on a hit, leaves in m_bDragStart the end that
// PositionHandle will move.
HITTEST CoAnnotationStraightLine::HitTestResizeHandles(PointF point, float zoom, unsigned long long mask)
{
    // Twice the side makes the handles easier to catch, but just when the line is large enough on
    // the screen.
    const float side = IsBigEnoughForClickFunnel(zoom) ? 28.0f / zoom : 14.0f / zoom;
    CLongProp lock(PROPID_LOCKFLAGS);
    // The lock value is compared as a whole, not bit by bit: 20, 28 and 30 refuse the handles and
    // other values let them through. A property that cannot be read counts as unlocked.
    if (SUCCEEDED(GetProperty(&lock)) &&
        (lock.m_value == kLockMoveAndRotate || lock.m_value == kLockMoveOnly || lock.m_value == kLockInPlace))
        return HITTEST(HITTEST_NOTHING);
    if ((mask & HITTEST_RESIZE) == 0)
        return HITTEST(HITTEST_NOTHING);
    // The square is laid around the pointer and the end is tested against it. When both ends fall
    // inside, as on a very short line, the end point is chosen and not the start.
    if (InCentredSquare(m_ptStart, point, side)) {
        m_bDragStart = !InCentredSquare(m_ptEnd, point, side);
        return HITTEST(HITTEST_RESIZE);
    }
    if (InCentredSquare(m_ptEnd, point, side)) {
        m_bDragStart = false;
        return HITTEST(HITTEST_RESIZE);
    }
    return HITTEST(HITTEST_NOTHING);
}

HRESULT CoAnnotationStraightLine::PositionHandle(HITTEST hit, float, int x, int y, bool snap45, float* angle,
                                                 PointF* point)
{
    // A line has no rotation handle to move; the call succeeds and leaves both outputs unwritten.
    if (hit.Bits() == HITTEST_ROTATE)
        return S_OK;
    PointF moved;
    if (m_bDragStart) {
        // The end that is not dragged serves as the fixed point of the snapping, so it stays where
        // it is.
        m_ptStart = FindNearestAngleAndReturnPoint(snap45, m_ptEnd, float(x), float(y));
        moved = m_ptStart;
    } else {
        m_ptEnd = FindNearestAngleAndReturnPoint(snap45, m_ptStart, float(x), float(y));
        moved = m_ptEnd;
    }
    // A drag can carry one end past the other, so the direction has to be worked out again along
    // with the box.
    RegenerateBoundingRect();
    CalculateStraightLineEndProperty();
    // The points already hold the new slope, so no angle is left to report. The point handed back
    // is the snapped one, which may differ from (x, y).
    if (angle != nullptr)
        *angle = 0.0f;
    if (point != nullptr)
        *point = moved;
    return S_OK;
}

HITTEST CoAnnotationStraightLine::HitTestBody(PointF point, float, unsigned long long)
{
    // Thin strokes are widened to 15 for the test, so that a line of width 1 can still be clicked.
    const int width = std::max(m_iStrokeWidth, 15);
    if (COrvelGeometry::PointOnLine(point, m_ptStart, m_ptEnd, width))
        return HITTEST(HITTEST_BODY);
    return HITTEST(HITTEST_NOTHING);
}

float CoAnnotationStraightLine::PenInflation() const
{
    // A stroke of 6 reaches 3 units, or 12 with a cap object.
    float m = float(m_iStrokeWidth) * 0.5f;
    if (m_spStartCap || m_spEndCap)
        m *= 4.0f;
    return m;
}

void CoAnnotationStraightLine::AdjustBoundingRectToSelectionRect(RectF& rect, float)
{
    // The margin here must match the one in AdjustSelectionRectToBoundingRect, since each undoes
    // the other. A change of stroke, caps or selection margin between the two calls would leave
    // the box with a different size.
    const float m = PenInflation() + m_fSelectionMargin;
    rect = RectF(rect.X - m, rect.Y - m, rect.Width + 2.0f * m, rect.Height + 2.0f * m);
}

void CoAnnotationStraightLine::AdjustSelectionRectToBoundingRect(RectF& rect, float)
{
    const float m = PenInflation() + m_fSelectionMargin;
    rect = RectF(rect.X + m, rect.Y + m, rect.Width - 2.0f * m, rect.Height - 2.0f * m);
}

CRect CoAnnotationStraightLine::get_RedrawRect(bool withHandles, float zoom)
{
    const bool pointedEnd = m_eStartCap == SDLineCapSquareAnchor || m_eStartCap == SDLineCapDiamondAnchor ||
                            m_eStartCap == SDLineCapArrowAnchor || m_eEndCap == SDLineCapSquareAnchor ||
                            m_eEndCap == SDLineCapDiamondAnchor || m_eEndCap == SDLineCapArrowAnchor;
    // Without large line ends or icons nothing reaches further than the base class allows for.
    if (!pointedEnd && !HasCornerLinkIcon() && !HasCornerSoundIcon())
        return CAnnotationLinebased::get_RedrawRect(withHandles, zoom);

    // Allows 18 units for each string and at least the stroke width: a link with a stroke of 4
    // gives 18, link and sound give 36, and an arrow alone with a stroke of 10 gives 10.
    float m = (m_strLink.IsEmpty() ? 0.0f : 18.0f) + (m_strSoundToken.IsEmpty() ? 0.0f : 18.0f);
    m = std::max(m, float(m_iStrokeWidth));
    const RectF box = m_boundingRect;
    // The base class measures from the member box, so the box is enlarged for that one call. It
    // must be put back before returning, or it would grow with each repaint.
    SetBoundingRectUntold(RectF(box.X - m, box.Y - m, box.Width + 2.0f * m, box.Height + 2.0f * m));
    CRect result = CAnnotationLinebased::get_RedrawRect(withHandles, zoom);
    SetBoundingRectUntold(box);
    return result;
}

// ---------------------------------------------------------------------------
// Properties

HRESULT CoAnnotationStraightLine::GetProperty(CAnnProp* property)
{
    if (property == nullptr)
        return E_POINTER;
    switch (property->m_propertyID) {
    case PROPID_PENINFLATION: {
        // The cast checks that the caller's record has the type that belongs to the code; a
        // mismatch is refused without writing to it.
        CFloatProp* record = dynamic_cast<CFloatProp*>(property);
        if (record == nullptr)
            return E_INVALIDARG;
        record->m_value = PenInflation();
        return S_OK;
    }
    case PROPID_LINEENDPROPERTY: {
        CLongProp* record = dynamic_cast<CLongProp*>(property);
        if (record == nullptr)
            return E_INVALIDARG;
        record->m_value = m_iEndProperty;
        return S_OK;
    }
    case PROPID_MARKSTART: {
        CBoolProp* record = dynamic_cast<CBoolProp*>(property);
        if (record == nullptr)
            return E_INVALIDARG;
        record->m_value = m_bMarkStart;
        return S_OK;
    }
    default:
        return CAnnotationLinebased::GetProperty(property);
    }
}

HRESULT CoAnnotationStraightLine::StoreProperty(const CAnnProp& property)
{
    switch (property.m_propertyID) {
    // This value is computed from stroke and caps, so it can be read but not stored.
    case PROPID_PENINFLATION:
        return E_NOTIMPL;
    case PROPID_LINEENDPROPERTY: {
        const CLongProp* record = dynamic_cast<const CLongProp*>(&property);
        if (record == nullptr)
            return E_INVALIDARG;
        m_iEndProperty = record->m_value;
        if (m_iEndProperty < 1 || m_iEndProperty > 4)
            return E_NOTIMPL;
        // The box stays and the points move to the corners that the new direction names.
        LayPointsIntoBox();
        return S_OK;
    }
    case PROPID_FLIPHORIZONTAL:
    case PROPID_FLIPVERTICAL: {
        const CBoolProp* record = dynamic_cast<const CBoolProp*>(&property);
        if (record == nullptr)
            return E_INVALIDARG;
        // Direction codes after a mirroring, indexed by the old code; slot 0 is a filler because
        // codes start at 1. Left-right swaps 1 with 2 and 3 with 4, top-bottom swaps 1 with 3 and
        // 2 with 4.
        static const int swapLeftRight[5] = {0, 2, 1, 4, 3};
        static const int swapTopBottom[5] = {0, 3, 4, 1, 2};
        const bool horizontal = property.m_propertyID == PROPID_FLIPHORIZONTAL;
        if (horizontal) {
            // Exchanging one coordinate mirrors the line inside its own box, so the box needs no
            // update. A line from (0, 0) to (10, 5) becomes (10, 0) to (0, 5), and its direction
            // goes from 1 to 2.
            std::swap(m_ptStart.X, m_ptEnd.X);
            m_bFlipHorizontal = record->m_value;
        } else {
            std::swap(m_ptStart.Y, m_ptEnd.Y);
            m_bFlipVertical = record->m_value;
        }
        if (m_iEndProperty >= 1 && m_iEndProperty <= 4)
            m_iEndProperty = horizontal ? swapLeftRight[m_iEndProperty] : swapTopBottom[m_iEndProperty];
        return S_OK;
    }
    case PROPID_MARKSTART: {
        const CBoolProp* record = dynamic_cast<const CBoolProp*>(&property);
        if (record == nullptr)
            return E_INVALIDARG;
        m_bMarkStart = record->m_value;
        return S_OK;
    }
    default:
        return CAnnotationLinebased::StoreProperty(property);
    }
}

// ---------------------------------------------------------------------------
// Drawing

HRESULT CoAnnotationStraightLine::DrawAnnotation(const SDGraphicsContextPtr& gc, RectF redraw, bool minWidth,
                                                 float)
{
    if (!gc)
        return E_INVALIDARG;
    float width = float(m_iStrokeWidth);
    // With minWidth the stroke is at least 15 wide and the line is drawn without the test against
    // the redraw area.
    if (minWidth) {
        width = std::max(width, 15.0f);
    } else {
        CRect area(int(redraw.X), int(redraw.Y), int(redraw.X + redraw.Width), int(redraw.Y + redraw.Height));
        // A line outside the area to repaint is skipped, and that counts as success.
        if (HitTestAnnotationAgainstRedrawRect(area).IsNothing())
            return S_OK;
    }
    SDPen pen(ArgbFromColorRef(m_lineColor, m_alpha), width);
    ApplyLineEndsAndDash(pen);
    // The points are drawn as stored; a rotation is already contained in them.
    gc->DrawLine(&pen, m_ptStart, m_ptEnd);

    if (m_bMarkStart) {
        SDSolidBrush red(Color(0xFFFF0000));
        gc->FillEllipse(&red, RectF(m_ptStart.X - 4.0f, m_ptStart.Y - 4.0f, 8.0f, 8.0f));
    }
    return S_OK;
}

HRESULT CoAnnotationStraightLine::DrawAnnotationSelectionStuff(const SDGraphicsContextPtr& gc, float zoom,
                                                               unsigned long long mask, bool, Color)
{
    if (!gc)
        return E_INVALIDARG;
    if (mask & kDrawHandles) {
        // The handle keeps its size on the screen at any zoom, and 14 matches the smaller hit
        // square in HitTestResizeHandles.
        const float diameter = 14.0f / zoom;
        SDSolidBrush white(Color(0xFFFFFFFF));
        SDPen black(Color(0xFF000000), 1.0f / zoom);
        for (const PointF& end : {m_ptStart, m_ptEnd}) {
            RectF handle(end.X - diameter / 2.0f, end.Y - diameter / 2.0f, diameter, diameter);
            gc->FillEllipse(&white, handle);
            gc->DrawEllipse(&black, handle);
        }
    }
    if ((mask & kDrawContextButton) && IsBigEnoughForRecognition(zoom))
        DrawButton(gc, zoom, GetContextButtonLocation(zoom), false);
    return S_OK;
}

HRESULT CoAnnotationStraightLine::DrawAnnotationHighlight(const SDGraphicsContextPtr& gc, float)
{
    if (!gc)
        return E_INVALIDARG;
    // Three translucent blue strokes, the widest and faintest first, add up to a glow that is
    // strongest at the line. For a stroke of 2 they are 9, 5 and 3 wide. Dashes are not applied,
    // so the glow is continuous.
    const struct {
        uint32_t colour;
        float extra;
    } passes[3] = {{0x1E0000FF, 7.0f}, {0x320000FF, 3.0f}, {0x460000FF, 1.0f}};
    for (const auto& pass : passes) {
        SDPen pen(Color(pass.colour), float(m_iStrokeWidth) + pass.extra);
        ApplyLineEnds(pen);
        gc->DrawLine(&pen, m_ptStart, m_ptEnd);
    }
    return S_OK;
}

// ---------------------------------------------------------------------------
// XML

HRESULT CoAnnotationStraightLine::SaveToXML(XSAVE mode, IORVELXMLWriter* writer, long page)
{
    if (writer == nullptr)
        return E_INVALIDARG;
    // The older form is written by its own routine, and none of the elements below are added to
    // it.
    if (NeedsLegacySave(mode))
        return SaveLegacyAnnotation(writer);
    WriteStartLinkTagIfNeeded(mode, writer, page);
    writer->startElement("line");
    writer->WriteFloatAttribute("x1", m_ptStart.X);
    writer->WriteFloatAttribute("y1", m_ptStart.Y);
    writer->WriteFloatAttribute("x2", m_ptEnd.X);
    writer->WriteFloatAttribute("y2", m_ptEnd.Y);
    // Round caps would stick out of each dash and narrow the gaps, so dashed lines get flat ones.
    writer->WriteTextAttribute("stroke-linecap", m_eDashStyle != SDDashStyleSolid ? "butt" : "round");
    AddAttributes(mode, writer);
    writer->endElement("line");
    HRESULT hr = WriteMarkersIfNeeded(mode, writer);
    if (FAILED(hr))
        return hr;
    WriteEndLinkTagIfNeeded(mode, writer, page);
    return S_OK;
}

HRESULT CoAnnotationStraightLine::LoadFromXML(TiXmlElement* element)
{
    // Each entry points at a member, so the reader stores the coordinates straight into the two
    // points.
    const struct {
        const char* name;
        float* value;
        const wchar_t* description;
    } coordinates[4] = {{"x1", &m_ptStart.X, XMLDescriptionPtStartX},
                        {"y1", &m_ptStart.Y, XMLDescriptionPtStartY},
                        {"x2", &m_ptEnd.X, XMLDescriptionPtEndX},
                        {"y2", &m_ptEnd.Y, XMLDescriptionPtEndY}};
    for (const auto& coordinate : coordinates) {
        HRESULT hr = CXMLElementReader::GetFloatAttributeFromNode(element, coordinate.name, coordinate.value,
                                                                  coordinate.description);
        // The first coordinate that fails ends the load with its code; the ones read before it are
        // already stored.
        if (FAILED(hr))
            return hr;
    }
    // Box and direction are not in the attributes read above, so they are derived before the base
    // class reads the rest.
    RegenerateBoundingRect();
    CalculateStraightLineEndProperty();
    CAnnotationLinebased::LoadFromXML(element);
    return S_OK;
}
