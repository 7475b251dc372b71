/*
 * Builds a toolbar framed by two scroll buttons out of three child models, and makes them look
 * like one element. The panel's own list holds the buttons and the inner toolbar, while AddWidget
 * and the loading and saving of children go to the inner toolbar. The buttons scroll by sending
 * commands to this model's id, so the id has to be known before their triggers are added.
 */
#include "OvlScrollingToolbarModel.h"

#include "OvlScrollButtonModel.h"
#include "OvlToolbarModel.h"
#include "OvlWidgetStyle.h"

#include "XMLHelper.h"

#include <tinyxml.h>

const CAtlStringA OvlScrollingToolbarModel::ELEMENT_NAME("ScrollingToolbar");
const char* const OvlScrollingToolbarModel::CLOSE_BUTTON_ATTR_NAME = "bCloseButton";
const CAtlString OvlScrollingToolbarModel::SCROLL_BACK_COMMAND(L"scroll back");
const CAtlString OvlScrollingToolbarModel::SCROLL_FORWARD_COMMAND(L"scroll forward");

namespace {

// 0 for a value that has no opposite.
int opposite(DirectionType direction)
{
    switch (direction) {
    case OVL_DIRECTION_UP:
        return OVL_DIRECTION_DOWN;
    case OVL_DIRECTION_DOWN:
        return OVL_DIRECTION_UP;
    case OVL_DIRECTION_LEFT:
        return OVL_DIRECTION_RIGHT;
    case OVL_DIRECTION_RIGHT:
        return OVL_DIRECTION_LEFT;
    default:
        return 0;
    }
}

} // namespace

OvlScrollingToolbarModel::OvlScrollingToolbarModel() : m_closable(false)
{
    // No triggers yet, as there is no id to aim them at; LoadChildrenFromXmlElement adds them.
    BuildParts();
    AppendParts();
}

OvlScrollingToolbarModel::OvlScrollingToolbarModel(const CAtlString& id) : m_closable(false)
{
    // The id is set and the buttons are built before the triggers, which need both.
    SetId(id);
    BuildParts();
    AddScrollTriggers(id);
    AppendParts();
}

OvlScrollingToolbarModel::~OvlScrollingToolbarModel() = default;

void OvlScrollingToolbarModel::BuildParts()
{
    m_toolbar.reset(new OvlToolbarModel());
    m_button1.reset(new OvlScrollButtonModel());
    m_button2.reset(new OvlScrollButtonModel());
    // Comes after the three parts are made, because it passes the direction on to them.
    SetDirection(OVL_DIRECTION_RIGHT);
    SetClosable(false);
    m_toolbar->SetStyle(OvlWidgetStyle::GetStyle(STYLE_EMPTY));
}

void OvlScrollingToolbarModel::AddScrollTriggers(const CAtlString& target)
{
    m_button1->AddTrigger(TRIGGER_BUTTON_CLICK, target, SCROLL_BACK_COMMAND);
    m_button2->AddTrigger(TRIGGER_BUTTON_CLICK, target, SCROLL_FORWARD_COMMAND);
}

void OvlScrollingToolbarModel::AppendParts()
{
    // The panel's own list, not the tools.
    OvlFlowPanelModel::AddWidget(m_button1);
    OvlFlowPanelModel::AddWidget(m_toolbar);
    OvlFlowPanelModel::AddWidget(m_button2);
}

void OvlScrollingToolbarModel::SaveAttributesToXmlElement(
    const boost::shared_ptr<TiXmlElement>& element) const
{
    OvlFlowPanelModel::SaveAttributesToXmlElement(element);
    // Written only when true; loading takes a missing attribute as false, so the value survives
    // the round trip.
    TiXmlHelper::SaveAttributeToXmlElementIfNotDefault(element, CLOSE_BUTTON_ATTR_NAME,
                                                       IsClosable(), false);
}

void OvlScrollingToolbarModel::LoadAttributesFromXmlElement(const TiXmlElement* element, bool& ok)
{
    OvlFlowPanelModel::LoadAttributesFromXmlElement(element, ok);
    SetClosable(TiXmlHelper::LoadBoolAttributeFromXmlElementWithDefault(
        element, CLOSE_BUTTON_ATTR_NAME, false));
}

void OvlScrollingToolbarModel::SaveChildrenToXmlElement(
    const boost::shared_ptr<TiXmlElement>& element) const
{
    // The tools are written directly under this element. The inner toolbar and the buttons leave
    // no trace in the XML, since the constructors make them again.
    m_toolbar->SaveChildrenToXmlElement(element);
}

void OvlScrollingToolbarModel::LoadChildrenFromXmlElement(const TiXmlElement* element, bool& ok)
{
    // Relies on the attributes having been loaded already, as the triggers take the id at this
    // moment and do not follow a later change.
    if (m_button1 && m_button2)
        AddScrollTriggers(GetId());
    m_toolbar->LoadChildrenFromXmlElement(element, ok);
}

CAtlStringA OvlScrollingToolbarModel::GetXmlElementName() const
{
    return ELEMENT_NAME;
}

void OvlScrollingToolbarModel::AddWidget(const boost::shared_ptr<OvlWidgetModel>& widget)
{
    m_toolbar->AddWidget(widget);
}

void OvlScrollingToolbarModel::SetDirection(DirectionType direction)
{
    // The tools run in the same direction as the outer panel.
    if (m_toolbar)
        m_toolbar->SetDirection(direction);
    // The first button points against the direction and the second along it: for right, the first
    // points left and the second right. A direction without an opposite leaves the first button as
    // it was.
    const int back = opposite(direction);
    if (m_button1 && back != 0)
        m_button1->SetDirection(static_cast<DirectionType>(back));
    if (m_button2)
        m_button2->SetDirection(direction);
    OvlFlowPanelModel::SetDirection(direction);
}

boost::shared_ptr<OvlScrollButtonModel> OvlScrollingToolbarModel::GetButton1() const
{
    return m_button1;
}

boost::shared_ptr<OvlScrollButtonModel> OvlScrollingToolbarModel::GetButton2() const
{
    return m_button2;
}

boost::shared_ptr<OvlToolbarModel> OvlScrollingToolbarModel::GetToolbar() const
{
    return m_toolbar;
}

void OvlScrollingToolbarModel::SetClosable(bool closable)
{
    m_closable = closable;
}

bool OvlScrollingToolbarModel::IsClosable() const
{
    return m_closable;
}
