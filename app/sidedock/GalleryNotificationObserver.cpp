/*
 * Receives gallery notifications on the thread that raised them, drops those of another type, and
 * runs the handler on the owner's thread by a direct, blocking or posted call.
 */
#include "GalleryNotificationObserver.h"

#include "Gallery.h"

#include <QThread>

GalleryNotificationObserver::GalleryNotificationObserver(QObject* owner, eGalleryNotificationType type,
                                                         bool blocking, Handler handler)
    : m_owner(owner), m_type(type), m_blocking(blocking), m_handler(std::move(handler))
{
    CGallery::RegisterObserver(this);
}

GalleryNotificationObserver::~GalleryNotificationObserver()
{
    CGallery::UnregisterObserver(this);
}

void GalleryNotificationObserver::GalleryNotify(eGalleryNotificationType type, CAtlArray<CGalleryObject*>& objects)
{
    if (type != m_type)
        return;
    // A blocking queued call to the thread it is made from would deadlock, so there the handler
    // runs directly.
    if (QThread::currentThread() == m_owner->thread() && m_blocking) {
        m_handler(objects);
    } else if (m_blocking) {
        QMetaObject::invokeMethod(
            m_owner, [this, &objects] { m_handler(objects); }, Qt::BlockingQueuedConnection);
    } else {
        // The posted call carries its own copy, so it doesn't touch this observer, which may be
        // gone by then.
        Handler handler = m_handler;
        QMetaObject::invokeMethod(
            m_owner, [handler] { handler(CAtlArray<CGalleryObject*>()); }, Qt::QueuedConnection);
    }
}
