// Hit tests of CAnnotationBase: what lies under a page point (handles,
// buttons, corner icons, the body), marquee tests and handle drags. Points
// are tested in the object's own unrotated frame.
#include "AnnotationBase.h"

#include <algorithm>
#include <cmath>

#include "AnnotationDrawingHelper.h"
#include "IAnnotationConnection.h"
#include "OrvelGeometry.h"
#include "annotationhelper.h"

namespace {

const unsigned long long kHitConfirmCancel = 0xC0000;
const unsigned long long kHitConstrainable = 0x600000;
const unsigned long long kHitRegions = 0x18000000;
const unsigned long long kHitOwnRegion = 0x20000000;
// Any of these bits leads to the body test, but HitTestBody still answers nothing unless
// HITTEST_BODY itself is in the mask.
const unsigned long long kHitBodyGroup = 0x6782;
// High word.
const DWORD kHighConnectionHandle = 0x2;
const DWORD kHighDisguise = 0x10;

// Overlaps no wider than this count as none, so rounding along a shared edge does not make a hit.
const float kEpsilon = 1.1920929e-7f;

HITTEST Nothing()
{
    return HITTEST(HITTEST_NOTHING);
}

// The upper 32 bits of a mask are compared with the high half of a HITTEST: 0x200000000 gives 2,
// the connection handle's bit.
DWORD HighOf(unsigned long long mask)
{
    return DWORD(mask >> 32);
}

// Left and top edges in, right and bottom edges out.
bool InRect(PointF p, float left, float top, float width, float height)
{
    // With the far edges out, two icons side by side cannot both claim a point on their common
    // edge, and a rectangle with a zero or negative side contains nothing.
    return p.X >= left && p.X < left + width && p.Y >= top && p.Y < top + height;
}

bool InRect(PointF p, const RectF& r)
{
    return InRect(p, r.X, r.Y, r.Width, r.Height);
}

bool StrictlyInRect(PointF p, const RectF& r)
{
    return p.X > r.X && p.X < r.X + r.Width && p.Y > r.Y && p.Y < r.Y + r.Height;
}

// The marker is assigned as a constant and not computed, so an exact comparison works.
bool IsNoPlace(PointF p)
{
    return p.X == ANNOTATION_NO_PLACE && p.Y == ANNOTATION_NO_PLACE;
}

// A square button of side 16/zoom, doubled about its centre when the
// object is big enough for the click funnel.
bool InButton(PointF p, PointF centre, float zoom, bool funnel)
{
    float side = 16.0f / zoom;
    if (funnel)
        side *= 2.0f;
    return InRect(p, centre.X - side / 2.0f, centre.Y - side / 2.0f, side, side);
}

RectF Intersection(const RectF& a, const RectF& b)
{
    // Rectangles that do not meet give a negative side, not an empty rectangle: 0 to 10 against 20
    // to 30 gives left 20, right 10 and width -10. Callers check the sides before they use the
    // area.
    float left = std::max(a.X, b.X);
    float top = std::max(a.Y, b.Y);
    float right = std::min(a.X + a.Width, b.X + b.Width);
    float bottom = std::min(a.Y + a.Height, b.Y + b.Height);
    return RectF(left, top, right - left, bottom - top);
}

// The 18-pixel square in the bottom-left corner of the selection rectangle.
RectF CornerSquare(const RectF& selection, float zoom)
{
    float side = 18.0f / zoom;
    return RectF(selection.X, selection.Y + selection.Height - side, side, side);
}

RectF ToRectF(const tagRECT& r)
{
    return RectF(float(r.left), float(r.top), float(r.right - r.left), float(r.bottom - r.top));
}

} // namespace

// ---------------------------------------------------------------------------
// Marquee tests

