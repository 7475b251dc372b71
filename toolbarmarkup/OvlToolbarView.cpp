#include "OvlToolbarView.h"

#include "OvlButtonModel.h"
#include "OvlButtonView.h"
#include "OvlCommonStrings.h"
#include "OvlController.h"
#include "OvlDndDropEvent.h"
#include "OvlEvent.h"
#include "OvlToolbarModel.h"
#include "OvlTrigger.h"
#include "OvlWidgetStyle.h"

#include "SDGraphicsContext.h"
#include "SDSolidBrush.h"

#include <algorithm>
#include <cmath>

namespace {

const CAtlString kOverflowButtonId(L"overflow button");

bool flowsVertically(DirectionType direction)
{
    return direction == OVL_DIRECTION_UP || direction == OVL_DIRECTION_DOWN;
}

} // namespace

OvlToolbarView::OvlToolbarView() : m_dropFeedbackIndex(NO_DRAG_FEEDBACK), m_overflowSuppressed(false) {}

OvlToolbarView::~OvlToolbarView() = default;

void OvlToolbarView::Initialize(const boost::shared_ptr<OvlToolbarModel>& model,
                                const boost::shared_ptr<OvlController>& controller, OvlWidgetView* parent)
{
    m_toolbarModel = model;
    m_dropFeedbackIndex = NO_DRAG_FEEDBACK;
    m_overflowList.reset(new OvlWidgetViewList);
    OvlFlowPanelView::Initialize(boost::shared_ptr<OvlFlowPanelModel>(model), controller, parent);
}

boost::shared_ptr<OvlToolbarModel> OvlToolbarView::GetToolbarModel() const
{
    return m_toolbarModel;
}

CAtlString OvlToolbarView::GetOldDragSource() const
{
    return CAtlString();
}

void OvlToolbarView::ShowOverflow(int) {}

void OvlToolbarView::HideOverflow() {}

void OvlToolbarView::DisableOverflow(bool allow)
{
    m_overflowSuppressed = !allow;
}

bool OvlToolbarView::IsOverflowSuppressed() const
{
    return m_overflowSuppressed;
}

int32_t OvlToolbarView::GetStoredDragFeedbackIndex() const
{
    return m_dropFeedbackIndex;
}

boost::shared_ptr<OvlWidgetViewList> OvlToolbarView::GetOverflowList() const
{
    return m_overflowList;
}

boost::shared_ptr<OvlButtonView> OvlToolbarView::GetOverflowButton() const
{
    return m_overflowButton;
}

void OvlToolbarView::UpdateOverflow()
{
    if (m_overflowSuppressed)
        return;
    if (!m_overflowList)
        m_overflowList.reset(new OvlWidgetViewList);
    const DirectionType direction = GetDirection();
    const bool down = direction == OVL_DIRECTION_DOWN;
    const bool right = direction == OVL_DIRECTION_RIGHT;
    auto available = [&]() {
        if (down)
            return GetHeight() - (m_overflowButton ? m_overflowButton->GetHeight() : 0.0f);
        return GetWidth() - (m_overflowButton ? m_overflowButton->GetWidth() : 0.0f);
    };

    // Taking out, from the last child to the first.
    for (size_t index = WidgetViews()->size(); index-- > 0;) {
        if (index >= WidgetViews()->size())
            continue;
        const boost::shared_ptr<OvlWidgetView> child = (*WidgetViews())[index];
        if (!child || child->IsId(kOverflowButtonId))
            continue;
        float start = 0.0f, extent = 0.0f;
        if (down) {
            start = child->GetViewY();
            extent = child->GetHeight();
        } else if (right) {
            start = child->GetViewX();
            extent = child->GetWidth();
        } else {
            continue;
        }
        if (start + extent >= available()) {
            m_overflowList->push_back(child);
            RemoveSubView(child, false);
        }
    }

    // Putting back, from the end of the list, while they fit.
    while (!m_overflowList->empty() && (down || right)) {
        const boost::shared_ptr<OvlWidgetView> entry = m_overflowList->back();
        float position = 0.0f, extent = 0.0f;
        if (down) {
            position = m_overflowButton ? m_overflowButton->GetViewY() : entry->GetViewY();
            extent = entry->GetHeight();
        } else {
            position = m_overflowButton ? m_overflowButton->GetViewX() : entry->GetViewX();
            extent = entry->GetWidth();
        }
        if (!(available() > position + extent))
            break;
        entry->SetViewLocation(0.0f, 0.0f);
        const size_t count = WidgetViews()->size();
        InsertSubView(count == 0 ? 0 : uint32_t(count - 1), entry);
        m_overflowList->pop_back();
    }
    ShowOverflowButton(!m_overflowList->empty());
}

