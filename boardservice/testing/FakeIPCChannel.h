// Stands in for the loopback transport of the window-message channel: it
// records each endpoint made while it lives and delivers messages to an
// endpoint from a thread of its own, as the real channel does.
#pragma once

#include "IPCChannel.h"

#include <mutex>
#include <vector>

class FakeIPCChannel
{
public:
    FakeIPCChannel();
    ~FakeIPCChannel();

    // The receiver registered for the handle most recently; null when none.
    IIPCEventInterface* endpoint(HWND handle) const;
    // Delivers on a new thread and waits for it: values empty means the
    // form without integers. False when no endpoint has the handle.
    bool deliver(HWND handle, unsigned int message, std::vector<int> values);

private:
    struct Endpoint
    {
        HWND handle;
        IIPCEventInterface* target;
    };
    mutable std::mutex m_lock;
    std::vector<Endpoint> m_endpoints;
};
