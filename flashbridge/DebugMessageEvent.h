// The bridge's one debug-message event: it takes the "trace", "warn" and
// "alert" commands of every movie, registered or not, and raises their
// texts on the debug-message component.
#pragma once

#include "IFlashEvent.h"

class CDebugMessageEvent : public IFlashEvent {
public:
    CDebugMessageEvent();

    void addListeners();
    void onEvent(const int& playerId, const CAtlString& command, const CAtlString& arguments);

private:
    using IFlashEvent::onEvent;
};
