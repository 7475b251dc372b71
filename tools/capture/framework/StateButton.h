// The button of a state tool. For now it is sized from its model and hands
// its clicks to the controller.
#pragma once

#include "ButtonBase.h"
#include "StateToolModel.h"

class CStateButton : public CButtonBase
{
    Q_OBJECT

public:
    CStateButton(CStateToolModel* stateModel, CBaseController* baseController)
    {
        CreateButton(stateModel, baseController, nullptr);
    }
};
