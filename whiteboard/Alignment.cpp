/*
 * Finds the small shift that lines a moved or resized annotation up with others, with the page
 * centre or with given points, and shows the guide lines for it. SnapToAnnotations treats x and y
 * separately, returns the shift in dx and dy and fills the partner list with the targets that were
 * near. The caller passes that list on to DrawAlignmentFeedback and GetAlignmentClippingRect. Both
 * walk the same guides through ForEachGuide, so the lines drawn and the area reported come from
 * one set of tests. The point functions at the end work without partners or guides.
 */
#include "Alignment.h"

#include <cmath>
#include <functional>

#include "IAnnotation4Base.h"
#include "SDGraphicsContext.h"
#include "SDPen.h"

namespace {

// The best offset found so far on one axis and what the current target gave.
struct AxisSnap {
    // Signed: a positive value moves the object right or down. It starts at the limit, so the
    // first line within range is taken.
    float best = ALIGNMENT_SNAP_DISTANCE;
    // Tells a real offset from the start value of best; it stays set for the rest of the call.
    bool snapped = false;
    // This flag and the next speak of the current target alone and must be cleared before another
    // one is offered.
    bool targetSnapped = false;
    bool targetAligned = false;

    // Snaps the feature to the line when it may move, else only tests it.
    void Offer(float feature, float line, bool maySnap)
    {
        // A feature that may not move can mark the target as aligned but never changes best.
        if (!maySnap) {
            if (std::fabs(feature - line) < ALIGNMENT_ALIGNED_DISTANCE)
                targetAligned = true;
            return;
        }
        if (line - ALIGNMENT_SNAP_DISTANCE < feature && feature < line + ALIGNMENT_SNAP_DISTANCE &&
            std::fabs(feature - line) <= std::fabs(best)) {
            best = line - feature;
            targetSnapped = true;
        }
    }
};

// The features of the moving object on one axis and which of them may move.
struct AxisFeatures {
    // first is the left or top edge, second the right or bottom one.
    float first, second, centre;
    bool firstMay, secondMay, centreMay;
};

void OfferTarget(AxisSnap& axis, const AxisFeatures& f, float low, float high, float middle, bool edgeGuides,
                 bool centreGuides)
{
    if (edgeGuides) {
        axis.Offer(f.first, low, f.firstMay);
        axis.Offer(f.first, high, f.firstMay);
        axis.Offer(f.second, low, f.secondMay);
        axis.Offer(f.second, high, f.secondMay);
    }
    if (centreGuides)
        axis.Offer(f.centre, middle, f.centreMay);
    // Pairs of an edge with a centre need both kinds of guides switched on.
    if (edgeGuides && centreGuides) {
        axis.Offer(f.centre, low, f.centreMay);
        axis.Offer(f.centre, high, f.centreMay);
        axis.Offer(f.first, middle, f.firstMay);
        axis.Offer(f.second, middle, f.secondMay);
    }
}

// The page centre is a single line, so edge guides alone let an edge meet it and centre guides
// alone let the centre meet it.
void OfferPageCentre(AxisSnap& axis, const AxisFeatures& f, float centre, bool edgeGuides, bool centreGuides)
{
    if (edgeGuides) {
        axis.Offer(f.first, centre, f.firstMay);
        axis.Offer(f.second, centre, f.secondMay);
    }
    if (centreGuides)
        axis.Offer(f.centre, centre, f.centreMay);
}

bool Near(float a, float b)
{
    return std::fabs(a - b) < ALIGNMENT_ALIGNED_DISTANCE;
}

// One guide line: vertical at x from a to b, or horizontal at y from a to b.
struct Guide {
    bool vertical;
    bool pageCentre;
    // at is the fixed coordinate; from and to run along the line.
    float at, from, to;
};

// Walks the guides that the partners and the page centre call for.
void ForEachGuide(CAnnotationArray& partners, const RectF& rect, bool edgeGuides, bool centreGuides,
                  float pageCentreX, float pageCentreY, const std::function<void(const Guide&)>& emit)
{
    // The guides are judged by the rectangle as passed in, so a shift shows in them only if the
    // caller has already added it.
    const float left = rect.X, right = rect.X + rect.Width, centreX = rect.X + rect.Width * 0.5f;
    const float top = rect.Y, bottom = rect.Y + rect.Height, middleY = rect.Y + rect.Height * 0.5f;
    for (size_t i = 0; i < partners.GetCount(); ++i) {
        if (!partners[i])
            continue;
        const RectF t = partners[i]->get_RedrawRectF(true);
        const float L = t.X, R = t.X + t.Width, C = t.X + t.Width * 0.5f;
        const float T = t.Y, B = t.Y + t.Height, M = t.Y + t.Height * 0.5f;
        // Compares one edge of the object with the partner's two edges and, with centre guides on,
        // also with its centre.
        auto edgeNearX = [&](float x) { return Near(x, L) || Near(x, R) || (centreGuides && Near(x, C)); };
        auto edgeNearY = [&](float y) { return Near(y, T) || Near(y, B) || (centreGuides && Near(y, M)); };
        // The guide reaches over both objects: one from 10 to 50 and a partner from 80 to 120 give
        // a line from 10 to 120.
        const float vFrom = std::fmin(top, T), vTo = std::fmax(bottom, B);
        const float hFrom = std::fmin(left, L), hTo = std::fmax(right, R);
        if (edgeGuides) {
            // The line is placed at the object's own edge, not at the partner's, which may differ
            // by less than the aligned distance.
            if (edgeNearX(left))
                emit({true, false, left, vFrom, vTo});
            if (edgeNearX(right))
                emit({true, false, right, vFrom, vTo});
        }
        if (centreGuides && (Near(centreX, L) || Near(centreX, R) || Near(centreX, C)))
            emit({true, false, centreX, vFrom, vTo});
        if (edgeGuides) {
            if (edgeNearY(top))
                emit({false, false, top, hFrom, hTo});
            if (edgeNearY(bottom))
                emit({false, false, bottom, hFrom, hTo});
        }
        if (centreGuides && (Near(middleY, T) || Near(middleY, B) || Near(middleY, M)))
            emit({false, false, middleY, hFrom, hTo});
    }
    // Comes after the partners and at most once for this axis, however many features match. Unlike
    // the partners' guides it lies on the page centre itself and has a fixed length.
    if ((edgeGuides && (Near(left, pageCentreX) || Near(right, pageCentreX))) ||
        (centreGuides && Near(centreX, pageCentreX)))
        emit({true, true, pageCentreX, 0.0f, 2000.0f});
    if ((edgeGuides && (Near(top, pageCentreY) || Near(bottom, pageCentreY))) ||
        (centreGuides && Near(middleY, pageCentreY)))
        emit({false, true, pageCentreY, 0.0f, 800.0f});
}

// One axis of the clipping rectangle; unset until a guide reaches it.
struct Extent {
    bool set = false;
    float low = -1.0f, high = -1.0f;

