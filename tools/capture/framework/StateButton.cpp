#include "StateButton.h"

#include "BaseController.h"

#include <QIcon>
#include <QMouseEvent>

CStateButton::CStateButton(CStateToolModel* stateModel, CBaseController* baseController) : m_stateNumber(0)
{
    if (stateModel)
    {
        m_stateNumber = stateModel->ToolID;
        CreateButton(stateModel, baseController, MakeResourceIcon(m_stateNumber));
        if (baseController)
            SetToolTip(QString(baseController->LoadStringFromID(m_stateNumber)));
        model = stateModel;
    }
    connect(this, &QPushButton::clicked, this, &CStateButton::OnButtonClick);
    connect(this, &QPushButton::toggled, this, &CStateButton::OnButtonToggle);
    setCheckable(true);
}

CStateButton::CStateButton(int stateNumber) : m_stateNumber(stateNumber) {}

void CStateButton::OnButtonToggle(bool checked)
{
    auto* stateModel = static_cast<CStateToolModel*>(model);
    const QString number = stateModel ? QString::number(stateModel->ToolID) : QString();
    if (checked)
    {
        AdoptIcon(new QIcon(QStringLiteral(":2") + number));
        if (controller && stateModel)
            controller->SendMouseState(static_cast<unsigned int>(stateModel->ToolID));
    }
    else
    {
        AdoptIcon(new QIcon(QStringLiteral(":") + number));
    }
}

// The events stay with the button: a click neither emits clicked() nor
// checks it; the controller switches the state and the pressed looks.
void CStateButton::mousePressEvent(QMouseEvent* event)
{
    ShowLeftPress(event);
}

void CStateButton::mouseReleaseEvent(QMouseEvent* event)
{
    if (!ShowLeftRelease(event))
        return;
    if (controller)
        controller->OnStateToolClick(this);
}
