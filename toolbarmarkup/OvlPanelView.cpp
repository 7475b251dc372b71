/*
 * Shows a panel as a tree of child views and passes input, triggers and drawing through it.
 * Initialize builds the views from the model's children; from then on the two lists are separate,
 * and adding or inserting a view leaves the model's list alone. Mouse and drag input goes to the
 * child that GetSubViewAt finds, and the hover child and drag target are remembered so that a
 * change of child can be noticed. Handlers may remove children, so child pointers are copied
 * before a call. A disabled panel ignores input.
 */
#include "OvlPanelView.h"

#include "OvlDndDropEvent.h"
#include "OvlMouseEvent.h"
#include "OvlPanelModel.h"
#include "OvlPanelSkins.h"
#include "OvlSeparatorView.h"
#include "OvlWidgetStyle.h"

#include "SDBrush.h"
#include "SDClipper.h"
#include "SDGraphicsContext.h"
#include "SDLinearGradientBrush.h"
#include "SDMatrix.h"
#include "SDPen.h"
#include "SDSolidBrush.h"
#include "UnixWinEmul.h"

#include <QGuiApplication>
#include <QPalette>

#include <algorithm>

namespace {

void mapPoint(const boost::shared_ptr<SDMatrix>& matrix, const boost::shared_ptr<OvlMouseEvent>& event)
{
    // TransformPoints changes the event's point in place, so everyone holding the event sees the
    // new point; without a matrix it stays as it is.
    if (matrix)
        matrix->TransformPoints(event->PointPtr(), 1);
}

void mapInto(const boost::shared_ptr<OvlWidgetView>& child, const boost::shared_ptr<OvlMouseEvent>& event)
{
    mapPoint(child->ViewTransformInvert(), event);
}

void mapBack(const boost::shared_ptr<OvlWidgetView>& child, const boost::shared_ptr<OvlMouseEvent>& event)
{
    mapPoint(child->ViewTransform(), event);
}

typedef void (OvlWidgetView::*MouseHandler)(const boost::shared_ptr<OvlMouseEvent>&);

// Hands the event to a child in the child's own coordinates and puts the
// point back for the panel afterwards.
void deliver(const boost::shared_ptr<OvlWidgetView>& child, const boost::shared_ptr<OvlMouseEvent>& event,
             MouseHandler handler)
{
    // For a child shifted by 20, 10 the point 25, 18 becomes 5, 8 for the handler and 25, 18 again
    // afterwards, which the panel's own handling relies on. Callers pass a local pointer, so the
    // child survives even if its handler removes it from the panel.
    mapInto(child, event);
    ((*child).*handler)(event);
    mapBack(child, event);
}

bool isSeparator(const boost::shared_ptr<OvlWidgetView>& view)
{
    return bool(boost::dynamic_pointer_cast<OvlSeparatorView>(view));
}

// The palette's window colour as opaque ARGB.
uint32_t windowColour()
{
    // The Active group is named, so the colour does not change when the window loses focus. Red,
    // green and blue of 240 each give 0xFFF0F0F0.
    const QColor colour = QGuiApplication::palette().color(QPalette::Active, QPalette::Window);
    return 0xFF000000u | (uint32_t(colour.red()) << 16) | (uint32_t(colour.green()) << 8) |
           uint32_t(colour.blue());
}

void fillVerticalGradient(const boost::shared_ptr<SDGraphicsContext>& context, RectF bounds, uint32_t top,
                          uint32_t bottom)
{
    SDLinearGradientBrush brush(bounds, Color(top), Color(bottom), SDLinearGradientModeVertical);
    context->FillRectangle(&brush, bounds);
}

} // namespace

OvlPanelView::OvlPanelView()
    : m_panOffsetX(0.0f), m_panOffsetY(0.0f), m_subViews(new OvlWidgetViewList)
{
}

OvlPanelView::~OvlPanelView() = default;

