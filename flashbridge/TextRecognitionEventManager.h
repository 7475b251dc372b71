// The text-recognition domain's owner: one event per "RecognitionListener"
// registration.
#pragma once

#include "FlashEventManager.h"
#include "TextRecognitionComponent.h"
#include "TextRecognitionDelegates.h"
#include "TextRecognitionEvent.h"

class CTextRecognitionEventManager
    : public CFlashEventManager<CTextRecognitionDelegates, CTextRecognitionComponent, ITextRecognitionHostComponent,
                                CTextRecognitionEvent> {};
