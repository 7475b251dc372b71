// The localisation domain's owner: one event per "LocalizationListener"
// registration.
#pragma once

#include "FlashEventManager.h"
#include "LocalizationComponent.h"
#include "LocalizationDelegates.h"
#include "LocalizationEvent.h"

class CLocalizationEventManager : public CFlashEventManager<CLocalizationDelegates, CLocalizationComponent,
                                                            ILocalizationHostComponent, CLocalizationEvent> {};
