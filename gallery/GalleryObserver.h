// What the gallery tells its observers: the kinds of change and the
// interface of an observer.
#pragma once

#include "AtlContainers.h"

class CGalleryObject;

enum eGalleryNotificationType {
    GN_None = 0,
    GN_Added = 1,
    GN_Removed = 2,
    GN_Changed = 3,
    GN_Initialized = 4,
    GN_LanguageChange = 5,
    GN_SearchHistoryChange = 6,
    GN_SearchFinished = 7,
    GN_SearchStarted = 8,
    GN_BrowseFinished = 9,
    GN_OnlineResourcesFinished = 10,
    GN_UpdateAndPreserveCursor = 11,
    GN_MarketplaceFinished = 12,
    GN_MarketplaceItemAdded = 13
};

// Told of every change, on the thread that made it, after the gallery lock
// was released. Objects of a Removed list are deleted once the call returns.
class IGalleryObserver
{
public:
    virtual ~IGalleryObserver() {}
    virtual void GalleryNotify(eGalleryNotificationType type, CAtlArray<CGalleryObject*>& objects) = 0;
};
