// Tallix::Subscription: one subscriber's wish for XML notifications on one
// tag, and the collection of them that a server keeps. Notifications are
// pushed (posted to a callback URL over a connection) or polled (gathered
// in a pending document that the subscriber fetches, for a limited time).
// The callback URL is the subscriber's choice: a front end that lets
// outside peers subscribe must restrict where it may point.
#pragma once

#include "stringbuffer.h"
#include "xmllists.h"

#include <boost/shared_ptr.hpp>
#include <boost/weak_ptr.hpp>

#include <cstdint>
#include <vector>

namespace Tallix {

class Client;
class Message;
class XmlDocument;

class Subscription
{
public:
    // A polled subscription lives this many seconds after it was made.
    static constexpr int PolledLifetime = 480;

    Subscription();
    // Polled.
    Subscription(const unsigned short* subscriber, const unsigned short* tag, const unsigned short* extra);
    // Pushed through `client`, which is not kept alive by the subscription.
    Subscription(const unsigned short* subscriber, const unsigned short* tag, const unsigned short* extra,
                 const unsigned short* callbackUrl, const boost::shared_ptr<Client>& client);
    // The pending document is shared, not duplicated.
    Subscription(const Subscription& other);
    Subscription& operator=(const Subscription& other);
    ~Subscription();

    // Delivers or queues a notification; false when the subscription is to
    // be dropped (expired, its connection gone or refusing).
    bool Notify(const xercesc::DOMElement* element);
    // Queues the first element of a non-empty list; an empty list flushes
    // what a pushed subscription has pending.
    bool Notify(const XmlElementList& elements);
    // Answers a poll: the pending notifications, then nothing pending.
    void RespondWithXml(const boost::shared_ptr<Message>& message);

    class Collection
    {
    public:
        Collection();
        Collection(const Collection& other);
        Collection& operator=(const Collection& other) = default;

        // Replaces any subscription of the same subscriber and tag; the new
        // one goes to the end.
        void Add(const Subscription& subscription);
        void Remove(const unsigned short* subscriber);
        void Remove(const unsigned short* subscriber, const unsigned short* tag);
        // Removes every subscription.
        void Clear();
        int Count() const { return static_cast<int>(items_.size()); }
        const Subscription& operator[](int index) const { return items_[static_cast<size_t>(index)]; }

        // Notifies each in order and drops the ones that return false.
        void Notify(const xercesc::DOMElement* element);
        void Notify(const XmlElementList& elements);
        // The first subscription of that subscriber and tag answers; 400
        // when there is none.
        void RespondWithXml(const unsigned short* subscriber, const unsigned short* tag,
                            const boost::shared_ptr<Message>& message);

    private:
        std::vector<Subscription> items_;
    };

private:
    bool Expired() const;
    boost::shared_ptr<XmlDocument> NewDocument() const;
    // Appends a copy of the element to the pending document's root.
    void Queue(const xercesc::DOMElement* element);
    bool Post(const boost::shared_ptr<Client>& client, const boost::shared_ptr<XmlDocument>& document) const;

    StringBuffer callbackUrl_;
    StringBuffer subscriber_;
    StringBuffer tag_;
    StringBuffer extra_;
    boost::shared_ptr<XmlDocument> pending_;
    boost::weak_ptr<Client> client_;
    bool polled_;
    std::int32_t created_;

public:
    StringBuffer& Subscriber;
    StringBuffer& Tag;
};

} // namespace Tallix
