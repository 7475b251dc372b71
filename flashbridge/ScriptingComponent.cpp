#include "ScriptingComponent.h"

#include "ServiceBroker.h"

const char* const SCRIPT_EVALUATE = "execute";
const char* const SCRIPT_LOADSCRIPT = "loadscript";

CScriptingComponent::CScriptingComponent()
{
    AddGenericInterface();
    AddSupportedInterface(CAtlString(L"iscriptinglibcomponents"), CAtlString(SCRIPTING_GUID));
}

CScriptingComponent::~CScriptingComponent()
{
    ServiceBroker::GetInstance()->unregisterComponent(this);
}

void CScriptingComponent::Evaluate(CAtlString script)
{
    Raise(&CScriptingDelegates::evaluate, script);
}

void CScriptingComponent::LoadScript(CAtlString script)
{
    Raise(&CScriptingDelegates::loadScript, script);
}

int CScriptingComponent::addEvaluateListener(ScriptListener listener)
{
    return Add(&CScriptingDelegates::evaluate, listener);
}

void CScriptingComponent::removeEvaluateListener(int id)
{
    Remove(&CScriptingDelegates::evaluate, id);
}

void CScriptingComponent::blockEvaluate(int id)
{
    Block(&CScriptingDelegates::evaluate, id);
}

void CScriptingComponent::unblockEvaluate(int id)
{
    Unblock(&CScriptingDelegates::evaluate, id);
}

int CScriptingComponent::addLoadScriptListener(ScriptListener listener)
{
    return Add(&CScriptingDelegates::loadScript, listener);
}

void CScriptingComponent::removeLoadScriptListener(int id)
{
    Remove(&CScriptingDelegates::loadScript, id);
}

void CScriptingComponent::blockLoadScript(int id)
{
    Block(&CScriptingDelegates::loadScript, id);
}

void CScriptingComponent::unblockLoadScript(int id)
{
    Unblock(&CScriptingDelegates::loadScript, id);
}
