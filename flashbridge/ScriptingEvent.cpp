#include "ScriptingEvent.h"

#include "IScriptService.h"
#include "IScriptingComponent.h"
#include "utf8utils.h"

#include <tinyxml.h>

CScriptingEvent::CScriptingEvent(const int& playerId, const CAtlString& object, const CAtlString& variable,
                                 const CAtlString& version)
{
    StoreRegistration(playerId, object, variable, version);
    addListeners();
}

void CScriptingEvent::init(const int& playerId, const CAtlString& object, const CAtlString& variable,
                           const CAtlString& version)
{
    StoreRegistration(playerId, object, variable, version);
    addListeners();
}

void CScriptingEvent::addListeners()
{
    ListenToCommands(this);
}

void CScriptingEvent::onEvent(const int& playerId, const CAtlString& command, const CAtlString& arguments)
{
    IScriptingComponent* component = nullptr;
    boost::shared_ptr<TiXmlDocument> document;
    const TiXmlElement* root = ReadOwnCommand(playerId, command, arguments, SCRIPTING_GUID, component, document);
    if (!root)
        return;
    // Only the script service runs scripts, under its engine's time budget.
    if (IsNamed(root, SCRIPT_EVALUATE)) {
        if (IScriptService* scripts = FindComponent<IScriptService>(SCRIPT_SERVICE_GUID))
            scripts->evaluate(ElementText(root));
    } else if (IsNamed(root, SCRIPT_LOADSCRIPT)) {
        if (IScriptService* scripts = FindComponent<IScriptService>(SCRIPT_SERVICE_GUID))
            scripts->RunScript(MakeUTF8StringFromUnicodeString(ElementText(root)).GetString(), nullptr, nullptr,
                               nullptr);
    }
}