void OvlPanelView::Initialize(const boost::shared_ptr<OvlPanelModel>& model,
                              const boost::shared_ptr<OvlController>& controller, OvlWidgetView* parent)
{
    OvlWidgetView::Initialize(model, controller, parent);
    m_panelModel = model;
    m_subViews.reset(new OvlWidgetViewList);
    m_hoverChild.reset();
    if (!model)
        return;
    const boost::shared_ptr<OvlWidgetList> children = model->Widgets();
    if (!children)
        return;
    // A copy: building a child must not be upset by changes to the list.
    const OvlWidgetList models = *children;
    // AddSubView ignores an empty view and applies the duplicate rule. With repeats forbidden the
    // last view of an id wins, separators aside: ids x, y, x leave y, x, while the model keeps all
    // three.
    for (const boost::shared_ptr<OvlWidgetModel>& child : models)
        AddSubView(CreateOvlView(child, controller, this));
}

boost::shared_ptr<OvlPanelModel> OvlPanelView::GetPanelModel() const
{
    return m_panelModel;
}

float OvlPanelView::GetHeight() const
{
    if (!m_panelModel)
        return 0.0f;
    // Zero in the model means no fixed size; the extent of the children is used instead. The width
    // follows the same rule.
    const float height = m_panelModel->GetHeight();
    return height != 0.0f ? height : GetPreferredSize().Height;
}

float OvlPanelView::GetWidth() const
{
    if (!m_panelModel)
        return 0.0f;
    const float width = m_panelModel->GetWidth();
    return width != 0.0f ? width : GetPreferredSize().Width;
}

SizeF OvlPanelView::GetPreferredSize() const
{
    if (!m_panelModel)
        return SizeF(0.0f, 0.0f);
    bool any = false;
    float left = 0.0f, top = 0.0f, right = 0.0f, bottom = 0.0f;
    for (const boost::shared_ptr<OvlWidgetView>& child : Children()) {
        if (!child)
            continue;
        const RectF rect = child->GetViewRect();
        // The first child sets the box, so that the origin is not counted in. Children spanning 10
        // to 40 and 30 to 90 give a width of 80, not 90. With no children the size is zero.
        if (!any) {
            left = rect.X;
            top = rect.Y;
            right = rect.X + rect.Width;
            bottom = rect.Y + rect.Height;
            any = true;
            continue;
        }
        left = std::min(left, rect.X);
        top = std::min(top, rect.Y);
        right = std::max(right, rect.X + rect.Width);
        bottom = std::max(bottom, rect.Y + rect.Height);
    }
    return SizeF(right - left, bottom - top);
}

OvlWidgetViewList OvlPanelView::Children() const
{
    return m_subViews ? *m_subViews : OvlWidgetViewList();
}

// The live list, made on demand, where Children gives a copy. Changes made through it skip
// SetParent and the duplicate rule.
boost::shared_ptr<OvlWidgetViewList> OvlPanelView::WidgetViews()
{
    if (!m_subViews)
        m_subViews.reset(new OvlWidgetViewList);
    return m_subViews;
}

boost::shared_ptr<OvlWidgetView> OvlPanelView::GetSubViewAt(float x, float y) const
{
    // The first child in list order wins where children overlap. Disabled children are passed
    // over, so the point can reach one listed after them.
    for (size_t index = 0; m_subViews && index < m_subViews->size(); ++index) {
        const boost::shared_ptr<OvlWidgetView> child = (*m_subViews)[index];
        if (!child || !child->IsEnabled())
            continue;
        // A fresh point for each child, since the transform overwrites it. A child without an
        // inverse matrix is tested in panel coordinates.
        PointF point(x, y);
        if (const boost::shared_ptr<SDMatrix> inverse = child->ViewTransformInvert())
            inverse->TransformPoints(&point, 1);
        if (child->IsHit(point.X, point.Y))
            return child;
    }
    return boost::shared_ptr<OvlWidgetView>();
}

boost::shared_ptr<OvlWidgetView> OvlPanelView::GetSubViewWithId(const CAtlString& id) const
{
    for (size_t index = 0; m_subViews && index < m_subViews->size(); ++index) {
        const boost::shared_ptr<OvlWidgetView> child = (*m_subViews)[index];
        if (!child)
            continue;
        // Depth first: a panel is searched to the bottom before its next sibling is looked at.
        // GetWidgetWithId in the model tries all direct children first, so the two can differ when
        // an id occurs twice.
        if (child->IsId(id))
            return child;
        if (const auto panel = boost::dynamic_pointer_cast<OvlPanelView>(child)) {
            if (const boost::shared_ptr<OvlWidgetView> found = panel->GetSubViewWithId(id))
                return found;
        }
    }
    return boost::shared_ptr<OvlWidgetView>();
}

