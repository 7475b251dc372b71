// The add-on API server as the rest of the program sees it: starts, stops
// and locates the one server of the process. Every request and WebSocket
// event is handled under `lastDocumentLock`, one at a time.
#pragma once

#include <boost/shared_ptr.hpp>
#include "FairMutex.h"

class CAPIServer;

namespace FSSDK {

// The one server; empty until Server::Start.
extern boost::shared_ptr<CAPIServer> m_pAPIServer;

class Server
{
public:
    // Makes a new server (stopping and releasing an earlier one) and starts
    // it; true when it listens.
    static bool Start();
    // Start in two halves: BeginStart makes the server and has it start
    // listening without waiting; FinishStart waits for that start and is
    // true when it listens (false with no server).
    static void BeginStart();
    static bool FinishStart();
    static void Stop();
    // The server's port; -1 without a server.
    static int GetPort();
    static bool IsStarted();
    // The one server, or null.
    static boost::shared_ptr<CAPIServer> Current();

    // The port a later Start tries first (tests; 25899 otherwise).
    static void SetFirstPortForTesting(int port);
    // Stops and releases the server.
    static void ResetForTesting();

    // Taken in the order asked for, so that no connection waits behind
    // many requests of another daemon thread.
    static FairMutex lastDocumentLock;

private:
    Server() = delete;
};

} // namespace FSSDK
