/*
 * Sets up the data of one route run from the request's parameters, and hands out the pointer ids
 * of hosts. The converter's table is static and shared by all requests, so both lookups take its
 * lock.
 */
#include "RouteData.h"

#include "utf8utils.h"
#include "message.h"

std::mutex PointerIdConverter::m_lock;
std::map<CAtlString, POINTER_ID> PointerIdConverter::m_mPointerIdForGuid;
int PointerIdConverter::m_iCount = 0;

RouteData::RouteData(boost::shared_ptr<Tallix::Message>& message, json::jobject const& parameters,
                     boost::shared_ptr<CAutoUndoCommandForSDK> undo, unsigned long routeFlags)
    : flags(routeFlags), dirtyRect(0, 0, 0, 0), m_pointerId(static_cast<POINTER_ID>(-1)), m_pMessage(message)
{
    const json::jobject host = parameters["_HOSTGUID"];
    // Without a host id the pointer stays -1 and no undo command is linked, whatever the flags
    // say.
    if (!host)
        return;
    m_pointerId = PointerIdConverter::getPointerIdFromGUID(MakeWideStringFromUTF8String(CAtlStringA(host.stringValue().c_str())));
    if (flags & kRouteAutoUndo) {
        // This shared pointer keeps the undo record open while the route data lives; recordType
        // holds only a weak link.
        m_pUndoCommand = undo;
        recordType.link(undo);
    }
    result.setNull();
}

// A copy has pointer id -1 and no message, so getRawMessage is empty even with the raw flag set.
// It does hold the undo command open.
RouteData::RouteData(RouteData const& other)
    : flags(other.flags), dirtyRect(0, 0, 0, 0), recordType(other.recordType),
      m_pointerId(static_cast<POINTER_ID>(-1)), m_pUndoCommand(other.m_pUndoCommand)
{
}

RouteData::~RouteData() = default;

boost::shared_ptr<Tallix::Message> RouteData::getRawMessage() const
{
    if (flags & kRouteRaw)
        return m_pMessage;
    return boost::shared_ptr<Tallix::Message>();
}

POINTER_ID PointerIdConverter::getPointerIdFromGUID(CAtlString const& host)
{
    std::lock_guard<std::mutex> hold(m_lock);
    const auto found = m_mPointerIdForGuid.find(host);
    if (found != m_mPointerIdForGuid.end())
        return found->second;
    // The count rises under the lock, so two new hosts cannot get the same id.
    const POINTER_ID pointer = static_cast<POINTER_ID>(480 + 256 * m_iCount++);
    m_mPointerIdForGuid[host] = pointer;
    return pointer;
}

CAtlString PointerIdConverter::getGUIDFromPointerId(POINTER_ID const& pointer)
{
    std::lock_guard<std::mutex> hold(m_lock);
    // Ids are distinct, so the first match is the only one.
    for (const auto& entry : m_mPointerIdForGuid)
        if (entry.second == pointer)
            return entry.first;
    return CAtlString();
}
