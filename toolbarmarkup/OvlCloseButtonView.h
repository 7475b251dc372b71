// The close button of a scrolling toolbar: a grey cross in the middle.
#pragma once

#include "OvlButtonView.h"

class OvlCloseButtonView : public OvlButtonView
{
public:
    OvlCloseButtonView();
    ~OvlCloseButtonView() override;

    // Always paints the cross, whatever area is being drawn.
    void RenderInto(const boost::shared_ptr<SDGraphicsContext>& context, const RectF* area) override;
};
