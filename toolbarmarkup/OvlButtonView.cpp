/*
 * Turns mouse input into a flag kept in the model and a pass over the model's triggers, then
 * paints from that flag. Initialize must come first, since the press and release handlers return
 * early while the model pointer is empty. A press sets the flag, a release clears it and goes on
 * to DoTrigger, and crossing the edge with the left button held changes it too. Added children go
 * through one centring routine, which reads the same width that a text child may enlarge. Painting
 * picks one skin by style text and draws the children over it.
 */
#include "OvlButtonView.h"

#include "IOvlNativeWindow.h"
#include "OvlButtonModel.h"
#include "OvlButtonSkins.h"
#include "OvlCommonStrings.h"
#include "OvlMouseEvent.h"
#include "OvlScrollButtonView.h"
#include "OvlTextModel.h"
#include "OvlTextView.h"
#include "OvlWidgetStyle.h"

#include "SDGraphicsContext.h"
#include "utf8utils.h"

namespace {

// An empty event counts as no left button, so callers may ask before they have checked the
// pointer.
bool isLeft(const boost::shared_ptr<OvlMouseEvent>& event)
{
    return event && event->GetButtonHeld() == OVL_MOUSE_BUTTON_LEFT;
}

// Case counts in this comparison.
bool is(const CAtlString& style, const CAtlString& name)
{
    return style.Compare(name) == 0;
}

} // namespace

OvlButtonView::OvlButtonView() : m_viewMode(OVL_BUTTON_VIEW_MODE_CONTENT), m_clickEnabled(true) {}

OvlButtonView::~OvlButtonView() = default;

void OvlButtonView::Initialize(const boost::shared_ptr<OvlButtonModel>& model,
                               const boost::shared_ptr<OvlController>& controller, OvlWidgetView* parent)
{
    // Stored before the base runs: AddSubView drops views while this pointer is empty, so a child
    // added during the base call would otherwise be lost.
    m_buttonModel = model;
    OvlPanelView::Initialize(boost::shared_ptr<OvlPanelModel>(model), controller, parent);
    // On a first binding, a model without an id leaves m_labelView empty and gets no tooltip
    // triggers; label mode then adds nothing to the size.
    if (!model || model->GetId().IsEmpty())
        return;
    boost::shared_ptr<OvlTextModel> label(new OvlTextModel);
    // The text is read once, at binding; nothing in this class carries a later change of the
    // model's label over to the view.
    label->SetText(MakeUTF8StringFromUnicodeString(model->GetLabel()));
    label->SetFontSize(10);
    m_labelView.reset(new OvlTextView);
    m_labelView->Initialize(label, controller, this);
    // Private: the code's own wiring, never written. Added again at every
    // binding.
    model->AddTrigger(TRIGGER_MOUSE_ENTER, IOvlNativeWindow::NATIVEWND_ID_STRING, OvlCommand::csTooltipStart)
        ->SetPrivate(true);
    model->AddTrigger(TRIGGER_MOUSE_EXIT, IOvlNativeWindow::NATIVEWND_ID_STRING, OvlCommand::csTooltipCancel)
        ->SetPrivate(true);
}

boost::shared_ptr<OvlButtonModel> OvlButtonView::GetButtonModel() const
{
    return m_buttonModel;
}

bool OvlButtonView::IsDown() const
{
    return m_buttonModel && m_buttonModel->IsDown();
}

// A redraw is requested even when the flag keeps its value or there is no model.
void OvlButtonView::SetDown(bool down)
{
    if (m_buttonModel)
        m_buttonModel->SetDown(down);
    InvalidateWidget();
}

void OvlButtonView::EnableClick(bool enable)
{
    m_clickEnabled = enable;
}

bool OvlButtonView::AllowClick() const
{
    return m_clickEnabled;
}

eOvlButtonViewMode OvlButtonView::GetViewMode() const
{
    return m_viewMode;
}

boost::shared_ptr<OvlTextView> OvlButtonView::GetLabelView() const
{
    return m_labelView;
}

bool OvlButtonView::HasLabelShown() const
{
    return m_viewMode == OVL_BUTTON_VIEW_MODE_LABEL && m_labelView;
}

// A panel 24 high with a label 12 high reports 36 in label mode.
float OvlButtonView::GetHeight() const
{
    const float height = OvlPanelView::GetHeight();
    return HasLabelShown() ? height + m_labelView->GetHeight() : height;
}

float OvlButtonView::GetWidth() const
{
    // The label is measured against the model's width, not the panel view's. A label of 50 over a
    // model of 40 gives 52; a label of exactly 40 falls through to the panel's width.
    if (HasLabelShown() && m_buttonModel && m_labelView->GetWidth() > m_buttonModel->GetWidth())
        return m_labelView->GetWidth() + 2.0f;
    return OvlPanelView::GetWidth();
}

SizeF OvlButtonView::GetPreferredSize() const
{
    return OvlPanelView::GetPreferredSize();
}

