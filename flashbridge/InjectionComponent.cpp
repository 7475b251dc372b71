#include "InjectionComponent.h"

#include "ServiceBroker.h"

const char* const INJECTION_TEXT = "OnInjectText";
const char* const INJECTION_XML = "OnInjectXML";
const char* const INJECTION_SCR = "OnInjectScreenSnapper";

CInjectionComponent::CInjectionComponent()
{
    AddGenericInterface();
    AddSupportedInterface(CAtlString(L"iinjectionhostcomponents"), CAtlString(INJECTION_HOST_GUID));
    AddSupportedInterface(CAtlString(L"iinjectionlibcomponents"), CAtlString(INJECTION_LIB_GUID));
}

CInjectionComponent::~CInjectionComponent()
{
    ServiceBroker::GetInstance()->unregisterComponent(this);
}

void CInjectionComponent::InjectText(int playerId, int x, int y, CAtlString text)
{
    Raise(&CInjectionDelegates::injectText, playerId, x, y, text);
}

void CInjectionComponent::InjectXML(int playerId, int x, int y, CAtlString type, CAtlString xml)
{
    Raise(&CInjectionDelegates::injectXML, playerId, x, y, type, xml);
}

void CInjectionComponent::InjectScreenSnapper(int playerId, int x, int y, tagRECT area)
{
    Raise(&CInjectionDelegates::injectScreenCapture, playerId, x, y, area);
}

int CInjectionComponent::addInjectTextListener(boost::function<void(int, int, int, CAtlString const)> listener)
{
    return Add(&CInjectionDelegates::injectText, listener);
}

void CInjectionComponent::removeInjectTextListener(int id)
{
    Remove(&CInjectionDelegates::injectText, id);
}

void CInjectionComponent::blockInjectText(int id)
{
    Block(&CInjectionDelegates::injectText, id);
}

void CInjectionComponent::unblockInjectText(int id)
{
    Unblock(&CInjectionDelegates::injectText, id);
}

int CInjectionComponent::addInjectXMLListener(boost::function<void(int, int, int, CAtlString const, CAtlString const)> listener)
{
    return Add(&CInjectionDelegates::injectXML, listener);
}

void CInjectionComponent::removeInjectXMLListener(int id)
{
    Remove(&CInjectionDelegates::injectXML, id);
}

void CInjectionComponent::blockInjectXML(int id)
{
    Block(&CInjectionDelegates::injectXML, id);
}

void CInjectionComponent::unblockInjectXML(int id)
{
    Unblock(&CInjectionDelegates::injectXML, id);
}

int CInjectionComponent::addInjectScreenSnapperListener(boost::function<void(int, int, int, tagRECT)> listener)
{
    return Add(&CInjectionDelegates::injectScreenCapture, listener);
}

void CInjectionComponent::removeInjectScreenSnapperListener(int id)
{
    Remove(&CInjectionDelegates::injectScreenCapture, id);
}

void CInjectionComponent::blockInjectScreenSnapper(int id)
{
    Block(&CInjectionDelegates::injectScreenCapture, id);
}

void CInjectionComponent::unblockInjectScreenSnapper(int id)
{
    Unblock(&CInjectionDelegates::injectScreenCapture, id);
}
