// The capture tool's shape: read with its own, smaller attribute set (no
// shape names, geometry displays or pie form; an arc is a whole ellipse for
// hit tests and redraw), with 32-bit hit tests.
#pragma once

#include "AnnotationShape.h"
#include "CaptureAnnotationBase.h"

namespace capture {

#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Woverloaded-virtual"
class CoAnnotationShape : public CAnnotationForms<::CoAnnotationShape>
{
public:
    explicit CoAnnotationShape(ITempFileManager* manager) : CAnnotationForms<::CoAnnotationShape>(manager) {}

    // One "rect", "ellipse", "polygon", "arc" or "path" element with its
    // line and fill attributes. A missing required attribute gives
    // E_INVALIDARG, an empty one E_FAIL, a path without outlines
    // E_INVALIDARG; what was read before a failure stays. Any other element
    // name loads as an empty rectangle.
    HRESULT LoadFromXML(TiXmlElement* element) override;
    // The area drawing can touch: the turned ellipse (arcs too) or the
    // first outline's turned points, grown by the pen; empty for an outline
    // shape without outlines.
    RectF get_RedrawRectF();
    // The point is in the unrotated frame: 2 on the body, 8 in the hollow of
    // an unfilled shape when the mask holds 8, else the base body test.
    HITTEST HitTestBody(PointF point, float zoom, DWORD mask) override;

    float GetStartAngleF() const { return m_fStartAngle; }
    float GetSweepAngleF() const { return m_fSweepAngle; }

private:
    HRESULT ReadGeometry(TiXmlElement* element, const CAtlStringA& name, RectF& box);
    HITTEST BaseBody(PointF point, DWORD mask);

    float m_fStartAngle = 0.0f;
    float m_fSweepAngle = 0.0f;
};
#pragma GCC diagnostic pop

} // namespace capture
