#include "InjectionEvent.h"

#include "IInjectionLibComponent.h"
#include "xmlgetfromnode.h"

#include <tinyxml.h>

CInjectionEvent::CInjectionEvent(const int& playerId, const CAtlString& object, const CAtlString& variable,
                                 const CAtlString& version)
{
    StoreRegistration(playerId, object, variable, version);
    addListeners();
}

void CInjectionEvent::init(const int& playerId, const CAtlString& object, const CAtlString& variable,
                           const CAtlString& version)
{
    StoreRegistration(playerId, object, variable, version);
    addListeners();
}

void CInjectionEvent::addListeners()
{
    ListenToCommands(this);
}

void CInjectionEvent::onEvent(const int& playerId, const CAtlString& command, const CAtlString& arguments)
{
    IInjectionLibComponent* component = nullptr;
    boost::shared_ptr<TiXmlDocument> document;
    const TiXmlElement* root = ReadOwnCommand(playerId, command, arguments, INJECTION_LIB_GUID, component, document);
    if (!root)
        return;
    // The point comes first, whatever the command.
    const int x = ChildNumber(root, "x");
    const int y = ChildNumber(root, "y");
    if (IsNamed(root, INJECTION_TEXT)) {
        if (const TiXmlElement* text = root->FirstChildElement("text"))
            component->InjectText(playerId, x, y, ElementText(text));
    } else if (IsNamed(root, INJECTION_XML)) {
        // The XML is the element's text (escaped or a CDATA section), never
        // its child elements.
        if (const TiXmlElement* xml = root->FirstChildElement("xmltext")) {
            CAtlString type;
            CXMLElementReader::GetTextAttributeFromNodeW(xml, "type", type);
            component->InjectXML(playerId, x, y, type, ElementText(xml));
        }
    } else if (IsNamed(root, INJECTION_SCR)) {
        // Raised even for an empty or missing area.
        component->InjectScreenSnapper(playerId, x, y, CaptureArea(root));
    }
}
