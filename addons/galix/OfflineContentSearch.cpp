// The search routes of the My Content handler and the chain of background
// searches, one term after another, that ends in one completion event.
#include "OfflineContent.h"

#include "Events.h"
#include "GalixMainThread.h"

#include <algorithm>
#include <cstring>

namespace v1_0_0 {
namespace Galix {

namespace {

const char kWhiteSpace[] = " \t\n\v\f\r";

std::string Trim(const std::string& text)
{
    const size_t first = text.find_first_not_of(kWhiteSpace);
    if (first == std::string::npos)
        return std::string();
    const size_t last = text.find_last_not_of(kWhiteSpace);
    return text.substr(first, last - first + 1);
}

} // namespace

std::string OfflineContent::GetNextSearchTerm(std::string& terms)
{
    const size_t space = terms.find(' ');
    std::string term;
    if (space == std::string::npos) {
        term = terms;
        terms.clear();
    } else {
        term = terms.substr(0, space);
        terms = terms.substr(space);
    }
    terms = Trim(terms);
    return Trim(term);
}

void OfflineContent::CleanUpSearchResults(std::vector<libGalix::ContentItem>& results)
{
    std::stable_sort(results.begin(), results.end(),
                     [](const libGalix::ContentItem& a, const libGalix::ContentItem& b) { return a.title < b.title; });
    std::vector<libGalix::ContentItem> kept;
    for (const libGalix::ContentItem& item : results)
        if (kept.empty() || kept.back().uri != item.uri)
            kept.push_back(item);
    results.swap(kept);
}

void OfflineContent::BuildSearchResult(const std::vector<libGalix::ContentItem>& results, json::jobject& out)
{
    json::jobject list = json::parse("[]");
    for (const libGalix::ContentItem& item : results)
        list.push(BuildJObjectFromContentItem(item));
    out["results"] = list;
}

RouteStatus OfflineContent::ParseSearchTerms(const json::jobject& request, SearchRequest& out)
{
    if (!request["searchTerms"])
        return RouteStatus(500, CAtlString(L"\"searchTerms\" not found"));
    if (!request["parentURI"])
        return RouteStatus(500, CAtlString(L"\"parentURI\" not found"));
    out.terms = request["searchTerms"].stringValue();
    out.mustMatchAll = request["mustMatchAllSearchTerms"] ? request["mustMatchAllSearchTerms"].boolValue() : true;
    out.parentUri = request["parentURI"].stringValue();
    ParseContentAreas(request, out.areas);
    if (!m_wrapper.InitializeIfNecessary())
        return RouteStatus(500, CAtlString(L"The gallery is not ready yet"));
    return RouteStatus(200, CAtlString());
}

RouteStatus OfflineContent::DoSearch(const json::jobject&, RouteData& data)
{
    SearchRequest request;
    const RouteStatus parsed = ParseSearchTerms(data.body, request);
    if (parsed.code != 200)
        return parsed;
    std::string& terms = request.terms;
    const CAtlArray<libGalix::ContentArea>& areas = request.areas;
    const std::string& parentUri = request.parentUri;
    std::vector<libGalix::ContentItem> results;
    {
        std::lock_guard<std::mutex> hold(m_searchLock);
        m_searchTerms = terms;
        m_contentAreas.Copy(areas);
        m_searchResults.clear();
    }
    if (request.mustMatchAll) {
        m_wrapper.SearchMyContent(terms, areas, parentUri, results);
    } else {
        terms = Trim(terms);
        while (!terms.empty()) {
            const std::string term = GetNextSearchTerm(terms);
            std::vector<libGalix::ContentItem> found;
            m_wrapper.SearchMyContent(term, areas, parentUri, found);
            results.insert(results.end(), found.begin(), found.end());
        }
    }
    CleanUpSearchResults(results);
    {
        std::lock_guard<std::mutex> hold(m_searchLock);
        m_searchTerms.clear();
        m_searchResults = results;
    }
    BuildSearchResult(results, data.result);
    return RouteStatus(200, CAtlString());
}

RouteStatus OfflineContent::DoSearchAsync(const json::jobject&, RouteData& data)
{
    SearchRequest request;
    const RouteStatus parsed = ParseSearchTerms(data.body, request);
    if (parsed.code != 200)
        return parsed;
    m_wrapper.SetNotifier(this);
    std::string first;
    {
        std::lock_guard<std::mutex> hold(m_searchLock);
        m_contentAreas.Copy(request.areas);
        if (request.mustMatchAll) {
            first = request.terms;
            m_searchTerms.clear();
        } else {
            m_searchTerms = Trim(request.terms);
            first = GetNextSearchTerm(m_searchTerms);
        }
        m_searchResults.clear();
    }
    // A search the gallery does not start would never send its event.
    if (!m_wrapper.SearchMyContentAsync(first, request.areas, request.parentUri))
        return RouteStatus(500, CAtlString(L"Search not started"));
    return RouteStatus(200, CAtlString());
}

RouteStatus OfflineContent::DoCancelSearch(const json::jobject&, RouteData&)
{
    m_wrapper.CancelMyContentSearch();
    m_wrapper.SetNotifier(nullptr);
    return RouteStatus(200, CAtlString());
}

void OfflineContent::SendResultToWidget(const std::vector<libGalix::ContentItem>& results)
{
    std::string next;
    CAtlArray<libGalix::ContentArea> areas;
    json::jobject result;
    {
        std::lock_guard<std::mutex> hold(m_searchLock);
        m_searchResults.insert(m_searchResults.end(), results.begin(), results.end());
        if (!m_searchTerms.empty()) {
            next = GetNextSearchTerm(m_searchTerms);
            areas.Copy(m_contentAreas);
        } else {
            BuildSearchResult(m_searchResults, result);
        }
    }
    if (!next.empty()) {
        // Later terms are searched in the content areas.
        if (m_wrapper.InitializeIfNecessary() && m_wrapper.SearchMyContentAsync(next, areas, std::string()))
            return;
        // The chain cannot go on: report what was found so far.
        std::lock_guard<std::mutex> hold(m_searchLock);
        m_searchTerms.clear();
        BuildSearchResult(m_searchResults, result);
    }
    RunOnMainThread([result] { SendResultToWidgetOnMainThread(result); }, true);
}

void OfflineContent::SendResultToWidgetOnMainThread(json::jobject result)
{
    result["eventName"] = json::jobject("Galix.MyContent.SearchCompleted");
    v1_0_0::Events::bufferEventExternal(Tallix::StringBuffer(result.toString().c_str()));
}

} // namespace Galix
} // namespace v1_0_0
