/*
 * Places a flow panel's children one after another and keeps the panel large enough for them.
 * Changes to the size or the children end in RepackLayout, which puts the cursor (m_layoutX,
 * m_layoutY) back at the margin and hands the children in turn to PlaceChild. PlaceChild positions
 * one child, moves the cursor past it and widens or heightens the model when the cursor has
 * crossed the edge. Initialize has to set the model first: without one, AddSubView and
 * InsertSubView refuse the child and RepackLayout does nothing.
 */
#include "OvlFlowPanelView.h"

#include "OvlSeparatorView.h"

#include <algorithm>

const float OvlFlowPanelView::SEPARATOR_SIZE = 10.0f;

namespace {

bool isVertical(DirectionType direction)
{
    return direction == OVL_DIRECTION_UP || direction == OVL_DIRECTION_DOWN;
}

bool isHorizontal(DirectionType direction)
{
    return direction == OVL_DIRECTION_LEFT || direction == OVL_DIRECTION_RIGHT;
}

// Both ends are excluded: 0.5 is a share of the panel, while 0 and 1 are ordinary offsets in
// layout units.
bool isFraction(float value)
{
    return value > 0.0f && value < 1.0f;
}

} // namespace

OvlFlowPanelView::OvlFlowPanelView() : m_layoutX(0.0f), m_layoutY(0.0f) {}

OvlFlowPanelView::~OvlFlowPanelView() = default;

void OvlFlowPanelView::Initialize(const boost::shared_ptr<OvlFlowPanelModel>& model,
                                  const boost::shared_ptr<OvlController>& controller, OvlWidgetView* parent)
{
    // Set before the base class runs, because AddSubView and RepackLayout return early without a
    // model, and a child added during the base call would be lost.
    m_flowModel = model;
    const float margin = model ? model->GetMargin() : 0.0f;
    m_layoutX = margin;
    m_layoutY = margin;
    OvlPanelView::Initialize(boost::shared_ptr<OvlPanelModel>(model), controller, parent);
}

boost::shared_ptr<OvlFlowPanelModel> OvlFlowPanelView::GetFlowPanelModel() const
{
    return m_flowModel;
}

DirectionType OvlFlowPanelView::GetDirection() const
{
    return m_flowModel ? m_flowModel->GetDirection() : OVL_DIRECTION_RIGHT;
}

void OvlFlowPanelView::SetSize(float width, float height)
{
    // The new size must be in place before the layout, which derives separator lengths and
    // fractional positions from it.
    OvlPanelView::SetSize(width, height);
    RepackLayout();
}

// Children that need 100 by 40 with a margin of 5 give 110 by 50; without a model the result is 0
// by 0.
SizeF OvlFlowPanelView::GetPreferredSize() const
{
    if (!m_flowModel)
        return SizeF(0.0f, 0.0f);
    const SizeF children = OvlPanelView::GetPreferredSize();
    const float margin = m_flowModel->GetMargin();
    return SizeF(children.Width + 2.0f * margin, children.Height + 2.0f * margin);
}

void OvlFlowPanelView::AddSubView(const boost::shared_ptr<OvlWidgetView>& view)
{
    if (!view || !m_flowModel)
        return;
    OvlPanelView::AddSubView(view);
    ResizeSeparator(view);
    RepackLayout();
}

void OvlFlowPanelView::InsertSubView(uint32_t index, const boost::shared_ptr<OvlWidgetView>& view)
{
    if (!view || !m_flowModel)
        return;
    const boost::shared_ptr<OvlWidgetViewList> children = WidgetViews();
    // With three children, index 3 or above appends, and so does an index whose slot holds an
    // empty pointer.
    if (index >= children->size() || !(*children)[index]) {
        AddSubView(view);
        return;
    }
    OvlPanelView::InsertSubView(index, view);
    RepackLayout();
}

bool OvlFlowPanelView::RemoveSubView(const boost::shared_ptr<OvlWidgetView>& view, bool removeFromModel)
{
    const bool removed = OvlPanelView::RemoveSubView(view, removeFromModel);
    // Runs whether or not a view was removed, so a failed removal still costs a layout.
    RepackLayout();
    return removed;
}

bool OvlFlowPanelView::RemoveSubView(OvlWidgetView* view, bool removeFromModel)
{
    const bool removed = OvlPanelView::RemoveSubView(view, removeFromModel);
    RepackLayout();
    return removed;
}

void OvlFlowPanelView::InsertView(const boost::shared_ptr<OvlWidgetView>& view, int index)
{
    if (!view)
        return;
    const boost::shared_ptr<OvlWidgetViewList> children = WidgetViews();
    // With three children, -2 becomes 0 and 9 becomes 3, which is the end of the list.
    const size_t position = size_t(std::min<long long>(std::max(index, 0), (long long)children->size()));
    view->SetParent(this);
    // Goes straight into the view list; this method adds nothing to the panel's model.
    children->insert(children->begin() + position, view);
    RepackLayout();
}

