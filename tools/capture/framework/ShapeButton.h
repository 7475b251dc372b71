// The button of a shape tool: the tool's shape itself, drawn inside the
// button with a line no wider than 3.
#pragma once

#include "AnnotToolButton.h"

class QPaintEvent;

class CShapeButton : public CAnnotToolButton
{
    Q_OBJECT

public:
    CShapeButton(CDrawToolModel* drawModel, CBaseController* baseController);

    // Paints the shape; no rectangle is needed.
    virtual void DrawMiddleLayer(const boost::shared_ptr<SDGraphicsContext>& context, QRect* rect);

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    CDrawToolModel* m_drawModel;
};