void OvlPanelView::PanSubViews(float dx, float dy)
{
    // The sum of all pans, kept for GetPanOffset. Only the children present now are moved; one
    // added later keeps its own location.
    m_panOffsetX += dx;
    m_panOffsetY += dy;
    for (size_t index = 0; m_subViews && index < m_subViews->size(); ++index) {
        const boost::shared_ptr<OvlWidgetView> child = (*m_subViews)[index];
        if (child)
            child->SetViewLocation(child->GetViewX() + dx, child->GetViewY() + dy);
    }
}

PointF OvlPanelView::GetPanOffset() const
{
    return PointF(m_panOffsetX, m_panOffsetY);
}

void OvlPanelView::SetAllowsDuplicateSubViews(bool allows)
{
    if (m_panelModel)
        m_panelModel->SetAllowsDuplicateWidgets(allows);
}

bool OvlPanelView::AllowsDuplicateSubViews() const
{
    return m_panelModel ? m_panelModel->AllowsDuplicateWidgets() : true;
}

// Does nothing here: the children stay where their own locations put them.
void OvlPanelView::RepackLayout()
{
}

void OvlPanelView::AddSubView(const boost::shared_ptr<OvlWidgetView>& view)
{
    if (!view)
        return;
    // Passing false keeps the model's list as it is; only views are dropped.
    if (!AllowsDuplicateSubViews())
        RemoveDuplicateSubViews(view, false, nullptr);
    view->SetParent(this);
    WidgetViews()->push_back(view);
}

void OvlPanelView::InsertSubView(uint32_t index, const boost::shared_ptr<OvlWidgetView>& view)
{
    if (!view)
        return;
    if (!AllowsDuplicateSubViews())
        RemoveDuplicateSubViews(view, false, &index);
    view->SetParent(this);
    const boost::shared_ptr<OvlWidgetViewList> children = WidgetViews();
    if (index >= children->size())
        children->push_back(view);
    else
        children->insert(children->begin() + index, view);
}

bool OvlPanelView::RemoveSubView(const boost::shared_ptr<OvlWidgetView>& view, bool removeFromModel)
{
    return RemoveSubView(view.get(), removeFromModel);
}

bool OvlPanelView::RemoveSubView(OvlWidgetView* view, bool removeFromModel)
{
    if (!m_subViews)
        return false;
    const auto found = std::find_if(m_subViews->begin(), m_subViews->end(),
                                    [view](const boost::shared_ptr<OvlWidgetView>& child) {
                                        return child.get() == view;
                                    });
    // An empty view could match an empty entry in the list, so it is refused here.
    if (!view || found == m_subViews->end())
        return false;
    // Held until the end: the panel may have held the only reference.
    const boost::shared_ptr<OvlWidgetView> removed = *found;
    m_subViews->erase(found);
    if (removeFromModel && m_panelModel)
        m_panelModel->RemoveSubWidget(removed->GetWidgetModel());
    // Cleared whichever child went, and without an exit call; the next move looks for the child
    // under the pointer again and enters it. OnMouseMove also reads this to learn that a child was
    // removed while handling the move.
    m_hoverChild.reset();
    return true;
}

void OvlPanelView::RemoveDuplicateSubViews(const boost::shared_ptr<OvlWidgetView>& view, bool removeFromModel,
                                           uint32_t* index)
{
    if (!view || isSeparator(view))
        return;
    const CAtlString id = view->GetId();
    for (;;) {
        boost::shared_ptr<OvlWidgetView> duplicate;
        size_t position = 0;
        for (size_t i = 0; m_subViews && i < m_subViews->size(); ++i) {
            const boost::shared_ptr<OvlWidgetView> child = (*m_subViews)[i];
            if (child && child->IsId(id)) {
                duplicate = child;
                position = i;
                break;
            }
        }
        // A removal that is refused would find the same child forever.
        if (!duplicate || !RemoveSubView(duplicate, removeFromModel))
            return;
        if (index && position < *index)
            --*index;
    }
}

