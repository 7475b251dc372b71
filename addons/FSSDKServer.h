// The add-on API server as the main program starts it. The server itself
// (HTTP and WebSocket on the loopback interface) registers its start-up
// routine here, so that the program's start does not depend on how it is
// built.
#pragma once

#include <functional>

namespace FSSDK {

class Server
{
public:
    using Starter = std::function<void()>;

    // Makes the server singleton and starts it; later calls do nothing.
    static void Start();
    static bool IsStarted();

    // The routine that brings the server up; replaced by a later call.
    static void SetStarter(Starter starter);

    // Forgets that the server was started (tests only).
    static void ResetForTesting();

private:
    Server() = default;
    static Server* s_instance;
};

} // namespace FSSDK