void OvlToolbarView::ShowOverflowButton(bool show)
{
    if (m_overflowButton) {
        if (!show) {
            const boost::shared_ptr<OvlButtonView> button = m_overflowButton;
            m_overflowButton.reset();
            RemoveSubView(button, false);
        }
        return;
    }
    if (!show)
        return;
    boost::shared_ptr<OvlButtonModel> model(new OvlButtonModel);
    model->SetId(kOverflowButtonId);
    if (flowsVertically(GetDirection()))
        model->SetSize(GetWidth(), GetWidth() * 0.5f);
    else
        model->SetSize(GetHeight() * 0.5f, GetHeight());
    model->SetStyle(OvlWidgetStyle::GetStyle(STYLE_TOOLBAR_OVERFLOW));
    model->AddTrigger(TRIGGER_BUTTON_CLICK, GetId(), OvlCommand::csOpenOverflowMenu);
    m_overflowButton.reset(new OvlButtonView);
    m_overflowButton->Initialize(model, GetController(), this);
    AddSubView(m_overflowButton);
}

void OvlToolbarView::SetSize(float width, float height)
{
    OvlWidgetView::SetSize(width, height);
    const SizeF preferred = GetPreferredSize();
    const DirectionType direction = GetDirection();
    if (direction == OVL_DIRECTION_DOWN) {
        if (std::fabs(height) > 0.0001f) {
            UpdateOverflow();
            if (height < preferred.Height)
                ShowOverflow(-1);
            else
                HideOverflow();
        }
    } else if (direction == OVL_DIRECTION_RIGHT) {
        if (std::fabs(width) > 0.0001f) {
            UpdateOverflow();
            if (width < preferred.Width)
                ShowOverflow(-1);
            else
                HideOverflow();
        }
    }

    // Content panned away from its start that now ends short of the edge
    // comes back by the gap.
    const bool vertical = flowsVertically(direction);
    float smallestStart = 0.0f, largestEnd = 0.0f;
    for (const boost::shared_ptr<OvlWidgetView>& child : OvlWidgetViewList(*WidgetViews())) {
        if (!child)
            continue;
        const float start = vertical ? child->GetViewY() : child->GetViewX();
        const float extent = vertical ? child->GetHeight() : child->GetWidth();
        smallestStart = std::min(smallestStart, start);
        largestEnd = std::max(largestEnd, start + extent);
    }
    const float length = vertical ? height : width;
    if (smallestStart < 0.0f && largestEnd < length) {
        if (vertical)
            PanSubViews(0.0f, height - largestEnd);
        else
            PanSubViews(width - largestEnd, 0.0f);
    }
}

void OvlToolbarView::PanSubViews(float dx, float dy)
{
    const boost::shared_ptr<OvlWidgetViewList> children = WidgetViews();
    if (children->empty())
        return;
    const DirectionType direction = GetDirection();
    if (direction == OVL_DIRECTION_LEFT || direction == OVL_DIRECTION_RIGHT) {
        const boost::shared_ptr<OvlWidgetView> first = children->front();
        if (!first)
            return;
        const float margin = GetFlowPanelModel() ? GetFlowPanelModel()->GetMargin() : 0.0f;
        const float offset = first->GetViewX() - margin;
        const float t = std::trunc(std::fabs(offset));
        const float overshoot = offset + GetPreferredSize().Width - GetWidth();
        if (offset > 0.0f && dx > 0.0f)
            dx = 0.0f;
        else if (dx >= 0.0f) {
            if (dx > t)
                dx = offset < 0.0f ? t : 0.0f;
        } else if (std::trunc(std::fabs(dx)) > overshoot) {
            dx = overshoot >= 0.0f ? -overshoot : 0.0f;
        }
    }
    OvlPanelView::PanSubViews(dx, dy);
}

