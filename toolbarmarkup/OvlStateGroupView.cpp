#include "OvlStateGroupView.h"

#include "OvlStateGroupModel.h"
#include "OvlStateView.h"

OvlStateGroupView::OvlStateGroupView() = default;

OvlStateGroupView::~OvlStateGroupView() = default;

void OvlStateGroupView::Initialize(const boost::shared_ptr<OvlStateGroupModel>& model,
                                   const boost::shared_ptr<OvlController>& controller, OvlWidgetView* parent)
{
    m_groupModel = model;
    OvlPanelView::Initialize(boost::shared_ptr<OvlPanelModel>(model), controller, parent);
    if (model)
        SetState(model->GetStart());
}

boost::shared_ptr<OvlStateView> OvlStateGroupView::GetCurrentState() const
{
    return m_currentState;
}

bool OvlStateGroupView::SetState(const CAtlString& id)
{
    return SetState(boost::dynamic_pointer_cast<OvlStateView>(GetSubViewWithId(id)));
}

bool OvlStateGroupView::SetState(const boost::shared_ptr<OvlStateView>& state)
{
    if (!state)
        return false;
    if (state == m_currentState)
        return true;
    m_currentState = state;
    InvalidateWidget();
    return true;
}

void OvlStateGroupView::AddSubView(const boost::shared_ptr<OvlWidgetView>& view)
{
    if (boost::dynamic_pointer_cast<OvlStateView>(view))
        OvlPanelView::AddSubView(view);
}

void OvlStateGroupView::OnMouseDown(const boost::shared_ptr<OvlMouseEvent>& event)
{
    if (const boost::shared_ptr<OvlStateView> state = m_currentState)
        state->OnMouseDown(event);
}

void OvlStateGroupView::OnMouseUp(const boost::shared_ptr<OvlMouseEvent>& event)
{
    const boost::shared_ptr<OvlStateView> state = m_currentState;
    if (!state)
        return;
    SetState(state->GetNextStateId());
    state->OnMouseUp(event);
}

void OvlStateGroupView::OnMouseMove(const boost::shared_ptr<OvlMouseEvent>& event)
{
    if (const boost::shared_ptr<OvlStateView> state = m_currentState)
        state->OnMouseMove(event);
}

void OvlStateGroupView::OnMouseEnter(const boost::shared_ptr<OvlMouseEvent>& event)
{
    if (const boost::shared_ptr<OvlStateView> state = m_currentState)
        state->OnMouseEnter(event);
}

void OvlStateGroupView::OnMouseExit(const boost::shared_ptr<OvlMouseEvent>& event)
{
    if (const boost::shared_ptr<OvlStateView> state = m_currentState)
        state->OnMouseExit(event);
}

void OvlStateGroupView::RenderChildrenInto(const boost::shared_ptr<SDGraphicsContext>& context, const RectF* area)
{
    if (const boost::shared_ptr<OvlStateView> state = m_currentState)
        state->RenderInto(context, area);
}
