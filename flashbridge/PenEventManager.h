// The pen domain's owner: one event per "XYListener" registration.
#pragma once

#include "FlashEventManager.h"
#include "PenComponent.h"
#include "PenDelegates.h"
#include "PenXYEvent.h"

class CPenEventManager : public CFlashEventManager<CPenDelegates, CPenComponent, IPenHostComponent, CPenXYEvent> {};
