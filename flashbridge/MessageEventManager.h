// The message domain's owner: one event per "MessageListener" registration.
#pragma once

#include "FlashEventManager.h"
#include "MessageComponent.h"
#include "MessageDelegates.h"
#include "MessageEvent.h"

class CMessageEventManager
    : public CFlashEventManager<CMessageDelegates, CMessageComponent, IMessageHostComponent, CMessageEvent> {};
