/*
 * Holds the layout settings of a flow panel and carries them between members and XML attributes.
 * Saving and loading both let OvlPanelModel go first and then handle the flow attributes. Each
 * attribute is saved and loaded against the same default, so a default changed on one side must
 * change on the other. Direction and alignment travel as words through the static converters,
 * while the members hold enum values. The setters store what they get, without a range check or a
 * new layout.
 */
#include "OvlFlowPanelModel.h"

#include "XMLHelper.h"

#include <tinyxml.h>

const CAtlStringA OvlFlowPanelModel::ELEMENT_NAME("FlowPanel");
const char* const OvlFlowPanelModel::DIRECTION_ATTR_NAME = "direction";
const char* const OvlFlowPanelModel::STRETCH_HORIZONTAL_ATTR_NAME = "bStretchHorizontal";
const char* const OvlFlowPanelModel::STRETCH_VERTICAL_ATTR_NAME = "bStretchVertical";
const char* const OvlFlowPanelModel::MARGIN_ATTR_NAME = "fMargin";
const char* const OvlFlowPanelModel::SPACING_ATTR_NAME = "fSpacing";
const char* const OvlFlowPanelModel::ALIGN_ATTR_NAME = "align";
// Must be spelled exactly as DirectionToString spells OVL_DIRECTION_RIGHT, since saving compares
// the two texts to tell whether the direction is the default.
const CAtlString OvlFlowPanelModel::DIRECTION_DEFAULT_VALUE(L"right");
const CAtlString OvlFlowPanelModel::ALIGN_DEFAULT_VALUE(L"none");

// These values match what loading gives for an element without flow attributes. Spacing is the
// exception in a derived class that overrides GetDefaultSpacing: it starts at 0 here and takes the
// override's value on load.
OvlFlowPanelModel::OvlFlowPanelModel()
    : m_direction(OVL_DIRECTION_RIGHT)
    , m_stretchHorizontal(false)
    , m_stretchVertical(false)
    , m_margin(0.0f)
    , m_spacing(0.0f)
    , m_align(OVL_ALIGN_NONE)
{
}

OvlFlowPanelModel::~OvlFlowPanelModel() = default;

void OvlFlowPanelModel::SaveAttributesToXmlElement(
    const boost::shared_ptr<TiXmlElement>& element) const
{
    OvlPanelModel::SaveAttributesToXmlElement(element);
    TiXmlHelper::SaveAttributeToXmlElementIfNotDefault(
        element, DIRECTION_ATTR_NAME, DirectionToString(GetDirection()), DIRECTION_DEFAULT_VALUE);
    TiXmlHelper::SaveAttributeToXmlElementIfNotDefault(element, STRETCH_HORIZONTAL_ATTR_NAME,
                                                       GetStretchHorizontal(), false);
    TiXmlHelper::SaveAttributeToXmlElementIfNotDefault(element, STRETCH_VERTICAL_ATTR_NAME,
                                                       GetStretchVertical(), false);
    TiXmlHelper::SaveAttributeToXmlElementIfNotDefault(element, MARGIN_ATTR_NAME,
                                                       double(GetMargin()), 0.0);
    // The default comes from a virtual call, and loading makes the same call. With an override
    // that returns 4, a spacing of 4 counts as the default, while a spacing of 0 is a value of its
    // own and has to be written.
    TiXmlHelper::SaveAttributeToXmlElementIfNotDefault(
        element, SPACING_ATTR_NAME, double(GetSpacing()), double(GetDefaultSpacing()));
    TiXmlHelper::SaveAttributeToXmlElementIfNotDefault(
        element, ALIGN_ATTR_NAME, AlignToString(GetAlign()), ALIGN_DEFAULT_VALUE);
}

// Only the base class receives the flag. The flow attributes have defaults, so an element that
// leaves them out does not fail because of them. Values pass through the setters, so an override
// of a virtual one such as SetDirection sees them too.
void OvlFlowPanelModel::LoadAttributesFromXmlElement(const TiXmlElement* element, bool& ok)
{
    using namespace TiXmlHelper;
    OvlPanelModel::LoadAttributesFromXmlElement(element, ok);
    // An unknown word does not survive a round trip: "diagonal" loads as OVL_DIRECTION_RIGHT,
    // which then equals the default on saving.
    SetDirection(StringToDirection(LoadStringAttributeFromXmlElementWithDefault(
        element, DIRECTION_ATTR_NAME, DIRECTION_DEFAULT_VALUE)));
    SetStretchHorizontal(
        LoadBoolAttributeFromXmlElementWithDefault(element, STRETCH_HORIZONTAL_ATTR_NAME, false));
    SetStretchVertical(
        LoadBoolAttributeFromXmlElementWithDefault(element, STRETCH_VERTICAL_ATTR_NAME, false));
    SetMargin(LoadFloatAttributeFromXmlElementWithDefault(element, MARGIN_ATTR_NAME, 0.0f));
    SetSpacing(LoadFloatAttributeFromXmlElementWithDefault(element, SPACING_ATTR_NAME,
                                                           GetDefaultSpacing()));
    SetAlign(StringToAlign(LoadStringAttributeFromXmlElementWithDefault(element, ALIGN_ATTR_NAME,
                                                                        ALIGN_DEFAULT_VALUE)));
}

