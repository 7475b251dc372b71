#include "OvlTrigger.h"

#include "XMLHelper.h"
#include "utf8utils.h"

#include <tinyxml.h>

namespace {

// Indexed by trigger type; plain text so that lookups do not depend on the
// order in which statics are made.
const wchar_t* const kTypeNames[] = {
    L"button.click", L"mouse.click", L"mouse.click.left", L"mouse.click.right", L"mouse.down",
    L"mouse.drag",   L"mouse.enter", L"mouse.exit",       L"mouse.move",        L"mouse.up",
    L"dnd.drag",     L"dnd.drop",    L"dnd.finish",       L"dnd.exit",
};
const int kKnownTypes = sizeof(kTypeNames) / sizeof(kTypeNames[0]);
const wchar_t* const kUnknownName = L"unknown";

void writeText(const boost::shared_ptr<TiXmlElement>& element, const char* name,
               const CAtlString& value)
{
    element->SetAttribute(name, MakeUTF8StringFromUnicodeString(value).GetString());
}

} // namespace

const CAtlStringA OvlTrigger::ELEMENT_NAME("Trigger");
const char* const OvlTrigger::TYPE_ATTR_NAME = "type";
const char* const OvlTrigger::TARGET_ATTR_NAME = "target";
const char* const OvlTrigger::COMMAND_ATTR_NAME = "command";
const TriggerType OvlTrigger::TYPE_DEFAULT_VALUE = TRIGGER_UNKNOWN;
const CAtlString OvlTrigger::TARGET_DEFAULT_VALUE;
const CAtlString OvlTrigger::COMMAND_DEFAULT_VALUE;

const CAtlString OvlTrigger::BUTTON_CLICK_STRING(kTypeNames[TRIGGER_BUTTON_CLICK]);
const CAtlString OvlTrigger::MOUSE_CLICK_STRING(kTypeNames[TRIGGER_MOUSE_CLICK]);
const CAtlString OvlTrigger::MOUSE_CLICK_LEFT_STRING(kTypeNames[TRIGGER_MOUSE_CLICK_LEFT]);
const CAtlString OvlTrigger::MOUSE_CLICK_RIGHT_STRING(kTypeNames[TRIGGER_MOUSE_CLICK_RIGHT]);
const CAtlString OvlTrigger::MOUSE_DOWN_STRING(kTypeNames[TRIGGER_MOUSE_DOWN]);
const CAtlString OvlTrigger::MOUSE_DRAG_STRING(kTypeNames[TRIGGER_MOUSE_DRAG]);
const CAtlString OvlTrigger::MOUSE_ENTER_STRING(kTypeNames[TRIGGER_MOUSE_ENTER]);
const CAtlString OvlTrigger::MOUSE_EXIT_STRING(kTypeNames[TRIGGER_MOUSE_EXIT]);
const CAtlString OvlTrigger::MOUSE_MOVE_STRING(kTypeNames[TRIGGER_MOUSE_MOVE]);
const CAtlString OvlTrigger::MOUSE_UP_STRING(kTypeNames[TRIGGER_MOUSE_UP]);
const CAtlString OvlTrigger::DND_DRAG_STRING(kTypeNames[TRIGGER_DND_DRAG]);
const CAtlString OvlTrigger::DND_DROP_STRING(kTypeNames[TRIGGER_DND_DROP]);
const CAtlString OvlTrigger::DND_FINISH_STRING(kTypeNames[TRIGGER_DND_FINISH]);
const CAtlString OvlTrigger::DND_EXIT_STRING(kTypeNames[TRIGGER_DND_EXIT]);
const CAtlString OvlTrigger::UNKNOWN(kUnknownName);

OvlTrigger::OvlTrigger() : m_type(TRIGGER_UNKNOWN), m_target(), m_command(), m_private(false) {}

OvlTrigger::~OvlTrigger() = default;

void OvlTrigger::SaveAttributesToXmlElement(const boost::shared_ptr<TiXmlElement>& element) const
{
    if (!element)
        return;
    // Always written, empty ones included.
    writeText(element, TYPE_ATTR_NAME, GetTypeString());
    writeText(element, TARGET_ATTR_NAME, GetTarget());
    writeText(element, COMMAND_ATTR_NAME, GetCommand());
}

void OvlTrigger::LoadAttributesFromXmlElement(const TiXmlElement* element, bool& ok)
{
    SetType(TiXmlHelper::LoadStringAttributeFromXmlElement(element, TYPE_ATTR_NAME, ok));
    SetTarget(TiXmlHelper::LoadStringAttributeFromXmlElement(element, TARGET_ATTR_NAME, ok));
    SetCommand(TiXmlHelper::LoadStringAttributeFromXmlElement(element, COMMAND_ATTR_NAME, ok));
}

CAtlStringA OvlTrigger::GetXmlElementName() const
{
    return ELEMENT_NAME;
}

TriggerType OvlTrigger::GetType() const
{
    return m_type;
}

CAtlString OvlTrigger::GetTypeString() const
{
    return TypeToString(GetType());
}

void OvlTrigger::SetType(TriggerType type)
{
    m_type = type;
}

void OvlTrigger::SetType(const CAtlString& type)
{
    SetType(StringToType(type));
}

bool OvlTrigger::CompareTarget(const CAtlString& target) const
{
    return m_target.Compare(target) == 0;
}

CAtlString OvlTrigger::GetTarget() const
{
    return m_target;
}

void OvlTrigger::SetTarget(const CAtlString& target)
{
    m_target = target;
}

bool OvlTrigger::CompareCommand(const CAtlString& command) const
{
    return m_command.Compare(command) == 0;
}

CAtlString OvlTrigger::GetCommand() const
{
    return m_command;
}

void OvlTrigger::SetCommand(const CAtlString& command)
{
    m_command = command;
}

bool OvlTrigger::IsPrivate() const
{
    return m_private;
}

void OvlTrigger::SetPrivate(bool isPrivate)
{
    m_private = isPrivate;
}

void OvlTrigger::Initialize(TriggerType type, const CAtlString& target, const CAtlString& command)
{
    SetType(type);
    SetTarget(target);
    SetCommand(command);
}

TriggerType OvlTrigger::StringToType(const CAtlString& text)
{
    for (int i = 0; i < kKnownTypes; ++i) {
        if (text.Compare(kTypeNames[i]) == 0)
            return static_cast<TriggerType>(i);
    }
    return TRIGGER_UNKNOWN;
}

CAtlString OvlTrigger::TypeToString(TriggerType type)
{
    if (type < 0 || type >= kKnownTypes)
        return CAtlString(kUnknownName);
    return CAtlString(kTypeNames[type]);
}
