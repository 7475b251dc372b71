// Drawing of selection decorations for callers that have a rectangle but
// no single object (group and multi-selection frames), the shared button
// face and pulsing frame, and the easing curves of fading ink.
#pragma once

#include <boost/shared_ptr.hpp>

#include "SDTypes.h"

class SDGraphicsContext;

class CAnnotationDrawingHelper
{
public:
    typedef boost::shared_ptr<SDGraphicsContext> ContextPtr;

    CAnnotationDrawingHelper() = delete;

    // Dashed frame, handles and buttons of a bare rectangle turned by the
    // rotation about its centre; the context's transform is kept.
    static void DrawAnnotationSelectionStuff(RectF rect, float rotation, const ContextPtr& gc, float zoom,
                                             unsigned long long mask, bool active, bool canResize, bool canRotate,
                                             bool cloner, bool locked, PointF* contextButton, PointF* moveButton);
    // One 16-pixel button centred on the point (a move button starts at it).
    static void DrawButton(const ContextPtr& gc, float zoom, PointF centre, bool move, bool cloner, bool locked);
    // A frame that grows and shrinks twice in 2.5 seconds from the start tick.
    static void DrawAnimation(const ContextPtr& gc, Color color, float zoom, unsigned long start, RectF rect);
    static void MakeResizeHandles(RectF selection, float zoom, PointF& resizePoint, RectF& selectionOut,
                                  PointF& rotationPoint);
    static void AdjustSelectionRectToResizeHandleRect(RectF& rect, float zoom);
    static void AdjustResizeHandleRectToSelectionRect(RectF& rect, float zoom);
    static PointF GetRectFCenter(RectF rect);
};

// The wait spinner on its background: twelve spokes round the rectangle's
// centre, the darkest at the lead spoke for the time in the turn
// (milliseconds, 0 to 1023), fading behind it.
void DrawProgressSpokes(const boost::shared_ptr<SDGraphicsContext>& gc, RectF rect, Color background,
                        int milliseconds);

// A bevelled square button of the face colour in screen pixels, with a
// menu arrow when asked.
void DrawContextButton(const boost::shared_ptr<SDGraphicsContext>& gc, Color face, PointF topLeft, int size,
                       bool arrow);

// Values from start to end over the duration, at time t.
float easeIn(float t, float start, float end, float duration);
float easeOut(float t, float start, float end, float duration);
float easeInOut(float t, float start, float end, float duration);
