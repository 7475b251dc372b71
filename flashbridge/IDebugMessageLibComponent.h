// Library side of the bridge's debug-message domain: the one debug event
// raises the movies' texts here.
#pragma once

#include "IGeneric.h"

extern const wchar_t* const DEBUG_MESSAGE_LIB_GUID;

class IDebugMessageLibComponent : public virtual IGenericBase {
public:
    virtual void OnAlertMessage(int playerId, CAtlString text) = 0;
    virtual void OnTraceMessage(int playerId, CAtlString text) = 0;
    virtual void OnWarnMessage(int playerId, CAtlString text) = 0;
    ~IDebugMessageLibComponent() override = default;
};
