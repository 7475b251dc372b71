// The button of any other drawing tool. For now it is sized from its model
// and hands its clicks to the controller.
#pragma once

#include "ButtonBase.h"
#include "DrawToolModel.h"

class CDrawToolButton : public CButtonBase
{
    Q_OBJECT

public:
    CDrawToolButton(CDrawToolModel* drawModel, CBaseController* baseController)
    {
        CreateButton(drawModel, baseController, nullptr);
    }
};