void OvlPanelView::OnSetActive(bool active)
{
    if (active)
        Invalidate(GetViewRect());
}

void OvlPanelView::SetActive(bool active)
{
    if (m_panelModel) {
        m_panelModel->SetEnabled(active);
        m_panelModel->SetVisible(active);
    }
    OnSetActive(active);
}

boost::shared_ptr<OvlWidgetView> OvlPanelView::GetHoverChild() const
{
    return m_hoverChild;
}

boost::shared_ptr<OvlWidgetView> OvlPanelView::GetDragTarget() const
{
    return m_pCurrentDragTarget;
}

void OvlPanelView::OnMouseDown(const boost::shared_ptr<OvlMouseEvent>& event)
{
    if (!event || !IsEnabled())
        return;
    // The child is asked first; the panel's own handling runs only if the event is still
    // unaccepted afterwards.
    if (const boost::shared_ptr<OvlWidgetView> child = GetSubViewAt(event->GetX(), event->GetY())) {
        deliver(child, event, &OvlWidgetView::OnMouseDown);
    }
    if (!event->IsAccepted())
        OvlWidgetView::OnMouseDown(event);
}

void OvlPanelView::OnMouseUp(const boost::shared_ptr<OvlMouseEvent>& event)
{
    if (!event || !IsEnabled())
        return;
    // No capture: the release goes to whichever child is under the pointer.
    if (const boost::shared_ptr<OvlWidgetView> child = GetSubViewAt(event->GetX(), event->GetY())) {
        deliver(child, event, &OvlWidgetView::OnMouseUp);
    }
    if (!event->IsAccepted())
        OvlWidgetView::OnMouseUp(event);
}

void OvlPanelView::OnMouseMove(const boost::shared_ptr<OvlMouseEvent>& event)
{
    if (!event || !IsEnabled())
        return;
    // While the pointer stays on the remembered child no search is made, even if another child
    // lies there too.
    if (const boost::shared_ptr<OvlWidgetView> hover = m_hoverChild) {
        mapInto(hover, event);
        if (hover->IsHit(event->GetX(), event->GetY())) {
            hover->OnMouseMove(event);
            if (!m_hoverChild)
                return;
            mapBack(hover, event);
            OvlWidgetView::OnMouseMove(event);
            return;
        }
        // The exit call gets the point in the old child's coordinates; it must be mapped back
        // before GetSubViewAt reads it as a panel point.
        hover->OnMouseExit(event);
        mapBack(hover, event);
        m_hoverChild.reset();
    }
    // A child just entered gets its first move with the next event.
    if (const boost::shared_ptr<OvlWidgetView> child = GetSubViewAt(event->GetX(), event->GetY())) {
        // Set before the call, so that a handler that removes the child leaves it cleared.
        m_hoverChild = child;
        deliver(child, event, &OvlWidgetView::OnMouseEnter);
    }
    // Unlike a press or release, the panel's own move runs even when a child accepted the event.
    OvlWidgetView::OnMouseMove(event);
}

void OvlPanelView::OnMouseEnter(const boost::shared_ptr<OvlMouseEvent>& event)
{
    if (!event || !IsEnabled())
        return;
    m_hoverChild.reset();
    if (const boost::shared_ptr<OvlWidgetView> child = GetSubViewAt(event->GetX(), event->GetY())) {
        m_hoverChild = child;
        deliver(child, event, &OvlWidgetView::OnMouseEnter);
    }
    if (!event->IsAccepted())
        OvlWidgetView::OnMouseEnter(event);
}

void OvlPanelView::OnMouseExit(const boost::shared_ptr<OvlMouseEvent>& event)
{
    if (!event || !IsEnabled())
        return;
    if (const boost::shared_ptr<OvlWidgetView> hover = m_hoverChild) {
        deliver(hover, event, &OvlWidgetView::OnMouseExit);
        m_hoverChild.reset();
    }
    OvlWidgetView::OnMouseExit(event);
}

void OvlPanelView::OnDragEnter(float, float, const boost::shared_ptr<OvlObjectModel>&)
{
    // The target is chosen by the first move over the panel.
    if (!m_pCurrentDragTarget)
        ATLTRACE("m_pCurrentDragTarget is NULL! :-( \n");
}

