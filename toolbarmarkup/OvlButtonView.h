// The view of a button: turns mouse input into the pressed state and into
// "button.click" triggers, lays its content out centred, can show its label
// under the content, and paints its face with the skin of its style.
#pragma once

#include "OvlPanelView.h"

class OvlButtonModel;
class OvlTextView;

enum eOvlButtonViewMode : int32_t {
    OVL_BUTTON_VIEW_MODE_CONTENT = 0,
    OVL_BUTTON_VIEW_MODE_LABEL = 2,
};

class OvlButtonView : public OvlPanelView
{
public:
    OvlButtonView();
    ~OvlButtonView() override;

    using OvlPanelView::Initialize;
    using OvlPanelView::RemoveSubView;

    // In label mode the label's height is added, and its width counts
    // where it is wider than the model.
    float GetHeight() const override;
    float GetWidth() const override;
    SizeF GetPreferredSize() const override;
    void OnMouseDown(const boost::shared_ptr<OvlMouseEvent>& event) override;
    void OnMouseUp(const boost::shared_ptr<OvlMouseEvent>& event) override;
    void OnMouseEnter(const boost::shared_ptr<OvlMouseEvent>& event) override;
    void OnMouseExit(const boost::shared_ptr<OvlMouseEvent>& event) override;
    void RenderInto(const boost::shared_ptr<SDGraphicsContext>& context, const RectF* area) override;
    // Centres every child; a text wider than the button widens it.
    void RepackLayout() override;
    void AddSubView(const boost::shared_ptr<OvlWidgetView>& view) override;
    void InsertSubView(uint32_t index, const boost::shared_ptr<OvlWidgetView>& view) override;

    // Also builds the label and routes tooltips to the host window.
    virtual void Initialize(const boost::shared_ptr<OvlButtonModel>& model,
                            const boost::shared_ptr<OvlController>& controller, OvlWidgetView* parent);
    virtual boost::shared_ptr<OvlButtonModel> GetButtonModel() const;
    // Fires every "button.click" trigger for a left release.
    virtual void DoTrigger(const boost::shared_ptr<OvlMouseEvent>& event);
    virtual bool IsDown() const;
    virtual void SetDown(bool down);
    virtual void SetViewMode(eOvlButtonViewMode mode);
    // Without clicks the button shows no pressed look and fires no click.
    virtual void EnableClick(bool enable);
    virtual bool AllowClick() const;
    virtual void CenterIconAndText();

    eOvlButtonViewMode GetViewMode() const;
    boost::shared_ptr<OvlTextView> GetLabelView() const;

protected:
    // Checked only for toggle buttons.
    virtual bool IsCheckedForPainting() const;

private:
    void PlaceChild(const boost::shared_ptr<OvlWidgetView>& child);
    bool HasLabelShown() const;

    boost::shared_ptr<OvlButtonModel> m_buttonModel;
    eOvlButtonViewMode m_viewMode;
    boost::shared_ptr<OvlTextView> m_labelView;
    bool m_clickEnabled;
};