HITTEST CAnnotationBase::CAnnotationHitTester::DoHitTest(const RectF& object, const RectF& marquee)
{
    // The sides are checked before any area is taken, because two negative sides multiply to a
    // positive area and a marquee lying diagonally off the object would count as a hit.
    RectF inside = Intersection(object, marquee);
    if (inside.Width <= kEpsilon || inside.Height <= kEpsilon)
        return HitTestCheckForZeroDimension(inside, object, marquee);
    return HitTestCheckForPartialSelection(inside, object.Width * object.Height);
}

// Handles straight lines, which have no area to compare. An object with exactly one zero side is
// widened to a band two units thick: a horizontal line of length 100 gets area 200, and a marquee
// over 60 of it covers 120, more than half, so the body is hit. With both sides zero, or neither,
// nothing is hit.
HITTEST CAnnotationBase::CAnnotationHitTester::HitTestCheckForZeroDimension(const RectF&, const RectF& object,
                                                                           const RectF& marquee)
{
    bool noWidth = object.Width == 0.0f;
    bool noHeight = object.Height == 0.0f;
    if (noWidth == noHeight)
        return Nothing();
    RectF band = noHeight ? RectF(object.X, object.Y - 1.0f, object.Width, 2.0f)
                          : RectF(object.X - 1.0f, object.Y, 2.0f, object.Height);
    RectF inside = Intersection(band, marquee);
    if (inside.Width <= kEpsilon || inside.Height <= kEpsilon)
        return Nothing();
    return HitTestCheckForPartialSelection(inside, band.Width * band.Height);
}

HITTEST CAnnotationBase::CAnnotationHitTester::HitTestCheckForPartialSelection(const RectF& intersection,
                                                                              float objectArea)
{
    // More than half the object must be covered for a body hit; exactly half is still partial.
    float area = intersection.Width * intersection.Height;
    if (area > objectArea / 2.0f)
        return HITTEST(HITTEST_BODY);
    if (area > 0.0f)
        return HITTEST(HITTEST_PARTIAL);
    return Nothing();
}

HITTEST CAnnotationBase::HitTestAnnotationAgainstBoundingRect(const tagRECT& rect)
{
    if (!m_bVisible)
        return Nothing();
    // Compares the rectangle as it lies before rotation. HitTestAnnotationAgainstRedrawRect works
    // with the turned bounds and their margins instead.
    return CAnnotationHitTester::DoHitTest(m_boundingRect, ToRectF(rect));
}

HITTEST CAnnotationBase::HitTestAnnotationAgainstRedrawRect(const tagRECT& rect)
{
    if (!m_bVisible)
        return Nothing();
    CRect redraw = get_RedrawRect(false, 1.0f);
    return CAnnotationHitTester::DoHitTest(ToRectF(redraw), ToRectF(rect));
}

HITTEST CAnnotationBase::HitTestAnnotationAgainstSnapRect(const tagRECT&)
{
    return Nothing();
}

// ---------------------------------------------------------------------------
// Handle and button geometry

void CAnnotationBase::MakeResizeHandles(float zoom, PointF& resizePoint, RectF& selection, PointF& rotationPoint)
{
    // All results are in the object's own upright frame. A caller either brings its page point
    // into that frame first, as HitTestResizeHandles does, or turns the handle out to the page, as
    // PositionHandle does.
    RectF bounds = m_boundingRect;
    AdjustBoundingRectToSelectionRect(bounds, zoom);
    CAnnotationDrawingHelper::MakeResizeHandles(bounds, zoom, resizePoint, selection, rotationPoint);
}

void CAnnotationBase::AdjustSelectionRectToResizeHandleRect(RectF& rect, float zoom)
{
    CAnnotationDrawingHelper::AdjustSelectionRectToResizeHandleRect(rect, zoom);
}

void CAnnotationBase::AdjustResizeHandleRectToSelectionRect(RectF& rect, float zoom)
{
    CAnnotationDrawingHelper::AdjustResizeHandleRectToSelectionRect(rect, zoom);
}

