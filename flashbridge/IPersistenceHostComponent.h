// Host side of the bridge's persistence domain: the Flash containers hand a
// movie its saved state, ask it to report or reset its state, and hear the
// state it reports (a state text and its resources' XML).
#pragma once

#include "IGeneric.h"

#include <boost/function.hpp>

extern const wchar_t* const PERSISTENCE_HOST_GUID;
extern const wchar_t* const PERSISTENCE_LIB_GUID;

class IPersistenceHostComponent : public virtual IGenericBase {
public:
    virtual void SetState(int playerId, CAtlString state, CAtlString resources) = 0;
    virtual void OnRestoreInitial(int playerId) = 0;
    virtual void OnWriteState(int playerId) = 0;
    virtual int addOnSetStateListener(boost::function<void(int, CAtlString, CAtlString)> listener) = 0;
    virtual void removeOnSetStateListener(int id) = 0;
    virtual void blockOnSetState(int id) = 0;
    virtual void unblockOnSetState(int id) = 0;
    ~IPersistenceHostComponent() override = default;
};
