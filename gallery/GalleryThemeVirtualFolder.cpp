/*
 * Gathers the theme items found in the top-level activities into one flat list of plain object
 * pointers, which single additions and removals then keep up to date without a new collection and
 * without this code ever deleting an object.
 */
#include "GalleryThemeVirtualFolder.h"

#include "Gallery.h"
#include "GalleryActivity.h"
#include "GalleryItemFileHelper.h"
#include "GalleryManifest.h"
#include "GalleryMetadata.h"
#include "GalleryOrganization.h"

bool CGalleryThemeVirtualFolder::IsThemeItem(const CGalleryObject* object)
{
    const CGalleryMetadata* metadata = object ? object->GetMetadata() : nullptr;
    return metadata && CGalleryItemFileHelper::GetGalleryItemType(metadata->GetFormat()) == GALLERY_ITEM_THEME;
}

void CGalleryThemeVirtualFolder::CollectGalleryObjects()
{
    // Starts from an empty list, so collecting again replaces the earlier result.
    m_themes = CAtlArray<CGalleryObject*>();
    CAtlArray<CGalleryActivity*> activities;
    CGallery::GetTopLevelActivities(activities);
    for (size_t a = 0; a < activities.GetCount(); ++a) {
        CAtlArray<CGalleryObject*> contents;
        // An activity that cannot be browsed is passed over, and the others still contribute.
        if (FAILED(CGallery::Browse(activities[a], &contents)))
            continue;
        for (size_t i = 0; i < contents.GetCount(); ++i)
            if (IsThemeItem(contents[i]))
                m_themes.Add(contents[i]);
    }
}

void CGalleryThemeVirtualFolder::AddNewGalleryObject(CGalleryObject* object)
{
    if (object)
        m_themes.Add(object);
}

void CGalleryThemeVirtualFolder::DeleteGalleryObject(CGalleryObject* object)
{
    if (!object)
        return;
    for (size_t i = 0; i < m_themes.GetCount(); ++i) {
        if (m_themes[i] == object) {
            m_themes.RemoveAt(i);
            return;
        }
    }
}

void CGalleryThemeVirtualFolder::GetAllGalleryThemes(CAtlArray<CGalleryObject*>& out) const
{
    // Appends, so whatever the caller's array already holds stays in front.
    out.Append(m_themes);
}
