#include "GalixGalleryObserver.h"

#include "Events.h"
#include "GalixMainThread.h"

#include "Gallery.h"
#include "GalleryObject.h"

#include <boost/bind/bind.hpp>

namespace v1_0_0 {
namespace Galix {

namespace {

const char* const kEventTypes[] = {"None",
                                   "Added",
                                   "Removed",
                                   "Changed",
                                   "Initialized",
                                   "LanguageChange",
                                   "SearchHistoryChange",
                                   "SearchFinished",
                                   "SearchStarted",
                                   nullptr,
                                   "OnlineResourcesFinished",
                                   "UpdateAndPreserveCursor",
                                   "MarketplaceFinished",
                                   "MarketplaceItemAdded"};

std::string Utf8(const CAtlString& text)
{
    const CAtlStringA utf8 = CGallery::ConvertUTF8(text);
    return std::string(utf8.GetString(), static_cast<size_t>(utf8.GetLength()));
}

} // namespace

GalleryObserver::GalleryObserver(const boost::shared_ptr<CAPIServer>& server) : CAPIHandler(server)
{
    const unsigned long flags = kRouteRestrictedAccess | kRouteJson;
    internalRoute(Tallix::Methods::POST, Tallix::StringBuffer("/galleryobserver/register"),
                  boost::bind(&GalleryObserver::RegisterObserver, this, boost::placeholders::_1,
                              boost::placeholders::_2),
                  flags);
    internalRoute(Tallix::Methods::POST, Tallix::StringBuffer("/galleryobserver/unregister"),
                  boost::bind(&GalleryObserver::UnregisterObserver, this, boost::placeholders::_1,
                              boost::placeholders::_2),
                  flags);
}

GalleryObserver::~GalleryObserver()
{
    if (m_registrationCount != 0)
        CGallery::UnregisterObserver(this);
}

bool GalleryObserver::canRoute()
{
    return true;
}

Tallix::StringBuffer GalleryObserver::Path()
{
    return Tallix::StringBuffer("/galleryobserver/.*");
}

RouteStatus GalleryObserver::RegisterObserver(const json::jobject&, RouteData&)
{
    if (m_registrationCount == 0) {
        CGallery::RegisterObserver(this);
        m_registrationCount = 1;
    }
    return RouteStatus(200, CAtlString());
}

RouteStatus GalleryObserver::UnregisterObserver(const json::jobject&, RouteData&)
{
    // An unregister without a register is ignored, so that the next
    // register still takes effect.
    if (m_registrationCount > 0 && --m_registrationCount == 0)
        CGallery::UnregisterObserver(this);
    return RouteStatus(200, CAtlString());
}

std::string GalleryObserver::BuildEventText(eGalleryNotificationType type, CAtlArray<CGalleryObject*>& objects)
{
    if (type == GN_BrowseFinished)
        return std::string();
    json::jobject event;
    event["eventName"] = json::jobject("Galix.GalleryNotification");
    const unsigned kind = static_cast<unsigned>(type);
    if (kind < sizeof(kEventTypes) / sizeof(kEventTypes[0]) && kEventTypes[kind])
        event["eventType"] = json::jobject(kEventTypes[kind]);
    json::jobject results = json::parse("[]");
    for (size_t i = 0; i < objects.GetCount(); ++i) {
        if (!objects[i])
            continue;
        json::jobject entry;
        entry["URI"] = json::jobject(Utf8(CAtlString(objects[i]->GetIdentifier())));
        entry["name"] = json::jobject(Utf8(objects[i]->GetDisplayTitle()));
        results.push(entry);
    }
    event["results"] = results;
    return event.toString();
}

void GalleryObserver::GalleryNotify(eGalleryNotificationType type, CAtlArray<CGalleryObject*>& objects)
{
    // Built here, while the objects still exist (removed ones go once this
    // returns); delivered on the GUI thread, which owns the document that
    // event delivery reads.
    const std::string text = BuildEventText(type, objects);
    if (text.empty())
        return;
    RunOnMainThread([text] { v1_0_0::Events::bufferEventExternal(Tallix::StringBuffer(text.c_str())); }, false);
}

} // namespace Galix
} // namespace v1_0_0
