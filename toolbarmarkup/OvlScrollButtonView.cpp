/*
 * Draws a scroll button as a single filled triangle, taking the direction from the model and the
 * size and state from the view. The instance path uses brushes made once in the constructor; the
 * static overload without brushes makes its own and then joins the same drawing code, so any
 * button view can be given an arrow.
 */
#include "OvlScrollButtonView.h"

#include "OvlScrollButtonModel.h"

#include "SDGraphicsContext.h"
#include "SDSolidBrush.h"

namespace {

const uint32_t kArrowColor = 0xFF3F3F3F;
const uint32_t kInactiveArrowColor = 0xFFC8C8C8;

} // namespace

OvlScrollButtonView::OvlScrollButtonView()
    : m_arrowBrush(new SDSolidBrush(Color(kArrowColor))),
      m_inactiveArrowBrush(new SDSolidBrush(Color(kInactiveArrowColor)))
{
}

OvlScrollButtonView::~OvlScrollButtonView() = default;

void OvlScrollButtonView::Initialize(const boost::shared_ptr<OvlScrollButtonModel>& model,
                                     const boost::shared_ptr<OvlController>& controller, OvlWidgetView* parent)
{
    m_scrollModel = model;
    // The explicit cast to the base model selects the base class overload, which does the rest of
    // the binding.
    OvlButtonView::Initialize(boost::shared_ptr<OvlButtonModel>(model), controller, parent);
}

boost::shared_ptr<OvlScrollButtonModel> OvlScrollButtonView::GetScrollButtonModel() const
{
    return m_scrollModel;
}

DirectionType OvlScrollButtonView::GetDirection() const
{
    // A view that is not yet bound to a model answers right.
    return m_scrollModel ? m_scrollModel->GetDirection() : OVL_DIRECTION_RIGHT;
}

void OvlScrollButtonView::RenderInto(const boost::shared_ptr<SDGraphicsContext>& context, const RectF*)
{
    RenderScrollArrow(this, GetDirection(), m_arrowBrush, m_inactiveArrowBrush, context);
}

void OvlScrollButtonView::RenderScrollArrow(OvlButtonView* view, DirectionType direction,
                                            const boost::shared_ptr<SDGraphicsContext>& context)
{
    // Both brushes are made anew on every call; a caller that draws often can keep its own and use
    // the other overload.
    const boost::shared_ptr<SDBrush> brush(new SDSolidBrush(Color(kArrowColor)));
    const boost::shared_ptr<SDBrush> inactive(new SDSolidBrush(Color(kInactiveArrowColor)));
    RenderScrollArrow(view, direction, brush, inactive, context);
}

// Each arrow is defined in a box 4 wide and 8 high at the origin and then moved into place. It is
// centred across the button and sits 2 units from the edge it points away from. For a 16 by 32
// button pointing left, dx is 10 and dy is 12, so the tip lands at (10, 16) and the base at x 14.
void OvlScrollButtonView::RenderScrollArrow(OvlButtonView* view, DirectionType direction,
                                            const boost::shared_ptr<SDBrush>& brush,
                                            const boost::shared_ptr<SDBrush>& inactiveBrush,
                                            const boost::shared_ptr<SDGraphicsContext>& context)
{
    if (!context || !view)
        return;
    const float W = view->GetWidth();
    const float H = view->GetHeight();
    PointF arrow[ARROW_POINTS_COUNT];
    float dx = 0.0f, dy = 0.0f;
    switch (direction) {
    case OVL_DIRECTION_UP:
        arrow[0] = PointF(4.0f, 8.0f), arrow[1] = PointF(2.0f, 0.0f), arrow[2] = PointF(0.0f, 8.0f);
        dx = (W - 4.0f) * 0.5f, dy = H - 10.0f;
        break;
    case OVL_DIRECTION_DOWN:
        arrow[0] = PointF(0.0f, 0.0f), arrow[1] = PointF(2.0f, 8.0f), arrow[2] = PointF(4.0f, 0.0f);
        dx = (W - 4.0f) * 0.5f, dy = 2.0f;
        break;
    case OVL_DIRECTION_LEFT:
        arrow[0] = PointF(4.0f, 0.0f), arrow[1] = PointF(0.0f, 4.0f), arrow[2] = PointF(4.0f, 8.0f);
        dx = W - 6.0f, dy = (H - 8.0f) * 0.5f;
        break;
    case OVL_DIRECTION_RIGHT:
        arrow[0] = PointF(0.0f, 0.0f), arrow[1] = PointF(0.0f, 8.0f), arrow[2] = PointF(4.0f, 4.0f);
        dx = 2.0f, dy = (H - 8.0f) * 0.5f;
        break;
    // Any other direction gets the downward arrow, centred both ways.
    default:
        arrow[0] = PointF(0.0f, 0.0f), arrow[1] = PointF(2.0f, 8.0f), arrow[2] = PointF(4.0f, 0.0f);
        dx = (W - 4.0f) * 0.5f, dy = (H - 8.0f) * 0.5f;
        break;
    }
    context->TranslateTransform(dx, dy);
    // A button that is held down is drawn in the light colour, just like a disabled one.
    const bool active = view->IsEnabled() && !view->IsDown();
    context->FillPolygon(active ? brush.get() : inactiveBrush.get(), arrow, ARROW_POINTS_COUNT, SDFillModeAlternate);
    // Undoes the shift, so whatever is drawn next with this context is not displaced.
    context->TranslateTransform(-dx, -dy);
}
