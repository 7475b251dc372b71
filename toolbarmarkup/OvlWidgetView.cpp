#include "OvlWidgetView.h"

#include "OvlAnnotationModel.h"
#include "OvlAnnotationView.h"
#include "OvlButtonGroupModel.h"
#include "OvlButtonModel.h"
#include "OvlCheckboxModel.h"
#include "OvlController.h"
#include "OvlDialogModel.h"
#include "OvlDndDropEvent.h"
#include "OvlFlowPanelModel.h"
#include "OvlFlowPanelView.h"
#include "OvlImageModel.h"
#include "OvlImageView.h"
#include "OvlMouseEvent.h"
#include "OvlPanelModel.h"
#include "OvlPanelView.h"
#include "OvlScrollButtonModel.h"
#include "OvlScrollingToolbarModel.h"
#include "OvlSeparatorModel.h"
#include "OvlSeparatorView.h"
#include "OvlStateGroupModel.h"
#include "OvlStateModel.h"
#include "OvlTextModel.h"
#include "OvlTextView.h"
#include "OvlToggleButtonModel.h"
#include "OvlToolbarCustomizationDialogModel.h"
#include "OvlToolbarModel.h"
#include "OvlTrigger.h"
#include "OvlWidgetModel.h"

#include "SDMatrix.h"

#include <algorithm>
#include <cfloat>

namespace {

uint32_t bit(TriggerType type)
{
    return 1u << uint32_t(type);
}

template <class View, class Model>
boost::shared_ptr<OvlWidgetView> makeView(const boost::shared_ptr<Model>& model,
                                          const boost::shared_ptr<OvlController>& controller,
                                          OvlWidgetView* parent)
{
    boost::shared_ptr<View> view(new View);
    view->Initialize(model, controller, parent);
    return view;
}

template <class Model>
bool is(const boost::shared_ptr<OvlWidgetModel>& model)
{
    return bool(boost::dynamic_pointer_cast<Model>(model));
}

} // namespace

OvlWidgetView::OvlWidgetView()
    : m_parent(nullptr),
      m_viewX(0.0f),
      m_viewY(0.0f),
      m_viewTransform(new SDMatrix),
      m_viewTransformInvert(new SDMatrix),
      m_hoverFocus(false)
{
}

OvlWidgetView::~OvlWidgetView() = default;

void OvlWidgetView::Initialize(const boost::shared_ptr<OvlWidgetModel>& model,
                               const boost::shared_ptr<OvlController>& controller, OvlWidgetView* parent)
{
    if (!controller || !model || !model->Triggers())
        return;
    m_model = model;
    m_parent = parent;
    m_controller = controller;
    SetViewLocation(model->GetX(), model->GetY());
}

boost::shared_ptr<OvlWidgetModel> OvlWidgetView::GetWidgetModel() const
{
    return m_model;
}

OvlWidgetView* OvlWidgetView::Parent() const
{
    return m_parent;
}

void OvlWidgetView::SetParent(OvlWidgetView* parent)
{
    m_parent = parent;
}

OvlWidgetView* OvlWidgetView::GetParentWithId(const CAtlString& id) const
{
    for (OvlWidgetView* view = m_parent; view; view = view->Parent()) {
        if (view->GetId().Compare(id) == 0)
            return view;
    }
    return nullptr;
}

CAtlString OvlWidgetView::GetId() const
{
    return m_model ? m_model->GetId() : CAtlString();
}

bool OvlWidgetView::IsId(const CAtlString& id) const
{
    return m_model && m_model->IsId(id);
}

CAtlString OvlWidgetView::GetStyle() const
{
    return m_model ? m_model->GetStyle() : CAtlString();
}

bool OvlWidgetView::IsEnabled() const
{
    return m_model && m_model->IsEnabled();
}

void OvlWidgetView::SetEnabled(bool enabled)
{
    if (!m_model || m_model->IsEnabled() == enabled)
        return;
    m_model->SetEnabled(enabled);
    InvalidateWidget();
}

