// The pen-tray domain's owner: one event per "PenTrayListener"
// registration.
#pragma once

#include "FlashEventManager.h"
#include "PenTrayComponent.h"
#include "PenTrayDelegates.h"
#include "PenTrayEvent.h"

class CPenTrayEventManager
    : public CFlashEventManager<CPenTrayDelegates, CPenTrayComponent, IPenTrayHostComponent, CPenTrayEvent> {};
