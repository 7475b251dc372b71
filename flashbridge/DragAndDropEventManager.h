// The drag-and-drop domain's owner: one event per "DragDropListener"
// registration.
#pragma once

#include "DragAndDropComponent.h"
#include "DragAndDropDelegates.h"
#include "DragAndDropEvent.h"
#include "FlashEventManager.h"

class CDragAndDropEventManager : public CFlashEventManager<CDragAndDropDelegates, CDragAndDropComponent,
                                                           IDragAndDropHostComponent, CDragAndDropEvent> {};