void OvlToolbarView::InsertSubView(uint32_t index, const boost::shared_ptr<OvlWidgetView>& view)
{
    OvlFlowPanelView::InsertSubView(index, view);
}

int32_t OvlToolbarView::GetDragFeedbackIndex(float x, float y) const
{
    const boost::shared_ptr<OvlWidgetViewList> children = const_cast<OvlToolbarView*>(this)->WidgetViews();
    size_t count = children->size();
    // The overflow button, last while anything overflows, takes no drop.
    if (m_overflowList && !m_overflowList->empty() && count > 0)
        --count;
    const DirectionType direction = GetDirection();
    for (size_t index = 0; index < count; ++index) {
        const boost::shared_ptr<OvlWidgetView> child = (*children)[index];
        if (!child)
            continue;
        if (direction == OVL_DIRECTION_DOWN && child->GetViewY() + child->GetHeight() * 0.5f >= y)
            return int32_t(index);
        if (direction == OVL_DIRECTION_RIGHT && child->GetViewX() + child->GetWidth() * 0.5f >= x)
            return int32_t(index);
    }
    return int32_t(count);
}

RectF OvlToolbarView::GetDragFeedbackRect(int32_t index) const
{
    if (index < 0)
        return RectF(0.0f, 0.0f, 0.0f, 0.0f);
    const boost::shared_ptr<OvlWidgetViewList> children = const_cast<OvlToolbarView*>(this)->WidgetViews();
    float x = 0.0f, y = 0.0f, width = 0.0f, height = 0.0f;
    if (size_t(index) < children->size() && (*children)[index]) {
        const boost::shared_ptr<OvlWidgetView> child = (*children)[index];
        x = child->GetViewX() - 0.5f - 5.0f;
        y = child->GetViewY() - 0.5f - 5.0f;
    } else if (children->empty() || !children->back()) {
        x = y = -0.5f - 5.0f;
    } else {
        const boost::shared_ptr<OvlWidgetView> last = children->back();
        x = last->GetViewX() + last->GetWidth() - 0.5f - 5.0f;
        y = last->GetViewY() + last->GetHeight() - 0.5f - 5.0f;
    }
    const DirectionType direction = GetDirection();
    if (direction == OVL_DIRECTION_DOWN) {
        x = 0.0f;
        width = GetWidth();
        height = 10.0f;
    } else if (direction == OVL_DIRECTION_RIGHT) {
        y = 0.0f;
        width = 10.0f;
        height = GetHeight();
    }
    return RectF(x, y, width, height);
}

void OvlToolbarView::DrawDragFeedback(const boost::shared_ptr<SDGraphicsContext>& context, const RectF* invalid)
{
    if (!context || m_dropFeedbackIndex < 0)
        return;
    const RectF bar = GetDragFeedbackRect(m_dropFeedbackIndex);
    if (invalid && !(bar.X + bar.Width > invalid->X && bar.Y + bar.Height > invalid->Y &&
                     bar.X < invalid->X + invalid->Width && bar.Y < invalid->Y + invalid->Height))
        return;
    SDSolidBrush brush{Color(0x7F0000FF)};
    context->FillRectangle(&brush, bar);
}

void OvlToolbarView::RenderInto(const boost::shared_ptr<SDGraphicsContext>& context, const RectF* area)
{
    if (!HitTestWidgetAgainstRectangle(area))
        return;
    OvlPanelView::RenderInto(context, area);
    if (m_dropFeedbackIndex != NO_DRAG_FEEDBACK)
        DrawDragFeedback(context, area);
}

