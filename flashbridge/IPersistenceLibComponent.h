// Library side of the bridge's persistence domain: the movies' event objects
// hear the host's state requests here and report the movies' states.
#pragma once

#include "IGeneric.h"

#include <boost/function.hpp>

extern const wchar_t* const PERSISTENCE_LIB_GUID;

// The roots of the persistence messages, in both directions.
extern const char* const PERSISTENCE_ONSETSTATE;
extern const char* const PERSISTENCE_RESTOREINITIAL;
extern const char* const PERSISTENCE_ONWRITESTATE;

class IPersistenceLibComponent : public virtual IGenericBase {
public:
    virtual int addSetStateListener(boost::function<void(int, CAtlString, CAtlString)> listener) = 0;
    virtual void removeSetStateListener(int id) = 0;
    virtual void blockSetState(int id) = 0;
    virtual void unblockSetState(int id) = 0;
    virtual int addOnRestoreInitialListener(boost::function<void(int)> listener) = 0;
    virtual void removeOnRestoreInitialListener(int id) = 0;
    virtual void blockOnRestoreInitial(int id) = 0;
    virtual void unblockOnRestoreInitial(int id) = 0;
    virtual int addOnWriteStateListener(boost::function<void(int)> listener) = 0;
    virtual void removeOnWriteStateListener(int id) = 0;
    virtual void blockOnWriteState(int id) = 0;
    virtual void unblockOnWriteState(int id) = 0;
    virtual void OnSetState(int playerId, CAtlString state, CAtlString resources) = 0;
    ~IPersistenceLibComponent() override = default;
};
