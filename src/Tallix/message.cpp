#include "message.h"

#include "serverdaemon.h"

#include <boost/thread/exceptions.hpp>

namespace Tallix {

Message::Message()
    : method_(Methods::GET), statusCode_(0), readyState_(ReadyStates::Uninitialized), resend_(false),
      Method(method_), Url(url_), Request(request_), StatusCode(statusCode_), ReasonPhrase(reasonPhrase_),
      DownloadPath(downloadPath_), Tag(tag_), Response(response_), ReadyState(readyState_),
      ReadyStateChanged(readyStateChanged_), Progress(progress_)
{
}

Message::~Message() = default;

void Message::Open(Methods::Enumeration method, const unsigned short* url)
{
    Lock guard(lock_);
    method_ = method;
    url_.reset(new Tallix::Url(url));
    request_.reset(new Body);
    response_.reset(new Body);
    resend_ = false;
    boost::shared_ptr<Message> self = shared_from_this();
    UnlockAndNotifyReadyStateChanged(nullptr, self, ReadyStates::Open, guard);
}

void Message::Reopen()
{
    Lock guard(lock_);
    if (!url_ || readyState_ == ReadyStates::Open)
        return;
    request_.reset(new Body);
    response_.reset(new Body);
    resend_ = false;
    boost::shared_ptr<Message> self = shared_from_this();
    UnlockAndNotifyReadyStateChanged(nullptr, self, ReadyStates::Open, guard);
}

void Message::Drop()
{
    Lock guard(lock_);
    if (readyState_ != ReadyStates::Open)
        return;
    resend_ = false;
    boost::shared_ptr<Message> self = shared_from_this();
    UnlockAndNotifyReadyStateChanged(nullptr, self, ReadyStates::Uninitialized, guard);
}

void Message::Resend()
{
    Lock guard(lock_);
    resend_ = true;
    response_.reset(new Body);
}

bool Message::Ready()
{
    Lock guard(lock_);
    return readyState_ == ReadyStates::Uninitialized || readyState_ == ReadyStates::Loaded;
}

bool Message::Failure()
{
    Lock guard(lock_);
    return readyState_ == ReadyStates::Uninitialized ||
           (readyState_ == ReadyStates::Loaded && !StatusCodes::Success(statusCode_));
}

bool Message::Success(const unsigned short* mediaType)
{
    Lock guard(lock_);
    if (readyState_ != ReadyStates::Loaded || !StatusCodes::Success(statusCode_))
        return false;
    if (!mediaType)
        return true;
    if (!response_)
        return false;
    // The constant itself, not an equal text, asks for a parsed document.
    if (mediaType == static_cast<const unsigned short*>(Content::Types::TextXml))
        return response_->IsXml();
    return response_->Headers[Header::ContentType] == mediaType && response_->Content;
}

int Message::BlockUntilCheck(ReadyStates::Enumeration state) const
{
    if (readyState_ == state)
        return 1;
    if (readyState_ == ReadyStates::Uninitialized)
        return -1;
    return 0;
}

ReadyStates::Enumeration Message::BlockUntil(ReadyStates::Enumeration state, double seconds)
{
    ServerDaemon::BlockUntil([this, state] { return BlockUntilCheck(state); }, seconds, lock_, condition_);
    Lock guard(lock_);
    return readyState_;
}

void Message::UnlockAndNotifyReadyStateChanged(DaemonMarshaller* marshaller, boost::shared_ptr<Message>& message,
                                               ReadyStates::Enumeration state, Lock& lock)
{
    Message& m = *message;
    const bool idle = m.pendingStates_.empty();
    m.pendingStates_.push_back(state);
    if (idle)
        m.readyState_ = state;
    if (!lock.owns_lock())
        throw boost::lock_error();
    for (;;) {
        lock.unlock();
        // Another thread is announcing; it announces this state in turn.
        if (!idle)
            return;
        m.condition_.notify_all();
        if (marshaller)
            marshaller->Marshal_Message(m.readyStateChanged_, message);
        else
            m.readyStateChanged_(message);
        lock.lock();
        m.pendingStates_.pop_front();
        if (m.pendingStates_.empty()) {
            lock.unlock();
            return;
        }
        m.readyState_ = m.pendingStates_.front();
    }
}

} // namespace Tallix
