// How the window-message channel hands received messages to a program.
#pragma once

struct HWND__;
typedef HWND__* HWND;

// Called on the channel's incoming-message thread, never the GUI thread; a
// receiver that touches widgets hands the work over.
class IIPCEventInterface
{
public:
    virtual ~IIPCEventInterface() {}
    // A message without values.
    virtual void OnIPCMessageReceived(unsigned int message) { (void)message; }
    // A message with count 32-bit values, which live until the call returns.
    virtual void OnIPCMessageReceived(unsigned int message, int* data, int count)
    {
        (void)message;
        (void)data;
        (void)count;
    }
};
