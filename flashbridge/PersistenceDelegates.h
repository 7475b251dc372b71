// The four messages of the persistence domain: the host hands a movie its
// saved state, asks it to reset or to report its state, and hears the state
// it reports.
#pragma once

#include "AtlString.h"
#include "Delegate.h"

namespace Persistence_namespace {

// (player id, state, resources)
class CSetStateDelegate : public CDelegate<int, CAtlString, CAtlString> {};
// (player id)
class COnRestoreInitialDelegate : public CDelegate<int> {};
class COnWriteStateDelegate : public CDelegate<int> {};
// (player id, state, resources)
class COnSetStateDelegate : public CDelegate<int, CAtlString, CAtlString> {};

} // namespace Persistence_namespace

// Owned by the persistence event manager; the component only points at it.
class CPersistenceDelegates {
public:
    Persistence_namespace::CSetStateDelegate setState;
    Persistence_namespace::COnRestoreInitialDelegate onRestoreInitial;
    Persistence_namespace::COnWriteStateDelegate onWriteState;
    Persistence_namespace::COnSetStateDelegate onSetState;
};
