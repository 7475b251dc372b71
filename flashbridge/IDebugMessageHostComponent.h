// Host side of the bridge's debug-message domain: listeners for the trace,
// warning and alert texts of every movie.
#pragma once

#include "IGeneric.h"

#include <boost/function.hpp>

extern const wchar_t* const DEBUG_MESSAGE_HOST_GUID;
extern const wchar_t* const DEBUG_MESSAGE_LIB_GUID;

// Remove, block and unblock throw std::exception for an id never handed
// out (a negative one among them); an id already removed does nothing.
class IDebugMessageHostComponent : public virtual IGenericBase {
public:
    typedef boost::function<void(int, CAtlString)> TextListener;

    virtual int addOnAlertMessageListener(TextListener listener) = 0;
    virtual void removeOnAlertMessageListener(int id) = 0;
    virtual void blockOnAlertMessage(int id) = 0;
    virtual void unblockOnAlertMessage(int id) = 0;
    virtual int addOnTraceMessageListener(TextListener listener) = 0;
    virtual void removeOnTraceMessageListener(int id) = 0;
    virtual void blockOnTraceMessage(int id) = 0;
    virtual void unblockOnTraceMessage(int id) = 0;
    virtual int addOnWarnMessageListener(TextListener listener) = 0;
    virtual void removeOnWarnMessageListener(int id) = 0;
    virtual void blockOnWarnMessage(int id) = 0;
    virtual void unblockOnWarnMessage(int id) = 0;
    ~IDebugMessageHostComponent() override = default;
};
