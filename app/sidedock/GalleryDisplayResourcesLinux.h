// The gallery's display resources on this platform: the pictures read from
// the installation's resources, the category-heading texture brush and the
// four fonts made from the application's font. The side dock installs one
// as the process's CGallery::DisplayResources.
#pragma once

#include <QString>

#include "GalleryDisplayResources.h"

class GalleryDisplayResourcesLinux : public CGalleryDisplayResources
{
public:
    // The picture files, by the names the installation's resources give them.
    static const QString IDB_GALLERY_FOLDERICON_SMALL;
    static const QString IDB_GALLERY_ONLINERESOURCESICON_SMALL;
    static const QString IDB_GALLERY_MYCONTENTICON_SMALL;
    static const QString IDB_GALLERY_TEAMCONTENTICON_SMALL;
    static const QString IDB_GALLERY_SEARCHICON_SMALL;
    static const QString IDB_GALLERY_FOLDERICON_LARGE;
    static const QString IDB_GALLERY_MYCONTENTICON_LARGE;
    static const QString IDB_GALLERY_TEAMCONTENTICON_LARGE;
    static const QString IDB_GALLERY_SEARCHICON_LARGE;
    static const QString IDB_GALLERY_UNSUCCESSFULSEARCHICON_LARGE;
    static const QString IDB_GALLERY_OFFLINERESOURCESICON_LARGE;
    static const QString IDB_GALLERY_SEEALSOICON;
    static const QString IDB_GALLERY_CIRCLEFOVERLAY;
    static const QString IDB_GALLERY_SPEAKEROVERLAY;
    static const QString IDB_GALLERY_FOLDERBACKDROP;
    static const QString IDB_GALLERY_DOGEARBACKDROP;
    static const QString IDB_GALLERY_DOGEARMASK;
    static const QString IDB_GALLERY_COILBINDINGBACKDROP;
    static const QString IDB_GALLERY_COILBINDINGMASK;
    static const QString IDB_GALLERY_MOVIEBARSBACKDROP;
    static const QString IDB_GALLERY_MOVIEBARSMASK;
    static const QString IDB_GALLERY_TEMPLATEBACKDROP;
    static const QString IDB_GALLERY_TEMPLATEBACKDROP_MASK;
    static const QString IDB_GALLERY_EXPANDWIDGET;
    static const QString IDB_GALLERY_COLLAPSEWIDGET;
    static const QString IDB_GALLERY_FALLBACKTHUMBNAIL;
    static const QString IDB_GALLERY_LINKWEB_OVERLAY;
    static const QString IDB_GALLERY_LINKSHORTCUT_OVERLAY;
    static const QString IDB_GALLERY_LINKPAGE_OVERLAY;
    static const QString IDB_GALLERY_CATEGORYHEADING_LEFT;
    static const QString IDB_GALLERY_CATEGORYHEADING_RIGHT;
    static const QString IDB_GALLERY_CATEGORYHEADING_TEXTURE;

    // Every picture, the brush and the fonts; a picture that cannot be read
    // is left 0 x 0.
    GalleryDisplayResourcesLinux();
    ~GalleryDisplayResourcesLinux() override;

    // The same texts as the base, translated under the context "QObject".
    CAtlString GetString(eGalleryString id) override;
};
