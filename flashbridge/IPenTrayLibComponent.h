// Library side of the bridge's pen-tray domain: the movies' event objects
// listen here for tool changes and pass on the movies' subscriptions.
#pragma once

#include "IGeneric.h"

#include <boost/function.hpp>

#include "BoardIDData.h"
#include "RGBColour.h"

extern const wchar_t* const PEN_TRAY_LIB_GUID;

// The message names a movie subscribes to and that root its messages.
extern const char* const PENTRAY_PENSELECT_EVENT;
extern const char* const PENTRAY_ERASER_EVENT;
extern const char* const PENTRAY_NOTOOL_EVENT;

class IPenTrayLibComponent : public virtual IGenericBase {
public:
    typedef boost::function<void(int, CRGBColour, int, CRGBColour, int, CBoardIDData)> PenSelectListener;
    typedef boost::function<void(int, CBoardIDData)> ToolListener;
    typedef boost::function<void(int, CAtlString const)> SubscriptionListener;

    virtual int addOnPenSelectListener(PenSelectListener listener) = 0;
    virtual void removeOnPenSelectListener(int id) = 0;
    virtual void blockOnPenSelect(int id) = 0;
    virtual void unblockOnPenSelect(int id) = 0;
    virtual int addOnNoToolListener(ToolListener listener) = 0;
    virtual void removeOnNoToolListener(int id) = 0;
    virtual void blockOnNoTool(int id) = 0;
    virtual void unblockOnNoTool(int id) = 0;
    virtual int addOnEraserListener(ToolListener listener) = 0;
    virtual void removeOnEraserListener(int id) = 0;
    virtual void blockOnEraser(int id) = 0;
    virtual void unblockOnEraser(int id) = 0;
    virtual void OnSubscribe(int playerId, CAtlString eventName) = 0;
    virtual int addOnSubscribeListener(SubscriptionListener listener) = 0;
    virtual void removeOnSubscribeListener(int id) = 0;
    virtual void blockOnSubscribe(int id) = 0;
    virtual void unblockOnSubscribe(int id) = 0;
    virtual void OnUnsubscribe(int playerId, CAtlString eventName) = 0;
    virtual int addOnUnsubscribeListener(SubscriptionListener listener) = 0;
    virtual void removeOnUnsubscribeListener(int id) = 0;
    virtual void blockOnUnsubscribe(int id) = 0;
    virtual void unblockOnUnsubscribe(int id) = 0;
    ~IPenTrayLibComponent() override = default;
};
