// The capture tool's creative pen: its inks' pens are rebuilt only when the
// drawn width changes, and nothing renews the stamp objects' own cached
// pictures (not even the button-up after a handle drag).
#pragma once

#include "AnnotationFancyPen.h"

namespace capture {

class CoAnnotationFancyPen : public ::CoAnnotationFancyPen
{
public:
    explicit CoAnnotationFancyPen(ITempFileManager* manager) : ::CoAnnotationFancyPen(manager) {}

    using ::CoAnnotationFancyPen::OnLButtonUp;
    // Ends a handle drag; the stamps keep their pictures.
    HRESULT OnLButtonUp(unsigned flags, PointF point, float zoom, boost::any extra) override;
    // Every ink rebuilds its pen for the adjusted width, unless that is the
    // width they were last built for.
    void UpdateCachedPen();
};

} // namespace capture