bool OvlWidgetView::HasHoverFocus() const
{
    return m_hoverFocus;
}

void OvlWidgetView::SetHoverFocus(bool hover)
{
    m_hoverFocus = hover;
}

float OvlWidgetView::GetModelX() const
{
    return m_model ? m_model->GetX() : 0.0f;
}

float OvlWidgetView::GetModelY() const
{
    return m_model ? m_model->GetY() : 0.0f;
}

RectF OvlWidgetView::GetModelRect() const
{
    return RectF(GetModelX(), GetModelY(), GetWidth(), GetHeight());
}

RectF OvlWidgetView::GetViewRect() const
{
    return RectF(GetViewX(), GetViewY(), GetWidth(), GetHeight());
}

float OvlWidgetView::GetViewX() const
{
    return m_viewX;
}

float OvlWidgetView::GetViewY() const
{
    return m_viewY;
}

PointF OvlWidgetView::GetViewLocation() const
{
    return PointF(GetViewX(), GetViewY());
}

void OvlWidgetView::SetViewLocation(float x, float y)
{
    m_viewTransform->Translate(x - m_viewX, y - m_viewY);
    m_viewX = x;
    m_viewY = y;
    UpdateInverse();
}

void OvlWidgetView::SetViewRect(float x, float y, float width, float height)
{
    SetViewLocation(x, y);
    SetSize(width, height);
}

void OvlWidgetView::GetScreenCoordinates(float& x, float& y) const
{
    PointF point(x, y);
    m_viewTransform->TransformPoints(&point, 1);
    x = point.X;
    y = point.Y;
    if (m_parent)
        m_parent->GetScreenCoordinates(x, y);
}

float OvlWidgetView::GetHeight() const
{
    return m_model ? m_model->GetHeight() : 0.0f;
}

float OvlWidgetView::GetWidth() const
{
    return m_model ? m_model->GetWidth() : 0.0f;
}

SizeF OvlWidgetView::GetSize() const
{
    return SizeF(GetWidth(), GetHeight());
}

void OvlWidgetView::SetWidth(float width)
{
    if (m_model)
        m_model->SetWidth(width);
}

void OvlWidgetView::SetHeight(float height)
{
    if (m_model)
        m_model->SetHeight(height);
}

void OvlWidgetView::SetSize(float width, float height)
{
    if (m_model)
        m_model->SetSize(width, height);
}

void OvlWidgetView::SetRect(float x, float y, float width, float height)
{
    if (m_model)
        m_model->SetRect(x, y, width, height);
}

SizeF OvlWidgetView::GetPreferredSize() const
{
    return GetSize();
}

bool OvlWidgetView::HitTestWidgetAgainstRectangle(const RectF* rect) const
{
    if (!rect)
        return false;
    const float overlapX = std::min(rect->X + rect->Width, GetWidth()) - std::max(rect->X, 0.0f);
    const float overlapY = std::min(rect->Y + rect->Height, GetHeight()) - std::max(rect->Y, 0.0f);
    return overlapX > FLT_EPSILON && overlapY > FLT_EPSILON;
}

bool OvlWidgetView::IsHit(float x, float y) const
{
    return x >= 0.0f && x < GetWidth() && y >= 0.0f && y < GetHeight();
}

bool OvlWidgetView::CanFireMouse(const boost::shared_ptr<OvlMouseEvent>& event) const
{
    return m_controller && m_model && m_model->Triggers() && event;
}

void OvlWidgetView::FireTriggers(uint32_t typeMask, const boost::shared_ptr<OvlEvent>& event, bool accept)
{
    // A handler may change the list or even the model: keep the model for
    // the walk and look at the list afresh before every step.
    const boost::shared_ptr<OvlWidgetModel> model = m_model;
    if (!model)
        return;
    for (size_t index = 0;; ++index) {
        const boost::shared_ptr<OvlTriggerList> triggers = model->Triggers();
        if (!triggers || index >= triggers->size())
            return;
        const boost::shared_ptr<OvlTrigger> trigger = (*triggers)[index];
        if (!trigger || !(typeMask & bit(trigger->GetType())))
            continue;
        PassTrigger(this, trigger, event);
        if (accept && event)
            event->Accept();
    }
}

