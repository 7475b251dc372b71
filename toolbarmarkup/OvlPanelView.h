// The view of a panel: owns the views of its children, routes mouse and
// drag-and-drop input to the child under the pointer in that child's own
// coordinates, draws its background by style and its children clipped.
#pragma once

#include "OvlWidgetView.h"

#include <vector>

class OvlPanelModel;

typedef std::vector<boost::shared_ptr<OvlWidgetView>> OvlWidgetViewList;

class OvlPanelView : public OvlWidgetView
{
public:
    OvlPanelView();
    ~OvlPanelView() override;

    using OvlWidgetView::Initialize;

    // The model's size, or the preferred size where the model's is 0.
    float GetHeight() const override;
    float GetWidth() const override;
    // The bounds of the children's view rectangles.
    SizeF GetPreferredSize() const override;
    void OnMouseDown(const boost::shared_ptr<OvlMouseEvent>& event) override;
    void OnMouseUp(const boost::shared_ptr<OvlMouseEvent>& event) override;
    void OnMouseMove(const boost::shared_ptr<OvlMouseEvent>& event) override;
    void OnMouseEnter(const boost::shared_ptr<OvlMouseEvent>& event) override;
    void OnMouseExit(const boost::shared_ptr<OvlMouseEvent>& event) override;
    void OnDragEnter(float x, float y, const boost::shared_ptr<OvlObjectModel>& dragged) override;
    void OnDragMove(float x, float y, const boost::shared_ptr<OvlObjectModel>& dragged) override;
    void OnDragLeave() override;
    void OnDrop(float x, float y, const boost::shared_ptr<OvlObjectModel>& dragged) override;
    void OnDrop(const boost::shared_ptr<OvlDndDropEvent>& event) override;
    void OnDndFinish(const boost::shared_ptr<OvlEvent>& event) override;
    void RenderInto(const boost::shared_ptr<SDGraphicsContext>& context, const RectF* area) override;
    // A disabled panel drops every trigger.
    void PassTrigger(OvlWidgetView* sender, const boost::shared_ptr<OvlTrigger>& trigger,
                     const boost::shared_ptr<OvlEvent>& event) override;
    void OnInternalTrigger(OvlWidgetView* sender, const boost::shared_ptr<OvlTrigger>& trigger,
                           const boost::shared_ptr<OvlEvent>& event) override;

    // Binds the panel and builds the views of its children.
    virtual void Initialize(const boost::shared_ptr<OvlPanelModel>& model,
                            const boost::shared_ptr<OvlController>& controller, OvlWidgetView* parent);
    virtual boost::shared_ptr<OvlPanelModel> GetPanelModel() const;
    // Later children over earlier ones, clipped to the panel.
    virtual void RenderChildrenInto(const boost::shared_ptr<SDGraphicsContext>& context, const RectF* area);
    virtual void PanSubViews(float dx, float dy);
    virtual PointF GetPanOffset() const;
    virtual void SetAllowsDuplicateSubViews(bool allows);
    virtual bool AllowsDuplicateSubViews() const;
    virtual void RepackLayout();
    // Empty views are ignored; where ids must be unique, a child with the
    // same id goes first (so adding a child again moves it).
    virtual void AddSubView(const boost::shared_ptr<OvlWidgetView>& view);
    virtual void InsertSubView(uint32_t index, const boost::shared_ptr<OvlWidgetView>& view);
    // False when the view is not a child. The view's parent pointer stays.
    virtual bool RemoveSubView(const boost::shared_ptr<OvlWidgetView>& view, bool removeFromModel);
    virtual bool RemoveSubView(OvlWidgetView* view, bool removeFromModel);
    // Removes the children with the view's id (never for a separator),
    // lowering index for each one removed in front of it.
    virtual void RemoveDuplicateSubViews(const boost::shared_ptr<OvlWidgetView>& view, bool removeFromModel,
                                         uint32_t* index);
    virtual void OnSetActive(bool active);

    // The children themselves, not a copy.
    boost::shared_ptr<OvlWidgetViewList> WidgetViews();
    // The first enabled child hit at a point in the panel's coordinates.
    boost::shared_ptr<OvlWidgetView> GetSubViewAt(float x, float y) const;
    // Depth first through nested panels.
    boost::shared_ptr<OvlWidgetView> GetSubViewWithId(const CAtlString& id) const;
    // Enables and shows the panel's model, or disables and hides it.
    void SetActive(bool active);
    boost::shared_ptr<OvlWidgetView> GetHoverChild() const;
    boost::shared_ptr<OvlWidgetView> GetDragTarget() const;

private:
    // A copy of the child list, so that a walk survives changes to it.
    OvlWidgetViewList Children() const;
    void RenderBackground(const boost::shared_ptr<SDGraphicsContext>& context, const RectF* area);

    float m_panOffsetX;
    float m_panOffsetY;
    boost::shared_ptr<OvlPanelModel> m_panelModel;
    boost::shared_ptr<OvlWidgetViewList> m_subViews;
    boost::shared_ptr<OvlWidgetView> m_hoverChild;
    boost::shared_ptr<OvlWidgetView> m_pCurrentDragTarget;
};
