// The view of a state group: shows one of its states at a time and moves
// on to the state's successor at every release.
#pragma once

#include "OvlPanelView.h"

class OvlStateGroupModel;
class OvlStateView;

class OvlStateGroupView : public OvlPanelView
{
public:
    OvlStateGroupView();
    ~OvlStateGroupView() override;

    using OvlPanelView::Initialize;

    void OnMouseDown(const boost::shared_ptr<OvlMouseEvent>& event) override;
    // The release goes, after the switch, to the state it arrived in.
    void OnMouseUp(const boost::shared_ptr<OvlMouseEvent>& event) override;
    void OnMouseMove(const boost::shared_ptr<OvlMouseEvent>& event) override;
    void OnMouseEnter(const boost::shared_ptr<OvlMouseEvent>& event) override;
    void OnMouseExit(const boost::shared_ptr<OvlMouseEvent>& event) override;
    // Only the current state, in the group's own coordinates.
    void RenderChildrenInto(const boost::shared_ptr<SDGraphicsContext>& context, const RectF* area) override;
    // Keeps state views only; any other view is dropped.
    void AddSubView(const boost::shared_ptr<OvlWidgetView>& view) override;

    virtual void Initialize(const boost::shared_ptr<OvlStateGroupModel>& model,
                            const boost::shared_ptr<OvlController>& controller, OvlWidgetView* parent);
    virtual boost::shared_ptr<OvlStateView> GetCurrentState() const;
    // False when there is no state with the id below the group.
    virtual bool SetState(const CAtlString& id);
    virtual bool SetState(const boost::shared_ptr<OvlStateView>& state);

private:
    boost::shared_ptr<OvlStateGroupModel> m_groupModel;
    boost::shared_ptr<OvlStateView> m_currentState;
};
