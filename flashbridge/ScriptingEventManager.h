// The scripting domain's owner: one event per "ScriptingListener"
// registration.
#pragma once

#include "FlashEventManager.h"
#include "ScriptingComponent.h"
#include "ScriptingDelegates.h"
#include "ScriptingEvent.h"

class CScriptingEventManager
    : public CFlashEventManager<CScriptingDelegates, CScriptingComponent, IScriptingComponent, CScriptingEvent> {};