PointF CAnnotationBase::GetMoveButtonLocation(float zoom)
{
    // The top-left corner is turned onto the page, pushed inside the page and brought back into
    // the object's frame. If it is then more than 5 / zoom outside the selection rectangle, the
    // object lies too far off the page and the no-place marker is returned, which callers must
    // test for.
    RectF selection = m_boundingRect;
    AdjustBoundingRectToSelectionRect(selection, zoom);
    CFloatBox box = Transform2dRectangle(selection);
    PointF corner(box.x0, box.y0);
    FitToPage(corner, 10.0f / zoom);
    UntransformAroundPoint(corner, GetCenter());
    float reach = 5.0f / zoom;
    if (corner.X >= selection.X - reach && corner.X <= selection.X + selection.Width + reach &&
        corner.Y >= selection.Y - reach && corner.Y <= selection.Y + selection.Height + reach)
        return corner;
    return PointF(ANNOTATION_NO_PLACE, ANNOTATION_NO_PLACE);
}

PointF CAnnotationBase::GetContextButtonLocation(float zoom)
{
    // Works like GetMoveButtonLocation, but from the top-right corner and with a margin of 8 /
    // zoom. The result is in the object's frame, ready to compare with an untransformed point.
    RectF selection = m_boundingRect;
    AdjustBoundingRectToSelectionRect(selection, zoom);
    CFloatBox box = Transform2dRectangle(selection);
    PointF corner(box.x1, box.y1);
    FitToPage(corner, 8.0f / zoom);
    UntransformAroundPoint(corner, GetCenterPoint());
    float reach = 5.0f / zoom;
    if (corner.X >= selection.X - reach && corner.X <= selection.X + selection.Width + reach &&
        corner.Y >= selection.Y - reach && corner.Y <= selection.Y + selection.Height + reach)
        return corner;
    return PointF(ANNOTATION_NO_PLACE, ANNOTATION_NO_PLACE);
}

RectF CAnnotationBase::GetLinkLocation(float zoom)
{
    RectF selection = m_boundingRect;
    AdjustBoundingRectToSelectionRect(selection, zoom);
    return CornerSquare(selection, zoom);
}

RectF CAnnotationBase::GetSoundLocation(float zoom)
{
    // A link with launch value 0 has its own icon in the corner, so this one moves a place to the
    // right. The condition must agree with GetDisguiseIconLocation, or the icons would overlap.
    RectF icon = GetLinkLocation(zoom);
    if (!m_strLink.IsEmpty() && m_linkLaunch == 0)
        icon.X += icon.Width;
    return icon;
}

RectF CAnnotationBase::GetDisguiseIconLocation(float zoom)
{
    // Third in the row: each icon before it adds one width. At zoom 1 with a selection starting at
    // X 100, a link and a sound icon put this one at 136.
    RectF icon = GetLinkLocation(zoom);
    if (!m_strLink.IsEmpty() && m_linkLaunch == 0)
        icon.X += icon.Width;
    if (!m_strSoundToken.IsEmpty() && m_soundLaunch == 0)
        icon.X += icon.Width;
    return icon;
}

// Returns the connected flag it was given, not success. For an unconnected object with selection
// (100, 100, 200, 112), height is 100 and top 106, so the handle is at X 56 and Y 80 + 106 - 14 =
// 172. These offsets are not divided by zoom.
bool CAnnotationBase::MakeConnectionHandleRect(float zoom, RectF& rect, bool connected)
{
    PointF resizePoint, rotationPoint;
    RectF selection;
    MakeResizeHandles(zoom, resizePoint, selection, rotationPoint);
    // The handle sits in fixed page units beside the left edge, four fifths
    // of the way down.
    float top = connected ? selection.Y - 5.0f : selection.Y + 6.0f;
    float height = connected ? selection.Height + 10.0f : selection.Height - 12.0f;
    float left = connected ? selection.X - 5.0f - 50.0f : selection.X + 6.0f - 50.0f;
    rect = RectF(left, height * 80.0f / 100.0f + top - 14.0f, 28.0f, 28.0f);
    return connected;
}

// ---------------------------------------------------------------------------
// Point tests

