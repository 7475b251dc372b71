/*
 * Keeps the model under its group type, then passes the same object to the flow panel's
 * Initialize, which does the actual setup.
 */
#include "OvlButtonGroupView.h"

#include "OvlButtonGroupModel.h"

OvlButtonGroupView::OvlButtonGroupView() = default;

OvlButtonGroupView::~OvlButtonGroupView() = default;

void OvlButtonGroupView::Initialize(const boost::shared_ptr<OvlButtonGroupModel>& model,
                                    const boost::shared_ptr<OvlController>& controller, OvlWidgetView* parent)
{
    m_groupModel = model;
    OvlFlowPanelView::Initialize(boost::shared_ptr<OvlFlowPanelModel>(model), controller, parent);
}
