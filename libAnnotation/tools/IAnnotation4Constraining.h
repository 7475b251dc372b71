// What a measurement tool (ruler, protractor, compass, set square) offers
// to the layer that draws strokes: strokes that start on its drawing edge
// follow that edge. Asked for with UUID_IAnnotation4Constraining.
#pragma once

#include "IAnnotation4ActiveContent.h"
#include "IAnnotation4Base.h"

class IAnnotation4Constraining : public IUnknown
{
public:
    ~IAnnotation4Constraining() override {}

    // Whether the tool agrees to hold a stroke starting at the point; the
    // point may be moved onto the tool.
    virtual bool StartConstrainPoint(PointF& point) = 0;
    // The integer form of the next one; the page layers do not call it.
    virtual bool ConstrainPoint(tagPOINT& point) = 0;
    // Moves the point onto the tool's edge; false once the tool no longer
    // constrains the stroke.
    virtual bool ConstrainPoint(PointF& point) = 0;
    // Places the last point of a constrained stroke.
    virtual bool ConstrainPointEnd(PointF& point) = 0;
    // A new stroke that follows the tool from the point, with the
    // prototype's settings when one is given; interaction 1 means the tool
    // turns with the stroke. Null when the tool makes none; an object of
    // width 0 means that the stroke is not drawn at all.
    virtual CComPtr<IAnnotation4Base> CreateAnnotation(PointF& point, IAnnotation4Base* prototype,
                                                       tagINTERACTION_TYPE& interaction,
                                                       CURSORACTION& action) = 0;
};
