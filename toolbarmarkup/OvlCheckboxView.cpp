/*
 * Works on the model rather than on its own state: a release toggles the model, lifts the pressed
 * flag and then runs the click triggers. Initialize must have bound the model, or a release does
 * nothing.
 */
#include "OvlCheckboxView.h"

#include "OvlCheckboxModel.h"
#include "OvlMouseEvent.h"

OvlCheckboxView::OvlCheckboxView() = default;

OvlCheckboxView::~OvlCheckboxView() = default;

void OvlCheckboxView::Initialize(const boost::shared_ptr<OvlCheckboxModel>& model,
                                 const boost::shared_ptr<OvlController>& controller, OvlWidgetView* parent)
{
    m_checkboxModel = model;
    OvlToggleButtonView::Initialize(boost::shared_ptr<OvlToggleButtonModel>(model), controller, parent);
}

boost::shared_ptr<OvlCheckboxModel> OvlCheckboxView::GetCheckboxModel() const
{
    return m_checkboxModel;
}

void OvlCheckboxView::OnMouseUp(const boost::shared_ptr<OvlMouseEvent>& event)
{
    if (!event || !m_checkboxModel || !GetToggleButtonModel() || !GetButtonModel())
        return;
    if (AllowClick()) {
        // Toggled before DoTrigger, so a click handler reads the new state, not the old one.
        if (m_checkboxModel->IsEnabled() && event->GetButtonHeld() == OVL_MOUSE_BUTTON_LEFT)
            m_checkboxModel->Toggle();
        // Goes through the check box model, so the inner box comes up too.
        SetDown(false);
    }
    // Only the click triggers: the base's release triggers do not run.
    DoTrigger(event);
}

void OvlCheckboxView::RenderInto(const boost::shared_ptr<SDGraphicsContext>& context, const RectF* area)
{
    // Goes past the button's painting, so no skin is chosen and pressed content is not shifted.
    OvlPanelView::RenderInto(context, area);
}

void OvlCheckboxView::SetDown(bool down)
{
    if (m_checkboxModel)
        m_checkboxModel->SetDown(down);
    InvalidateWidget();
}

void OvlCheckboxView::SetChecked(bool checked)
{
    // An unchanged value returns here and causes no redraw.
    if (!m_checkboxModel || m_checkboxModel->IsChecked() == checked)
        return;
    m_checkboxModel->SetChecked(checked);
    InvalidateWidget();
}
