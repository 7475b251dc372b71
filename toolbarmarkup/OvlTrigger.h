// A trigger ties an input event on a widget to a command for a target: a
// view's id, "app", a "com." name or the host window. Private triggers are
// the code's own wiring and are never written.
#pragma once

#include "OvlObjectModel.h"

#include <cstdint>

enum TriggerType : int32_t {
    TRIGGER_BUTTON_CLICK = 0,
    TRIGGER_MOUSE_CLICK = 1,
    TRIGGER_MOUSE_CLICK_LEFT = 2,
    TRIGGER_MOUSE_CLICK_RIGHT = 3,
    TRIGGER_MOUSE_DOWN = 4,
    TRIGGER_MOUSE_DRAG = 5,
    TRIGGER_MOUSE_ENTER = 6,
    TRIGGER_MOUSE_EXIT = 7,
    TRIGGER_MOUSE_MOVE = 8,
    TRIGGER_MOUSE_UP = 9,
    TRIGGER_DND_DRAG = 10,
    TRIGGER_DND_DROP = 11,
    TRIGGER_DND_FINISH = 12,
    TRIGGER_DND_EXIT = 13,
    TRIGGER_UNKNOWN = 14,
};

class OvlTrigger : public OvlObjectModel
{
public:
    static const CAtlStringA ELEMENT_NAME;
    static const char* const TYPE_ATTR_NAME;
    static const char* const TARGET_ATTR_NAME;
    static const char* const COMMAND_ATTR_NAME;
    static const TriggerType TYPE_DEFAULT_VALUE;
    static const CAtlString TARGET_DEFAULT_VALUE;
    static const CAtlString COMMAND_DEFAULT_VALUE;

    static const CAtlString BUTTON_CLICK_STRING;
    static const CAtlString MOUSE_CLICK_STRING;
    static const CAtlString MOUSE_CLICK_LEFT_STRING;
    static const CAtlString MOUSE_CLICK_RIGHT_STRING;
    static const CAtlString MOUSE_DOWN_STRING;
    static const CAtlString MOUSE_DRAG_STRING;
    static const CAtlString MOUSE_ENTER_STRING;
    static const CAtlString MOUSE_EXIT_STRING;
    static const CAtlString MOUSE_MOVE_STRING;
    static const CAtlString MOUSE_UP_STRING;
    static const CAtlString DND_DRAG_STRING;
    static const CAtlString DND_DROP_STRING;
    static const CAtlString DND_FINISH_STRING;
    static const CAtlString DND_EXIT_STRING;
    static const CAtlString UNKNOWN;

    OvlTrigger();
    ~OvlTrigger() override;

    using OvlObjectModel::Initialize;

    void SaveAttributesToXmlElement(const boost::shared_ptr<TiXmlElement>& element) const override;
    void LoadAttributesFromXmlElement(const TiXmlElement* element, bool& ok) override;
    CAtlStringA GetXmlElementName() const override;

    virtual TriggerType GetType() const;
    virtual CAtlString GetTypeString() const;
    virtual void SetType(TriggerType type);
    virtual void SetType(const CAtlString& type);
    virtual bool CompareTarget(const CAtlString& target) const;
    virtual CAtlString GetTarget() const;
    virtual void SetTarget(const CAtlString& target);
    virtual bool CompareCommand(const CAtlString& command) const;
    virtual CAtlString GetCommand() const;
    virtual void SetCommand(const CAtlString& command);
    virtual bool IsPrivate() const;
    virtual void SetPrivate(bool isPrivate);
    virtual void Initialize(TriggerType type, const CAtlString& target, const CAtlString& command);

    // Exact, case-sensitive; anything else is TRIGGER_UNKNOWN.
    static TriggerType StringToType(const CAtlString& text);
    // "unknown" for every value outside 0 to 13.
    static CAtlString TypeToString(TriggerType type);

private:
    TriggerType m_type;
    CAtlString m_target;
    CAtlString m_command;
    bool m_private;
};

typedef std::vector<boost::shared_ptr<OvlTrigger>> OvlTriggerList;
