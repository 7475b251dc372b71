#include "ShapeButton.h"

#include "AnnProp.h"
#include "annotationhelper.h"
#include "SDGraphicsContext.h"

namespace
{

// Wider lines would fill the small button.
constexpr LONG kWidestPreviewLine = 3;
// The shape keeps this margin from the button's edges.
constexpr float kPreviewMargin = 6.0f;

} // namespace

CShapeButton::CShapeButton(CDrawToolModel* drawModel, CBaseController* baseController)
    : CAnnotToolButton(drawModel, baseController), m_drawModel(drawModel)
{
}

void CShapeButton::paintEvent(QPaintEvent* event)
{
    QPushButton::paintEvent(event);
    PaintButtonFrame(this, [this](const boost::shared_ptr<SDGraphicsContext>& context, QRect*) {
        DrawMiddleLayer(context, nullptr);
    });
}

void CShapeButton::DrawMiddleLayer(const boost::shared_ptr<SDGraphicsContext>& context, QRect*)
{
    if (context)
        context->SetSmoothingMode(SDSmoothingModeAntiAlias);
    IAnnotation4Base* object = m_drawModel ? m_drawModel->GetAnnotation() : nullptr;
    if (!object)
        return;
    CComPtr<IAnnotation4Base> clone = CAnnotationManipulator::CloneAnnotation(object, nullptr);
    if (!clone)
        return;
    const float far = static_cast<float>(m_drawModel->Size) - kPreviewMargin;
    clone->put_RawPosition(kPreviewMargin, kPreviewMargin, far, far, false);
    // An object without the property reads as 3 and is drawn as cloned.
    CLongProp width(PROPID_LINETHICKNESS, kWidestPreviewLine);
    object->GetProperty(&width);
    if (width.m_value > kWidestPreviewLine)
        clone->PutProperty(CLongProp(PROPID_LINETHICKNESS, kWidestPreviewLine));
    clone->DrawAnnotation(context, static_cast<tagRECT*>(nullptr), false, 1.0f);
}
