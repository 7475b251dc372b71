// The window-message channel between the programs of the suite: pseudo
// window handles by class name, registered message numbers, and the
// endpoint through which a program receives the messages posted to its
// pseudo window. The loopback transport plugs in through
// CIPCServer::SetEndpointStarter; until one is set, an endpoint is made but
// reaches nobody.
#pragma once

#include <functional>

struct HWND__;
typedef HWND__* HWND;

// How the channel hands received messages to a program. Called on a thread
// of the channel, never the GUI thread.
class IIPCEventInterface
{
public:
    virtual ~IIPCEventInterface() {}
    // A message without integers.
    virtual void OnIPCMessageReceived(unsigned int message) { (void)message; }
    // A message with count 32-bit integers.
    virtual void OnIPCMessageReceived(unsigned int message, int* data, int count)
    {
        (void)message;
        (void)data;
        (void)count;
    }
};

// The pseudo window of a class name: its 1-based row in the channel's
// table; a name the table does not hold (or none) gives row 1.
HWND FindWindow(const wchar_t* className);

// 0xC000 + (sum of position (from 1) times character code) modulo 0x3FFF;
// 0 for no name.
unsigned int RegisterIPCMessage(const wchar_t* name);

// Makes this process reachable as a pseudo window until it is destroyed.
class CIPCServer
{
public:
    // Opens the endpoint; returns what closes it again (may be empty).
    typedef std::function<std::function<void()>(HWND handle, IIPCEventInterface* target)> EndpointStarter;

    CIPCServer(HWND handle, IIPCEventInterface* target);
    ~CIPCServer();
    CIPCServer(const CIPCServer&) = delete;
    CIPCServer& operator=(const CIPCServer&) = delete;

    HWND handle() const { return m_handle; }
    IIPCEventInterface* target() const { return m_target; }

    // The transport that opens the endpoint for each new server; an empty
    // starter leaves new endpoints unopened.
    static void SetEndpointStarter(EndpointStarter starter);

private:
    HWND m_handle;
    IIPCEventInterface* m_target;
    std::function<void()> m_close;
};

// Posts messages to the program that serves a pseudo window. The loopback
// transport plugs in through SetPoster; until one is set, a post reaches
// nobody and answers false.
class CIPCClient
{
public:
    typedef std::function<bool(HWND handle, unsigned int message, const int* data, int count)> Poster;

    // data may be null when count is 0.
    static bool PostMessage(HWND handle, unsigned int message, int* data, int count);
    static void SetPoster(Poster poster);
};
