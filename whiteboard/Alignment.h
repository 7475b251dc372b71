// Alignment snapping shared by the layers that draw, move, resize and drop
// objects: snaps an object's edges and centre to other objects and to the
// page centre, draws the guides that show the alignment and tells the area
// they cover; also snaps points and corners to lists of points. Stateless.
// Coordinates are page units; the tolerances do not follow the zoom.
#pragma once

#include "AnnotationArray.h"
#include "AtlContainers.h"
#include "AtlGeometry.h"
#include "SDTypes.h"

class SDGraphicsContext;
class IAnnotation4Base;

// An edge snaps to a line nearer than this.
const float ALIGNMENT_SNAP_DISTANCE = 7.0f;
// An edge this close to a line is aligned with it (shows a guide).
const float ALIGNMENT_ALIGNED_DISTANCE = 0.6f;

// Offsets dx, dy that snap the moving object (edges x1, x2, y1, y2, centre
// cx, cy) to the targets and the page centre; partners receive the targets
// it snapped or is aligned with, guidesActive whether any guide shows.
void SnapToAnnotations(CAnnotationArray& partners, CAnnotationArray& targets, bool resizing, bool xSecondMoves,
                       bool ySecondMoves, bool secondEdges, bool& guidesActive, float x1, float y1, float x2,
                       float y2, float cx, float cy, float& dx, float& dy, bool snapping, bool edgeGuides,
                       bool centreGuides, float pageCentreX, float pageCentreY);

// Draws the guides between the object with that rectangle and its partners.
void DrawAlignmentFeedback(const boost::shared_ptr<SDGraphicsContext>& context, CAnnotationArray& partners,
                           float zoom, RectF& rect, bool edgeGuides, bool centreGuides, float pageCentreX,
                           float pageCentreY, unsigned long colour);

// The page area the same guides cover; (-1, -1, -1, -1) when there is none.
void GetAlignmentClippingRect(CAnnotationArray& partners, RectF& rect, bool edgeGuides, bool centreGuides,
                              float pageCentreX, float pageCentreY, CRect& area);

void SnapPointToPoint(PointF const& target, PointF const& point, float& dx, float& dy);
void SnapToPoint(PointF const& target, float x1, float y1, float x2, float y2, float& dx, float& dy, bool useX2,
                 bool useY2);
void SnapPointToPoints(PointF const& point, CAtlArray<PointF> const& points, float& dx, float& dy, bool nearest);
void SnapAnnotationToPoints(IAnnotation4Base* object, CAtlArray<PointF> const& points, float& dx, float& dy,
                            bool useRight, bool useBottom);
