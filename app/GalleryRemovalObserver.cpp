#include "GalleryRemovalObserver.h"

#include "Gallery.h"

#include <QThread>

GalleryRemovalObserver::GalleryRemovalObserver(QObject* owner, Handler forget)
    : m_owner(owner), m_forget(std::move(forget))
{
    CGallery::RegisterObserver(this);
}

GalleryRemovalObserver::~GalleryRemovalObserver()
{
    CGallery::UnregisterObserver(this);
}

void GalleryRemovalObserver::GalleryNotify(eGalleryNotificationType type, CAtlArray<CGalleryObject*>& objects)
{
    if (type != GN_Removed)
        return;
    if (QThread::currentThread() == m_owner->thread())
        m_forget(objects);
    else
        QMetaObject::invokeMethod(
            m_owner, [this, &objects] { m_forget(objects); }, Qt::BlockingQueuedConnection);
}
