// Erasing parts of freehand strokes: the round, four-cornered and region
// erasers, and the pieces left when a gesture ends.
#include "AnnotationInkBased.h"

#include <algorithm>
#include <cfloat>
#include <cmath>

#include "OrvelGeometry.h"
#include "SDRegion.h"

namespace {

// A box by its edges, so overlap and containment tests compare sides directly instead of adding
// widths each time.
struct Box {
    float left, top, right, bottom;
};

Box BoxOf(const RectF& rect)
{
    return Box{rect.X, rect.Y, rect.X + rect.Width, rect.Y + rect.Height};
}

// The overlap of two boxes is wider and higher than the float epsilon.
bool Overlaps(const Box& a, const Box& b)
{
    // The overlap runs from the larger left edge to the smaller right edge and turns negative when
    // the boxes are apart. Boxes that merely touch give 0 and do not count.
    const float width = std::min(a.right, b.right) - std::max(a.left, b.left);
    const float height = std::min(a.bottom, b.bottom) - std::max(a.top, b.top);
    return width > FLT_EPSILON && height > FLT_EPSILON;
}

// The segment's box, grown by half a unit on every side.
Box SegmentBox(PointF a, PointF b)
{
    // Without the half unit a level or upright segment would have a box of zero height or width,
    // which Overlaps rejects.
    return Box{std::min(a.X, b.X) - 0.5f, std::min(a.Y, b.Y) - 0.5f, std::max(a.X, b.X) + 0.5f,
               std::max(a.Y, b.Y) + 0.5f};
}

float SquaredDistance(PointF a, PointF b)
{
    const float dx = a.X - b.X;
    const float dy = a.Y - b.Y;
    return dx * dx + dy * dy;
}

CRect PointRect(PointF point, int grow)
{
    // The casts drop fractions, and with grow 0 the result is an empty rectangle.
    CRect rect(int(point.X), int(point.Y), int(point.X), int(point.Y));
    rect.InflateRect(grow, grow);
    return rect;
}

void AddRect(CRect* rect, const CRect& area)
{
    // UnionRect ignores an empty source, so the first real area replaces the empty rectangle an
    // eraser starts with instead of being joined to it.
    UnionRect(rect, rect, &area);
}

} // namespace

PointF CAnnotationInkbased::PageToStored(PointF point)
{
    // The rotation has to come off first: the mirroring and the box mapping work on the unturned
    // object. The erasers compare the result with m_aPoints and m_rcVirtual.
    UntransformAroundPoint(point, GetCenter());
    MirrorPointIfNeeded(point);
    MoveToVirtualRect(point);
    return point;
}

CRect CAnnotationInkbased::ErasedDotRect()
{
    // Works from the bounding rectangle alone, so the callers can use it after the point has been
    // removed.
    RectF box = m_boundingRect;
    AdjustBoundingRectToSelectionRect(box, 0.0f);
    CRect rect(int(box.X), int(box.Y), int(box.X + box.Width), int(box.Y + box.Height));
    rect.InflateRect(1, 1);
    return rect;
}

// ---------------------------------------------------------------------------
// Point-level steps

void CAnnotationInkbased::SaveOriginalStateBeforeErase()
{
    // Called before each write the eraser makes in place.
    m_bPointsErased = true;
    // Only the first write of a gesture takes the copy; later ones find it filled and leave it, so
    // it keeps the stroke from before the gesture. RestoreFromErasing empties it again.
    if (m_aOriginalPoints.IsEmpty())
        m_aOriginalPoints.Copy(m_aPoints);
}

void CAnnotationInkbased::TellErasedPoints()
{
    // Runs from the CErasePass destructor, so every return path of an eraser gets here, and many
    // writes in one call lead to a single notification.
    if (!m_bPointsErased)
        return;
    m_bPointsErased = false;
    TellPointsWritten();
}

bool CAnnotationInkbased::IsConnected(int index)
{
    // An index past the end gives false, while a negative one skips this test and reaches the
    // array access. On an empty stroke any index gives false.
    if (m_aPoints.IsEmpty() || (index >= 0 && size_t(index) >= m_aPoints.GetCount()))
        return false;
    return m_aPoints[size_t(index)].bConnected;
}

