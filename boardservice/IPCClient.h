// The senders of the window-message channel: they find the endpoint's port
// in the user's settings, connect on the loopback address, check that the
// endpoint of that handshake and of this user answered, and post (write and
// go) or send (wait for the acknowledgement) one message per connection.
#pragma once

#include "IPCEventInterface.h"

#include "ConnectedObjectBase.h"
#include "SmartPointer.h"

#include <cstdint>
#include <functional>

// The sending side of one connection: registers as its first message.
class CIPC_Client : public CConnectedObjectBase
{
public:
    static constexpr int32_t REGISTRATION_ID = 1;

    void OnMessageReceived(MessageBufferIntf*) override {}
    void OnConnected() override;
};

class CIPCClient
{
public:
    // Replaces the loopback transport of posts by handle (tests).
    typedef std::function<bool(HWND handle, unsigned int message, const int* data, int count)> Poster;

    static constexpr unsigned long DEFAULT_SEND_TIMEOUT_IN_MILLIS = 5000;

    CIPCClient() = delete;

    // True when the message was written to a connection to the endpoint;
    // false means that the target program is not running. values may be
    // null when count is 0.
    static bool PostMessage(HWND target, unsigned int message, int* values, int count);
    static bool PostMessage(const unsigned char* handshake, unsigned int message, int* values, int count);
    // True when the endpoint acknowledged the message in time, that is once
    // its receiver has returned.
    static bool SendMessage(HWND target, unsigned int message, int* values, int count);
    static bool SendMessage(const unsigned char* handshake, unsigned int message, int* values, int count,
                            unsigned long timeoutMs);
    // flags is not looked at.
    static bool SendMessageTimeout(HWND target, unsigned int message, unsigned long timeoutMs, int* values, int count,
                                   unsigned int flags);
    // A connection to the endpoint; false (and the record set to 0) when
    // none can be made to this user's endpoint of that handshake.
    static bool CreateIPCClient(const unsigned char* handshake, CSmartPointer<ConnectedObjectIntf>* out);

    // The recorded port, 0 when none (or for null).
    static unsigned short GetServerPortToPreference(const unsigned char* handshake);
    // Nothing for null; port 0 stays recorded as 0.
    static void WriteServerPortToPreference(const unsigned char* handshake, unsigned short port);

    // An empty poster brings the loopback transport back.
    static void SetPoster(Poster poster);
};