void OvlButtonView::OnMouseDown(const boost::shared_ptr<OvlMouseEvent>& event)
{
    if (!m_buttonModel || !m_buttonModel->IsEnabled())
        return;
    // Clicks switched off suppress only the pressed look here; the triggers below still run, and
    // for other mouse buttons too.
    if (AllowClick() && !m_buttonModel->IsDown() && isLeft(event))
        SetDown(true);
    // The button's own triggers; its content does not hear the press.
    OvlWidgetView::OnMouseDown(event);
}

void OvlButtonView::OnMouseUp(const boost::shared_ptr<OvlMouseEvent>& event)
{
    if (!GetController() || !m_buttonModel || !m_buttonModel->Triggers() || !event || !m_buttonModel->IsEnabled())
        return;
    // Cleared before the triggers run, so a click handler already finds the button up.
    if (m_buttonModel->IsDown() && isLeft(event))
        SetDown(false);
    DoTrigger(event);
    // DoTrigger accepts the event once it has passed on a click, and the base's release handling
    // is then left out.
    if (!event->IsAccepted())
        OvlWidgetView::OnMouseUp(event);
}

void OvlButtonView::DoTrigger(const boost::shared_ptr<OvlMouseEvent>& event)
{
    // This copy keeps the model alive through the loop, even if a handler gives the view another
    // one.
    const boost::shared_ptr<OvlButtonModel> model = m_buttonModel;
    if (!model || !event)
        return;
    // The list is looked at afresh before each step: a handler may change it.
    for (size_t index = 0;; ++index) {
        const boost::shared_ptr<OvlTriggerList> triggers = model->Triggers();
        // If the handler at index 1 cuts the list to one entry, index 2 lies past the end and the
        // loop stops here.
        if (!triggers || index >= triggers->size())
            return;
        const boost::shared_ptr<OvlTrigger> trigger = (*triggers)[index];
        if (!trigger || !AllowClick() || trigger->GetType() != TRIGGER_BUTTON_CLICK || !isLeft(event))
            continue;
        PassTrigger(this, trigger, event);
        // Accepting does not end the loop, so further click triggers still run; OnMouseUp reads
        // the mark afterwards.
        event->Accept();
    }
}

void OvlButtonView::OnMouseEnter(const boost::shared_ptr<OvlMouseEvent>& event)
{
    // Entering with the left button held counts as a press, wherever the press began.
    if (AllowClick() && isLeft(event)) {
        SetDown(true);
        InvalidateWidget();
    }
    OvlPanelView::OnMouseEnter(event);
}

void OvlButtonView::OnMouseExit(const boost::shared_ptr<OvlMouseEvent>& event)
{
    // Unlike entering, leaving does not ask AllowClick, so a button whose clicks were switched off
    // while it was down still comes up.
    if (isLeft(event)) {
        SetDown(false);
        InvalidateWidget();
    }
    OvlPanelView::OnMouseExit(event);
}

// A text keeps its size and the button grows to leave 16 units on each side. Outside label mode, a
// text 80 wide in a button 100 wide makes it 112, and the text starts at x 16.
void OvlButtonView::PlaceChild(const boost::shared_ptr<OvlWidgetView>& child)
{
    float w = child->GetWidth();
    float h = child->GetHeight();
    if (boost::dynamic_pointer_cast<OvlTextView>(child)) {
        if (w + 32.0f > GetWidth())
            SetWidth(w + 32.0f);
    } else {
        const float width = GetWidth();
        const float height = GetHeight();
        // Zero means the child has no size of its own and fills the button; a larger child is cut
        // down to it. In a button of 24 by 24, a child of 0 by 30 becomes 24 by 24, and one of 16
        // by 16 sits at 4, 4.
        w = w == 0.0f ? width : std::min(w, width);
        h = h == 0.0f ? height : std::min(h, height);
        child->SetSize(w, h);
    }
    child->SetViewLocation((GetWidth() - w) * 0.5f, (GetHeight() - h) * 0.5f);
}

void OvlButtonView::AddSubView(const boost::shared_ptr<OvlWidgetView>& view)
{
    if (!view || !m_buttonModel)
        return;
    PlaceChild(view);
    OvlPanelView::AddSubView(view);
    // The new child may have widened the button, so the ones placed earlier must be centred again.
    RepackLayout();
}

void OvlButtonView::InsertSubView(uint32_t index, const boost::shared_ptr<OvlWidgetView>& view)
{
    // An index equal to the count or beyond it appends, through AddSubView, which also turns away
    // an empty view.
    if (index < WidgetViews()->size()) {
        OvlPanelView::InsertSubView(index, view);
        RepackLayout();
        return;
    }
    AddSubView(view);
}

void OvlButtonView::RepackLayout()
{
    if (!m_buttonModel)
        return;
    // A copy of the list is walked, so a change to the real one during placing cannot upset the
    // loop.
    const OvlWidgetViewList children = *WidgetViews();
    for (const boost::shared_ptr<OvlWidgetView>& child : children) {
        if (child)
            PlaceChild(child);
    }
}

// Only x changes. Each child keeps its y, so a label set below the content stays there, whereas
// RepackLayout would centre it vertically as well.
void OvlButtonView::CenterIconAndText()
{
    const OvlWidgetViewList children = *WidgetViews();
    for (const boost::shared_ptr<OvlWidgetView>& child : children) {
        if (child)
            child->SetViewLocation((GetWidth() - child->GetWidth()) * 0.5f, child->GetViewY());
    }
}

