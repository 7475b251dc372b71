/*
 * Keeps a composed widget in step with itself: the setters give the same value to the base and to
 * the inner part that shows it. The parts are created in the constructor, so the setters can use
 * them without null checks, even before XML has been read.
 */
#include "OvlCheckboxModel.h"

#include "OvlFlowPanelModel.h"
#include "OvlTextModel.h"
#include "OvlWidgetStyle.h"

#include "utf8utils.h"

const CAtlStringA OvlCheckboxModel::ELEMENT_NAME("Checkbox");
const CAtlString OvlCheckboxModel::CONTENT_ID(L"content");

namespace {

const float kBoxSize = 15.0f;
const float kMiddle = 0.5f;

} // namespace

OvlCheckboxModel::OvlCheckboxModel()
    : m_content(new OvlFlowPanelModel())
    , m_box(new OvlToggleButtonModel())
    , m_text(new OvlTextModel())
{
    SetViewType(BUTTON_VIEW_CHECKBOX);
    m_content->SetId(CONTENT_ID);
    m_text->SetY(kMiddle);
    m_box->SetStyle(OvlWidgetStyle::GetStyle(STYLE_CHECKBOX));
    m_box->SetSize(kBoxSize, kBoxSize);
    m_box->SetY(kMiddle);
    m_content->SetMargin(1.0f);
    m_content->SetSpacing(1.0f);
    OvlPanelModel::AddWidget(m_content);
    m_content->AddWidget(m_box);
    m_content->AddWidget(m_text);
}

OvlCheckboxModel::~OvlCheckboxModel() = default;

bool OvlCheckboxModel::Initialize(const TiXmlElement* element)
{
    return OvlToggleButtonModel::Initialize(element);
}

void OvlCheckboxModel::LoadAttributesFromXmlElement(const TiXmlElement* element, bool& ok)
{
    OvlToggleButtonModel::LoadAttributesFromXmlElement(element, ok);
    // The text shows the label just read.
    SetLabel(GetLabel());
}

CAtlStringA OvlCheckboxModel::GetXmlElementName() const
{
    return ELEMENT_NAME;
}

void OvlCheckboxModel::SetLabel(const CAtlString& label)
{
    // The base keeps the wide text, while the text part is given UTF-8.
    OvlToggleButtonModel::SetLabel(label);
    m_text->SetText(MakeUTF8StringFromUnicodeString(label));
}

void OvlCheckboxModel::SetChecked(bool checked)
{
    OvlToggleButtonModel::SetChecked(checked);
    // The box is a toggle model of its own, so it would keep its old state if the value were not
    // passed on.
    m_box->SetChecked(checked);
}

void OvlCheckboxModel::SetDown(bool down)
{
    // Passed on so that the box, which has its own pressed flag, follows the whole widget.
    m_box->SetDown(down);
    OvlToggleButtonModel::SetDown(down);
}
