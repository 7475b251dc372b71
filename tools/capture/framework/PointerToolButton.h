// The button of a pointer tool: an arrow in the pointer's colour over its
// icon; a click has the controller show the pointer in that colour.
#pragma once

#include "ButtonBase.h"
#include "PointerToolModel.h"

class QPaintEvent;

class CPointerToolButton : public CButtonBase
{
    Q_OBJECT

public:
    CPointerToolButton(CPointerToolModel* pointerModel, CBaseController* baseController);

    // Paints the coloured arrow; the rectangle is not used.
    virtual void FillIcon(const boost::shared_ptr<SDGraphicsContext>& context, QRect* rect);

    int ToolNumber() const { return m_toolNumber; }
    int ArrowSize() const { return m_arrowSize; }

protected:
    void mousePressEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void mouseDoubleClickEvent(QMouseEvent* event) override;
    void paintEvent(QPaintEvent* event) override;

private:
    int m_toolNumber;
    int m_arrowSize;
    // The model's PointerNum; -1 is the default colour.
    long long m_colourIndex;
    bool m_doubleClicked;
};
