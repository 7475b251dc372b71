// The five messages of the pen-tray domain: the tool a pointer now holds
// (a pen, no tool, the eraser) and a movie's subscriptions to them.
#pragma once

#include "AtlString.h"
#include "BoardIDData.h"
#include "Delegate.h"
#include "RGBColour.h"

namespace PenTray_namespace {

// (player id, stroke colour, thickness, fill colour, opacity, board ids)
class COnPenSelectDelegate : public CDelegate<int, CRGBColour, int, CRGBColour, int, CBoardIDData> {};
// (player id, board ids)
class COnNoToolDelegate : public CDelegate<int, CBoardIDData> {};
class COnEraserDelegate : public CDelegate<int, CBoardIDData> {};
// (player id, event name)
class COnSubscribeDelegate : public CDelegate<int, CAtlString const> {};
class COnUnsubscribeDelegate : public CDelegate<int, CAtlString const> {};

} // namespace PenTray_namespace

// Owned by the pen-tray event manager; the component only points at it.
class CPenTrayDelegates {
public:
    PenTray_namespace::COnPenSelectDelegate onPenSelect;
    PenTray_namespace::COnNoToolDelegate onNoTool;
    PenTray_namespace::COnEraserDelegate onEraser;
    PenTray_namespace::COnSubscribeDelegate onSubscribe;
    PenTray_namespace::COnUnsubscribeDelegate onUnsubscribe;
};
