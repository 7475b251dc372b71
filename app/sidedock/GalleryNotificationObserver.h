// Tells a widget of one kind of gallery notification on the widget's own
// thread, whatever thread the gallery told it on. A blocking observer holds
// the telling thread until the widget is done (objects about to be deleted
// must be let go of before they are freed); a queued one lets it go on (the
// loading worker tells while it holds the gallery lock).
#pragma once

#include "GalleryObserver.h"

#include <QObject>

#include <functional>

class GalleryNotificationObserver : public IGalleryObserver
{
public:
    typedef std::function<void(const CAtlArray<CGalleryObject*>&)> Handler;

    // Registered with the gallery for its whole life. A queued handler gets
    // no objects: they may be gone by the time it runs.
    GalleryNotificationObserver(QObject* owner, eGalleryNotificationType type, bool blocking, Handler handler);
    ~GalleryNotificationObserver() override;
    GalleryNotificationObserver(const GalleryNotificationObserver&) = delete;
    GalleryNotificationObserver& operator=(const GalleryNotificationObserver&) = delete;

    void GalleryNotify(eGalleryNotificationType type, CAtlArray<CGalleryObject*>& objects) override;

private:
    QObject* m_owner;
    eGalleryNotificationType m_type;
    bool m_blocking;
    Handler m_handler;
};
