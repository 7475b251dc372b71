// The content add-on sends path text and JSON bodies of its own making to
// the locale, usage-tracking and HTTP-proxy routes and to the My Content
// handler's readers of search terms, areas, titles and keywords. The bytes
// are a path line (the proxy's download id, or a URL) and a JSON body.
// Nothing here reaches the network or the gallery: only the URL's extension
// is read, and the download routes find an empty registry.
#include "FuzzSupport.h"

#include "GalixUtils.h"
#include "HttpProxy.h"
#include "OfflineContent.h"

#include <boost/shared_ptr.hpp>

#include <cctype>
#include <cstring>
#include <string>

extern "C" int LLVMFuzzerInitialize(int*, char***)
{
    FuzzSupport::EnsureApplication();
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    const std::string text(reinterpret_cast<const char*>(data), size);
    const std::string input = text.substr(0, text.find('\0'));
    const size_t line = input.find('\n');
    const std::string head = input.substr(0, line);
    const std::string body = line == std::string::npos ? std::string() : input.substr(line + 1);

    boost::shared_ptr<Tallix::Message> none;
    RouteData route(none, json::jobject(), boost::shared_ptr<CAutoUndoCommandForSDK>(), kRouteJson);
    route.body = json::parse(body);
    json::jobject parameters;
    parameters["id"] = json::jobject(head);
    parameters["eventType"] = json::jobject(head);
    parameters["accessMethod"] = json::jobject(body.substr(0, 16));

    using namespace v1_0_0::Galix;
    Utils::DoSetLocale(parameters, route);
    GalixUsageTracking::PostUsageTracking(parameters, route);
    GalixUsageTracking::CountParameters(route.body);
    HttpProxy::SyncMakeRequest(parameters, route);
    FuzzSupport::Check(HttpProxy::AsyncCancelRequest(parameters, route).code == 500, "a download nobody started");
    FuzzSupport::Check(HttpProxy::AsyncGetRequestStatus(parameters, route).code == 500, "a status of no download");
    FuzzSupport::Check(HttpProxy::Cleanup(parameters, route).code == 200, "a clean-up of no download failed");

    const CAtlString extension = HttpProxy::GetExtension(head);
    for (int i = 1; i < extension.GetLength(); ++i)
        FuzzSupport::Check(extension[i] < 128 && std::isalnum(static_cast<int>(extension[i])),
                           "an extension of other characters");
    FuzzSupport::Check(extension.IsEmpty() || extension[0] == L'.', "an extension without its dot");
    CAtlArray<CAtlString> lines;
    HttpProxy::ConvertJSONToHeaders(route.body["headers"], lines);
    json::jobject encoded = json::parse("[]");
    HttpProxy::ConvertHeadersToJSON(encoded, lines);
    FuzzSupport::Check(encoded.length() == static_cast<int>(lines.GetCount()), "a header lost in encoding");

    CAtlArray<libGalix::ContentArea> areas;
    OfflineContent::ParseContentAreas(route.body, areas);
    OfflineContent::ParseLocalizedStrings(route.body["titles"]);
    std::string terms = route.body["searchTerms"].stringValue();
    std::vector<libGalix::ContentItem> results;
    while (!terms.empty()) {
        const size_t before = terms.size();
        libGalix::ContentItem item;
        item.title = OfflineContent::GetNextSearchTerm(terms);
        item.uri = item.title.substr(0, 1);
        FuzzSupport::Check(terms.size() < before, "a term that took nothing");
        FuzzSupport::Check(item.title.find(' ') == std::string::npos, "a term with a space");
        results.push_back(item);
    }
    OfflineContent::CleanUpSearchResults(results);
    for (size_t i = 1; i < results.size(); ++i)
        FuzzSupport::Check(results[i - 1].title <= results[i].title, "results out of order");
    json::jobject out;
    OfflineContent::BuildSearchResult(results, out);
    return 0;
}
