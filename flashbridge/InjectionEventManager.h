// The injection domain's owner: one event per "InjectorEventListener"
// registration.
#pragma once

#include "FlashEventManager.h"
#include "InjectionComponent.h"
#include "InjectionDelegates.h"
#include "InjectionEvent.h"

class CInjectionEventManager
    : public CFlashEventManager<CInjectionDelegates, CInjectionComponent, IInjectionHostComponent, CInjectionEvent> {};
