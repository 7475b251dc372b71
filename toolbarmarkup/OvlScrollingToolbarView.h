// The view of a scrolling toolbar: a scroll-back button, an inner toolbar
// that never overflows, a scroll-forward button and an optional close
// button; the scroll buttons pan the inner toolbar by 32 units a click.
#pragma once

#include "OvlFlowPanelView.h"

class OvlCloseButtonView;
class OvlScrollButtonView;
class OvlScrollingToolbarModel;
class OvlToolbarView;

class OvlScrollingToolbarView : public OvlFlowPanelView
{
public:
    // The distance one click of a scroll button pans.
    static const float SCROLL_STEP;

    OvlScrollingToolbarView();
    ~OvlScrollingToolbarView() override;

    using OvlFlowPanelView::Initialize;

    // Places the inner toolbar between the buttons; nothing until every
    // part exists.
    void SetSize(float width, float height) override;
    SizeF GetPreferredSize() const override;
    void OnInternalTrigger(OvlWidgetView* sender, const boost::shared_ptr<OvlTrigger>& trigger,
                           const boost::shared_ptr<OvlEvent>& event) override;
    // The inner toolbar's.
    DirectionType GetDirection() const override;

    // Leaves the view without its parts when the model does not give a
    // scroll button, a toolbar and a scroll button, in this order.
    virtual void Initialize(const boost::shared_ptr<OvlScrollingToolbarModel>& model,
                            const boost::shared_ptr<OvlController>& controller, OvlWidgetView* parent);
    virtual bool IsClosable() const;
    // Back is usable while the toolbar is panned, forward while its content
    // goes on past its end.
    virtual void CheckScrollButtons();

    bool HasParts() const;
    boost::shared_ptr<OvlScrollButtonView> GetScrollBackButton() const;
    boost::shared_ptr<OvlScrollButtonView> GetScrollForwardButton() const;
    boost::shared_ptr<OvlToolbarView> GetToolbar() const;
    boost::shared_ptr<OvlCloseButtonView> GetCloseButton() const;

private:
    boost::shared_ptr<OvlScrollingToolbarModel> m_model;
    boost::shared_ptr<OvlScrollButtonView> m_scrollBack;
    boost::shared_ptr<OvlScrollButtonView> m_scrollForward;
    boost::shared_ptr<OvlToolbarView> m_toolbar;
    boost::shared_ptr<OvlCloseButtonView> m_closeButton;
};
