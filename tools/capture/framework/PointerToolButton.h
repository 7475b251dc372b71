// The button of a pointer tool. For now it is sized from its model and
// hands its clicks to the controller.
#pragma once

#include "ButtonBase.h"
#include "PointerToolModel.h"

class CPointerToolButton : public CButtonBase
{
    Q_OBJECT

public:
    CPointerToolButton(CPointerToolModel* pointerModel, CBaseController* baseController)
    {
        CreateButton(pointerModel, baseController, nullptr);
    }
};