void OvlToolbarView::OnDragEnter(float, float, const boost::shared_ptr<OvlObjectModel>&) {}

void OvlToolbarView::OnDragMove(float x, float y, const boost::shared_ptr<OvlObjectModel>&)
{
    const int32_t index = GetDragFeedbackIndex(x, y);
    const int32_t old = m_dropFeedbackIndex;
    m_dropFeedbackIndex = index;
    if (index != old) {
        Invalidate(GetDragFeedbackRect(old));
        Invalidate(GetDragFeedbackRect(index));
    }
}

void OvlToolbarView::OnDragLeave()
{
    const int32_t old = m_dropFeedbackIndex;
    m_dropFeedbackIndex = NO_DRAG_FEEDBACK;
    Invalidate(GetDragFeedbackRect(old));
    OvlPanelView::OnDragLeave();
}

void OvlToolbarView::OnDrop(float x, float y, const boost::shared_ptr<OvlObjectModel>& dragged)
{
    const int32_t index = GetDragFeedbackIndex(x, y);
    m_dropFeedbackIndex = NO_DRAG_FEEDBACK;
    Invalidate(GetDragFeedbackRect(index));
    OvlWidgetView::OnDrop(x, y, dragged);
}

void OvlToolbarView::OnDrop(const boost::shared_ptr<OvlDndDropEvent>& event)
{
    if (!event)
        return;
    const int32_t index = GetDragFeedbackIndex(event->GetX(), event->GetY());
    m_dropFeedbackIndex = NO_DRAG_FEEDBACK;
    Invalidate(GetDragFeedbackRect(index));
}

void OvlToolbarView::OnDndFinish(const boost::shared_ptr<OvlEvent>& event)
{
    if (event)
        OvlWidgetView::OnDndFinish(event);
    OvlPanelView::OnDndFinish(event);
}

void OvlToolbarView::PassTrigger(OvlWidgetView* sender, const boost::shared_ptr<OvlTrigger>& trigger,
                                 const boost::shared_ptr<OvlEvent>& event)
{
    if (!trigger)
        return;
    if (trigger->GetType() == TRIGGER_DND_DRAG || trigger->GetType() == TRIGGER_DND_DROP ||
        trigger->GetCommand().Compare(OvlCommand::csStartDnd) == 0)
        return;
    OvlWidgetView::PassTrigger(sender, trigger, event);
}

void OvlToolbarView::OnInternalTrigger(OvlWidgetView* sender, const boost::shared_ptr<OvlTrigger>& trigger,
                                       const boost::shared_ptr<OvlEvent>& event)
{
    if (trigger && trigger->GetCommand().Compare(OvlCommand::csOpenOverflowMenu) == 0) {
        if (const boost::shared_ptr<OvlController> controller = GetController()) {
            controller->OnTrigger(this, trigger, event);
            if (event)
                event->Accept();
        }
        return;
    }
    if (trigger && trigger->GetCommand().Compare(OvlCommand::csRemoveTool) == 0)
        return;
    OvlPanelView::OnInternalTrigger(sender, trigger, event);
}

void OvlToolbarView::InsertModelAt(float x, float y, const boost::shared_ptr<OvlObjectModel>& model)
{
    InsertModelAt(GetDragFeedbackIndex(x, y), model);
}

void OvlToolbarView::InsertModelAt(int32_t index, const boost::shared_ptr<OvlObjectModel>& model)
{
    const boost::shared_ptr<OvlButtonModel> button = boost::dynamic_pointer_cast<OvlButtonModel>(model);
    if (!button || !m_toolbarModel)
        return;
    const uint32_t position = uint32_t(std::max(index, 0));
    m_toolbarModel->InsertWidget(position, button);
    InsertSubView(position, CreateOvlView(button, GetController(), this));
    RepackLayout();
    UpdateOverflow();
    InvalidateWidget();
}
