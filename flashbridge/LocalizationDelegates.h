// The three messages of the localisation domain: a movie's subscription, its
// request for the current language and the host's language change.
#pragma once

#include "AtlString.h"
#include "Delegate.h"

namespace Localization_namespace {

// (player id, event name)
class COnSubscribeDelegate : public CDelegate<int, CAtlString const> {};
// (player id)
class COnGetCurrentLanguageDelegate : public CDelegate<int> {};
// (player id, locale code)
class CLanguageChangedDelegate : public CDelegate<int, CAtlString const> {};

} // namespace Localization_namespace

// Owned by the localisation event manager; the component only points at it.
class CLocalizationDelegates {
public:
    Localization_namespace::COnSubscribeDelegate onSubscribe;
    Localization_namespace::COnGetCurrentLanguageDelegate onGetCurrentLanguage;
    Localization_namespace::CLanguageChangedDelegate languageChanged;
};