    void Cover(float value)
    {
        if (!set) {
            set = true;
            low = value;
            // The first value makes a span one unit wide, because a line has no width and would
            // leave the area empty. 40 gives 40 to 41, and a further 30 gives 30 to 41.
            high = value + 1.0f;
            return;
        }
        low = std::fmin(low, value);
        high = std::fmax(high, value);
    }
    // Expects a not to be greater than b. The span is taken as it is, without the extra unit.
    void CoverSpan(float a, float b)
    {
        if (!set) {
            set = true;
            low = a;
            high = b;
            return;
        }
        low = std::fmin(low, a);
        high = std::fmax(high, b);
    }
    // Replaces what was gathered so far instead of joining it.
    void Reset(float a, float b)
    {
        set = true;
        low = a;
        high = b;
    }
};

} // namespace

void SnapToAnnotations(CAnnotationArray& partners, CAnnotationArray& targets, bool resizing, bool xSecondMoves,
                       bool ySecondMoves, bool secondEdges, bool& guidesActive, float x1, float y1, float x2,
                       float y2, float cx, float cy, float& dx, float& dy, bool snapping, bool edgeGuides,
                       bool centreGuides, float pageCentreX, float pageCentreY)
{
    // partners is purely a result. It must not be the same array as targets, which would then be
    // empty before the loop.
    partners.RemoveAll();
    guidesActive = false;
    // When moving, both edges and the centre may snap, the second edge only with secondEdges. When
    // resizing, just the dragged edge may: with xSecondMoves that is x2, while x1 and the centre
    // are only tested. With snapping off nothing may move, yet aligned targets still become
    // partners.
    const AxisFeatures fx{x1,
                          x2,
                          cx,
                          snapping && (!resizing || !xSecondMoves),
                          snapping && secondEdges && (!resizing || xSecondMoves),
                          snapping && !resizing};
    const AxisFeatures fy{y1,
                          y2,
                          cy,
                          snapping && (!resizing || !ySecondMoves),
                          snapping && secondEdges && (!resizing || ySecondMoves),
                          snapping && !resizing};
    AxisSnap ax, ay;
    for (size_t i = 0; i < targets.GetCount(); ++i) {
        IAnnotation4Base* target = targets[i];
        if (!target)
            continue;
        const RectF t = target->get_RedrawRectF(true);
        // Cleared for each target, or one match would turn all later targets into partners.
        ax.targetSnapped = ax.targetAligned = ay.targetSnapped = ay.targetAligned = false;
        OfferTarget(ax, fx, t.X, t.X + t.Width, t.X + t.Width * 0.5f, edgeGuides, centreGuides);
        OfferTarget(ay, fy, t.Y, t.Y + t.Height, t.Y + t.Height * 0.5f, edgeGuides, centreGuides);
        // Remembers a snap across targets, while best keeps the nearest offset so far.
        ax.snapped = ax.snapped || ax.targetSnapped;
        ay.snapped = ay.snapped || ay.targetSnapped;
        // A match on one axis is enough. A target whose offset is beaten later stays in the list;
        // ForEachGuide tests it again before it emits a line.
        if (ax.targetSnapped || ax.targetAligned || ay.targetSnapped || ay.targetAligned) {
            guidesActive = true;
            partners.Add(targets[i]);
        }
    }
    // Cleared once more so that the page centre is judged by itself. It competes with the offset
    // found among the targets and switches the guides on, but has no entry in partners.
    ax.targetSnapped = ax.targetAligned = ay.targetSnapped = ay.targetAligned = false;
    OfferPageCentre(ax, fx, pageCentreX, edgeGuides, centreGuides);
    OfferPageCentre(ay, fy, pageCentreY, edgeGuides, centreGuides);
    ax.snapped = ax.snapped || ax.targetSnapped;
    ay.snapped = ay.snapped || ay.targetSnapped;
    if (ax.targetSnapped || ax.targetAligned || ay.targetSnapped || ay.targetAligned)
        guidesActive = true;
    // Without a snap best still holds its start value, which must not reach the caller as a shift.
    dx = ax.snapped ? ax.best : 0.0f;
    dy = ay.snapped ? ay.best : 0.0f;
}

