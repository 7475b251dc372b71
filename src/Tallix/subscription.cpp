#include "subscription.h"

#include "client.h"
#include "content.h"
#include "message.h"
#include "namespaces.h"
#include "secondsclock.h"
#include "xmlschema.h"

namespace Tallix {

Subscription::Subscription()
    : polled_(false), created_(0), Subscriber(subscriber_), Tag(tag_)
{
}

Subscription::Subscription(const unsigned short* subscriber, const unsigned short* tag, const unsigned short* extra)
    : subscriber_(subscriber), tag_(tag), extra_(extra), polled_(true),
      created_(static_cast<std::int32_t>(SecondsClock::Now())), Subscriber(subscriber_), Tag(tag_)
{
}

Subscription::Subscription(const unsigned short* subscriber, const unsigned short* tag, const unsigned short* extra,
                           const unsigned short* callbackUrl, const boost::shared_ptr<Client>& client)
    : callbackUrl_(callbackUrl), subscriber_(subscriber), tag_(tag), extra_(extra), client_(client), polled_(false),
      created_(0), Subscriber(subscriber_), Tag(tag_)
{
}

Subscription::Subscription(const Subscription& other)
    : callbackUrl_(other.callbackUrl_), subscriber_(other.subscriber_), tag_(other.tag_), extra_(other.extra_),
      pending_(other.pending_), client_(other.client_), polled_(other.polled_), created_(other.created_),
      Subscriber(subscriber_), Tag(tag_)
{
}

Subscription& Subscription::operator=(const Subscription& other)
{
    callbackUrl_ = other.callbackUrl_;
    subscriber_ = other.subscriber_;
    tag_ = other.tag_;
    extra_ = other.extra_;
    pending_ = other.pending_;
    client_ = other.client_;
    polled_ = other.polled_;
    created_ = other.created_;
    return *this;
}

Subscription::~Subscription() = default;

bool Subscription::Expired() const
{
    return polled_ && SecondsClock::Now() - created_ > PolledLifetime;
}

boost::shared_ptr<XmlDocument> Subscription::NewDocument() const
{
    XmlDocumentPtr document = XmlSchema::NewDoc(static_cast<const unsigned short*>(nullptr));
    if (document)
        XmlSchema::CreateElement(document, tag_, Namespaces::Defaults, true);
    return document;
}

void Subscription::Queue(const xercesc::DOMElement* element)
{
    if (!pending_)
        pending_ = NewDocument();
    xercesc::DOMElement* root = XmlSchema::DocumentElement(pending_);
    if (root && element)
        XmlSchema::Import(root, element);
}

bool Subscription::Post(const boost::shared_ptr<Client>& client, const boost::shared_ptr<XmlDocument>& document) const
{
    boost::shared_ptr<Message> message(new Message);
    message->Open(Methods::POST, callbackUrl_);
    message->Request->Content.reset(new Content(document));
    boost::shared_ptr<Client> sender = client;
    return sender->Send(message);
}

bool Subscription::Notify(const xercesc::DOMElement* element)
{
    if (polled_) {
        if (Expired())
            return false;
        Queue(element);
        return true;
    }
    const boost::shared_ptr<Client> client = client_.lock();
    if (!client)
        return false;
    const XmlDocumentPtr document = NewDocument();
    xercesc::DOMElement* root = XmlSchema::DocumentElement(document);
    if (root && element)
        XmlSchema::Import(root, element);
    return Post(client, document);
}

bool Subscription::Notify(const XmlElementList& elements)
{
    if (Expired())
        return false;
    if (elements.Count > 0) {
        // Only the first element of a batch is queued.
        Queue(elements[0]);
        return true;
    }
    if (polled_ || !pending_)
        return true;
    const XmlDocumentPtr document = pending_;
    pending_.reset();
    const boost::shared_ptr<Client> client = client_.lock();
    if (!client)
        return false;
    return Post(client, document);
}

void Subscription::RespondWithXml(const boost::shared_ptr<Message>& message)
{
    if (!polled_) {
        XmlSchema::RespondWithXml(message, NewDocument());
        return;
    }
    if (!pending_)
        pending_ = NewDocument();
    XmlSchema::RespondWithXml(message, pending_);
    pending_.reset();
}

Subscription::Collection::Collection() = default;

Subscription::Collection::Collection(const Collection& other)
{
    for (const Subscription& subscription : other.items_)
        Add(subscription);
}

void Subscription::Collection::Add(const Subscription& subscription)
{
    // A copy first: the argument may be one of the entries removed.
    const Subscription added(subscription);
    Remove(added.subscriber_, added.tag_);
    items_.push_back(added);
}

void Subscription::Collection::Remove(const unsigned short* subscriber)
{
    const StringBuffer who(subscriber);
    for (size_t i = items_.size(); i-- > 0;) {
        if (items_[i].subscriber_ == who)
            items_.erase(items_.begin() + static_cast<std::ptrdiff_t>(i));
    }
}

void Subscription::Collection::Remove(const unsigned short* subscriber, const unsigned short* tag)
{
    const StringBuffer who(subscriber);
    const StringBuffer what(tag);
    for (size_t i = items_.size(); i-- > 0;) {
        if (items_[i].subscriber_ == who && items_[i].tag_ == what)
            items_.erase(items_.begin() + static_cast<std::ptrdiff_t>(i));
    }
}

void Subscription::Collection::Clear()
{
    items_.clear();
}

void Subscription::Collection::Notify(const xercesc::DOMElement* element)
{
    for (size_t i = 0; i < items_.size();) {
        if (items_[i].Notify(element))
            ++i;
        else
            items_.erase(items_.begin() + static_cast<std::ptrdiff_t>(i));
    }
}

void Subscription::Collection::Notify(const XmlElementList& elements)
{
    for (size_t i = 0; i < items_.size();) {
        if (items_[i].Notify(elements))
            ++i;
        else
            items_.erase(items_.begin() + static_cast<std::ptrdiff_t>(i));
    }
}

void Subscription::Collection::RespondWithXml(const unsigned short* subscriber, const unsigned short* tag,
                                             const boost::shared_ptr<Message>& message)
{
    const StringBuffer who(subscriber);
    const StringBuffer what(tag);
    for (Subscription& subscription : items_) {
        if (subscription.subscriber_ == who && subscription.tag_ == what) {
            subscription.RespondWithXml(message);
            return;
        }
    }
    if (!message)
        return;
    message->StatusCode = StatusCodes::BadRequest;
    message->ReasonPhrase = StringBuffer("No notification subscription with a matching tag found.");
}

} // namespace Tallix