HITTEST CAnnotationBase::HitTestAnnotationAgainstPoint(PointF point, float zoom, unsigned long long mask,
                                                       CAtlString& text)
{
    if (!m_bVisible)
        return Nothing();
    // -1 stands for no particular zoom and is taken as 1. The negated test below turns away zero,
    // negative values and NaN alike, since the sizes further down are divided by zoom.
    if (zoom == -1.0f)
        zoom = 1.0f;
    if (!(zoom > 0.0f))
        return Nothing();

    // The tests run in order of priority and the first hit wins, so a handle takes the point
    // before an icon, and an icon before the body. Handles and vertices are tried before the
    // redraw rectangle can rule the point out.
    HITTEST hit = HitTestResizeHandles(point, zoom, mask);
    if (!hit.IsNothing())
        return hit;
    if (mask & HITTEST_VERTEX) {
        hit = HitTestAnnotationAgainstVertex(point);
        if (hit.Bits() == HITTEST_VERTEX)
            return hit;
    }

    CRect redraw = get_RedrawRect(true, zoom);
    tagPOINT pixel = {int(point.X), int(point.Y)};
    if (!redraw.PtInRect(pixel))
        return Nothing();

    // The region test gets the page point here, before the rotation is undone. With shape hit type
    // 1 its answer is final, even when it is nothing; otherwise it is dropped and the tests below
    // decide.
    if (GetAnnotationType() == ANNOTATION_SHAPE) {
        hit = HitTestRegion(point, zoom, mask);
        if (GetShapeHitType() == 1)
            return hit;
    }

    // From here on the rotation is undone but the flips are not. Icons and buttons are tested with
    // this point; only the body test mirrors it as well.
    PointF local = point;
    UntransformAroundPoint(local, GetCenterPoint());

    if (HighOf(mask) & kHighDisguise) {
        hit = HitTestDisguiseButton(mask, local, zoom);
        if (!hit.IsNothing())
            return hit;
    }
    if (mask & HITTEST_LINK) {
        hit = HitTestShortcutButton(mask, local, zoom, text);
        if (!hit.IsNothing())
            return hit;
    }
    if (mask & HITTEST_SOUND) {
        hit = HitTestSoundButton(mask, local, zoom, text);
        if (!hit.IsNothing())
            return hit;
    }
    if (mask & HITTEST_LEARNING_OBJECT) {
        hit = HitTestLearningObjectButton(mask, local, zoom, text);
        if (!hit.IsNothing())
            return hit;
    }
    if (mask & HITTEST_INFORMATION) {
        hit = HitTestInformationButton(mask, local, zoom);
        if (!hit.IsNothing())
            return hit;
    }
    // The move button has no mask bit of its own. It is asked for together with the context button
    // and comes first, so it wins where the two overlap.
    if (mask & HITTEST_CONTEXT_BUTTON) {
        hit = HitTestMoveButton(local, zoom);
        if (!hit.IsNothing())
            return hit;
        hit = HitTestContextButton(local, zoom);
        if (!hit.IsNothing())
            return hit;
    }
    if (mask & (kHitOwnRegion | kHitRegions)) {
        hit = HitTestRegion(local, zoom, mask);
        // Only an answer carrying one of the region bits ends the search; any other falls through
        // to the later tests.
        if (hit.low & (kHitOwnRegion | kHitRegions))
            return hit;
    }
    if (HighOf(mask) & kHighConnectionHandle) {
        hit = HitTestConnectionHandle(local, zoom, mask);
        if (hit.high & kHighConnectionHandle)
            return hit;
    }
    if (mask & kHitConstrainable) {
        hit = HitTestContrainableArea(local, zoom, mask);
        if (!hit.IsNothing())
            return hit;
    }
    ANNOTATION_TYPE type = GetAnnotationType();
    if (type == ANNOTATION_URL || type == ANNOTATION_WIDGET) {
        hit = HitTestRegion(local, zoom, mask);
        // A body answer is accepted here even if the mask did not ask for it; any other has to
        // match a requested bit in the low or high half.
        if (!hit.IsNothing() && ((hit.low & (DWORD(mask) | DWORD(HITTEST_BODY))) || (hit.high & HighOf(mask))))
            return hit;
    }
    if ((mask & kHitBodyGroup) || (HighOf(mask) & kHighDisguise)) {
        // Mirrored on a copy, because the confirm and cancel test below still needs the unmirrored
        // point.
        PointF mirrored = local;
        MirrorPointIfNeeded(mirrored);
        hit = HitTestBody(mirrored, zoom, mask);
        if (!hit.IsNothing()) {
            // An object that launches as a whole turns a body hit into a link or sound hit and
            // fills text with the target. The link is checked first, so it wins when both launch
            // values are 1.
            if (m_linkLaunch == 1) {
                text = m_strLink;
                return HITTEST(HITTEST_LINK);
            }
            if (m_soundLaunch != 1)
                return hit;
            text = GetPathToSoundFile().GetFilePathString();
            return HITTEST(HITTEST_SOUND);
        }
    }
    if (mask & kHitConfirmCancel)
        return HitTestCancelOrConfirmButtons(mask, local, zoom);
    return Nothing();
}

