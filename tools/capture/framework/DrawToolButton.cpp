#include "DrawToolButton.h"

CDrawToolButton::CDrawToolButton(CDrawToolModel* drawModel, CBaseController* baseController)
{
    model = drawModel;
    CreateButton(drawModel, baseController, MakeResourceIcon(drawModel ? static_cast<int>(drawModel->ToolID) : 0));
    connect(this, &QPushButton::clicked, this, &CDrawToolButton::OnButtonClick);
}
