// (Named apart from the gallery's own GalleryObserver.h, which it includes.)
// The add-on API's "/galleryobserver/" routes: while registered, every
// gallery notification becomes the event "Galix.GalleryNotification" with
// the kind of notification and the objects it concerns.
#pragma once

#include "APIHandler.h"
#include "GalleryObserver.h" // the gallery's observer interface
#include "GalleryThreadBase.h"

#include <mutex>
#include <string>

namespace v1_0_0 {
namespace Galix {

class GalleryObserver : public CAPIHandler, public IGalleryThreadObserver, public IGalleryObserver
{
public:
    explicit GalleryObserver(const boost::shared_ptr<CAPIServer>& server);
    ~GalleryObserver() override;
    bool canRoute() override;
    Tallix::StringBuffer Path() override;

    void GalleryNotify(eGalleryNotificationType type, CAtlArray<CGalleryObject*>& objects) override;
    void NotifyThreadExit(CGalleryThreadBase*) override {}

    RouteStatus RegisterObserver(const json::jobject& parameters, RouteData& data);
    RouteStatus UnregisterObserver(const json::jobject& parameters, RouteData& data);

    // The event text of one notification; empty for one that is not sent.
    static std::string BuildEventText(eGalleryNotificationType type, CAtlArray<CGalleryObject*>& objects);
    int GetRegistrationCount() const { return m_registrationCount; }

private:
    int m_registrationCount = 0;
};

} // namespace Galix
} // namespace v1_0_0
