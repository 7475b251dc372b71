#include "PenTrayComponent.h"

#include "ServiceBroker.h"

const char* const PENTRAY_PENSELECT_EVENT = "OnPenSelect";
const char* const PENTRAY_ERASER_EVENT = "OnEraser";
const char* const PENTRAY_NOTOOL_EVENT = "OnNoTool";

CPenTrayComponent::CPenTrayComponent()
{
    AddGenericInterface();
    AddSupportedInterface(CAtlString(L"ipentrayhostcomponents"), CAtlString(PEN_TRAY_HOST_GUID));
    AddSupportedInterface(CAtlString(L"ipentraylibcomponents"), CAtlString(PEN_TRAY_LIB_GUID));
}

CPenTrayComponent::~CPenTrayComponent()
{
    ServiceBroker::GetInstance()->unregisterComponent(this);
}

void CPenTrayComponent::OnPenSelect(int playerId, CRGBColour stroke, int thickness, CRGBColour fill, int opacity,
                                    CBoardIDData ids)
{
    if (m_delegates)
        m_delegates->onPenSelect(playerId, stroke, thickness, fill, opacity, ids);
}

void CPenTrayComponent::OnNoTool(int playerId, CBoardIDData ids)
{
    if (m_delegates)
        m_delegates->onNoTool(playerId, ids);
}

void CPenTrayComponent::OnEraser(int playerId, CBoardIDData ids)
{
    if (m_delegates)
        m_delegates->onEraser(playerId, ids);
}

void CPenTrayComponent::OnSubscribe(int playerId, CAtlString eventName)
{
    if (m_delegates)
        m_delegates->onSubscribe(playerId, eventName);
}

void CPenTrayComponent::OnUnsubscribe(int playerId, CAtlString eventName)
{
    if (m_delegates)
        m_delegates->onUnsubscribe(playerId, eventName);
}

int CPenTrayComponent::addOnPenSelectListener(PenSelectListener listener)
{
    return m_delegates ? m_delegates->onPenSelect.addEventListener(listener) : -1;
}

void CPenTrayComponent::removeOnPenSelectListener(int id)
{
    if (m_delegates)
        m_delegates->onPenSelect.removeEventListener(id);
}

void CPenTrayComponent::blockOnPenSelect(int id)
{
    if (m_delegates)
        m_delegates->onPenSelect.block(id);
}

void CPenTrayComponent::unblockOnPenSelect(int id)
{
    if (m_delegates)
        m_delegates->onPenSelect.unblock(id);
}

int CPenTrayComponent::addOnNoToolListener(ToolListener listener)
{
    return m_delegates ? m_delegates->onNoTool.addEventListener(listener) : -1;
}

void CPenTrayComponent::removeOnNoToolListener(int id)
{
    if (m_delegates)
        m_delegates->onNoTool.removeEventListener(id);
}

void CPenTrayComponent::blockOnNoTool(int id)
{
    if (m_delegates)
        m_delegates->onNoTool.block(id);
}

void CPenTrayComponent::unblockOnNoTool(int id)
{
    if (m_delegates)
        m_delegates->onNoTool.unblock(id);
}

int CPenTrayComponent::addOnEraserListener(ToolListener listener)
{
    return m_delegates ? m_delegates->onEraser.addEventListener(listener) : -1;
}

void CPenTrayComponent::removeOnEraserListener(int id)
{
    if (m_delegates)
        m_delegates->onEraser.removeEventListener(id);
}

void CPenTrayComponent::blockOnEraser(int id)
{
    if (m_delegates)
        m_delegates->onEraser.block(id);
}

void CPenTrayComponent::unblockOnEraser(int id)
{
    if (m_delegates)
        m_delegates->onEraser.unblock(id);
}

int CPenTrayComponent::addOnSubscribeListener(SubscriptionListener listener)
{
    return m_delegates ? m_delegates->onSubscribe.addEventListener(listener) : -1;
}

void CPenTrayComponent::removeOnSubscribeListener(int id)
{
    if (m_delegates)
        m_delegates->onSubscribe.removeEventListener(id);
}

void CPenTrayComponent::blockOnSubscribe(int id)
{
    if (m_delegates)
        m_delegates->onSubscribe.block(id);
}

void CPenTrayComponent::unblockOnSubscribe(int id)
{
    if (m_delegates)
        m_delegates->onSubscribe.unblock(id);
}

int CPenTrayComponent::addOnUnsubscribeListener(SubscriptionListener listener)
{
    return m_delegates ? m_delegates->onUnsubscribe.addEventListener(listener) : -1;
}

void CPenTrayComponent::removeOnUnsubscribeListener(int id)
{
    if (m_delegates)
        m_delegates->onUnsubscribe.removeEventListener(id);
}

void CPenTrayComponent::blockOnUnsubscribe(int id)
{
    if (m_delegates)
        m_delegates->onUnsubscribe.block(id);
}

void CPenTrayComponent::unblockOnUnsubscribe(int id)
{
    if (m_delegates)
        m_delegates->onUnsubscribe.unblock(id);
}
