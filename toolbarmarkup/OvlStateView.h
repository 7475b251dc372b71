// The view of one state of a state group: a panel that names the state
// that follows it.
#pragma once

#include "OvlPanelView.h"

class OvlStateModel;

class OvlStateView : public OvlPanelView
{
public:
    OvlStateView();
    ~OvlStateView() override;

    using OvlPanelView::Initialize;

    virtual void Initialize(const boost::shared_ptr<OvlStateModel>& model,
                            const boost::shared_ptr<OvlController>& controller, OvlWidgetView* parent);
    virtual boost::shared_ptr<OvlStateModel> GetStateModel() const;
    virtual CAtlString GetNextStateId() const;

private:
    boost::shared_ptr<OvlStateModel> m_stateModel;
};