CAtlStringA OvlFlowPanelModel::GetXmlElementName() const
{
    return ELEMENT_NAME;
}

void OvlFlowPanelModel::SetDirection(DirectionType direction)
{
    m_direction = direction;
}

DirectionType OvlFlowPanelModel::GetDirection() const
{
    return m_direction;
}

float OvlFlowPanelModel::GetDefaultSpacing() const
{
    return 0.0f;
}

FlowPanelAlign OvlFlowPanelModel::GetAlign() const
{
    return m_align;
}

void OvlFlowPanelModel::SetAlign(FlowPanelAlign align)
{
    m_align = align;
}

void OvlFlowPanelModel::SetStretchHorizontal(bool stretch)
{
    m_stretchHorizontal = stretch;
}

bool OvlFlowPanelModel::GetStretchHorizontal() const
{
    return m_stretchHorizontal;
}

void OvlFlowPanelModel::SetStretchVertical(bool stretch)
{
    m_stretchVertical = stretch;
}

bool OvlFlowPanelModel::GetStretchVertical() const
{
    return m_stretchVertical;
}

void OvlFlowPanelModel::SetMargin(float margin)
{
    m_margin = margin;
}

float OvlFlowPanelModel::GetMargin() const
{
    return m_margin;
}

void OvlFlowPanelModel::SetSpacing(float spacing)
{
    m_spacing = spacing;
}

float OvlFlowPanelModel::GetSpacing() const
{
    return m_spacing;
}

// The whole text must match apart from case: "DOWN" gives OVL_DIRECTION_DOWN, but "down " with a
// trailing space falls through to right.
DirectionType OvlFlowPanelModel::StringToDirection(const CAtlString& text)
{
    if (text.CompareNoCase(L"down") == 0)
        return OVL_DIRECTION_DOWN;
    if (text.CompareNoCase(L"left") == 0)
        return OVL_DIRECTION_LEFT;
    if (text.CompareNoCase(L"up") == 0)
        return OVL_DIRECTION_UP;
    return OVL_DIRECTION_RIGHT;
}

CAtlString OvlFlowPanelModel::DirectionToString(DirectionType direction)
{
    switch (direction) {
    case OVL_DIRECTION_UP:
        return CAtlString(L"up");
    case OVL_DIRECTION_DOWN:
        return CAtlString(L"down");
    case OVL_DIRECTION_LEFT:
        return CAtlString(L"left");
    // Covers OVL_DIRECTION_RIGHT and any number outside the enum, so the result is a word that
    // StringToDirection reads back.
    default:
        return CAtlString(L"right");
    }
}

// Tests the five named alignments; "none" needs no test of its own because it shares the fallback
// with unknown words.
FlowPanelAlign OvlFlowPanelModel::StringToAlign(const CAtlString& text)
{
    if (text.CompareNoCase(L"center") == 0)
        return OVL_ALIGN_CENTER;
    if (text.CompareNoCase(L"left") == 0)
        return OVL_ALIGN_LEFT;
    if (text.CompareNoCase(L"right") == 0)
        return OVL_ALIGN_RIGHT;
    if (text.CompareNoCase(L"top") == 0)
        return OVL_ALIGN_TOP;
    if (text.CompareNoCase(L"bottom") == 0)
        return OVL_ALIGN_BOTTOM;
    return OVL_ALIGN_NONE;
}

CAtlString OvlFlowPanelModel::AlignToString(FlowPanelAlign align)
{
    switch (align) {
    case OVL_ALIGN_LEFT:
        return CAtlString(L"left");
    case OVL_ALIGN_CENTER:
        return CAtlString(L"center");
    case OVL_ALIGN_RIGHT:
        return CAtlString(L"right");
    case OVL_ALIGN_TOP:
        return CAtlString(L"top");
    case OVL_ALIGN_BOTTOM:
        return CAtlString(L"bottom");
    // OVL_ALIGN_NONE and values outside the enum end here, with the same text as
    // ALIGN_DEFAULT_VALUE, so saving treats them as the default.
    default:
        return CAtlString(L"none");
    }
}
