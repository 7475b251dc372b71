// The base of every route handler of the add-on API. A handler answers for
// the API paths that its pattern (`Path`) matches; the dispatcher hands it
// requests and WebSocket events of those paths. Route tables and their
// matching come with the handlers that register routes; until a handler has
// any, no request or event reaches a route.
#pragma once

#include "AtlGeometry.h"
#include "stringbuffer.h"

#include <boost/shared_ptr.hpp>

class CAPIServer;

namespace Tallix {
class Message;
class WSData;
}

class CAPIHandler
{
public:
    explicit CAPIHandler(const boost::shared_ptr<CAPIServer>& server);
    CAPIHandler(const CAPIHandler&) = delete;
    CAPIHandler& operator=(const CAPIHandler&) = delete;
    virtual ~CAPIHandler();

    // Whether the handler takes requests; a handler that cannot is answered
    // 405 for every method but OPTIONS.
    virtual bool canRoute();
    // The regular expression of the paths (after the version) it serves.
    virtual Tallix::StringBuffer Path();
    // The CORS answer to an OPTIONS request.
    virtual bool OnOptions(boost::shared_ptr<Tallix::Message>& message);

    // True when a route of the request's method took it; the area the route
    // changed is united into `dirty`.
    virtual bool doRouteForMessage(boost::shared_ptr<Tallix::Message>& message, CRect& dirty);
    // The same for a WebSocket event of the connection `channel`.
    virtual bool doRouteForWebSocket(int channel, boost::shared_ptr<Tallix::WSData>& event, CRect& dirty);

    // Sets the CORS headers of an OPTIONS answer on the response; the
    // dispatcher uses them for every handler that can route.
    static void SetOptionsHeaders(boost::shared_ptr<Tallix::Message>& message, const Tallix::StringBuffer& origin);

protected:
    boost::shared_ptr<CAPIServer> m_pServer;
};

// A handler whose routes are registered by its own class; until then it
// only claims its path pattern, so its paths reach it and nothing else.
class CPatternHandler : public CAPIHandler
{
public:
    CPatternHandler(const boost::shared_ptr<CAPIServer>& server, const char* pattern);
    bool canRoute() override;
    Tallix::StringBuffer Path() override;

private:
    Tallix::StringBuffer m_sPattern;
};
