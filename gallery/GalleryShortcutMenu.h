// The model of the gallery's context menus: from where the menu is asked
// for, the object shown and the selection, which command is shown, enabled
// or disabled. The window's and the tree's command handlers ask it too.
#pragma once

#include "AtlContainers.h"
#include "WinTypes.h"

class CGalleryActivity;
class CGalleryObject;

enum eGalleryShortcutMenuItemState {
    GSMIS_Enabled = 0,
    GSMIS_Disabled = 1,
    GSMIS_Default = 2,
    GSMIS_DefaultDisabled = 3,
    GSMIS_Hidden = 4
};

enum eGalleryShortcutMenuContext {
    GSMC_None = 0,
    GSMC_FolderContents = 1,
    GSMC_SearchResults = 2,
    GSMC_Tree = 3
};

class CGalleryShortcutMenu
{
public:
    // pastePossible: the clipboard holds data the gallery takes;
    // normalEditing: neither theme editing nor page-group editing is on.
    CGalleryShortcutMenu(eGalleryShortcutMenuContext context, CGalleryObject* current,
                         const CAtlArray<CGalleryObject*>& selection, bool pastePossible, bool ignoreReadOnly,
                         bool normalEditing);
    CGalleryShortcutMenu(const CGalleryShortcutMenu& other);
    CGalleryShortcutMenu& operator=(const CGalleryShortcutMenu& other);

    static bool IsItemStateEnabled(eGalleryShortcutMenuItemState state)
    {
        return state == GSMIS_Enabled || state == GSMIS_Default;
    }

    eGalleryShortcutMenuItemState m_open = GSMIS_Hidden;
    eGalleryShortcutMenuItemState m_insert = GSMIS_Hidden;
    eGalleryShortcutMenuItemState m_openContainingFolder = GSMIS_Hidden;
    eGalleryShortcutMenuItemState m_newFolder = GSMIS_Hidden;
    eGalleryShortcutMenuItemState m_copy = GSMIS_Hidden;
    eGalleryShortcutMenuItemState m_cut = GSMIS_Hidden;
    eGalleryShortcutMenuItemState m_paste = GSMIS_Hidden;
    eGalleryShortcutMenuItemState m_delete = GSMIS_Hidden;
    eGalleryShortcutMenuItemState m_teamContentItem1 = GSMIS_Hidden;
    eGalleryShortcutMenuItemState m_teamContentItem2 = GSMIS_Hidden;
    eGalleryShortcutMenuItemState m_repositoryItem = GSMIS_Hidden;
    eGalleryShortcutMenuItemState m_rename = GSMIS_Hidden;
    eGalleryShortcutMenuItemState m_addToMyContent = GSMIS_Hidden;
    eGalleryShortcutMenuItemState m_addToMyContentDialog = GSMIS_Hidden;
    eGalleryShortcutMenuItemState m_export = GSMIS_Hidden;
    eGalleryShortcutMenuItemState m_properties = GSMIS_Hidden;
    eGalleryShortcutMenuItemState m_spare1 = GSMIS_Hidden;
    eGalleryShortcutMenuItemState m_spare2 = GSMIS_Hidden;
    // The folder holding the selected objects; null when they have none or
    // different ones.
    CGalleryActivity* m_pContainingFolder = nullptr;
    CGalleryObject* m_pCurrent = nullptr;
    CAtlArray<CGalleryObject*> m_selection;
    eGalleryShortcutMenuContext m_context = GSMC_None;
    eGalleryShortcutMenuItemState m_useToCreateNewTheme = GSMIS_Hidden;
    eGalleryShortcutMenuItemState m_useTheme = GSMIS_Hidden;
    eGalleryShortcutMenuItemState m_createNewTheme = GSMIS_Hidden;
    eGalleryShortcutMenuItemState m_editTheme = GSMIS_Hidden;

private:
    void Compute(bool pastePossible, bool ignoreReadOnly, bool normalEditing);
};