void CAnnotationInkbased::RemoveEntireSegment(int index)
{
    // Both ends are tested before the removal, since it changes the count. In a one-point stroke
    // index 0 is both ends and sets both flags.
    if (index == 0)
        m_bStartErased = true;
    if (index == GetNumberOfPoints() - 1)
        m_bEndErased = true;
    // Taking out the point takes out the segment that starts there. The point before keeps its
    // flag, so a connected one now runs on to the next point.
    m_aPoints.RemoveAt(size_t(index));
}

void CAnnotationInkbased::SplitSegment(int index, PointF p, PointF q)
{
    // The point at index stays connected and now leads to p. With A B and index 0 the list becomes
    // A p q B: A-p and q-B are drawn, and the false flag on p leaves the gap.
    tagPenPointF end = {p.X, p.Y, false, -1};
    tagPenPointF start = {q.X, q.Y, true, -1};
    m_aPoints.InsertAt(size_t(index) + 1, end);
    m_aPoints.InsertAt(size_t(index) + 2, start);
}

void CAnnotationInkbased::ReplaceSegmentEnd(int index, PointF p)
{
    // Inserted in front of the point at index: A B with index 1 becomes A p B. A-p is drawn, p-B
    // is not, and B stays as the start of whatever follows.
    tagPenPointF end = {p.X, p.Y, false, -1};
    m_aPoints.InsertAt(size_t(index), end);
}

void CAnnotationInkbased::ReplaceSegmentStart(int index, PointF p)
{
    if (index < 0 || index >= GetNumberOfPoints())
        return;
    // Overwrites the point in place, so the count and the caller's indices stay the same. The
    // point before must be disconnected, or the preceding piece would be drawn up to p.
    m_aPoints[size_t(index)] = tagPenPointF{p.X, p.Y, true, -1};
    if (index > 0)
        m_aPoints[size_t(index) - 1].bConnected = false;
    else
        m_bStartErased = true;
}

void CAnnotationInkbased::AddEraserRedrawRect(int index, CRect* rect)
{
    if (rect == nullptr)
        return;
    // The index must still mean the uncut point, so the erasers call this before they insert or
    // remove anything; a shifted count would also misjudge which point is last.
    const int count = GetNumberOfPoints();
    const int halfWidth = int(GetAdjustedPenWidth()) / 2;
    // An end cap reaches far beyond the last point.
    const int k = (m_spEndCap && (index == count - 1 || count == 1)) ? 7 : 1;
    AddRect(rect, PointRect(GetPoint(index, true, false), k * (halfWidth + 6)));
}

void CAnnotationInkbased::PurgeEraserStrokes()
{
    // An unconnected point at the front starts no segment and has none leading to it.
    while (!m_aPoints.IsEmpty() && !m_aPoints[0].bConnected)
        m_aPoints.RemoveAt(0);
    // A point is alone when neither it nor the one before is connected: flags T F F T F lose the
    // third entry and become T F T F. After a removal i stays, because the next point has moved
    // into its place.
    for (size_t i = 1; i < m_aPoints.GetCount();) {
        if (!m_aPoints[i - 1].bConnected && !m_aPoints[i].bConnected)
            m_aPoints.RemoveAt(i);
        else
            ++i;
    }
    // A single point left over draws no segment, so a stroke cut down to one point ends up empty.
    if (m_aPoints.GetCount() == 1)
        m_aPoints.RemoveAt(0);
}

// ---------------------------------------------------------------------------
// Erasers

