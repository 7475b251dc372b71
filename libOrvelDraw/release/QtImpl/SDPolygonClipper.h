// Sutherland-Hodgman clipping of polygons against one edge or a rectangle,
// so that large filled polygons reach the painter only where they can be seen.
#pragma once

#include <QPointF>

#include "SDTypes.h"

// Against the line e0->e1: with `side` set the inside is the right-hand side
// of the edge walked on screen (y growing downwards), else the left-hand
// side; points on the edge are inside. `out` must hold 2 * count points.
int SDPolygonClip(PointF const* in, PointF* out, int count, int* outCount, PointF const& e0,
                  PointF const& e1, bool side);
// Against a rectangle, top, right, bottom and left edge in turn. `out` must
// hold SDPolygonClipCapacity(count) points.
int SDPolygonClip(PointF const* in, PointF* out, int count, int* outCount, RectF const& rect);
// The same in double precision.
int SDPolygonClip(QPointF const* in, QPointF* out, int count, int* outCount, QPointF const& e0,
                  QPointF const& e1, bool side);
int SDPolygonClip(QPointF const* in, QPointF* out, int count, int* outCount, RectF const& rect);

// The most points a rectangle clip of `count` points can give: one pass
// gives at most half as many again (a crossing per point that re-enters).
int SDPolygonClipCapacity(int count);
