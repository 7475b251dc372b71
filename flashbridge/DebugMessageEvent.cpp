#include "DebugMessageEvent.h"

#include "IDebugMessageLibComponent.h"

CDebugMessageEvent::CDebugMessageEvent()
{
    addListeners();
}

void CDebugMessageEvent::addListeners()
{
    ListenToCommands(this);
}

void CDebugMessageEvent::onEvent(const int& playerId, const CAtlString& command, const CAtlString& arguments)
{
    IDebugMessageLibComponent* component = FindComponent<IDebugMessageLibComponent>(DEBUG_MESSAGE_LIB_GUID);
    if (!component)
        return;
    // The command's argument is the text as it came: no XML, no trimming.
    if (NameIs(command, "warn"))
        component->OnWarnMessage(playerId, arguments);
    else if (NameIs(command, "trace"))
        component->OnTraceMessage(playerId, arguments);
    else if (NameIs(command, "alert"))
        component->OnAlertMessage(playerId, arguments);
}
