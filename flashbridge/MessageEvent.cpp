#include "MessageEvent.h"

#include "IMessageLibComponent.h"
#include "createorvelxmlwriter.h"
#include "utf8utils.h"

#include <tinyxml.h>

CMessageEvent::CMessageEvent(const int& playerId, const CAtlString& object, const CAtlString& variable,
                             const CAtlString& version)
{
    StoreRegistration(playerId, object, variable, version);
    addListeners();
}

void CMessageEvent::init(const int& playerId, const CAtlString& object, const CAtlString& variable,
                         const CAtlString& version)
{
    StoreRegistration(playerId, object, variable, version);
    addListeners();
}

void CMessageEvent::addListeners()
{
    ListenToCommands(this);
    if (IMessageLibComponent* component = FindComponent<IMessageLibComponent>(MESSAGE_LIB_GUID))
        component->addonSendHostMessageListener(Guarded(this, &CMessageEvent::onSendHostMessage));
}

void CMessageEvent::onEvent(const int& playerId, const CAtlString& command, const CAtlString& arguments)
{
    IMessageLibComponent* component = nullptr;
    boost::shared_ptr<TiXmlDocument> document;
    const TiXmlElement* root = ReadOwnCommand(playerId, command, arguments, MESSAGE_LIB_GUID, component, document);
    if (root && IsNamed(root, MSG_ONSENDFLASHMESSAGE))
        component->onSendFlashMessage(playerId, ElementText(root));
}

void CMessageEvent::onSendHostMessage(const int& playerId, const CAtlString& text)
{
    IORVELXMLWriter* writer = OpenMessage(playerId, MSG_ONSENDHOSTMESSAGE, 31);
    if (!writer)
        return;
    // A text that a section cannot hold (one with "]]>") goes out escaped,
    // so the movie still reads it whole.
    writer->WriteCDATAElement(MakeUTF8StringFromUnicodeString(text).GetString());
    writer->endElement(MSG_ONSENDHOSTMESSAGE);
    SendToMovie(writer);
}
