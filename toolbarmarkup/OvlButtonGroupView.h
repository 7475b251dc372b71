// The view of a button group: lays its buttons out as a flow panel; it does
// not make them exclusive.
#pragma once

#include "OvlFlowPanelView.h"

class OvlButtonGroupModel;

class OvlButtonGroupView : public OvlFlowPanelView
{
public:
    OvlButtonGroupView();
    ~OvlButtonGroupView() override;

    using OvlFlowPanelView::Initialize;

    virtual void Initialize(const boost::shared_ptr<OvlButtonGroupModel>& model,
                            const boost::shared_ptr<OvlController>& controller, OvlWidgetView* parent);

private:
    boost::shared_ptr<OvlButtonGroupModel> m_groupModel;
};
