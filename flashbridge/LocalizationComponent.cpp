#include "LocalizationComponent.h"

#include "ServiceBroker.h"

const char* const LOCALIZATION_LANGUAGE_CHANGED = "languageChanged";

CLocalizationComponent::CLocalizationComponent()
{
    AddGenericInterface();
    AddSupportedInterface(CAtlString(L"ilocalizationhostcomponents"), CAtlString(LOCALIZATION_HOST_GUID));
    AddSupportedInterface(CAtlString(L"ilocalizationlibcomponents"), CAtlString(LOCALIZATION_LIB_GUID));
}

CLocalizationComponent::~CLocalizationComponent()
{
    ServiceBroker::GetInstance()->unregisterComponent(this);
}

void CLocalizationComponent::OnSubscribe(int playerId, CAtlString name)
{
    Raise(&CLocalizationDelegates::onSubscribe, playerId, name);
}

void CLocalizationComponent::OnLanguageChanged(int playerId, CAtlString locale)
{
    Raise(&CLocalizationDelegates::languageChanged, playerId, locale);
}

void CLocalizationComponent::OnGetCurrentLanguage(int playerId)
{
    Raise(&CLocalizationDelegates::onGetCurrentLanguage, playerId);
}

int CLocalizationComponent::addOnSubscribeListener(boost::function<void(int, CAtlString const)> listener)
{
    return Add(&CLocalizationDelegates::onSubscribe, listener);
}

void CLocalizationComponent::removeOnSubscribeListener(int id)
{
    Remove(&CLocalizationDelegates::onSubscribe, id);
}

void CLocalizationComponent::blockOnSubscribe(int id)
{
    Block(&CLocalizationDelegates::onSubscribe, id);
}

void CLocalizationComponent::unblockOnSubscribe(int id)
{
    Unblock(&CLocalizationDelegates::onSubscribe, id);
}

int CLocalizationComponent::addOnGetCurrentLanguageListener(boost::function<void(int)> listener)
{
    return Add(&CLocalizationDelegates::onGetCurrentLanguage, listener);
}

void CLocalizationComponent::removeOnGetCurrentLanguageListener(int id)
{
    Remove(&CLocalizationDelegates::onGetCurrentLanguage, id);
}

void CLocalizationComponent::blockOnGetCurrentLanguage(int id)
{
    Block(&CLocalizationDelegates::onGetCurrentLanguage, id);
}

void CLocalizationComponent::unblockOnGetCurrentLanguage(int id)
{
    Unblock(&CLocalizationDelegates::onGetCurrentLanguage, id);
}

int CLocalizationComponent::addOnLanguageChangedListener(boost::function<void(int, CAtlString const)> listener)
{
    return Add(&CLocalizationDelegates::languageChanged, listener);
}

void CLocalizationComponent::removeOnLanguageChangedListener(int id)
{
    Remove(&CLocalizationDelegates::languageChanged, id);
}

void CLocalizationComponent::blockOnLanguageChanged(int id)
{
    Block(&CLocalizationDelegates::languageChanged, id);
}

void CLocalizationComponent::unblockOnLanguageChanged(int id)
{
    Unblock(&CLocalizationDelegates::languageChanged, id);
}
