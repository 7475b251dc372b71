// The readiness event of one socket: the library's event mask over the poll
// bits of the socket's descriptor. Making one switches the descriptor to
// non-blocking mode.
#pragma once

#include "WaitEvent.h"

class CSocketEvent : public CSEventBase
{
public:
    static constexpr unsigned char CLOSE_EVENT = 1;
    static constexpr unsigned char READ_EVENT = 2;
    static constexpr unsigned char WRITE_EVENT = 4;
    static constexpr unsigned char ACCEPT_EVENT = 8;
    static constexpr unsigned char ERROR_EVENT = 16;

    // A descriptor of -1 gives an event without a native handle.
    CSocketEvent(int socket, unsigned char mask);

    // Replaces the interest of the socket's handle; clears what was seen.
    void EnableEvents(unsigned char mask);
    // The mask of the last report for this socket; clears it.
    unsigned char GetEventMask();

    // Raises or drops the wish to hear that the socket can take more.
    void SetWriteInterest(bool on);

    static int InterestFromMask(unsigned char mask);
    static unsigned char MaskFromPollBits(int bits);

private:
    [[maybe_unused]] int m_socket;
};

// Called after every send of a socket with an event, with the send's result
// and errno still as the send left it: a send that would block raises the
// write interest, any other result drops it. errno is kept.
void ResetLinuxSocketWriteEvent(int result, CSocketEvent* event);
