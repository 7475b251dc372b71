/*
 * Cuts a polygon by the Sutherland-Hodgman method: a pass walks the closed ring of points, keeps
 * those on the inner side of an edge and adds a point wherever the ring crosses the edge's line.
 * The rectangle overloads chain four such passes through buffers of their own and copy out only
 * the final points. Float and Qt points share the same templates and differ in the side test and
 * the crossing arithmetic. The caller provides the output array, for which SDPolygonClipCapacity
 * gives a sufficient size.
 */
#include "SDPolygonClipper.h"

#include <vector>

namespace {

int const kRectangleEdges = 4;

// A pass grows most when inside and outside points alternate: of 4 points 2 are kept and 4
// crossings added, which makes 6, the same as 4 + 5 / 2 in whole numbers.
int onePassCapacity(int count)
{
    return count <= 0 ? 0 : count + (count + 1) / 2;
}

// With `side` true the inside is where the cross product of the edge and the point is not
// negative, with false where it is not positive. Points on the line are inside either way.
bool InsideEdge(PointF const& p, PointF const& e0, PointF const& e1, bool side)
{
    float const dx = e1.X - e0.X;
    float const dy = e1.Y - e0.Y;
    // An edge without length has no inner side, so a rectangle of zero width or height clips
    // everything away.
    if (dx == 0 && dy == 0)
        return false;
    if (dx == 0) {
        if ((side && dy < 0) || (!side && dy >= 0))
            return p.X >= e0.X;
        return p.X <= e0.X;
    }
    if (dy == 0) {
        if ((side && dx >= 0) || (!side && dx < 0))
            return p.Y >= e0.Y;
        return p.Y <= e0.Y;
    }
    // Sloped edges: the same half plane, by the sign of the cross product.
    float const cross = dx * (p.Y - e0.Y) - dy * (p.X - e0.X);
    return side ? cross >= 0 : cross <= 0;
}

bool InsideEdge_Qt(QPointF const& p, QPointF const& e0, QPointF const& e1, bool side)
{
    // Differences are taken in qreal and only then narrowed, so points far from the origin keep
    // their small distances to the edge.
    float const dx = float(e1.x() - e0.x());
    float const dy = float(e1.y() - e0.y());
    float const px = float(p.x() - e0.x());
    float const py = float(p.y() - e0.y());
    if (dx == 0 && dy == 0)
        return false;
    if (dx == 0) {
        if ((side && dy < 0) || (!side && dy >= 0))
            return px >= 0;
        return px <= 0;
    }
    if (dy == 0) {
        if ((side && dx >= 0) || (!side && dx < 0))
            return py >= 0;
        return py <= 0;
    }
    float const cross = dx * py - dy * px;
    return side ? cross >= 0 : cross <= 0;
}

PointF FindIntersection(PointF const& s, PointF const& e, PointF const& e0, PointF const& e1)
{
    float const ex = e1.X - e0.X;
    float const ey = e1.Y - e0.Y;
    // `t` is the fraction of the way from s to e at which the edge's line is met, even beyond e0
    // or e1. From (0, 0) to (10, 0) against an edge from (4, -5) to (4, 5) it is 40 / 100, giving
    // (4, 0).
    float const t = ((s.Y - e0.Y) * ex - (s.X - e0.X) * ey) /
                    (ey * (e.X - s.X) - ex * (e.Y - s.Y));
    return PointF(s.X + t * (e.X - s.X), s.Y + t * (e.Y - s.Y));
}

QPointF FindIntersection_Qt(QPointF const& s, QPointF const& e, QPointF const& e0,
                            QPointF const& e1)
{
    qreal const ex = e1.x() - e0.x();
    qreal const ey = e1.y() - e0.y();
    float const t = float(((s.y() - e0.y()) * ex - (s.x() - e0.x()) * ey) /
                          (ey * (e.x() - s.x()) - ex * (e.y() - s.y())));
    return s + qreal(t) * (e - s);
}

// `out` must not overlap `in`, since a step may write two points for one read, and it needs room
// for onePassCapacity(count) points.
template <class Point, class Inside, class Cross>
void clipOneEdge(Point const* in, Point* out, int count, int* outCount, Point const& e0,
                 Point const& e1, bool side, Inside inside, Cross crossing)
{
    int n = 0;
    if (count > 0) {
        // Starting from the last point clips the closing side too, so the first point need not be
        // repeated at the end.
        Point previous = in[count - 1];
        bool previousInside = inside(previous, e0, e1, side);
        for (int i = 0; i < count; ++i) {
            Point const& current = in[i];
            bool const currentInside = inside(current, e0, e1, side);
            if (currentInside) {
                // Coming in writes the crossing and then the point, going out writes the crossing
                // alone; this keeps the points in ring order.
                if (!previousInside)
                    out[n++] = crossing(previous, current, e0, e1);
                out[n++] = current;
            } else if (previousInside) {
                out[n++] = crossing(previous, current, e0, e1);
            }
            previous = current;
            previousInside = currentInside;
        }
    }
    if (outCount)
        *outCount = n;
}

template <class Point, class ClipEdge>
void clipRectangle(Point const* in, Point* out, int count, int* outCount, Point const corners[4],
                   ClipEdge clipEdge)
{
    // Each pass reads what the one before it gave; the passes' own buffers
    // grow with the points, however many crossings there are.
    std::vector<Point> current(in, in + (count > 0 ? count : 0));
    std::vector<Point> next;
    int n = int(current.size());
    for (int edge = 0; edge < kRectangleEdges && n > 0; ++edge) {
        // Sized for the worst case before the pass and cut to the real count after it; the swap
        // then makes it the next pass's input.
        next.resize(size_t(onePassCapacity(n)));
        clipEdge(current.data(), next.data(), n, &n, corners[edge],
                 corners[(edge + 1) % kRectangleEdges], true);
        next.resize(size_t(n));
        current.swap(next);
    }
    // The input was copied at the start, so here `in` and `out` may be the same array, unlike in
    // the one-edge form.
    for (int i = 0; i < n; ++i)
        out[i] = current[size_t(i)];
    if (outCount)
        *outCount = n;
}

} // namespace