HRESULT CAnnotationInkbased::EraseCircle(tagPOINT centre, int radius, CRect* invalid)
{
    const CErasePass pass(*this);
    if (m_aPoints.IsEmpty())
        return S_OK;
    CRect local;
    CRect* rect = invalid != nullptr ? invalid : &local;
    // A rectangle of no size at the centre: it stays empty until something is erased, which the
    // test at the end relies on.
    rect->SetRect(centre.x, centre.y, centre.x, centre.y);

    // The eraser is brought to the points rather than the points to the page. No step below
    // changes either box, so c and r hold for the whole loop.
    const PointF c = PageToStored(PointF(float(centre.x), float(centre.y)));
    // Only the horizontal scale of the box applies to the radius.
    const float r = float(radius) * m_rcVirtual.Width / m_boundingRect.Width;
    const Box square = {c.X - r, c.Y - r, c.X + r, c.Y + r};
    if (!Overlaps(square, BoxOf(m_rcVirtual)))
        return S_OK;

    // A dot has no segment to cut. It is tested against the eraser's square, not its circle, with
    // the right and bottom edges excluded.
    if (GetNumberOfPoints() == 1) {
        const tagPenPointF& p = m_aPoints[0];
        if (p.x >= square.left && p.x < square.right && p.y >= square.top && p.y < square.bottom) {
            SaveOriginalStateBeforeErase();
            m_aPoints.RemoveAt(0);
            *rect = ErasedDotRect();
        }
        return S_OK;
    }

    const float rr = r * r;
    const int halfWidth = int(GetAdjustedPenWidth()) / 2;
    int i = 1;
    // Here i is the end point of the segment from i - 1 to i. The count is read again on each
    // round because the steps below insert and remove points.
    while (i < GetNumberOfPoints()) {
        if (!m_aPoints[size_t(i) - 1].bConnected) {
            ++i;
            continue;
        }
        // Copies, not references, as an insertion may move the array's storage.
        const PointF a(m_aPoints[size_t(i) - 1].x, m_aPoints[size_t(i) - 1].y);
        const PointF b(m_aPoints[size_t(i)].x, m_aPoints[size_t(i)].y);
        if (!Overlaps(SegmentBox(a, b), square)) {
            ++i;
            continue;
        }
        const bool aInside = rr > SquaredDistance(a, c);
        const bool bInside = rr > SquaredDistance(b, c);

        if (aInside && bInside) {
            SaveOriginalStateBeforeErase();
            const int k = m_bStartErased ? 7 : 1;
            // Added to what earlier segments of this call reported, so that
            // none of their areas is lost.
            AddRect(rect, PointRect(GetPoint(i, true, false), radius + k * (halfWidth + 2)));
            // B slides down to i - 1 and the next point to i, so i stays and the following segment
            // is examined next.
            RemoveEntireSegment(i - 1);
            continue;
        }

        // Where the line through A and B meets the circle.
        PointF p1, p2;
        // With the centre as origin the line is y = m x + t, and putting it into x² + y² = rr
        // gives a quadratic with discriminant d; a negative d means the line misses. For A (0,0),
        // B (10,0), centre (5,0) and r 3, d is 36, x1 and x2 are -3 and 3, and the crossings are
        // (2,0) and (8,0).
        if (a.X != b.X) {
            const double m = double(b.Y - a.Y) / double(b.X - a.X);
            const double t = double(b.Y - c.Y) - m * double(b.X - c.X);
            const double d = 4.0 * m * m * t * t - 4.0 * (m * m + 1.0) * (t * t - double(rr));
            if (d < 0.0) {
                ++i;
                continue;
            }
            const double x1 = (-2.0 * m * t - std::sqrt(d)) / (2.0 * (m * m + 1.0));
            const double x2 = (std::sqrt(d) - 2.0 * m * t) / (2.0 * (m * m + 1.0));
            p1 = PointF(float(c.X + x1), float(c.Y + t + m * x1));
            p2 = PointF(float(c.X + x2), float(c.Y + t + m * x2));
        } else {
            // A vertical segment on either side of the centre.
            const float dx = a.X - c.X;
            if (!(r > std::fabs(dx))) {
                ++i;
                continue;
            }
            // At least 0.1, so a grazing hit gives two crossings about 0.2 apart instead of nearly
            // the same point.
            const float h = std::max(std::sqrt(rr - dx * dx), std::sqrt(0.01f));
            p1 = PointF(a.X, c.Y + h);
            p2 = PointF(a.X, c.Y - h);
        }

        SaveOriginalStateBeforeErase();
        AddEraserRedrawRect(i, rect);

        const bool p1On = COrvelGeometry::IsBetween(p1, a, b);
        // The crossings belong to the endless line, so each must also lie on the segment. Two
        // equal crossings count as one: a mere touch with both ends outside then changes no point.
        const bool p2On = COrvelGeometry::IsBetween(p2, a, b) && !(p2.X == p1.X && p2.Y == p1.Y);
        if (p1On && p2On) {
            // The crossing farther from B is nearer to A and ends the first piece. Two points were
            // inserted, so B is now at i + 2 and i + 3 is the end of the segment after it.
            const bool p1Farther = SquaredDistance(p1, b) > SquaredDistance(p2, b);
            SplitSegment(i - 1, p1Farther ? p1 : p2, p1Farther ? p2 : p1);
            i += 3;
        } else if (p1On || p2On) {
            const PointF cut = p1On ? p1 : p2;
            // With A inside, the start moves to the cut and the count stays. With B inside, the
            // cut is inserted before B, so i skips one more; B itself goes when the next segment
            // is handled or in the purge.
            if (aInside) {
                ReplaceSegmentStart(i - 1, cut);
                i += 1;
            } else if (bInside) {
                ReplaceSegmentEnd(i, cut);
                i += 2;
            } else {
                i += 1;
            }
        } else {
            i += 1;
        }
    }

    // Purging waits until the loop is over, since removals would shift i. It clears leftovers such
    // as a last point inside the circle whose segment was already cut off.
    if (!rect->IsRectEmpty())
        PurgeEraserStrokes();
    return S_OK;
}