void DrawAlignmentFeedback(const boost::shared_ptr<SDGraphicsContext>& context, CAnnotationArray& partners,
                           float /*zoom*/, RectF& rect, bool edgeGuides, bool centreGuides, float pageCentreX,
                           float pageCentreY, unsigned long colour)
{
    if (!context)
        return;
    SDPen pen(Color::FromCOLORREF(colour, 255), 0.0f);
    // Smoothing would blur the thin straight lines. The caller's mode is kept and put back after
    // drawing.
    const eSDSmoothingMode saved = context->GetSmoothingMode();
    context->SetSmoothingMode(SDSmoothingModeNone);
    ForEachGuide(partners, rect, edgeGuides, centreGuides, pageCentreX, pageCentreY, [&](const Guide& g) {
        if (g.vertical)
            context->DrawLine(&pen, g.at, g.from, g.at, g.to);
        else
            context->DrawLine(&pen, g.from, g.at, g.to, g.at);
    });
    context->SetSmoothingMode(saved);
}

void GetAlignmentClippingRect(CAnnotationArray& partners, RectF& rect, bool edgeGuides, bool centreGuides,
                              float pageCentreX, float pageCentreY, CRect& area)
{
    Extent across, down;
    ForEachGuide(partners, rect, edgeGuides, centreGuides, pageCentreX, pageCentreY, [&](const Guide& g) {
        // A vertical guide's position widens the area across and its length widens it down; a
        // horizontal guide does the reverse.
        Extent& along = g.vertical ? down : across;
        Extent& at = g.vertical ? across : down;
        at.Cover(g.at);
        if (g.pageCentre)
            along.Reset(0.0f, g.vertical ? 6000.0f : 800.0f);
        else
            along.CoverSpan(g.from, g.to);
    });
    // A single vertical guide at 40 from 10 to 120 gives (40, 10, 41, 120). Without guides both
    // axes keep their -1 values, and the result is an empty rectangle at (-1, -1).
    area = CRect(std::lround(across.low), std::lround(down.low), std::lround(across.high), std::lround(down.high));
}

