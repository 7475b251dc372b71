#include "OvlScrollingToolbarView.h"

#include "OvlButtonModel.h"
#include "OvlCloseButtonView.h"
#include "OvlCommonStrings.h"
#include "OvlScrollButtonView.h"
#include "OvlScrollingToolbarModel.h"
#include "OvlToolbarView.h"
#include "OvlTrigger.h"

const float OvlScrollingToolbarView::SCROLL_STEP = 32.0f;

namespace {

bool flowsVertically(DirectionType direction)
{
    return direction == OVL_DIRECTION_UP || direction == OVL_DIRECTION_DOWN;
}

bool flowsHorizontally(DirectionType direction)
{
    return direction == OVL_DIRECTION_LEFT || direction == OVL_DIRECTION_RIGHT;
}

} // namespace

OvlScrollingToolbarView::OvlScrollingToolbarView() = default;

OvlScrollingToolbarView::~OvlScrollingToolbarView() = default;

void OvlScrollingToolbarView::Initialize(const boost::shared_ptr<OvlScrollingToolbarModel>& model,
                                         const boost::shared_ptr<OvlController>& controller, OvlWidgetView* parent)
{
    m_model = model;
    // The parts all have the empty id: under the duplicate rule each would
    // evict the one before it. They are built without it.
    const bool allowsDuplicates = !model || model->AllowsDuplicateWidgets();
    if (model)
        model->SetAllowsDuplicateWidgets(true);
    OvlFlowPanelView::Initialize(boost::shared_ptr<OvlFlowPanelModel>(model), controller, parent);

    const OvlWidgetViewList children = *WidgetViews();
    if (children.size() >= 3) {
        const auto back = boost::dynamic_pointer_cast<OvlScrollButtonView>(children[0]);
        const auto toolbar = boost::dynamic_pointer_cast<OvlToolbarView>(children[1]);
        const auto forward = boost::dynamic_pointer_cast<OvlScrollButtonView>(children[2]);
        if (back && toolbar && forward) {
            m_scrollBack = back;
            m_toolbar = toolbar;
            m_scrollForward = forward;
        }
    }
    if (HasParts() && model->IsClosable()) {
        boost::shared_ptr<OvlButtonModel> close(new OvlButtonModel);
        close->SetSize(32.0f, 32.0f);
        close->AddTrigger(TRIGGER_BUTTON_CLICK, L"app", OvlCommand::csCloseToolbar);
        m_closeButton.reset(new OvlCloseButtonView);
        m_closeButton->Initialize(close, controller, this);
        AddSubView(m_closeButton);
    }
    if (model)
        model->SetAllowsDuplicateWidgets(allowsDuplicates);
    if (!HasParts())
        return;
    m_toolbar->DisableOverflow(false);
    CheckScrollButtons();
}

bool OvlScrollingToolbarView::HasParts() const
{
    return m_scrollBack && m_toolbar && m_scrollForward;
}

boost::shared_ptr<OvlScrollButtonView> OvlScrollingToolbarView::GetScrollBackButton() const
{
    return m_scrollBack;
}

boost::shared_ptr<OvlScrollButtonView> OvlScrollingToolbarView::GetScrollForwardButton() const
{
    return m_scrollForward;
}

boost::shared_ptr<OvlToolbarView> OvlScrollingToolbarView::GetToolbar() const
{
    return m_toolbar;
}

boost::shared_ptr<OvlCloseButtonView> OvlScrollingToolbarView::GetCloseButton() const
{
    return m_closeButton;
}

bool OvlScrollingToolbarView::IsClosable() const
{
    return m_model && m_model->IsClosable();
}

DirectionType OvlScrollingToolbarView::GetDirection() const
{
    return m_toolbar ? m_toolbar->GetDirection() : OvlFlowPanelView::GetDirection();
}

void OvlScrollingToolbarView::SetSize(float width, float height)
{
    if (!HasParts())
        return;
    const DirectionType direction = GetDirection();
    if (flowsVertically(direction)) {
        const float close = m_closeButton ? m_closeButton->GetHeight() : 0.0f;
        const float back = m_scrollBack->GetHeight();
        m_toolbar->SetViewRect(0.0f, back, width, height - (close + m_scrollForward->GetHeight() + back));
    } else if (flowsHorizontally(direction)) {
        const float close = m_closeButton ? m_closeButton->GetWidth() : 0.0f;
        const float back = m_scrollBack->GetWidth();
        m_toolbar->SetViewRect(back, 0.0f, width - (close + m_scrollForward->GetWidth() + back), height);
    }
    OvlFlowPanelView::SetSize(width, height);
    CheckScrollButtons();
}

SizeF OvlScrollingToolbarView::GetPreferredSize() const
{
    if (!m_toolbar)
        return SizeF(0.0f, 0.0f);
    const DirectionType direction = GetDirection();
    const SizeF toolbar = m_toolbar->GetPreferredSize();
    const float backWidth = m_scrollBack ? m_scrollBack->GetWidth() : 0.0f;
    const float backHeight = m_scrollBack ? m_scrollBack->GetHeight() : 0.0f;
    const float forwardWidth = m_scrollForward ? m_scrollForward->GetWidth() : 0.0f;
    const float forwardHeight = m_scrollForward ? m_scrollForward->GetHeight() : 0.0f;
    if (flowsVertically(direction)) {
        const float close = m_closeButton ? m_closeButton->GetHeight() : 0.0f;
        return SizeF(toolbar.Width, backHeight + toolbar.Height + forwardHeight + close);
    }
    if (flowsHorizontally(direction)) {
        const float close = m_closeButton ? m_closeButton->GetWidth() : 0.0f;
        return SizeF(backWidth + toolbar.Width + forwardWidth + close, toolbar.Height);
    }
    return SizeF(0.0f, 0.0f);
}

void OvlScrollingToolbarView::OnInternalTrigger(OvlWidgetView*, const boost::shared_ptr<OvlTrigger>& trigger,
                                                const boost::shared_ptr<OvlEvent>&)
{
    if (!trigger || !m_toolbar)
        return;
    const CAtlString command = trigger->GetCommand();
    if (command.Compare(OvlScrollingToolbarModel::SCROLL_BACK_COMMAND) == 0)
        m_toolbar->PanSubViews(SCROLL_STEP, 0.0f);
    else if (command.Compare(OvlScrollingToolbarModel::SCROLL_FORWARD_COMMAND) == 0)
        m_toolbar->PanSubViews(-SCROLL_STEP, 0.0f);
    else
        return;
    CheckScrollButtons();
    InvalidateWidget();
}

void OvlScrollingToolbarView::CheckScrollButtons()
{
    if (!m_toolbar)
        return;
    const float pan = m_toolbar->GetPanOffset().X;
    if (m_scrollBack)
        m_scrollBack->SetEnabled(pan < 0.0f);
    if (m_scrollForward)
        m_scrollForward->SetEnabled(pan + m_toolbar->GetPreferredSize().Width > m_toolbar->GetWidth());
}
