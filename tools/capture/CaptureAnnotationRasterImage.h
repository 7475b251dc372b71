// The capture tool's picture: hit only inside its rectangle, and its
// animation timer driven by the redraw sink.
#pragma once

#include "AnnotationRasterImage.h"
#include "CaptureAnnotationBase.h"

namespace capture {

#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Woverloaded-virtual"
class CoAnnotationRasterImage : public CAnnotationForms<::CoAnnotationRasterImage>
{
public:
    explicit CoAnnotationRasterImage(ITempFileManager* manager) : CAnnotationForms<::CoAnnotationRasterImage>(manager) {}

    // HITTEST_BODY inside the rectangle (right and bottom edges excluded),
    // else HITTEST_NOTHING: no button or handle of the object is asked.
    HITTEST HitTestBody(PointF point, float zoom, DWORD mask) override;
    // Keeps the sink (not owned): a sink resumes the animation, none
    // cancels it. S_OK.
    HRESULT RegisterRedrawAdvise(IRedrawAdvise* sink);
    void GoingOutOfScope() override;
};
#pragma GCC diagnostic pop

} // namespace capture
