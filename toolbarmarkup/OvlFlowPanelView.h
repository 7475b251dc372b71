// A panel view that lays its children out one after another up, down, left
// or right, with margin, spacing, centring and fractional positions, and
// grows along the flow to fit them; it never shrinks.
#pragma once

#include "OvlFlowPanelModel.h"
#include "OvlPanelView.h"

class OvlSeparatorView;

class OvlFlowPanelView : public OvlPanelView
{
public:
    // The thickness a flow panel gives its separators.
    static const float SEPARATOR_SIZE;

    OvlFlowPanelView();
    ~OvlFlowPanelView() override;

    using OvlPanelView::Initialize;
    using OvlPanelView::RemoveSubView;

    // Sets the size, then lays out again.
    void SetSize(float width, float height) override;
    // The children's bounds with the margin on every side.
    SizeF GetPreferredSize() const override;
    void RepackLayout() override;
    void AddSubView(const boost::shared_ptr<OvlWidgetView>& view) override;
    void InsertSubView(uint32_t index, const boost::shared_ptr<OvlWidgetView>& view) override;
    bool RemoveSubView(const boost::shared_ptr<OvlWidgetView>& view, bool removeFromModel) override;
    bool RemoveSubView(OvlWidgetView* view, bool removeFromModel) override;

    virtual void Initialize(const boost::shared_ptr<OvlFlowPanelModel>& model,
                            const boost::shared_ptr<OvlController>& controller, OvlWidgetView* parent);
    virtual boost::shared_ptr<OvlFlowPanelModel> GetFlowPanelModel() const;
    virtual DirectionType GetDirection() const;
    // Inserts at the clamped index without the duplicate rule.
    virtual void InsertView(const boost::shared_ptr<OvlWidgetView>& view, int index);
    virtual void ResizeSeparator(const boost::shared_ptr<OvlWidgetView>& view);
    // The panel's width (or height) across the flow and SEPARATOR_SIZE along it.
    virtual void ResizeSeparator(const boost::shared_ptr<OvlSeparatorView>& separator);

private:
    void PlaceChild(const boost::shared_ptr<OvlWidgetView>& child, float margin, float spacing,
                    DirectionType direction);

    boost::shared_ptr<OvlFlowPanelModel> m_flowModel;
    float m_layoutX;
    float m_layoutY;
};
