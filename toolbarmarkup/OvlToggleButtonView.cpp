#include "OvlToggleButtonView.h"

#include "OvlMouseEvent.h"
#include "OvlToggleButtonModel.h"

OvlToggleButtonView::OvlToggleButtonView() = default;

OvlToggleButtonView::~OvlToggleButtonView() = default;

void OvlToggleButtonView::Initialize(const boost::shared_ptr<OvlToggleButtonModel>& model,
                                     const boost::shared_ptr<OvlController>& controller, OvlWidgetView* parent)
{
    m_toggleModel = model;
    OvlButtonView::Initialize(boost::shared_ptr<OvlButtonModel>(model), controller, parent);
}

boost::shared_ptr<OvlToggleButtonModel> OvlToggleButtonView::GetToggleButtonModel() const
{
    return m_toggleModel;
}

void OvlToggleButtonView::OnMouseUp(const boost::shared_ptr<OvlMouseEvent>& event)
{
    if (!event || !m_toggleModel || !GetButtonModel())
        return;
    if (AllowClick() && m_toggleModel->IsEnabled() && event->GetButtonHeld() == OVL_MOUSE_BUTTON_LEFT)
        m_toggleModel->Toggle();
    OvlButtonView::OnMouseUp(event);
}

void OvlToggleButtonView::SetChecked(bool checked)
{
    if (!m_toggleModel || m_toggleModel->IsChecked() == checked)
        return;
    m_toggleModel->SetChecked(checked);
    InvalidateWidget();
}

bool OvlToggleButtonView::IsCheckedForPainting() const
{
    return m_toggleModel && m_toggleModel->IsChecked();
}
