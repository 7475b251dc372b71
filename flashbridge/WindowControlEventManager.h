// The window-control domain's owner: one event per "WindowListener"
// registration.
#pragma once

#include "FlashEventManager.h"
#include "WindowControlComponent.h"
#include "WindowControlDelegates.h"
#include "WindowControlEvent.h"

class CWindowControlEventManager
    : public CFlashEventManager<CWindowControlDelegates, CWindowControlComponent, IWindowControlHostComponent,
                                CWindowControlEvent> {};