void OvlPanelView::OnDragMove(float x, float y, const boost::shared_ptr<OvlObjectModel>& dragged)
{
    if (!IsEnabled())
        return;
    const boost::shared_ptr<OvlWidgetView> child = GetSubViewAt(x, y);
    // The old target is left before the new one is entered, and the new one gets a move straight
    // after its enter call. Over a gap child is empty, so the old target is only left.
    if (child != m_pCurrentDragTarget) {
        if (const boost::shared_ptr<OvlWidgetView> previous = m_pCurrentDragTarget)
            previous->OnDragLeave();
        // With the child at 50, 30 a point 60, 45 arrives as 10, 15.
        if (child)
            child->OnDragEnter(x - child->GetViewX(), y - child->GetViewY(), dragged);
    }
    m_pCurrentDragTarget = child;
    if (const boost::shared_ptr<OvlWidgetView> target = m_pCurrentDragTarget)
        target->OnDragMove(x - target->GetViewX(), y - target->GetViewY(), dragged);
}

void OvlPanelView::OnDragLeave()
{
    if (!IsEnabled())
        return;
    if (const boost::shared_ptr<OvlWidgetView> target = m_pCurrentDragTarget) {
        target->OnDragLeave();
        m_pCurrentDragTarget.reset();
    }
    // Every child is told, entered or not, so OnDragLeave can come without an enter before it, and
    // a former target still in the list gets it twice.
    for (size_t index = 0; m_subViews && index < m_subViews->size(); ++index) {
        if (const boost::shared_ptr<OvlWidgetView> child = (*m_subViews)[index])
            child->OnDragLeave();
    }
    OvlWidgetView::OnDragLeave();
}

void OvlPanelView::OnDrop(float x, float y, const boost::shared_ptr<OvlObjectModel>& dragged)
{
    if (!IsEnabled())
        return;
    if (const boost::shared_ptr<OvlWidgetView> child = GetSubViewAt(x, y))
        child->OnDrop(x - child->GetViewX(), y - child->GetViewY(), dragged);
    // A drop ends the drag, so the target is forgotten without a leave call, even when no child
    // was hit.
    m_pCurrentDragTarget.reset();
}

void OvlPanelView::OnDrop(const boost::shared_ptr<OvlDndDropEvent>& event)
{
    if (!IsEnabled() || !event)
        return;
    if (const boost::shared_ptr<OvlWidgetView> child = GetSubViewAt(event->GetX(), event->GetY()))
        child->OnDrop(event);
    m_pCurrentDragTarget.reset();
}

void OvlPanelView::OnDndFinish(const boost::shared_ptr<OvlEvent>& event)
{
    if (!IsEnabled() || !event || event->IsAccepted())
        return;
    // Offered to the children in list order until one accepts; the size is read again each time in
    // case a handler changes the list.
    for (size_t index = 0; m_subViews && index < m_subViews->size() && !event->IsAccepted(); ++index) {
        if (const boost::shared_ptr<OvlWidgetView> child = (*m_subViews)[index])
            child->OnDndFinish(event);
    }
    if (!event->IsAccepted())
        OvlWidgetView::OnDndFinish(event);
}

void OvlPanelView::PassTrigger(OvlWidgetView* sender, const boost::shared_ptr<OvlTrigger>& trigger,
                               const boost::shared_ptr<OvlEvent>& event)
{
    // Triggers passed to a disabled panel are dropped; internal ones are held back the same way.
    if (IsEnabled())
        OvlWidgetView::PassTrigger(sender, trigger, event);
}

void OvlPanelView::OnInternalTrigger(OvlWidgetView* sender, const boost::shared_ptr<OvlTrigger>& trigger,
                                     const boost::shared_ptr<OvlEvent>& event)
{
    if (IsEnabled())
        OvlWidgetView::OnInternalTrigger(sender, trigger, event);
}

void OvlPanelView::RenderInto(const boost::shared_ptr<SDGraphicsContext>& context, const RectF* area)
{
    if (!context || !m_panelModel || !HitTestWidgetAgainstRectangle(area))
        return;
    RenderBackground(context, area);
    RenderChildrenInto(context, area);
}

