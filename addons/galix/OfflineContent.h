// The add-on API's "/MyContent/" routes for the built-in content add-on:
// content areas, listing and searching folders and items, managing the
// folders and items of My Content, item information, thumbnails and file
// locations, localized titles and keywords, and gallery items put on the
// current page as background or theme. Every route is restricted. The
// background search delivers its results as the event
// "Galix.MyContent.SearchCompleted".
#pragma once

#include "APIHandler.h"
#include "libGalleryWrapper.h"

#include <functional>
#include <mutex>
#include <string>
#include <vector>

namespace v1_0_0 {
namespace Galix {

// Lends an object to a shared pointer that must not delete it.
struct null_deleter {
    void operator()(const void*) const {}
};

class OfflineContent : public CAPIHandler, public libGalix::IWidgetNotifier
{
public:
    explicit OfflineContent(const boost::shared_ptr<CAPIServer>& server);
    ~OfflineContent() override;
    bool canRoute() override;
    Tallix::StringBuffer Path() override;
    // Run on the search thread when a background search ends.
    void SendResultToWidget(const std::vector<libGalix::ContentItem>& results) override;

    static json::jobject BuildJObjectFromContentItem(const libGalix::ContentItem& item);
    static json::jobject BuildJObjFromContentArea(const libGalix::ContentArea& area);
    static libGalix::ContentArea BuildContentAreaFromJObj(const json::jobject& object);
    static void ParseContentAreas(const json::jobject& request, CAtlArray<libGalix::ContentArea>& areas);
    static std::vector<libGalix::LocalizedString> ParseLocalizedStrings(const json::jobject& list);
    // Gives one term and keeps the rest in `terms`, both trimmed.
    static std::string GetNextSearchTerm(std::string& terms);
    // By title, then one of each run of neighbouring equal URIs.
    static void CleanUpSearchResults(std::vector<libGalix::ContentItem>& results);
    static void BuildSearchResult(const std::vector<libGalix::ContentItem>& results, json::jobject& out);

    libGalix::LibGalleryWrapper& GetWrapper() { return m_wrapper; }

    RouteStatus DoSearch(const json::jobject& parameters, RouteData& data);
    RouteStatus ListContentAreas(const json::jobject& parameters, RouteData& data);
    RouteStatus DoSearchAsync(const json::jobject& parameters, RouteData& data);
    RouteStatus DoCancelSearch(const json::jobject& parameters, RouteData& data);
    RouteStatus AddItemToMyContent(const json::jobject& parameters, RouteData& data);
    RouteStatus DeleteItemFromMyContent(const json::jobject& parameters, RouteData& data);
    RouteStatus AddFolderToMyContent(const json::jobject& parameters, RouteData& data);
    RouteStatus DeleteFolderFromMyContent(const json::jobject& parameters, RouteData& data);
    RouteStatus RenameFolderInMyContent(const json::jobject& parameters, RouteData& data);
    RouteStatus RenameItemInMyContent(const json::jobject& parameters, RouteData& data);
    RouteStatus MoveFolderInMyContent(const json::jobject& parameters, RouteData& data);
    RouteStatus GetOfflineContentPath(const json::jobject& parameters, RouteData& data);
    RouteStatus ListMyContent(const json::jobject& parameters, RouteData& data);
    RouteStatus MoveItemsToFolder(const json::jobject& parameters, RouteData& data);
    RouteStatus GetContentItemInfo(const json::jobject& parameters, RouteData& data);
    RouteStatus GetItemArea(const json::jobject& parameters, RouteData& data);
    RouteStatus GetThumbnail(const json::jobject& parameters, RouteData& data);
    RouteStatus GetOfflineInfo(const json::jobject& parameters, RouteData& data);
    RouteStatus SetOfflineItemKeywords(const json::jobject& parameters, RouteData& data);
    RouteStatus SetOfflineItemTitles(const json::jobject& parameters, RouteData& data);
    RouteStatus SetGalleryItemAsPageBackground(const json::jobject& parameters, RouteData& data);
    RouteStatus SetGalleryItemAsPageTheme(const json::jobject& parameters, RouteData& data);

private:
    typedef RouteStatus (OfflineContent::*Route)(const json::jobject&, RouteData&);
    typedef std::function<bool(const std::string& uri, const std::string& second)> Change;
    void Register(Tallix::Methods::Enumeration method, const char* pattern, Route route, unsigned long flags);
    // A change of the object named by "URI" and, when `second` is given, a
    // second key; the missing keys are named in that order.
    RouteStatus ChangeByUri(const json::jobject& body, const char* second, const wchar_t* missingSecond,
                            const Change& change, const wchar_t* failure);
    // Checks and reads a search request; a status other than 200 on a
    // missing key or while the gallery is not ready.
    struct SearchRequest {
        std::string terms;
        bool mustMatchAll = true;
        CAtlArray<libGalix::ContentArea> areas;
        std::string parentUri;
    };
    RouteStatus ParseSearchTerms(const json::jobject& request, SearchRequest& out);
    static void SendResultToWidgetOnMainThread(json::jobject result);

    // The background search chain's state, shared with the search thread.
    std::mutex m_searchLock;
    std::string m_searchTerms;
    CAtlArray<libGalix::ContentArea> m_contentAreas;
    std::vector<libGalix::ContentItem> m_searchResults;
    libGalix::LibGalleryWrapper m_wrapper;
};

} // namespace Galix
} // namespace v1_0_0