int SDPolygonClipCapacity(int count)
{
    // Each pass may grow what the one before it gave: 4 points allow for 6, 9, 14 and at last 21.
    int capacity = count;
    for (int edge = 0; edge < kRectangleEdges; ++edge)
        capacity = onePassCapacity(capacity);
    return capacity;
}

int SDPolygonClip(PointF const* in, PointF* out, int count, int* outCount, PointF const& e0,
                  PointF const& e1, bool side)
{
    clipOneEdge(in, out, count, outCount, e0, e1, side, InsideEdge, FindIntersection);
    return 0;
}

int SDPolygonClip(QPointF const* in, QPointF* out, int count, int* outCount, QPointF const& e0,
                  QPointF const& e1, bool side)
{
    clipOneEdge(in, out, count, outCount, e0, e1, side, InsideEdge_Qt, FindIntersection_Qt);
    return 0;
}

int SDPolygonClip(PointF const* in, PointF* out, int count, int* outCount, RectF const& rect)
{
    float const right = rect.X + rect.Width;
    float const bottom = rect.Y + rect.Height;
    // The corners run so that with `side` true the inside of each edge faces the middle, given a
    // positive width and height.
    PointF const corners[4] = {PointF(rect.X, rect.Y), PointF(right, rect.Y),
                               PointF(right, bottom), PointF(rect.X, bottom)};
    // The lambda picks the one-edge overload; the bare name stands for several functions and could
    // not be deduced as a template argument.
    clipRectangle(in, out, count, outCount, corners,
                  [](PointF const* i, PointF* o, int c, int* oc, PointF const& a,
                     PointF const& b, bool s) { SDPolygonClip(i, o, c, oc, a, b, s); });
    return 0;
}

int SDPolygonClip(QPointF const* in, QPointF* out, int count, int* outCount, RectF const& rect)
{
    // Added in qreal because a float sum can lose the width: 16777216 + 1 stays 16777216 in float.
    qreal const right = qreal(rect.X) + qreal(rect.Width);
    qreal const bottom = qreal(rect.Y) + qreal(rect.Height);
    QPointF const corners[4] = {QPointF(rect.X, rect.Y), QPointF(right, rect.Y),
                                QPointF(right, bottom), QPointF(rect.X, bottom)};
    clipRectangle(in, out, count, outCount, corners,
                  [](QPointF const* i, QPointF* o, int c, int* oc, QPointF const& a,
                     QPointF const& b, bool s) { SDPolygonClip(i, o, c, oc, a, b, s); });
    return 0;
}
