// The view of a check box: a left release toggles it, any release lifts its
// pressed look; it draws as a panel, its box and text being its model's
// children.
#pragma once

#include "OvlToggleButtonView.h"

class OvlCheckboxModel;

class OvlCheckboxView : public OvlToggleButtonView
{
public:
    OvlCheckboxView();
    ~OvlCheckboxView() override;

    using OvlToggleButtonView::Initialize;

    void OnMouseUp(const boost::shared_ptr<OvlMouseEvent>& event) override;
    void RenderInto(const boost::shared_ptr<SDGraphicsContext>& context, const RectF* area) override;
    void SetDown(bool down) override;
    void SetChecked(bool checked) override;

    virtual void Initialize(const boost::shared_ptr<OvlCheckboxModel>& model,
                            const boost::shared_ptr<OvlController>& controller, OvlWidgetView* parent);
    virtual boost::shared_ptr<OvlCheckboxModel> GetCheckboxModel() const;

private:
    boost::shared_ptr<OvlCheckboxModel> m_checkboxModel;
};
