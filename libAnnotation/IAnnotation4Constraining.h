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

    // Moves the point onto the tool's edge; false once the tool no longer
    // constrains the stroke.
    virtual bool ConstrainPoint(PointF& point) = 0;
    // Places the last point of a constrained stroke.
    virtual void ConstrainPointEnd(PointF& point) = 0;
    // A new stroke that follows the tool from the point, with the
    // prototype's settings when one is given; interaction 1 means the tool
    // turns with the stroke. Null when the tool makes none.
    virtual CComPtr<IAnnotation4Base> CreateAnnotation(PointF& point, IAnnotation4Base* prototype,
                                                       tagINTERACTION_TYPE& interaction,
                                                       CURSORACTION& action) = 0;
    // Whether the tool agrees to constrain a stroke starting at the point.
    virtual bool StartConstrainPoint(PointF& point) = 0;
};