HITTEST CAnnotationBase::HitTestResizeHandles(PointF point, float zoom, unsigned long long mask)
{
    if (!m_bVisible)
        return Nothing();
    PointF local = point;
    UntransformAroundPoint(local, GetCenterPoint());
    // Gives up early only if neither handle can be used. With resizing off but rotation not
    // locked, the rotation handle is still tested.
    if (!AllowResize() && (m_lockFlags & ANNOTATION_LOCK_ROTATE))
        return Nothing();

    PointF resizePoint, rotationPoint;
    RectF selection;
    MakeResizeHandles(zoom, resizePoint, selection, rotationPoint);

    // The square is built around the pointer, and the handle is tested as a point inside it, which
    // comes to the same as a square around the handle.
    float side = 14.0f / zoom;
    float left = local.X - 7.0f / zoom;
    float top = local.Y - 7.0f / zoom;
    if (AllowResize()) {
        if (IsBigEnoughForClickFunnel(zoom)) {
            // The corner moves by half the old side before the side doubles, which keeps the
            // square centred: at zoom 1 it goes from 7 to 14 units either way.
            left -= side / 2.0f;
            top -= side / 2.0f;
            side *= 2.0f;
        }
        if (InRect(resizePoint, left, top, side, side) && (mask & HITTEST_RESIZE))
            return HITTEST(HITTEST_RESIZE);
    }
    if (!AllowRotate())
        return Nothing();
    // The square for rotation is one unit larger on each side. It is tested second, so the resize
    // handle wins where both are in reach.
    if (InRect(rotationPoint, left - 1.0f, top - 1.0f, side + 2.0f, side + 2.0f) && (mask & HITTEST_ROTATE)) {
        // Kept for the layers that ask which handle was last taken.
        m_hitHandleType = 1;
        return HITTEST(HITTEST_ROTATE);
    }
    return Nothing();
}

HITTEST CAnnotationBase::HitTestMoveButton(PointF point, float zoom)
{
    // Only tables, graph tables and text have this button. A hit is reported as a body hit, so
    // callers cannot tell it from one on the object itself.
    ANNOTATION_TYPE type = GetAnnotationType();
    if (!m_bVisible || (type != ANNOTATION_TABLE && type != ANNOTATION_GRAPHTABLE && type != ANNOTATION_TEXT))
        return Nothing();
    PointF centre = GetMoveButtonLocation(zoom);
    if (IsNoPlace(centre))
        return Nothing();
    if (InButton(point, centre, zoom, IsBigEnoughForClickFunnel(zoom)))
        return HITTEST(HITTEST_BODY);
    return Nothing();
}