void OvlPanelView::RenderBackground(const boost::shared_ptr<SDGraphicsContext>& context, const RectF* area)
{
    // A parent panel's RenderChildrenInto has already moved the context to this panel, so its own
    // drawing starts at 0, 0.
    const RectF bounds(0.0f, 0.0f, GetWidth(), GetHeight());
    const CAtlString styleText = GetStyle();
    const WidgetStyleEnum style = OvlWidgetStyle::GetStyle(styleText);
    switch (style) {
    case STYLE_EMPTY:
        return;
    case STYLE_PLAIN_PANEL: {
        SDSolidBrush brush{Color(CLR_WHITE)};
        context->FillRectangle(&brush, bounds);
        return;
    }
    case STYLE_LINEAR_GRADIENT:
        fillVerticalGradient(context, bounds, CLR_WHITE, 0xFFC8CDD2);
        return;
    case STYLE_FOLIOSET_PANEL_ROUND:
        RenderFoliosetPanel(this, context, area);
        return;
    case STYLE_ARDENOSCRATCHPAD:
        fillVerticalGradient(context, bounds, CLR_ARDENO_LIGHT, CLR_ARDENO_SHADOW);
        return;
    case STYLE_ARDENO_FLOATING_TOOLBAR:
    case STYLE_ARDENO_FLOATING_TOOLBAR_RIGHT:
    case STYLE_ARDENO_FLOATING_TAB:
    case STYLE_ARDENO_FLOATING_TAB_RIGHT:
    case STYLE_ARDENO_FLOATING_RIBBON:
    case STYLE_ARDENO_FLOATING_RIBBON_RIGHT:
        RenderArdenoFTPanel(context, bounds, style);
        return;
    default:
        break;
    }
    // Any style without a case above ends up with the palette colour, read again on each paint so
    // that a palette change shows.
    const uint32_t window = windowColour();
    SDSolidBrush brush{Color(window)};
    context->FillRectangle(&brush, bounds);
    SDPen frame(Color(window), 1.0f, false);
    context->DrawRectangle(&frame, 0.0f, 0.0f, bounds.Width - 1.0f, bounds.Height - 1.0f);
    if (styleText.Compare(OvlWidgetStyle::TEST) == 0) {
        SDPen testFrame(Color(0xFF545454), 1.0f, false);
        context->DrawRectangle(&testFrame, 0.0f, 0.0f, bounds.Width - 1.0f, bounds.Height - 1.0f);
    }
}

void OvlPanelView::RenderChildrenInto(const boost::shared_ptr<SDGraphicsContext>& context, const RectF* area)
{
    if (!area || !context)
        return;
    PointF corners[2] = {PointF(0.0f, 0.0f), PointF(GetWidth(), GetHeight())};
    // Both corners are shifted alike, so their difference is the scaled size: 100 by 50 at scale 2
    // and offset 30, 10 gives corners 30, 10 and 230, 110, and a clip of 200 by 100.
    ViewTransform()->TransformPoints(corners, 2);
    SDClipper clipper(context, RectF(0.0f, 0.0f, corners[1].X - corners[0].X, corners[1].Y - corners[0].Y),
                      SDCombineModeReplace);
    // The list is taken once: children must not come or go while drawing.
    for (const boost::shared_ptr<OvlWidgetView>& child : Children()) {
        if (!child)
            continue;
        const boost::shared_ptr<OvlWidgetModel> model = child->GetWidgetModel();
        // Only a model can hide a child here; a child without one is drawn.
        if (model && !model->IsVisible())
            continue;
        // Each child starts from the panel's transform; without the restore below, the shifts
        // would add up from child to child.
        const boost::shared_ptr<SDMatrix> saved(new SDMatrix);
        context->GetTransform(saved);
        context->MultiplyTransform(child->ViewTransform());
        // The area seen from the child: 0, 0, 200, 100 with the child at 50, 20 becomes -50, -20,
        // 200, 100. A child that is a panel tests it in RenderInto and passes it on in the same
        // way.
        const RectF moved(area->X - child->GetViewX(), area->Y - child->GetViewY(), area->Width, area->Height);
        child->RenderInto(context, &moved);
        context->SetTransform(saved);
    }
}
