// The capture tool's straight line: 32-bit hit tests, ends grabbed without
// regard to the lock, and a rotation spent on the end points at once.
#pragma once

#include "CaptureAnnotationBase.h"
#include "annotationstraightline.h"

namespace capture {

#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Woverloaded-virtual"
class CoAnnotationStraightLine : public CAnnotationForms<::CoAnnotationStraightLine>
{
public:
    explicit CoAnnotationStraightLine(ITempFileManager* manager) : CAnnotationForms<::CoAnnotationStraightLine>(manager) {}

    // HITTEST_RESIZE when an end lies in the square of 14 screen pixels
    // (28 for a large enough line) centred on the point, the first end
    // before the second; the grabbed end is noted. Needs mask bit 0x10.
    HITTEST HitTestResizeHandles(PointF point, float zoom, DWORD mask) override;
    // Moves the grabbed end to the pointer (snapped when constrained); the
    // rotate handle does nothing. S_OK, *result 0.
    HRESULT PositionHandle(HITTEST hit, float zoom, int x, int y, bool constrain, float* result) override;
    // Turns both ends about the centre; the line keeps rotation 0.
    HRESULT put_Rotation(float degrees);
};
#pragma GCC diagnostic pop

} // namespace capture
