// The debug-message domain's owner: its one event needs no registration by a
// movie and is made once, when the bridge has started.
#pragma once

#include "DebugMessageComponent.h"
#include "DebugMessageDelegates.h"
#include "DebugMessageEvent.h"
#include "FlashEventManager.h"

class CDebugMessageEventManager : public CFlashEventManager<CDebugMessageDelegates, CDebugMessageComponent,
                                                            IDebugMessageHostComponent, CDebugMessageEvent> {
public:
    void registerEvent() { m_events.Add(boost::shared_ptr<CDebugMessageEvent>(new CDebugMessageEvent())); }
};