void OvlWidgetView::OnMouseDown(const boost::shared_ptr<OvlMouseEvent>& event)
{
    if (CanFireMouse(event))
        FireTriggers(bit(TRIGGER_MOUSE_DOWN), event, true);
}

void OvlWidgetView::OnMouseUp(const boost::shared_ptr<OvlMouseEvent>& event)
{
    if (!CanFireMouse(event))
        return;
    uint32_t mask = bit(TRIGGER_MOUSE_CLICK) | bit(TRIGGER_MOUSE_UP);
    if (event->GetButtonHeld() == OVL_MOUSE_BUTTON_LEFT)
        mask |= bit(TRIGGER_MOUSE_CLICK_LEFT);
    else if (event->GetButtonHeld() == OVL_MOUSE_BUTTON_RIGHT)
        mask |= bit(TRIGGER_MOUSE_CLICK_RIGHT);
    FireTriggers(mask, event, true);
}

void OvlWidgetView::OnMouseMove(const boost::shared_ptr<OvlMouseEvent>& event)
{
    if (!CanFireMouse(event))
        return;
    uint32_t mask = bit(TRIGGER_MOUSE_MOVE);
    if (event->GetButtonHeld() == OVL_MOUSE_BUTTON_LEFT)
        mask |= bit(TRIGGER_MOUSE_DRAG);
    FireTriggers(mask, event, true);
}

void OvlWidgetView::OnMouseEnter(const boost::shared_ptr<OvlMouseEvent>& event)
{
    if (!CanFireMouse(event))
        return;
    m_hoverFocus = true;
    FireTriggers(bit(TRIGGER_MOUSE_ENTER), event, false);
}

void OvlWidgetView::OnMouseExit(const boost::shared_ptr<OvlMouseEvent>& event)
{
    if (!CanFireMouse(event))
        return;
    m_hoverFocus = false;
    FireTriggers(bit(TRIGGER_MOUSE_EXIT), event, false);
}

void OvlWidgetView::OnDragEnter(float, float, const boost::shared_ptr<OvlObjectModel>&)
{
}

void OvlWidgetView::OnDragMove(float, float, const boost::shared_ptr<OvlObjectModel>&)
{
}

void OvlWidgetView::OnDragLeave()
{
    if (m_model)
        FireTriggers(bit(TRIGGER_DND_EXIT), boost::shared_ptr<OvlEvent>(), false);
}

void OvlWidgetView::OnDrop(float x, float y, const boost::shared_ptr<OvlObjectModel>&)
{
    if (m_model)
        FireTriggers(bit(TRIGGER_DND_DROP),
                     boost::shared_ptr<OvlEvent>(new OvlMouseEvent(x, y, OVL_MOUSE_BUTTON_LEFT)), false);
}

void OvlWidgetView::OnDrop(const boost::shared_ptr<OvlDndDropEvent>& event)
{
    if (m_model)
        FireTriggers(bit(TRIGGER_DND_DROP), event, false);
}

void OvlWidgetView::OnDndFinish(const boost::shared_ptr<OvlEvent>& event)
{
    if (m_model)
        FireTriggers(bit(TRIGGER_DND_FINISH), event, false);
}

void OvlWidgetView::Invalidate(const RectF& rect)
{
    if (!m_parent || !(rect.Width > FLT_EPSILON) || !(rect.Height > FLT_EPSILON) || !m_viewTransform)
        return;
    PointF corners[2] = {PointF(0.0f, 0.0f), PointF(rect.Width, rect.Height)};
    m_viewTransform->TransformPoints(corners, 2);
    m_parent->Invalidate(RectF(corners[0].X + rect.X, corners[0].Y + rect.Y, corners[1].X - corners[0].X,
                               corners[1].Y - corners[0].Y));
}

void OvlWidgetView::InvalidateWidget()
{
    Invalidate(RectF(0.0f, 0.0f, GetWidth(), GetHeight()));
}