void OvlFlowPanelView::ResizeSeparator(const boost::shared_ptr<OvlWidgetView>& view)
{
    // The cast pointer matches the separator overload exactly, so this does not call itself. Views
    // of other kinds keep their size.
    if (const auto separator = boost::dynamic_pointer_cast<OvlSeparatorView>(view))
        ResizeSeparator(separator);
}

void OvlFlowPanelView::ResizeSeparator(const boost::shared_ptr<OvlSeparatorView>& separator)
{
    if (!separator)
        return;
    const DirectionType direction = GetDirection();
    if (isVertical(direction))
        separator->SetSize(GetWidth(), SEPARATOR_SIZE);
    else if (isHorizontal(direction))
        separator->SetSize(SEPARATOR_SIZE, GetHeight());
}

void OvlFlowPanelView::RepackLayout()
{
    if (!m_flowModel)
        return;
    const float margin = m_flowModel->GetMargin();
    const float spacing = m_flowModel->GetSpacing();
    const DirectionType direction = m_flowModel->GetDirection();
    m_layoutX = margin;
    m_layoutY = margin;
    // Taken once: children must not come or go during a layout.
    OvlWidgetViewList children = *WidgetViews();
    // The cursor moves right or down whatever the direction, so up and left are made by reversing
    // the order. Children A, B, C flowing left are placed C, B, A from the left edge, which puts A
    // rightmost. The reversal works on the copy and leaves the real child order alone.
    if (direction == OVL_DIRECTION_UP || direction == OVL_DIRECTION_LEFT)
        std::reverse(children.begin(), children.end());
    for (const boost::shared_ptr<OvlWidgetView>& child : children) {
        if (child)
            PlaceChild(child, margin, spacing, direction);
    }
    InvalidateWidget();
}

// Works in three steps: position along the flow, centring across it, then a fractional position
// across it. Each later step overwrites what an earlier one set on that axis.
void OvlFlowPanelView::PlaceChild(const boost::shared_ptr<OvlWidgetView>& child, float margin, float spacing,
                                  DirectionType direction)
{
    const bool vertical = isVertical(direction);
    // Other direction values flow horizontally, without fractions.
    const bool horizontal = isHorizontal(direction);
    // Must come before the size is read below, since it can change a separator's width and height.
    ResizeSeparator(child);
    const float modelX = child->GetModelX();
    const float modelY = child->GetModelY();
    const float w = child->GetWidth();
    const float h = child->GetHeight();

    // A fraction along the flow takes the child out of it: the cursor stays put, so the next child
    // ignores it. In a panel 200 wide with margin 5, a child 40 wide at 0.9 would start at 180 and
    // end beyond the edge, so it moves back to 155.
    if (horizontal && isFraction(modelX)) {
        float x = modelX * GetWidth();
        if (x + w + margin > GetWidth())
            x = GetWidth() - (w + margin);
        child->SetViewLocation(x, modelY);
    } else if (vertical && isFraction(modelY)) {
        // Here the fraction marks the child's middle, not its edge: height 100, child 20 and 0.5
        // give 40.
        float y = std::max(modelY * GetHeight() - 0.5f * h, 0.0f);
        if (y + h + margin > GetHeight())
            y = GetHeight() - (h + margin);
        child->SetViewLocation(modelX, y);
    } else {
        // With margin 5, spacing 3 and widths 20 and 30, the children start at 5 and 28 and the
        // cursor reaches 58; a panel 50 wide then grows to 58.
        child->SetViewLocation(m_layoutX + modelX, m_layoutY + modelY);
        if (vertical)
            m_layoutY += modelY + h;
        else
            m_layoutX += modelX + w;
        // Grow only, and through the model, so that no layout starts again.
        if (m_layoutX > GetWidth())
            m_flowModel->SetWidth(m_layoutX);
        if (m_layoutY > GetHeight())
            m_flowModel->SetHeight(m_layoutY);
        // Added after the growth test, so the gap behind the last child does not enlarge the
        // panel.
        if (vertical)
            m_layoutY += spacing;
        else
            m_layoutX += spacing;
    }

    // Replaces the coordinate across the flow only, discarding the margin and the model's offset
    // there.
    if (m_flowModel->GetAlign() == OVL_ALIGN_CENTER) {
        if (vertical)
            child->SetViewLocation((GetWidth() - w) * 0.5f, child->GetViewY());
        else
            child->SetViewLocation(child->GetViewX(), (GetHeight() - h) * 0.5f);
    }

    if (horizontal && isFraction(modelY)) {
        float y = modelY == 0.5f ? (GetHeight() - h) * 0.5f : modelY * GetHeight() - 0.5f * h;
        y = std::max(y, 0.0f);
        if (y + h + margin > GetHeight())
            y = GetHeight() - (h + margin);
        child->SetViewLocation(child->GetViewX(), y);
    } else if (vertical && isFraction(modelX)) {
        // Only 0.5 centres the child; other fractions place its left edge. In a width of 200, a
        // child 40 wide lands at 80 for 0.5 and at 50 for 0.25.
        float x = modelX == 0.5f ? (GetWidth() - w) * 0.5f : modelX * GetWidth();
        if (x + w + margin > GetWidth())
            x = GetWidth() - (w + margin);
        child->SetViewLocation(x, child->GetViewY());
    }
}
