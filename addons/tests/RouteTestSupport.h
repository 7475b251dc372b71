// Requests made in memory for route handlers, and a handler whose routes
// the test registers.
#pragma once

#include "APIHandler.h"
#include "APIServer.h"

#include "content.h"
#include "message.h"
#include "websocketsupport.h"

#include <map>
#include <string>

// The using declaration makes internalRoute public, so that a test can register its own callbacks.
class CTestRoutes : public CAPIHandler
{
public:
    explicit CTestRoutes(const boost::shared_ptr<CAPIServer>& server = boost::shared_ptr<CAPIServer>())
        : CAPIHandler(server)
    {
    }
    using CAPIHandler::internalRoute;
    // Stays true after the document is closed, so a request turned down then is not turned down
    // here.
    bool canRoute() override { return true; }
};

// Add-ons known by id with their access levels.
class FakeAddonRegistry : public IAddonRegistry
{
public:
    // Writes level only for a known id. Level 0 with a true result is thus distinct from an
    // unknown id.
    bool getAccessLevel(const std::string& id, unsigned long& level) override
    {
        const auto found = levels.find(id);
        if (found == levels.end())
            return false;
        level = found->second;
        return true;
    }
    COrvelDirectoryPath getHostFolder(const std::string&, bool) override { return COrvelDirectoryPath(); }
    std::map<std::string, unsigned long> levels;
};

// The target must start with a slash, which is cut off because the base address already ends in
// one; substr throws on an empty string.
inline boost::shared_ptr<Tallix::Message> MakeRequest(Tallix::Methods::Enumeration method, const std::string& target,
                                                      const std::string& body = std::string(),
                                                      const std::string& referer = std::string(),
                                                      const std::string& key = std::string())
{
    boost::shared_ptr<Tallix::Message> message(new Tallix::Message());
    const Tallix::StringBuffer url(("http://127.0.0.1:8/" + target.substr(1)).c_str());
    message->Open(method, static_cast<const unsigned short*>(url));
    // Empty arguments add no header at all, so a test can tell a missing referer or key from a
    // wrong one.
    if (!referer.empty())
        message->Request->Headers[Tallix::U16(u"Referer")] = Tallix::StringBuffer(referer.c_str());
    if (!key.empty())
        message->Request->Headers[Tallix::U16(u"X-Host-Key")] = Tallix::StringBuffer(key.c_str());
    if (!body.empty())
        message->Request->Content.reset(new Tallix::Content(reinterpret_cast<const unsigned char*>(body.data()),
                                                            static_cast<int>(body.size())));
    return message;
}

// Content can hold bytes or text: bytes win if their length is above zero, otherwise the text is
// converted to UTF-8. A missing response and an empty body both give an empty string.
inline std::string ReplyBody(const boost::shared_ptr<Tallix::Message>& message)
{
    if (!message->Response || !message->Response->Content)
        return std::string();
    const Tallix::Content& content = *message->Response->Content;
    if (content.Length > 0)
        return std::string(static_cast<const char*>(content.Bytes), static_cast<size_t>(content.Length));
    std::string text;
    content.Text.toUTF8String(text);
    return text;
}

// Takes the target as it is, path and query without a server address, unlike MakeRequest.
inline boost::shared_ptr<Tallix::WSData> MakeEvent(int kind, const std::string& target, const std::string& text = "")
{
    boost::shared_ptr<Tallix::WSData> event(new Tallix::WSData());
    event->Kind = kind;
    event->Url = Tallix::StringBuffer(target.c_str());
    event->Data = Tallix::StringBuffer(text.c_str());
    return event;
}
