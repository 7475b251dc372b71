// Pieces of the elements that a recognised ink stroke is turned into: the
// fixed black stroke, point pairs, polygons, the line elements and the
// ink's look carried over to the new object.
#pragma once

#include "AnnotationTypes.h"
#include "AtlContainers.h"
#include "AtlString.h"
#include "PenPointF.h"
#include "SDTypes.h"

class IAnnotation4Base;

namespace recognized {

extern const char kStroke[];
// Whittle thresholds for the outline of another closed shape.
const float kOutlineCosine = -0.4f;
const float kOutlineShare = 0.5f;

// "x,y" with two decimals, after a blank unless the text is empty.
void AppendPair(CAtlStringA& text, float x, float y);
CAtlStringA Polygon(const CAtlStringA& points);
// The outline the Whittle filter keeps of the points over the size, as a
// polygon; an empty point list when it keeps none.
CAtlStringA OutlinePolygon(const CAtlArray<tagPenPointF>& points, SizeF size);
// A line between the first and last point: a two-point polyline that stays
// a highlighter for a highlighter stroke, else a straight line. False for
// no points.
bool LineElement(ANNOTATION_TYPE inkType, const CAtlArray<tagPenPointF>& points, ANNOTATION_TYPE& type,
                 CAtlStringA& text);
// Colour, width and dash style, each put with its preset value (-2, 0, 5)
// when the ink does not answer it.
void CopyInkLook(IAnnotation4Base* ink, IAnnotation4Base* shape);

} // namespace recognized
