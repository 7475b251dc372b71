/*
 * Turns a selection and a menu context into one state per command, held in public fields that
 * callers read directly. The constructor copies the selection and runs Compute once; the states do
 * not follow later changes to the objects. Compute first condenses the selection into a few flags,
 * then sets the states by context, and finally lets special objects override them. Later
 * assignments win, so the order of these steps is part of the result. The object pointers are
 * borrowed, and copies of the menu share them.
 */
#include "GalleryShortcutMenu.h"

#include "Gallery.h"
#include "GalleryActivity.h"
#include "GalleryExtensionInfo.h"
#include "GalleryFile.h"
#include "GalleryManifest.h"
#include "GalleryMetadata.h"
#include "GalleryOrganization.h"
#include "GalleryRepository.h"
#include "GalleryThemeVirtualFolder.h"
#include "GalleryWebSite.h"

namespace {

typedef eGalleryShortcutMenuItemState State;

State EnabledIf(bool enabled)
{
    return enabled ? GSMIS_Enabled : GSMIS_Disabled;
}

// Tells whether the shown folder has no subfolders. A missing collection counts as empty, while
// null and types other than activity and organization answer false.
bool IsLeafFolder(const CGalleryObject* current)
{
    if (!current)
        return false;
    if (current->GetType() == GOT_Activity) {
        const CGalleryActivityCollection* children = static_cast<const CGalleryActivity*>(current)->GetActivities();
        return !children || children->GetCount() == 0;
    }
    if (current->GetType() == GOT_Organization) {
        const CGalleryActivityCollection* children =
            static_cast<const CGalleryOrganization*>(current)->GetActivities();
        return !children || children->GetCount() == 0;
    }
    return false;
}

} // namespace

CGalleryShortcutMenu::CGalleryShortcutMenu(eGalleryShortcutMenuContext context, CGalleryObject* current,
                                           const CAtlArray<CGalleryObject*>& selection, bool pastePossible,
                                           bool ignoreReadOnly, bool normalEditing)
    : m_pCurrent(current), m_context(context)
{
    // Compute reads m_selection, so the copy has to come first.
    m_selection.Copy(selection);
    Compute(pastePossible, ignoreReadOnly, normalEditing);
}

CGalleryShortcutMenu::CGalleryShortcutMenu(const CGalleryShortcutMenu& other)
{
    *this = other;
}

// Copies field by field, with Copy for the array. A new field must be added here too, or copies of
// the menu, including those from the copy constructor, keep its default.
CGalleryShortcutMenu& CGalleryShortcutMenu::operator=(const CGalleryShortcutMenu& other)
{
    if (this == &other)
        return *this;
    m_open = other.m_open;
    m_insert = other.m_insert;
    m_openContainingFolder = other.m_openContainingFolder;
    m_newFolder = other.m_newFolder;
    m_copy = other.m_copy;
    m_cut = other.m_cut;
    m_paste = other.m_paste;
    m_delete = other.m_delete;
    m_teamContentItem1 = other.m_teamContentItem1;
    m_teamContentItem2 = other.m_teamContentItem2;
    m_repositoryItem = other.m_repositoryItem;
    m_rename = other.m_rename;
    m_addToMyContent = other.m_addToMyContent;
    m_addToMyContentDialog = other.m_addToMyContentDialog;
    m_export = other.m_export;
    m_properties = other.m_properties;
    m_spare1 = other.m_spare1;
    m_spare2 = other.m_spare2;
    m_pContainingFolder = other.m_pContainingFolder;
    m_pCurrent = other.m_pCurrent;
    m_selection.Copy(other.m_selection);
    m_context = other.m_context;
    m_useToCreateNewTheme = other.m_useToCreateNewTheme;
    m_useTheme = other.m_useTheme;
    m_createNewTheme = other.m_createNewTheme;
    m_editTheme = other.m_editTheme;
    return *this;
}

