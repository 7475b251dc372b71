#include "SocketEvent.h"

#include <fcntl.h>
#include <poll.h>

#include <cerrno>

CSocketEvent::CSocketEvent(int socket, unsigned char mask) : m_socket(socket)
{
    if (socket == -1)
        return;
    const int flags = fcntl(socket, F_GETFL);
    if (flags != -1)
        fcntl(socket, F_SETFL, flags | O_NONBLOCK);
    tagLINUX_EVENT_HANDLE* handle = new tagLINUX_EVENT_HANDLE;
    handle->descriptor = socket;
    SetNativeEvent(handle);
    EnableEvents(mask);
}

int CSocketEvent::InterestFromMask(unsigned char mask)
{
    int interest = 0;
    if (mask & CLOSE_EVENT)
        interest |= POLLERR | POLLHUP;
    if (mask & WRITE_EVENT)
        interest |= POLLOUT;
    if (mask & (READ_EVENT | ACCEPT_EVENT))
        interest |= POLLIN | POLLPRI;
    return interest;
}

unsigned char CSocketEvent::MaskFromPollBits(int bits)
{
    if (bits & POLLERR)
        return ERROR_EVENT;
    unsigned char mask = 0;
    if (bits & POLLHUP)
        mask |= CLOSE_EVENT;
    if (bits & POLLOUT)
        mask |= WRITE_EVENT;
    if (bits & (POLLIN | POLLPRI))
        mask |= READ_EVENT | ACCEPT_EVENT;
    return mask;
}

void CSocketEvent::EnableEvents(unsigned char mask)
{
    tagLINUX_EVENT_HANDLE* handle = GetNativeEvent();
    if (!handle)
        return;
    handle->interest = InterestFromMask(mask);
    handle->reported = 0;
    handle->pending = 0;
}

unsigned char CSocketEvent::GetEventMask()
{
    tagLINUX_EVENT_HANDLE* handle = GetNativeEvent();
    if (!handle)
        return 0;
    const int bits = handle->reported;
    handle->reported = 0;
    return MaskFromPollBits(bits);
}

void CSocketEvent::SetWriteInterest(bool on)
{
    tagLINUX_EVENT_HANDLE* handle = GetNativeEvent();
    if (!handle)
        return;
    if (on)
        handle->interest |= POLLOUT;
    else
        handle->interest &= ~POLLOUT;
}

void ResetLinuxSocketWriteEvent(int result, CSocketEvent* event)
{
    const int error = errno;
    if (event)
        event->SetWriteInterest(result == -1 && (error == EAGAIN || error == EWOULDBLOCK));
    errno = error;
}