void OvlWidgetView::RenderInto(const boost::shared_ptr<SDGraphicsContext>&, const RectF*)
{
}

void OvlWidgetView::SetScale(float sx, float sy)
{
    m_viewTransform->Scale(sx, sy);
    UpdateInverse();
}

void OvlWidgetView::PassTrigger(OvlWidgetView* sender, const boost::shared_ptr<OvlTrigger>& trigger,
                                const boost::shared_ptr<OvlEvent>& event)
{
    if (!trigger)
        return;
    const CAtlString target = trigger->GetTarget();
    const CAtlString head = target.Left(4);
    if (head.Compare(L"com.") == 0 || head.Compare(L"app") == 0) {
        if (m_controller)
            m_controller->OnTrigger(sender, trigger, event);
        return;
    }
    if (target.Compare(GetId()) == 0) {
        OnInternalTrigger(sender, trigger, event);
        return;
    }
    if (m_parent) {
        m_parent->PassTrigger(sender, trigger, event);
        return;
    }
    if (m_controller)
        m_controller->OnTrigger(sender, trigger, event);
}

void OvlWidgetView::OnInternalTrigger(OvlWidgetView* sender, const boost::shared_ptr<OvlTrigger>& trigger,
                                      const boost::shared_ptr<OvlEvent>& event)
{
    if (m_controller)
        m_controller->OnTrigger(sender, trigger, event);
}

boost::shared_ptr<SDMatrix> OvlWidgetView::ViewTransform() const
{
    return m_viewTransform;
}

boost::shared_ptr<SDMatrix> OvlWidgetView::ViewTransformInvert() const
{
    return m_viewTransformInvert;
}

boost::shared_ptr<OvlController> OvlWidgetView::GetController() const
{
    return m_controller;
}

void OvlWidgetView::UpdateInverse()
{
    m_viewTransform->GetInverse(m_viewTransformInvert);
}

boost::shared_ptr<OvlWidgetView> OvlWidgetView::CreateOvlView(const boost::shared_ptr<OvlWidgetModel>& model,
                                                              const boost::shared_ptr<OvlController>& controller,
                                                              OvlWidgetView* parent)
{
    const boost::shared_ptr<OvlWidgetView> none;
    if (!model)
        return none;
    // The most specific model class first: a check box is also a toggle
    // button, a toolbar also a flow panel, a dialog also a window.
    if (const auto text = boost::dynamic_pointer_cast<OvlTextModel>(model))
        return makeView<OvlTextView>(text, controller, parent);
    // Dialogs, buttons and their kin, button groups and toolbars have no
    // view class yet; they must not fall through to a plainer view.
    if (is<OvlToolbarCustomizationDialogModel>(model) || is<OvlDialogModel>(model) || is<OvlStateModel>(model) ||
        is<OvlStateGroupModel>(model) || is<OvlCheckboxModel>(model) || is<OvlToggleButtonModel>(model) ||
        is<OvlScrollButtonModel>(model) || is<OvlButtonModel>(model))
        return none;
    if (const auto image = boost::dynamic_pointer_cast<OvlImageModel>(model))
        return makeView<OvlImageView>(image, controller, parent);
    if (const auto annotation = boost::dynamic_pointer_cast<OvlAnnotationModel>(model))
        return makeView<OvlAnnotationView>(annotation, controller, parent);
    if (const auto separator = boost::dynamic_pointer_cast<OvlSeparatorModel>(model))
        return makeView<OvlSeparatorView>(separator, controller, parent);
    if (is<OvlButtonGroupModel>(model) || is<OvlToolbarModel>(model) || is<OvlScrollingToolbarModel>(model))
        return none;
    if (const auto flow = boost::dynamic_pointer_cast<OvlFlowPanelModel>(model))
        return makeView<OvlFlowPanelView>(flow, controller, parent);
    if (const auto panel = boost::dynamic_pointer_cast<OvlPanelModel>(model))
        return makeView<OvlPanelView>(panel, controller, parent);
    return none;
}