void OvlButtonView::SetViewMode(eOvlButtonViewMode mode)
{
    // The test of the current mode keeps the label from being added twice.
    if (mode == OVL_BUTTON_VIEW_MODE_LABEL && m_viewMode != OVL_BUTTON_VIEW_MODE_LABEL && m_labelView) {
        // Calling the base directly goes round PlaceChild, which would centre the label and might
        // widen the button for it.
        OvlPanelView::AddSubView(m_labelView);
        // With a model 24 high the label starts at 23, overlapping the content area by one unit.
        m_labelView->SetViewLocation(0.0f, (m_buttonModel ? m_buttonModel->GetHeight() : 0.0f) - 1.0f);
        // Set before centring, because GetWidth counts a wide label only once the mode is label.
        m_viewMode = mode;
        CenterIconAndText();
    } else if (mode == OVL_BUTTON_VIEW_MODE_CONTENT && m_labelView) {
        OvlPanelView::RemoveSubView(m_labelView, false);
    }
    // The mode is stored even without a label view; HasLabelShown then still answers false.
    m_viewMode = mode;
}

bool OvlButtonView::IsCheckedForPainting() const
{
    return false;
}

void OvlButtonView::RenderInto(const boost::shared_ptr<SDGraphicsContext>& context, const RectF* area)
{
    if (!context || !HitTestWidgetAgainstRectangle(area))
        return;
    const RectF rect(0.0f, 0.0f, GetWidth(), GetHeight());
    // Read once, so the shift before the children and the one after them agree even if the state
    // changes in between.
    const bool down = IsDown();
    const bool hover = HasHoverFocus();
    const bool enabled = IsEnabled();
    const bool checked = IsCheckedForPainting();
    // A checked button gets the pressed face, but its content shifts only while it is really down.
    const bool pressed = down || checked;
    // For the skins that take flags. There is no bit for checked, so the grip and collapse skins
    // are not told of it.
    const uint32_t state = (hover ? OVL_BUTTON_STATE_HOVER : 0) | (down ? OVL_BUTTON_STATE_DOWN : 0) |
                           (enabled ? OVL_BUTTON_STATE_ENABLED : 0);
    const CAtlString style = GetStyle();
    // The first match wins, and a style that matches none is drawn flat as well. The
    // ARDENOSCRATCHPAD skin is told of hover only while the button is down.
    if (is(style, OvlWidgetStyle::FLAT) || is(style, OvlWidgetStyle::ROUND))
        RenderFlatButton(context, area, rect, pressed, hover, enabled);
    else if (is(style, OvlWidgetStyle::TEST))
        RenderFancyButton(context, area, rect, pressed, hover, enabled);
    else if (is(style, OvlWidgetStyle::OLD))
        Render3DButton(context, area, rect, pressed, hover, enabled);
    else if (is(style, OvlWidgetStyle::ARDENOSCRATCHPAD))
        RenderArdenoButton(context, area, rect, pressed, down && hover, enabled);
    else if (is(style, OvlWidgetStyle::ARDENO_SCRATCHPAD_TOOLBAR))
        RenderFlatArdenoToolbarButton(context, area, rect, pressed, hover, enabled);
    else if (is(style, OvlWidgetStyle::ARDENO_BTN_GRIP))
        RenderArdenoGripButton(context, area, rect, state);
    else if (is(style, OvlWidgetStyle::ARDENO_BTN_COLLAPSE))
        RenderArdenoCollapseButton(context, area, rect, OVL_DIRECTION_LEFT, state);
    else if (is(style, OvlWidgetStyle::ARDENO_BTN_EXPAND))
        RenderArdenoCollapseButton(context, area, rect, OVL_DIRECTION_RIGHT, state);
    else if (is(style, OvlWidgetStyle::QUENDA))
        RenderQuendaButton(this, context, area, pressed);
    else if (is(style, OvlWidgetStyle::FOLIOSET_BUTTON_CONTEXT))
        RenderFoliosetButtonContext(this, context, area, pressed);
    else if (is(style, OvlWidgetStyle::TOOLBAR_OVERFLOW))
        OvlScrollButtonView::RenderScrollArrow(this, OVL_DIRECTION_RIGHT, context);
    else if (is(style, OvlWidgetStyle::TOOLBAR_OVERFLOW_LEFT))
        OvlScrollButtonView::RenderScrollArrow(this, OVL_DIRECTION_LEFT, context);
    else if (is(style, OvlWidgetStyle::CHECKBOX))
        RenderDefaultCheckbox(context, area, rect, down, checked, hover, enabled);
    else
        RenderFlatButton(context, area, rect, pressed, hover, enabled);
    // Pressed content sits one unit right and down.
    if (down)
        context->TranslateTransform(1.0f, 1.0f);
    RenderChildrenInto(context, area);
    // The transform stays in the context, so without this step later drawing would be shifted too.
    if (down)
        context->TranslateTransform(-1.0f, -1.0f);
}
