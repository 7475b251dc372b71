// The view of a toggle button: a left release flips its checked state
// before the click triggers fire, so they see the new state.
#pragma once

#include "OvlButtonView.h"

class OvlToggleButtonModel;

class OvlToggleButtonView : public OvlButtonView
{
public:
    OvlToggleButtonView();
    ~OvlToggleButtonView() override;

    using OvlButtonView::Initialize;

    void OnMouseUp(const boost::shared_ptr<OvlMouseEvent>& event) override;

    virtual void Initialize(const boost::shared_ptr<OvlToggleButtonModel>& model,
                            const boost::shared_ptr<OvlController>& controller, OvlWidgetView* parent);
    virtual boost::shared_ptr<OvlToggleButtonModel> GetToggleButtonModel() const;
    // From outside, without any trigger; repaints only on a change.
    virtual void SetChecked(bool checked);

protected:
    bool IsCheckedForPainting() const override;

private:
    boost::shared_ptr<OvlToggleButtonModel> m_toggleModel;
};
