// Tallix::Message: one HTTP exchange, the request (method, URL, body) with
// its response (status, reason phrase, body) and how far it has gone.
// Always held by a shared pointer.
#pragma once

#include "body.h"
#include "enumerations.h"
#include "url.h"

#include <boost/any.hpp>
#include <boost/enable_shared_from_this.hpp>
#include <boost/shared_ptr.hpp>
#include <boost/thread/recursive_mutex.hpp>

namespace Tallix {

class Message : public boost::enable_shared_from_this<Message>
{
public:
    Message();
    Message(const Message&) = delete;
    Message& operator=(const Message&) = delete;
    ~Message();

private:
    Methods::Enumeration method_;
    boost::shared_ptr<Tallix::Url> url_;
    boost::shared_ptr<Body> request_;
    int statusCode_;
    StringBuffer reasonPhrase_;
    StringBuffer downloadPath_;
    boost::any tag_;
    boost::shared_ptr<Body> response_;
    ReadyStates::Enumeration readyState_;
    boost::recursive_mutex lock_;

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
};

} // namespace Tallix
