#include "LocalizationEvent.h"

#include "ILocalizationLibComponent.h"
#include "createorvelxmlwriter.h"
#include "utf8utils.h"

#include <tinyxml.h>

namespace {

const char* const kGetCurrentLanguage = "GetCurrentLanguage";

ILocalizationLibComponent* Localization()
{
    return FindComponent<ILocalizationLibComponent>(LOCALIZATION_LIB_GUID);
}

} // namespace

CLocalizationEvent::CLocalizationEvent(const int& playerId, const CAtlString& object, const CAtlString& variable,
                                       const CAtlString& version)
{
    StoreRegistration(playerId, object, variable, version);
    addListeners();
}

void CLocalizationEvent::init(const int& playerId, const CAtlString& object, const CAtlString& variable,
                              const CAtlString& version)
{
    StoreRegistration(playerId, object, variable, version);
    addListeners();
}

void CLocalizationEvent::addListeners()
{
    ListenToCommands(this);
    if (ILocalizationLibComponent* component = Localization())
        component->addOnSubscribeListener(Guarded(this, &CLocalizationEvent::onSubscribe));
}

void CLocalizationEvent::onEvent(const int& playerId, const CAtlString& command, const CAtlString& arguments)
{
    ILocalizationLibComponent* component = nullptr;
    boost::shared_ptr<TiXmlDocument> document;
    const TiXmlElement* root =
        ReadOwnCommand(playerId, command, arguments, LOCALIZATION_LIB_GUID, component, document);
    if (!root)
        return;
    if (IsNamed(root, SUB_TAG))
        component->OnSubscribe(playerId, ElementText(root));
    else if (IsNamed(root, kGetCurrentLanguage))
        component->OnGetCurrentLanguage(playerId);
}

void CLocalizationEvent::onSubscribe(const int& playerId, const CAtlString& name)
{
    if (playerId != m_playerId)
        return;
    ILocalizationLibComponent* component = Localization();
    // Each subscription adds a listener; the earlier ones stay.
    if (component && NameIs(name, LOCALIZATION_LANGUAGE_CHANGED))
        component->addOnLanguageChangedListener(Guarded(this, &CLocalizationEvent::onLanguageChanged));
}

void CLocalizationEvent::onLanguageChanged(const int& playerId, const CAtlString& locale)
{
    IORVELXMLWriter* writer = OpenMessage(playerId, LOCALIZATION_LANGUAGE_CHANGED, 35);
    if (!writer)
        return;
    writer->WriteSimpleTextElement("locale", MakeUTF8StringFromUnicodeString(locale).GetString());
    writer->endElement(LOCALIZATION_LANGUAGE_CHANGED);
    SendToMovie(writer);
}