HRESULT CAnnotationInkbased::ErasePolygon(const PointF* corners, CRect* invalid)
{
    const CErasePass pass(*this);
    if (corners == nullptr)
        return E_POINTER;
    CRect local;
    CRect* rect = invalid != nullptr ? invalid : &local;
    // An empty rectangle at the first corner, again the sign that nothing was erased.
    rect->SetRect(int(corners[0].X), int(corners[0].Y), int(corners[0].X), int(corners[0].Y));
    if (m_aPoints.IsEmpty())
        return S_OK;

    PointF c[4];
    Box area = {FLT_MAX, FLT_MAX, -FLT_MAX, -FLT_MAX};
    for (int k = 0; k < 4; ++k) {
        // Each corner is mapped by itself, because a turned or mirrored object makes the eraser a
        // slanted shape in stored coordinates. The surrounding box serves only as a quick test.
        c[k] = PageToStored(corners[k]);
        area.left = std::min(area.left, c[k].X);
        area.top = std::min(area.top, c[k].Y);
        area.right = std::max(area.right, c[k].X);
        area.bottom = std::max(area.bottom, c[k].Y);
    }
    if (!Overlaps(area, BoxOf(m_rcVirtual)))
        return S_OK;

    if (GetNumberOfPoints() == 1) {
        const PointF p(m_aPoints[0].x, m_aPoints[0].y);
        if (COrvelGeometry::IsInPolygon(c[0], c[1], c[2], c[3], p, true)) {
            SaveOriginalStateBeforeErase();
            m_aPoints.RemoveAt(0);
            *rect = ErasedDotRect();
        }
        return S_OK;
    }

    int i = 1;
    while (i < GetNumberOfPoints()) {
        if (!m_aPoints[size_t(i) - 1].bConnected) {
            ++i;
            continue;
        }
        const PointF a(m_aPoints[size_t(i) - 1].x, m_aPoints[size_t(i) - 1].y);
        const PointF b(m_aPoints[size_t(i)].x, m_aPoints[size_t(i)].y);
        if (!Overlaps(SegmentBox(a, b), area)) {
            ++i;
            continue;
        }
        PointF p1, p2;
        const int contact = COrvelGeometry::IntersectPolygon(c[0], c[1], c[2], c[3], a, b, p1, p2);
        if (contact == 0) {
            ++i;
            continue;
        }
        AddEraserRedrawRect(i, rect);
        SaveOriginalStateBeforeErase();
        // The contact value picks the step, and i moves on by what the step did to the list: 1
        // keeps the count, 2 inserts one point, 3 removes one, and a split inserts two.
        switch (contact) {
        case 1:
            ReplaceSegmentStart(i - 1, p1);
            i += 1;
            break;
        case 2:
            ReplaceSegmentEnd(i, p1);
            i += 2;
            break;
        case 3:
            RemoveEntireSegment(i - 1);
            break;
        default:
            // Used in the order given, without the distance comparison of EraseCircle, so p1 has
            // to be the crossing nearer to A.
            SplitSegment(i - 1, p1, p2);
            i += 3;
            break;
        }
    }

    if (!rect->IsRectEmpty())
        PurgeEraserStrokes();
    return S_OK;
}

