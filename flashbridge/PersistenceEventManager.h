// The persistence domain's owner: one event per "PersistenceListener"
// registration.
#pragma once

#include "FlashEventManager.h"
#include "PersistenceComponent.h"
#include "PersistenceDelegates.h"
#include "PersistenceEvent.h"

class CPersistenceEventManager
    : public CFlashEventManager<CPersistenceDelegates, CPersistenceComponent, IPersistenceHostComponent,
                                CPersistenceEvent> {};
