// Tells a widget of gallery objects about to be deleted, on its own thread
// and before the gallery frees them: a deletion made on another thread waits
// until the widget has let go of them.
#pragma once

#include "GalleryObserver.h"

#include <QObject>

#include <functional>

class GalleryRemovalObserver : public IGalleryObserver
{
public:
    typedef std::function<void(const CAtlArray<CGalleryObject*>&)> Handler;

    // Registered with the gallery for its whole life.
    GalleryRemovalObserver(QObject* owner, Handler forget);
    ~GalleryRemovalObserver() override;
    GalleryRemovalObserver(const GalleryRemovalObserver&) = delete;
    GalleryRemovalObserver& operator=(const GalleryRemovalObserver&) = delete;

    void GalleryNotify(eGalleryNotificationType type, CAtlArray<CGalleryObject*>& objects) override;

private:
    QObject* m_owner;
    Handler m_forget;
};
