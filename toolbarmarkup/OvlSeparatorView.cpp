#include "OvlSeparatorView.h"

#include "OvlSeparatorModel.h"

#include "SDGraphicsContext.h"
#include "SDPen.h"

OvlSeparatorView::OvlSeparatorView()
    : m_darkPen(new SDPen(Color(255, 63, 63, 63), 1.0f, false)),
      m_lightPen(new SDPen(Color(255, 223, 223, 223), 1.0f, false))
{
}

OvlSeparatorView::~OvlSeparatorView() = default;

void OvlSeparatorView::Initialize(const boost::shared_ptr<OvlSeparatorModel>& model,
                                  const boost::shared_ptr<OvlController>& controller, OvlWidgetView* parent)
{
    m_separatorModel = model;
    OvlWidgetView::Initialize(model, controller, parent);
}

boost::shared_ptr<OvlSeparatorModel> OvlSeparatorView::GetSeparatorModel() const
{
    return m_separatorModel;
}

void OvlSeparatorView::RenderInto(const boost::shared_ptr<SDGraphicsContext>& context, const RectF* area)
{
    if (!HitTestWidgetAgainstRectangle(area) || !context)
        return;
    const float w = GetWidth();
    const float h = GetHeight();
    if (h < w) {
        const float c = h * 0.5f - 0.5f;
        context->DrawLine(m_darkPen.get(), PointF(5.0f, c), PointF(w - 5.0f, c));
        context->DrawLine(m_lightPen.get(), PointF(5.0f, c + 1.0f), PointF(w - 5.0f, c + 1.0f));
        return;
    }
    const float c = w * 0.5f - 0.5f;
    context->DrawLine(m_darkPen.get(), PointF(c, 5.0f), PointF(c, h - 5.0f));
    context->DrawLine(m_lightPen.get(), PointF(c + 1.0f, 5.0f), PointF(c + 1.0f, h - 5.0f));
}