HITTEST CAnnotationBase::HitTestContextButton(PointF point, float zoom)
{
    // An object too small on screen has no context button. The check uses the redraw rectangle,
    // whose margins count towards the size.
    if (!m_bVisible || !IsBigEnoughForRecognition(zoom))
        return Nothing();
    PointF centre = GetContextButtonLocation(zoom);
    if (IsNoPlace(centre))
        return Nothing();
    if (InButton(point, centre, zoom, IsBigEnoughForClickFunnel(zoom)))
        return HITTEST(HITTEST_CONTEXT_BUTTON);
    return Nothing();
}

HITTEST CAnnotationBase::HitTestShortcutButton(unsigned long long, PointF point, float zoom, CAtlString& text)
{
    if (!m_bVisible || m_strLink.IsEmpty())
        return Nothing();
    // A link that launches from the whole object is left to the body test, unless
    // m_bLinkEverywhere makes any point that gets this far a hit. text is written only on a hit.
    if (m_linkLaunch == 1 && !m_bLinkEverywhere)
        return Nothing();
    if (InRect(point, GetLinkLocation(zoom)) || m_bLinkEverywhere) {
        text = m_strLink;
        return HITTEST(HITTEST_LINK);
    }
    return Nothing();
}

HITTEST CAnnotationBase::HitTestSoundButton(unsigned long long, PointF point, float zoom, CAtlString& text)
{
    if (!m_bVisible || m_strSoundToken.IsEmpty())
        return Nothing();
    // A sound played by the whole object shows its icon only while a link
    // has taken the whole object instead.
    if (m_soundLaunch == 1 && (m_strLink.IsEmpty() || m_linkLaunch != 1))
        return Nothing();
    if (!InRect(point, GetSoundLocation(zoom)))
        return Nothing();
    text = GetPathToSoundFile().GetFilePathString();
    return HITTEST(HITTEST_SOUND);
}

HITTEST CAnnotationBase::HitTestDisguiseButton(unsigned long long, PointF point, float zoom)
{
    if (!m_bVisible || m_linkLaunch == 1 || !CanDisguise() || !m_pDisguise)
        return Nothing();
    // The flag belongs to the high word, hence the shift; the cast to 64 bits has to come first,
    // or the bit would be lost.
    if (InRect(point, GetDisguiseIconLocation(zoom)))
        return HITTEST((unsigned long long)kHighDisguise << 32);
    return Nothing();
}

HITTEST CAnnotationBase::HitTestInformationButton(unsigned long long, PointF point, float zoom)
{
    if (!m_bThemeText || !m_bVisible)
        return Nothing();
    RectF selection = m_boundingRect;
    AdjustBoundingRectToSelectionRect(selection, zoom);
    // The same corner square serves the link and the learning object, so where several apply, the
    // order of tests in HitTestAnnotationAgainstPoint decides.
    if (StrictlyInRect(point, CornerSquare(selection, zoom)))
        return HITTEST(HITTEST_INFORMATION);
    return Nothing();
}

HITTEST CAnnotationBase::HitTestLearningObjectButton(unsigned long long, PointF point, float zoom, CAtlString& text)
{
    if (!m_bVisible || m_strLearningObjectID.IsEmpty())
        return Nothing();
    RectF selection = m_boundingRect;
    AdjustBoundingRectToSelectionRect(selection, zoom);
    if (!StrictlyInRect(point, CornerSquare(selection, zoom)))
        return Nothing();
    text = m_strLearningObjectID;
    return HITTEST(HITTEST_LEARNING_OBJECT);
}

// Expects a point already turned back and mirrored by the caller. An object that launches
// something reports that instead of the plain body.
HITTEST CAnnotationBase::HitTestBody(PointF point, float zoom, unsigned long long mask)
{
    if (!m_bVisible || !(mask & HITTEST_BODY))
        return Nothing();
    RectF selection = m_boundingRect;
    AdjustBoundingRectToSelectionRect(selection, zoom);
    if (!InRect(point, selection))
        return Nothing();
    const HITTEST launch = LaunchOfBody();
    return launch.IsNothing() ? HITTEST(HITTEST_BODY) : launch;
}

