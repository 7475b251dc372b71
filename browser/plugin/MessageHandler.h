// Handlers that turn the payload of a received frame into a call on an
// owner object: decode the message, free the payload, call the member. A
// payload that does not decode as its message is dropped, and the member
// is not called with half a message.
#pragma once

#include "Message.h"

#include <functional>
#include <memory>

namespace Message {

class MessageHandler
{
public:
    // Takes the payload over.
    virtual void handleMessage(QByteArray* payload) = 0;
    virtual ~MessageHandler() = default;
};

class SyncMessageHandler
{
public:
    // Takes the payload over; true when reply was filled in.
    virtual bool handleMessage(QByteArray* payload, SyncReply& reply) = 0;
    virtual ~SyncMessageHandler() = default;
};

// Decodes a T from the payload and frees it; false when the payload is no T.
template <class T>
bool decodePayload(QByteArray* payload, T& message)
{
    const std::unique_ptr<QByteArray> owned(payload);
    const QByteArray bytes = owned ? *owned : QByteArray();
    QDataStream stream(bytes);
    setUpStream(stream);
    message.decode(stream);
    return stream.status() == QDataStream::Ok;
}

template <class T, class C>
class GenericMessageHandler : public MessageHandler
{
public:
    typedef std::function<void(C*, const T&)> Call;

    GenericMessageHandler(C* owner, Call call) : m_owner(owner), m_call(std::move(call)) {}

    void handleMessage(QByteArray* payload) override
    {
        T message;
        if (decodePayload(payload, message))
            m_call(m_owner, message);
    }

private:
    C* m_owner;
    Call m_call;
};

// R is the response: on true its encoding, id first, becomes the reply.
template <class T, class C, class R>
class GenericSyncMessageHandler : public SyncMessageHandler
{
public:
    typedef std::function<bool(C*, const T&, R&)> Call;

    GenericSyncMessageHandler(C* owner, Call call) : m_owner(owner), m_call(std::move(call)) {}

    bool handleMessage(QByteArray* payload, SyncReply& reply) override
    {
        T message;
        if (!decodePayload(payload, message))
            return false;
        R response;
        if (!m_call(m_owner, message, response))
            return false;
        reply.replyId = R::id;
        reply.data = new QByteArray(encoded(response));
        return true;
    }

private:
    C* m_owner;
    Call m_call;
};

// The prototype only selects the message type.
template <class T, class C, class Result>
MessageHandler* makeHandler(const T&, C* owner, Result (C::*member)(const T&))
{
    return new GenericMessageHandler<T, C>(owner, [member](C* o, const T& m) { (o->*member)(m); });
}

template <class T, class C, class R>
SyncMessageHandler* makeSyncHandler(const T&, C* owner, bool (C::*member)(const T&, R&))
{
    return new GenericSyncMessageHandler<T, C, R>(owner,
                                                  [member](C* o, const T& m, R& r) { return (o->*member)(m, r); });
}

} // namespace Message
