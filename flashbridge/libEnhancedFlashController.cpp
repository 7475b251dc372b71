#include "libEnhancedFlashController.h"

#include "ServiceBroker.h"
#include "UnixWinEmul.h"
#include "XMLHelper.h"
#include "utf8utils.h"
#include "xmlgetfromnode.h"

#include <tinyxml.h>

namespace {

// What a "register" command names: its family, the object the movie sends
// its later commands as, the variable its messages go into, and its
// library version.
struct Registration {
    CAtlString type;
    CAtlString object;
    CAtlString variable;
    CAtlString version;
};

bool ReadRegistration(CAtlString const& arguments, Registration& registration)
{
    boost::shared_ptr<TiXmlDocument> document(new TiXmlDocument());
    const CAtlStringA text = MakeUTF8StringFromUnicodeString(arguments);
    if (FAILED(TiXmlHelper::InitializeTiXmlDocumentFromText(document, text.GetString())))
        return false;
    const TiXmlElement* root = document->RootElement();
    if (!root)
        return false;
    if (const char* version = root->Attribute("version"))
        registration.version = MakeWideStringFromUTF8String(CAtlStringA(version));
    for (const TiXmlElement* child = root->FirstChildElement(); child; child = child->NextSiblingElement()) {
        CAtlString* value = nullptr;
        const CAtlStringA name(child->Value());
        if (name.CompareNoCase("type") == 0)
            value = &registration.type;
        else if (name.CompareNoCase("object") == 0)
            value = &registration.object;
        else if (name.CompareNoCase("variable") == 0)
            value = &registration.variable;
        // An element without text leaves the value as it was.
        if (value)
            CXMLElementReader::GetElementValueW(child, *value);
    }
    return true;
}

} // namespace

ClibEnhancedFlashController::ClibEnhancedFlashController() : m_communication(new CFlashCommunicationComponent())
{
    m_communication->SetDelegates(&m_communicationDelegates);
    // First, so that a registration exists before any event sees the
    // command that made it.
    m_communication->addFSCommandListener(
        [this](int playerId, CAtlString const command, CAtlString const arguments) {
            FSCommand(playerId, command, arguments);
        });
    ServiceBroker::GetInstance()->registerComponent(m_communication.get());
}

void ClibEnhancedFlashController::FSCommand(int playerId, CAtlString const& command, CAtlString const& arguments)
{
    if (command.CompareNoCase(L"register") != 0)
        return;
    Registration registration;
    if (!ReadRegistration(arguments, registration))
        return;
    ATLTRACE("Actionscript Library - Event Type : %ls \tversion : %ls\n", registration.type.GetString(),
             registration.version.GetString());

    // The first family whose type matches, in any letter case, takes the
    // registration; a type of no family registers nothing.
    if (registration.type.CompareNoCase(L"XYListener") == 0)
        m_pen.registerEvent(playerId, registration.object, registration.variable, registration.version);
    else if (registration.type.CompareNoCase(L"PenTrayListener") == 0)
        m_penTray.registerEvent(playerId, registration.object, registration.variable, registration.version);
    else if (registration.type.CompareNoCase(L"RecognitionListener") == 0)
        m_textRecognition.registerEvent(playerId, registration.object, registration.variable, registration.version);
    else if (registration.type.CompareNoCase(L"PersistenceListener") == 0)
        m_persistence.registerEvent(playerId, registration.object, registration.variable, registration.version);
    else if (registration.type.CompareNoCase(L"WindowListener") == 0)
        m_windowControl.registerEvent(playerId, registration.object, registration.variable, registration.version);
}
