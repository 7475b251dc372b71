// Tallix::Message: one HTTP exchange, the request (method, URL, body) with
// its response (status, reason phrase, body) and how far it has gone, with
// the announcement of each ready state to listeners and waiters. Always
// held by a shared pointer.
#pragma once

#include "body.h"
#include "enumerations.h"
#include "marshaller.h"
#include "url.h"

#include <boost/any.hpp>
#include <boost/enable_shared_from_this.hpp>
#include <boost/shared_ptr.hpp>
#include <boost/thread/recursive_mutex.hpp>

#include <condition_variable>
#include <deque>

namespace Tallix {

class Client;
class Daemon;

class Message : public boost::enable_shared_from_this<Message>
{
public:
    typedef boost::unique_lock<boost::recursive_mutex> Lock;

    Message();
    Message(const Message&) = delete;
    Message& operator=(const Message&) = delete;
    ~Message();

    // Sets the method and the URL, gives fresh request and response bodies
    // and announces Open; allowed in any state.
    void Open(Methods::Enumeration method, const unsigned short* url);
    // With a URL and not Open: fresh bodies and Open announced.
    void Reopen();
    // Open only: back to Uninitialized, announced.
    void Drop();
    // The request goes out again once the current response is complete;
    // the response body is replaced at once. Announces nothing.
    void Resend();
    // No exchange in flight (Uninitialized or Loaded).
    bool Ready();
    // Uninitialized, or Loaded with a status outside 200-299.
    bool Failure();
    // Loaded with a status of 200-299 and, for a non-null type, a response
    // of that type: the TextXml constant itself asks for an XML document,
    // any other text for that exact "Content-Type" and some content.
    bool Success(const unsigned short* mediaType);
    // Waits until ReadyState is `state`, the exchange was dropped
    // (Uninitialized) or the time passes; returns ReadyState as it then is.
    ReadyStates::Enumeration BlockUntil(ReadyStates::Enumeration state, double seconds);
    int BlockUntilCheck(ReadyStates::Enumeration state) const;

    // Sets `state` and announces it through the marshaller (directly when
    // there is none). `lock` holds the message's lock and is released on
    // return. States set while another thread announces are announced by
    // that thread, in order, each once.
    // The message's lock, for callers of UnlockAndNotifyReadyStateChanged.
    boost::recursive_mutex& Mutex() { return lock_; }

    static void UnlockAndNotifyReadyStateChanged(DaemonMarshaller* marshaller, boost::shared_ptr<Message>& message,
                                                 ReadyStates::Enumeration state, Lock& lock);

private:
    friend class Client;
    friend class Daemon;

    Methods::Enumeration method_;
    boost::shared_ptr<Tallix::Url> url_;
    boost::shared_ptr<Body> request_;
    int statusCode_;
    StringBuffer reasonPhrase_;
    StringBuffer downloadPath_;
    boost::any tag_;
    boost::shared_ptr<Body> response_;
    ReadyStates::Enumeration readyState_;
    std::deque<ReadyStates::Enumeration> pendingStates_;
    DaemonMarshaller::MessageSignal readyStateChanged_;
    DaemonMarshaller::MessageBoolIntIntSignal progress_;
    boost::recursive_mutex lock_;
    std::condition_variable_any condition_;
    bool resend_;

public:
    Methods::Enumeration& Method;
    boost::shared_ptr<Tallix::Url>& Url;
    boost::shared_ptr<Body>& Request;
    int& StatusCode;
    StringBuffer& ReasonPhrase;
    StringBuffer& DownloadPath;
    boost::any& Tag;
    boost::shared_ptr<Body>& Response;
    ReadyStates::Enumeration& ReadyState;
    DaemonMarshaller::MessageSignal& ReadyStateChanged;
    // While content arrives: true, the bytes so far, the expected length
    // (-1 when unknown).
    DaemonMarshaller::MessageBoolIntIntSignal& Progress;
};

} // namespace Tallix
