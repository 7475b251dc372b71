// The groove between groups of buttons in the document camera's drawer.
#pragma once

#include "DocCamButton.h"

class CDocCamDrawerSeparator : public IDocCamWidget
{
public:
    CDocCamDrawerSeparator();
    ~CDocCamDrawerSeparator() override;

    // A dark and a light line down the middle of the rectangle.
    void Render(boost::shared_ptr<SDGraphicsContext> const& gc) override;
    virtual void SetPosition(RectF const& rect);

    RectF Rect() const { return m_rect; }

private:
    RectF m_rect;
};
