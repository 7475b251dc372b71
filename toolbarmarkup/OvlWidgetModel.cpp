#include "OvlWidgetModel.h"

#include "XMLHelper.h"

#include <tinyxml.h>

const CAtlStringA OvlWidgetModel::ELEMENT_NAME("Widget");
const char* const OvlWidgetModel::ID_ATTR_NAME = "id";
const char* const OvlWidgetModel::LABEL_ATTR_NAME = "label";
const char* const OvlWidgetModel::X_ATTR_NAME = "fX";
const char* const OvlWidgetModel::Y_ATTR_NAME = "fY";
const char* const OvlWidgetModel::ZORDER_ATTR_NAME = "iZOrder";
const char* const OvlWidgetModel::TRANSPARENCY_ATTR_NAME = "iTransparency";
const char* const OvlWidgetModel::VISIBLE_ATTR_NAME = "bVisible";
const char* const OvlWidgetModel::WIDTH_ATTR_NAME = "fWidth";
const char* const OvlWidgetModel::HEIGHT_ATTR_NAME = "fHeight";
const char* const OvlWidgetModel::STYLE_ATTR_NAME = "style";
const char* const OvlWidgetModel::TOOLTIP_ATTR_NAME = "tooltip";
const CAtlString OvlWidgetModel::ID_DEFAULT_VALUE;
const CAtlString OvlWidgetModel::LABEL_DEFAULT_VALUE;
const CAtlString OvlWidgetModel::TOOLTIP_DEFAULT_VALUE;
const CAtlString OvlWidgetModel::STYLE_DEFAULT_VALUE;

namespace {

const uint32_t kOpaque = 255;

} // namespace

OvlWidgetModel::OvlWidgetModel()
    : m_x(0.0f)
    , m_y(0.0f)
    , m_zOrder(0)
    , m_transparency(kOpaque)
    , m_visible(true)
    , m_enabled(true)
    , m_triggers(new OvlTriggerList())
    , m_width(0.0f)
    , m_height(0.0f)
{
}

OvlWidgetModel::~OvlWidgetModel() = default;

void OvlWidgetModel::SaveAttributesToXmlElement(
    const boost::shared_ptr<TiXmlElement>& element) const
{
    TiXmlHelper::SaveAttributeToXmlElementIfNotDefault(element, ID_ATTR_NAME, GetId(),
                                                       GetDefaultId());
    TiXmlHelper::SaveAttributeToXmlElementIfNotDefault(element, LABEL_ATTR_NAME, GetLabel(),
                                                       LABEL_DEFAULT_VALUE);
    TiXmlHelper::SaveAttributeToXmlElementIfNotDefault(element, X_ATTR_NAME, double(GetX()), 0.0);
    TiXmlHelper::SaveAttributeToXmlElementIfNotDefault(element, Y_ATTR_NAME, double(GetY()), 0.0);
    TiXmlHelper::SaveAttributeToXmlElementIfNotDefault(element, ZORDER_ATTR_NAME,
                                                       unsigned(GetZOrder()), 0u);
    TiXmlHelper::SaveAttributeToXmlElementIfNotDefault(
        element, TRANSPARENCY_ATTR_NAME, unsigned(GetTransparency()), unsigned(kOpaque));
    TiXmlHelper::SaveAttributeToXmlElementIfNotDefault(element, VISIBLE_ATTR_NAME, IsVisible(),
                                                       true);
    TiXmlHelper::SaveAttributeToXmlElementIfNotDefault(element, WIDTH_ATTR_NAME, double(GetWidth()),
                                                       0.0);
    TiXmlHelper::SaveAttributeToXmlElementIfNotDefault(element, HEIGHT_ATTR_NAME,
                                                       double(GetHeight()), 0.0);
    TiXmlHelper::SaveAttributeToXmlElementIfNotDefault(element, STYLE_ATTR_NAME, GetStyle(),
                                                       STYLE_DEFAULT_VALUE);
    TiXmlHelper::SaveAttributeToXmlElementIfNotDefault(element, TOOLTIP_ATTR_NAME,
                                                       GetToolTipString(), TOOLTIP_DEFAULT_VALUE);
}

