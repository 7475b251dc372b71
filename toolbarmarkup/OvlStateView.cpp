#include "OvlStateView.h"

#include "OvlStateModel.h"

OvlStateView::OvlStateView() = default;

OvlStateView::~OvlStateView() = default;

void OvlStateView::Initialize(const boost::shared_ptr<OvlStateModel>& model,
                              const boost::shared_ptr<OvlController>& controller, OvlWidgetView* parent)
{
    m_stateModel = model;
    OvlPanelView::Initialize(boost::shared_ptr<OvlPanelModel>(model), controller, parent);
}

boost::shared_ptr<OvlStateModel> OvlStateView::GetStateModel() const
{
    return m_stateModel;
}

CAtlString OvlStateView::GetNextStateId() const
{
    return m_stateModel ? m_stateModel->GetNextStateId() : CAtlString();
}
