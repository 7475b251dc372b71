// Widgets and add-ons reach the event routes with paths, bodies and host
// keys of their own making: the bytes are a path line and a body, sent as
// GET and POST requests, with and without the host's key, and as a closed
// WebSocket. Without a document only the routes of the server's thread run:
// the suspend answers, which are never kept outside a handshake, and the
// closing of channels. The widget id read from a path is always in it.
#include "FuzzSupport.h"

#include "APIServer.h"
#include "Events.h"
#include "RouteTestSupport.h"

#include <boost/shared_ptr.hpp>

#include <string>

namespace {

const char kHost[] = "annotation.fuzz1";

} // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***)
{
    FuzzSupport::EnsureApplication();
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    const FuzzSupport::LineAndRest input = FuzzSupport::SplitFirstLine(data, size);
    const std::string path = "/" + input.line;
    const std::string& body = input.rest;

    boost::shared_ptr<CAPIServer> server(new CAPIServer(0));
    boost::shared_ptr<v1_0_0::Events> events(new v1_0_0::Events(server));
    const std::string key = server->IssueHostKey(kHost);

    boost::shared_ptr<Tallix::Message> message = MakeRequest(Tallix::Methods::GET, path, body, std::string(), key);
    const std::string widget = [&] {
        std::string utf8;
        v1_0_0::Events::getWidgetGUIDFromUrl(message).toUTF8String(utf8);
        return utf8;
    }();
    FuzzSupport::Check(widget.empty() || (widget.rfind("annotation.", 0) == 0 && path.find(widget) != std::string::npos),
                       "a widget id that the path does not hold");

    CRect dirty(0, 0, 0, 0);
    for (const std::string& given : {key, std::string()}) {
        for (Tallix::Methods::Enumeration method : {Tallix::Methods::GET, Tallix::Methods::POST}) {
            boost::shared_ptr<Tallix::Message> request = MakeRequest(method, path, body, std::string(), given);
            events->doRouteForMessage(request, dirty);
        }
    }
    // A suspend answer outside a handshake is never kept.
    FuzzSupport::Check(events->suspendFlags().empty(), "an answer nobody asked for was kept");
    boost::shared_ptr<Tallix::WSData> closed = MakeEvent(Tallix::WSData::Closed, path + "?hostkey=" + key);
    events->doRouteForWebSocket(1, closed, dirty);
    return 0;
}
