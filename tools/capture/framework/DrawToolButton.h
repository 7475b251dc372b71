// The button of any other drawing tool: it shows the icon of its number
// and a click on it does nothing.
#pragma once

#include "ButtonBase.h"
#include "DrawToolModel.h"

class CDrawToolButton : public CButtonBase
{
    Q_OBJECT

public:
    CDrawToolButton(CDrawToolModel* drawModel, CBaseController* baseController);

public slots:
    void OnButtonClick() override {}
};