HITTEST CAnnotationBase::LaunchOfBody() const
{
    // Sound gives way to a link that takes the whole object: with both launch values 1 and a link
    // set, this falls through to the link. Without a link, or with one shown as an icon, the sound
    // is launched.
    if (m_soundLaunch == 1 && (m_strLink.IsEmpty() || m_linkLaunch == 0))
        return HITTEST(HITTEST_SOUND);
    if (m_linkLaunch == 1)
        return HITTEST(HITTEST_LINK);
    if (m_bThemeText)
        return HITTEST(HITTEST_INFORMATION);
    return Nothing();
}

HITTEST CAnnotationBase::HitTestConnectionHandle(PointF point, float zoom, unsigned long long)
{
    if (!m_bVisible)
        return Nothing();
    // Only objects that offer the end point interface have this handle. QueryInterface hands over
    // a reference, which the smart pointer releases on return.
    CComPtr<IAnnotationConnectionEndPoint> endPoint;
    if (FAILED(QueryInterface(UUID_IAnnotationConnectionEndPoint, reinterpret_cast<void**>(&endPoint.p))) ||
        !endPoint)
        return Nothing();
    RectF handle;
    // The handle lies in a different place once connected, so the current state has to be passed
    // in.
    MakeConnectionHandleRect(zoom, handle, endPoint->IsConnected());
    if (InRect(point, handle))
        return HITTEST((unsigned long long)kHighConnectionHandle << 32);
    return Nothing();
}

HITTEST CAnnotationBase::HitTestCancelOrConfirmButtons(unsigned long long, PointF, float)
{
    return Nothing();
}

HITTEST CAnnotationBase::HitTestContrainableArea(PointF, float, unsigned long long)
{
    return Nothing();
}

HITTEST CAnnotationBase::HitTestRegion(PointF, float, unsigned long long)
{
    return Nothing();
}

// ---------------------------------------------------------------------------
// Handle drags

HRESULT CAnnotationBase::PositionHandle(HITTEST hit, float zoom, int x, int y, bool proportional, float* distance,
                                        PointF* corner)
{
    if (hit.Bits() == HITTEST_ROTATE) {
        PointF resizePoint, handle;
        RectF selection;
        MakeResizeHandles(zoom, resizePoint, selection, handle);
        // The handle comes in the object's frame while the pointer is on the page, so it is turned
        // out before the angles are compared.
        COrvelGeometry::RotatePointAroundPoint(handle, GetCenter(), m_fRotation);
        PointF centre = GetCenterPoint();
        const float pi = 3.1415927f;
        // The change is the pointer's angle minus the handle's, in degrees. With the handle
        // straight above the centre (-90) and the pointer straight to its right (0), the object
        // turns by 90.
        float change = (std::atan2(float(y) - centre.Y, float(x) - centre.X) -
                        std::atan2(handle.Y - centre.Y, handle.X - centre.X)) /
                       pi * 180.0f;
        CAnnotationManipulator::RotateAnnotationAroundPoint(this, centre, change, true);
        return S_OK;
    }
    if (hit.Bits() == HITTEST_RESIZE) {
        PointF point{float(x), float(y)};
        UntransformAroundPoint(point, GetCenter());
        RectF rect = PositionMoveHandle(zoom, point, proportional, distance);
        SizeF minimum = GetMinimumSize();
        // A result below the minimum leaves the object as it was and still returns S_OK; corner is
        // not written then.
        if (minimum.Width > rect.Width || minimum.Height > rect.Height)
            return S_OK;
        put_RawPosition(rect.X, rect.Y, rect.X + rect.Width, rect.Y + rect.Height, true);
        if (corner != nullptr)
            *corner = PointF(m_boundingRect.X + m_boundingRect.Width, m_boundingRect.Y + m_boundingRect.Height);
        return S_OK;
    }
    return E_INVALIDARG;
}

