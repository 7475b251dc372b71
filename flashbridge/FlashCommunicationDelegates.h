// The two messages of the channel between the Flash containers and the
// bridge: a movie's FSCommand going in, and a variable set into a movie
// coming out. Both carry (player id, first text, second text).
#pragma once

#include "AtlString.h"
#include "Delegate.h"

namespace FlashCommunication_namespace {

class CFSCommandDelegate : public CDelegate<int, CAtlString const, CAtlString const> {};
class CSetVariableDelegate : public CDelegate<int, CAtlString const, CAtlString const> {};

} // namespace FlashCommunication_namespace

// Owned by the bridge controller; the communication component only points
// at it.
class CFlashCommunicationDelegates {
public:
    FlashCommunication_namespace::CFSCommandDelegate fsCommand;
    FlashCommunication_namespace::CSetVariableDelegate setVariable;
};
