// The gallery's display strings and thumbnail cache: one process-wide
// object (CGallery::DisplayResources). The gallery's displays derive from
// it to load their pictures and translations; this base answers the
// English texts and holds no cached thumbnail.
#pragma once

#include <boost/shared_ptr.hpp>

#include "AtlString.h"

class CGalleryActivity;
class CGalleryFile;
class SDImage;

// Display strings by number; these are the ones the gallery core shows.
enum eGalleryString {
    GS_MY_CONTENT = 10,
    GS_RELATED_FOLDERS = 14,
    GS_PICTURES = 15,
    GS_INTERACTIVE_AND_MULTIMEDIA = 16,
    GS_LESSON_ACTIVITIES = 17,
    GS_FOLIOSET_FILES_AND_PAGES = 18,
    GS_WEBSITES = 19,
    GS_ONLINE_RESOURCES = 21,
    GS_UNTITLED = 22,
    GS_EARLIER_FOLIOSET_CONTENT = 24,
    GS_ERROR = 26,
    GS_NOT_CONNECTED = 33,
    GS_BACKGROUNDS_AND_THEMES = 34,
    GS_MERCAVO = 36,
    GS_GALVESSA = 37,
    GS_3D_OBJECTS = 38
};

class CGalleryDisplayResources
{
public:
    CGalleryDisplayResources() = default;
    virtual ~CGalleryDisplayResources() {}

    // The text of a string number; empty for one it does not know.
    virtual CAtlString GetString(eGalleryString id);

    // Forget the cached thumbnail of a file, or of every file of a folder
    // and its sub-folders.
    void DeleteFileThumbnail(CGalleryFile* file);
    void DeleteActivityThumbnails(CGalleryActivity* activity);

    // Handed to the external-data converter when files are added to the
    // gallery; may be empty.
    boost::shared_ptr<SDImage> m_converterImage;
};
