/*
 * Sends repaint requests and screen coordinate queries on to the parent view without adding any
 * offset, and starts the panel with a window model.
 */
#include "OvlWindowView.h"

#include "OvlWindowModel.h"

namespace {

const float kSmallest = 1.1920929e-07f;

} // namespace

OvlWindowView::OvlWindowView() = default;

OvlWindowView::~OvlWindowView() = default;

void OvlWindowView::Initialize(const boost::shared_ptr<OvlWindowModel>& model,
                               const boost::shared_ptr<OvlController>& controller, OvlWidgetView* parent)
{
    OvlPanelView::Initialize(boost::shared_ptr<OvlPanelModel>(model), controller, parent);
}

void OvlWindowView::GetScreenCoordinates(float& x, float& y) const
{
    if (Parent())
        Parent()->GetScreenCoordinates(x, y);
}

void OvlWindowView::Invalidate(const RectF& rect)
{
    // A window 0 wide and 50 high forwards nothing, as both sides must exceed the threshold.
    if (Parent() && GetWidth() > kSmallest && GetHeight() > kSmallest)
        Parent()->Invalidate(rect);
}
