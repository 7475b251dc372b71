// The button of an annotation drawing tool. For now it is sized from its
// model and hands its clicks to the controller; its own face and the
// annotation tool's clicks come with the drawing-tool buttons.
#pragma once

#include "ButtonBase.h"
#include "DrawToolModel.h"

class CAnnotToolButton : public CButtonBase
{
    Q_OBJECT

public:
    CAnnotToolButton(CDrawToolModel* drawModel, CBaseController* baseController)
    {
        CreateButton(drawModel, baseController, nullptr);
    }
};
