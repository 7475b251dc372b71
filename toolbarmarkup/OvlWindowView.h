// The view of a window element: a panel at the origin of its host that
// passes repaint requests and screen points straight to its parent.
#pragma once

#include "OvlPanelView.h"

class OvlWindowModel;

class OvlWindowView : public OvlPanelView
{
public:
    OvlWindowView();
    ~OvlWindowView() override;

    using OvlPanelView::Initialize;

    void GetScreenCoordinates(float& x, float& y) const override;
    // Dropped without a parent or while the window has no area.
    void Invalidate(const RectF& rect) override;

    virtual void Initialize(const boost::shared_ptr<OvlWindowModel>& model,
                            const boost::shared_ptr<OvlController>& controller, OvlWidgetView* parent);
};
