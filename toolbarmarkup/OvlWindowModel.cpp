#include "OvlWindowModel.h"

#include "XMLHelper.h"

#include <tinyxml.h>

const CAtlStringA OvlWindowModel::ELEMENT_NAME("Window");
const char* const OvlWindowModel::NO_WINDOW_ATTR_NAME = "bNoWindow";
const char* const OvlWindowModel::TOPMOST_ATTR_NAME = "bTopMost";
const char* const OvlWindowModel::CLOSE_BUTTON_ATTR_NAME = "bCloseButton";
const char* const OvlWindowModel::MAXIMIZE_BUTTON_ATTR_NAME = "bMaximizeButton";
const char* const OvlWindowModel::MINIMIZE_BUTTON_ATTR_NAME = "bMinimizeButton";

OvlWindowModel::OvlWindowModel()
    : m_noWindow(false)
    , m_maximizeButton(true)
    , m_minimizeButton(true)
    , m_closeButton(true)
    , m_topmost(false)
    , m_utilityWindow(false)
{
}

OvlWindowModel::~OvlWindowModel() = default;

void OvlWindowModel::SaveAttributesToXmlElement(
    const boost::shared_ptr<TiXmlElement>& element) const
{
    OvlPanelModel::SaveAttributesToXmlElement(element);
    TiXmlHelper::SaveAttributeToXmlElementIfNotDefault(element, NO_WINDOW_ATTR_NAME, IsFrameLess(),
                                                       false);
    TiXmlHelper::SaveAttributeToXmlElementIfNotDefault(element, TOPMOST_ATTR_NAME, IsTopmost(),
                                                       false);
    TiXmlHelper::SaveAttributeToXmlElementIfNotDefault(element, CLOSE_BUTTON_ATTR_NAME, CanClose(),
                                                       true);
    TiXmlHelper::SaveAttributeToXmlElementIfNotDefault(element, MAXIMIZE_BUTTON_ATTR_NAME,
                                                       CanMaximize(), true);
    TiXmlHelper::SaveAttributeToXmlElementIfNotDefault(element, MINIMIZE_BUTTON_ATTR_NAME,
                                                       CanMinimize(), true);
}

void OvlWindowModel::LoadAttributesFromXmlElement(const TiXmlElement* element, bool& ok)
{
    using TiXmlHelper::LoadBoolAttributeFromXmlElementWithDefault;
    OvlPanelModel::LoadAttributesFromXmlElement(element, ok);
    SetNoWindow(LoadBoolAttributeFromXmlElementWithDefault(element, NO_WINDOW_ATTR_NAME, false));
    SetTopmost(LoadBoolAttributeFromXmlElementWithDefault(element, TOPMOST_ATTR_NAME, false));
    SetCloseAbility(
        LoadBoolAttributeFromXmlElementWithDefault(element, CLOSE_BUTTON_ATTR_NAME, true));
    SetMaximizeAbility(
        LoadBoolAttributeFromXmlElementWithDefault(element, MAXIMIZE_BUTTON_ATTR_NAME, true));
    SetMinimizeAbility(
        LoadBoolAttributeFromXmlElementWithDefault(element, MINIMIZE_BUTTON_ATTR_NAME, true));
}

CAtlStringA OvlWindowModel::GetXmlElementName() const
{
    return ELEMENT_NAME;
}

bool OvlWindowModel::IsFrameLess() const
{
    return m_noWindow;
}

bool OvlWindowModel::CanMaximize() const
{
    return m_maximizeButton;
}

bool OvlWindowModel::CanMinimize() const
{
    return m_minimizeButton;
}

bool OvlWindowModel::CanClose() const
{
    return m_closeButton;
}

bool OvlWindowModel::IsTopmost() const
{
    return m_topmost;
}

bool OvlWindowModel::IsUtilityWindow() const
{
    return m_utilityWindow;
}

void OvlWindowModel::SetNoWindow(bool noWindow)
{
    m_noWindow = noWindow;
}

void OvlWindowModel::SetMaximizeAbility(bool can)
{
    m_maximizeButton = can;
}

void OvlWindowModel::SetMinimizeAbility(bool can)
{
    m_minimizeButton = can;
}

void OvlWindowModel::SetCloseAbility(bool can)
{
    m_closeButton = can;
}

void OvlWindowModel::SetTopmost(bool topmost)
{
    m_topmost = topmost;
}

void OvlWindowModel::SetUtilityWindow(bool utility)
{
    m_utilityWindow = utility;
}
