// The seven messages of the pen domain: the points of a stroke on a movie,
// a movie's subscriptions to them and its answers (consumed, smooth the ink).
#pragma once

#include "AtlString.h"
#include "BoardIDData.h"
#include "Delegate.h"
#include "RGBColour.h"

namespace Pen_namespace {

// (player id, x, y, z, colour, thickness, board ids)
class COnPenDownDelegate : public CDelegate<int, float, float, float, CRGBColour, int, CBoardIDData> {};
// (player id, x, y, z, board ids)
class COnPenMoveDelegate : public CDelegate<int, float, float, float, CBoardIDData> {};
class COnPenUpDelegate : public CDelegate<int, float, float, float, CBoardIDData> {};
// (player id, event name)
class COnSubscribeDelegate : public CDelegate<int, CAtlString const> {};
class COnUnsubscribeDelegate : public CDelegate<int, CAtlString const> {};
// (player id, flag)
class CEventConsumedDelegate : public CDelegate<int, bool> {};
class COnSmoothInkDelegate : public CDelegate<int, bool> {};

} // namespace Pen_namespace

// Owned by the pen event manager; the component only points at it.
class CPenDelegates {
public:
    Pen_namespace::COnPenDownDelegate onPenDown;
    Pen_namespace::COnPenMoveDelegate onPenMove;
    Pen_namespace::COnPenUpDelegate onPenUp;
    Pen_namespace::COnSubscribeDelegate onSubscribe;
    Pen_namespace::COnUnsubscribeDelegate onUnsubscribe;
    Pen_namespace::CEventConsumedDelegate eventConsumed;
    Pen_namespace::COnSmoothInkDelegate onSmoothInk;
};
