#include "GalleryDisplayResources.h"

CAtlString CGalleryDisplayResources::GetString(eGalleryString id)
{
    switch (id) {
    case GS_MY_CONTENT: return CAtlString(L"My Content");
    case GS_RELATED_FOLDERS: return CAtlString(L"Related Folders");
    case GS_PICTURES: return CAtlString(L"Pictures");
    case GS_INTERACTIVE_AND_MULTIMEDIA: return CAtlString(L"Interactive and Multimedia");
    case GS_LESSON_ACTIVITIES: return CAtlString(L"Lesson Activities");
    case GS_FOLIOSET_FILES_AND_PAGES: return CAtlString(L"Folioset Files and Pages");
    case GS_WEBSITES: return CAtlString(L"Websites");
    case GS_ONLINE_RESOURCES: return CAtlString(L"Online Resources");
    case GS_UNTITLED: return CAtlString(L"Untitled");
    case GS_EARLIER_FOLIOSET_CONTENT: return CAtlString(L"Earlier Folioset Content");
    case GS_ERROR: return CAtlString(L"Error");
    case GS_NOT_CONNECTED: return CAtlString(L"Not Connected");
    case GS_BACKGROUNDS_AND_THEMES: return CAtlString(L"Backgrounds and Themes");
    case GS_MERCAVO: return CAtlString(L"Mercavo");
    case GS_GALVESSA: return CAtlString(L"Galvessa");
    case GS_3D_OBJECTS: return CAtlString(L"3D Objects");
    }
    return CAtlString();
}

// This base keeps no thumbnails, so there is nothing to forget.
void CGalleryDisplayResources::DeleteFileThumbnail(CGalleryFile*) {}

void CGalleryDisplayResources::DeleteActivityThumbnails(CGalleryActivity*) {}