void SnapPointToPoint(PointF const& target, PointF const& point, float& dx, float& dy)
{
    const float d = ALIGNMENT_SNAP_DISTANCE;
    // Both axes must be in range together, with exclusive limits; a point near on x alone gives no
    // shift. A point exactly on the target also gives 0 and 0, so the result does not tell that
    // case from a miss.
    if (target.X - d < point.X && point.X < target.X + d && target.Y - d < point.Y && point.Y < target.Y + d) {
        dx = target.X - point.X;
        dy = target.Y - point.Y;
    } else {
        dx = 0.0f;
        dy = 0.0f;
    }
}

void SnapToPoint(PointF const& target, float x1, float y1, float x2, float y2, float& dx, float& dy, bool useX2,
                 bool useY2)
{
    // The two flags pick one of the four corners: useX2 with useY2 unset takes the top right one.
    SnapPointToPoint(target, PointF(useX2 ? x2 : x1, useY2 ? y2 : y1), dx, dy);
}

void SnapPointToPoints(PointF const& point, CAtlArray<PointF> const& points, float& dx, float& dy, bool nearest)
{
    dx = 0.0f;
    dy = 0.0f;
    // In this mode the snap distance plays no part, so even a distant point attracts. Equal
    // distances keep the earlier point, and an empty array leaves the shift at zero.
    if (nearest) {
        double best = 1000000000.0;
        for (size_t i = 0; i < points.GetCount(); ++i) {
            const double distance = std::hypot(double(points[i].X) - point.X, double(points[i].Y) - point.Y);
            if (distance < best) {
                best = distance;
                dx = points[i].X - point.X;
                dy = points[i].Y - point.Y;
            }
        }
        return;
    }
    for (size_t i = 0; i < points.GetCount(); ++i) {
        SnapPointToPoint(points[i], point, dx, dy);
        if (dx != 0.0f && dy != 0.0f)
            return;
    }
}

void SnapAnnotationToPoints(IAnnotation4Base* object, CAtlArray<PointF> const& points, float& dx, float& dy,
                            bool useRight, bool useBottom)
{
    dx = 0.0f;
    dy = 0.0f;
    if (!object)
        return;
    // The corner is taken from these bounds: right and bottom when the flags ask for them, else
    // left and top.
    const RectF r = object->get_RedrawRectF(true);
    for (size_t i = 0; i < points.GetCount(); ++i) {
        SnapToPoint(points[i], r.X, r.Y, r.X + r.Width, r.Y + r.Height, dx, dy, useRight, useBottom);
        // Outward means to the right for the right edge and to the left for the left one. With
        // useRight, an edge at 98 and a point at 100 give dx = 2, which is outward; a point at 97
        // gives -1, which is not. The search ends early when both axes point outward.
        const bool awayX = useRight ? dx > 0.0f : dx < 0.0f;
        const bool awayY = useBottom ? dy > 0.0f : dy < 0.0f;
        if (dx != 0.0f && dy != 0.0f && awayX && awayY)
            return;
    }
}
