// The add-on API's handler for the document's undo history (the
// /undomanager/ routes): records a host opens, closes and names itself, its
// own undoable actions, undo and redo, and its automatic record switch.
#pragma once

#include "APIHandler.h"

#include <map>
#include <mutex>
#include <set>
#include <string>
#include <utility>

class CFoliosetNotifier;
class IFoliosetDocument;

namespace v1_0_0 {

class UndoManager : public CAPIHandler
{
public:
    explicit UndoManager(const boost::shared_ptr<CAPIServer>& server);
    ~UndoManager() override;
    bool canRoute() override;
    Tallix::StringBuffer Path() override;

    // Body as for RenameRecord; finishes an open record of the host first.
    RouteStatus StartRecord(const json::jobject& params, RouteData& data);
    RouteStatus StopRecord(const json::jobject& params, RouteData& data);
    // Body: "enum" (a record type) or "string" (a name).
    static RouteStatus RenameRecord(const json::jobject& params, RouteData& data);
    // Body: "callbacks", the host's action number; refused when no record
    // of the host is open to take it.
    RouteStatus AddAction(const json::jobject& params, RouteData& data);
    // Refused when there is nothing to undo (redo).
    static RouteStatus Undo(const json::jobject& params, RouteData& data);
    static RouteStatus Redo(const json::jobject& params, RouteData& data);
    // Body: "autorecord", a boolean.
    static RouteStatus AutoUndoCommand(const json::jobject& params, RouteData& data);

    // A widget deleted in a document the add-action route ran in takes its
    // host's open record with it, and the history forgets it.
    void OnAnnotationDeleted(PAGE_ID page, ANNOTATION_ID id, unsigned long position, bool record,
                             const POINTER_ID& pointer);

    // The application closes the document: every handler gives the hosts
    // paused in it their automatic record back and stops listening to it.
    static void documentClosing(IFoliosetDocument* document);

private:
    // Puts the object-deleted listener on the document's notifier once.
    void watch(IFoliosetDocument* document);
    void forget(IFoliosetDocument* document);

    // Hosts whose automatic record a start switched off, by document id and
    // host: each host gets its switch back with its own stop, and no
    // document pointer is kept that a later document could reuse.
    std::set<std::pair<std::string, std::string>> m_paused;
    std::mutex m_pausedLock;
    // The documents carrying the listener, by document id, with the notifier
    // and listener id it was given: a document that takes over a closed
    // one's id has a notifier of its own and is watched anew.
    struct Watched {
        CFoliosetNotifier* notifier = nullptr;
        int listener = -1;
    };
    std::map<std::string, Watched> m_watched;
    // What the listeners reach the handler through; reset at its end.
    boost::shared_ptr<UndoManager*> m_self;
};

} // namespace v1_0_0
