// The caption's button that collapses and expands the panels of its tool
// window: a grey disc with a double chevron that turns with each click.
#pragma once

#include "ButtonBase.h"

class SDPen;
class SDSolidBrush;

class CCollapseButton : public CButtonBase
{
    Q_OBJECT

public:
    CCollapseButton();
    ~CCollapseButton() override;

    void OnButtonClick() override;
    // Shrinks the rectangle by one pixel on each side and draws into it.
    virtual void DrawButton(const boost::shared_ptr<SDGraphicsContext>& context, QRect* rect);
    // Remakes the pens and the brush.
    virtual void GetButtonBrushes();

    bool IsCollapsed() const { return m_collapsed; }
    // 1: arrows up and down; 0: left and right.
    void SetOrientation(int orientation) { m_orientation = orientation; }
    int Orientation() const { return m_orientation; }

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    bool m_collapsed = false;
    int m_orientation = 1;
    SDPen* m_outlinePen = nullptr;
    SDPen* m_arrowPen = nullptr;
    SDSolidBrush* m_fillBrush = nullptr;
};