RectF CAnnotationBase::PositionMoveHandle(float zoom, PointF point, bool proportional, float* distance)
{
    // Cleared first, so a free resize reports 0. Only the proportional one measures a distance.
    if (distance != nullptr)
        *distance = 0.0f;
    // Works on a copy and returns it; PositionHandle does the storing. The point must already be
    // in the object's own frame.
    RectF rect = m_boundingRect;
    bool small = rect.Width <= 1.0f || rect.Height <= 1.0f;
    // A group's handle sits on its own bounds.
    bool group = GetAnnotationType() == ANNOTATION_COLLECTION;
    if (!group) {
        // The pointer holds the handle, not the edge of the object, so the rectangle is widened to
        // the handle's first. After the resize, the same steps are undone in reverse order.
        AdjustBoundingRectToSelectionRect(rect, zoom);
        AdjustSelectionRectToResizeHandleRect(rect, zoom);
    }
    if (proportional) {
        // For an object no more than one unit wide or high, small keeps the proportional resize
        // from pulling either edge inwards.
        float travelled = CalculateProportionalResize(rect, point, small);
        if (distance != nullptr)
            *distance = travelled;
    } else {
        rect.Width = point.X - rect.X;
        rect.Height = point.Y - rect.Y;
    }
    if (!group) {
        AdjustResizeHandleRectToSelectionRect(rect, zoom);
        AdjustSelectionRectToBoundingRect(rect, zoom);
        AdjustBoundingRectHeight(rect);
    }
    if (proportional) {
        // A collapsed proportional result returns the unchanged rectangle, since raising one side
        // to the minimum would break the ratio. The free resize below can repair each side by
        // itself.
        if (rect.Width <= 0.0f || rect.Height <= 0.0f)
            return m_boundingRect;
    } else {
        SizeF minimum = GetMinimumSize();
        if (rect.Width <= 0.0f)
            rect.Width = minimum.Width;
        if (rect.Height <= 0.0f)
            rect.Height = minimum.Height;
    }
    // Comes before the corner correction, which depends on the final width and height.
    ValidateBoundingRect(rect);

    // Keep the rotated top-left corner where it is on the page.
    PointF corner(rect.X, rect.Y);
    PointF a = corner;
    TransformAroundPoint(a, GetCenter());
    PointF b = corner;
    TransformAroundPoint(b, PointF(rect.X + 0.5f * rect.Width, rect.Y + 0.5f * rect.Height));
    // The shift is the gap between the corner turned about the old centre and about the new one.
    // Without rotation both are equal and nothing moves.
    rect.X += a.X - b.X;
    rect.Y += a.Y - b.Y;
    return rect;
}

void CAnnotationBase::moveResizeHandleByDistance(PointF& out, PointF distance, float zoom)
{
    PointF resizePoint, rotationPoint;
    RectF selection;
    MakeResizeHandles(zoom, resizePoint, selection, rotationPoint);
    // The distance is added in the object's frame and the sum then turned, so on a turned object
    // it runs along the object's own sides. The result is a page point.
    out = PointF(resizePoint.X + distance.X, resizePoint.Y + distance.Y);
    TransformAroundPoint(out, GetCenter());
}

void CAnnotationBase::moveResizeHandleByDistanceWhenNeeded(PointF& out, PointF distance, PointF target, float zoom)
{
    PointF handle, rotationPoint;
    RectF selection;
    MakeResizeHandles(zoom, handle, selection, rotationPoint);
    // Here the handle is turned onto the page before the distance is added, so distance and target
    // are both in page directions, unlike in moveResizeHandleByDistance.
    TransformAroundPoint(handle, GetCenter());
    // Step by the distance until the handle would pass the target.
    if ((target.X - handle.X) / distance.X < 0.0f || (target.Y - handle.Y) / distance.Y < 0.0f)
        out = PointF(handle.X + distance.X, handle.Y + distance.Y);
    else
        out = target;
}
