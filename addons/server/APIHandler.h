// The base of every route handler of the add-on API. A handler answers for
// the API paths that its pattern (`Path`) matches and registers its routes
// in its constructor: a method, a pattern with "[name]" placeholders, the
// route function and its flags. Requests and WebSocket events reach the
// first route of their method whose pattern matches the whole path, once
// the calling host is known and allowed to use the route.
#pragma once

#include "AtlGeometry.h"
#include "AtlString.h"
#include "RouteData.h"
#include "enumerations.h"
#include "json.h"
#include "orvelfileutils.h"
#include "stringbuffer.h"

#include <boost/function.hpp>
#include <boost/regex.hpp>
#include <boost/shared_ptr.hpp>

#include <map>
#include <string>
#include <vector>

class CAPIServer;
class IAnnotation4Base;

// The host of a request without a host key; it owns no folder of its own.
inline constexpr char kUnnamedHostId[] = "annotation.0";

namespace Tallix {
class Message;
class WSData;
}

class CAPIHandler
{
public:
    typedef boost::function<RouteStatus(const json::jobject&, RouteData&)> RouteFunction;

    struct RouteInfo {
        std::string regex;
        // The regex compiled once, when the route is registered.
        boost::regex compiled;
        std::vector<std::string> names;
        RouteFunction function;
        unsigned long flags;
    };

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

    // True when a route matched and was refused, run or handed to the GUI
    // thread; false when none matched or a GUI-thread route found no
    // document. `method` is a request method or a WebSocket event kind.
    bool doRoute(Tallix::StringBuffer& path, int method, json::jobject& parameters, std::string& body,
                 boost::shared_ptr<Tallix::Message>& message, CRect& dirty);

    // Whether the calling host may use a route of these flags.
    bool canAccessAPI(const boost::shared_ptr<Tallix::Message>& message, const json::jobject& parameters,
                      unsigned long flags);
    // Runs one route (all ids of a batch) and writes the reply.
    void execRoute(RouteInfo route, json::jobject& parameters, bool batch, std::string& body,
                   boost::shared_ptr<Tallix::Message>& message, CRect& dirty);

    // The folder of a host ("_fs" below it for its data); empty when it has
    // none.
    COrvelDirectoryPath GetHostPath(std::string hostId, bool withDataSubfolder, bool installFolder);
    // The calling widget's id ("guid" query parameter or request path) and
    // its object on the current page.
    CAtlString getAnnotationGuid(boost::shared_ptr<Tallix::Message>& message);
    IAnnotation4Base* getAnnotation(boost::shared_ptr<Tallix::Message>& message);

    // Compiles "[name]" placeholders into lazy groups of characters other
    // than "/", collecting the names in order.
    static void setupURIPattern(Tallix::StringBuffer pattern, std::string& regex, std::vector<std::string>& names);

    // Sets the CORS headers of an OPTIONS answer on the response; the
    // dispatcher uses them for every handler that can route.
    static void SetOptionsHeaders(boost::shared_ptr<Tallix::Message>& message, const Tallix::StringBuffer& origin);

protected:
    void internalRoute(Tallix::Methods::Enumeration method, Tallix::StringBuffer pattern, RouteFunction function,
                       unsigned long flags);
    // The same for a WebSocket event kind (opened, closed, text).
    void internalRoute(int method, Tallix::StringBuffer pattern, RouteFunction function, unsigned long flags);

    boost::shared_ptr<CAPIServer> m_pServer;

private:
    // Names the host from the referring page, backed by the key the server
    // issued to it; false when the request names a host it cannot prove.
    bool identifyHost(json::jobject& parameters, const std::string& key);
    void runRoute(const RouteInfo& route, json::jobject& parameters, const json::jobject& input,
                  const boost::shared_ptr<CAutoUndoCommandForSDK>& undo, boost::shared_ptr<Tallix::Message>& message,
                  CRect& dirty, RouteStatus& status, json::jobject& result);

    std::map<int, std::vector<RouteInfo>> m_mRoutes;
};

// The effective method of a request: a POST may name PUT or DEL in its
// "__method" query parameter.
Tallix::Methods::Enumeration GetRouteMethod(boost::shared_ptr<Tallix::Message>& message);

// The request body's bytes up to the first zero byte (its text when it has
// no bytes); empty without a body.
std::string GetRequestBody(const boost::shared_ptr<Tallix::Message>& message);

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