// Tests points on the page, mirrored and rotated, instead of mapping the region into stored
// coordinates. It removes whole segments and never cuts one at the region's edge.
HRESULT CAnnotationInkbased::EraseRegion(SDRegion& region, CRect* invalid)
{
    const CErasePass pass(*this);
    CRect local;
    CRect* rect = invalid != nullptr ? invalid : &local;
    rect->SetRectEmpty();
    const int halfWidth = int(GetAdjustedPenWidth()) / 2;

    if (GetNumberOfPoints() == 1) {
        const PointF p = GetPoint(0, true, false);
        if (region.IsVisible(p)) {
            SaveOriginalStateBeforeErase();
            const int k = m_bStartErased ? 7 : 1;
            *rect = PointRect(p, k * (halfWidth + 2));
            RemoveEntireSegment(0);
        }
    } else {
        int i = 1;
        while (i < GetNumberOfPoints()) {
            if (m_aPoints[size_t(i) - 1].bConnected) {
                // Only the end point decides, so a segment that crosses the region between its
                // points stays. The half-unit shift moves the tested spot by about 0.71, which the
                // extra 1 in the rule for GetEraseReach covers.
                PointF p = GetPoint(i, true, false);
                p.X += 0.5f;
                p.Y += 0.5f;
                if (region.IsVisible(p)) {
                    SaveOriginalStateBeforeErase();
                    AddEraserRedrawRect(i, rect);
                    RemoveEntireSegment(i - 1);
                    continue;
                }
            }
            ++i;
        }
    }

    if (!rect->IsRectEmpty())
        PurgeEraserStrokes();
    return S_OK;
}

bool CAnnotationInkbased::GetEraseReach(PointF& centre, float& radius, float& roundStretch) const
{
    const RectF& page = m_boundingRect;
    const RectF& stored = m_rcVirtual;
    // Written as negated comparisons so that a NaN size is refused too, and the divisions below
    // never see a zero.
    if (m_aPoints.IsEmpty() || !(page.Width > 0.0f) || !(page.Height > 0.0f) || !(stored.Width > 0.0f) ||
        !(stored.Height > 0.0f))
        return false;
    // Turning and mirroring keep distances from the centre; the stored
    // points fit the stored box, which maps onto the page box.
    centre = GetCenter();
    // Half the diagonal reaches the corners at any angle: a 30 by 40 box gives 25.
    radius = 0.5f * std::hypot(page.Width, page.Height);
    // The round eraser's square holds the radius in stored units of the
    // width: on the page it is that high times the width's scale over the
    // height's.
    const float taller = (stored.Width / page.Width) / (stored.Height / page.Height);
    // For a stored box of 100 by 100 shown as 100 by 200, taller is 2 and the stretch about 2.24:
    // a radius of 10 covers 10 sideways and 20 up and down, with corners 22.4 away. Without
    // distortion it is the square root of 2.
    roundStretch = std::hypot(1.0f, taller);
    return std::isfinite(centre.X) && std::isfinite(centre.Y) && std::isfinite(radius) &&
           std::isfinite(roundStretch);
}

HRESULT CAnnotationInkbased::RestoreFromErasing(bool* restored, CAnnotationArray& pieces)
{
    if (restored != nullptr)
        *restored = false;
    // An empty copy means no eraser wrote to the stroke during this gesture.
    if (m_aOriginalPoints.IsEmpty()) {
        m_bStartErased = false;
        m_bEndErased = false;
        return E_FAIL;
    }

    CAtlArray<tagPenPointF> list;
    // Taken on the page, mirrored and rotated, and before the old points return below, since the
    // pieces exist only in the cut list.
    GetAnnotationAsVectorList(true, list, false);
    const size_t count = list.GetCount();
    CAtlArray<PointF> piece;
    for (size_t n = 0; n < count; ++n) {
        piece.Add(PointF(list[n].x, list[n].y));
        // An unconnected point closes a piece: flags T F T T F give one piece of two points and
        // one of three.
        if (list[n].bConnected)
            continue;
        const bool last = n == count - 1;
        // A lone last point is what is left of a cut end.
        if (!(piece.GetCount() == 1 && last)) {
            // The first piece gets keepStart only if the caller's array comes in empty. A null
            // result is skipped, so the next piece is then still treated as the first.
            CComPtr<IAnnotation4Base> object = CreateMatchingSegment(piece, pieces.IsEmpty(), last);
            if (object)
                pieces.Add(object);
        }
        piece.RemoveAll();
    }

    m_aPoints.Copy(m_aOriginalPoints);
    // Emptying the copy marks the gesture as over; the next erasing write will save the stroke
    // afresh.
    m_aOriginalPoints.RemoveAll();
    // The stroke stands as it was before the gesture: its page hears it.
    m_bPointsErased = false;
    TellPointsWritten();
    if (restored != nullptr)
        *restored = true;
    m_bStartErased = false;
    m_bEndErased = false;
    return S_OK;
}
