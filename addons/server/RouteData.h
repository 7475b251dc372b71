// What one run of a route works with besides its parameters (RouteData),
// what it answers (RouteStatus), and the synthetic pointer of every calling
// host (PointerIdConverter), under which its changes are made and grouped.
#pragma once

#include "AtlGeometry.h"
#include "AtlString.h"
#include "ToolTypes.h"
#include "UndoCommand.h"
#include "json.h"

#include <boost/shared_ptr.hpp>

#include <map>
#include <mutex>

namespace Tallix {
class Message;
}

struct RouteStatus {
    RouteStatus(int code = 200, CAtlString text = CAtlString()) : code(code), text(text) {}
    int code;
    CAtlString text;
};

// Route flags.
enum : unsigned long {
    kRouteJson = 0x1,
    kRouteRaw = 0x2,
    kRouteAutoUndo = 0x4,
    kRouteServerThread = 0x10,
    kRouteAddonAccess = 0x8000,
    kRouteRestrictedAccess = 0x8000000,
    kRouteAccessBits = 0xffff000,
};

class RouteData
{
public:
    RouteData(boost::shared_ptr<Tallix::Message>& message, json::jobject const& parameters,
              boost::shared_ptr<CAutoUndoCommandForSDK> undo, unsigned long flags);
    // Shares the flags and the undo grouping only; the rest starts fresh.
    RouteData(RouteData const& other);
    RouteData& operator=(RouteData const&) = delete;
    ~RouteData();

    POINTER_ID getPointerID() const { return m_pointerId; }
    // The message for raw routes; empty for the others.
    boost::shared_ptr<Tallix::Message> getRawMessage() const;

    unsigned long flags;
    CRect dirtyRect;
    UndoRecordType recordType;
    json::jobject body;
    json::jobject result;

private:
    POINTER_ID m_pointerId;
    boost::shared_ptr<Tallix::Message> m_pMessage;
    boost::shared_ptr<CAutoUndoCommandForSDK> m_pUndoCommand;
};

// Hosts get pointer ids 480, 736, 992, ... in the order they are first seen;
// an id stays its host's for the life of the process.
class PointerIdConverter
{
public:
    static POINTER_ID getPointerIdFromGUID(CAtlString const& host);
    // The empty text when no host has the id.
    static CAtlString getGUIDFromPointerId(POINTER_ID const& pointer);

private:
    static std::mutex m_lock;
    static std::map<CAtlString, POINTER_ID> m_mPointerIdForGuid;
    static int m_iCount;
};
