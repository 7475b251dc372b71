#include "CommandButton.h"

#include "BaseController.h"
#include "CommandToolModel.h"

#include <QFileInfo>
#include <QIcon>

CCommandButton::CCommandButton(CCommandToolModel* commandModel, CBaseController* baseController)
{
    if (!commandModel)
        return;
    m_commandNumber = commandModel->ToolID;
    QIcon* buttonIcon = nullptr;
    if (m_commandNumber == CCommandToolModel::APPLICATION_TOOL_ID)
    {
        m_launcher = true;
        m_iconPath = QString(commandModel->iconPath);
        m_programPath = QString(commandModel->applicationPath);
        SetToolTip(QFileInfo(m_programPath).fileName());
        buttonIcon = new QIcon(m_iconPath);
    }
    else
    {
        buttonIcon = MakeResourceIcon(m_commandNumber);
        if (baseController)
            SetToolTip(QString(baseController->LoadStringFromID(m_commandNumber)));
    }
    CreateButton(commandModel, baseController, buttonIcon);
}

void CCommandButton::OnButtonClick()
{
    if (controller)
        controller->OnCommandButton(this);
}
