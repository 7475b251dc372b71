#include "PenComponent.h"

#include "ServiceBroker.h"

const char* const PEN_DOWN_EVENT = "OnPenDown";
const char* const PEN_MOVE_EVENT = "OnPenMove";
const char* const PEN_UP_EVENT = "OnPenUp";

CPenComponent::CPenComponent()
{
    AddGenericInterface();
    AddSupportedInterface(CAtlString(L"ipenhostcomponents"), CAtlString(PEN_HOST_GUID));
    AddSupportedInterface(CAtlString(L"ipenlibcomponents"), CAtlString(PEN_LIB_GUID));
}

CPenComponent::~CPenComponent()
{
    ServiceBroker::GetInstance()->unregisterComponent(this);
}

void CPenComponent::OnPenDown(int playerId, float x, float y, float z, CRGBColour colour, int thickness,
                              CBoardIDData ids)
{
    if (m_delegates)
        m_delegates->onPenDown(playerId, x, y, z, colour, thickness, ids);
}

void CPenComponent::OnPenMove(int playerId, float x, float y, float z, CBoardIDData ids)
{
    if (m_delegates)
        m_delegates->onPenMove(playerId, x, y, z, ids);
}

void CPenComponent::OnPenUp(int playerId, float x, float y, float z, CBoardIDData ids)
{
    if (m_delegates)
        m_delegates->onPenUp(playerId, x, y, z, ids);
}

void CPenComponent::OnSubscribe(int playerId, CAtlString eventName)
{
    if (m_delegates)
        m_delegates->onSubscribe(playerId, eventName);
}

void CPenComponent::OnUnsubscribe(int playerId, CAtlString eventName)
{
    if (m_delegates)
        m_delegates->onUnsubscribe(playerId, eventName);
}

void CPenComponent::EventConsumed(int playerId, bool consumed)
{
    if (m_delegates)
        m_delegates->eventConsumed(playerId, consumed);
}

void CPenComponent::OnSmoothInk(int playerId, bool smooth)
{
    if (m_delegates)
        m_delegates->onSmoothInk(playerId, smooth);
}

int CPenComponent::addOnPenDownListener(PenDownListener listener)
{
    return m_delegates ? m_delegates->onPenDown.addEventListener(listener) : -1;
}

void CPenComponent::removeOnPenDownListener(int id)
{
    if (m_delegates)
        m_delegates->onPenDown.removeEventListener(id);
}

void CPenComponent::blockOnPenDown(int id)
{
    if (m_delegates)
        m_delegates->onPenDown.block(id);
}

void CPenComponent::unblockOnPenDown(int id)
{
    if (m_delegates)
        m_delegates->onPenDown.unblock(id);
}

int CPenComponent::addOnPenMoveListener(PenPointListener listener)
{
    return m_delegates ? m_delegates->onPenMove.addEventListener(listener) : -1;
}

void CPenComponent::removeOnPenMoveListener(int id)
{
    if (m_delegates)
        m_delegates->onPenMove.removeEventListener(id);
}

void CPenComponent::blockOnPenMove(int id)
{
    if (m_delegates)
        m_delegates->onPenMove.block(id);
}

void CPenComponent::unblockOnPenMove(int id)
{
    if (m_delegates)
        m_delegates->onPenMove.unblock(id);
}

int CPenComponent::addOnPenUpListener(PenPointListener listener)
{
    return m_delegates ? m_delegates->onPenUp.addEventListener(listener) : -1;
}

void CPenComponent::removeOnPenUpListener(int id)
{
    if (m_delegates)
        m_delegates->onPenUp.removeEventListener(id);
}

void CPenComponent::blockOnPenUp(int id)
{
    if (m_delegates)
        m_delegates->onPenUp.block(id);
}

void CPenComponent::unblockOnPenUp(int id)
{
    if (m_delegates)
        m_delegates->onPenUp.unblock(id);
}

int CPenComponent::addOnSubscribeListener(SubscriptionListener listener)
{
    return m_delegates ? m_delegates->onSubscribe.addEventListener(listener) : -1;
}

void CPenComponent::removeOnSubscribeListener(int id)
{
    if (m_delegates)
        m_delegates->onSubscribe.removeEventListener(id);
}

void CPenComponent::blockOnSubscribe(int id)
{
    if (m_delegates)
        m_delegates->onSubscribe.block(id);
}

void CPenComponent::unblockOnSubscribe(int id)
{
    if (m_delegates)
        m_delegates->onSubscribe.unblock(id);
}

int CPenComponent::addOnUnsubscribeListener(SubscriptionListener listener)
{
    return m_delegates ? m_delegates->onUnsubscribe.addEventListener(listener) : -1;
}

void CPenComponent::removeOnUnsubscribeListener(int id)
{
    if (m_delegates)
        m_delegates->onUnsubscribe.removeEventListener(id);
}

void CPenComponent::blockOnUnsubscribe(int id)
{
    if (m_delegates)
        m_delegates->onUnsubscribe.block(id);
}

void CPenComponent::unblockOnUnsubscribe(int id)
{
    if (m_delegates)
        m_delegates->onUnsubscribe.unblock(id);
}

int CPenComponent::addEventConsumedListener(FlagListener listener)
{
    return m_delegates ? m_delegates->eventConsumed.addEventListener(listener) : -1;
}

void CPenComponent::removeEventConsumedListener(int id)
{
    if (m_delegates)
        m_delegates->eventConsumed.removeEventListener(id);
}

void CPenComponent::blockEventConsumed(int id)
{
    if (m_delegates)
        m_delegates->eventConsumed.block(id);
}

void CPenComponent::unblockEventConsumed(int id)
{
    if (m_delegates)
        m_delegates->eventConsumed.unblock(id);
}

int CPenComponent::addOnSmoothInkListener(FlagListener listener)
{
    return m_delegates ? m_delegates->onSmoothInk.addEventListener(listener) : -1;
}

void CPenComponent::removeOnSmoothInkListener(int id)
{
    if (m_delegates)
        m_delegates->onSmoothInk.removeEventListener(id);
}

void CPenComponent::blockOnSmoothInk(int id)
{
    if (m_delegates)
        m_delegates->onSmoothInk.block(id);
}

void CPenComponent::unblockOnSmoothInk(int id)
{
    if (m_delegates)
        m_delegates->onSmoothInk.unblock(id);
}
