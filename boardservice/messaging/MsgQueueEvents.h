// The events of the incoming queue: received data, a closed connection, and
// the start and end of watching a blocking request for its answer. Each is
// processed on the incoming-queue thread.
#pragma once

#include "ConnectedObjectIntf.h"
#include "MessageBuffer.h"
#include "MessageIntf.h"
#include "SmartPointer.h"

#include <vector>

class CConnectionManager;

// The blocking requests waiting for their answers; only the incoming-queue
// thread touches it.
typedef std::vector<CSmartPointer<MessageIntf>> MonitoredRequestList;

class CMsgQueueEventIntf
{
public:
    virtual ~CMsgQueueEventIntf() = default;
    virtual void Process() = 0;
};

// Hands a response to the requests waiting for it, any other message to its
// connected object.
class CIncomingDataEvent : public CMsgQueueEventIntf
{
public:
    CIncomingDataEvent(ConnectedObjectIntf* object, MessageBufferIntf* buffer, MonitoredRequestList* monitored)
        : m_object(object), m_buffer(buffer), m_monitored(monitored)
    {
    }
    void Process() override;

private:
    CSmartPointer<ConnectedObjectIntf> m_object;
    CSmartPointer<MessageBufferIntf> m_buffer;
    MonitoredRequestList* m_monitored;
};

class CConnectionClosedEvent : public CMsgQueueEventIntf
{
public:
    CConnectionClosedEvent(CConnectionManager* manager, ConnectedObjectIntf* object)
        : m_manager(manager), m_object(object)
    {
    }
    void Process() override;

private:
    CConnectionManager* m_manager;
    CSmartPointer<ConnectedObjectIntf> m_object;
};

class CMonitorBlockingMessageEvent : public CMsgQueueEventIntf
{
public:
    CMonitorBlockingMessageEvent(MessageIntf* request, MonitoredRequestList* monitored)
        : m_request(request), m_monitored(monitored)
    {
    }
    void Process() override;

private:
    CSmartPointer<MessageIntf> m_request;
    MonitoredRequestList* m_monitored;
};

// Removes the first entry that is this request; nothing when absent.
class CClearBlockingMessageEvent : public CMsgQueueEventIntf
{
public:
    CClearBlockingMessageEvent(MessageIntf* request, MonitoredRequestList* monitored)
        : m_request(request), m_monitored(monitored)
    {
    }
    void Process() override;

private:
    CSmartPointer<MessageIntf> m_request;
    MonitoredRequestList* m_monitored;
};
