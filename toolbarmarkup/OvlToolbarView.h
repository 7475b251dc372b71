// The view of a toolbar: a flow panel of buttons that moves the children
// that no longer fit into an overflow list behind an overflow button, shows
// where a dragged button would go, keeps its panned content within bounds
// and inserts dropped buttons.
#pragma once

#include "OvlFlowPanelView.h"

class OvlButtonView;
class OvlToolbarModel;

class OvlToolbarView : public OvlFlowPanelView
{
public:
    static constexpr int32_t NO_DRAG_FEEDBACK = -1;

    OvlToolbarView();
    ~OvlToolbarView() override;

    using OvlFlowPanelView::Initialize;
    using OvlPanelView::OnDrop;

    // Resizes without laying out, then updates the overflow and keeps the
    // panned content in view.
    void SetSize(float width, float height) override;
    // Neither shows feedback nor reaches the children.
    void OnDragEnter(float x, float y, const boost::shared_ptr<OvlObjectModel>& dragged) override;
    void OnDragMove(float x, float y, const boost::shared_ptr<OvlObjectModel>& dragged) override;
    void OnDragLeave() override;
    void OnDrop(float x, float y, const boost::shared_ptr<OvlObjectModel>& dragged) override;
    void OnDrop(const boost::shared_ptr<OvlDndDropEvent>& event) override;
    void OnDndFinish(const boost::shared_ptr<OvlEvent>& event) override;
    void RenderInto(const boost::shared_ptr<SDGraphicsContext>& context, const RectF* area) override;
    // Drag-and-drop triggers end here.
    void PassTrigger(OvlWidgetView* sender, const boost::shared_ptr<OvlTrigger>& trigger,
                     const boost::shared_ptr<OvlEvent>& event) override;
    void OnInternalTrigger(OvlWidgetView* sender, const boost::shared_ptr<OvlTrigger>& trigger,
                           const boost::shared_ptr<OvlEvent>& event) override;
    // Horizontal toolbars never pan past the start or the end of their content.
    void PanSubViews(float dx, float dy) override;
    void InsertSubView(uint32_t index, const boost::shared_ptr<OvlWidgetView>& view) override;

    virtual void Initialize(const boost::shared_ptr<OvlToolbarModel>& model,
                            const boost::shared_ptr<OvlController>& controller, OvlWidgetView* parent);
    virtual CAtlString GetOldDragSource() const;
    // Hooks called on resizing; empty here.
    virtual void ShowOverflow(int index);
    virtual void HideOverflow();

    boost::shared_ptr<OvlToolbarModel> GetToolbarModel() const;
    // False suppresses the overflow, true allows it again.
    void DisableOverflow(bool allow);
    bool IsOverflowSuppressed() const;
    void UpdateOverflow();
    void ShowOverflowButton(bool show);
    int32_t GetDragFeedbackIndex(float x, float y) const;
    RectF GetDragFeedbackRect(int32_t index) const;
    void DrawDragFeedback(const boost::shared_ptr<SDGraphicsContext>& context, const RectF* invalid);
    void InsertModelAt(int32_t index, const boost::shared_ptr<OvlObjectModel>& model);
    void InsertModelAt(float x, float y, const boost::shared_ptr<OvlObjectModel>& model);

    int32_t GetStoredDragFeedbackIndex() const;
    boost::shared_ptr<OvlWidgetViewList> GetOverflowList() const;
    boost::shared_ptr<OvlButtonView> GetOverflowButton() const;

private:
    boost::shared_ptr<OvlToolbarModel> m_toolbarModel;
    int32_t m_dropFeedbackIndex;
    bool m_overflowSuppressed;
    boost::shared_ptr<OvlWidgetViewList> m_overflowList;
    boost::shared_ptr<OvlButtonView> m_overflowButton;
};
