// The add-on API's handler for the document's undo history (the
// /undomanager/ routes): records a host opens, closes and names itself, its
// own undoable actions, undo and redo, and its automatic record switch.
#pragma once

#include "APIHandler.h"

#include <mutex>
#include <set>
#include <string>
#include <utility>

namespace v1_0_0 {

class UndoManager : public CAPIHandler
{
public:
    explicit UndoManager(const boost::shared_ptr<CAPIServer>& server);
    bool canRoute() override;
    Tallix::StringBuffer Path() override;

    // Body as for RenameRecord; finishes an open record of the host first.
    RouteStatus StartRecord(const json::jobject& params, RouteData& data);
    RouteStatus StopRecord(const json::jobject& params, RouteData& data);
    // Body: "enum" (a record type) or "string" (a name).
    static RouteStatus RenameRecord(const json::jobject& params, RouteData& data);
    // Body: "callbacks", the host's action number; refused when no record
    // of the host is open to take it.
    static RouteStatus AddAction(const json::jobject& params, RouteData& data);
    // Refused when there is nothing to undo (redo).
    static RouteStatus Undo(const json::jobject& params, RouteData& data);
    static RouteStatus Redo(const json::jobject& params, RouteData& data);
    // Body: "autorecord", a boolean.
    static RouteStatus AutoUndoCommand(const json::jobject& params, RouteData& data);

private:
    // Hosts whose automatic record a start switched off, by document id and
    // host: each host gets its switch back with its own stop, and no
    // document pointer is kept that a later document could reuse.
    std::set<std::pair<std::string, std::string>> m_paused;
    std::mutex m_pausedLock;
};

} // namespace v1_0_0
