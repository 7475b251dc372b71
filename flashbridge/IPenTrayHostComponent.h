// Host side of the bridge's pen-tray domain: the Flash containers announce
// the tool picked up from the pen tray here.
#pragma once

#include "IGeneric.h"

#include <boost/function.hpp>

#include "BoardIDData.h"
#include "RGBColour.h"

extern const wchar_t* const PEN_TRAY_HOST_GUID;
extern const wchar_t* const PEN_TRAY_LIB_GUID;

class IPenTrayHostComponent : public virtual IGenericBase {
public:
    virtual void OnPenSelect(int playerId, CRGBColour stroke, int thickness, CRGBColour fill, int opacity,
                             CBoardIDData ids) = 0;
    virtual void OnNoTool(int playerId, CBoardIDData ids) = 0;
    virtual void OnEraser(int playerId, CBoardIDData ids) = 0;
    virtual void OnSubscribe(int playerId, CAtlString eventName) = 0;
    virtual int addOnSubscribeListener(boost::function<void(int, CAtlString const)> listener) = 0;
    virtual void removeOnSubscribeListener(int id) = 0;
    virtual void blockOnSubscribe(int id) = 0;
    virtual void unblockOnSubscribe(int id) = 0;
    virtual void OnUnsubscribe(int playerId, CAtlString eventName) = 0;
    virtual int addOnUnsubscribeListener(boost::function<void(int, CAtlString const)> listener) = 0;
    virtual void removeOnUnsubscribeListener(int id) = 0;
    virtual void blockOnUnsubscribe(int id) = 0;
    virtual void unblockOnUnsubscribe(int id) = 0;
    ~IPenTrayHostComponent() override = default;
};