void CGalleryShortcutMenu::Compute(bool pastePossible, bool ignoreReadOnly, bool normalEditing)
{
    // Without a context the states keep their initial GSMIS_Hidden.
    if (m_context == GSMC_None)
        return;
    const size_t count = m_selection.GetCount();
    CGalleryObject* first = count ? m_selection[0] : nullptr;

    if (m_context == GSMC_FolderContents && first && first->GetType() != GOT_ThemeVirtualFolder && CGalleryThemeVirtualFolder::IsThemeItem(first)) {
        m_useTheme = m_editTheme = m_useToCreateNewTheme = EnabledIf(normalEditing);
    }

    // The last three flags start true and are lowered by the selected objects, so an empty
    // selection leaves them true.
    bool fileSelected = false, folderSelected = false, packageSelected = false, otherSelected = false;
    bool sameParent = true, writable = true, inMyContent = true;
    for (size_t i = 0; i < count; ++i) {
        CGalleryObject* object = m_selection[i];
        CGalleryActivity* parent = nullptr;
        CGalleryOrganization* organization = nullptr;
        // A null entry is treated as GOT_None and falls into the default case with the kinds not
        // listed here.
        switch (object ? object->GetType() : GOT_None) {
        case GOT_File:
            fileSelected = true;
            parent = static_cast<CGalleryFile*>(object)->GetParent();
            organization = parent ? parent->GetOrganization() : nullptr;
            break;
        case GOT_Activity: {
            folderSelected = true;
            CGalleryActivity* activity = static_cast<CGalleryActivity*>(object);
            parent = activity->GetParent();
            // A top-level activity has no parent to ask, so it supplies its organization itself.
            organization = parent ? parent->GetOrganization() : activity->GetOrganization();
            break;
        }
        case GOT_Organization:
            packageSelected = true;
            organization = static_cast<CGalleryOrganization*>(object);
            break;
        // No organization is set for a manifest, so the test below treats it like a read-only
        // object.
        case GOT_Manifest:
            packageSelected = true;
            break;
        default:
            otherSelected = true;
            break;
        }
        // The first object sets the folder, even to null, and the others are compared with it. A
        // file in folder A and one in folder B clear sameParent, and the folder is reset to null
        // after the loop.
        if (i == 0)
            m_pContainingFolder = parent;
        else if (parent != m_pContainingFolder)
            sameParent = false;
        // One object without a writable organization is enough: with ignoreReadOnly false the flag
        // drops and no later object raises it again. With ignoreReadOnly true it stays true
        // throughout.
        if (!organization || organization->GetReadOnly())
            writable = ignoreReadOnly;
        inMyContent = organization && organization == CGallery::GetMyContentOrganization();
    }
    if (!sameParent)
        m_pContainingFolder = nullptr;

    const bool leafFolder = IsLeafFolder(m_pCurrent);
    const bool single = count == 1;
    // A mix of files and folders counts as neither. One file plus one folder therefore gets no
    // insert command, and copy and paste are disabled below.
    if (fileSelected && folderSelected && !otherSelected && !packageSelected)
        fileSelected = folderSelected = false;

    m_open = m_context == GSMC_SearchResults && folderSelected && single ? GSMIS_Default : GSMIS_Hidden;
    m_insert = (m_context == GSMC_FolderContents || m_context == GSMC_SearchResults) && fileSelected ? GSMIS_Default
                                                                                                    : GSMIS_Hidden;
    bool themeFolder = false;
    bool skipEditing = false;
    if (m_context == GSMC_Tree) {
        m_openContainingFolder = GSMIS_Hidden;
        if (single && first) {
            switch (first->GetType()) {
            case GOT_Activity:
            case GOT_Organization:
            case GOT_Manifest:
                m_newFolder = writable ? GSMIS_Default : GSMIS_Hidden;
                break;
            // A repository gets its own editing states, with paste disabled whatever the clipboard
            // holds. skipEditing keeps the general block below from overwriting them.
            case GOT_Repository:
                if (!static_cast<CGalleryRepository*>(first)->GetContainer())
                    m_repositoryItem = GSMIS_Enabled;
                m_cut = GSMIS_Hidden;
                m_paste = GSMIS_Disabled;
                m_copy = EnabledIf(fileSelected);
                m_delete = EnabledIf(writable);
                skipEditing = true;
                break;
            case GOT_ThemeVirtualFolder:
                themeFolder = true;
                break;
            default:
                break;
            }
        }
    } else {
        m_newFolder = GSMIS_Hidden;
        // The command needs files that share one known folder; it is also disabled when the shown
        // folder has no subfolders. A selected folder hides it altogether.
        if (folderSelected)
            m_openContainingFolder = GSMIS_Hidden;
        else if (sameParent && m_pContainingFolder && fileSelected)
            m_openContainingFolder = leafFolder ? GSMIS_Disabled : GSMIS_Enabled;
        else
            m_openContainingFolder = GSMIS_Disabled;
    }

    if (!skipEditing) {
        m_cut = GSMIS_Hidden;
        m_copy = EnabledIf(fileSelected);
        // Paste needs suitable clipboard data, a writable target and a selection of just files or
        // just folders among the file and folder kinds.
        m_paste = pastePossible && writable ? EnabledIf(folderSelected || fileSelected) : GSMIS_Disabled;
        if (m_context == GSMC_FolderContents || m_context == GSMC_Tree)
            m_delete = EnabledIf(writable);
        else
            m_delete = GSMIS_Disabled;
    }

    // Renaming works on one object at a time. Two writable files give GSMIS_Disabled.
    m_rename = EnabledIf(single && writable);
    m_addToMyContent = inMyContent ? GSMIS_Hidden : GSMIS_Enabled;
    m_addToMyContentDialog = inMyContent ? GSMIS_Enabled : GSMIS_Hidden;
    m_export = EnabledIf(!otherSelected);
    // With the content creator tools on, the properties of a read-only object can be opened as
    // well.
    if (!single)
        m_properties = GSMIS_Disabled;
    else
        m_properties = CGallery::EnableContentCreatorTools ? GSMIS_Enabled : EnabledIf(writable);

    // The theme folder has no organization, so m_addToMyContent was enabled above; normal editing
    // hides it again here.
    if (themeFolder) {
        m_createNewTheme = m_useToCreateNewTheme = EnabledIf(normalEditing);
        if (normalEditing)
            m_addToMyContent = GSMIS_Hidden;
    } else {
        m_createNewTheme = m_useToCreateNewTheme = GSMIS_Hidden;
    }

    // This second pass withdraws commands from the whole selection as soon as one object forbids
    // them. Selecting the personal collection together with another folder disables delete for
    // both.
    CGalleryObject* myContent = CGallery::GetMyContent();
    for (size_t i = 0; i < count; ++i) {
        CGalleryObject* object = m_selection[i];
        if (!object)
            continue;
        if (myContent && object == myContent) {
            m_rename = m_delete = m_properties = GSMIS_Disabled;
        } else if (object->GetType() == GOT_Activity && !static_cast<CGalleryActivity*>(object)->GetParent()) {
            m_delete = GSMIS_Disabled;
        } else if (object->GetType() == GOT_OnlineResources || object->GetType() == GOT_OnlineMarketplace) {
            m_properties = GSMIS_Disabled;
            m_addToMyContent = GSMIS_Hidden;
        }
    }

    if (m_context != GSMC_Tree || !first)
        return;
    // Rename, delete and properties were already disabled by the loop. What this adds is
    // m_teamContentItem2, which now shows as disabled instead of hidden.
    if (myContent && first == myContent) {
        m_delete = m_teamContentItem2 = m_rename = m_properties = GSMIS_Disabled;
    }
    const eGalleryObjectType kind = first->GetType();
    // The casts rely on both kinds being CGalleryActivity objects.
    if (single && (kind == GOT_Activity || kind == GOT_DisconnectedActivity) &&
        !static_cast<CGalleryActivity*>(first)->GetParent()) {
        const CGalleryManifest* manifest = static_cast<CGalleryActivity*>(first)->GetManifest();
        if (manifest) {
            CAtlArray<CGalleryExtensionInfo> extensions;
            CGalleryExtensionInfo::GetExtensions(CGalleryExtensionInfo::PersonalTeamContentExtensionType, extensions);
            for (size_t i = 0; i < extensions.GetCount(); ++i) {
                // The extension entry is tied to the activity by the path of its manifest. Without
                // a match both team content items keep the state they had.
                if (extensions[i].m_manifestPath == manifest->GetXmlPath()) {
                    m_teamContentItem1 = m_teamContentItem2 = GSMIS_Enabled;
                    if (kind == GOT_DisconnectedActivity)
                        m_addToMyContent = GSMIS_Disabled;
                    break;
                }
            }
        }
    }
    // Comes last to override the general rules. A web site has no organization, so without
    // ignoreReadOnly rename and delete were disabled above; a scope of 1 enables them again.
    if (single && kind == GOT_WebSite) {
        if (static_cast<CGalleryWebSite*>(first)->GetScope() == 1 || ignoreReadOnly)
            m_rename = m_delete = GSMIS_Enabled;
        m_properties = GSMIS_Enabled;
        m_addToMyContent = GSMIS_Hidden;
    }
}