void OvlWidgetModel::LoadAttributesFromXmlElement(const TiXmlElement* element, bool&)
{
    using namespace TiXmlHelper;
    SetId(LoadStringAttributeFromXmlElementWithDefault(element, ID_ATTR_NAME, GetDefaultId()));
    SetLabel(LoadStringAttributeFromXmlElementWithDefault(element, LABEL_ATTR_NAME,
                                                          LABEL_DEFAULT_VALUE));
    SetX(LoadFloatAttributeFromXmlElementWithDefault(element, X_ATTR_NAME, 0.0f));
    SetY(LoadFloatAttributeFromXmlElementWithDefault(element, Y_ATTR_NAME, 0.0f));
    SetZOrder(uint32_t(LoadIntAttributeFromXmlElementWithDefault(element, ZORDER_ATTR_NAME, 0)));
    // A negative number reads as a large unsigned one and is clamped.
    SetTransparency(uint32_t(
        LoadIntAttributeFromXmlElementWithDefault(element, TRANSPARENCY_ATTR_NAME, int(kOpaque))));
    SetVisible(LoadBoolAttributeFromXmlElementWithDefault(element, VISIBLE_ATTR_NAME, true));
    SetWidth(LoadFloatAttributeFromXmlElementWithDefault(element, WIDTH_ATTR_NAME, 0.0f));
    SetHeight(LoadFloatAttributeFromXmlElementWithDefault(element, HEIGHT_ATTR_NAME, 0.0f));
    SetStyle(LoadStringAttributeFromXmlElementWithDefault(element, STYLE_ATTR_NAME,
                                                          STYLE_DEFAULT_VALUE));
    SetToolTipString(LoadStringAttributeFromXmlElementWithDefault(element, TOOLTIP_ATTR_NAME,
                                                                  TOOLTIP_DEFAULT_VALUE));
}

void OvlWidgetModel::SaveChildrenToXmlElement(const boost::shared_ptr<TiXmlElement>& element) const
{
    if (!element)
        return;
    for (const boost::shared_ptr<OvlTrigger>& trigger : *m_triggers) {
        if (trigger && !trigger->IsPrivate())
            element->InsertEndChild(*trigger->GetXmlElement());
    }
}

CAtlStringA OvlWidgetModel::GetXmlElementName() const
{
    return ELEMENT_NAME;
}

boost::shared_ptr<OvlTrigger> OvlWidgetModel::AddTrigger(TriggerType type, const CAtlString& target,
                                                         const CAtlString& command)
{
    boost::shared_ptr<OvlTrigger> trigger(new OvlTrigger());
    trigger->Initialize(type, target, command);
    m_triggers->push_back(trigger);
    return trigger;
}

CAtlString OvlWidgetModel::GetId() const
{
    return m_id;
}

void OvlWidgetModel::SetId(const CAtlString& id)
{
    m_id = id;
}

bool OvlWidgetModel::IsId(const CAtlString& id) const
{
    return m_id.Compare(id) == 0;
}

CAtlString OvlWidgetModel::GetLabel() const
{
    return m_label;
}

void OvlWidgetModel::SetLabel(const CAtlString& label)
{
    m_label = label;
}

float OvlWidgetModel::GetX() const
{
    return m_x;
}

void OvlWidgetModel::SetX(float x)
{
    m_x = x;
}

float OvlWidgetModel::GetY() const
{
    return m_y;
}

void OvlWidgetModel::SetY(float y)
{
    m_y = y;
}

uint32_t OvlWidgetModel::GetZOrder() const
{
    return m_zOrder;
}

void OvlWidgetModel::SetZOrder(uint32_t zOrder)
{
    m_zOrder = zOrder;
}

uint32_t OvlWidgetModel::GetTransparency() const
{
    return m_transparency;
}

void OvlWidgetModel::SetTransparency(uint32_t transparency)
{
    m_transparency = transparency > kOpaque ? kOpaque : transparency;
}

bool OvlWidgetModel::IsVisible() const
{
    return m_visible;
}

void OvlWidgetModel::SetVisible(bool visible)
{
    m_visible = visible;
}

bool OvlWidgetModel::IsEnabled() const
{
    return m_enabled;
}

void OvlWidgetModel::SetEnabled(bool enabled)
{
    m_enabled = enabled;
}

boost::shared_ptr<OvlTriggerList> OvlWidgetModel::Triggers() const
{
    return m_triggers;
}

void OvlWidgetModel::SetWidth(float width)
{
    m_width = width;
}

float OvlWidgetModel::GetWidth() const
{
    return m_width;
}

void OvlWidgetModel::SetHeight(float height)
{
    m_height = height;
}

float OvlWidgetModel::GetHeight() const
{
    return m_height;
}

void OvlWidgetModel::SetSize(float width, float height)
{
    SetWidth(width);
    SetHeight(height);
}

void OvlWidgetModel::SetPosition(float x, float y)
{
    SetX(x);
    SetY(y);
}

void OvlWidgetModel::SetRect(float x, float y, float width, float height)
{
    SetX(x);
    SetY(y);
    SetWidth(width);
    SetHeight(height);
}

CAtlString OvlWidgetModel::GetStyle() const
{
    return m_style;
}

void OvlWidgetModel::SetStyle(const CAtlString& style)
{
    m_style = style;
}

CAtlString OvlWidgetModel::GetToolTipString() const
{
    return m_tooltip.IsEmpty() ? m_label : m_tooltip;
}

void OvlWidgetModel::SetToolTipString(const CAtlString& tooltip)
{
    m_tooltip = tooltip;
}

CAtlString OvlWidgetModel::GetDefaultId() const
{
    return ID_DEFAULT_VALUE;
}
