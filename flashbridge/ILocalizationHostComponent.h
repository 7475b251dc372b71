// Host side of the bridge's localisation domain.
#pragma once

#include "IGeneric.h"

#include <boost/function.hpp>

// The localisation face: a movie subscribes and asks for the current
// language; the program tells it when the language changes.
extern const wchar_t* const LOCALIZATION_HOST_GUID;
extern const wchar_t* const LOCALIZATION_LIB_GUID;

class ILocalizationHostComponent : public virtual IGenericBase {
public:
    virtual void OnSubscribe(int playerId, CAtlString name) = 0;
    virtual int addOnSubscribeListener(boost::function<void(int, CAtlString const)> listener) = 0;
    virtual void removeOnSubscribeListener(int id) = 0;
    virtual void blockOnSubscribe(int id) = 0;
    virtual void unblockOnSubscribe(int id) = 0;
    virtual void OnLanguageChanged(int playerId, CAtlString locale) = 0;
    virtual int addOnGetCurrentLanguageListener(boost::function<void(int)> listener) = 0;
    virtual void removeOnGetCurrentLanguageListener(int id) = 0;
    virtual void blockOnGetCurrentLanguage(int id) = 0;
    virtual void unblockOnGetCurrentLanguage(int id) = 0;
    ~ILocalizationHostComponent() override = default;
};
